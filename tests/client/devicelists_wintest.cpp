// The router, device group and MAC mapping lists against the sample
// network of the test server: the upgrades they send (by the chosen
// version's verID, the last selected first), their row menus and the
// refresh of the mappings; what Ctrl+C puts on the clipboard of the lists
// whose objects hold passwords.

#include "samplesession.h"
#include "../gui/recordingowner.h"
#include "../gui/screenshot.h"

#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "client/framework/clipboard.h"
#include "client/framework/objecttable.h"
#include "client/session/confirmer.h"
#include "client/views/devicelists.h"
#include "client/views/notificationviews.h"
#include "client/views/serverlists.h"
#include "common/routertypes.h"
#include "gui/buttonbar.h"
#include "gui/combobox.h"
#include "gui/tablerow.h"
#include "gui/menu.h"
#include "gui/panes.h"
#include "gui/table.h"

#include <functional>

using namespace sample;

namespace {

// A list in a top-level window of its own.
template <class List>
struct Hosted {
    explicit Hosted(SampleSession& f) {
        frame = new RecordingOwner;
        top = frame->createTopLevel(Rect(40, 40, 1040, 440));
        list = new List(f.session.get(), top);
        list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 1000, 400), 0);
        rows()->reloadIfNeeded();
        GuiTestSession::settleWindows();
    }
    ~Hosted() {
        list = nullptr;
        top->destroy();
        GuiTestSession::settleWindows();
    }
    Table* rows() { return list->getTable()->getTable(); }
    ButtonBar* bar() { return list->getTable()->getMainBar(); }
    void clickRow(uint32_t id, std::initializer_list<WORD> keys = {}) {
        rows()->reloadIfNeeded();
        TableRow* row = rows()->findRow(id);
        REQUIRE(row);
        Rect rect = rows()->rowRect(row);
        clickWithKeys(rows()->getWindow()->clientToScreen(Point(60, (rect.top + rect.bottom) / 2)), keys);
        GuiTestSession::settleWindows();
    }
    // The row menu of the object, as the table builds it.
    RefPtr<IMenu> rowMenu(BaseObject* object) {
        RefPtr<IMenu> menu = createPopupMenu();
        MenuEvent event(menu.get(), object, 0);
        RefPtr<Dependee> fired = rows()->getContextMenuEvent();
        fired->fire(&event);
        return menu;
    }
    void chooseRowCommand(int id) {
        MenuChoice choice(id, 0, 0);
        RefPtr<Dependee> fired = rows()->getMenuCommandEvent();
        fired->fire(&choice);
    }

    RefPtr<RecordingOwner> frame;
    IWindow* top = nullptr;
    RefPtr<List> list;
};

BaseObject* groupNamed(SampleSession& f, const char* name) {
    AMirror* groups = getMirror<DeviceGroup>(f.registry);
    REQUIRE(groups);
    for (BaseObject* at = groups->next(nullptr); at; at = groups->next(at))
        if (at->name == name)
            return at;
    FAIL("no group " << name);
    return nullptr;
}

}  // namespace

TEST_CASE("the router list upgrades the selected routers to the chosen verID, the last selected first") {
    SampleSession f;
    Hosted<ZorvanixDeviceList> hosted(f);
    // The packages' table loads once the list asks for it.
    AMirror* packages = getMirror<ZorvanixPackage>(f.registry);
    REQUIRE(packages);
    REQUIRE(pumpUntil([&] { return packages->isLoaded(); }));
    GuiTestSession::settleWindows();
    parkMouse();
    CHECK_SCREENSHOT(hosted.list->getBody()->getWindow(), "routerlist");
    // Nothing selected: nothing to upgrade.
    CHECK_FALSE(hosted.bar()->isItemEnabled(ZorvanixDeviceList::buttonUpgrade));
    Device* office = f.device("gw-office");
    Device* branch = f.device("gw-branch");
    hosted.clickRow(office->id);
    hosted.clickRow(branch->id, {VK_CONTROL});
    REQUIRE(hosted.bar()->isItemEnabled(ZorvanixDeviceList::buttonUpgrade));

    // The versions once per verID: 6.48.6, 7.11.2, 7.12; the second.
    f.skipRequests();
    RefPtr<MenuTyping> typing = typeInMenu({VK_DOWN, VK_DOWN, VK_RETURN}, 40);
    clickItem(hosted.bar(), ZorvanixDeviceList::buttonUpgrade);
    std::vector<std::string> sent = f.awaitRequests(0x80000008, 2);
    REQUIRE(sent.size() == 2);
    const Device* order[] = {branch, office};
    for (size_t index = 0; index < 2; ++index) {
        CAPTURE(index);
        Fields fields = requestFields(sent[index]);
        CHECK(fields["sys-id"] == u32Hex(order[index]->id));
        CHECK(fields["sys-type"] == u32Hex(f.typeNumber("Device")));
        CHECK(fields["version"] == u32Hex(0x070B0200));
        CHECK(fields["force"] == boolHex(false));
        CHECK(fields.count("pwd") == 0);
    }

    // The row menu: the versions of the first router's architecture, forced.
    RefPtr<IMenu> menu = hosted.rowMenu(office);
    int withArchitecture = menu->getCount();
    // x86_64 has 6.48.6 and 7.11.2: the second.
    hosted.chooseRowCommand(ZorvanixDeviceList::forceUpgradeItems + 1);
    sent = f.awaitRequests(0x80000008, 2);
    REQUIRE(sent.size() == 2);
    CHECK(requestFields(sent[0])["version"] == u32Hex(0x070B0200));
    CHECK(requestFields(sent[0])["force"] == boolHex(true));
    hosted.rowMenu(office);
    hosted.chooseRowCommand(ZorvanixDeviceList::commandReconnect);
    sent = f.awaitRequests(0x8000000A, 2);
    CHECK(sent.size() == 2);

    // A router without an architecture gets no upgrade submenus.
    f.serverChange("Device", office->id, [](Message& message) { message.setU32("zorArch", 0xFFFFFFFF); });
    CHECK(hosted.rowMenu(f.device("gw-office"))->getCount() == withArchitecture - 2);
}

TEST_CASE("the group list upgrades the selected group by the chosen verID") {
    SampleSession f;
    Hosted<DeviceGroupList> hosted(f);
    CHECK_FALSE(hosted.bar()->isItemEnabled(DeviceGroupList::buttonUpgrade));
    BaseObject* group = groupNamed(f, "Gateways");
    hosted.clickRow(group->id);
    REQUIRE(hosted.bar()->isItemEnabled(DeviceGroupList::buttonUpgrade));
    f.skipRequests();
    // The third distinct version: 7.12.
    RefPtr<MenuTyping> typing = typeInMenu({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 40);
    clickItem(hosted.bar(), DeviceGroupList::buttonUpgrade);
    std::vector<std::string> sent = f.awaitRequests(0x80000008, 1);
    REQUIRE(sent.size() == 1);
    Fields fields = requestFields(sent[0]);
    CHECK(fields["sys-type"] == u32Hex(f.typeNumber("Device Group")));
    CHECK(fields["sys-id"] == u32Hex(group->id));
    CHECK(fields["version"] == u32Hex(0x070C0000));
    CHECK(fields["force"] == boolHex(false));
}

TEST_CASE("F5 in the MAC mapping list asks the server to refresh the mappings") {
    SampleSession f;
    Hosted<MacMappingList> hosted(f);
    AMirror* mappings = getMirror<MacMapping>(f.registry);
    REQUIRE(mappings);
    REQUIRE(mappings->size() == 36);
    hosted.clickRow(mappings->next(nullptr)->getId());
    f.skipRequests();
    pressKey(VK_F5);
    std::vector<std::string> sent = f.awaitRequests(0x10001, 1);
    REQUIRE(sent.size() == 1);
    CHECK(recordValue(sent[0], "type") == std::to_string(f.typeNumber("Mac Mapping")));
    // The Type filter shows each stored source type by its text, with the
    // count of the mappings of the type (the sample's are all of none).
    ComboBox* types = hosted.list->getTable()->getFilterBox(0);
    REQUIRE(types);
    const char* const sourceTexts[] = {"none -- 36", "local arp", "snmp interface", "snmp arp", "snmp dhcp lease",
                                       "zor interface", "zor arp", "zor dhcp lease", "zor neighbor",
                                       "zor wireless registration"};
    for (uint32_t stored = 0; stored < 10; ++stored) {
        types->setValue(stored);
        CHECK(std::string(types->getText().c_str()) == sourceTexts[stored]);
    }
}

TEST_CASE("the device list: in tree form each device sits under its parent; the Status filter by keyboard") {
    SampleSession f;
    for (bool tree : {true, false}) {
        CAPTURE(tree);
        RefPtr<RecordingOwner> frame = new RecordingOwner;
        IWindow* top = frame->createTopLevel(Rect(40, 40, 1040, 440));
        RefPtr<DeviceList> list = new DeviceList(f.session.get(), top, tree);
        list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 1000, 400), 0);
        GuiTestSession::settleWindows();
        Table* rows = list->getTable()->getTable();
        if (tree) {
            rows->reloadIfNeeded();
            int nested = 0;
            for (BaseObject* at = f.devices->next(nullptr); at; at = f.devices->next(at)) {
                Device* device = static_cast<Device*>(at);
                CAPTURE(device->name);
                TableRow* row = rows->findRow(device->id);
                REQUIRE(row);
                if (device->parentIDs.empty()) {
                    CHECK(row->depth() == 0);
                } else {
                    REQUIRE(row->depth() == 1);
                    CHECK(row->parent->id() == device->parentIDs[0]);
                    ++nested;
                }
            }
            CHECK(nested > 0);
        } else {
            // The Status filter's box: Alt+Down opens its list, which
            // is stepped to "down" (3) and taken with Enter; only the devices
            // that are down stay.
            ComboBox* status = list->getTable()->getFilterBox(0);
            REQUIRE(status);
            IWindow* box = queryInterface<IWindow>(status);
            REQUIRE(box);
            REQUIRE(box->setFocus());
            pressKey(VK_DOWN, {VK_MENU});
            REQUIRE(pumpUntil([&] { return status->isDroppedDown(); }));
            uint32_t value = BaseObject::noId;
            for (int press = 0; press < 8 && !(status->getValue(&value) && value == 3); ++press)
                pressKey(VK_DOWN);
            REQUIRE(status->getValue(&value));
            REQUIRE(value == 3);
            pressKey(VK_RETURN);
            GuiTestSession::settleWindows();
            CHECK_FALSE(status->isDroppedDown());
            rows->reloadIfNeeded();
            int down = 0;
            for (BaseObject* at = f.devices->next(nullptr); at; at = f.devices->next(at)) {
                Device* device = static_cast<Device*>(at);
                CAPTURE(device->name);
                CHECK((rows->findRow(device->id) != nullptr) == (device->status == 3));
                down += device->status == 3;
            }
            CAPTURE(down);
        }
        list = nullptr;
        top->destroy();
        GuiTestSession::settleWindows();
    }
}

TEST_CASE("a filter follows a choice typed into its closed box, as one made in the open list") {
    SampleSession f;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    IWindow* top = frame->createTopLevel(Rect(40, 40, 1040, 440));
    RefPtr<DeviceList> list = new DeviceList(f.session.get(), top, false);
    list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 1000, 400), 0);
    GuiTestSession::settleWindows();
    Table* rows = list->getTable()->getTable();
    ComboBox* status = list->getTable()->getFilterBox(0);
    REQUIRE(status);
    IWindow* box = queryInterface<IWindow>(status);
    REQUIRE(box);
    REQUIRE(box->setFocus());
    auto shownAre = [&](uint32_t wanted) {
        rows->reloadIfNeeded();
        for (BaseObject* at = f.devices->next(nullptr); at; at = f.devices->next(at)) {
            Device* device = static_cast<Device*>(at);
            CAPTURE(device->name);
            CHECK((rows->findRow(device->id) != nullptr) == (wanted == BaseObject::noId || device->status == wanted));
        }
    };
    // A letter steps to the next entry that starts with it, without
    // opening the list: "down" first, then others; End and Home take the
    // last and the first entry.
    uint32_t before = BaseObject::noId;
    for (WORD key : {WORD('D'), WORD('U'), WORD('A'), WORD('U'), WORD(VK_END), WORD(VK_HOME)}) {
        CAPTURE(char(key));
        pressKey(key);
        GuiTestSession::settleWindows();
        CHECK_FALSE(status->isDroppedDown());
        uint32_t value = 0;
        REQUIRE(status->getValue(&value));
        REQUIRE(value != before);
        if (key == 'D')
            CHECK(value == 3);
        before = value;
        shownAre(value);
    }
    list = nullptr;
    top->destroy();
    GuiTestSession::settleWindows();
}

TEST_CASE("Ctrl+C on a row puts the object on the clipboard without its password") {
    SampleSession f;
    ClientSession* session = f.session.get();
    struct Case {
        std::string type;
        const char* property;
        AMirror* mirror;
        std::function<RefPtr<PaneContent>(IWindow*)> list;
    };
    const Case cases[] = {
        {"Device", "pwd", getMirror<Device>(f.registry),
         [&](IWindow* top) { return RefPtr<PaneContent>(new DeviceList(session, top, false)); }},
        {"Agent", "pwd", getMirror<Agent>(f.registry),
         [&](IWindow* top) { return RefPtr<PaneContent>(static_cast<PaneContent*>(createAgentList(session, top).get())); }},
        {"Snmp Profile", "v3AuthPassword", getMirror<SnmpProfile>(f.registry),
         [&](IWindow* top) {
             return RefPtr<PaneContent>(static_cast<PaneContent*>(createSnmpProfileList(session, top).get()));
         }},
        {"Notification", "mailPassword", getMirror<Notification>(f.registry),
         [&](IWindow* top) { return RefPtr<PaneContent>(new NotificationList(session, top)); }},
    };
    for (const Case& c : cases) {
        CAPTURE(c.type);
        AMirror* mirror = c.mirror;
        REQUIRE(mirror);
        REQUIRE(pumpUntil([&] { return mirror->isLoaded() && mirror->next(nullptr); }));
        BaseObject* object = mirror->next(nullptr);
        uint32_t id = object->getId();
        ObjectInterface* iface = object->getObjectInterface();
        ObjectProperty* secret = nullptr;
        for (const RefPtr<ObjectProperty>& property : iface->properties)
            if (property->name == c.property)
                secret = property.get();
        REQUIRE(secret);
        // The secret set as its editor sets it (a device's is typed into
        // its own field), sent to the server and pushed back.
        RefPtr<BaseObject> changed = mirror->createObject();
        mirror->copyObject(changed.get(), object);
        if (c.type == "Device") {
            Device* device = static_cast<Device*>(changed.get());
            device->passwordCopy = "topSecret9";
            device->passwordTyped = true;
        } else {
            secret->convertor->fromString(secret->memberOf(*changed), "topSecret9");
        }
        f.session->confirmer()->begin(nullptr, Confirmer::Callback());
        f.session->confirmer()->add(mirror, Confirmer::commandChange, changed.get(), BaseObject::noId);
        f.session->confirmer()->commitNow();
        REQUIRE(pumpUntil([&] {
            BaseObject* now = mirror->find(id);
            return now && secret->storageText(*now) == "topSecret9";
        }));

        RefPtr<RecordingOwner> frame = new RecordingOwner;
        IWindow* top = frame->createTopLevel(Rect(40, 40, 1040, 440));
        RefPtr<PaneContent> content = c.list(top);
        TypeListWindow* list = static_cast<TypeListWindow*>(content.get());
        list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 1000, 400), 0);
        Table* rows = list->getTable()->getTable();
        rows->reloadIfNeeded();
        GuiTestSession::settleWindows();
        TableRow* row = rows->findRow(id);
        REQUIRE(row);
        Rect rect = rows->rowRect(row);
        clickWithKeys(rows->getWindow()->clientToScreen(Point(60, (rect.top + rect.bottom) / 2)), {});
        GuiTestSession::settleWindows();
        getClipboard()->setText("before the copy");
        pressKey('C', {VK_CONTROL});
        std::string copied;
        REQUIRE(pumpUntil([&] {
            copied = getClipboard()->getText().c_str();
            return copied.find("</vesk>") != std::string::npos;
        }));
        CHECK(copied.find(std::string("<sys-id>") + std::to_string(id) + "</sys-id>") != std::string::npos);
        CHECK(copied.find("topSecret9") == std::string::npos);
        CHECK(copied.find(std::string("<") + c.property + ">") == std::string::npos);
        content = nullptr;
        top->destroy();
        GuiTestSession::settleWindows();
    }
}
