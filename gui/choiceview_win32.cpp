#include "gui/mnemonic.h"
#include "gui/win32.h"

#include "gui/choiceview.h"

#include "base/addressconvertors.h"
#include "base/membercallback.h"
#include "gui/labels.h"
#include "gui/panes.h"
#include "gui/window.h"
#include "gui/windoweventregistry.h"

#include <stdlib.h>

namespace {

void fireEvent(Dependee* source) {
    RefPtr<Dependee> held = source;
    held->fire();
}

// The enabling of a combo-box view: its label nests every call, the box and
// the listeners follow when the view itself turns on or off.
void enableCombo(bool on, ViewLabel* label, EnableCount& enabling, ComboBox* box, Dependee* changed) {
    if (label)
        on ? label->enable() : label->disable();
    if (!(on ? enabling.enable() : enabling.disable()))
        return;
    if (box)
        box->setEnabled(on);
    fireEvent(changed);
}

bool readDecimal(const string& text, uint32_t* number) {
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t result = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        result = result * 10 + uint32_t(text[i] - '0');
    }
    if (result > 0xFFFFFFFFu)
        return false;
    *number = uint32_t(result);
    return true;
}

} // namespace

uint32_t parseItemText(IEnum* items, const string& text) {
    for (BaseObject* item = items->next(nullptr); item; item = items->next(item))
        if (items->getName(item) == text)
            return item->getId();
    uint32_t number = 0;
    if (readDecimal(text, &number))
        return number;
    return 0xFFFFFFFFu;
}

ComboView::ComboView(const string& name, uint32_t* value, IEnum* items, const ComboViewArgs& args)
    : name(name), value(value), items(items), sorted(args.sorted), stateId(0), changeEvent(new Dependee), pending(false),
      loading(false) {}

ComboView::~ComboView() {}

RefPtr<IBase> ComboView::createLabel(IBase* parent) {
    return createViewLabel(parent, name + ":");
}

RefPtr<IBase> ComboView::createWidget(IBase* parent, IBase* caption) {
    label = getViewLabel(caption);
    if (label)
        stateId = label->addState();
    box = createComboBox(parent, ComboBoxArgs(items).sortedByName(sorted));
    box->setSelectFirst(true);
    selectSubscription =
        subscribe(box->getSelectEvent(), this, &ComboView::onUserChange);
    editSubscription =
        subscribe(box->getEditChangeEvent(), this, &ComboView::onUserChange);
    itemsSubscription = items->subscribe([this](ListChange code, BaseObject* item) { onItemsChange(code, item); });
    if (!enabling.isEnabled())
        box->setEnabled(false);
    return box;
}

void ComboView::setState(LabelState state) {
    if (label)
        label->setState(stateId, state);
}

void ComboView::select() {
    if (!box)
        return;
    box->setValue(*value);
    uint32_t shown = 0;
    if (!box->getValue(&shown) || shown != *value)
        box->selectFirstItem();
}

void ComboView::load() {
    if (!box || box->isDroppedDown())
        return;
    loading = true;
    select();
    // As if the user had chosen: subscribers to the box's reflected
    // messages see the value.
    if (IWindow* window = box->getWindow()) {
        WindowMessageEvent event(window, WM_COMMAND, CBN_SELCHANGE);
        getWindowEventRegistry()->fire(window, WM_COMMAND, CBN_SELCHANGE, &event);
    }
    loading = false;
    pending = getValue() != *value;
    setState(pending ? labelChanged : labelUnchanged);
    fireEvent(changeEvent);
}

uint32_t ComboView::getValue() {
    if (!box)
        return 0;
    uint32_t id = 0;
    if (box->getValue(&id))
        return id;
    uint32_t parsed = parseItemText(items, box->getTrimmedText());
    return parsed == 0xFFFFFFFFu ? 0 : parsed;
}

void ComboView::store() {
    if (!box)
        return;
    // The chosen entry's id first: two items may share a name.
    uint32_t id = 0;
    if (box->getValue(&id))
        *value = id;
    else
        *value = parseItemText(items, box->getTrimmedText());
    pending = false;
    setState(labelUnchanged);
}

void ComboView::refresh() {
    if (!isChanged() || pending)
        load();
}

void ComboView::enable() {
    enableCombo(true, label, enabling, box, changeEvent);
}

void ComboView::disable() {
    enableCombo(false, label, enabling, box, changeEvent);
}

void ComboView::onUserChange(IEvent*) {
    if (loading || !box)
        return;
    // A person chooses in a box that has the focus; without it the box chose
    // by itself after a change of its list (the first item of a list that was
    // empty), and the view goes on waiting for its stored id.
    IWindow* window = box->getWindow();
    HWND focus = GetFocus();
    if (pending && window && focus != window->getHandle() && !IsChild(window->getHandle(), focus))
        return;
    if (box->isDroppedDown()) {
        pending = false;
        fireEvent(changeEvent);
        return;
    }
    if (getValue() == *value)
        return;
    setState(labelChanged);
    pending = false;
    fireEvent(changeEvent);
}

void ComboView::onItemsChange(ListChange, BaseObject*) {
    if (!pending || !items->get(*value))
        return;
    if (retryTimer.pending())
        return;
    retryTimer.start(0, [this] { onRetry(); });
}

void ComboView::onRetry() {
    if (pending)
        load();
}

EditComboView::EditComboView(const string& name, void* value, const RefPtr<Convertor>& convertor, IEnum* presets,
                             const EditComboArgs& args)
    : name(name),
      value(value),
      convertor(convertor),
      presets(presets),
      sorted(args.isSorted),
      numberMember(args.isNumberMember),
      stateId(0),
      changeEvent(new Dependee),
      error(false),
      loading(false) {}

EditComboView::~EditComboView() {}

void EditComboView::getError(string& title, string& text, bool focus) {
    if (focus && box)
        if (IWindow* window = box->getWindow())
            window->setFocus();
    title = "Error in " + withoutMnemonic(name);
    text = "Error in " + withoutMnemonic(name) + " - " + convertor->describe() + " expected";
}

RefPtr<IBase> EditComboView::createLabel(IBase* parent) {
    return createViewLabel(parent, name + ":");
}

RefPtr<IBase> EditComboView::createWidget(IBase* parent, IBase* caption) {
    label = getViewLabel(caption);
    if (label)
        stateId = label->addState();
    box = createComboBox(parent, ComboBoxArgs(presets).editableText().sortedByName(sorted));
    selectSubscription =
        subscribe(box->getSelectEvent(), this, &EditComboView::onUserChange);
    editSubscription =
        subscribe(box->getEditChangeEvent(), this, &EditComboView::onUserChange);
    if (!enabling.isEnabled())
        box->setEnabled(false);
    return box;
}

void EditComboView::setState(LabelState state) {
    error = state == labelChangedInvalid || state == labelInvalid;
    if (label)
        label->setState(stateId, state);
}

void EditComboView::load() {
    if (!box)
        return;
    loading = true;
    loadedText = convertor->toString(value);
    box->setText(loadedText);
    loading = false;
    setState(convertor->isValid(box->getTrimmedText()) ? labelUnchanged : labelInvalid);
    fireEvent(changeEvent);
}

void EditComboView::store() {
    if (!box)
        return;
    convertor->fromString(value, box->getTrimmedText());
    setState(labelUnchanged);
}

uint32_t EditComboView::getValue() {
    if (!box)
        return 0;
    string text = box->getTrimmedText();
    if (!convertor->isValid(text))
        return 0;
    // Only a number member can be parsed into one; a convertor of another
    // kind would write past it.
    if (!numberMember)
        return 0;
    uint32_t number = 0;
    convertor->fromString(&number, text);
    return number;
}

void EditComboView::checkText() {
    setState(convertor->isValid(box->getTrimmedText()) ? labelChanged : labelChangedInvalid);
    fireEvent(changeEvent);
}

void EditComboView::onUserChange(IEvent*) {
    if (loading || !box)
        return;
    checkText();
    // A pick from the list reports its event before the box's text follows:
    // look again once it has.
    if (box->getText() == loadedText && !recheckTimer.pending())
        recheckTimer.start(0, [this] { onRecheck(); });
}

void EditComboView::onRecheck() {
    if (box && box->getText() != loadedText)
        checkText();
}

void EditComboView::enable() {
    enableCombo(true, label, enabling, box, changeEvent);
}

void EditComboView::disable() {
    enableCombo(false, label, enabling, box, changeEvent);
}

RadioView::RadioView(const string& name, uint32_t* value, IEnum* items, bool horizontal)
    : name(name), value(value), items(items), horizontal(horizontal), stateId(0), changeEvent(new Dependee) {}

RadioView::~RadioView() {}

RefPtr<IBase> RadioView::createLabel(IBase* parent) {
    return ::createLabel(parent, name + ":");
}

RefPtr<IBase> RadioView::createWidget(IBase* parent, IBase* caption) {
    label = getViewLabel(caption);
    if (label)
        stateId = label->addState();
    if (horizontal)
        pane = createFlowPane(parent, FlowPaneArgs().spacing(10).noStretch());
    else
        pane = createGridPane(parent, GridPaneArgs().gaps(6, 6));
    bool first = true;
    for (BaseObject* item = items->next(nullptr); item; item = items->next(item)) {
        string itemName = items->getName(item);
        Button button;
        button.id = item->getId();
        button.button = createRadioButton(pane, itemName.empty() ? string("(unknown)") : itemName, first);
        button.subscription =
            subscribe(button.button->getClickEvent(), this, &RadioView::onClick);
        buttons.push_back(button);
        first = false;
    }
    return pane;
}

void RadioView::load() {
    for (Button& button : buttons)
        button.button->setChecked(button.id == *value);
    if (label)
        label->setState(stateId, labelUnchanged);
}

void RadioView::store() {
    *value = getValue();
    if (label)
        label->setState(stateId, labelUnchanged);
}

uint32_t RadioView::getValue() {
    for (Button& button : buttons)
        if (button.button->isChecked())
            return button.id;
    return 0xFFFFFFFFu;
}

void RadioView::onClick(IEvent*) {
    if (label)
        label->setState(stateId, labelChanged);
    fireEvent(changeEvent);
}

RefPtr<ComboView> createComboView(const string& name, uint32_t* value, const RefPtr<IEnum>& items,
                                  const ComboViewArgs& args) {
    return new ComboView(name, value, items, args);
}

RefPtr<EditComboView> createEditComboView(const string& name, void* value, const RefPtr<Convertor>& convertor,
                                          const RefPtr<IEnum>& presets) {
    return new EditComboView(name, value, convertor, presets);
}

RefPtr<EditComboView> createMacComboView(const string& name, void* value, const RefPtr<IEnum>& presets) {
    return new EditComboView(name, value, createMacAddressConvertor(), presets);
}

RefPtr<RadioView> createRadioView(const string& name, uint32_t* value, const RefPtr<IEnum>& items, bool horizontal) {
    return new RadioView(name, value, items, horizontal);
}
