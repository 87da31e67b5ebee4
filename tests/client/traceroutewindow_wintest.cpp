// The traceroute window against the test server's scripted routes: a row a
// hop, a silent router's time-out and the trace going on, the three
// unreachable answers and the host's answer ending it, 255 probes for a
// host never reached, Stop, and one window an address.

#include "toolfixture.h"

#include "client/framework/objecttable.h"
#include "client/tools/traceroutewindow.h"
#include "gui/mainwindow.h"
#include "gui/table.h"
#include "gui/tableheader.h"
#include "gui/topwindow.h"
#include "gui/window.h"

#include <doctest/doctest.h>

using namespace toolfixture;

namespace {

struct Hop {
    uint32_t hop;
    uint32_t host;
    std::string text;
    bool operator==(const Hop& other) const { return hop == other.hop && host == other.host && text == other.text; }
};

std::vector<Hop> hopsOf(TracerouteWindow* window) {
    std::vector<Hop> hops;
    TypedMap<HopRow>* rows = window->getRows();
    for (BaseObject* object = rows->next(nullptr); object; object = rows->next(object)) {
        HopRow* row = static_cast<HopRow*>(object);
        hops.push_back({row->hop, row->host, row->text.c_str()});
    }
    return hops;
}

// A window opened stopped, given the target and a time-out of 300 ms as a
// person types them, and started with its button.
RefPtr<TracerouteWindow> trace(ToolClient& client, const std::u16string& target) {
    RefPtr<TracerouteWindow> window = new TracerouteWindow(client.session, 0);
    client.session->windowSettings()->addWindow(window.get(), "traceroute", 0, 0);
    HWND frame = window->getFrame()->getWindow()->getHandle();
    std::vector<HWND> combos = childWindows(frame, L"ComboBox");
    // From, Packet Size, Timeout.
    REQUIRE(combos.size() == 3);
    replaceEditText(childWindows(frame, L"Edit")[0], target);
    replaceEditText(combos[2], u"300");
    clickItem(window->getButtons(), ProbeWindow::buttonStart);
    return window;
}

const std::vector<DeviceRow> tracerouteDevices = {{11, "core", {ip(10, 9, 0, 9)}, true}};

// Every column lies within the table's client area, no horizontal bar.
void checkColumnsShown(TracerouteWindow* window) {
    Table* table = window->getTable()->getTable();
    HWND handle = table->getWindow()->getHandle();
    RECT client;
    REQUIRE(GetClientRect(handle, &client));
    CHECK(table->getHeader()->visibleWidth() <= client.right - client.left);
    CHECK((GetWindowLongW(handle, GWL_STYLE) & WS_HSCROLL) == 0);
}

}  // namespace

TEST_CASE("Traceroute: the window opens wide enough for every column, its rows filling it or not") {
    ServerTools server;
    server.agentCalls = R"({"route": [], "host": null})";
    ToolClient client(tracerouteDevices, {}, server);
    RefPtr<TracerouteWindow> window = trace(client, u"10.9.0.9");
    GuiTestSession::settleWindows();
    checkColumnsShown(window);
    // More rows than it shows: the vertical bar takes its room from the
    // window's width, not from the columns.
    REQUIRE(pumpUntil([&] { return window->getStatusText() == "done"; }, 20000));
    GuiTestSession::settleWindows();
    CHECK(window->getTable()->getTable()->barShown(ScrollBar::vertical));
    checkColumnsShown(window);
}

TEST_CASE("Traceroute: a row a hop; a silent router times out and the trace goes on to the host") {
    ServerTools server;
    server.agentCalls = R"({"route": ["10.9.0.1", null, "10.9.0.3"], "host": "10.9.0.9"})";
    ToolClient client(tracerouteDevices, {}, server);
    RefPtr<TracerouteWindow> window = trace(client, u"10.9.0.9");
    REQUIRE(pumpUntil([&] { return window->getStatusText() == "done"; }, 5000));
    std::vector<Hop> expected = {{1, ip(10, 9, 0, 1), "1 ms"},
                                 {2, 0, "timeout"},
                                 {3, ip(10, 9, 0, 3), "3 ms"},
                                 {4, ip(10, 9, 0, 9), "4 ms"}};
    CHECK(hopsOf(window) == expected);
    std::vector<std::string> pings = client.records("ping");
    REQUIRE(pings.size() == 4);
    for (size_t at = 0; at < pings.size(); ++at)
        CHECK(recordValue(pings[at], "ttl") == std::to_string(at + 1));
}

TEST_CASE("Traceroute: an unreachable network or host, or a filtered probe, ends the trace") {
    struct Case {
        const char* hop;
        const char* text;
    };
    const Case cases[] = {
        {R"({"address": "10.9.0.2", "error": 1, "text": "net unreachable"})", "net unreachable"},
        {R"({"address": "10.9.0.2", "error": 2, "text": "host unreachable"})", "host unreachable"},
        {R"({"address": "10.9.0.2", "error": 3, "text": "filtered"})", "filtered"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        ServerTools server;
        server.agentCalls = std::string(R"({"route": ["10.9.0.1", )") + c.hop + R"(], "host": "10.9.0.9"})";
        ToolClient client(tracerouteDevices, {}, server);
        RefPtr<TracerouteWindow> window = trace(client, u"10.9.0.9");
        REQUIRE(pumpUntil([&] { return window->getStatusText() == "done"; }, 5000));
        std::vector<Hop> expected = {{1, ip(10, 9, 0, 1), "1 ms"}, {2, ip(10, 9, 0, 2), c.text}};
        CHECK(hopsOf(window) == expected);
        client.harness.runFor(300);
        CHECK(client.records("ping").size() == 2);
    }
}

TEST_CASE("Traceroute: a host never reached takes exactly 255 probes, then done") {
    ServerTools server;
    server.agentCalls = R"({"route": [], "host": null})";
    ToolClient client(tracerouteDevices, {}, server);
    RefPtr<TracerouteWindow> window = trace(client, u"10.9.0.9");
    REQUIRE(pumpUntil([&] { return window->getStatusText() == "done"; }, 20000));
    client.harness.runFor(300);
    CHECK(client.records("ping").size() == 255);
    std::vector<Hop> hops = hopsOf(window);
    REQUIRE(hops.size() == 255);
    CHECK(hops.back().hop == 255);
    CHECK(recordValue(client.records("ping").back(), "ttl") == "255");
}

TEST_CASE("Traceroute: Stop shows done at once and a late reply is never seen; one window an address") {
    ServerTools server;
    server.agentCalls = R"({"route": [{"address": "10.9.0.1", "error": 4, "text": "ttl exceeded", "delayMs": 800}],
                            "host": "10.9.0.9"})";
    ToolClient client(tracerouteDevices, {}, server);
    openTracerouteWindow(client.session, ip(10, 9, 0, 9));
    openTracerouteWindow(client.session, ip(10, 9, 0, 9));
    CHECK(client.session->windowSettings()->windowCount() == 1);
    RefPtr<TracerouteWindow> window = trace(client, u"10.9.0.9");
    REQUIRE(pumpUntil([&] { return window->getStatusText() == "tracing..."; }));
    REQUIRE(pumpUntil([&] { return client.records("ping").size() >= 2; }));
    clickItem(window->getButtons(), ProbeWindow::buttonStop);
    REQUIRE(pumpUntil([&] { return window->getStatusText() == "done"; }, 200));
    CHECK(window->currentHop() == -1);
    client.harness.runFor(1200);
    CHECK(hopsOf(window).empty());
}

TEST_CASE("Traceroute: after Ok on the message about a bad To, the window is in front and active again") {
    ServerTools server;
    ToolClient client(tracerouteDevices, {}, server);
    // The program's main window behind the tool's.
    RefPtr<TopWindow> main = createTopWindow(nullptr, "vesk", nullptr, 0, 0, true, Point());
    main->getWindow()->setRect(nullptr, Rect(0, 0, 1000, 800), 0);
    main->getWindow()->show(true);
    setMainWindow(main->getWindow());
    RefPtr<TracerouteWindow> window = new TracerouteWindow(client.session, 0);
    client.session->windowSettings()->addWindow(window.get(), "traceroute", 0, 0);
    HWND frame = window->getFrame()->getWindow()->getHandle();
    SetForegroundWindow(frame);
    REQUIRE(pumpUntil([&] { return GetActiveWindow() == frame; }));
    replaceEditText(childWindows(frame, L"Edit")[0], u"10.9.0.300");
    clickItem(window->getButtons(), ProbeWindow::buttonStart);
    HWND box = nullptr;
    REQUIRE(pumpUntil([&] {
        box = FindWindowW(L"zorvanix_mbox", nullptr);
        return box && IsWindowVisible(box) && GetActiveWindow() == box;
    }));
    CHECK(GetWindow(box, GW_OWNER) == frame);
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return !IsWindow(box); }));
    CHECK(GetActiveWindow() == frame);
    // Above the main window in z-order.
    HWND above = GetWindow(frame, GW_HWNDFIRST);
    while (above && above != frame && above != main->getWindow()->getHandle())
        above = GetWindow(above, GW_HWNDNEXT);
    CHECK(above == frame);
    setMainWindow(nullptr);
    main->getWindow()->destroy();
}
