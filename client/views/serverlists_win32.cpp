#include "gui/win32.h"

#include "client/views/serverlists.h"

#include "base/configview.h"
#include "base/convertor.h"
#include "base/enum.h"
#include "base/objectinterface.h"
#include "client/framework/clientcells.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionconfig.h"
#include "client/framework/sessionopener.h"
#include "client/framework/typelistwindow.h"
#include "client/session/clientsession.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "gui/cellfactories.h"
#include "gui/rowflag.h"
#include "gui/table.h"
#include "net/snmpprofile.h"

#include <stdio.h>
#include <string.h>

namespace {

class ServerList : public TypeListWindow {
public:
    ServerList(ClientSession* session, IWindow* parent, AMirror* mirror, const char* title, unsigned flags)
        : TypeListWindow(parent, mirror, session->confirmer(), session->registry()->rootView(),
                         getObjectOpener(session), title, TypeListWindow::ClipboardReader(), session),
          flags(flags) {}
    unsigned getFlags() override { return flags; }

private:
    unsigned flags;
};

// A column text made from the whole row object.
class RowConvertor : public Convertor {
public:
    typedef string (*Text)(const BaseObject* object);
    explicit RowConvertor(Text text) : text(text) {}
    string toString(const void* value) override { return text(static_cast<const BaseObject*>(value)); }

private:
    Text text;
};

RefPtr<ICellRenderer> rowCell(RowConvertor::Text text) {
    return createMemberCell(0, new RowConvertor(text));
}

string addressText(uint32_t address) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&address);
    char text[16];
    snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

// "!" when negated, then the range; empty while the switch is off.
string rangeCriterion(bool set, bool negated, const AddressRange& range) {
    if (!set)
        return string();
    string text = negated ? "!" : "";
    text += addressText(range.first);
    if (range.second != range.first) {
        text += "-";
        text += addressText(range.second);
    }
    return text;
}

string syslogSource(const BaseObject* object) {
    const SyslogRule* rule = static_cast<const SyslogRule*>(object);
    return rangeCriterion(rule->srcSet, rule->srcNot, rule->src);
}

string syslogRegexp(const BaseObject* object) {
    const SyslogRule* rule = static_cast<const SyslogRule*>(object);
    if (!rule->regexpSet)
        return string();
    return (rule->regexpNot ? string("!") : string()) + rule->regexp;
}

string syslogAction(const BaseObject* object) {
    return ruleActionName(static_cast<const SyslogRule*>(object)->action);
}

string trapSource(const BaseObject* object) {
    const SnmpTrapRule* rule = static_cast<const SnmpTrapRule*>(object);
    return rangeCriterion(rule->srcSet, rule->srcNot, rule->src);
}

string trapAction(const BaseObject* object) {
    return ruleActionName(static_cast<const SnmpTrapRule*>(object)->action);
}

string profileVersion(const BaseObject* object) {
    return snmpVersionName(static_cast<const SnmpProfile*>(object)->version);
}

string profilePort(const BaseObject* object) {
    uint32_t port = static_cast<const SnmpProfile*>(object)->port;
    if (!port)
        return string();
    char text[12];
    snprintf(text, sizeof text, "%u", port);
    return text;
}

// The name of the notification a rule names, by the session's mirror.
class NotificationName : public Convertor {
public:
    NotificationName(AMirror* notifications, size_t offset) : notifications(notifications), offset(offset) {}
    string toString(const void* value) override {
        uint32_t id = *reinterpret_cast<const uint32_t*>(static_cast<const char*>(value) + offset);
        BaseObject* found = notifications ? notifications->find(id) : nullptr;
        return found ? found->name : string();
    }

private:
    RefPtr<AMirror> notifications;
    size_t offset;
};

uint32_t offsetOf(size_t offset) {
    return uint32_t(offset);
}

RefPtr<TypeListWindow> makeList(ClientSession* session, IWindow* parent, AMirror* mirror, const char* title,
                                unsigned flags) {
    if (!session || !mirror)
        return nullptr;
    return new ServerList(session, parent, mirror, title, flags);
}

// The flag of an action that can be undone or redone.
RowFlag* historyFlag(uint32_t status) {
    static const uint32_t undoable = uint32_t(HistoryActionStatus::undoable);
    static const uint32_t redoable = uint32_t(HistoryActionStatus::redoable);
    static RefPtr<RowFlag> undoFlag = createLetterFlag('U', "undoable", undoable);
    static RefPtr<RowFlag> redoFlag = createLetterFlag('R', "redoable", redoable);
    if (status == HistoryActionStatus::undoable)
        return undoFlag.get();
    return status == HistoryActionStatus::redoable ? redoFlag.get() : nullptr;
}

// The history's rows with their undo or redo flag before their own.
class HistoryRows : public ForwardingEnum {
public:
    explicit HistoryRows(IEnum* rows) : ForwardingEnum(rows) {}
    void getFlags(BaseObject* item, vector<RowFlag*>& flags) override {
        if (RowFlag* flag = item ? historyFlag(static_cast<HistoryAction*>(item)->status) : nullptr)
            flags.push_back(flag);
        ForwardingEnum::getFlags(item, flags);
    }
};

void finish(TypeListWindow* list) {
    list->addToolbar();
    list->addNotesColumn();
}

}  // namespace

const char* snmpVersionName(uint32_t version) {
    return choiceName(snmpProfileVersionChoices, version);
}

const char* ruleActionName(uint32_t action) {
    return choiceName(syslogRuleActionChoices, action);
}

RefPtr<IPaneContent> createAgentList(ClientSession* session, IWindow* parent) {
    RefPtr<TypeListWindow> list = makeList(session, parent, getMirror<Agent>(session->registry()), "Agents", 254);
    if (!list)
        return nullptr;
    ObjectTable* table = list->getTable();
    table->addColumn(createTextCell(offsetOf(memberOffset(&Agent::statusString))), "Status", ColumnArgs(200));
    table->addColumn(createTextCell(offsetOf(memberOffset(&BaseObject::name))), "Name",
                     ColumnArgs(70).takesFreeWidth());
    table->addColumn(createIpAddressCell(offsetOf(memberOffset(&Agent::address))), "Address", ColumnArgs(100));
    table->addColumn(createNumberCell(offsetOf(memberOffset(&Agent::port)), 10), "Port", ColumnArgs(45));
    table->addColumn(createTextCell(offsetOf(memberOffset(&Agent::user))), "User Name", ColumnArgs(100));
    table->addAddressMember(memberOffset(&Agent::address));
    finish(list);
    return list;
}

RefPtr<IPaneContent> createSnmpProfileList(ClientSession* session, IWindow* parent) {
    RefPtr<TypeListWindow> list =
        makeList(session, parent, getMirror<SnmpProfile>(session->registry()), "Snmp Profiles", 206);
    if (!list)
        return nullptr;
    ObjectTable* table = list->getTable();
    table->addColumn(createTextCell(offsetOf(memberOffset(&BaseObject::name))), "Name",
                     ColumnArgs(100).takesFreeWidth());
    table->addColumn(rowCell(&profileVersion), "Version", ColumnArgs(50));
    table->addColumn(createTextCell(offsetOf(memberOffset(&SnmpProfile::community))), "Community", ColumnArgs(100));
    table->addColumn(rowCell(&profilePort), "Port", ColumnArgs(50));
    finish(list);
    return list;
}

RefPtr<IPaneContent> createSyslogRuleList(ClientSession* session, IWindow* parent) {
    MirrorRegistry* registry = session->registry();
    RefPtr<TypeListWindow> list = makeList(session, parent, getMirror<SyslogRule>(registry), "Syslog Rules", 255);
    if (!list)
        return nullptr;
    ObjectTable* table = list->getTable();
    table->addColumn(rowCell(&syslogSource), "Source Address", ColumnArgs(70));
    table->addColumn(rowCell(&syslogRegexp), "Regexp", ColumnArgs(70).takesFreeWidth());
    table->addColumn(rowCell(&syslogAction), "Action", ColumnArgs(100));
    table->addColumn(
        createMemberCell(
            0, new NotificationName(getMirror<Notification>(registry), memberOffset(&SyslogRule::notifyID))),
        "Notification", ColumnArgs(100));
    table->addAddressMember(memberOffset(&SyslogRule::src));
    finish(list);
    return list;
}

RefPtr<IPaneContent> createSnmpTrapRuleList(ClientSession* session, IWindow* parent) {
    MirrorRegistry* registry = session->registry();
    RefPtr<TypeListWindow> list = makeList(session, parent, getMirror<SnmpTrapRule>(registry), "Snmp Trap Rules", 255);
    if (!list)
        return nullptr;
    ObjectTable* table = list->getTable();
    table->addColumn(rowCell(&trapSource), "Source Address", ColumnArgs(70));
    table->addColumn(rowCell(&trapAction), "Action", ColumnArgs(100));
    table->addColumn(
        createMemberCell(
            0, new NotificationName(getMirror<Notification>(registry), memberOffset(&SnmpTrapRule::notifyID))),
        "Notification", ColumnArgs(100));
    table->addAddressMember(memberOffset(&SnmpTrapRule::src));
    finish(list);
    return list;
}

RefPtr<IPaneContent> createHistoryActionList(ClientSession* session, IWindow* parent) {
    RefPtr<TypeListWindow> list =
        makeList(session, parent, getMirror<HistoryAction>(session->registry()), "History Actions", 1);
    if (!list)
        return nullptr;
    ObjectTable* table = list->getTable();
    RefPtr<ConfigView> config = createSessionConfigView(session);
    table->addColumn(createDateCell(offsetOf(memberOffset(&HistoryAction::time)), config.get()), "Time",
                     ColumnArgs(100));
    table->addColumn(createTextCell(offsetOf(memberOffset(&BaseObject::name))), "Action",
                     ColumnArgs(400).takesFreeWidth());
    // The server's history order, not a column's.
    RefPtr<IEnum> rows = new HistoryRows(getMirror<HistoryAction>(session->registry())->enumeration());
    table->setSource(rows.get());
    table->getTable()->setStrictOrder(true);
    finish(list);
    return list;
}

RefPtr<IPaneContent> createServerObjectList(ClientSession* session, IWindow* parent, const char* typeName) {
    const struct {
        const char* type;
        RefPtr<IPaneContent> (*create)(ClientSession*, IWindow*);
    } lists[] = {{"Agent", &createAgentList},
                 {"Snmp Profile", &createSnmpProfileList},
                 {"Syslog Rule", &createSyslogRuleList},
                 {"Snmp Trap Rule", &createSnmpTrapRuleList},
                 {"History Action", &createHistoryActionList}};
    for (const auto& each : lists)
        if (strcmp(each.type, typeName) == 0)
            return each.create(session, parent);
    return nullptr;
}

RefPtr<IPaneContent> createServerListContent(ClientSession* session, IWindow* parent, ObjectList* list) {
    if (!session || !list)
        return nullptr;
    return createServerObjectList(session, parent, list->type.c_str());
}
