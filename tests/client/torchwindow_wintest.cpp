// The traffic monitor against the test server's router
// (tests/server/routermonitors.py): the start request with the defaults
// and "any" values, the flows fetched once a second into the table and
// the charts, the chart pages per ticked field, Stop, a Stop before the
// start reply (the torch is stopped once its id comes), a reply without an
// id, one window a device, and the table, the pies and the bars over five
// flows (goldens).

#include "toolfixture.h"

#include "client/charts/pieview.h"
#include "client/tools/toollauncher.h"
#include "client/tools/torchflows.h"
#include "client/tools/torchwindow.h"
#include "common/routertypes.h"
#include "gui/screenshot.h"
#include "gui/tabbedpane.h"
#include "gui/topwindow.h"
#include "gui/displaytext.h"

#include <doctest/doctest.h>

#include <stdlib.h>

using namespace toolfixture;

namespace {

const std::vector<DeviceRow> torchRouters = {{11, "edge1", {ip(10, 0, 0, 1)}, true}};

std::string torchKeys() {
    std::string keys;
    for (const char* name : {"sessionID", "ethProto", "ipProto", "vlan", "src", "dst", "sport", "dport", "dscp", "cpu",
                             "txBytes", "rxBytes", "txPackets", "rxPackets"})
        keys += std::string(keys.empty() ? "" : ", ") + quoted(name) + ": " + routerKey<ZorvanixTorch>(name);
    return "{" + keys + "}";
}

ServerTools torchServer(const std::string& settings) {
    ServerTools server;
    server.torch = "{\"keys\": " + torchKeys() + (settings.empty() ? "" : ", ") + settings + "}";
    server.extras.push_back({"Zorvanix Torch", torchType, {}});
    server.extras.push_back({"Zorvanix Interface", routerInterfaceType, {routerInterface(1, 11, 2, "ether1", 1)}});
    return server;
}

const char* const twoFlows = R"("flows": [[
    {"key": "web", "ethProto": 2048, "ipProto": 6, "src": "10.0.0.5", "dst": "10.0.0.9", "sport": 80,
     "dport": 40000, "txBytes": 8000, "rxBytes": 2000, "txPackets": 10, "rxPackets": 5},
    {"key": "dns", "ethProto": 2048, "ipProto": 17, "src": "10.0.0.6", "dst": "10.0.0.9", "sport": 53,
     "dport": 40001, "txBytes": 100, "rxBytes": 50, "txPackets": 1, "rxPackets": 1}]])";

RefPtr<TorchWindow> torchOpenWindow(ToolClient& client, uint32_t iface = BaseObject::noId) {
    RefPtr<TorchWindow> window = new TorchWindow(client.session, 11, iface);
    client.session->windowSettings()->addWindow(window.get(), "torch", 11, 0);
    return window;
}

}  // namespace

TEST_CASE("A torch: the defaults sent, the flows fetched each second into the table and the charts, Stop") {
    ToolClient client(torchRouters, {}, torchServer(std::string("\"id\": 9, ") + twoFlows));
    RefPtr<TorchWindow> window = torchOpenWindow(client);
    HWND frame = window->getFrame()->getWindow()->getHandle();
    std::vector<HWND> combos = childWindows(frame, L"ComboBox");
    REQUIRE(combos.size() >= 2);
    // "Interface", the second row of "General".
    REQUIRE(pumpUntil([&] { return SendMessageW(combos[1], CB_GETCOUNT, 0, 0) == 1; }));
    pickFirstItem(combos[1]);
    clickItem(window->getButtons(), TorchWindow::buttonStart);
    REQUIRE(pumpUntil([&] { return client.records("torchStart").size() == 1; }, 5000));
    std::string start = client.records("torchStart")[0];
    CAPTURE(start);
    struct Field {
        const char* name;
        const char* value;
    };
    const Field defaults[] = {{"dev", "11"},       {"iface", "2"},       {"hasEthProto", "1"},    {"hasIpProto", "1"},
                              {"hasVlan", "1"},    {"hasSrcAddr", "1"},     {"hasDstAddr", "1"},
                              {"hasPort", "1"},    {"hasDscp", "0"},        {"hasCpu", "0"},
                              {"ethProto", "3"},   {"ipProto", "256"},      {"vlan", "65535"},
                              {"port", "0"},       {"dscp", "255"},         {"cpu", "4294967295"},
                              {"freezeFrameInterval", "10"}};
    for (const Field& field : defaults) {
        CAPTURE(field.name);
        std::string text = std::string("\"") + field.name + "\":" + field.value;
        size_t at = start.find(text);
        REQUIRE(at != std::string::npos);
        CHECK((start[at + text.size()] == ',' || start[at + text.size()] == '}'));
    }
    CHECK(window->getFrame()->getWindow()->getText() == "Torch edge1");
    CHECK(window->getPageTitles() == vector<string>{"Eth Protocol", "Ip Protocol", "Vlan ID", "Src Address",
                                                   "Src Port", "Dst Address", "Dst Port"});
    CHECK(window->getPies().size() == 42);
    CHECK(window->getBars().size() == 14);
    REQUIRE(pumpUntil([&] { return window->getFlows()->size() == 2; }, 5000));
    REQUIRE(pumpUntil([&] { return client.records("torchRefresh").size() >= 2; }, 4000));
    for (const std::string& refresh : client.records("torchRefresh")) {
        CHECK(recordValue(refresh, "stdid") == "9");
        CHECK(recordValue(refresh, "deviceID") == "11");
        CHECK(recordValue(refresh, "filter") == "5");
        CHECK(recordValue(refresh, "acceptableAge") == "0");
    }
    TorchFlow* web = nullptr;
    for (BaseObject* item = window->getFlows()->next(nullptr); item; item = window->getFlows()->next(item))
        if (static_cast<TorchFlow*>(item)->sport == 80)
            web = static_cast<TorchFlow*>(item);
    REQUIRE(web);
    CHECK(web->chartBytes == 10000);
    CHECK(web->sessionID == 9);

    clickItem(window->getButtons(), TorchWindow::buttonStop);
    REQUIRE(pumpUntil([&] { return client.records("torchStop").size() == 1; }));
    CHECK(recordValue(client.records("torchStop")[0], "id") == "9");
    size_t refreshes = client.records("torchRefresh").size();
    client.harness.runFor(1300);
    CHECK(client.records("torchRefresh").size() == refreshes);
}

TEST_CASE("The traffic monitor's table, pies and bars over five flows of the router (goldens)") {
    const char* const fiveFlows = R"("flows": [[
        {"key": "web", "ethProto": 2048, "ipProto": 6, "src": "10.0.0.5", "dst": "10.0.0.9", "sport": 443,
         "dport": 40000, "txBytes": 60000, "rxBytes": 20000, "txPackets": 60, "rxPackets": 30},
        {"key": "mail", "ethProto": 2048, "ipProto": 6, "src": "10.0.0.7", "dst": "10.0.0.9", "sport": 25,
         "dport": 40002, "txBytes": 30000, "rxBytes": 5000, "txPackets": 25, "rxPackets": 10},
        {"key": "dns", "ethProto": 2048, "ipProto": 17, "src": "10.0.0.6", "dst": "10.0.0.9", "sport": 53,
         "dport": 40001, "txBytes": 4000, "rxBytes": 2000, "txPackets": 8, "rxPackets": 8},
        {"key": "ping", "ethProto": 2048, "ipProto": 1, "src": "10.0.0.8", "dst": "10.0.0.9", "sport": 0,
         "dport": 0, "txBytes": 1500, "rxBytes": 1500, "txPackets": 3, "rxPackets": 3},
        {"key": "arp", "ethProto": 2054, "ipProto": 0, "src": "0.0.0.0", "dst": "0.0.0.0", "sport": 0,
         "dport": 0, "txBytes": 600, "rxBytes": 300, "txPackets": 10, "rxPackets": 5}]])";
    ToolClient client(torchRouters, {}, torchServer(std::string("\"id\": 9, ") + fiveFlows));
    // Each pie starts its colours at a random place: the same in every run.
    srand(47);
    RefPtr<TorchWindow> window = torchOpenWindow(client, 2);
    SetWindowPos(window->getFrame()->getWindow()->getHandle(), nullptr, 0, 0, 900, 700, SWP_NOZORDER);
    REQUIRE(pumpUntil([&] { return window->getFlows()->size() == 5; }, 5000));
    REQUIRE(pumpUntil([&] { return client.records("torchRefresh").size() >= 2; }, 4000));
    clickItem(window->getButtons(), TorchWindow::buttonStop);
    REQUIRE(pumpUntil([&] { return client.records("torchStop").size() == 1; }));
    parkMouse();
    GuiTestSession::settleWindows();
    client.harness.runFor(300);
    CHECK_SCREENSHOT(window->getFrame()->getWindow(), "torch-table");

    // The pies and the bars of the IP protocols (tcp, udp, icmp and none),
    // each tab chosen as a person does.
    clickTab(window->getTabs(), 1);
    clickTab(window->getPiePages(), 1);
    REQUIRE(window->getPiePages()->getActive() == 1);
    parkMouse();
    GuiTestSession::settleWindows();
    client.harness.runFor(300);
    CHECK_SCREENSHOT(window->getFrame()->getWindow(), "torch-pie");
    clickTab(window->getTabs(), 2);
    clickTab(window->getBarPages(), 1);
    REQUIRE(window->getBarPages()->getActive() == 1);
    parkMouse();
    GuiTestSession::settleWindows();
    client.harness.runFor(300);
    CHECK_SCREENSHOT(window->getFrame()->getWindow(), "torch-bar");
}

TEST_CASE("A Stop before the start reply stops the torch once its id comes") {
    ServerGate reply;
    ToolClient client(torchRouters, {}, torchServer("\"id\": 21, " + reply.member()));
    RefPtr<TorchWindow> window = torchOpenWindow(client, 2);
    REQUIRE(pumpUntil([&] { return client.records("torchStart").size() == 1; }));
    clickItem(window->getButtons(), TorchWindow::buttonClose);
    client.harness.runFor(200);
    CHECK(client.records("torchStop").empty());
    reply.open();
    REQUIRE(pumpUntil([&] { return client.records("torchStop").size() == 1; }));
    CHECK(recordValue(client.records("torchStop")[0], "id") == "21");
    client.harness.runFor(1200);
    CHECK(client.records("torchRefresh").empty());
}

TEST_CASE("Chart pages follow the ticked fields; a reply without an id binds to -1") {
    ToolClient client(torchRouters, {}, torchServer(""));
    RefPtr<TorchWindow> window = torchOpenWindow(client);
    TorchRequest* request = window->getRequest();
    request->hasEthProto = request->hasIpProto = request->hasSrcAddr = request->hasDstAddr = false;
    request->hasPort = false;
    request->hasDscp = true;
    window->start(true);
    CHECK(window->getPageTitles() == vector<string>{"Vlan ID", "Dscp"});
    CHECK(window->getPiePages()->getTabCount() == 2);
    CHECK(window->getBarPages()->getTabCount() == 2);
    REQUIRE(pumpUntil([&] { return client.records("torchRefresh").size() == 1; }, 5000));
    CHECK(recordValue(client.records("torchRefresh")[0], "stdid") == "4294967295");
    request->hasDscp = false;
    window->start(true);
    CHECK(window->getPageTitles() == vector<string>{"Vlan ID"});
    CHECK(window->getPiePages()->getTabCount() == 1);
    CHECK(window->getTabs()->getActive() == 0);
    window->stop();
}

TEST_CASE("Opening the traffic monitor again for the device brings the first window forward") {
    ToolClient client(torchRouters, {{402, "torch", 7}}, torchServer(""));
    runTool(client.session, client.device(11), 402);
    runTool(client.session, client.device(11), 402);
    CHECK(client.session->windowSettings()->windowCount() == 1);
    client.harness.runFor(200);
    CHECK(client.records("torchStart").empty());
}
