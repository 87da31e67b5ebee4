#include "gui/win32.h"

#include "client/framework/checkedlist.h"

#include "base/enum.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "client/framework/formfield.h"
#include "client/framework/panelwindow.h"
#include "client/session/clientsession.h"
#include "gui/buttonbar.h"
#include "gui/mainwindow.h"
#include "gui/cellfactories.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/rowflag.h"
#include "gui/table.h"
#include "gui/window.h"

// The candidates as the table shows them: the check flag on marked rows
// (unmarked ones with `inverted`), grey text while the list is disabled.
class CheckedList::RowSource : public ForwardingEnum {
public:
    RowSource(IEnum* candidates, CheckedList* list) : ForwardingEnum(candidates), list(list) {
        CallbackList::create(notifier);
        innerConnection = candidates->subscribe([this](ListChange code, BaseObject* object) { notifier->emit(code, object); });
    }

    void detach() { list = nullptr; }
    void emit(ListChange code, BaseObject* object) { notifier->emit(code, object); }

    void getFlags(BaseObject* item, vector<RowFlag*>& flags) override {
        if (list && item && list->isMarked(item->getId()) != list->inverted)
            flags.push_back(list->checkFlag);
    }
    Color getTextColor(BaseObject* item) override {
        if (list && !list->enabled)
            return Color::fromValue(0x808080);
        return ForwardingEnum::getTextColor(item);
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return notifier->connect(callback); }

private:
    CheckedList* list;
    RefPtr<CallbackList> notifier;
    RefPtr<Subscription> innerConnection;
};

CheckedList::CheckedList(IBase* parent, IEnum* candidates, bool inverted, int rows)
    : inverted(inverted), enabled(true) {
    checkFlag = createIconFlag(getResourceCache()->getIcon(307), 12, "checked");
    // A type the server does not list has no mirror: nothing to check.
    source = new RowSource(candidates ? candidates : getEmptyEnum(), this);
    table = createTable(parent);
    if (!table)
        return;
    table->setShowSelection(false);
    table->addColumn(createFlagsCell(source), "", ColumnArgs(30));
    table->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name",
                     ColumnArgs(300).takesFreeWidth());
    table->setPreferredWidth(160);
    table->setPreferredRows(rows);
    clickSubscription =
        subscribe(table->getClickEvent(), this, &CheckedList::onClick);
    table->setSource(source);
}

CheckedList::~CheckedList() {
    clickSubscription = nullptr;
    source->detach();
}

IBase* CheckedList::getIface(uint32_t number) {
    if (number == windowInterface)
        return table ? table->getWindow() : nullptr;
    return nullptr;
}

bool CheckedList::isMarked(uint32_t id) const {
    for (uint32_t one : marked)
        if (one == id)
            return true;
    return false;
}

bool CheckedList::isChecked(uint32_t id) const {
    return isMarked(id) != inverted;
}

void CheckedList::setEnabled(bool enable) {
    enabled = enable;
    if (IWindow* window = table ? table->getWindow() : nullptr) {
        window->enable(enable);
        window->invalidate(false);
    }
}

void CheckedList::load(const void* value) {
    marked = *static_cast<const vector<uint32_t>*>(value);
    source->emit(ListChange::reset, nullptr);
}

void CheckedList::store(void* value) {
    *static_cast<vector<uint32_t>*>(value) = marked;
}

void CheckedList::onClick(RowEvent* event) {
    BaseObject* object = event ? event->getObject() : nullptr;
    if (!enabled || !object)
        return;
    RefPtr<CheckedList> keep = this;
    uint32_t id = object->getId();
    bool removed = false;
    for (size_t i = 0; i < marked.size(); ++i)
        if (marked[i] == id) {
            marked.erase(marked.begin() + i);
            removed = true;
            break;
        }
    if (!removed)
        marked.push_back(id);
    source->emit(ListChange::changed, object);
    fireChange();
}

namespace {

class ObjectListField : public FormField {
public:
    ObjectListField(const string& caption, vector<uint32_t>* member, IEnum* candidates, int rows,
                    ClientSession* session, uint32_t listPanelId, bool inverted)
        : FormField(caption, member),
          candidates(candidates),
          inverted(inverted),
          rows(rows),
          session(session),
          listPanelId(listPanelId) {}
    ~ObjectListField() override { buttonSubscription = nullptr; }

    RefPtr<FieldControl> createControl(IBase* parent) override {
        if (listPanelId == 0xFFFFFFFFu)
            return new CheckedList(parent, candidates, inverted, rows);
        pane = createBorderPane(parent);
        CheckedList* list = new CheckedList(pane, candidates, inverted, rows);
        pane->setCenter(list);
        buttons = createButtonBar(pane);
        buttons->addIconItem(1, "Edit List", getResourceCache()->getIcon(2014), nullptr);
        pane->setTop(buttons);
        buttonSubscription = subscribe(buttons->getClickEvent(1), this, &ObjectListField::onEditList);
        return list;
    }
    // The form places the pane when there is one.
    RefPtr<IBase> createWidget(IBase* parent, IBase* label) override {
        RefPtr<FieldControl> list = makeControl(parent, label);
        return pane ? RefPtr<IBase>(pane) : RefPtr<IBase>(list);
    }

private:
    void onEditList(IEvent*) {
        if (session)
            openPanelWindow(session, session->windowSettings(), getMainWindow(), listPanelId);
    }

    RefPtr<IEnum> candidates;
    bool inverted;
    int rows;
    RefPtr<ClientSession> session;
    uint32_t listPanelId;
    RefPtr<BorderPane> pane;
    RefPtr<ButtonBar> buttons;
    RefPtr<Subscription> buttonSubscription;
};

} // namespace

RefPtr<View> createObjectListField(const string& caption, vector<uint32_t>* member, IEnum* candidates, int rows,
                            ClientSession* session, uint32_t listPanelId) {
    return new ObjectListField(caption, member, candidates, rows, session, listPanelId, false);
}

RefPtr<View> createObjectSetField(const string& caption, vector<uint32_t>* member, IEnum* candidates, int rows,
                           ClientSession* session, uint32_t listPanelId) {
    return new ObjectListField(caption, member, candidates, rows, session, listPanelId, true);
}
