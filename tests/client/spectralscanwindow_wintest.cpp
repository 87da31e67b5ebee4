// The spectral scan window against the test server's router
// (tests/server/routermonitors.py): the request the forms make, polls back
// to back, the pictures starting with the third spectrum, widened
// interferer bands, Stop, a Stop before the start reply (the scan is
// stopped once the reply comes), error replies, a poll's time-out, the
// mouse over the waterfall choosing the cursor's spectrum, the kept
// settings, a new window at every open, and repaints paced under a burst
// of changes.

#include "toolfixture.h"

#include "base/clock.h"
#include "base/message.h"
#include "base/timer.h"
#include "client/charts/canvaswindow.h"
#include "client/charts/densitypanel.h"
#include "client/charts/spectrumstore.h"
#include "client/charts/waterfallpanel.h"
#include "client/framework/drawcontext.h"
#include "client/tools/routerobjects.h"
#include "client/tools/spectralscanfeed.h"
#include "client/tools/spectralscanwindow.h"
#include "client/tools/toollauncher.h"
#include "common/routertypes.h"
#include "gui/screenshot.h"
#include "gui/topwindow.h"
#include "gui/displaytext.h"

#include <doctest/doctest.h>

#include <float.h>

#include <algorithm>
#include <utility>

using namespace toolfixture;

namespace {

const std::vector<DeviceRow> routers = {{11, "edge1", {ip(10, 0, 0, 1)}, true}, {12, "edge2", {ip(10, 0, 0, 2)}, true}};

uint32_t fixedWall() { return 1800000000; }

// The wall clock at one second while it lives: the waterfall's times (the
// store maps the router's clock onto it) come out the same in every run.
struct FixedWallClock {
    ClockSource old = setCurrentTimeSource(&fixedWall);
    ~FixedWallClock() { setCurrentTimeSource(old); }
};

ServerTools scanServer(const std::string& script) {
    ServerTools server;
    server.spectralScan = script;
    server.extras.push_back({"Zorvanix Interface", routerInterfaceType,
                             {routerInterface(1, 11, 3, "wlan1", 35), routerInterface(2, 11, 1, "ether1", 1),
                              routerInterface(3, 12, 4, "wlan2", 35)}});
    return server;
}

RefPtr<SpectralScanWindow> openWindow(ToolClient& client, uint32_t device, uint32_t iface = BaseObject::noId) {
    RefPtr<SpectralScanWindow> window = new SpectralScanWindow(client.session, device, iface);
    client.session->windowSettings()->addWindow(window.get(), "spectral scan", int(device), 0);
    return window;
}

}  // namespace

TEST_CASE("A scan from the forms: the request, polls back to back, the pictures from the third spectrum, Stop") {
    FixedWallClock wall;
    ToolClient client(routers, {}, scanServer(R"({"fixture": "spectralscan-24ghz.json", "perPoll": 2})"));
    RefPtr<SpectralScanWindow> window = openWindow(client, 11);
    HWND frame = window->getFrame()->getWindow()->getHandle();
    SetWindowPos(frame, nullptr, 0, 0, 900, 720, SWP_NOZORDER);
    // Only the chosen router's wireless interfaces are offered.
    REQUIRE(pumpUntil([&] { return window->getInterfaces()->get(3) != nullptr; }));
    CHECK_FALSE(window->getInterfaces()->get(1));
    CHECK_FALSE(window->getInterfaces()->get(4));

    HWND band = childWithText(frame, L"Button", L"2.4ghz");
    REQUIRE(band);
    clickChild(band);
    std::vector<HWND> combos = childWindows(frame, L"ComboBox");
    REQUIRE(combos.size() >= 2);
    // The "Interface" combo box: the second of the form.
    pickFirstItem(combos[1]);
    clickItem(window->getButtons(), SpectralScanWindow::buttonStart);
    REQUIRE(pumpUntil([&] { return client.records("spectralStart").size() == 1; }));
    std::string start = client.records("spectralStart")[0];
    CHECK(recordValue(start, "dev") == "11");
    CHECK(recordValue(start, "iface") == "3");
    CHECK(recordValue(start, "band") == "0");
    CHECK(recordValue(start, "freqFrom") == "2400");
    CHECK(recordValue(start, "freqTo") == "2500");
    CHECK(recordValue(start, "samples") == "2500");
    CHECK(window->getFrame()->getWindow()->getText() == "Spectral Scan edge1");

    SpectralScanFeed* feed = window->getFeed();
    REQUIRE(pumpUntil([&] { return feed->store()->level(0)->size() == 12; }));
    CHECK(window->getWaterfall(0)->waterfall()->getSource() == feed->store());
    CHECK(window->getDensity(1)->density()->getSource() == feed->histogram());
    CHECK(feed->histogram()->getSize().columns == 64);
    // The spectra came 250 ms apart: a waterfall pixel is about that.
    double scale = window->getWaterfall(0)->waterfall()->getScale();
    CHECK(scale > 0.2);
    CHECK(scale < 0.32);
    const vector<Interferer>& bands = feed->interferers()->getRecords();
    REQUIRE(bands.size() == 2);
    CHECK(bands[1].from == 2460000);
    CHECK(bands[1].to == 2465000);
    CHECK(window->getSettings()->memoryUsage == 12 * spectrumMemoryEstimate(64));
    CHECK(window->isRunning());

    clickItem(window->getButtons(), SpectralScanWindow::buttonStop);
    REQUIRE(pumpUntil([&] { return client.records("spectralStop").size() == 1; }));
    CHECK_FALSE(window->isRunning());
    size_t polls = client.records("spectralPoll").size();
    client.harness.runFor(400);
    CHECK(client.records("spectralPoll").size() == polls);

    parkMouse();
    GuiTestSession::settleWindows();
    client.harness.runFor(300);
    CHECK_SCREENSHOT(window->getFrame()->getWindow(), "spectralscan-all");
}

TEST_CASE("The mouse over the waterfall picks the spectrum of its row as \"max at cursor position\"") {
    FixedWallClock wall;
    ToolClient client(routers, {}, scanServer(R"({"fixture": "spectralscan-24ghz.json", "perPoll": 2})"));
    RefPtr<SpectralScanWindow> window = openWindow(client, 11, 3);
    SetWindowPos(window->getFrame()->getWindow()->getHandle(), nullptr, 0, 0, 900, 720, SWP_NOZORDER);
    SpectralScanFeed* feed = window->getFeed();
    REQUIRE(pumpUntil([&] { return feed->store()->level(0)->size() == 12; }));
    window->stop();
    GuiTestSession::settleWindows();
    client.harness.runFor(200);

    // The store's spectra, oldest first.
    std::vector<TimedSpectrum> spectra;
    SpectrumLevelSeries* level = feed->store()->level(0);
    level->find(-DBL_MAX, 0);
    for (TimedSpectrum s = level->getNext(); s.spectrum; s = level->getNext())
        spectra.push_back(s);
    REQUIRE(spectra.size() == 12);
    auto indexOf = [&](ChartData* target) {
        for (size_t n = 0; n < spectra.size(); ++n)
            if (spectra[n].spectrum.get() == target)
                return int(n);
        return -1;
    };

    // Points down the middle column that hit a spectrum, each of another time.
    WaterfallWindow* waterfall = window->getWaterfall(0)->waterfall();
    IWindow* shown = waterfall->getWindow();
    Rect area = shown->getClientRect();
    std::vector<std::pair<Point, double>> rows;
    for (int y = area.top; y < area.bottom; ++y) {
        Point at((area.left + area.right) / 2, y);
        SpectrumPoint hit = waterfall->hitTest(at);
        if (hit.ok && (rows.empty() || hit.time != rows.back().second))
            rows.push_back({at, hit.time});
    }
    REQUIRE(rows.size() >= 3);

    CursorSpectrum* cursor = window->getCursorSpectrum();
    ChartData* empty = cursor->getTarget();
    CHECK(indexOf(empty) == -1);
    std::vector<std::pair<double, int>> picked;
    for (size_t n : {size_t(0), rows.size() / 2, rows.size() - 1}) {
        CAPTURE(n);
        moveMouse(shown->clientToScreen(rows[n].first));
        REQUIRE(pumpUntil([&] { return waterfall->getCursorTime() == rows[n].second; }));
        int index = indexOf(cursor->getTarget());
        CHECK(index >= 0);
        picked.push_back({rows[n].second, index});
    }
    // Later rows' times pick later spectra; the three are not one.
    std::sort(picked.begin(), picked.end());
    CHECK(picked[0].second < picked[2].second);
    CHECK(picked[0].second <= picked[1].second);
    CHECK(picked[1].second <= picked[2].second);

    // Leaving the waterfall leaves the graph's cursor line empty.
    parkMouse();
    REQUIRE(pumpUntil([&] { return waterfall->getCursorTime() == 0; }));
    CHECK(cursor->getTarget() == empty);
}

TEST_CASE("A Stop before the start reply stops the scan on the router once the reply comes") {
    ServerGate reply;
    ToolClient client(routers, {}, scanServer(R"({"fixture": "spectralscan-24ghz.json", )" + reply.member() + "}"));
    RefPtr<SpectralScanWindow> window = openWindow(client, 11, 3);
    REQUIRE(pumpUntil([&] { return client.records("spectralStart").size() == 1; }));
    clickItem(window->getButtons(), SpectralScanWindow::buttonStop);
    CHECK_FALSE(window->isRunning());
    client.harness.runFor(200);
    CHECK(client.records("spectralStop").empty());
    reply.open();
    REQUIRE(pumpUntil([&] { return client.records("spectralStop").size() == 1; }));
    client.harness.runFor(300);
    CHECK(client.records("spectralPoll").empty());

    // Closing a running window stops the scan too.
    window->start(true);
    // After the start reply's 3 s.
    REQUIRE(pumpUntil([&] { return client.records("spectralPoll").size() >= 1; }));
    clickItem(window->getButtons(), SpectralScanWindow::buttonClose);
    REQUIRE(pumpUntil([&] { return client.records("spectralStop").size() == 2; }));
}

TEST_CASE("Error replies to the start and to a poll stop the scan with the server's text") {
    struct Case {
        const char* script;
        const char* text;
        size_t polls;
    };
    const Case cases[] = {
        {R"({"error": "no wireless card"})", "no wireless card", 0},
        {R"({"fixture": "spectralscan-24ghz.json", "pollError": {"after": 2, "text": "scan aborted"}})",
         "scan aborted", 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        ToolClient client(routers, {}, scanServer(c.script));
        RefPtr<SpectralScanWindow> window = openWindow(client, 11, 3);
        REQUIRE(pumpUntil([&] { return window->getStatusText() == c.text; }));
        CHECK_FALSE(window->isRunning());
        client.harness.runFor(300);
        CHECK(client.records("spectralPoll").size() == c.polls);
    }
}

TEST_CASE("A poll left unanswered past the time-out stops the scan with \"timeout\"; slow answers within it do not") {
    struct Case {
        const char* script;
        bool timesOut;
    };
    const Case cases[] = {
        {R"({"fixture": "spectralscan-24ghz.json", "cycle": true, "silentAfter": 2})", true},
        {R"({"fixture": "spectralscan-24ghz.json", "cycle": true, "pollDelayMs": 250})", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.script);
        ToolClient client(routers, {}, scanServer(c.script));
        RefPtr<SpectralScanWindow> window = openWindow(client, 11);
        // The program's limit; the test waits 600 ms instead.
        CHECK(window->getPollTimeout() == 30000);
        window->setPollTimeout(600);
        window->getSettings()->iface = 3;
        window->start(true);
        REQUIRE(pumpUntil([&] { return client.records("spectralPoll").size() >= 3; }));
        // Neither stops before the limit.
        client.harness.runFor(300);
        CHECK(window->isRunning());
        CHECK(window->getStatusText().empty());
        client.harness.runFor(1200);
        if (c.timesOut) {
            CHECK_FALSE(window->isRunning());
            CHECK(window->getStatusText() == "timeout");
            CHECK(client.records("spectralStop").size() == 1);
            // No poll after the time-out.
            size_t polls = client.records("spectralPoll").size();
            CHECK(polls == 3);
            client.harness.runFor(300);
            CHECK(client.records("spectralPoll").size() == polls);
        } else {
            CHECK(window->isRunning());
            CHECK(window->getStatusText().empty());
            CHECK(client.records("spectralPoll").size() >= 6);
            window->stop();
        }
    }
}

TEST_CASE("\"current channel\" sends band 3 with the last range; the settings are kept within their limits") {
    ToolClient client(routers, {}, scanServer(R"({"fixture": "spectralscan-24ghz.json"})"));
    RefPtr<SpectralScanWindow> window = openWindow(client, 11, 3);
    REQUIRE(pumpUntil([&] { return client.records("spectralStart").size() == 1; }));
    // The 5 GHz band by default.
    CHECK(recordValue(client.records("spectralStart")[0], "freqFrom") == "4800");
    window->getSettings()->band = 2;
    window->start(true);
    REQUIRE(pumpUntil([&] { return client.records("spectralStart").size() == 2; }));
    std::string second = client.records("spectralStart")[1];
    CHECK(recordValue(second, "band") == "3");
    CHECK(recordValue(second, "freqFrom") == "4800");
    CHECK(recordValue(second, "freqTo") == "6000");
    window->stop();

    Message state;
    state.setU32("band", 0);
    state.setDouble("range24From", 2410000000.0);
    state.setDouble("range24To", 2420000000.0);
    state.setDouble("range5From", 7000000000.0);
    state.setU32("memoryUsageLimit", 9000);
    state.setU32("sampleTime", 0);
    state.setU32("peakHoldTime", 15);
    window->loadState(state);
    SpectralScanSettings* settings = window->getSettings();
    CHECK(settings->band == 0);
    CHECK(settings->range24[2] == 2410000000.0);
    CHECK(settings->range5[2] == 4800000000.0);
    CHECK(settings->memoryUsageLimit == 4000);
    CHECK(settings->sampleTime == 1);
    Message saved;
    window->saveState(saved);
    CHECK(saved.getU32("peakHoldTime") == 15);
    CHECK(saved.getDouble("range24To") == 2420000000.0);
    window->start(true);
    CHECK(window->getFeed()->peak()->getName() == "15 second peak");
    window->stop();
}

TEST_CASE("The launcher opens a new spectral scan window at every call") {
    ToolClient client(routers, {{501, "spectral scan", 10}}, scanServer("{}"));
    runTool(client.session, client.device(11), 501);
    runTool(client.session, client.device(11), 501);
    CHECK(client.session->windowSettings()->windowCount() == 2);
    client.harness.runFor(200);
    CHECK(client.records("spectralStart").empty());
}

TEST_CASE("A spectral scan window is titled with its router before any scan starts") {
    ToolClient client(routers, {}, scanServer("{}"));
    RefPtr<SpectralScanWindow> window = openWindow(client, 11);
    CHECK(window->getFrame()->getWindow()->getText() == "Spectral Scan edge1");
    CHECK(client.records("spectralStart").empty());
}

TEST_CASE("A burst of changes repaints the density picture and the graph at most once per interval each") {
    ToolClient client(routers, {}, scanServer("{}"));
    RefPtr<SpectralScanWindow> window = openWindow(client, 11);
    SetWindowPos(window->getFrame()->getWindow()->getHandle(), nullptr, 0, 0, 900, 720, SWP_NOZORDER);
    // The "All" tab's, which are shown.
    DensityWindow* density = window->getDensity(0)->density();
    CanvasWindow* graph = window->getGraph(0);
    REQUIRE(density);
    REQUIRE(graph);
    REQUIRE(pumpUntil([&] { return density->paintCount() > 0 && graph->paintCount() > 0; }));
    GuiTestSession::settleWindows();

    // Changes as often as the loop's timers come (a few ms apart) for
    // 400 ms, the loop running between them, as the feed's series and
    // histogram change while spectra pour in.
    unsigned densityBefore = density->paintCount(), graphBefore = graph->paintCount();
    unsigned changes = 0;
    bool bursting = true;
    RefPtr<Timer> next;
    function<void()> change = [&] {
        if (!bursting)
            return;
        for (int each = 0; each < 3; ++each) {
            density->changed();
            graph->getDrawer()->changeEvent()->fire(nullptr);
        }
        ++changes;
        next = new Timer(1, change);
    };
    ULONGLONG started = GetTickCount64();
    change();
    pumpFor(400);
    bursting = false;
    next = nullptr;
    // The change still waiting is painted within the interval.
    pumpFor(3 * spectrumRepaintInterval);
    ULONGLONG elapsed = GetTickCount64() - started;
    unsigned densityPaints = density->paintCount() - densityBefore;
    unsigned graphPaints = graph->paintCount() - graphBefore;
    CAPTURE(changes);
    CAPTURE(elapsed);
    CAPTURE(densityPaints);
    CAPTURE(graphPaints);
    REQUIRE(changes > 20);
    unsigned most = unsigned(elapsed / spectrumRepaintInterval) + 2;
    CHECK(densityPaints >= 1);
    CHECK(densityPaints <= most);
    CHECK(graphPaints >= 1);
    CHECK(graphPaints <= most);

    // One change alone is painted at once, not swallowed.
    unsigned densityNow = density->paintCount(), graphNow = graph->paintCount();
    density->changed();
    graph->getDrawer()->changeEvent()->fire(nullptr);
    CHECK(pumpUntil([&] { return density->paintCount() > densityNow && graph->paintCount() > graphNow; }, 2000));
}

TEST_CASE("The window opens at a size that shows the waterfall and the density picture, not a sliver of each") {
    ToolClient client(routers, {}, scanServer("{}"));
    RefPtr<SpectralScanWindow> window = openWindow(client, 11);
    GuiTestSession::settleWindows();
    IWindow* waterfall = window->getWaterfall(0)->waterfall()->getWindow();
    IWindow* density = window->getDensity(0)->density()->getWindow();
    for (IWindow* picture : {waterfall, density}) {
        REQUIRE(picture);
        CHECK(picture->isVisible());
        CHECK(picture->getClientRect().height() >= 150);
        CHECK(picture->getClientRect().width() >= 300);
    }
    // The density's row of controls whole beside the graph: its three
    // "Time Representation" choices showed one.
    IWindow* densityPane = contentWindow(window->getDensity(0));
    REQUIRE(densityPane);
    CHECK(densityPane->getClientRect().width() >= densityPane->getPreferredSize(-1, -1).x);
}

TEST_CASE("Alt+F4 closes the spectral scan window while its Device list has the focus, as Escape and Ctrl+F4 do") {
    ToolClient client(routers, {}, scanServer("{}"));
    const struct {
        const char* name;
        WORD key;
        WORD modifier;
    } cases[] = {{"Alt+F4", VK_F4, VK_MENU}, {"Ctrl+F4", VK_F4, VK_CONTROL}, {"Escape", VK_ESCAPE, 0}};
    for (const auto& each : cases) {
        CAPTURE(each.name);
        RefPtr<SpectralScanWindow> window = openWindow(client, 11);
        HWND frame = window->getFrame()->getWindow()->getHandle();
        SetForegroundWindow(frame);
        REQUIRE(pumpUntil([&] { return GetActiveWindow() == frame; }));
        std::vector<HWND> lists = childWindows(frame, L"ComboBox");
        REQUIRE(!lists.empty());
        SetFocus(lists[0]);
        REQUIRE(GetFocus() == lists[0]);
        if (each.modifier)
            pressKey(each.key, {each.modifier});
        else
            pressKey(each.key);
        CHECK(pumpUntil([&] { return !IsWindow(frame); }, 5000));
        window = nullptr;
        GuiTestSession::settleWindows();
    }
}
