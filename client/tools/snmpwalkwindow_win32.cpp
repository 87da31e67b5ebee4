#include "gui/win32.h"

#include "client/tools/snmpwalkwindow.h"

#include "base/clock.h"
#include "base/functionlistener.h"
#include "base/idlework.h"
#include "base/ipaddress.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "base/pacedidlework.h"
#include "base/subscriptionlist.h"
#include "client/framework/addressactionview.h"
#include "client/framework/clientcells.h"
#include "client/framework/clipboard.h"
#include "client/framework/devicelookup.h"
#include "client/framework/formfields.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/oidchooser.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/session/sessionmirror.h"
#include "client/tools/devicelookups.h"
#include "client/tools/snmptablewindow.h"
#include "client/tools/toolframe.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/mibtree.h"
#include "common/mirrorregistry.h"
#include "common/netcaller.h"
#include "common/oidtext.h"
#include "common/snmpprofilelookup.h"
#include "common/snmpwalkobjects.h"
#include "common/snmpwalkrows.h"
#include "gui/cellfactories.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/menu.h"
#include "gui/resourcecache.h"
#include "gui/tabbedpane.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "net/calltypes.h"
#include "net/oid.h"
#include "net/snmpprofile.h"
#include "net/snmpwalk.h"

namespace {

const vector<uint32_t> walkTimeoutPresets = {100, 500, 1000, 2000, 3000, 5000, 10000};

// The longest stretch of building between two turns of the loop.
const uint32_t sliceMillis = 10;
// The least time between two builds while a walk streams in: a bulk comes
// every few ms, and each build ends in a paint of the list (its scroll bar
// at least) that costs more than its rows.
const uint32_t walkBuildPauseMillis = 100;
// The walk's hand-overs (microseconds): the rows of each are made as it
// comes, and what the last one brings is left to the walk's end (the
// walk's 10 ms left most of a fast walk to its end; 2 ms read slower
// beside other load).
const uint32_t walkBatchMicros = 5000;
// After Start, the last walk's rows stay this long, and the first rows are
// built no sooner unless the walk ends: a fast walk's bursts make one build
// and one paint, and its status line and buttons are painted once.
const uint32_t firstRowsMillis = 50;

uint32_t walkRowPicture(BaseObject* row) {
    return static_cast<SnmpWalkRow*>(row)->pictureId();
}

}  // namespace

SnmpWalkWindow::SnmpWalkWindow(ClientSession* session, uint32_t address, uint32_t profile)
    : ProbeWindow(session, "Snmp Walk", 2), request(new SnmpCallRequest), walk(new SnmpWalk), profileId(profile) {
    builder = new PacedIdleWork(walkBuildPauseMillis, [this] { return buildSlice(); });
    // After the paint that showed the new rows.
    releaser = new IdleWork([this] {
        rows->releaseRetired();
        return false;
    });
    request->address = address;
    AMirror* nodes = sessionMirror<MibNode>(session);
    if (nodes) {
        RefPtr<MibTree> tree = new MibTree(nodes, MibTree::Shape::full);
        mib = createMibTreeSource(tree.get());
    }
    rows = new SnmpWalkRows(nodes, mib.get());
    // The device's agent walks it; -1 is the configuration's, 0 then the server.
    if (RefPtr<Device> device = findDeviceByAddress(session, address)) {
        from = device->agentID;
        if (from == uint32_t(-1))
            if (const Config* config = sessionConfig(session))
                from = config->agentID;
        if (from == 0)
            from = uint32_t(-1);
    }

    ObjectForm* first = addForm(request.get());
    if (session)
        first->addView(createComboView("From", &from, createToolAgentChoiceList(session)));
    first->addView(createAddressActionView("To", &request->address, session, false));
    first->addView(createComboView("Profile", &profileId, snmpProfileChoices(session)));
    first->addView(createRadioView("Type", &type, getEnum(snmpWalkTypeChoices), true));
    first->addView(createOidField("Oid", &walkOid, session, false));
    ObjectForm* second = addForm(request.get());
    second->addView(createNumberSelectField("Timeout", &timeout, session, 10, 10000, false, walkTimeoutPresets), "ms");
    second->addView(createNumberSelectField("Tries", &tries, session, 1, 100, false, vector<uint32_t>()));

    tabs = createTabbedPane(getFrame(), false);
    RefPtr<IEnum> heldTree(new SnmpWalkTreeEnum(rows->tree()));
    // Rows without a value show their MIB node's kind.
    RefPtr<IEnum> tree = createPictureEnum(heldTree.get(), &walkRowPicture);
    AMirror* modules = sessionMirror<MibModule>(session);
    // The names of the modules that define a row's node.
    auto addModules = [modules](ObjectTable* table, size_t offset, bool visible) {
        if (modules)
            table->addColumn(createListCell(uint32_t(offset), createSelectionConvertor(modules->enumeration())),
                             "Modules", ColumnArgs(100).hidden(!visible));
    };
    ObjectTable* list = addTab("List", rows->list()->enumeration(), "Snmp Walk");
    list->addColumn(createOidCell(uint32_t(memberOffset(&SnmpWalkRow::oid)), mib.get()), "Oid", ColumnArgs(200));
    list->addColumn(createOidCell(uint32_t(memberOffset(&SnmpWalkRow::oid)), nullptr), "Simple Oid",
                    ColumnArgs(200).hidden());
    list->addColumn(createTextCell(uint32_t(memberOffset(&SnmpWalkRow::typeName))), "Type", ColumnArgs(80));
    list->addColumn(createTextCell(uint32_t(memberOffset(&SnmpWalkRow::valueText))), "Value",
                    ColumnArgs(100).takesFreeWidth());
    addModules(list, memberOffset(&SnmpWalkRow::moduleIDs), false);
    ObjectTable* treeTable = addTab("Tree", tree, "Snmp Walk Tree");
    // Shown by name, ordered by arc: sysObjectID (2) before sysName (5).
    treeTable->addColumn(createOrderedCell(createTextCell(uint32_t(memberOffset(&SnmpWalkRow::label))),
                                           createOidCell(uint32_t(memberOffset(&SnmpWalkRow::oid)), nullptr)),
                         "Oid", ColumnArgs(300));
    treeTable->addColumn(createOidCell(uint32_t(memberOffset(&SnmpWalkRow::oid)), nullptr), "Simple Oid",
                         ColumnArgs(200).hidden());
    treeTable->addColumn(createTextCell(uint32_t(memberOffset(&SnmpWalkRow::valueText))), "Value",
                         ColumnArgs(200).takesFreeWidth());
    addModules(treeTable, memberOffset(&SnmpWalkRow::moduleIDs), false);
    for (ObjectTable* table : {list, treeTable}) {
        table->addAddressMember(memberOffset(&SnmpWalkRow::address));
        if (modules)
            table->addMemberFilter("Module", memberOffset(&SnmpWalkRow::moduleIDs), modules->enumeration(), true);
        Table* rowsTable = table->getTable();
        auto menuOf = [this, rowsTable](MenuEvent* event) { onRowMenu(rowsTable, event); };
        subscriptions->subscribe(rowsTable->getContextMenuEvent(), eventFunction<MenuEvent>(menuOf));
        subscriptions->subscribe(table->getTable()->getMenuCommandEvent(),
                                 listenerOf(this, &SnmpWalkWindow::onRowCommand));
    }
    ObjectTable* tableList = addTab("Table", rows->tables()->enumeration(), "Snmp Walk Tables");
    tableList->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name", ColumnArgs(150));
    tableList->addColumn(createTextCell(uint32_t(memberOffset(&SnmpWalkTableRow::description))), "Description",
                         ColumnArgs(800).takesFreeWidth());
    addModules(tableList, memberOffset(&SnmpWalkTableRow::moduleIDs), true);
    if (modules)
        tableList->addMemberFilter("Module", memberOffset(&SnmpWalkTableRow::moduleIDs), modules->enumeration(), true);
    subscriptions->subscribe(tableList->getTable()->getActivateEvent(),
                             listenerOf(this, &SnmpWalkWindow::onTableActivated));
    getFrame()->setCenter(tabs.get());

    walk->setBatchMicros(walkBatchMicros);
    walk->setHandlers(
        [this](const vector<RefPtr<SnmpOidReply>>& variables) { onVariables(variables); },
        [this](uint32_t error, const string& status) { onEnd(error, status); });
    finish();
}

SnmpWalkWindow::~SnmpWalkWindow() {
    builder->stop();
    releaser->stop();
    walk->stop();
    walk->setHandlers(SnmpWalk::VariablesHandler(), SnmpWalk::EndHandler());
}

ObjectTable* SnmpWalkWindow::addTab(const char* caption, IEnum* source, const char* name) {
    RefPtr<ObjectTable> table = new ObjectTable(tabs->getWindow(), session.get(), source, name);
    table->getTable()->setPreferredRows(10);
    // Rows come while the window is shown.
    table->getTable()->keepVerticalBar();
    tabs->addTab(caption, table->getBody());
    tables.push_back(table);
    return table.get();
}

void SnmpWalkWindow::loadState(const Message& state) {
    tabs->loadState(state);
}

void SnmpWalkWindow::saveState(Message& state) {
    tabs->saveState(state);
}

void SnmpWalkWindow::setAgent(uint32_t agent) {
    from = agent;
    getForm(0)->load();
}

bool SnmpWalkWindow::setWalk(SnmpWalkType walkType, const string& oid) {
    type = uint32_t(walkType);
    vector<uint32_t> arcs;
    bool known = oid.empty() || parseOid(oid, mib.get(), arcs);
    walkOid = arcs;
    getForm(0)->load();
    return known;
}

void SnmpWalkWindow::setProfile(const RefPtr<SnmpProfile>& profile) {
    givenProfile = profile;
}

bool SnmpWalkWindow::isWalking() const {
    return walk->walking() || builder->pending();
}

void SnmpWalkWindow::start() {
    RefPtr<SnmpWalkWindow> hold(this);
    walk->stop();
    builder->stop();
    received.clear();
    receivedAt = 0;
    // The last walk's rows stay shown until the new ones are.
    rows->restart();
    ended = false;
    lastRowsTimer.stop();
    lastRowsShown = false;
    releasePaint();
    if (!getForm(0)->apply(false) || !getForm(1)->apply(false)) {
        rows->clear();
        return;
    }
    vector<uint32_t> oid = walkOid;
    SnmpProfile* profile = givenProfile ? givenProfile.get()
                                        : getSnmpProfile(sessionConfig(session.get()), sessionMirror<SnmpProfile>(session.get()),
                                                         profileId);
    if (!profile) {
        rows->clear();
        showTitle();
        setStatus("no profile");
        return;
    }
    profileName = profile->name;
    request->profile = profile;
    request->agentID = from;
    request->tries = tries;
    request->tryTimeout = timeout;
    // From the server or an agent, each step is a call through the session.
    walk->setStepping(from != 0);
    RefPtr<ClientSession> held = session;
    if (from != 0)
        walk->setCaller([held](CallRequest* call, function<void(CallReply*)> done) -> RefPtr<CallReply> {
            NetCaller* caller = held ? held->netCaller() : nullptr;
            return caller ? caller->call(call, done) : nullptr;
        });
    lastRowsShown = true;
    lastRowsTimer.start(firstRowsMillis, [this] { showRows(); });
    builder->holdOff(firstRowsMillis);
    // The walk first: the window's own calls of the platform below (each of
    // which may draw at once) go on while its first requests are answered.
    walk->start(request.get(), SnmpWalkType(type), oid);
    // Rows two walks old, if no idle turn freed them yet: while the first
    // answer is on its way.
    rows->releaseRetired();
    showTitle();
    // Painted with the first rows, or with the end of a walk faster.
    holdPaint();
    setStatus("walking...");
    setRunningButtons(true);
}

void SnmpWalkWindow::showTitle() {
    // Set again only when it says something else: the platform draws the
    // caption at once, which costs more than a fast walk's rows.
    IWindow* frame = getFrame()->getWindow();
    string title = string("Snmp Walk") + " " + ipToString(request->address);
    if (frame && frame->getText() != title)
        frame->setText(title);
}

void SnmpWalkWindow::stop() {
    if (!isWalking())
        return;
    walk->stop();
    if (isDestroyed()) {
        builder->stop();
        received.clear();
        receivedAt = 0;
        return;
    }
    ended = true;
    endStatus = "stopped";
    buildAll();
}

void SnmpWalkWindow::onVariables(const vector<RefPtr<SnmpOidReply>>& variables) {
    // Rows have come: the last ones go with the first build.
    lastRowsTimer.stop();
    received.insert(received.end(), variables.begin(), variables.end());
    // Until the first build, rows are made as the answers come, while the
    // loop would wait for the next; they are shown all at once by it.
    if (lastRowsShown)
        makeRows(false);
    builder->feed();
}

void SnmpWalkWindow::onEnd(uint32_t, const string& status) {
    ended = true;
    endStatus = status;
    // The rest at once, nothing more comes to wait for: its first slice in
    // this turn, as an idle turn comes only after everything queued
    // (paints, timers, other windows' messages) and a busy loop has none; the
    // rest of a large walk in idle slices.
    if (buildSlice())
        builder->now();
}

bool SnmpWalkWindow::makeRows(bool showing) {
    uint32_t began = getTickMillis();
    while (receivedAt < received.size() && getTickMillis() - began < sliceMillis) {
        size_t to = receivedAt + SnmpWalkRows::batchSize < received.size() ? receivedAt + SnmpWalkRows::batchSize
                                                                            : received.size();
        for (; receivedAt < to; ++receivedAt)
            rows->make(received[receivedAt].get());
        if (showing)
            rows->show();
    }
    if (receivedAt < received.size())
        return true;
    received.clear();
    receivedAt = 0;
    return false;
}

bool SnmpWalkWindow::buildSlice() {
    RefPtr<SnmpWalkWindow> hold(this);
    // What was made so far, in place of the last walk's rows: in the same
    // turn, so no paint of an empty list comes between.
    showRows();
    if (makeRows(true))
        return true;
    if (ended)
        buildAll();
    return false;
}

void SnmpWalkWindow::buildAll() {
    builder->stop();
    for (; receivedAt < received.size(); ++receivedAt)
        rows->make(received[receivedAt].get());
    received.clear();
    receivedAt = 0;
    showRows();
    if (!ended || isDestroyed())
        return;
    ended = false;
    // The Table tab lists the tables the MIB names; without one among the
    // rows it would stay empty without a word.
    bool noTable = rows->list()->size() > 0 && rows->tables()->size() == 0;
    tables[tabTable]->getTable()->setEmptyText(noTable ? "The session's MIB names no table in this walk" : "");
    setStatus(endStatus);
    setRunningButtons(false);
}

void SnmpWalkWindow::showRows() {
    lastRowsTimer.stop();
    lastRowsShown = false;
    releasePaint();
    rows->show();
    if (rows->retiredCount())
        releaser->start();
}

void SnmpWalkWindow::onRowMenu(Table* table, MenuEvent* menuEvent) {
    RefPtr<BaseObject> clicked = menuEvent->getObject();
    SnmpWalkRow* row = static_cast<SnmpWalkRow*>(clicked.get());
    menuRows.clear();
    if (!row)
        return;
    table->getSelectedObjects(menuRows);
    bool among = false;
    for (const RefPtr<BaseObject>& selected : menuRows)
        among = among || selected == clicked;
    if (!among) {
        menuRows.clear();
        menuRows.push_back(clicked);
    }
    bool anyValue = false;
    for (const RefPtr<BaseObject>& each : menuRows)
        anyValue = anyValue || !static_cast<SnmpWalkRow*>(each.get())->valueText.empty();
    // Ctrl+C copies what a user copies most, the values; the OIDs with Shift.
    IMenu* menu = menuEvent->getMenu();
    menu->addItem(commandCopyOid, "Copy Oid\tCtrl+Shift+C", false);
    if (anyValue)
        menu->addItem(commandCopyValue, "Copy Value\tCtrl+C", false);
    if (row->variable && session) {
        menu->addItem(commandCreateProbe, "Create Probe", false);
        menu->addItem(commandCreateDataSource, "Create Data Source", false);
    }
}

void SnmpWalkWindow::onRowCommand(MenuChoice* choice) {
    for (const RefPtr<ObjectTable>& table : tables)
        if (table->isDeviceCommand(*choice))
            return;
    vector<RefPtr<BaseObject>> rows = menuRows;
    runCommand(choice->getId(), rows);
}

void SnmpWalkWindow::runCommand(int command, SnmpWalkRow* row) {
    vector<RefPtr<BaseObject>> rows;
    if (row)
        rows.push_back(row);
    runCommand(command, rows);
}

void SnmpWalkWindow::runCommand(int command, const vector<RefPtr<BaseObject>>& rows) {
    if (rows.empty())
        return;
    SnmpWalkRow* row = static_cast<SnmpWalkRow*>(rows[0].get());
    switch (command) {
    case commandCopyOid:
    case commandCopyValue: {
        string lines;
        for (const RefPtr<BaseObject>& each : rows) {
            SnmpWalkRow* copied = static_cast<SnmpWalkRow*>(each.get());
            if (!lines.empty())
                lines += "\r\n";
            lines += command == commandCopyOid ? oidToDotted(copied->oid) : copied->valueText;
        }
        getClipboard()->setText(lines);
        break;
    }
    case commandCreateProbe:
    case commandCreateDataSource: {
        ObjectOpener* opener = getObjectOpener(session.get());
        if (!row->variable || !opener)
            return;
        if (command == commandCreateProbe) {
            RefPtr<Probe> probe = createSnmpProbe(*row->variable, profileId);
            opener->openObject(sessionMirror<Probe>(session.get()), probe.get(), getFrame());
        } else {
            RefPtr<DataSource> source = createSnmpDataSource(*row->variable, request->address, profileName);
            opener->openObject(sessionMirror<DataSource>(session.get()), source.get(), getFrame());
        }
        break;
    }
    default:
        break;
    }
}

void SnmpWalkWindow::onTableActivated(RowEvent* event) {
    SnmpWalkTableRow* row = static_cast<SnmpWalkTableRow*>(event->getObject());
    if (row)
        openSnmpTableWindow(session.get(), request->address, profileId, from, row->entryNodeId);
}

void openSnmpWalkWindow(ClientSession* session, uint32_t address, uint32_t profileId, const ToolRunArgs& args) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (!windows)
        return;
    if (windows->activate("snmpwalk", int(address), true))
        return;
    RefPtr<SnmpWalkWindow> window = new SnmpWalkWindow(session, address, profileId);
    windows->addWindow(window.get(), "snmpwalk", int(address), 0);
    if (args.hasAgent())
        window->setFrom(args.agent());
    if (address != 0)
        window->start();
}
