// The bandwidth test window against the test server's router: the request
// with the chosen routers, polls a second apart with the test's id, the
// rates shown and the samples timed from the run's start, the final status,
// Stop, a Stop before the start reply (the test is stopped on the router
// once its id comes), a start reply without an id, an error reply, and one
// window a device.

#include "toolfixture.h"

#include "client/tools/btestwindow.h"
#include "client/tools/toollauncher.h"
#include "client/tools/ratechart.h"
#include "common/routertypes.h"
#include "gui/topwindow.h"
#include "gui/displaytext.h"

#include <doctest/doctest.h>

using namespace toolfixture;

namespace {

const std::vector<DeviceRow> btestWindowRouters = {{11, "edge1", {ip(10, 0, 0, 1)}, true},
                                                   {12, "edge2", {ip(10, 0, 0, 2)}, true}};

typedef std::vector<std::pair<double, double>> Samples;

Samples samplesOf(const RateSeries& series) {
    Samples samples;
    for (const RateSeries::Sample& sample : series.getSamples())
        samples.push_back({sample.time, sample.value});
    return samples;
}


}  // namespace

TEST_CASE("A bandwidth test: polls a second apart, the rates, samples at start + n seconds, the final status") {
    ServerTools server;
    server.btest = R"({"id": 42, "polls": [{"status": 0}, {"status": 5, "tx": [100, 200, 300], "rx": [7]},
                                          {"status": 5, "tx": [400], "rx": [8, 9]}, {"status": 8}]})";
    ToolClient client(btestWindowRouters, {}, server);
    RefPtr<BtestWindow> window = new BtestWindow(client.session, 11, 12);
    client.session->windowSettings()->addWindow(window.get(), "btest", 11, 0);
    // The protocols, then the directions in their order; the request's
    // udp and receive (256) checked.
    std::vector<std::string> radios, checked;
    for (HWND button : childWindows(window->getFrame()->getWindow()->getHandle(), L"Button")) {
        if ((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) != BS_AUTORADIOBUTTON)
            continue;
        char shown[64] = {};
        GetWindowTextA(button, shown, sizeof shown);
        radios.push_back(shown);
        if (SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
            checked.push_back(shown);
    }
    CHECK(radios == std::vector<std::string>{"udp", "tcp", "send -->", "both <-->", "receive <--"});
    CHECK(checked == std::vector<std::string>{"udp", "receive <--"});
    window->start();
    CHECK(window->isRunning());
    REQUIRE(pumpUntil([&] { return window->getStatusText() == "running..."; }, 5000));
    REQUIRE(pumpUntil([&] { return window->getStatusText() == "done"; }, 8000));
    CHECK_FALSE(window->isRunning());
    std::vector<std::string> starts = client.records("btestStart");
    REQUIRE(starts.size() == 1);
    CHECK(recordValue(starts[0], "devFromID") == "11");
    CHECK(recordValue(starts[0], "devToID") == "12");
    CHECK(recordValue(starts[0], "direction") == "256");
    std::vector<std::string> polls = client.records("btestPoll");
    REQUIRE(polls.size() == 4);
    for (const std::string& poll : polls)
        CHECK(recordValue(poll, "id") == "42");
    double start = window->getRun().startTime();
    CHECK(samplesOf(window->getChart()->tx()) ==
          Samples{{start + 1, 100}, {start + 2, 200}, {start + 3, 300}, {start + 4, 400}});
    CHECK(samplesOf(window->getChart()->rx()) == Samples{{start + 1, 7}, {start + 2, 8}, {start + 3, 9}});
    CHECK(window->getRates()->tx == 400);
    CHECK(window->getRates()->rx == 9);
    // A final status stops the test on the router too.
    REQUIRE(pumpUntil([&] { return client.records("btestStop").size() == 1; }));
}

TEST_CASE("Stop shows \"stopped\"; a Stop before the start reply stops the test once its id comes") {
    ServerTools server;
    ServerGate reply;
    server.btest = R"({"id": 42, "polls": [{"status": 5, "tx": [1], "rx": [1]}], )" + reply.member() + "}";
    ToolClient client(btestWindowRouters, {}, server);
    RefPtr<BtestWindow> window = new BtestWindow(client.session, 11, 12);
    client.session->windowSettings()->addWindow(window.get(), "btest", 11, 0);
    window->start();
    REQUIRE(pumpUntil([&] { return client.records("btestStart").size() == 1; }));
    clickItem(window->getButtons(), BtestWindow::buttonStop);
    REQUIRE(pumpUntil([&] { return !window->isRunning(); }));
    CHECK(window->getStatusText() == "stopped");
    client.harness.runFor(200);
    CHECK(client.records("btestStop").empty());
    reply.open();
    // The id came after the Stop: the stop request goes out with it.
    REQUIRE(pumpUntil([&] { return client.records("btestStop").size() == 1; }));
    CHECK(recordValue(client.records("btestStop")[0], "id") == "42");
    client.harness.runFor(1200);
    CHECK(client.records("btestPoll").empty());

    // A second run continues the curves after a gap, timed from its start.
    clickItem(window->getButtons(), BtestWindow::buttonStart);
    REQUIRE(pumpUntil([&] { return window->getChart()->tx().getSamples().size() == 1; }, 5000));
    CHECK(window->getChart()->tx().getSamples()[0].afterGap);
    CHECK(window->getChart()->tx().getSamples()[0].time == window->getRun().startTime() + 1);
    clickItem(window->getButtons(), BtestWindow::buttonStop);
    REQUIRE(pumpUntil([&] { return client.records("btestStop").size() == 2; }));
    CHECK(recordValue(client.records("btestStop")[1], "id") == "42");
}

TEST_CASE("A start reply without an id polls with 0; an error reply stops with its text") {
    {
        ServerTools server;
        server.btest = R"({"polls": [{"status": 4}]})";
        ToolClient client(btestWindowRouters, {}, server);
        RefPtr<BtestWindow> window = new BtestWindow(client.session, 11, 12);
        client.session->windowSettings()->addWindow(window.get(), "btest", 11, 0);
        window->start();
        REQUIRE(pumpUntil([&] { return window->getStatusText() == "test unsupported"; }, 5000));
        CHECK(recordValue(client.records("btestPoll")[0], "id") == "0");
        CHECK_FALSE(window->isRunning());
    }
    ServerTools server;
    server.btest = R"({"error": "router busy"})";
    ToolClient client(btestWindowRouters, {}, server);
    RefPtr<BtestWindow> window = new BtestWindow(client.session, 11, 12);
    client.session->windowSettings()->addWindow(window.get(), "btest", 11, 0);
    window->start();
    REQUIRE(pumpUntil([&] { return window->getStatusText() == "router busy"; }, 5000));
    CHECK_FALSE(window->isRunning());
    client.harness.runFor(300);
    CHECK(client.records("btestPoll").empty());
}

TEST_CASE("Opened from the launcher the test waits for its \"To\" router; a second open brings the window forward") {
    ToolClient client(btestWindowRouters, {{401, "bandwidth test", 8}});
    runTool(client.session, client.device(11), 401);
    runTool(client.session, client.device(11), 401);
    CHECK(client.session->windowSettings()->windowCount() == 1);
    CHECK(client.session->windowSettings()->activate("btest", 11, false));
    client.harness.runFor(300);
    CHECK(client.records("btestStart").empty());
}

TEST_CASE("Without a \"To\" router the test takes the other router; with none to take, Start asks for one") {
    {
        ToolClient client(btestWindowRouters, {});
        RefPtr<BtestWindow> window = new BtestWindow(client.session, 11, BaseObject::noId);
        client.session->windowSettings()->addWindow(window.get(), "btest", 11, 0);
        CHECK(window->getRequest()->devToID == 12);
        window->start();
        REQUIRE(pumpUntil([&] { return client.records("btestStart").size() == 1; }, 5000));
        CHECK(recordValue(client.records("btestStart")[0], "devToID") == "12");
        // The platform draws the title: the names stand bare in it.
        CHECK(window->getFrame()->getWindow()->getText() == "Bandwidth Test edge1 - edge2");
        window->stop();
    }
    {
        ToolClient client({btestWindowRouters[0]}, {});
        RefPtr<BtestWindow> window = new BtestWindow(client.session, 11, BaseObject::noId);
        client.session->windowSettings()->addWindow(window.get(), "btest", 11, 0);
        CHECK(window->getRequest()->devToID == BaseObject::noId);
        window->start();
        CHECK_FALSE(window->isRunning());
        CHECK(window->getStatusText() == "choose the router to test against");
        client.harness.runFor(300);
        CHECK(client.records("btestStart").empty());
    }
}
