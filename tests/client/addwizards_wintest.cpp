// The add wizards of the map editor and the device list against the test
// server, driven by real input: the exact chain of commands each sends, and
// what it takes back when a step fails (an error armed on the server), when
// the user goes back or cancels, or when a reply comes after the window
// closed.

#include "mapeditorfixture.h"
#include "../gui/recordingowner.h"

#include "base/ipaddress.h"
#include "client/framework/objectform.h"
#include "client/framework/objecttable.h"
#include "client/framework/switchview.h"
#include "client/views/addwizards.h"
#include "client/views/devicelists.h"
#include "client/views/servicelist.h"
#include "client/views/wizardservices.h"
#include "common/networktypes.h"
#include "gui/labels.h"
#include "gui/messagebox.h"
#include "gui/panes.h"
#include "gui/statusbar.h"
#include "gui/windowsettings.h"

#include <algorithm>

using namespace editortest;

namespace {

const uint32_t noId = BaseObject::noId;

// One server event of the chain: "add Device", "remove Network",
// "refused Network Map Element"...
struct Step {
    std::string text;
    uint32_t id;
};

struct WizardServer : EditorServer {
    WizardServer() : EditorServer(officeNetwork(), Point(640, 480)) {
        registerWizardServices();
        // The map's look, which new elements copy.
        command(4, "Network Map", officeMap, [](Message& fields) {
            fields.setString("deviceLabel", "[Device.Name]");
            fields.setU32("upColor", 0x00FF00);
            fields.setU32("downCompleteColor", 0x0000FF);
            fields.setU32("deviceShape", 2);
            fields.setString("networkLabel", "[Network.Name]");
            fields.setU32("networkColor", 0xAA5500);
            fields.setU32("networkShape", 3);
            fields.setString("linkLabel", "link");
            fields.setU32("linkColor", 0x123456);
            fields.setU32("linkThickness", 3);
            fields.setString("submapLabel", "[Map.Name]");
            fields.setU32("submapUpColor", 0x00AA00);
            fields.setU32("submapShape", 4);
        });
        seen = server.records().size();
    }
    ~WizardServer() {
        session->windowSettings()->closeAll();
        GuiTestSession::settleWindows();
        unregisterWizardServices();
    }

    uint32_t typeNumber(const char* name) { return session->registry()->findType(name)->id; }
    const char* typeName(uint32_t number) {
        for (const char* name : {"Device", "Network", "Link", "Network Map", "Network Map Element", "Service"})
            if (typeNumber(name) == number)
                return name;
        return "?";
    }
    // The object commands (and refusals) since the last call, in order.
    std::vector<std::string> chain() {
        std::vector<std::string> lines = server.records();
        std::vector<std::string> steps;
        for (size_t index = seen; index < lines.size(); ++index) {
            const std::string& line = lines[index];
            std::string event = recordValue(line, "event");
            if (event != "\"applied\"" && event != "\"fault\"")
                continue;
            uint32_t cmd = numberAfter(line, "cmd");
            const char* verb = event == "\"fault\"" ? "refused " : cmd == 3 ? "add " : cmd == 4 ? "change " : "remove ";
            steps.push_back(std::string(verb) + typeName(numberAfter(line, "type")));
        }
        seen = lines.size();
        return steps;
    }
    // The chain once it has `count` steps (and a little after).
    std::vector<std::string> awaitChain(size_t count) {
        std::vector<std::string> steps;
        pumpUntil([&] {
            for (const std::string& step : chain())
                steps.push_back(step);
            return steps.size() >= count;
        }, 10000);
        pumpFor(200);
        for (const std::string& step : chain())
            steps.push_back(step);
        return steps;
    }
    // The id the server gave in the last "applied" record of the type.
    uint32_t lastId(const char* type) {
        std::vector<Applied> all = applied();
        for (size_t at = all.size(); at-- > 0;)
            if (all[at].type == typeNumber(type))
                return all[at].id;
        return noId;
    }
    // The next command `cmd` on the type is refused with the text, or
    // answered `delayMs` late.
    void arm(uint32_t cmd, const char* type, const char* error, uint32_t delayMs = 0) {
        command(0x7F000F01, type, noId, [&](Message& fields) {
            fields.setU32("failCmd", cmd);
            if (error)
                fields.setString("error", error);
            fields.setU32("delayMs", delayMs);
        });
        seen = server.records().size();
    }
    // The wizard the editor opened in its Add mode at the view point.
    template <class Kind>
    Kind* openAt(NetworkMapEditor::Mode mode, const char* kind, const Point& view) {
        editor->setMode(mode);
        clickView(view);
        parkMouse();
        IBase* owner = nullptr;
        REQUIRE(pumpUntil([&] { return (owner = session->windowSettings()->findOwner(kind, 0)) != nullptr; }, 5000));
        GuiTestSession::settleWindows();
        return static_cast<Kind*>(owner);
    }
    template <class Kind>
    Kind* openLink(uint32_t fromNode, uint32_t toNode) {
        editor->setMode(NetworkMapEditor::modeAddLink);
        dragMouse(screenOfNode(fromNode), screenOfNode(toNode), 5);
        parkMouse();
        IBase* owner = nullptr;
        REQUIRE(pumpUntil(
            [&] { return (owner = session->windowSettings()->findOwner("add link wizard", 0)) != nullptr; }, 5000));
        GuiTestSession::settleWindows();
        return static_cast<Kind*>(owner);
    }

    size_t seen = 0;
};

void press(Wizard* wizard, int button) {
    ButtonBar* bar = wizard->getButtons();
    REQUIRE(bar->isItemEnabled(button));
    Rect rect = bar->getItemRect(button);
    clickAt(bar->getWindow()->clientToScreen(Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2)));
    parkMouse();
    pumpFor(50);
}

// Types into the control with the focus after selecting what it holds.
void typeInto(const std::u16string& text) {
    pressKey('A', {VK_CONTROL});
    typeText(text);
}

bool windowOpen(Wizard* wizard) {
    IWindow* window = queryInterface<IWindow>(wizard);
    return window && window->getHandle();
}

HWND findErrorBox() {
    return FindWindowW(nullptr, L"Error");
}

// The text of the wizard's "Error" box once it shows.
std::string errorText(Wizard* wizard) {
    REQUIRE(pumpUntil([&] { return findErrorBox() != nullptr && wizard->getErrorBox(); }, 5000));
    const string& text = wizard->getErrorBox()->getLabel()->getText();
    return std::string(text.c_str(), text.size());
}

// Waits for the "Error" box with the text somewhere in it and presses Ok.
void closeErrorBox() {
    HWND box = nullptr;
    REQUIRE(pumpUntil([&] { return (box = findErrorBox()) != nullptr; }, 5000));
    SetForegroundWindow(box);
    GuiTestSession::settleWindows();
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return findErrorBox() == nullptr; }, 5000));
}

typedef std::vector<std::string> Chain;

// A chain as one line, which a failed check prints.
std::string joined(const Chain& steps) {
    std::string text;
    for (const std::string& step : steps)
        text += (text.empty() ? "" : "; ") + step;
    return text;
}

}  // namespace


TEST_CASE("Add Device in the map editor: the device, then its node with the map's look at the clicked point") {
    WizardServer office;
    AddDeviceWizard* wizard = office.openAt<AddDeviceWizard>(NetworkMapEditor::modeAddDevice, "add device wizard",
                                                             Point(520, 330));
    CHECK_SCREENSHOT_WITHOUT_CARET(wizard->getTopWindow()->getWindow(), "adddevice-address");
    CHECK_FALSE(wizard->getButtons()->isItemEnabled(Wizard::buttonBack));
    typeInto(u"10.9.8.7");
    press(wizard, Wizard::buttonNext);
    CHECK(joined(office.awaitChain(1)) == joined(Chain({"add Device"})));
    uint32_t deviceId = office.lastId("Device");
    REQUIRE(pumpUntil([&] { return office.device(deviceId) != nullptr; }));
    Device* added = office.device(deviceId);
    CHECK(added->name == "10.9.8.7");
    CHECK(added->lookup == 1);
    CHECK(added->addresses.size() == 1);
    CHECK(added->probeInterval == 0);
    CHECK(wizard->getServiceList()->getDevice() == deviceId);
    CHECK(wizard->getButtons()->isItemEnabled(Wizard::buttonBack));

    press(wizard, Wizard::buttonNext);
    CHECK(joined(office.awaitChain(1)) == joined(Chain({"add Network Map Element"})));
    uint32_t elementId = office.lastId("Network Map Element");
    REQUIRE(pumpUntil([&] { return office.element(elementId) != nullptr; }));
    NetworkMapElement* node = office.element(elementId);
    CHECK(node->mapID == officeMap);
    CHECK(node->type == MapElementType::item);
    CHECK(node->itemType == MapItemType::device);
    CHECK(node->itemID == deviceId);
    Point expected = office.drawer->viewState().unzoomed(Point(520, 330));
    CHECK(std::abs(int(node->itemX) - expected.x) <= 1);
    CHECK(std::abs(int(node->itemY) - expected.y) <= 1);
    CHECK(node->name == "[Device.Name]");
    CHECK(node->itemUpColor == 0x00FF00);
    CHECK(node->itemDownCompleteColor == 0x0000FF);
    CHECK(node->itemShape == 2);
    // Nothing is taken back after a finish.
    pumpFor(300);
    CHECK(office.chain().empty());
}

TEST_CASE("Add Device: a host name names the device, Back removes it, Cancel removes the new one") {
    WizardServer office;
    AddDeviceWizard* wizard = office.openAt<AddDeviceWizard>(NetworkMapEditor::modeAddDevice, "add device wizard",
                                                             Point(500, 320));
    typeInto(u"printer.example.net");
    press(wizard, Wizard::buttonNext);
    CHECK(joined(office.awaitChain(1)) == joined(Chain({"add Device"})));
    uint32_t first = office.lastId("Device");
    REQUIRE(pumpUntil([&] { return office.device(first) != nullptr; }));
    CHECK(office.device(first)->name == "printer.example.net");
    CHECK(office.device(first)->lookup == 2);
    CHECK(office.device(first)->dnsNames.size() == 1);
    CHECK_SCREENSHOT_WITHOUT_CARET(wizard->getTopWindow()->getWindow(), "adddevice-services");

    // Back over the device's step: it goes, and the page keeps what was
    // typed; Next makes the device anew from it.
    press(wizard, Wizard::buttonBack);
    CHECK(joined(office.awaitChain(1)) == joined(Chain({"remove Device"})));
    CHECK(office.lastId("Device") == first);
    CHECK(wizard->getPosition() == 0);
    CHECK_SCREENSHOT_WITHOUT_CARET(wizard->getTopWindow()->getWindow(), "adddevice-back");
    press(wizard, Wizard::buttonNext);
    CHECK(joined(office.awaitChain(1)) == joined(Chain({"add Device"})));
    uint32_t second = office.lastId("Device");
    CHECK(second != first);
    REQUIRE(pumpUntil([&] { return office.device(second) != nullptr; }));
    CHECK(office.device(second)->name == "printer.example.net");
    // Cancel on page 2 removes the device made for it.
    press(wizard, Wizard::buttonCancel);
    CHECK(joined(office.awaitChain(1)) == joined(Chain({"remove Device"})));
    CHECK(office.lastId("Device") == second);
    CHECK_FALSE(windowOpen(wizard));
    REQUIRE(pumpUntil([&] { return office.device(second) == nullptr; }));
}

TEST_CASE("Add Device: the services of the second page come back with the device after Back and Next") {
    WizardServer office;
    AddDeviceWizard* wizard = office.openAt<AddDeviceWizard>(NetworkMapEditor::modeAddDevice, "add device wizard",
                                                             Point(500, 320));
    RefPtr<AddDeviceWizard> hold(wizard);
    typeInto(u"10.3.3.3");
    press(wizard, Wizard::buttonNext);
    CHECK(joined(office.awaitChain(1)) == joined(Chain({"add Device"})));
    uint32_t first = office.lastId("Device");
    // Two services the user added on the second page.
    for (const char* name : {"http", "ssh"})
        office.command(3, "Service", noId, [&](Message& fields) {
            fields.setString("sys-name", name);
            fields.setU32("deviceID", first);
        });
    office.awaitChain(2);
    AMirror* services = getMirror<Service>(office.session->registry());
    auto servicesOf = [&](uint32_t device) {
        std::vector<std::string> names;
        for (BaseObject* at = services->next(nullptr); at; at = services->next(at))
            if (static_cast<Service*>(at)->deviceID == device)
                names.push_back(at->name.c_str());
        std::sort(names.begin(), names.end());
        return names;
    };
    REQUIRE(pumpUntil([&] { return servicesOf(first).size() == 2; }));

    press(wizard, Wizard::buttonBack);
    CHECK(joined(office.awaitChain(1)) == joined(Chain({"remove Device"})));
    press(wizard, Wizard::buttonNext);
    CHECK(joined(office.awaitChain(3)) == joined(Chain({"add Device", "add Service", "add Service"})));
    uint32_t second = office.lastId("Device");
    CHECK(second != first);
    CHECK(pumpUntil([&] { return servicesOf(second) == std::vector<std::string>({"http", "ssh"}); }));
    // The list of the second page shows them.
    CHECK(wizard->getServiceList()->getDevice() == second);
    press(wizard, Wizard::buttonCancel);
}

TEST_CASE("Add Device: a refused step names itself and what was removed again; the wizard keeps what was typed") {
    WizardServer office;
    SUBCASE("the device refused") {
        office.arm(3, "Device", "too many devices");
        AddDeviceWizard* wizard = office.openAt<AddDeviceWizard>(NetworkMapEditor::modeAddDevice,
                                                                 "add device wizard", Point(500, 320));
        RefPtr<AddDeviceWizard> hold(wizard);
        typeInto(u"10.2.2.2");
        press(wizard, Wizard::buttonNext);
        CHECK(errorText(wizard) == "Adding the device failed: too many devices.");
        closeErrorBox();
        CHECK(joined(office.awaitChain(1)) == joined(Chain({"refused Device"})));
        REQUIRE(windowOpen(wizard));
        CHECK(wizard->getPosition() == 0);
        // Typed once: Next again makes it.
        press(wizard, Wizard::buttonNext);
        CHECK(joined(office.awaitChain(1)) == joined(Chain({"add Device"})));
        uint32_t deviceId = office.lastId("Device");
        REQUIRE(pumpUntil([&] { return office.device(deviceId) != nullptr; }));
        CHECK(office.device(deviceId)->name == "10.2.2.2");
    }
    SUBCASE("the node refused: the device goes again, and the wizard makes both anew") {
        office.arm(3, "Network Map Element", "disk full");
        AddDeviceWizard* wizard = office.openAt<AddDeviceWizard>(NetworkMapEditor::modeAddDevice,
                                                                 "add device wizard", Point(500, 320));
        RefPtr<AddDeviceWizard> hold(wizard);
        typeInto(u"10.2.2.3");
        press(wizard, Wizard::buttonNext);
        CHECK(joined(office.awaitChain(1)) == joined(Chain({"add Device"})));
        uint32_t deviceId = office.lastId("Device");
        press(wizard, Wizard::buttonNext);
        CHECK(errorText(wizard) ==
              "Adding the device's map element failed: disk full. The device \"10.2.2.3\" was removed again.");
        closeErrorBox();
        CHECK(joined(office.awaitChain(2)) == joined(Chain({"refused Network Map Element", "remove Device"})));
        CHECK(office.lastId("Device") == deviceId);
        REQUIRE(windowOpen(wizard));
        CHECK(wizard->getPosition() == 0);
        CHECK_SCREENSHOT_WITHOUT_CARET(wizard->getTopWindow()->getWindow(), "adddevice-refused");
        press(wizard, Wizard::buttonNext);
        CHECK(joined(office.awaitChain(1)) == joined(Chain({"add Device"})));
        uint32_t again = office.lastId("Device");
        CHECK(again != deviceId);
        press(wizard, Wizard::buttonNext);
        CHECK(joined(office.awaitChain(1)) == joined(Chain({"add Network Map Element"})));
        REQUIRE(pumpUntil([&] { return !windowOpen(wizard); }));
        uint32_t elementId = office.lastId("Network Map Element");
        REQUIRE(pumpUntil([&] { return office.element(elementId) != nullptr; }));
        CHECK(office.element(elementId)->itemID == again);
        CHECK(office.device(again)->name == "10.2.2.3");
    }
}

TEST_CASE("Add Device: a step the server never answers fails as a refused one does: said, the page kept, Next live") {
    WizardServer office;
    // Answered only after the test has ended.
    office.arm(3, "Device", nullptr, 500000);
    AddDeviceWizard* wizard = office.openAt<AddDeviceWizard>(NetworkMapEditor::modeAddDevice, "add device wizard",
                                                             Point(500, 320));
    RefPtr<AddDeviceWizard> hold(wizard);
    // The minute a person waits, shortened.
    wizard->setReplyTimeLimit(300);
    typeInto(u"10.4.4.4");
    press(wizard, Wizard::buttonNext);
    CHECK(errorText(wizard) == "Adding the device failed: the server did not answer within 1 s.");
    closeErrorBox();
    REQUIRE(windowOpen(wizard));
    CHECK(wizard->getPosition() == 0);
    CHECK(wizard->getButtons()->isItemEnabled(Wizard::buttonNext));
    // What was typed is kept for the next Next.
    REQUIRE(wizard->getDevice()->addresses.size() == 1);
    CHECK(ipToString(wizard->getDevice()->addresses[0]) == "10.4.4.4");
}

TEST_CASE("Add Device: a device reply that comes after the window closed removes that device") {
    WizardServer office;
    office.arm(3, "Device", nullptr, 1500);
    AddDeviceWizard* wizard = office.openAt<AddDeviceWizard>(NetworkMapEditor::modeAddDevice, "add device wizard",
                                                             Point(500, 320));
    RefPtr<AddDeviceWizard> hold(wizard);
    typeInto(u"10.3.3.3");
    press(wizard, Wizard::buttonNext);
    // The buttons wait for the reply; Cancel still closes.
    CHECK_FALSE(wizard->getButtons()->isItemEnabled(Wizard::buttonNext));
    press(wizard, Wizard::buttonCancel);
    CHECK_FALSE(windowOpen(wizard));
    CHECK(joined(office.awaitChain(2)) == joined(Chain({"add Device", "remove Device"})));
    uint32_t deviceId = office.lastId("Device");
    REQUIRE(pumpUntil([&] { return office.device(deviceId) == nullptr; }));
}

TEST_CASE("Add Network: the network, its node, then the network naming its node; a node error removes the network") {
    WizardServer office;
    AddNetworkWizard* wizard =
        office.openAt<AddNetworkWizard>(NetworkMapEditor::modeAddNetwork, "add network wizard", Point(520, 330));
    RefPtr<AddNetworkWizard> hold(wizard);
    CHECK(wizard->getButtons()->getWindow() != nullptr);
    CHECK_SCREENSHOT_WITHOUT_CARET(wizard->getTopWindow()->getWindow(), "addnetwork");
    SUBCASE("finished") {
        typeInto(u"Lab");
        press(wizard, Wizard::buttonNext);
        CHECK(joined(office.awaitChain(3)) ==
              joined(Chain({"add Network", "add Network Map Element", "change Network"})));
        CHECK_FALSE(windowOpen(wizard));
        uint32_t elementId = office.lastId("Network Map Element");
        REQUIRE(pumpUntil([&] { return office.element(elementId) != nullptr; }));
        NetworkMapElement* node = office.element(elementId);
        CHECK(node->itemType == MapItemType::network);
        CHECK(node->itemID == wizard->getNetwork()->id);
        CHECK(node->name == "[Network.Name]");
        CHECK(node->itemUpColor == 0xAA5500);
        CHECK(node->itemShape == 3);
        AMirror* networks = getMirror<Network>(office.session->registry());
        REQUIRE(pumpUntil([&] {
            Network* made = static_cast<Network*>(networks->find(wizard->getNetwork()->id));
            return made && made->netMapElementID == elementId && made->netMapID == officeMap && made->name == "Lab";
        }));
    }
    SUBCASE("the node refused: the network goes again, and Finish makes both anew") {
        office.arm(3, "Network Map Element", "map is locked");
        typeInto(u"Lab");
        press(wizard, Wizard::buttonNext);
        CHECK(errorText(wizard) ==
              "Adding the network's map element failed: map is locked. The network \"Lab\" was removed again.");
        closeErrorBox();
        CHECK(joined(office.awaitChain(3)) ==
              joined(Chain({"add Network", "refused Network Map Element", "remove Network"})));
        REQUIRE(windowOpen(wizard));
        press(wizard, Wizard::buttonNext);
        CHECK(joined(office.awaitChain(3)) ==
              joined(Chain({"add Network", "add Network Map Element", "change Network"})));
        REQUIRE(pumpUntil([&] { return !windowOpen(wizard); }));
        AMirror* networks = getMirror<Network>(office.session->registry());
        REQUIRE(pumpUntil([&] {
            Network* made = static_cast<Network*>(networks->find(wizard->getNetwork()->id));
            return made && made->name == "Lab";
        }));
    }
    SUBCASE("the network refused: the page keeps the name") {
        office.arm(3, "Network", "disk full");
        typeInto(u"Lab");
        press(wizard, Wizard::buttonNext);
        CHECK(errorText(wizard) == "Adding the network failed: disk full.");
        closeErrorBox();
        CHECK(joined(office.awaitChain(1)) == joined(Chain({"refused Network"})));
        REQUIRE(windowOpen(wizard));
        CHECK_SCREENSHOT_WITHOUT_CARET(wizard->getTopWindow()->getWindow(), "addnetwork-refused");
    }
    SUBCASE("cancelled") {
        press(wizard, Wizard::buttonCancel);
        pumpFor(300);
        CHECK(office.chain().empty());
    }
}

TEST_CASE("Add Network: a subnet with host bits set keeps the page") {
    WizardServer office;
    AddNetworkWizard* wizard =
        office.openAt<AddNetworkWizard>(NetworkMapEditor::modeAddNetwork, "add network wizard", Point(520, 330));
    RefPtr<AddNetworkWizard> hold(wizard);
    wizard->getNetwork()->subnets = {0x0A000001u, 0xFFFFFF00u};
    // Through the form, as typed: the page's view reloads the member.
    wizard->getPage(0)->load();
    RefPtr<Timer> dismiss = new Timer(400, [] { pressKey(VK_RETURN); });
    press(wizard, Wizard::buttonNext);
    pumpFor(800);
    CHECK(wizard->getPosition() == 0);
    CHECK(office.chain().empty());
}

TEST_CASE("Add Link: the devices of the two ends, the chain, and a node error removes the link") {
    WizardServer office;
    struct Case {
        uint32_t from, to;
        std::vector<uint32_t> devices;
    };
    // Two device nodes: those two; a device and a static node: that one.
    const Case cases[] = {{printerNode, serverNode, {serverDevice, printerDevice}},
                          {printerNode, staticNode, {printerDevice}}};
    for (const Case& one : cases) {
        CAPTURE(one.from);
        CAPTURE(one.to);
        AddLinkWizard* wizard = office.openLink<AddLinkWizard>(one.from, one.to);
        RefPtr<AddLinkWizard> hold(wizard);
        std::vector<uint32_t> offered;
        for (uint32_t id : wizard->offeredDevices())
            offered.push_back(id);
        std::sort(offered.begin(), offered.end());
        std::vector<uint32_t> wanted = one.devices;
        std::sort(wanted.begin(), wanted.end());
        CHECK(offered == wanted);
        press(wizard, Wizard::buttonCancel);
        office.session->windowSettings()->closeAll();
        GuiTestSession::settleWindows();
    }

    AddLinkWizard* wizard = office.openLink<AddLinkWizard>(printerNode, serverNode);
    RefPtr<AddLinkWizard> hold(wizard);
    CHECK_SCREENSHOT_WITHOUT_CARET(wizard->getTopWindow()->getWindow(), "addlink");
    SUBCASE("finished") {
        press(wizard, Wizard::buttonNext);
        CHECK(joined(office.awaitChain(3)) == joined(Chain({"add Link", "add Network Map Element", "change Link"})));
        uint32_t elementId = office.lastId("Network Map Element");
        REQUIRE(pumpUntil([&] { return office.element(elementId) != nullptr; }));
        NetworkMapElement* line = office.element(elementId);
        CHECK(line->type == MapElementType::link);
        CHECK(line->linkFrom == printerNode);
        CHECK(line->linkTo == serverNode);
        CHECK(line->linkID == wizard->getLink()->id);
        CHECK(line->itemUpColor == 0x123456);
        CHECK(line->linkWidth == 3);
        CHECK(line->name == "link");
    }
    SUBCASE("the line refused") {
        office.arm(3, "Network Map Element", "map is locked");
        press(wizard, Wizard::buttonNext);
        CHECK(errorText(wizard).rfind("Adding the link's map element failed: map is locked. The link", 0) == 0);
        closeErrorBox();
        CHECK(joined(office.awaitChain(3)) ==
              joined(Chain({"add Link", "refused Network Map Element", "remove Link"})));
        CHECK(windowOpen(wizard));
    }
}

namespace {

// The visible child windows of a window, with their classes and texts.
struct AddwizardChild {
    HWND window;
    std::u16string className;
    std::u16string text;
};

BOOL CALLBACK addwizardCollect(HWND child, LPARAM data) {
    if (!IsWindowVisible(child))
        return TRUE;
    WCHAR name[64] = {};
    GetClassNameW(child, name, 64);
    WCHAR text[256] = {};
    GetWindowTextW(child, text, 256);
    reinterpret_cast<std::vector<AddwizardChild>*>(data)->push_back(
        {child, reinterpret_cast<const char16_t*>(name), reinterpret_cast<const char16_t*>(text)});
    return TRUE;
}

std::vector<AddwizardChild> addwizardChildren(HWND parent) {
    std::vector<AddwizardChild> found;
    EnumChildWindows(parent, addwizardCollect, LPARAM(&found));
    return found;
}

std::string addwizardNarrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

}  // namespace

TEST_CASE("Add Link: \"snmp\" shows the link's \"none\" interface as no choice, and Finish keeps it") {
    WizardServer office;
    AddLinkWizard* wizard = office.openLink<AddLinkWizard>(printerNode, serverNode);
    RefPtr<AddLinkWizard> hold(wizard);
    HWND top = wizard->getTopWindow()->getWindow()->getHandle();
    REQUIRE(wizard->getLink()->masterInterface == 0xFFFFFFFFu);
    // "Mastering Type" from "simple" to "snmp" by keys, as a person does.
    HWND mastering = nullptr;
    for (const AddwizardChild& child : addwizardChildren(top))
        if (child.text == u"simple")
            mastering = child.className == u"Edit" ? GetParent(child.window) : child.window;
    REQUIRE(mastering);
    RECT box;
    GetWindowRect(mastering, &box);
    clickAt(Point(box.left + 6, (box.top + box.bottom) / 2));
    GuiTestSession::settleWindows();
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    GuiTestSession::settleWindows();
    parkMouse();
    REQUIRE(pumpUntil([&] {
        WCHAR text[64] = {};
        GetWindowTextW(mastering, text, 64);
        return std::u16string(reinterpret_cast<const char16_t*>(text)) == u"snmp";
    }));
    // Nothing shows the number that stands for none.
    for (const AddwizardChild& child : addwizardChildren(top)) {
        CAPTURE(addwizardNarrow(child.text));
        CHECK(child.text.find(u"4294967295") == std::u16string::npos);
    }
    press(wizard, Wizard::buttonNext);
    CHECK(joined(office.awaitChain(3)) == joined(Chain({"add Link", "add Network Map Element", "change Link"})));
    uint32_t linkId = wizard->getLink()->id;
    Link* stored = nullptr;
    REQUIRE(pumpUntil([&] {
        stored = static_cast<Link*>(getMirror<Link>(office.session->registry())->find(linkId));
        return stored != nullptr;
    }));
    CHECK(stored->masteringType == 1);
    CHECK(stored->masterInterface == 0xFFFFFFFFu);
}

TEST_CASE("Add Submap: an existing map, never one named like this map; a new map; a node error is undone") {
    WizardServer office;
    uint32_t branch = office.command(3, "Network Map", noId, [](Message& fields) {
        fields.setString("sys-name", "Branch");
        fields.setString("submapLabel", "back");
    }).getU32("sys-id", noId);
    uint32_t twin = office.command(3, "Network Map", noId, [](Message& fields) {
        fields.setString("sys-name", "Office");
    }).getU32("sys-id", noId);
    office.seen = office.server.records().size();
    SubmapWizard* wizard =
        office.openAt<SubmapWizard>(NetworkMapEditor::modeAddSubmap, "add submap wizard", Point(520, 330));
    RefPtr<SubmapWizard> hold(wizard);
    CHECK_SCREENSHOT_WITHOUT_CARET(wizard->getTopWindow()->getWindow(), "addsubmap-start");
    CHECK(wizard->getButtons()->isItemEnabled(Wizard::buttonNext));

    SUBCASE("an existing map: a node on each map at the same point") {
        // "New Map" cleared: the map page with Finish; Back returns.
        press(wizard, Wizard::buttonNext);
        CHECK(wizard->getPosition() == 3);
        press(wizard, Wizard::buttonBack);
        CHECK(wizard->getPosition() == 0);
        press(wizard, Wizard::buttonNext);
        REQUIRE(wizard->getPosition() == 3);
        CHECK_SCREENSHOT_WITHOUT_CARET(wizard->getTopWindow()->getWindow(), "addsubmap-existing");
        // Only "Branch" is offered (the other map is named like this one),
        // and shown chosen.
        press(wizard, Wizard::buttonNext);
        CHECK(joined(office.awaitChain(2)) == joined(Chain({"add Network Map Element", "add Network Map Element"})));
        REQUIRE(pumpUntil([&] { return !windowOpen(wizard); }));
        std::vector<Applied> all = office.applied();
        NetworkMapElement* here = nullptr;
        NetworkMapElement* there = nullptr;
        REQUIRE(pumpUntil([&] {
            here = office.element(all[all.size() - 2].id);
            there = office.element(all.back().id);
            return here && there;
        }));
        CHECK(here->mapID == officeMap);
        CHECK(here->itemType == MapItemType::submap);
        CHECK(here->itemID == branch);
        CHECK(here->name == "[Map.Name]");
        CHECK(here->itemShape == 4);
        CHECK(there->mapID == branch);
        CHECK(there->itemID == officeMap);
        CHECK(there->name == "back");
        CHECK(here->itemX == there->itemX);
        CHECK(here->itemY == there->itemY);
        CHECK(branch != twin);
    }
    SUBCASE("a new map, its node back refused: both undone") {
        pressKey(VK_SPACE);
        press(wizard, Wizard::buttonNext);
        REQUIRE(wizard->getPosition() == 6);
        typeInto(u"Annex");
        // The first node passes (an empty fault); the next one is refused.
        office.arm(3, "Network Map Element", nullptr, 0);
        office.arm(3, "Network Map Element", "map is locked");
        press(wizard, Wizard::buttonNext);
        CHECK(errorText(wizard) == "Adding the node back on the map \"Annex\" failed: map is locked. The node for the "
                                   "map \"Annex\" and the map \"Annex\" were removed again.");
        closeErrorBox();
        CHECK(joined(office.awaitChain(5)) ==
              joined(Chain({"add Network Map", "add Network Map Element", "refused Network Map Element",
                            "remove Network Map Element", "remove Network Map"})));
        // The map's page with its name stays; Finish makes all of it anew.
        REQUIRE(windowOpen(wizard));
        CHECK(wizard->getPosition() == 6);
        press(wizard, Wizard::buttonNext);
        CHECK(joined(office.awaitChain(3)) ==
              joined(Chain({"add Network Map", "add Network Map Element", "add Network Map Element"})));
        REQUIRE(pumpUntil([&] { return !windowOpen(wizard); }));
        CHECK(wizard->getTargetMap()->name == "Annex");
    }
}

TEST_CASE("the device list's Add opens the wizard; the chosen map gets the node") {
    WizardServer office;
    office.windows->other = createWizardDeviceActions(nullptr);
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    IWindow* top = frame->createTopLevel(Rect(40, 560, 840, 860));
    RefPtr<DeviceList> list = new DeviceList(office.session, top, false);
    list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 800, 300), 0);
    GuiTestSession::settleWindows();
    ButtonBar* bar = list->getTable()->getMainBar();
    Rect add = bar->getItemRect(TypeListWindow::commandAdd);
    clickAt(bar->getWindow()->clientToScreen(Point((add.left + add.right) / 2, (add.top + add.bottom) / 2)));
    parkMouse();
    IBase* owner = nullptr;
    REQUIRE(pumpUntil(
        [&] { return (owner = office.session->windowSettings()->findOwner("add device wizard", 0)) != nullptr; },
        5000));
    GuiTestSession::settleWindows();
    AddDeviceWizard* wizard = static_cast<AddDeviceWizard*>(owner);
    RefPtr<AddDeviceWizard> hold(wizard);
    CHECK_SCREENSHOT_WITHOUT_CARET(wizard->getTopWindow()->getWindow(), "adddevice-nomap");
    typeInto(u"10.10.10.10");
    // Tab to "Map" ("none" at first) and pick the first map in its list.
    pressKey(VK_TAB);
    pressKey(VK_DOWN, {VK_MENU});
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    press(wizard, Wizard::buttonNext);
    CHECK(joined(office.awaitChain(1)) == joined(Chain({"add Device"})));
    press(wizard, Wizard::buttonNext);
    CHECK(joined(office.awaitChain(1)) == joined(Chain({"add Network Map Element"})));
    uint32_t elementId = office.lastId("Network Map Element");
    REQUIRE(pumpUntil([&] { return office.element(elementId) != nullptr; }));
    CHECK(office.element(elementId)->mapID == officeMap);
    CHECK(office.element(elementId)->itemID == office.lastId("Device"));
    CHECK(office.element(elementId)->itemX == 0);
    list = nullptr;
    top->destroy();
}

TEST_CASE("the device menus' Add Device fills the address it was given") {
    WizardServer office;
    RefPtr<DeviceActions> actions = createWizardDeviceActions(nullptr);
    actions->addDevice(office.session, 0x0A0A0A0Au, nullptr);
    IBase* owner = nullptr;
    REQUIRE(pumpUntil(
        [&] { return (owner = office.session->windowSettings()->findOwner("add device wizard", 0)) != nullptr; },
        5000));
    GuiTestSession::settleWindows();
    AddDeviceWizard* wizard = static_cast<AddDeviceWizard*>(owner);
    RefPtr<AddDeviceWizard> hold(wizard);
    CHECK(wizard->getDevice()->addresses == vector<uint32_t>({0x0A0A0A0Au}));
    // Without a map chosen the device alone is made.
    press(wizard, Wizard::buttonNext);
    CHECK(joined(office.awaitChain(1)) == joined(Chain({"add Device"})));
    press(wizard, Wizard::buttonNext);
    pumpFor(300);
    CHECK(office.chain().empty());
    CHECK_FALSE(windowOpen(wizard));
}
