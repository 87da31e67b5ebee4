// The map editor's Upgrade and Force Upgrade of a router with the services
// registered as the program registers them, against the protocol test
// server: the upgrade command of the router by the chosen version's verID,
// each verID offered once.

#include "mapeditorfixture.h"
#include "samplesession.h"

#include "client/views/upgradeservices.h"
#include "client/views/wizardservices.h"

#include <string>
#include <vector>

using namespace editortest;

namespace {

const uint32_t upgradeCommand = 0x80000008;

// The upgrade commands the server received, as their fields.
std::vector<sample::Fields> upgradesSent(EditorServer& office) {
    std::vector<sample::Fields> sent;
    for (const std::string& line : office.server.records("request"))
        if (recordValue(line, "cmd") == std::to_string(upgradeCommand))
            sent.push_back(sample::requestFields(line));
    return sent;
}

}  // namespace

TEST_CASE("the map editor upgrades a router by the chosen verID through the registered upgrade services") {
    EditorServer office(officeNetwork(), Point(640, 480), true);
    registerWizardServices();
    CHECK_FALSE(mapEditorOffers(MapEditorServices::upgrade));
    registerUpgradeServices();
    REQUIRE(mapEditorOffers(MapEditorServices::upgrade));
    // Stacked on the wizards, which keep their entries.
    CHECK(mapEditorOffers(MapEditorServices::addDevice));
    // Settings, Appearance, Tools, Reprobe, Ack, Unack, Upgrade, Force
    // Upgrade, ...
    auto choose = [&](std::vector<WORD> keys) {
        RefPtr<MenuTyping> typing = typeInMenu(keys, 300);
        clickAt(office.screenOfNode(routerNode), MouseButton::right);
        pumpFor(800);
        parkMouse();
    };
    uint32_t deviceType = office.session->registry()->findType("Device")->id;
    // Upgrade, the first version: "7.1", verID 7.
    choose({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN});
    REQUIRE(pumpUntil([&] { return upgradesSent(office).size() == 1; }));
    sample::Fields first = upgradesSent(office)[0];
    CHECK(first["sys-type"] == sample::u32Hex(deviceType));
    CHECK(first["sys-id"] == sample::u32Hex(routerDevice));
    CHECK(first["version"] == sample::u32Hex(7));
    CHECK(first["force"] == sample::boolHex(false));
    CHECK(first.count("pwd") == 0);
    // Force Upgrade, the last version: "7.2", verID 8; the second version
    // of verID 7 is not offered again after it.
    choose({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_UP, VK_RETURN});
    REQUIRE(pumpUntil([&] { return upgradesSent(office).size() == 2; }));
    sample::Fields second = upgradesSent(office)[1];
    CHECK(second["sys-id"] == sample::u32Hex(routerDevice));
    CHECK(second["version"] == sample::u32Hex(8));
    CHECK(second["force"] == sample::boolHex(true));

    // A verID no version in the mirror carries sends nothing.
    getMapEditorServices()->upgradeDevice(office.session, office.device(routerDevice), 99, false);
    pumpFor(300);
    CHECK(upgradesSent(office).size() == 2);

    // Taken out from under nothing else, the wizards' layer stays; so does
    // the upgrade layer when the wizards' goes from under it.
    unregisterUpgradeServices();
    CHECK_FALSE(mapEditorOffers(MapEditorServices::upgrade));
    CHECK(mapEditorOffers(MapEditorServices::addDevice));
    registerUpgradeServices();
    unregisterWizardServices();
    CHECK(mapEditorOffers(MapEditorServices::upgrade));
    CHECK_FALSE(mapEditorOffers(MapEditorServices::addDevice));
    unregisterUpgradeServices();
    CHECK(getMapEditorServices() == nullptr);
}
