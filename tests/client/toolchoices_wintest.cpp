// The choice lists with pictures and of agents, the look-ups by MAC address
// and what a tooltip says of an address or a MAC address no device has,
// against a session of the test server; the address scan window.

#include "toolfixture.h"

#include "base/addresstext.h"
#include "base/enum.h"
#include "base/macvendornames.h"
#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "client/framework/objecttable.h"
#include "client/tools/choicelists.h"
#include "client/tools/devicelookups.h"
#include "client/tools/devicetooltips.h"
#include "client/tools/scanwindow.h"
#include "client/tools/toollauncher.h"
#include "client/views/settingschoices.h"
#include "common/basetypes.h"
#include "gui/statusbar.h"
#include "gui/topwindow.h"

#include <doctest/doctest.h>

using namespace toolfixture;

namespace {

std::vector<std::string> itemsOf(IEnum* list) {
    std::vector<std::string> items;
    for (BaseObject* item = list->next(nullptr); item; item = list->next(item))
        items.push_back(std::to_string(int32_t(item->id)) + " " + list->getName(item).c_str());
    return items;
}

// An "Agent" with its address under the type's own key for it.
std::string agent(uint32_t id, const char* name, uint32_t address) {
    const string& key = registerType<Agent>()->findProperty("address")->key;
    std::string escaped;
    for (unsigned char c : key) {
        char unit[8];
        snprintf(unit, sizeof unit, "\\u%04x", c);
        escaped += unit;
    }
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"" + name + "\", \"" + escaped +
           "\": " + std::to_string(address) + "}";
}

// A "Mac Mapping" under its compact keys: address 0, mac 1.
std::string mapping(uint32_t id, uint32_t address, const char* macHex) {
    return "{\"sys-id\": " + std::to_string(id) + ", \"\\u0000\": " + std::to_string(address) +
           ", \"\\u0001\": {\"hex\": \"" + macHex + "\"}}";
}

typedef std::vector<std::string> Items;

}  // namespace

TEST_CASE("Choice lists with pictures: their order, names and pictures") {
    GuiTestSession gui;
    CHECK(itemsOf(getStatusChoices()) == Items{"0 unknown", "1 up", "2 partially down", "3 down", "4 acked"});
    CHECK(itemsOf(getServiceStatusChoices()) == Items{"0 unknown", "1 up", "4 unstable", "2 down", "3 acked"});
    CHECK(itemsOf(getShapeChoices()) == Items{"0 rectangle", "1 diamond", "2 oval", "3 cloud", "4 hexagon, flat top",
                                              "5 hexagon, pointed top", "6 triangle up", "7 triangle down"});
    // Built once per names table.
    CHECK(getStatusChoices() == getStatusChoices());
    // Each status has its picture; a value not in the table has none.
    for (int32_t value = 0; value <= 4; ++value) {
        CAPTURE(value);
        CHECK(getChoicePicture(statusChoicePairs, value) != nullptr);
        CHECK(getStatusChoices()->get(uint32_t(value))->getIcon() == getChoicePicture(statusChoicePairs, value));
    }
    CHECK(getChoicePicture(statusChoicePairs, 9) == nullptr);
    for (int32_t shape = 0; shape < 8; ++shape) {
        CAPTURE(shape);
        CHECK(getChoicePicture(shapeChoicePairs, shape) != nullptr);
    }
    // The value -1 is "all".
    static const MapEntry names[] = {{0, "first"}, {0, nullptr}};
    static const IconChoicePair pairs[] = {{-1, -1}, {0, 2010}, {0, 0}};
    CHECK(itemsOf(getIconChoices(names, pairs)) == Items{"-1 all", "0 first"});
    CHECK(getIconChoices(names, pairs)->get(uint32_t(-1))->getIcon() == nullptr);
}

TEST_CASE("Agent lists follow the Agent mirror and tell agents named like an entry apart; MAC look-ups and what "
          "tooltips say of unknown addresses") {
    REQUIRE(string(registerType<MacMapping>()->findProperty("address")->key) == string("\0", 1));
    REQUIRE(string(registerType<MacMapping>()->findProperty("mac")->key) == string("\x01", 1));
    ServerTools server;
    // Agents named like the fixed entries, and two of one name.
    server.agents = {agent(71, "branch agent", ip(10, 0, 0, 71)), agent(72, "server", ip(10, 0, 0, 72)),
                     agent(73, "Local", ip(10, 0, 0, 73)), agent(74, "edge", ip(10, 0, 0, 74)),
                     agent(75, "edge", ip(10, 0, 0, 75))};
    server.macMappings = {mapping(81, ip(10, 0, 0, 2), "000c29aabbcc"), mapping(82, ip(10, 0, 0, 9), "000c29aabbcd"),
                          mapping(83, ip(10, 0, 0, 9), "0050569a0001"), mapping(84, ip(10, 0, 0, 10), "000c29aabbcd"),
                          mapping(85, ip(10, 0, 0, 9), "000c29aabbcd")};
    ToolClient client({{11, "core", {ip(10, 0, 0, 1), ip(10, 0, 0, 2)}, true}}, {}, server);
    AMirror* mappings = getMirror<MacMapping>(client.session->registry());
    REQUIRE(mappings);
    REQUIRE(client.harness.runUntil([&] { return mappings->isLoaded() && mappings->size() == 5; }));

    RefPtr<IEnum> settings = createAgentChoices(client.session);
    RefPtr<IEnum> tools = createToolAgentChoiceList(client.session);
    REQUIRE(client.harness.runUntil([&] { return itemsOf(settings).size() == 7; }));
    CHECK(itemsOf(settings) == Items{"-1 default", "0 server", "71 branch agent", "72 server (agent 10.0.0.72)",
                                     "73 Local", "74 edge (agent 10.0.0.74)", "75 edge (agent 10.0.0.75)"});
    CHECK(itemsOf(tools) == Items{"-1 server", "0 local", "71 branch agent", "72 server (agent 10.0.0.72)",
                                  "73 Local (agent 10.0.0.73)", "74 edge (agent 10.0.0.74)",
                                  "75 edge (agent 10.0.0.75)"});

    vector<unsigned char> mac;
    REQUIRE(parseMacAddress("00:0C:29:AA:BB:CC", mac));
    // Mapped to the device's second address: a copy holding only that one.
    RefPtr<Device> found = findDeviceByMac(client.session, mac);
    REQUIRE(found);
    CHECK(found->id == 11);
    CHECK(found->addresses.size() == 1);
    CHECK(found->addresses[0] == ip(10, 0, 0, 2));
    REQUIRE(parseMacAddress("00:0C:29:AA:BB:CD", mac));
    CHECK_FALSE(findDeviceByMac(client.session, mac));

    std::string vendor = macManufacturer(mac.data(), mac.size()).c_str();
    CHECK(describeUnknownMac(client.session, mac) ==
          ("00:0C:29:AA:BB:CD - " + vendor + "\r\nIP Addresses:\r\n10.0.0.9\r\n10.0.0.10").c_str());
    vector<unsigned char> other;
    REQUIRE(parseMacAddress("00:50:56:9A:00:01", other));
    std::string otherVendor = macManufacturer(other.data(), other.size()).c_str();
    CHECK(describeUnknownAddress(client.session, ip(10, 0, 0, 9)) ==
          ("10.0.0.9\r\nMAC Addresses:\r\n00:0C:29:AA:BB:CD - " + vendor + "\r\n00:50:56:9A:00:01 - " + otherVendor)
              .c_str());
    CHECK(describeUnknownAddress(client.session, ip(10, 0, 0, 77)) == "10.0.0.77");

    // Tooltips: plain ones for what no device has, the configuration's
    // template for a device, none for what is not there.
    for (const RefPtr<IWindow>& tooltip : {createAddressTooltip(nullptr, ip(10, 0, 0, 77), client.session),
                             createMacTextTooltip(nullptr, "00:0C:29:AA:BB:CD", client.session),
                             createAddressTooltip(nullptr, ip(10, 0, 0, 2), client.session),
                             createDeviceTooltip(nullptr, 11, client.session)}) {
        CHECK(tooltip != nullptr);
        if (tooltip)
            tooltip->destroy();
    }
    GuiTestSession::settleWindows();
    CHECK(createAddressTextTooltip(nullptr, "not an address", client.session) == nullptr);
    CHECK(createAddressListTooltip(nullptr, vector<uint32_t>(), client.session) == nullptr);
    CHECK(createDeviceTooltip(nullptr, 99, client.session) == nullptr);
}

TEST_CASE("The address scan window: one an address, its form holding the device's /24") {
    ToolClient client({{11, "core", {ip(10, 0, 0, 1)}, true}}, {{501, "scan", 9}});
    runTool(client.session, client.device(11), 501);
    runTool(client.session, client.device(11), 501);
    CHECK(client.session->windowSettings()->windowCount() == 1);
    RefPtr<ScanWindow> window = new ScanWindow(client.session, ip(10, 0, 0, 3));
    client.session->windowSettings()->addWindow(window.get(), "scan", int(ip(10, 0, 0, 3)), 0);
    CHECK(window->getTable()->columnCount() == 5);
    // Not started: the device's network is no host of this machine.
    HWND frame = window->getFrame()->getWindow()->getHandle();
    std::vector<HWND> edits = childWindows(frame, L"Edit");
    REQUIRE(edits.size() >= 2);
    wchar_t first[32] = {}, last[32] = {};
    GetWindowTextW(edits[0], first, 32);
    GetWindowTextW(edits[1], last, 32);
    CHECK(std::u16string(reinterpret_cast<char16_t*>(first)) == u"10.0.0.1");
    CHECK(std::u16string(reinterpret_cast<char16_t*>(last)) == u"10.0.0.254");
    CHECK(window->getRows()->size() == 0);
    clickItem(window->getButtons(), ProbeWindow::buttonClose);
    REQUIRE(pumpUntil([&] { return window->isDestroyed(); }));
}
