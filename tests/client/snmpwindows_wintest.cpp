// A device's SNMP tables as the server polls them: against a snmpd of the
// test's own on loopback, the Snmp panel's lists show the agent's own rows
// as snmpwalk reads them, and a row's window, opened by a double click,
// follows the server's next poll; over rows the server reports for a
// device without an agent, each of the six row windows opens from its list
// read-only, with the row's interface by name (goldens), and sends nothing
// by Apply or Ok; the flags and colours of polled routes and ARP entries.

#include "samplesession.h"

#include "../gui/screenshot.h"
#include "../net/localsnmpagent.h"

#include "base/convertor.h"
#include "base/objectproperty.h"
#include "client/framework/objectform.h"
#include "client/framework/objecttable.h"
#include "client/views/clientobjects.h"
#include "client/views/snmppanel.h"
#include "client/views/snmpwindows.h"
#include "common/config.h"
#include "common/quantityconvertors.h"
#include "common/snmprowtypes.h"
#include "gui/buttonbar.h"
#include "gui/cellrenderer.h"
#include "gui/infoview.h"
#include "gui/optview.h"
#include "gui/rowflag.h"
#include "gui/tabbedpane.h"
#include "gui/table.h"
#include "gui/tablecolumn.h"
#include "gui/tableheader.h"
#include "gui/tablerow.h"
#include "core/stdtext.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <map>
#include <set>

using namespace sample;

namespace {

// Tabs of the Snmp panel, in its order.
enum { tabInterface = 0, tabIp = 1, tabRoute = 2, tabStorage = 5, tabStation = 7, tabRegistration = 8, tabQueue = 9 };

unsigned snmpWindowsFreePort() {
    static unsigned attempt = 0;
    return 21000 + (unsigned(getpid()) * 7919u + 173u * attempt++) % 29000u;
}

uint32_t dotted(const char* text) {
    uint32_t address = 0;
    REQUIRE(parseDottedIpv4(text, strlen(text), address));
    return address;
}

// snmpwalk -On -Oq -Oe of a column: the row's index (the arcs after the
// column, as text) -> the value.
std::map<std::string, std::string> walkColumn(unsigned port, const std::string& column) {
    std::string command = "MIBS= MIBDIRS=/nonexistent snmpwalk -On -Oq -Oe -Ot -v2c -c public 127.0.0.1:" +
                          std::to_string(port) + " " + column + " 2>/dev/null";
    std::map<std::string, std::string> values;
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return values;
    char line[4096];
    while (fgets(line, sizeof line, output)) {
        std::string row(line);
        while (!row.empty() && (row.back() == '\n' || row.back() == '\r'))
            row.pop_back();
        if (row.compare(0, column.size() + 1, column + ".") != 0)
            continue;
        size_t blank = row.find(' ');
        std::string value = blank == std::string::npos ? "" : row.substr(blank + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        values[row.substr(column.size() + 1, blank - column.size() - 1)] = value;
    }
    pclose(output);
    return values;
}

// The rows a list shows: each row's cells by column title.
std::vector<std::map<std::string, std::string>> shownRows(SnmpTableList* list) {
    Table* table = list->getTable()->getTable();
    std::vector<std::map<std::string, std::string>> rows;
    for (uint32_t index = 0; index < table->getRowCount(); ++index) {
        TableRow* row = table->rowAtIndex(index);
        std::map<std::string, std::string> cells;
        TableHeader* header = table->getHeader();
        for (uint32_t column = 0; column < header->columnCount(); ++column) {
            TableColumn* each = header->column(column);
            cells[text(each->getTitle())] = text(each->getRenderer()->getText(row->object.get()));
        }
        rows.push_back(cells);
    }
    return rows;
}

// An age shown as "HH:MM:SS" in seconds, or -1 when it reads otherwise.
int snmpWindowsAgeSeconds(const std::string& age) {
    int hours = 0, minutes = 0, seconds = 0;
    char end = 0;
    if (sscanf(age.c_str(), "%d:%d:%d%c", &hours, &minutes, &seconds, &end) != 3)
        return -1;
    return (hours * 60 + minutes) * 60 + seconds;
}

std::string shown(ObjectWindow* window, size_t offset) {
    // Every row of these windows but the pairs is an info view.
    View* view = window->memberView(offset);
    REQUIRE(view);
    return text(static_cast<InfoView*>(view)->getShownText());
}

SnmpPanel* showSnmpTab(DeviceWindow* window) {
    window->getForm()->getTabbedPane()->setActive(DeviceWindow::tabSnmp);
    GuiTestSession::settleWindows();
    auto* panel = static_cast<SnmpPanel*>(window->getSnmpTab());
    REQUIRE(panel);
    return panel;
}

// A double click on the list's row of that name (null: the first), on the
// panel's tab of it, and the window it opened.
template <class Window = ObjectWindow>
Window* openFirstRow(SampleSession& f, SnmpPanel* panel, int tab, const char* typeName, const char* name = nullptr) {
    panel->tabs()->setActive(tab);
    GuiTestSession::settleWindows();
    Table* table = panel->getList(size_t(tab))->getTable()->getTable();
    TableRow* row = nullptr;
    REQUIRE(pumpUntil([&] {
        for (uint32_t index = 0; index < table->getRowCount() && !row; ++index)
            if (!name || table->rowAtIndex(index)->object->name == name)
                row = table->rowAtIndex(index);
        return row != nullptr;
    }));
    uint32_t id = row->id();
    clickAt(table->getWindow()->clientToScreen(centre(table->rowRect(row))), MouseButton::left, true);
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(pumpUntil([&] { return tracker->findOwner(typeName, int(id)) != nullptr; }));
    return static_cast<Window*>(tracker->findOwner(typeName, int(id)));
}

// The sample network with a snmpd of its own on loopback, the default
// SNMP profile pointed at it and a device at 127.0.0.1 that names no
// agent and no profile.
struct AgentNetwork {
    LocalSnmpAgent agent;
    SampleSession f;
    uint32_t deviceId = BaseObject::noId;

    AgentNetwork() {
        for (int attempt = 0; attempt < 5 && !agent.running(); ++attempt)
            agent.start(snmpWindowsFreePort());
        REQUIRE(agent.running());
        Config* config = f.session->getConfig();
        REQUIRE(config);
        // The server asks as long as it may: a loaded machine's agent took
        // more than the profile's two tries of a second.
        f.serverChange("Snmp Profile", config->snmpProfileID, [&](Message& message) {
            message.setU32("port", agent.port());
            message.setString("community", "public");
            message.setU32("tryCount", 5);
            message.setU32("tryTimeout", 5000);
        });
        RefPtr<Device> device = new Device;
        device->name = "loopback";
        device->addresses = {dotted("127.0.0.1")};
        deviceId = addServerObject(f, f.devices, device.get());
    }
};

const uint32_t changeCommand = 4;

const char* const ifEntry = ".1.3.6.1.2.1.2.2.1";
const char* const storageEntry = ".1.3.6.1.2.1.25.2.3.1";

}  // namespace

TEST_CASE("the Snmp lists show the loopback agent's own rows, as snmpwalk reads them") {
    AgentNetwork n;
    SampleSession& f = n.f;
    // Interfaces, and the mounts of the test namespaces in the storage,
    // come and go while the tests beside this one run: a row whose index
    // both walks name alike, before the list's poll and after it, was there
    // throughout, and the list shows it. The interfaces' list polls as soon
    // as the panel shows, so their first walk comes before.
    std::map<std::string, std::string> namesBefore = walkColumn(n.agent.port(), std::string(ifEntry) + ".2");
    SnmpPanel* panel = showSnmpTab(openDeviceWindow(f, n.deviceId));
    // A list fills while its tab shows.
    auto filled = [&](int tab) {
        panel->tabs()->setActive(tab);
        GuiTestSession::settleWindows();
        SnmpTableList* list = panel->getList(size_t(tab));
        CAPTURE(tab);
        REQUIRE(pumpUntil([&] { return list->getTable()->getTable()->getRowCount() > 0; }));
        return list;
    };
    SnmpTableList* interfaces = filled(tabInterface);
    std::map<std::string, std::string> descriptionsBefore =
        walkColumn(n.agent.port(), std::string(storageEntry) + ".3");
    SnmpTableList* storage = filled(tabStorage);
    SnmpTableList* ips = filled(tabIp);
    // Every pushed row carries the configuration's agent, the device's own
    // being -1.
    AMirror* rows = getMirror<SnmpInterface>(f.registry);
    for (BaseObject* at = rows->next(nullptr); at; at = rows->next(at))
        CHECK(static_cast<SnmpInterface*>(at)->agentID == f.session->getConfig()->agentID);

    std::map<std::string, std::string> names = walkColumn(n.agent.port(), std::string(ifEntry) + ".2");
    std::map<std::string, std::string> mtus = walkColumn(n.agent.port(), std::string(ifEntry) + ".4");
    REQUIRE(names.count("1"));
    std::map<std::string, std::map<std::string, std::string>> byName;
    for (const auto& row : shownRows(interfaces))
        byName[row.at("Name")] = row;
    size_t compared = 0;
    for (const auto& entry : names) {
        auto before = namesBefore.find(entry.first);
        if (before == namesBefore.end() || before->second != entry.second)
            continue;
        CAPTURE(entry.second);
        auto row = byName.find(entry.second);
        REQUIRE(row != byName.end());
        CHECK(row->second.at("MTU") == mtus[entry.first]);
        ++compared;
    }
    CHECK(compared >= 1);
    CHECK(byName["lo"]["Type"] == "software loopback");

    // Storage: every row that was there throughout, its size in bytes. The
    // memory of the kind "other" (buffers, cached, shared, available) moves
    // with what else runs: those rows are only looked for.
    std::map<std::string, std::string> descriptions = walkColumn(n.agent.port(), std::string(storageEntry) + ".3");
    std::map<std::string, std::string> kinds = walkColumn(n.agent.port(), std::string(storageEntry) + ".2");
    std::map<std::string, std::string> units = walkColumn(n.agent.port(), std::string(storageEntry) + ".4");
    std::map<std::string, std::string> sizes = walkColumn(n.agent.port(), std::string(storageEntry) + ".5");
    std::map<std::string, std::string> shownSizes;
    for (const auto& row : shownRows(storage))
        shownSizes[row.at("Description")] = row.at("Size");
    const std::string otherKind = ".1.3.6.1.2.1.25.2.1.1";
    size_t steady = 0;
    for (const auto& entry : descriptions) {
        auto before = descriptionsBefore.find(entry.first);
        if (before == descriptionsBefore.end() || before->second != entry.second)
            continue;
        CAPTURE(entry.second);
        REQUIRE(shownSizes.count(entry.second) == 1);
        if (kinds[entry.first] == otherKind)
            continue;
        uint64_t bytes = std::stoull(units[entry.first]) * std::stoull(sizes[entry.first]);
        RefPtr<Convertor> convertor = createBytes64Convertor();
        CHECK(shownSizes[entry.second] == text(convertor->toString(&bytes)));
        ++steady;
    }
    // The physical and the virtual memory, the swap space, the disks.
    CHECK(steady >= 3);

    // The loopback address with its mask, on the interface named "lo".
    bool loopback = false;
    for (const auto& row : shownRows(ips))
        if (row.at("Address") == "127.0.0.1/8") {
            loopback = true;
            CHECK(row.at("Interface") == "lo");
        }
    CHECK(loopback);
}

TEST_CASE("an interface's window opens from the list by a double click and follows the next poll") {
    // Ages are checked against the time the case took: a loaded machine
    // takes seconds where a quiet one takes none.
    DWORD caseStarted = GetTickCount();
    AgentNetwork n;
    SampleSession& f = n.f;
    // Interfaces, and the mounts of the test namespaces in the storage,
    // come and go while the tests beside this one run: a row whose index
    // both walks name alike, before the list's poll and after it, was there
    // throughout, and the list shows it. The interfaces' list polls as soon
    // as the panel shows, so their first walk comes before.
    std::map<std::string, std::string> namesBefore = walkColumn(n.agent.port(), std::string(ifEntry) + ".2");
    SnmpPanel* panel = showSnmpTab(openDeviceWindow(f, n.deviceId));
    // The loopback interface: the tests beside this one add and remove
    // others, and a poll drops a removed one (its window closes).
    auto* window = openFirstRow<SnmpRowWindow>(f, panel, tabInterface, "Snmp Interface", "lo");
    auto* row = static_cast<SnmpInterface*>(window->getEdit()->getWorkingCopy());
    std::string index = std::to_string(row->ifIndex);
    CHECK(shown(window, memberOffset(&SnmpInterface::ifIndex)) == index);
    CHECK(shown(window, memberOffset(&BaseObject::name)) ==
          walkColumn(n.agent.port(), std::string(ifEntry) + ".2")[index]);
    CHECK(shown(window, memberOffset(&SnmpInterface::mtu)) ==
          walkColumn(n.agent.port(), std::string(ifEntry) + ".4")[index]);
    // Read since the case started.
    int age = snmpWindowsAgeSeconds(shown(window, memberOffset(&SnmpManagedObject::updateTime)));
    CHECK(age >= 0);
    CHECK(age <= int((GetTickCount() - caseStarted) / 1000) + 1);
    ButtonBar* buttons = window->getButtons();
    for (int absent : {ObjectWindow::buttonCopy, ObjectWindow::buttonRemove, ObjectWindow::buttonNotes})
        for (size_t i = 0; i < buttons->itemCount(); ++i)
            CHECK(buttons->itemIdAt(i) != absent);

    // The server's next poll (F5 in the list) pushes the row anew: the
    // window shows the new counters and a rate.
    // The window edits a copy; the mirror holds the object it was made from.
    uint32_t shownId = window->getEdit()->getObjects()->at(0)->getId();
    SnmpInterface* mirrored = static_cast<SnmpInterface*>(getMirror<SnmpInterface>(f.registry)->find(shownId));
    REQUIRE(mirrored);
    uint32_t before = mirrored->updateTime;
    pumpFor(1100);
    Table* table = panel->getList(tabInterface)->getTable()->getTable();
    SetForegroundWindow(panel->getList(tabInterface)->getTable()->getTable()->getWindow()->getHandle());
    table->getWindow()->setFocus();
    DWORD polled = GetTickCount();
    pressKey(VK_F5);
    REQUIRE(pumpUntil([&] { return mirrored->updateTime > before; }));
    pumpFor(100);
    age = snmpWindowsAgeSeconds(shown(window, memberOffset(&SnmpManagedObject::updateTime)));
    CHECK(age >= 0);
    CHECK(age <= int((GetTickCount() - polled) / 1000) + 1);
    auto* octets = static_cast<PairView*>(window->memberView(memberOffset(&SnmpInterface::outOctets)));
    REQUIRE(octets);
    RefPtr<Convertor> bytes = createBytesConvertor();
    CHECK(text(static_cast<InfoView*>(octets->getFirst())->getShownText()) ==
          text(bytes->toString(&mirrored->outOctets)));
}

TEST_CASE("each SNMP row window opens from its list by a double click and shows the row read-only") {
    SampleSession f;
    // No agent answers there: only the rows reported below show.
    RefPtr<Device> device = new Device;
    device->name = "branch switch";
    device->addresses = {dotted("192.0.2.10")};
    uint32_t deviceId = addServerObject(f, f.devices, device.get());
    SnmpPanel* panel = showSnmpTab(openDeviceWindow(f, deviceId));
    const uint32_t agent = f.session->getConfig()->agentID;
    const uint32_t address = dotted("192.0.2.10");
    auto owned = [&](SnmpManagedObject* row) {
        row->agentID = agent;
        row->addr = address;
        // No time: the age stays blank, so the pictures keep still.
        row->updateTime = 0xFFFFFFFFu;
    };
    RefPtr<SnmpInterface> ether = new SnmpInterface;
    owned(ether.get());
    ether->name = "ether1";
    ether->ifIndex = 2;
    ether->type = 6;
    ether->mtu = 1500;
    ether->speed = 1000000000;
    ether->physAddress = "00:0C:42:10:03:E9";
    ether->adminStatus = 1;
    ether->operStatus = 2;
    ether->lastChange = 12345678;
    ether->mediaOid = {0, 0};
    ether->outOctets = 5100;
    ether->inOctets = 4999999;
    addServerObject(f, getMirror<SnmpInterface>(f.registry), ether.get());

    RefPtr<SnmpStorage> disk = new SnmpStorage;
    owned(disk.get());
    disk->name = "/var";
    disk->idx = 31;
    disk->type = {1, 3, 6, 1, 2, 1, 25, 2, 1, 4};
    disk->allocationUnits = 4096;
    disk->size = 2000000;
    disk->used = 500000;
    disk->allocationFailures = 3;
    addServerObject(f, getMirror<SnmpStorage>(f.registry), disk.get());

    RefPtr<SnmpRoute> route = new SnmpRoute;
    owned(route.get());
    route->dest = dotted("10.20.0.0");
    route->mask = dotted("255.255.0.0");
    route->nextHop = dotted("192.0.2.1");
    route->ifIndex = 2;
    route->type = 4;
    route->proto = 2;
    route->age = 600;
    route->metric1 = 10;
    route->metric2 = route->metric3 = route->metric4 = route->metric5 = 0xFFFFFFFFu;
    addServerObject(f, getMirror<SnmpRoute>(f.registry), route.get());

    RefPtr<SnmpWirelessStation> station = new SnmpWirelessStation;
    owned(station.get());
    station->idx = 2;
    station->txRate = 54000000;
    station->rxRate = 48000000;
    station->strength = uint32_t(-67);
    station->ssid = "branch";
    station->bssid = "00:0C:42:AA:BB:CC";
    station->freq = 2412;
    addServerObject(f, getMirror<SnmpWirelessStation>(f.registry), station.get());

    RefPtr<SnmpRegistrationTableEntry> registration = new SnmpRegistrationTableEntry;
    owned(registration.get());
    registration->mac = "00:0C:42:01:02:03";
    registration->iface = 2;
    registration->strength = uint32_t(-71);
    registration->txBytes = 120000;
    registration->rxBytes = 80000;
    registration->txPackets = 900;
    registration->rxPackets = 700;
    registration->txRate = 54;
    registration->rxRate = 36;
    addServerObject(f, getMirror<SnmpRegistrationTableEntry>(f.registry), registration.get());

    RefPtr<SnmpQueue> queue = new SnmpQueue;
    owned(queue.get());
    queue->name = "guests";
    queue->src = dotted("10.30.0.0");
    queue->srcMask = dotted("255.255.255.0");
    queue->dst = 0;
    queue->dstMask = 0;
    queue->iface = 0;
    queue->bytesOut = 7000;
    queue->bytesIn = 9000;
    queue->packetsOut = 70;
    queue->packetsIn = 90;
    uint32_t queueId = addServerObject(f, getMirror<SnmpQueue>(f.registry), queue.get());

    struct Case {
        int tab;
        const char* type;
        const char* golden;
        size_t interfaceOffset;  // the row naming an interface, or 0
        const char* interfaceName;
    };
    const Case cases[] = {
        {tabInterface, "Snmp Interface", "snmp-interface-window", 0, ""},
        {tabStorage, "Snmp Storage", "snmp-storage-window", 0, ""},
        {tabRoute, "Snmp Route", "snmp-route-window", memberOffset(&SnmpRoute::ifIndex), "ether1"},
        {tabStation, "Snmp Wireless Station", "snmp-station-window", memberOffset(&SnmpWirelessStation::idx),
         "ether1"},
        {tabRegistration, "Snmp Registration Table Entry", "snmp-registration-window",
         memberOffset(&SnmpRegistrationTableEntry::iface), "ether1"},
        {tabQueue, "Snmp Queue", "snmp-queue-window", memberOffset(&SnmpQueue::iface), "all"},
    };
    for (const Case& each : cases) {
        CAPTURE(each.type);
        auto* window = openFirstRow<SnmpRowWindow>(f, panel, each.tab, each.type);
        if (each.interfaceOffset)
            CHECK(shown(window, each.interfaceOffset) == each.interfaceName);
        ButtonBar* buttons = window->getButtons();
        for (size_t i = 0; i < buttons->itemCount(); ++i) {
            int id = buttons->itemIdAt(i);
            CHECK((id != ObjectWindow::buttonCopy && id != ObjectWindow::buttonRemove &&
                   id != ObjectWindow::buttonNotes));
        }
        IWindow* top = window->getTopWindow()->getWindow();
        top->setRect(nullptr, Rect(10, 10, 460, 440), 0);
        top->layout();
        parkMouse();
        GuiTestSession::settleWindows();
        pumpFor(100);
        CHECK_SCREENSHOT(top, each.golden);
        if (each.tab == tabQueue) {
            // The source and destination are networks, in the window and
            // in the list.
            CHECK(shown(window, memberOffset(&SnmpQueue::src)) == "10.30.0.0/24");
            CHECK(shown(window, memberOffset(&SnmpQueue::dst)) == "0.0.0.0/0");
            std::map<std::string, std::string> listed;
            for (const auto& cells : shownRows(panel->getList(size_t(tabQueue))))
                if (cells.at("Name") == "guests")
                    listed = cells;
            CHECK(listed["Target"] == "10.30.0.0/24");
            // The list leaves an unset (all-zero) network empty.
            CHECK(listed["Destination"] == "");
            // A push of new counters shows at once.
            f.serverChange("Snmp Queue", queueId, [&](Message& message) {
                RefPtr<SnmpQueue> changed = new SnmpQueue;
                changed->bytesOut = 8123;
                Message saved;
                changed->save(saved, MASK_CONFIG | MASK_STATE | MASK_SERVER);
                ObjectProperty* property = SnmpQueue::descriptor()->findProperty("bytesOut");
                REQUIRE(property);
                message.set(property->key.c_str(), *saved.find(property->key.c_str()));
            });
            auto* bytes = static_cast<PairView*>(window->memberView(memberOffset(&SnmpQueue::bytesOut)));
            REQUIRE(bytes);
            CHECK(pumpUntil([&] { return text(static_cast<InfoView*>(bytes->getFirst())->getShownText()) == "8123"; },
                            3000));
        }
        // Nothing to send: Apply is off, even asked directly it sends
        // nothing, and Ok only closes.
        CHECK_FALSE(buttons->isItemEnabled(ObjectWindow::buttonApply));
        f.skipRequests();
        window->apply();
        WindowSettings* tracker = f.session->windowSettings();
        uint32_t id = window->getEdit()->getObjects()->at(0)->getId();
        SetForegroundWindow(top->getHandle());
        clickItem(buttons, ObjectWindow::buttonOk);
        CHECK(pumpUntil([&] { return tracker->findOwner(each.type, int(id)) == nullptr; }, 3000));
        pumpFor(300);
        CHECK(f.requests(changeCommand).empty());
    }
}

TEST_CASE("polled routes and ARP entries: 'I' and red when invalid, 'D' when dynamic") {
    struct Case {
        uint32_t type;
        const char* routeFlags;
        const char* arpFlags;
        bool red;
    };
    const Case cases[] = {
        {1, "", "", false}, {2, "I", "I", true}, {3, "", "D", false}, {4, "", "", false}, {0, "", "", false},
    };
    auto letters = [](BaseObject* object) {
        vector<RowFlag*> flags;
        object->getFlags(flags);
        std::string names;
        for (RowFlag* flag : flags)
            names += text(flag->getDescription()).substr(0, 1);
        return names;
    };
    const Color red = Color::fromRgb(255, 0, 0);
    for (const Case& each : cases) {
        CAPTURE(each.type);
        RefPtr<ClientSnmpRoute> route = new ClientSnmpRoute;
        route->type = each.type;
        RefPtr<ClientSnmpArp> arp = new ClientSnmpArp;
        arp->type = each.type;
        CHECK(letters(route.get()) == each.routeFlags);
        CHECK(letters(arp.get()) == each.arpFlags);
        CHECK((route->getTextColor() == red) == each.red);
        CHECK((arp->getTextColor() == red) == each.red);
    }
}
