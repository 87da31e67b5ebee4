// The ping window against the test server's scripted replies and against
// this client's own pinger on loopback: the rows, the statistics line byte
// for byte, time-outs as rows, each probe's own time-out, the row limit,
// one window an address, and an address of 0.0.0.0.

#include "toolfixture.h"
#include "windowchecks.h"

#include "base/ipaddress.h"
#include "client/framework/objecttable.h"
#include "client/tools/pingwindow.h"
#include "gui/statusbar.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "net/call.h"
#include "net/pinger.h"

#include <doctest/doctest.h>

using namespace toolfixture;

namespace {

std::vector<PingRow*> pingWindowRowsOf(PingWindow* window) {
    std::vector<PingRow*> rows;
    TypedMap<PingRow>* map = window->getRows();
    for (BaseObject* row = map->next(nullptr); row; row = map->next(row))
        rows.push_back(static_cast<PingRow*>(row));
    return rows;
}

const std::vector<DeviceRow> devices = {{11, "core", {ip(10, 0, 0, 5)}, true}};

}  // namespace

TEST_CASE("Ping through the server: each reply a row, the statistics line byte for byte, a silent probe a timeout") {
    ServerTools server;
    server.agentCalls = R"({"ping": [{"silent": true}, {"duration": 1, "ttl": 60}, {"duration": 1, "ttl": 60},
                                     {"duration": 5, "ttl": 60}, {"duration": 0, "ttl": 61}]})";
    ToolClient client(devices, {}, server);
    RefPtr<PingWindow> window = new PingWindow(client.session, ip(10, 0, 0, 5));
    client.session->windowSettings()->addWindow(window.get(), "ping", int(ip(10, 0, 0, 5)), 0);
    window->start();
    CHECK(window->isRunning());
    CHECK(window->getButtons()->hasDefault());
    REQUIRE(pumpUntil([&] { return window->getStatistics().received == 3; }, 10000));
    // Four probes, the first silent: its time-out (a second, the interval's
    // length too) came as the second probe went out.
    CHECK(window->getStatistics().transmitted == 4);
    CHECK(window->getStatusText() ==
          "4 transmitted, 3 received, 25% packet loss, round trip min/avg/max = 1/2.3/5 ms");
    REQUIRE(pumpUntil([&] { return window->getStatistics().received == 4; }, 5000));
    std::vector<PingRow*> rows = pingWindowRowsOf(window);
    REQUIRE(rows.size() >= 5);
    CHECK(rows[0]->status == "timeout");
    CHECK(rows[0]->host == ip(10, 0, 0, 5));
    CHECK(rows[0]->time == "");
    CHECK(rows[1]->time == "1 ms");
    CHECK(rows[1]->ttl == 60);
    CHECK(rows[1]->size == 32);
    CHECK(rows[1]->status == "");
    CHECK(rows[4]->time == "<1 ms");
    CHECK(rows[4]->ttl == 61);
    // The server ran the probes itself (its own agent, 0), with the
    // window's size and TTL.
    std::vector<std::string> pings = client.records("ping");
    REQUIRE(!pings.empty());
    CHECK(recordValue(pings[0], "host") == "\"10.0.0.5\"");
    CHECK(recordValue(pings[0], "agent") == "0");
    CHECK(recordValue(pings[0], "ttl") == "64");
    CHECK(recordValue(pings[0], "size") == "32");

    // Stop: nothing is outstanding, nothing more is sent, Enter starts again.
    clickItem(window->getButtons(), ProbeWindow::buttonStop);
    REQUIRE(pumpUntil([&] { return !window->isRunning(); }));
    CHECK(window->outstandingCount() == 0);
    size_t sent = client.records("ping").size();
    pumpFor(1500);
    CHECK(client.records("ping").size() == sent);
    std::string line = window->getStatusText().c_str();
    CHECK(line.find(std::to_string(window->getStatistics().transmitted) + " transmitted") == 0);
}

TEST_CASE("A click on the Time column's header sorts the replies by their time, not by its text") {
    ServerTools server;
    server.agentCalls =
        R"({"ping": [{"duration": 3, "ttl": 60}, {"duration": 23, "ttl": 60}, {"duration": 0, "ttl": 60},
                                     {"duration": 8, "ttl": 60}, {"duration": 120, "ttl": 60}]})";
    ToolClient client(devices, {}, server);
    RefPtr<PingWindow> window = new PingWindow(client.session, ip(10, 0, 0, 5));
    client.session->windowSettings()->addWindow(window.get(), "ping", int(ip(10, 0, 0, 5)), 0);
    window->start();
    REQUIRE(pumpUntil([&] { return window->getStatistics().received >= 5; }, 15000));
    clickItem(window->getButtons(), ProbeWindow::buttonStop);
    REQUIRE(pumpUntil([&] { return window->outstandingCount() == 0; }));
    Table* table = window->getTable()->getTable();
    TableHeader* header = table->getHeader();
    int time = -1;
    for (uint32_t at = 0; at < header->columnCount(); ++at)
        if (header->column(at)->getTitle() == "Time")
            time = int(at);
    REQUIRE(time >= 0);
    Point middle(header->offsetOf(uint32_t(time)) + header->column(uint32_t(time))->getWidth() / 2,
                 table->getHeaderHeight() / 2);
    clickWindow(table->getWindow(), middle);
    REQUIRE(table->getRowCount() >= 5);
    std::vector<std::string> shown;
    for (uint32_t at = 0; at < table->getRowCount(); ++at)
        shown.push_back(static_cast<PingRow*>(table->rowAtIndex(at)->object.get())->time.c_str());
    CAPTURE(shown.size());
    CHECK(shown[0] == "<1 ms");
    CHECK(shown[1] == "3 ms");
    CHECK(shown[2] == "8 ms");
    CHECK(shown[3] == "23 ms");
    CHECK(shown[4] == "120 ms");
}

TEST_CASE("Each probe waits for its own time-out, not the interval; the rows stay within their limit") {
    // Replies take 150 ms; probes go out every 10 ms.
    ServerTools server;
    server.agentCalls = R"({"ping": [{"duration": 150, "delayMs": 150}]})";
    ToolClient client(devices, {}, server);
    RefPtr<PingWindow> window = new PingWindow(client.session, 0);
    client.session->windowSettings()->addWindow(window.get(), "ping", 0, 0);
    Message state;
    state.setU32("rowLimit", 20);
    window->loadState(state);
    HWND frame = window->getFrame()->getWindow()->getHandle();
    std::vector<HWND> combos = childWindows(frame, L"ComboBox");
    // From, Interval, Timeout, Packet Size, TTL.
    REQUIRE(combos.size() == 5);
    replaceEditText(childWindows(frame, L"Edit")[0], u"10.0.0.5");
    replaceEditText(combos[1], u"10");
    clickItem(window->getButtons(), ProbeWindow::buttonStart);
    REQUIRE(pumpUntil([&] { return window->getStatistics().received >= 30; }, 10000));
    clickItem(window->getButtons(), ProbeWindow::buttonStop);
    REQUIRE(pumpUntil([&] { return !window->isRunning(); }));
    // Every answer counted, none taken for a time-out.
    for (PingRow* row : pingWindowRowsOf(window))
        CHECK(row->status == "");
    CHECK(window->getRows()->size() == 20);
    CHECK(pingWindowRowsOf(window)[0]->id > 10);
    CHECK(window->getStatistics().transmitted > 30);
}

TEST_CASE("One ping window an address; 0.0.0.0 opens stopped and Start refuses it") {
    ToolClient client(devices, {});
    openPingWindow(client.session, ip(10, 0, 0, 5));
    openPingWindow(client.session, ip(10, 0, 0, 5));
    CHECK(client.session->windowSettings()->windowCount() == 1);
    REQUIRE(pumpUntil([&] { return !client.records("ping").empty(); }));
    openPingWindow(client.session, 0);
    CHECK(client.session->windowSettings()->windowCount() == 2);
    CHECK(client.session->windowSettings()->activate("ping", 0, false));
    RefPtr<PingWindow> stopped = new PingWindow(client.session, 0);
    client.session->windowSettings()->addWindow(stopped.get(), "ping", 1, 0);
    CHECK_FALSE(stopped->isRunning());
    clickItem(stopped->getButtons(), ProbeWindow::buttonStart);
    REQUIRE(pumpUntil([&] { return shownBox() != nullptr; }));
    CHECK_FALSE(stopped->isRunning());
    CHECK(stopped->getStatistics().transmitted == 0);
    dismissBox(shownBox());
}

TEST_CASE("Enter in To pings the address typed, stopped or running; Enter in the list stops") {
    struct Case {
        const char* name;
        uint32_t opened;
    };
    const Case cases[] = {{"stopped", 0}, {"running", ip(10, 0, 0, 5)}};
    for (const Case& one : cases) {
        CAPTURE(one.name);
        ServerTools server;
        server.agentCalls = R"({"ping": [{"duration": 1, "ttl": 60}]})";
        ToolClient client(devices, {}, server);
        RefPtr<PingWindow> window = new PingWindow(client.session, one.opened);
        client.session->windowSettings()->addWindow(window.get(), "ping", int(one.opened), 0);
        if (one.opened) {
            window->start();
            REQUIRE(pumpUntil([&] { return !client.records("ping").empty(); }));
        }
        HWND frame = window->getFrame()->getWindow()->getHandle();
        std::vector<HWND> edits = childWindows(frame, L"Edit");
        REQUIRE(!edits.empty());
        // The first field of the form is To's (From is a list).
        replaceEditText(edits[0], u"10.0.0.6");
        size_t before = client.records("ping").size();
        pressKey(VK_RETURN);
        REQUIRE(pumpUntil([&] {
            std::vector<std::string> pings = client.records("ping");
            return pings.size() > before && recordValue(pings.back(), "host") == "\"10.0.0.6\"";
        }));
        CHECK(window->isRunning());
        // In the list Enter presses the default button: Stop.
        window->getTable()->getTable()->getWindow()->setFocus();
        pressKey(VK_RETURN);
        CHECK(pumpUntil([&] { return !window->isRunning(); }));
        window->getFrame()->getWindow()->destroy();
    }
}

TEST_CASE("A maximised ping window gives the Status its free width; each column shows its title") {
    ToolClient client(devices, {});
    RefPtr<PingWindow> window = new PingWindow(client.session, 0);
    client.session->windowSettings()->addWindow(window.get(), "ping", 0, 0);
    HWND frame = window->getFrame()->getWindow()->getHandle();
    ShowWindow(frame, SW_MAXIMIZE);
    GuiTestSession::settleWindows();
    // The Status stayed 120 pixels wide, "send failed: 10065:T...".
    CHECK(windowSizesCheckColumns(frame) == 1);
}

TEST_CASE("Ping from this client: its own pinger answers on loopback") {
    ServerTools server;
    server.agentCalls = R"({"ping": [{"error": 2, "text": "host unreachable"}]})";
    ToolClient client(devices, {}, server);
    bool made = getNetState() == nullptr;
    NetState* state = made ? createNetState() : getNetState();
    RefPtr<Pinger> pinger = createPinger();
    state->setHandler(CALL_PING, pinger);
    RefPtr<PingWindow> window = new PingWindow(client.session, ip(127, 0, 0, 1));
    client.session->windowSettings()->addWindow(window.get(), "ping", int(ip(127, 0, 0, 1)), 0);
    HWND frame = window->getFrame()->getWindow()->getHandle();
    std::vector<HWND> combos = childWindows(frame, L"ComboBox");
    REQUIRE(!combos.empty());
    // "From": server, local, then the agents; picked from the open list.
    RECT box;
    GetWindowRect(combos[0], &box);
    clickAt(Point((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    GuiTestSession::settleWindows();
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    GuiTestSession::settleWindows();
    clickItem(window->getButtons(), ProbeWindow::buttonStart);
    REQUIRE(pumpUntil([&] { return window->getStatistics().received >= 2; }, 5000));
    for (PingRow* row : pingWindowRowsOf(window)) {
        CHECK(row->host == ip(127, 0, 0, 1));
        CHECK(row->status == "");
        CHECK(row->ttl > 0);
    }
    CHECK(client.records("ping").empty());
    window->stop();
    state->setHandler(CALL_PING, nullptr);
    if (made)
        destroyNetState();
}
