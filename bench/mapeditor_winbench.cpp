// Winelib only, inside a Wine session (tools/bench): the network map editor
// in a 1280 x 960 window on a generated map of 2,000 devices and 3,000 links
// with labels, served by the protocol test server
// (tests/server/mapserver.py):
// - dragging 200 selected nodes: each pointer move through the editor's
//   gesture (the move limited to the map, the local positions of the 200
//   nodes, the repaint reported) and the canvas's paint of it, timed from
//   the move to the end of the paint; goal under 16 ms (one frame);
// - zoom steps typed over the presets (100 % up to 400 %, down to 10 %,
//   back to 100 %), each to the end of the paint of the new zoom's whole
//   frame; goal under 50 ms, and no turn of the loop over 10 ms of the GUI
//   thread's own time. The scroll bars, set after that paint, are timed
//   apart;
// - the map's settings window opened from nothing to its first paint, in
//   pairs taking turns with a device's editor opened alike (the editors a
//   user opens beside it); goal: within the device editor's time.
// The goals are the reference: no other program draws this map.
// Run: tools/bench mapeditor_winbench

#include <winsock2.h>
#include <windows.h>

#include "base/processglobals.h"
#include "client/maps/mapeditmath.h"
#include "client/maps/mapeditorgestures.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "client/maps/nodeview.h"
#include "client/framework/objectopener.h"
#include "client/framework/objectwindow.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/mapviews.h"
#include "client/views/objectviews.h"
#include "client/views/viewcharts.h"
#include "client/shell/shellsessionwindows.h"
#include "common/mirrorregistry.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "common/registertypes.h"
#include "gui/mainwindow.h"
#include "gui/rungui.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "benchcompare.h"
#include "benchloop.h"
#include "benchserver.h"
#include "loopmeters.h"

namespace {

const uint32_t shownMap = 500;
const Point windowSize(1280, 960);
const size_t draggedNodes = 200;
const int dragMoves = 120;

void printTimes(const char* what, const std::vector<double>& times) {
    printf("  %s: median %.2f ms (%.2f-%.2f), %zu runs\n", what, benchMedian(times) * 1e3,
           *std::min_element(times.begin(), times.end()) * 1e3, *std::max_element(times.begin(), times.end()) * 1e3,
           times.size());
}

// Paints what the last step made invalid, now.
void paintNow(NetworkMapEditor* editor) {
    UpdateWindow(editor->canvasWindow()->getHandle());
}

int measure(uint16_t port) {
    RefPtr<ShellSessionWindows> windows = new ShellSessionWindows;
    RefPtr<ClientSession> session = new ClientSession(windows);
    connectPlain(session, port);
    if (!runUntil([&] { return session->state() == SessionConnected; }, 60000)) {
        printf("  not connected\n");
        return 1;
    }
    AMirror* maps = getMirror<NetworkMap>(session->registry());
    if (!maps || !runUntil([&] { return maps->find(shownMap) != nullptr; }, 60000)) {
        printf("  no map\n");
        return 1;
    }
    RefPtr<NetworkMap> shown = static_cast<NetworkMap*>(maps->find(shownMap));
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "map", nullptr, 0, 0, true, windowSize);
    setMainWindow(frame->getWindow());
    RefPtr<NetworkMapEditor> editor = make<NetworkMapEditor>(session, frame->getWindow(), shown, false);
    frame->setCenter(editor);
    frame->getWindow()->setRect(nullptr, Rect(Point(0, 0), frame->getWindow()->adjustRect(windowSize)), 0);
    frame->getWindow()->show(true);
    SetForegroundWindow(frame->getWindow()->getHandle());
    NetMapDrawer* drawer = editor->drawer();
    if (!runUntil([&] { return !drawer->isLoading() && editor->paintCount() > 0; }, 120000)) {
        printf("  the map did not load\n");
        return 1;
    }
    runUntil([] { return false; }, 200);
    printf("  the map shows %zu nodes and %zu links\n", drawer->nodeViews().size(), drawer->linkViews().size());

    // The first 200 nodes by element id: the top rows of the grid.
    vector<MapElementView*> chosen;
    for (const RefPtr<NodeView>& node : drawer->nodeViews())
        chosen.push_back(node.get());
    std::sort(chosen.begin(), chosen.end(), [](MapElementView* a, MapElementView* b) {
        return a->getElement()->id < b->getElement()->id;
    });
    if (chosen.size() < draggedNodes) {
        printf("  too few nodes\n");
        return 1;
    }
    chosen.resize(draggedNodes);
    drawer->viewState().setSelection(chosen);
    paintNow(editor);

    // For a profile: VESK_BENCH_ONLY=zoom repeats the zoom steps alone.
    const char* only = getenv("VESK_BENCH_ONLY");
    bool profiling = only && std::string(only) == "zoom";
    bool followed = true;
    if (!profiling) {
        // A press on the first selected node, then moves of (3, 2) pixels.
        Point scroll = drawer->viewState().getScroll();
        Point start(chosen[0]->getPosition().x - scroll.x, chosen[0]->getPosition().y - scroll.y);
        MouseInput pointer;
        pointer.point = start;
        pointer.leftButton = true;
        editor->gestures()->onMouseDown(pointer);
        paintNow(editor);
        std::vector<double> moves;
        for (int step = 1; step <= dragMoves; ++step) {
            pointer.point = Point(start.x + 3 * step, start.y + 2 * step);
            double begin = wallSeconds();
            editor->gestures()->onMouseMove(pointer);
            paintNow(editor);
            moves.push_back(wallSeconds() - begin);
        }
        scroll = drawer->viewState().getScroll();
        Point moved(chosen[0]->getPosition().x - scroll.x, chosen[0]->getPosition().y - scroll.y);
        followed = moved == pointer.point;
        pointer.leftButton = false;
        editor->gestures()->onMouseUp(pointer);
        runUntil([&] { return !drawer->viewState().hasLocalPositions(); }, 30000);
        printTimes("one pointer move of 200 dragged nodes to its repaint", moves);
        if (!followed)
            printf("  the dragged node did not follow the pointer\n");
        printRatio("drag of 200 nodes, per pointer move", "the goal of 16 ms", {benchMedian(moves) / 0.016}, 1);
    }

    // Zoom steps typed on the keypad (about the window's middle), in five
    // runs of the presets' round (each printed with the load when it
    // ended): the goal holds in every run, so the worst run's median is
    // judged. A step is timed from the key to the paint of its whole frame
    // (a large map's zoom is drawn in parts in the loop's idle turns); the
    // scroll bars, set after that paint, are timed apart. The loop meter
    // takes the most processor time the GUI thread ran in one turn of the
    // loop from the key to the bars, which the load does not stretch.
    std::vector<double> bars;
    std::vector<double> runMedians;
    std::vector<double> runTurns;
    HWND canvas = editor->canvasWindow()->getHandle();
    SetFocus(canvas);
    const int steps[] = {1, 1, -1, -1, -1, -1, -1, -1, -1, 1, 1, 1, 1, 1};
    const int zoomRuns = profiling ? 50 : 5;
    TurnMeter meter;
    for (int run = 0; run < zoomRuns; ++run) {
        std::vector<double> zooms;
        // The GUI thread's own processor time from the key to the frame.
        std::vector<double> ran;
        std::vector<double> turns;
        for (int round = 0; round < 2; ++round)
            for (int step : steps) {
                int wanted = mapZoomStep(drawer->viewState().getZoom(), step);
                unsigned paints = editor->paintCount();
                INPUT keys[2] = {};
                for (INPUT& key : keys) {
                    key.type = INPUT_KEYBOARD;
                    key.ki.wVk = step > 0 ? VK_ADD : VK_SUBTRACT;
                }
                keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
                meter.begin();
                double begin = wallSeconds();
                double beganRunning = TurnMeter::threadSeconds();
                SendInput(2, keys, sizeof(INPUT));
                if (!runUntil([&] {
                        return drawer->viewState().getZoom() == wanted && editor->paintCount() > paints &&
                               !editor->drawingInParts();
                    }, 10000)) {
                    printf("  the zoom step to %d %% was not painted\n", wanted);
                    return 1;
                }
                double painted = wallSeconds();
                zooms.push_back(painted - begin);
                ran.push_back(TurnMeter::threadSeconds() - beganRunning);
                runUntil([&] { return !editor->scrollBarsPending(); }, 5000);
                RedrawWindow(frame->getWindow()->getHandle(), nullptr, nullptr,
                             RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
                bars.push_back(wallSeconds() - painted);
                meter.end();
                turns.push_back(meter.longestTurn);
            }
        char what[80];
        snprintf(what, sizeof what, "run %d (load %.1f): one zoom step to its repaint", run + 1, benchLoadAverage());
        printTimes(what, zooms);
        printTimes("  the GUI thread's own processor time in a step", ran);
        printTimes("  the most of it in one turn of the loop, a step", turns);
        runMedians.push_back(benchMedian(zooms));
        runTurns.push_back(*std::max_element(turns.begin(), turns.end()));
    }
    printTimes("then the scroll bars set and painted", bars);
    printRatio("zoom step, the worst run's median", "the goal of 50 ms",
               {*std::max_element(runMedians.begin(), runMedians.end()) / 0.05}, 1);
    printRatio("zoom step, the longest turn of any run", "the goal of 10 ms",
               {*std::max_element(runTurns.begin(), runTurns.end()) / 0.01}, 1);
    if (profiling)
        return 0;

    // The map's settings window against a device's editor, each opened as
    // the editor's menu opens it and closed again.
    AMirror* devices = getMirror<Device>(session->registry());
    uint32_t deviceId = chosen[0]->asNode() && chosen[0]->asNode()->device ? chosen[0]->asNode()->device->id : 0;
    WindowSettings* tracker = session->windowSettings();
    auto openShown = [&](AMirror* mirror, const char* typeName, uint32_t id) {
        double begin = wallSeconds();
        getObjectOpener(session)->openByIds(mirror, vector<uint32_t>{id}, nullptr);
        ObjectWindow* opened = static_cast<ObjectWindow*>(tracker->findOwner(typeName, int(id)));
        if (!opened || !opened->getTopWindow() || !opened->getTopWindow()->getWindow())
            return -1.0;
        IWindow* top = opened->getTopWindow()->getWindow();
        RedrawWindow(top->getHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        double seconds = wallSeconds() - begin;
        top->destroy();
        runUntil([] { return false; }, 100);
        return seconds;
    };
    PairedComparison settings("the map's settings window opened and painted",
                              "a device's editor opened and painted");
    for (int pair = -1; pair < 5; ++pair) {
        double ours = 0, theirs = 0;
        if (PairedComparison::oursFirst(pair < 0 ? 0 : pair)) {
            ours = openShown(maps, "Network Map", shownMap);
            theirs = openShown(devices, "Device", deviceId);
        } else {
            theirs = openShown(devices, "Device", deviceId);
            ours = openShown(maps, "Network Map", shownMap);
        }
        // The first pair pays the classes' and fonts' first use.
        if (pair >= 0)
            settings.add(ours, theirs);
    }
    settings.report(1000, "ms", 1.0);

    setMainWindow(nullptr);
    frame->getWindow()->destroy();
    editor = nullptr;
    frame = nullptr;
    session->disconnect();
    runUntil([] { return false; }, 50);
    return followed ? 0 : 1;
}

}  // namespace

int main() {
    ProcessGlobals* globals = new ProcessGlobals;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    installGuiFilters();
    registerTypes();
    registerMapViews();
    registerObjectViews();
    registerViewCharts();
    int result = 1;
    {
        printf("map editor on a map of 2,000 devices and 3,000 links with labels, %d x %d window\n", windowSize.x,
               windowSize.y);
        BenchServer server(mapScenario("{\"grid\": {\"columns\": 50, \"rows\": 40, \"links\": 3000, \"mapId\": 500}}"),
                           "mapeditor-bench", 900);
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
