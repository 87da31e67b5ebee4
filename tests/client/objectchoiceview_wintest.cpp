// The object choice and address action rows against the test server's
// Device and Tool tables: "Edit" enabled by the pick and opening the shown
// object before the form is applied, "Edit List" opening the type's list
// window, the read-only forms, nested enabling; the action menu's entries
// for an address with and without a device, and what each entry does, on
// the address typed and not yet applied. The object list field's "Edit
// List" opens its list window the same way. The object table's device menu,
// opened by right clicks on address and device cells, offers and runs the
// same entries.

#include "gui/win32.h"

#include "../common/mutableenum.h"
#include "../common/sessionharness.h"
#include "../gui/menuinput.h"

#include "base/callbacklist.h"
#include "base/enum.h"
#include "base/functionlistener.h"
#include "base/widestring.h"
#include "client/framework/addressactionview.h"
#include "client/framework/checkedlist.h"
#include "client/framework/deviceactions.h"
#include "client/framework/devicelookup.h"
#include "client/framework/objectchoiceview.h"
#include "client/framework/clientcells.h"
#include "client/framework/objecttable.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectopener.h"
#include "client/framework/panelwindow.h"
#include "client/session/clientsession.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "gui/fieldview.h"
#include "gui/infoview.h"
#include "gui/mainwindow.h"
#include "gui/menu.h"
#include "gui/table.h"
#include "gui/tableheader.h"
#include "gui/tablerow.h"
#include "gui/topwindow.h"
#include "gui/viewform.h"
#include "gui/windowsettings.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// The address as the devices' lists hold it (network byte order in memory).
uint32_t objectChoiceIp(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return a | b << 8 | c << 16 | d << 24;
}

std::string device(uint32_t id, const char* name, std::vector<uint32_t> addresses, uint32_t typeId,
                   const char* macsHex = "") {
    std::string list;
    for (uint32_t address : addresses)
        list += (list.empty() ? "" : ", ") + std::to_string(address);
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"" + name + "\", \"addresses\": {\"u32s\": [" +
           list + "]}, \"typeID\": " + std::to_string(typeId) + ", \"macs\": {\"hex\": \"" + macsHex + "\"}}";
}

std::string tool(uint32_t id, const char* name, uint32_t deviceId) {
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"" + name +
           "\", \"type\": 4, \"deviceID\": " + std::to_string(deviceId) + "}";
}

// Devices 11 "alpha" (10.0.0.1 and 10.0.0.2) and 12 "beta" (10.0.0.3, of
// type 30, with two MAC addresses); tools 201 "Ping" and 203 "Web" for any device, 202 "Telnet" for
// alpha only, 204 "Reboot" for the devices of type 30.
std::string objectChoiceScenario() {
    std::string devices = device(11, "alpha", {objectChoiceIp(10, 0, 0, 1), objectChoiceIp(10, 0, 0, 2)}, 0xFFFFFFFFu) +
                          "," + device(12, "beta", {objectChoiceIp(10, 0, 0, 3)}, 30, "000c29aabbcc000c29aabbcd");
    std::string tools = tool(201, "Ping", 0xFFFFFFFFu) + "," + tool(202, "Telnet", 11) + "," +
                        tool(203, "Web", 0xFFFFFFFFu) + "," + tool(204, "Reboot", 30);
    return "{\"plugins\": [\"sessionserver.py\"], \"connections\": 1, \"handlers\": [" +
           loginHandlers("", ", [\"Device\", 5], [\"Tool\", 6]") +
           ", {\"match\": {\"sys-cmd\": 2, \"sys-type\": 5}, \"actions\": [{\"pages\": {\"objects\": [" + devices +
           "]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 6}, \"actions\": [{\"pages\": {\"objects\": [" + tools +
           "]}}]},"
           "{\"match\": {\"sys-cmd\": 2}, \"actions\": [{\"pages\": {\"objects\": []}}]},"
           "{\"match\": {\"sys-cmd\": 65539}, \"actions\": [{\"reply\": {\"panelID\": 4294967295}}]},"
           "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {\"currentSeconds\": 1000}}]},"
           "{\"match\": {\"sys-cmd\": 0}, \"actions\": [{\"reply\": {}}]}"
           "]}";
}

struct ToolRun {
    uint32_t tool;
    uint32_t device;
    std::vector<uint32_t> addresses;
};

class ChoiceRecordingActions : public DeviceActions {
public:
    void runTool(ClientSession*, Device* device, uint32_t toolId, const ToolRunArgs&) override {
        ToolRun run{toolId, device->id, {}};
        for (uint32_t address : device->addresses)
            run.addresses.push_back(address);
        runs.push_back(run);
    }
    void showDeviceOnMap(ClientSession*, uint32_t deviceId) override { maps.push_back(deviceId); }
    void addDevice(ClientSession*, uint32_t address, IBase*) override { adds.push_back(address); }

    std::vector<ToolRun> runs;
    std::vector<uint32_t> maps;
    std::vector<uint32_t> adds;
};

struct Opened {
    std::string typeName;
    std::vector<uint32_t> ids;
};

class TestWindows : public SessionWindows {
public:
    TestWindows() : actions(new ChoiceRecordingActions) {}
    // The session's opener, with a factory that records what it was asked to open.
    RefPtr<ObjectOpener> createObjectOpener(ClientSession* session) override {
        opener = new EditorOpener(session->windowSettings(),
                                  [this](const char* typeName, IBase*, AMirror*, ObjectArray* objects) {
                                      Opened entry{typeName, {}};
                                      for (size_t index = 0; index < objects->size(); ++index)
                                          entry.ids.push_back(objects->at(index)->getId());
                                      opened.push_back(entry);
                                      return static_cast<IBase*>(nullptr);
                                  },
                                  nullptr);
        return opener;
    }
    DeviceActions* deviceActions() override { return actions; }

    RefPtr<ChoiceRecordingActions> actions;
    RefPtr<ObjectOpener> opener;
    std::vector<Opened> opened;
};

// The choices of a device row: a "none" entry and the two devices.
class DeviceChoices : public IEnum {
public:
    DeviceChoices() {
        CallbackList::create(callbacks);
        items.push_back(new BaseObject(BaseObject::noId, "none"));
        items.push_back(new BaseObject(11, "alpha"));
        items.push_back(new BaseObject(12, "beta"));
    }
    BaseObject* get(uint32_t id) override {
        for (const RefPtr<BaseObject>& item : items)
            if (item->id == id)
                return item;
        return nullptr;
    }
    BaseObject* next(BaseObject* item) override {
        if (!item)
            return items[0];
        for (size_t i = 0; i + 1 < items.size(); ++i)
            if (items[i] == item)
                return items[i + 1];
        return nullptr;
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return callbacks->connect(callback); }

    vector<RefPtr<BaseObject>> items;
    RefPtr<CallbackList> callbacks;
};

class ObjectChoiceMembers : public RefCounted {
public:
    uint32_t device = 11;
    uint32_t address = 0;
    vector<uint32_t> devices;
};

struct Client {
    Client() : server(objectChoiceScenario()) {
        registerTypesOnce();
        windows = new TestWindows;
        session = new ClientSession(windows);
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = server.port;
        entry->password = "";
        session->connect(entry, [](SessionState) {});
        REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }));
        devices = getMirror<Device>(session->registry());
        tools = getMirror<Tool>(session->registry());
        REQUIRE(devices);
        REQUIRE(tools);
        REQUIRE(harness.runUntil([&] { return devices->isLoaded() && tools->isLoaded(); }));
        REQUIRE(devices->size() == 2);
        // The session makes its opener once every mirror loaded.
        REQUIRE(harness.runUntil([&] { return windows->opener != nullptr; }));
    }
    ~Client() {
        setMainWindow(nullptr);
        session->windowSettings()->closeAll();
        session->disconnect();
    }

    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server;
    RefPtr<TestWindows> windows;
    RefPtr<ClientSession> session;
    AMirror* devices = nullptr;
    AMirror* tools = nullptr;
};

std::vector<std::string> menuTexts(HMENU menu) {
    std::vector<std::string> texts;
    int count = GetMenuItemCount(menu);
    for (int at = 0; at < count; ++at) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, UINT(at), text, 128, MF_BYPOSITION);
        std::string entry = wideToUtf8(reinterpret_cast<const char16_t*>(text)).c_str();
        if (HMENU sub = GetSubMenu(menu, at)) {
            entry += " [";
            std::vector<std::string> inner = menuTexts(sub);
            for (size_t i = 0; i < inner.size(); ++i)
                entry += (i ? ", " : "") + inner[i];
            entry += "]";
        }
        texts.push_back(entry);
    }
    return texts;
}

typedef std::vector<std::string> Texts;

}  // namespace

TEST_CASE("Object choice: Edit follows the pick and opens the shown object unapplied; Edit List opens the list") {
    Client client;
    RefPtr<ObjectChoiceMembers> members = new ObjectChoiceMembers;
    RefPtr<DeviceChoices> choices = new DeviceChoices;
    ViewForm form("Object choice", members, Rect(60, 60, 460, 200));
    setMainWindow(form.frame->getWindow());
    RefPtr<View> view = createObjectChoiceView("Device", &members->device, client.session, client.devices, choices);
    form.add(view);
    form.show();
    ObjectChoiceView* choice = static_cast<ObjectChoiceView*>(view.get());
    IChoiceView* inner = queryInterface<IChoiceView>(view);
    REQUIRE(inner);
    CHECK(inner == choice->getInner());
    ComboBox* box = static_cast<ComboView*>(choice->getInner())->getComboBox();
    ButtonBar* buttons = choice->getButtons();
    CHECK(buttons->itemCount() == 2);
    CHECK(inner->getValue() == 11);
    CHECK(choice->isEditEnabled());

    // Sorted: alpha, beta, none. "none" is no device: Edit does nothing.
    box->getWindow()->setFocus();
    pressKey(VK_END);
    REQUIRE(pumpUntil([&] { return inner->getValue() == BaseObject::noId; }));
    CHECK_FALSE(choice->isEditEnabled());
    clickItem(buttons, ObjectChoiceView::editItem);
    GuiTestSession::settleWindows();
    CHECK(client.windows->opened.empty());

    // beta, by its first letter: Edit opens beta's editor although the form
    // has not stored it.
    box->getWindow()->setFocus();
    typeText(u"b");
    REQUIRE(pumpUntil([&] { return inner->getValue() == 12; }));
    CHECK(choice->isEditEnabled());
    clickItem(buttons, ObjectChoiceView::editItem);
    REQUIRE(pumpUntil([&] { return !client.windows->opened.empty(); }));
    CHECK(client.windows->opened[0].typeName == "Device");
    CHECK(client.windows->opened[0].ids == std::vector<uint32_t>{12});
    CHECK(members->device == 11);
    // The pick is still a change the form applies.
    CHECK(view->isChanged());

    unsigned before = openPanelWindowCount();
    clickItem(buttons, ObjectChoiceView::editListItem);
    REQUIRE(pumpUntil([&] { return openPanelWindowCount() == before + 1; }));
    CHECK(client.session->windowSettings()->activate("panel", int(client.devices->getId()), false));

    form.group->store();
    CHECK(members->device == 12);
    CHECK_FALSE(view->isChanged());
}

TEST_CASE("Object choice: read-only shows the name and still offers both buttons; enabling nests") {
    Client client;
    RefPtr<ObjectChoiceMembers> members = new ObjectChoiceMembers;
    members->device = 12;
    RefPtr<DeviceChoices> choices = new DeviceChoices;
    ViewForm form("Read-only choice", members, Rect(60, 60, 460, 200));
    RefPtr<View> readOnly =
        createReadOnlyObjectChoiceView("Shown", &members->device, client.session, client.devices, choices);
    RefPtr<View> editable = createObjectChoiceView("Picked", &members->device, client.session, client.devices, choices);
    form.add(readOnly);
    form.add(editable);
    form.show();
    ObjectChoiceView* shown = static_cast<ObjectChoiceView*>(readOnly.get());
    CHECK(readOnly->getIface(choiceViewInterface) == nullptr);
    CHECK(static_cast<InfoView*>(shown->getInner())->getShownText() == "beta");
    CHECK(shown->isEditEnabled());
    clickItem(shown->getButtons(), ObjectChoiceView::editItem);
    REQUIRE(pumpUntil([&] { return !client.windows->opened.empty(); }));
    CHECK(client.windows->opened[0].ids == std::vector<uint32_t>{12});

    // Two disables need two enables, the inner combo box with them.
    ComboBox* box = static_cast<ComboView*>(static_cast<ObjectChoiceView*>(editable.get())->getInner())->getComboBox();
    editable->disable();
    editable->disable();
    CHECK_FALSE(editable->isEnabled());
    CHECK_FALSE(box->getWindow()->isEnabled());
    editable->enable();
    CHECK_FALSE(editable->isEnabled());
    CHECK_FALSE(box->getWindow()->isEnabled());
    editable->enable();
    CHECK(editable->isEnabled());
    CHECK(box->getWindow()->isEnabled());
}

TEST_CASE("Address action: the menu offers Add Device or the device's entries, by the address typed") {
    Client client;
    RefPtr<ObjectChoiceMembers> members = new ObjectChoiceMembers;
    members->address = objectChoiceIp(10, 9, 9, 9);
    ViewForm form("Address action", members, Rect(60, 60, 460, 200));
    setMainWindow(form.frame->getWindow());
    RefPtr<View> view = createAddressActionView("Address", &members->address, client.session, false);
    form.add(view);
    form.show();
    AddressActionView* action = static_cast<AddressActionView*>(view.get());
    IWindow* field = windowOfObject(static_cast<IpFieldView*>(action->getInner())->getEdit());
    ButtonBar* buttons = action->getButtons();

    // No device has 10.9.9.9: Tools (the tools for any device) and Add Device.
    RefPtr<MenuTyping> typing = typeInMenu({VK_DOWN, VK_DOWN, VK_RETURN}, 40);
    clickItem(buttons, AddressActionView::actionItem);
    REQUIRE(pumpUntil([&] { return !client.windows->actions->adds.empty(); }));
    CHECK(menuTexts(action->getMenu()->getHandle()) == Texts{"Tools [Ping, Web]", "Add Device"});
    CHECK(client.windows->actions->adds == std::vector<uint32_t>{objectChoiceIp(10, 9, 9, 9)});

    // The second address of alpha, typed and not applied: alpha's entries.
    typeInto(field, u"10.0.0.2");
    typing = typeInMenu({VK_DOWN, VK_DOWN, VK_RETURN}, 40);
    clickItem(buttons, AddressActionView::actionItem);
    REQUIRE(pumpUntil([&] { return !client.windows->opened.empty(); }));
    CHECK(menuTexts(action->getMenu()->getHandle()) == Texts{"Tools [Ping, Web]", "Device Settings", "Show On Map"});
    CHECK(client.windows->opened[0].typeName == "Device");
    CHECK(client.windows->opened[0].ids == std::vector<uint32_t>{11});
    CHECK(members->address == objectChoiceIp(10, 9, 9, 9));
    CHECK(view->isChanged());

    typing = typeInMenu({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 40);
    clickItem(buttons, AddressActionView::actionItem);
    REQUIRE(pumpUntil([&] { return !client.windows->actions->maps.empty(); }));
    CHECK(client.windows->actions->maps == std::vector<uint32_t>{11});

    // Escape chooses nothing.
    typing = typeInMenu({VK_ESCAPE}, 40);
    IMenu* previous = action->getMenu();
    clickItem(buttons, AddressActionView::actionItem);
    REQUIRE(pumpUntil([&] { return action->getMenu() != previous && !action->isMenuPending(); }));
    CHECK(client.windows->actions->maps.size() == 1);
    CHECK(client.windows->actions->adds.size() == 1);
    CHECK(client.windows->actions->runs.empty());

    form.group->store();
    CHECK(members->address == objectChoiceIp(10, 0, 0, 2));
}

TEST_CASE("Address action: a tool runs for the device with the address, or for an unsaved one; nothing is added") {
    Client client;
    RefPtr<ObjectChoiceMembers> members = new ObjectChoiceMembers;
    members->address = objectChoiceIp(10, 0, 0, 3);
    ViewForm form("Address tools", members, Rect(60, 60, 460, 200));
    setMainWindow(form.frame->getWindow());
    RefPtr<View> view = createAddressActionView("Address", &members->address, client.session, false);
    form.add(view);
    form.show();
    AddressActionView* action = static_cast<AddressActionView*>(view.get());
    ButtonBar* buttons = action->getButtons();

    // Tools, then its second entry ("Web").
    RefPtr<MenuTyping> typing = typeInMenu({VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, 40);
    clickItem(buttons, AddressActionView::actionItem);
    REQUIRE(pumpUntil([&] { return client.windows->actions->runs.size() == 1; }));
    CHECK(client.windows->actions->runs[0].tool == 203);
    CHECK(client.windows->actions->runs[0].device == 12);

    IWindow* field = windowOfObject(static_cast<IpFieldView*>(action->getInner())->getEdit());
    typeInto(field, u"192.168.7.7");
    typing = typeInMenu({VK_DOWN, VK_RIGHT, VK_RETURN}, 40);
    clickItem(buttons, AddressActionView::actionItem);
    REQUIRE(pumpUntil([&] { return client.windows->actions->runs.size() == 2; }));
    const ToolRun& run = client.windows->actions->runs[1];
    CHECK(run.tool == 201);
    CHECK(run.device == BaseObject::noId);
    CHECK(run.addresses == std::vector<uint32_t>{objectChoiceIp(192, 168, 7, 7)});
    // No add of the unsaved device reached the server.
    client.harness.runFor(200);
    for (const std::string& line : client.server.records("request"))
        CHECK(line.find("\"cmd\":3,") == std::string::npos);
    CHECK(client.devices->size() == 2);
}

TEST_CASE("Address action: read-only shows the address and still offers the menu") {
    Client client;
    RefPtr<ObjectChoiceMembers> members = new ObjectChoiceMembers;
    members->address = objectChoiceIp(10, 0, 0, 1);
    ViewForm form("Address shown", members, Rect(60, 60, 460, 200));
    setMainWindow(form.frame->getWindow());
    RefPtr<View> view = createReadOnlyAddressActionView("Address", &members->address, client.session);
    form.add(view);
    form.show();
    AddressActionView* action = static_cast<AddressActionView*>(view.get());
    CHECK(static_cast<InfoView*>(action->getInner())->getShownText() == "10.0.0.1");
    RefPtr<MenuTyping> typing = typeInMenu({VK_DOWN, VK_DOWN, VK_RETURN}, 40);
    clickItem(action->getButtons(), AddressActionView::actionItem);
    REQUIRE(pumpUntil([&] { return !client.windows->opened.empty(); }));
    CHECK(client.windows->opened[0].ids == std::vector<uint32_t>{11});
}

TEST_CASE("Device look-ups: the first address gives the device, a later one a copy holding only it") {
    Client client;
    RefPtr<Device> first = findDeviceByAddress(client.session, objectChoiceIp(10, 0, 0, 1));
    CHECK(first.get() == client.devices->find(11));
    RefPtr<Device> second = findDeviceByAddress(client.session, objectChoiceIp(10, 0, 0, 2));
    REQUIRE(second);
    CHECK(second.get() != client.devices->find(11));
    CHECK(second->id == 11);
    CHECK(second->name == "alpha");
    CHECK(second->addresses.size() == 1);
    CHECK(static_cast<Device*>(client.devices->find(11))->addresses.size() == 2);
    CHECK_FALSE(findDeviceByAddress(client.session, objectChoiceIp(10, 0, 0, 9)));
    RefPtr<Device> made = findOrMakeDeviceByAddress(client.session, objectChoiceIp(10, 0, 0, 9));
    CHECK(made->id == BaseObject::noId);
    CHECK(made->addresses.size() == 1);

    struct Case {
        uint32_t device;
        std::vector<uint32_t> tools;
    };
    // Any device: -1 only; alpha: its own as well; beta: its type's.
    for (const Case& c : {Case{0, {201, 203}}, Case{11, {201, 202, 203}}, Case{12, {201, 203, 204}}}) {
        CAPTURE(c.device);
        Device* target = c.device ? static_cast<Device*>(client.devices->find(c.device)) : nullptr;
        RefPtr<IEnum> tools = getToolsForDevice(client.session, target);
        REQUIRE(tools);
        std::vector<uint32_t> ids;
        for (BaseObject* item = tools->next(nullptr); item; item = tools->next(item))
            ids.push_back(item->id);
        CHECK(ids == c.tools);
    }
}

TEST_CASE("Object list field: Edit List opens the window of the list, owned by the main window") {
    Client client;
    RefPtr<ObjectChoiceMembers> members = new ObjectChoiceMembers;
    ViewForm form("Object list", members, Rect(60, 60, 460, 360));
    RefPtr<TopWindow> main = createTopWindow(nullptr, "main", nullptr, 0, 0, true, Point(100, 100));
    setMainWindow(main->getWindow());
    RefPtr<View> view = createObjectListField("Devices", &members->devices, client.devices->enumeration(), 4,
                                              client.session, client.devices->getId());
    IBase* widget = form.add(view);
    form.show();
    IWindow* pane = queryInterface<IWindow>(widget);
    REQUIRE(pane);
    // The button bar is the pane's top child; its one item sits at its left.
    HWND bar = GetWindow(pane->getHandle(), GW_CHILD);
    RECT barRect = {};
    HWND top = nullptr;
    for (HWND child = bar; child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(child, &rect);
        if (!top || rect.top < barRect.top) {
            top = child;
            barRect = rect;
        }
    }
    REQUIRE(top);
    unsigned before = openPanelWindowCount();
    clickAt(Point(barRect.left + 10, (barRect.top + barRect.bottom) / 2));
    REQUIRE(pumpUntil([&] { return openPanelWindowCount() == before + 1; }));
    CHECK(client.session->windowSettings()->activate("panel", int(client.devices->getId()), false));
    main->getWindow()->destroy();
}

namespace {

// A row between two addresses.
struct LinkRow : TestItem {
    LinkRow(uint32_t id, uint32_t from, uint32_t to) : TestItem(id, "link"), from(from), to(to) {}
    uint32_t from;
    uint32_t to;
};

uint32_t linkOffset(uint32_t LinkRow::*member) {
    static LinkRow probe(0, 0, 0);
    return uint32_t(reinterpret_cast<char*>(&(probe.*member)) - reinterpret_cast<char*>(&probe));
}

// Shows the window in front at a fixed place, the pane filling it, with the
// mouse parked, so that clicks land where the test means.
void showInFront(TopWindow* top, IBase* center) {
    top->setCenter(center);
    IWindow* window = top->getWindow();
    window->setRect(nullptr, Rect(60, 60, 660, 360), 0);
    window->layout();
    window->show(true);
    SetForegroundWindow(window->getHandle());
    pumpUntil([window] { return GetForegroundWindow() == window->getHandle(); });
    parkMouse();
    GuiTestSession::settleWindows();
}

// Right-clicks the cell of the row in the table column, as a person does,
// with the menu keys typed once the menu shows; answers the menu the table
// built (its entries stay readable after the choice).
struct TableClicker {
    explicit TableClicker(ObjectTable* table) : table(table) {
        listener = eventFunction<MenuEvent>([this](MenuEvent* event) { menu = event->getMenu(); });
        subscription = subscribe(table->getTable()->getContextMenuEvent(), listener);
    }
    void click(uint32_t rowId, int column, std::vector<WORD> keys) {
        Table* rows = table->getTable();
        rows->reloadIfNeeded();
        TableRow* row = rows->findRow(rowId);
        REQUIRE(row);
        Rect rect = rows->rowRect(row);
        Point point(0, (rect.top + rect.bottom) / 2);
        while (point.x < 600 && rows->getHeader()->userColumnAt(point) != column)
            point.x += 5;
        REQUIRE(point.x < 600);
        menu = nullptr;
        typing = typeInMenu(keys, 40);
        clickWindow(rows->getWindow(), point, MouseButton::right);
    }
    Texts texts() { return menu ? menuTexts(menu->getHandle()) : Texts(); }

    ObjectTable* table;
    RefPtr<IMenu> menu;
    RefPtr<MenuTyping> typing;
    RefPtr<EventListener> listener;
    RefPtr<Subscription> subscription;
};

}  // namespace

TEST_CASE("Object table: right clicks on address and device cells offer and run the device entries") {
    Client client;
    RefPtr<TopWindow> top = createTopWindow(nullptr, "links", nullptr, 0, 0, true, Point(600, 300));
    setMainWindow(top->getWindow());
    RefPtr<MutableEnum> rows = new MutableEnum;
    // alpha's second address to beta; an address no device has to none.
    rows->add(new LinkRow(1, objectChoiceIp(10, 0, 0, 2), objectChoiceIp(10, 0, 0, 3)));
    rows->add(new LinkRow(2, objectChoiceIp(10, 9, 9, 9), 0));
    RefPtr<ObjectTable> table = new ObjectTable(top.get(), client.session, rows.get(), "Links");
    table->addColumn(createTextCell(uint32_t(nameOffset())), "Name", ColumnArgs(100));
    table->addColumn(createIpAddressCell(linkOffset(&LinkRow::from), client.session), "From", ColumnArgs(120));
    table->addColumn(createIpAddressCell(linkOffset(&LinkRow::to), client.session), "To", ColumnArgs(120));
    table->addAddressMember(linkOffset(&LinkRow::from));
    table->addAddressMember(linkOffset(&LinkRow::to));
    showInFront(top.get(), table->getBody());
    ChoiceRecordingActions* actions = client.windows->actions;
    TableClicker clicker(table.get());

    // The address cells' tooltip: the devices that have the address, with
    // their MAC addresses.
    CHECK(describeAddressDevices(client.session, objectChoiceIp(10, 0, 0, 3)) ==
          "beta - 00:0C:29:AA:BB:CC, 00:0C:29:AA:BB:CD");
    CHECK(describeAddressDevices(client.session, objectChoiceIp(10, 0, 0, 2)) == "alpha");
    CHECK(describeAddressDevices(client.session, objectChoiceIp(10, 9, 9, 9)).empty());
    RefPtr<ICellRenderer> toCell = createIpAddressCell(linkOffset(&LinkRow::to), client.session);
    RefPtr<IWindow> tip =
        toCell->createCellTooltip(top->getWindow(), nullptr, rows->get(1), Point(), Rect(0, 0, 100, 16));
    CHECK(tip);
    if (tip)
        tip->destroy();

    // beta's address: its settings, its map, and the tools for beta (its
    // type's Reboot too).
    clicker.click(1, 2, {VK_DOWN, VK_RETURN});
    REQUIRE(pumpUntil([&] { return !client.windows->opened.empty(); }));
    CHECK(clicker.texts() == Texts{"Device Settings", "Show On Map", "Tools [Ping, Web, Reboot]"});
    CHECK(client.windows->opened[0].typeName == "Device");
    CHECK(client.windows->opened[0].ids == std::vector<uint32_t>{12});

    // alpha's second address in the From column: the map, then alpha's own
    // Telnet, run for alpha.
    clicker.click(1, 1, {VK_DOWN, VK_DOWN, VK_RETURN});
    REQUIRE(pumpUntil([&] { return !actions->maps.empty(); }));
    CHECK(clicker.texts() == Texts{"Device Settings", "Show On Map", "Tools [Ping, Telnet, Web]"});
    CHECK(actions->maps == std::vector<uint32_t>{11});
    clicker.click(1, 1, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
    REQUIRE(pumpUntil([&] { return actions->runs.size() == 1; }));
    CHECK(actions->runs[0].tool == 202);
    CHECK(actions->runs[0].device == 11);

    // An address no device has: Add Device, and the tools for any device,
    // run for an unsaved device holding only the address.
    clicker.click(2, 1, {VK_DOWN, VK_RETURN});
    REQUIRE(pumpUntil([&] { return !actions->adds.empty(); }));
    CHECK(clicker.texts() == Texts{"Add Device", "Tools [Ping, Web]"});
    CHECK(actions->adds == std::vector<uint32_t>{objectChoiceIp(10, 9, 9, 9)});
    clicker.click(2, 1, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
    REQUIRE(pumpUntil([&] { return actions->runs.size() == 2; }));
    CHECK(actions->runs[1].tool == 203);
    CHECK(actions->runs[1].device == BaseObject::noId);
    CHECK(actions->runs[1].addresses == std::vector<uint32_t>{objectChoiceIp(10, 9, 9, 9)});

    // No address: no menu at all.
    clicker.click(2, 2, {});
    REQUIRE(pumpUntil([&] { return clicker.menu != nullptr; }));
    pumpUntil([] { return false; }, 300);
    CHECK(clicker.menu->getCount() == 0);
    CHECK(actions->runs.size() == 2);
    CHECK(actions->adds.size() == 1);
    CHECK(client.windows->opened.size() == 1);
    table = nullptr;
    top->getWindow()->destroy();

    // A table of the devices themselves names each device by its id.
    top = createTopWindow(nullptr, "devices", nullptr, 0, 0, true, Point(600, 300));
    setMainWindow(top->getWindow());
    RefPtr<ObjectTable> devices = new ObjectTable(top.get(), client.session, client.devices->enumeration(), "Devices");
    devices->addColumn(createTextCell(uint32_t(nameOffset())), "Name", ColumnArgs(100));
    devices->addDeviceMember(uint32_t(idOffset()));
    showInFront(top.get(), devices->getBody());
    TableClicker deviceClicker(devices.get());
    deviceClicker.click(12, 0, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN});
    REQUIRE(pumpUntil([&] { return actions->runs.size() == 3; }));
    CHECK(deviceClicker.texts() == Texts{"Device Settings", "Show On Map", "Tools [Ping, Web, Reboot]"});
    CHECK(actions->runs[2].tool == 204);
    CHECK(actions->runs[2].device == 12);
    devices = nullptr;
    setMainWindow(nullptr);
    top->getWindow()->destroy();
}
