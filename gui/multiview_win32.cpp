#include "gui/mnemonic.h"
#include "gui/win32.h"

#include "gui/multiview.h"

#include "base/addressconvertors.h"
#include "base/assert.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/interfacenumbers.h"
#include "gui/resourcecache.h"
#include "gui/window.h"

namespace {

enum MultiIcon { bothIcon = 315, addIcon = 316, removeIcon = 317, noneIcon = 324 };

} // namespace

// A cell of a row button: finds its row by the row's pane, since rows
// move when others come and go.
class MultiView::CellListener : public Counted<EventListener> {
public:
    CellListener(MultiView* view, IBase* rowPane, bool add) : view(view), rowPane(rowPane), add(add) {}
    void onEvent(IEvent*) override { view->onCell(rowPane, add); }

private:
    MultiView* view;
    IBase* rowPane;
    bool add;
};

MultiView::MultiView(const string& name, void* list, ListAccessor* accessor, const ElementViewFactory& factory,
                     uint32_t minCount, uint32_t maxCount)
    : name(name), list(list), accessor(accessor), factory(factory), minCount(minCount), maxCount(maxCount),
      stateId(0), loading(false), buttonIcon(0) {}

MultiView::~MultiView() {
    for (Row& row : rows) {
        row.removeSubscription = nullptr;
        row.addSubscription = nullptr;
        row.view = nullptr;
        accessor->freeElement(row.storage);
    }
}

IWindow* MultiView::getHeaderWindow() const {
    return headerPane ? headerPane->getWindow() : nullptr;
}

bool MultiView::outOfBounds(size_t count) const {
    return (minCount != noMinimum && count < minCount) || (maxCount != noMaximum && count > maxCount);
}

bool MultiView::isValid() {
    if (label && label->isError(stateId))
        return false;
    for (Row& row : rows)
        if (!row.view->isValid())
            return false;
    return true;
}

void MultiView::getError(string& title, string& text, bool focus) {
    title = "Error in " + withoutMnemonic(name);
    if (minCount != noMinimum && rows.size() < minCount) {
        text = "Too few elements";
        return;
    }
    if (maxCount != noMaximum && rows.size() > maxCount) {
        text = "Too many elements";
        return;
    }
    for (Row& row : rows)
        if (!row.view->isValid()) {
            row.view->getError(title, text, focus);
            return;
        }
}

RefPtr<IBase> MultiView::createLabel(IBase* parent) {
    return createViewLabel(parent, name + ":");
}

RefPtr<IBase> MultiView::createWidget(IBase* parent, IBase* caption) {
    label = getViewLabel(caption);
    if (label)
        stateId = label->addState();
    FormPane* pane = queryInterface<FormPane>(parent);
    ASSERT(pane);
    if (!pane)
        return nullptr;
    form = pane;
    headerPane = createFlowPane(form, FlowPaneArgs().spacing(1).noStretch());
    headerValue = createValueLabel(headerPane, "", 4);
    if (maxCount != noMaximum) {
        ResourceCache* icons = getResourceCache();
        headerButton = createSpinButton(headerPane, icons->getIcon(addIcon), icons->getIcon(noneIcon), 2, 15, 20);
        headerButton->setCellEnabled(0, false);
        headerSubscription =
            subscribe(headerButton->getCellClickEvent(1), new CellListener(this, nullptr, true));
        if (!enabling.isEnabled())
            headerButton->setEnabled(false);
    }
    return headerPane;
}

void MultiView::fitWindow() {
    if (loading || !form)
        return;
    if (IWindow* top = getParentWindow(form))
        top->fitToWorkArea();
}

void MultiView::insertRow(size_t index) {
    Row row;
    row.storage = accessor->newElement();
    if (index < accessor->count(list))
        accessor->get(list, index, row.storage);
    row.pane = createFlowPane(form, FlowPaneArgs().spacing(1).noStretch());
    IBase* after = index == 0 ? static_cast<IBase*>(headerPane.get()) : rows[index - 1].pane.get();
    form->addRowAfter(nullptr, row.pane, nullptr, after);
    row.view = factory(name, row.storage);
    row.firstState = label ? unsigned(label->stateCount()) : 0;
    row.view->createWidget(row.pane, label);
    row.endState = label ? unsigned(label->stateCount()) : 0;
    row.view->load();
    if (!enabling.isEnabled())
        row.view->disable();
    if (maxCount != noMaximum) {
        ResourceCache* icons = getResourceCache();
        row.button = createSpinButton(row.pane, icons->getIcon(bothIcon), icons->getIcon(noneIcon), 2, 15, 20);
        row.removeSubscription = subscribe(row.button->getCellClickEvent(0), new CellListener(this, row.pane, false));
        row.addSubscription = subscribe(row.button->getCellClickEvent(1), new CellListener(this, row.pane, true));
        if (!enabling.isEnabled())
            row.button->setEnabled(false);
    }
    rows.insert(rows.begin() + index, row);
    updateButtons();
    if (index == 0) {
        RefPtr<IBase> caption = label ? static_cast<IBase*>(label.get()) : nullptr;
        form->setRowLabel(rows[0].pane, caption);
        if (rows.size() == 1) {
            form->setRowLabel(headerPane, nullptr);
            if (IWindow* header = headerPane->getWindow())
                header->show(false);
        } else {
            form->setRowLabel(rows[1].pane, nullptr);
        }
    }
    fitWindow();
}

void MultiView::eraseRow(size_t index) {
    if (index == 0) {
        RefPtr<IBase> caption = label ? static_cast<IBase*>(label.get()) : nullptr;
        form->setRowLabel(rows[0].pane, nullptr);
        if (rows.size() > 1) {
            form->setRowLabel(rows[1].pane, caption);
        } else {
            if (IWindow* header = headerPane->getWindow())
                header->show(true);
            form->setRowLabel(headerPane, caption);
        }
    }
    Row row = rows[index];
    rows.erase(rows.begin() + index);
    // The element's states leave the caption with it: an error of a removed
    // row must not keep the caption red.
    if (label)
        for (unsigned id = row.firstState; id < row.endState; ++id)
            label->setState(id, labelUnchanged);
    row.removeSubscription = nullptr;
    row.addSubscription = nullptr;
    row.view = nullptr;
    accessor->freeElement(row.storage);
    if (IWindow* window = row.pane->getWindow())
        window->destroy();
    updateButtons();
    fitWindow();
}

void MultiView::updateButtons() {
    if (maxCount == noMaximum)
        return;
    bool removable = minCount == noMinimum || rows.size() > minCount;
    bool addable = rows.size() < maxCount;
    int icon = removable && addable ? bothIcon : addable ? addIcon : removable ? removeIcon : noneIcon;
    buttonIcon = icon;
    Icon* picture = getResourceCache()->getIcon(icon);
    for (Row& row : rows) {
        row.button->setCellEnabled(0, removable);
        row.button->setCellEnabled(1, addable);
        row.button->setIcon(picture);
    }
}

void MultiView::setState(LabelState state) {
    if (label)
        label->setState(stateId, state);
}

void MultiView::addRow(size_t index) {
    if (!form || index > rows.size())
        return;
    insertRow(index);
    setState(outOfBounds(rows.size()) ? labelChangedInvalid : labelChanged);
}

void MultiView::removeRow(size_t index) {
    if (!form || index >= rows.size())
        return;
    eraseRow(index);
    setState(outOfBounds(rows.size()) ? labelChangedInvalid : labelChanged);
}

void MultiView::onCell(IBase* rowPane, bool add) {
    if (!rowPane) {
        addRow(0);
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].pane.get() == rowPane) {
            if (add)
                addRow(i + 1);
            else
                removeRow(i);
            return;
        }
}

void MultiView::load() {
    if (!form)
        return;
    loading = true;
    size_t count = accessor->count(list);
    bool rowsChange = count != rows.size();
    size_t kept = count < rows.size() ? count : rows.size();
    for (size_t i = 0; i < kept; ++i) {
        accessor->get(list, i, rows[i].storage);
        rows[i].view->load();
    }
    while (rows.size() > count)
        eraseRow(rows.size() - 1);
    while (rows.size() < count)
        insertRow(rows.size());
    loading = false;
    // Once for the whole load: a form loaded again (a refresh) places the
    // rows that came or went.
    if (rowsChange)
        fitWindow();
    setState(outOfBounds(count) ? labelInvalid : labelUnchanged);
}

void MultiView::store() {
    accessor->clear(list);
    for (Row& row : rows) {
        row.view->store();
        accessor->append(list, row.storage);
    }
    setState(labelUnchanged);
}

bool MultiView::isChanged() {
    if (label && label->isChanged(stateId))
        return true;
    for (Row& row : rows)
        if (row.view->isChanged())
            return true;
    return false;
}

void MultiView::enable() {
    if (label)
        label->enable();
    for (Row& row : rows)
        row.view->enable();
    if (!enabling.enable())
        return;
    for (Row& row : rows)
        if (row.button)
            row.button->setEnabled(true);
    if (headerButton)
        headerButton->setEnabled(true);
}

void MultiView::disable() {
    if (label)
        label->disable();
    for (Row& row : rows)
        row.view->disable();
    if (!enabling.disable())
        return;
    for (Row& row : rows)
        if (row.button)
            row.button->setEnabled(false);
    if (headerButton)
        headerButton->setEnabled(false);
}

RefPtr<MultiView> createMultiView(const string& name, void* list, const RefPtr<ListAccessor>& accessor,
                                  const ElementViewFactory& factory, uint32_t minCount, uint32_t maxCount) {
    return new MultiView(name, list, accessor, factory, minCount, maxCount);
}

RefPtr<MultiView> createMultiTextView(const string& name, void* list, const RefPtr<ListAccessor>& accessor,
                                      const RefPtr<Convertor>& convertor, uint32_t minCount, uint32_t maxCount) {
    RefPtr<Convertor> held = convertor;
    ElementViewFactory factory = [held](const string& elementName, void* element) -> RefPtr<View> {
        return createFieldView(elementName, element, held, 0, 1, false, nullptr);
    };
    return new MultiView(name, list, accessor, factory, minCount, maxCount);
}

RefPtr<MultiView> createIpListView(const string& name, vector<uint32_t>* list) {
    RefPtr<ListAccessor> accessor = createU32ListAccessor();
    return createMultiTextView(name, list, accessor, createIpAddressConvertor(true), MultiView::noMinimum, 30);
}

RefPtr<MultiView> createNetworkListView(const string& name, vector<uint32_t>* list) {
    RefPtr<ListAccessor> accessor = createRangeListAccessor();
    return createMultiTextView(name, list, accessor, createNetworkAddressConvertor(AddressArgs().zeroAllowed()), 0, 30);
}

RefPtr<MultiView> createInfoListView(const string& name, void* list, const RefPtr<ListAccessor>& accessor,
                                     const RefPtr<Convertor>& convertor) {
    RefPtr<Convertor> held = convertor;
    ElementViewFactory factory = [held](const string& elementName, void* element) -> RefPtr<View> {
        return createInfoView(elementName, element, held, 0, 0);
    };
    return new MultiView(name, list, accessor, factory, MultiView::noMinimum, MultiView::noMaximum);
}

RefPtr<MultiView> createComboListView(const string& name, vector<uint32_t>* list, const RefPtr<IEnum>& items,
                                      uint32_t minCount, uint32_t maxCount) {
    RefPtr<IEnum> held = items;
    ElementViewFactory factory = [held](const string& elementName, void* element) -> RefPtr<View> {
        return createComboView(elementName, static_cast<uint32_t*>(element), held, ComboViewArgs().sortedByName());
    };
    RefPtr<ListAccessor> accessor = createU32ListAccessor();
    return new MultiView(name, list, accessor, factory, minCount, maxCount);
}
