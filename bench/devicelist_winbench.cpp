// Winelib only, inside a Wine session (tools/bench): the device list over a
// session whose Device mirror holds 20,000 devices with live status, served
// by the protocol test server (tests/server/mapserver.py, a generated grid
// of 200 x 100 devices), against a bare table of the same columns over the
// same mirror, as objecttable_winbench compares the object table:
// - the first display: the list made in a 1000 x 960 window and painted;
// - a push of status changes: 20 devices change status as the server's
//   pushes arrive (the mirror applies each), then what they invalidated is
//   painted, as a user sees it.
// The status filter, the columns' cells and the row flags (status icons) are
// the list's own; the bare table shows the same columns with the same cells.
// The first display is also held against the floor: the bare table under a
// tool row of the platform's own controls at the list's places, its three
// filters' values counted by a walk over the devices (FloorSide,
// toolrowfloor.h). The three sides take turns at going first; ratios are the
// medians of the pairs' ratios (vesk/reference, lower is better); the goal
// of the first display against the bare table is the object table's, 1.2.
// The medians of the steps (making the window, its first paint, applying
// the pushes, painting them) follow.
// Run: tools/bench devicelist_winbench

#include <winsock2.h>
#include <windows.h>

#include "base/configview.h"
#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/message.h"
#include "base/objectinterface.h"
#include "base/processglobals.h"
#include "client/framework/clientcells.h"
#include "client/framework/panecontent.h"
#include "client/framework/sessionconfig.h"
#include "client/session/clientsession.h"
#include "client/shell/shellsessionwindows.h"
#include "client/views/devicelists.h"
#include "client/views/statusflags.h"
#include "common/amirror.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/presetmappers.h"
#include "common/registertypes.h"
#include "gui/cellfactories.h"
#include "gui/rungui.h"
#include "gui/table.h"
#include "gui/window.h"
#include "gui/windowowner.h"

#include <stdio.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "benchcompare.h"
#include "benchlog.h"
#include "benchloop.h"
#include "benchserver.h"
#include "toolrowfloor.h"

namespace {

const size_t deviceCount = 20000;
const int windowWidth = 1000;
const int windowHeight = 960;
const int rounds = 12;
const int changesPerPush = 20;

void paintNow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

// Paints what is invalid now, in the window and its children.
void paintInvalidated(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

// The times of one side's steps over the rounds.
struct Steps {
    std::vector<double> made;
    std::vector<double> painted;
    std::vector<double> applied;
    std::vector<double> repainted;

    template <class Side>
    void run(ClientSession* session, AMirror* devices, int round, double& first, double& change);
};

class Frame : public WindowOwner {
public:
    bool isTopLevel() override { return true; }
    void open() {
        window =
            createCanvasWindow(nullptr, this, CanvasWindowArgs(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN).arrowCursor());
        window->setRect(nullptr, Rect(0, 0, windowWidth, windowHeight), SWP_NOACTIVATE);
    }
};

template <class T>
IEnum* rowsOf(ClientSession* session) {
    AMirror* mirror = getMirror<T>(session->registry());
    return mirror ? mirror->enumeration() : getEmptyEnum();
}

struct ListSide {
    explicit ListSide(ClientSession* session) {
        frame = new Frame;
        frame->open();
        list = new DeviceList(session, frame->getWindow(), false);
        contentWindow(list.get())->setRect(nullptr, Rect(0, 0, windowWidth, windowHeight), 0);
    }
    ~ListSide() {
        list = nullptr;
        frame->getWindow()->destroy();
    }
    HWND handle() const { return frame->getWindow()->getHandle(); }
    RefPtr<Frame> frame;
    RefPtr<DeviceList> list;
};

// The list's columns with the same cells, over the mirror's rows.
struct TableSide {
    explicit TableSide(ClientSession* session, const Rect& tableRect = Rect(0, 0, windowWidth, windowHeight)) {
        frame = new Frame;
        frame->open();
        table = createTable(frame->getWindow());
        table->getWindow()->setRect(nullptr, tableRect, 0);
        IEnum* devices = rowsOf<Device>(session);
        IEnum* types = rowsOf<DeviceType>(session);
        IEnum* maps = rowsOf<NetworkMap>(session);
        config = createSessionConfigView(session);
        table->addColumn(createTextCell(uint32_t(memberOffset(&BaseObject::name))), "Name", ColumnArgs(100));
        table->addColumn(createIpListCell(uint32_t(memberOffset(&Device::addresses)), session), "Addresses",
                         ColumnArgs(120));
        table->addColumn(createMacListCell(uint32_t(memberOffset(&Device::macs)), config.get()), "MAC",
                         ColumnArgs(120));
        table->addColumn(createDeviceCell(uint32_t(memberOffset(&Device::typeID)), types), "Type", ColumnArgs(100));
        RefPtr<ListAccessor> ids = createU32ListAccessor();
        RefPtr<Convertor> mapNames = createListConvertor(ids.get(), createSelectionConvertor(maps));
        table->addColumn(createMemberCell(uint32_t(memberOffset(&Device::netMapIDs)), mapNames.get()),
                         "Maps", ColumnArgs(100));
        RefPtr<Convertor> down = createServicesByStatusConvertor(devices, rowsOf<Service>(session),
                                                                 rowsOf<Probe>(session), 2);
        table->addColumn(createMemberCell(uint32_t(memberOffset(&BaseObject::id)), down.get()),
                         "Services Down", ColumnArgs(150));
        table->setSource(devices);
    }
    ~TableSide() { frame->getWindow()->destroy(); }
    HWND handle() const { return frame->getWindow()->getHandle(); }
    RefPtr<Frame> frame;
    RefPtr<ConfigView> config;
    RefPtr<Table> table;
};

// The device list's tool row as laid out, read once at the start.
ToolRowPlaces floorPlaces;

// Each value's place in its enumeration's order.
std::unordered_map<uint32_t, size_t> positionsOf(IEnum* values) {
    std::unordered_map<uint32_t, size_t> positions;
    size_t position = 0;
    for (BaseObject* item = values->next(nullptr); item; item = values->next(item))
        positions[item->getId()] = position++;
    return positions;
}

// The floor: the bare table under a tool row of the platform's own controls
// at the list's places (toolrowfloor.h), the three filters' values counted
// by one walk over the devices; a device on several maps counts under the
// first of them in the maps' order, as the list's filter counts it.
struct FloorSide : TableSide {
    explicit FloorSide(ClientSession* session) : TableSide(session, floorPlaces.table) {
        IEnum* devices = rowsOf<Device>(session);
        IEnum* statuses = deviceStatusFlagChoices();
        IEnum* types = rowsOf<DeviceType>(session);
        IEnum* maps = rowsOf<NetworkMap>(session);
        std::unordered_map<uint32_t, size_t> statusPlaces = positionsOf(statuses);
        std::unordered_map<uint32_t, size_t> typePlaces = positionsOf(types);
        std::unordered_map<uint32_t, size_t> mapPlaces = positionsOf(maps);
        std::vector<uint32_t> statusCounts(statusPlaces.size());
        std::vector<uint32_t> typeCounts(typePlaces.size());
        std::vector<uint32_t> mapCounts(mapPlaces.size());
        for (BaseObject* at = devices->next(nullptr); at; at = devices->next(at)) {
            Device* device = static_cast<Device*>(at);
            auto status = statusPlaces.find(device->status);
            if (status != statusPlaces.end())
                ++statusCounts[status->second];
            auto type = typePlaces.find(device->typeID);
            if (type != typePlaces.end())
                ++typeCounts[type->second];
            size_t first = mapPlaces.size();
            for (uint32_t id : device->netMapIDs) {
                auto map = mapPlaces.find(id);
                if (map != mapPlaces.end() && map->second < first)
                    first = map->second;
            }
            if (first < mapCounts.size())
                ++mapCounts[first];
        }
        toolRow.reset(new ToolRowFloor(handle(), floorPlaces,
                                       {{u"Status:", floorEntries(statuses, statusCounts)},
                                        {u"Type:", floorEntries(types, typeCounts)},
                                        {u"Map:", floorEntries(maps, mapCounts)}}));
    }
    ~FloorSide() { toolRow.reset(); }
    bool made() const { return toolRow && toolRow->made; }

    std::unique_ptr<ToolRowFloor> toolRow;
};

// Status changes of `changesPerPush` devices from the first rows on, as the
// server pushes them, each applied by the mirror.
void pushStatuses(ClientSession* session, AMirror* devices, int round) {
    uint32_t deviceType = session->registry()->findType("Device")->id;
    int done = 0;
    size_t skip = size_t(round) * 3;
    for (BaseObject* at = devices->next(nullptr); at && done < changesPerPush; at = devices->next(at)) {
        if (skip > 0) {
            --skip;
            continue;
        }
        Device* device = static_cast<Device*>(at);
        Message push;
        device->save(push, MASK_CONFIG | MASK_STATE);
        push.setU32("sys-cmd", 4);
        push.setU32("sys-type", deviceType);
        push.setU32("status", device->status == 3 ? 1 : 3);
        devices->onPush(push);
        ++done;
    }
}

template <class Side>
void Steps::run(ClientSession* session, AMirror* devices, int round, double& first, double& change) {
    double start = wallSeconds();
    Side side(session);
    double madeAt = wallSeconds();
    paintNow(side.handle());
    double paintedAt = wallSeconds();
    pushStatuses(session, devices, round);
    double appliedAt = wallSeconds();
    paintInvalidated(side.handle());
    double repaintedAt = wallSeconds();
    first = paintedAt - start;
    change = repaintedAt - paintedAt;
    made.push_back(madeAt - start);
    painted.push_back(paintedAt - madeAt);
    applied.push_back(appliedAt - paintedAt);
    repainted.push_back(repaintedAt - appliedAt);
}

void reportSteps(const char* name, const Steps& steps) {
    printf("  %s, step medians: making the window %.2f ms, its first paint %.2f ms, applying the pushes %.2f ms, "
           "painting them %.2f ms\n",
           name, benchMedian(steps.made) * 1e3, benchMedian(steps.painted) * 1e3, benchMedian(steps.applied) * 1e3,
           benchMedian(steps.repainted) * 1e3);
}

int measure(uint16_t port) {
    RefPtr<ShellSessionWindows> windows = new ShellSessionWindows;
    RefPtr<ClientSession> session = new ClientSession(windows);
    connectPlain(session, port);
    if (!runUntil([&] { return session->state() == SessionConnected; }, 120000)) {
        printf("  not connected\n");
        return 1;
    }
    AMirror* devices = getMirror<Device>(session->registry());
    auto count = [devices] {
        size_t n = 0;
        for (BaseObject* at = devices->next(nullptr); at; at = devices->next(at))
            ++n;
        return n;
    };
    if (!devices || !runUntil([&] { return count() >= deviceCount; }, 300000)) {
        printf("  the Device mirror did not fill\n");
        return 1;
    }
    printf("  the Device mirror holds %zu devices\n", count());
    {
        ListSide list(session);
        bool placed = readToolRowPlaces(list.list->getTable(), list.handle(), floorPlaces);
        if (placed) {
            FloorSide floor(session);
            placed = floor.toolRow && floor.toolRow->placed();
        }
        if (!placed) {
            printf("  the floor's controls are not where the list's are\n");
            return 1;
        }
    }
    PairedComparison first("first display", "bare table");
    PairedComparison change("a push of 20 status changes shown", "bare table");
    PairedComparison overFloor("first display", "floor");
    std::vector<double> floorRatios;
    Steps listSteps;
    Steps tableSteps;
    // Each of the six orders of the three sides in turn: each side goes
    // before each other in half the rounds.
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int round = 0; round < rounds; ++round) {
        double ours = 0;
        double theirs = 0;
        double floorTime = 0;
        double oursChange = 0;
        double theirsChange = 0;
        for (int turn = 0; turn < 3; ++turn) {
            int side = orders[round % 6][turn];
            if (side == 0) {
                listSteps.run<ListSide>(session, devices, round, ours, oursChange);
            } else if (side == 1) {
                tableSteps.run<TableSide>(session, devices, round, theirs, theirsChange);
            } else {
                double start = wallSeconds();
                FloorSide floor(session);
                paintNow(floor.handle());
                // A floor not made whole is left out of its pair.
                floorTime = floor.made() ? wallSeconds() - start : 0;
            }
        }
        first.add(ours, theirs);
        change.add(oursChange, theirsChange);
        overFloor.add(ours, floorTime);
        if (floorTime > 0 && theirs > 0)
            floorRatios.push_back(floorTime / theirs);
    }
    // The object table's goal for its first display holds for the list too.
    first.report(1e3, "ms", 1.2);
    change.report(1e3, "ms", 0);
    overFloor.report(1e3, "ms", 0);
    if (!floorRatios.empty())
        printf("  the floor against the bare table: median of the pairs' ratios %.2f (range %.2f-%.2f)\n",
               benchMedian(floorRatios), *std::min_element(floorRatios.begin(), floorRatios.end()),
               *std::max_element(floorRatios.begin(), floorRatios.end()));
    reportSteps("device list", listSteps);
    reportSteps("bare table", tableSteps);
    session->disconnect();
    runUntil([] { return false; }, 50);
    return 0;
}

}  // namespace

int main() {
    ProcessGlobals* globals = new ProcessGlobals;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    installGuiFilters();
    registerTypes();
    int result = 1;
    {
        HeldDebugLog quiet;
        printf("device list of %zu devices with live status in a %d x %d window, against a bare table of the same "
               "columns, and its first display against the floor (the bare table under a tool row of the "
               "platform's own controls at the same places); %d rounds of the three sides taking turns at going "
               "first\n",
               deviceCount, windowWidth, windowHeight, rounds);
        BenchServer server(
            mapScenario("{\"grid\": {\"columns\": 200, \"rows\": 100, \"links\": 0, \"labels\": false}}"),
            "devicelist-bench", 1800);
        if (!server.port) {
            printf("the test server did not start\n");
            return 1;
        }
        result = measure(server.port);
    }
    WSACleanup();
    delete globals;
    return result;
}
