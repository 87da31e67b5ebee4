#include "gui/win32.h"

#include "client/tools/snmptablewindow.h"

#include "base/convertor.h"
#include "base/ipaddress.h"
#include "base/membercallback.h"
#include "base/objectproperty.h"
#include "base/pacedidlework.h"
#include "base/subscriptionlist.h"
#include "client/framework/clientcells.h"
#include "client/framework/objecttable.h"
#include "client/session/clientsession.h"
#include "client/session/sessionmirror.h"
#include "client/tools/toolframe.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/mibtree.h"
#include "common/mibview.h"
#include "common/mirrorregistry.h"
#include "common/netcaller.h"
#include "common/snmpprofilelookup.h"
#include "common/snmptablefill.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/dialogkeys.h"
#include "gui/resourcecache.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "net/calltypes.h"
#include "net/snmpprofile.h"
#include "net/snmpwalk.h"

#include <algorithm>
#include <set>

namespace {

// Variables placed between two looks at the loop turn's budget
// (base/loopturn.h); the walk hands over variables faster than a large
// table takes them.
const size_t sliceStep = 64;
// While rows stream in, the scroll bar's range grows at most this often:
// each new range has the platform paint the frame again.
const uint32_t rangePauseMillis = 500;
// The least time between two builds while a walk streams in: the walk
// hands over a batch every 10 ms or so, and each build ends in a paint of
// the table (its scroll bar at least) that costs more than the rows and,
// paints going before timers, would leave the loop no turn of its own.
const uint32_t tableBuildPauseMillis = 100;
// The walk's hand-overs (microseconds) come as often as the builds: each
// is a wake-up of the GUI thread and a turn of its loop (some six
// wineserver calls), and on a busy machine every such call may wait for a
// processor, while rows handed over between two builds only wait for the
// next. The walk's first rows and its end are handed over at once.
const uint32_t tableBatchMicros = tableBuildPauseMillis * 1000;

// The MIB types of the node that hold an IPv4 address.
bool isAddressType(uint32_t type) {
    return type == MibNodeType::networkAddress || type == MibNodeType::ipAddress;
}

// The names of a column's enumeration, by value; null without one.
IEnum* enumerationChoices(const MibNode& node) {
    if (node.enumIDs.empty() || node.enumIDs.size() != node.enumStrings.size())
        return nullptr;
    FixedItemsEnum* choices = new FixedItemsEnum;
    for (size_t i = 0; i < node.enumIDs.size(); ++i)
        choices->add(new BaseObject(node.enumIDs[i], node.enumStrings[i]));
    return choices;
}

}  // namespace

SnmpTableWindow::SnmpTableWindow(ClientSession* session, uint32_t address, uint32_t profileId, uint32_t agentId,
    uint32_t entryNodeId)
    : SnmpTableWindow(session, sessionMirror<MibNode>(session),
          getSnmpProfile(sessionConfig(session), sessionMirror<SnmpProfile>(session), profileId), address, agentId,
          entryNodeId) {}

SnmpTableWindow::SnmpTableWindow(ClientSession* session, AMap* nodes, SnmpProfile* profile, uint32_t address,
    uint32_t agentId, uint32_t entryNodeId)
    : session(session),
      rows(new AMap),
      walk(new SnmpWalk),
      request(new SnmpCallRequest),
      subscriptions(createSubscriptionList()),
      builder(new PacedIdleWork(tableBuildPauseMillis, [this] { return buildSlice(); })) {
    MibNode* entry = nodes ? static_cast<MibNode*>(nodes->find(entryNodeId)) : nullptr;
    RefPtr<SnmpTableType> type;
    if (entry) {
        RefPtr<MibTree> tree = new MibTree(nodes, MibTree::Shape::full);
        RefPtr<MibSource> names = createMibTreeSource(tree.get());
        RefPtr<SnmpTableRegistry> registry = new SnmpTableRegistry(nodes, names.get());
        type = registry->getTableType(entryNodeId);
        tableOid = snmpTableOid(nodes, entry);
        if (type->columns.empty() || tableOid.empty())
            type = nullptr;
    }
    string title = "Table";
    if (type)
        title = type->iface.typeName + " " + "Table" + " " + ipToString(address);
    frame = createTopWindow(nullptr, title, nullptr, 0, 0, true, Point());
    table = new ObjectTable(frame.get(), session, rows->enumeration(), title.c_str());
    table->getTable()->setPreferredRows(5);
    table->getTable()->setPreferredWidth(700);
    // Rows come while the window is shown.
    table->getTable()->keepVerticalBar();
    table->getTable()->paceScrollRange(rangePauseMillis);
    frame->setCenter(table->getBody());
    ButtonBar* bar = table->getMainBar();
    bar->addIconItem(buttonRefresh, "Refresh", getResourceCache()->getIcon(2017), getResourceCache()->getIcon(2016));
    bar->setDefaultId(buttonRefresh);
    RefPtr<EventListener> refreshing = listenerOf(this, &SnmpTableWindow::onRefresh);
    subscriptions->subscribe(bar->getClickEvent(buttonRefresh), refreshing);
    for (uint32_t key : {uint32_t(VK_F5), uint32_t('R')})
        subscriptions->subscribe(table->getTable()->getKeyEvent(key, buttonRefresh), refreshing);
    if (IWindow* window = frame->getWindow()) {
        subscriptions->subscribe(window->getDestroyEvent(),
                                 listenerOf(this, &SnmpTableWindow::onDestroyed));
        subscriptions->subscribe(window->getFocusEvent(),
                                 listenerOf(this, &SnmpTableWindow::onFocus));
    }

    if (type) {
        fill = new SnmpTableFill(type.get(), tableOid);
        vector<string> headers = snmpColumnHeaders(*type);
        // The first text column (a description, a name) is the rows' main
        // text: it takes the free width, not the table's last number.
        bool mainText = false;
        for (size_t i = 0; i < type->columns.size(); ++i) {
            const SnmpTableColumn& column = type->columns[i];
            ObjectProperty* property = column.property.get();
            if (!property)
                continue;
            if (isAddressType(column.node->type)) {
                table->addColumn(createIpAddressCell(uint32_t(property->offset), session), headers[i].c_str(),
                                 ColumnArgs(100));
                table->addAddressMember(property->offset);
            } else {
                bool text = column.node->type == MibNodeType::octetString;
                table->addColumn(createMemberCell(uint32_t(property->offset), property->convertor.get(),
                                                  MemberCellArgs().rightAligned(!text)),
                                 headers[i].c_str(), ColumnArgs(100).takesFreeWidth(text && !mainText));
                mainText = mainText || text;
            }
            if (RefPtr<IEnum> names = enumerationChoices(*column.node))
                table->addMemberFilter(headers[i].c_str(), property->offset, names.get(), false);
        }
        request->address = address;
        request->agentID = agentId;
        request->profile = profile;
        walk->setHandlers([this](const vector<RefPtr<SnmpOidReply>>& variables) { onVariables(variables); },
                          [this](uint32_t, const string& text) { onEnd(text); });
        walk->setBatchMicros(tableBatchMicros);
        if (agentId != 0) {
            RefPtr<ClientSession> held(session);
            walk->setStepping(true);
            walk->setCaller([held](CallRequest* call, function<void(CallReply*)> done) -> RefPtr<CallReply> {
                NetCaller* caller = held ? held->netCaller() : nullptr;
                return caller ? caller->call(call, done) : nullptr;
            });
        }
    }
    persistence = createPersistentDependence(this, this);
    showAtPreferredSize(frame.get());
    refresh();
}

SnmpTableWindow::~SnmpTableWindow() {
    builder->stop();
    walk->stop();
    walk->setHandlers(SnmpWalk::VariablesHandler(), SnmpWalk::EndHandler());
}

IBase* SnmpTableWindow::getIface(uint32_t number) {
    return frame ? frame->getIface(number) : nullptr;
}

void SnmpTableWindow::loadState(const Message& state) {
    table->loadState(state);
}

void SnmpTableWindow::saveState(Message& state) {
    table->saveState(state);
}

bool SnmpTableWindow::isWalking() const {
    return walk->walking() || queuedAt < queued.size() || builder->pending();
}

void SnmpTableWindow::refresh() {
    walk->stop();
    queued.clear();
    queuedAt = 0;
    builder->stop();
    ended = false;
    rows->clear();
    rows->notify(ListChange::reset, nullptr);
    nextRowId = 1;
    if (!fill)
        return;
    fill->clear();
    status = "walking...";
    walk->start(request.get(), SnmpWalkType::subtree, tableOid);
}

void SnmpTableWindow::onVariables(const vector<RefPtr<SnmpOidReply>>& variables) {
    queued.insert(queued.end(), variables.begin(), variables.end());
    if (!destroyed)
        builder->feed();
}

void SnmpTableWindow::onEnd(const string& text) {
    ended = true;
    endText = text;
    if (queuedAt >= queued.size() && !builder->pending()) {
        status = text;
        if (!destroyed)
            table->getTable()->giveScrollBars();
        return;
    }
    // The rest at once: nothing more comes to wait for.
    if (!destroyed)
        builder->now();
}

bool SnmpTableWindow::buildSlice() {
    RefPtr<SnmpTableWindow> hold(this);
    bool placed = false;
    while (queuedAt < queued.size() && !destroyed && turn.goOn()) {
        size_t to = std::min(queued.size(), queuedAt + sliceStep);
        size_t from = queuedAt;
        queuedAt = to;
        place(queued, from, to);
        // Let go of the placed variables within the step: freed all at
        // once when the rows catch up (40,000 at a fill's end), they took
        // 1.5-3.5 ms past the turn's budget.
        for (size_t i = from; i < to; ++i)
            queued[i] = nullptr;
        placed = true;
    }
    if (queuedAt < queued.size() && !destroyed)
        return true;
    queued.clear();
    queuedAt = 0;
    if (!ended)
        return false;
    // Every row is in: the bar shows them now, in a slice of its own.
    if (placed && !destroyed)
        return true;
    status = endText;
    if (!destroyed)
        table->getTable()->giveScrollBars();
    return false;
}

void SnmpTableWindow::place(const vector<RefPtr<SnmpOidReply>>& variables, size_t from, size_t to) {
    // Each row once a slice: the new ones added with their cells filled,
    // the others changed.
    vector<SnmpTableObject*> added;
    std::set<SnmpTableObject*> changed;
    for (size_t i = from; i < to; ++i) {
        SnmpOidReply* variable = variables[i].get();
        bool created = false;
        SnmpTableObject* row = fill->add(*variable, created);
        if (!row)
            continue;
        if (created) {
            row->id = nextRowId++;
            rows->insertObj(row);
            added.push_back(row);
        } else {
            changed.insert(row);
        }
    }
    std::set<SnmpTableObject*> fresh(added.begin(), added.end());
    for (SnmpTableObject* row : added)
        rows->notify(ListChange::added, row);
    for (SnmpTableObject* row : changed)
        if (!fresh.count(row))
            rows->notify(ListChange::changed, row);
}

void SnmpTableWindow::onRefresh(IEvent*) {
    RefPtr<SnmpTableWindow> hold(this);
    refresh();
}

void SnmpTableWindow::onDestroyed(IEvent*) {
    RefPtr<SnmpTableWindow> hold(this);
    destroyed = true;
    walk->stop();
    builder->stop();
    queued.clear();
    queuedAt = 0;
}

void SnmpTableWindow::onFocus(IEvent*) {
    if (IWindow* window = table->getTable()->getWindow())
        window->setFocus();
}

void openSnmpTableWindow(ClientSession* session, uint32_t address, uint32_t profileId, uint32_t agentId,
    uint32_t entryNodeId) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    AMirror* nodes = sessionMirror<MibNode>(session);
    MibNode* entry = nodes ? static_cast<MibNode*>(nodes->find(entryNodeId)) : nullptr;
    if (!windows || !entry)
        return;
    string kind = "snmptable " + entry->name;
    if (windows->activate(kind.c_str(), int(address), true))
        return;
    RefPtr<SnmpTableWindow> window = new SnmpTableWindow(session, address, profileId, agentId, entryNodeId);
    windows->addWindow(window.get(), kind.c_str(), int(address), 0);
}
