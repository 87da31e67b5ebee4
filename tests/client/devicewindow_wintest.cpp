// The device window against the sample network of the test server, driven
// by real input: its tabs, its command buttons and the requests they send,
// the password field, the "Vesk" tab's connection and what a push of the
// device costs.

#include "samplesession.h"
#include "windowchecks.h"
#include "drawncharts.h"
#include "../gui/menuinput.h"
#include "../gui/screenshot.h"
#include "../gui/viewform.h"

#include "base/functionlistener.h"
#include "base/objectinterface.h"
#include "base/widestring.h"
#include "base/propertytype.h"
#include "client/framework/objectopener.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objecttable.h"
#include "client/charts/chartpane.h"
#include "client/charts/chartstack.h"
#include "client/framework/sessionopener.h"
#include "client/views/deviceservertab.h"
#include "client/views/outagelist.h"
#include "client/views/outagequery.h"
#include "client/views/devicewindow.h"
#include "client/views/textcontent.h"
#include "common/devicetypes.h"
#include "gui/buttonbar.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "gui/editcontrol.h"
#include "gui/fieldview.h"
#include "gui/menu.h"
#include "gui/tabbedpane.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/windowsettings.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace sample;

namespace {

DeviceWindow* findWindow(SampleSession& f, uint32_t key) {
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(pumpUntil([&] { return tracker->findOwner("Device", int(key)) != nullptr; }));
    return static_cast<DeviceWindow*>(tracker->findOwner("Device", int(key)));
}

DeviceWindow* openDevices(SampleSession& f, std::initializer_list<const char*> names) {
    vector<uint32_t> ids;
    for (const char* name : names)
        ids.push_back(f.device(name)->id);
    getObjectOpener(f.session.get())->openByIds(f.devices, ids, nullptr);
    DeviceWindow* window = findWindow(f, ids[0]);
    IWindow* top = window->getTopWindow()->getWindow();
    top->setRect(nullptr, Rect(10, 10, 900, 600), 0);
    top->layout();
    GuiTestSession::settleWindows();
    return window;
}

void deviceWindowClickButton(DeviceWindow* window, int id) {
    clickItem(window->getButtons(), id);
    GuiTestSession::settleWindows();
}

// Types into a field of the form as a person does: click, select all, type.
void deviceWindowTypeInto(FieldView* view, const std::u16string& text) {
    IWindow* edit = windowOfObject(view->getEdit());
    REQUIRE(edit);
    clickWindow(edit, Point(5, 5));
    view->getEdit()->setSelection(0, -1);
    typeText(text);
    GuiTestSession::settleWindows();
}

// Counts the router lists' fetches the window asks for.
int& routerFetches() {
    static int count = 0;
    return count;
}

RefPtr<IPaneContent> plainRouterTab(ClientSession*, IWindow* parent, uint32_t) {
    return new TextContent(parent, "Zorvanix", string());
}

void countFetch(IPaneContent*) {
    ++routerFetches();
}

}  // namespace

TEST_CASE("the device window of one device: its tabs, and the General tab as it shows") {
    SampleSession f;
    DeviceWindow* window = openDevices(f, {"gw-office"});
    TabbedPane* tabs = window->getForm()->getTabbedPane();
    REQUIRE(tabs->getTabCount() == 9);
    // A managed router that is no server of this system.
    for (int index = 0; index < 9; ++index) {
        CAPTURE(index);
        CHECK(tabs->isTabVisible(index) == (index != DeviceWindow::tabServer));
    }
    parkMouse();
    CHECK_SCREENSHOT_WITHOUT_CARET(window->getTopWindow()->getWindow(), "devicewindow-general");
}

TEST_CASE("several devices edited at once show General and Polling, and each command goes once per device") {
    SampleSession f;
    DeviceWindow* window = openDevices(f, {"gw-office", "gw-servers"});
    CHECK(window->getForm()->getTabbedPane()->getTabCount() == 2);
    deviceWindowClickButton(window, DeviceWindow::buttonReprobe);
    std::vector<std::string> sent = f.awaitRequests(0x80000003, 2);
    REQUIRE(sent.size() == 2);
    std::set<std::string> named;
    for (const std::string& line : sent)
        named.insert(requestFields(line)["sys-id"]);
    CHECK(named == std::set<std::string>{u32Hex(f.device("gw-office")->id), u32Hex(f.device("gw-servers")->id)});
}

TEST_CASE("several devices: a row whose values differ shows as mixed, not as an error, until the user changes it") {
    SampleSession f;
    DeviceWindow* window = openDevices(f, {"gw-office", "gw-servers"});
    ObjectForm* form = window->getForm();
    const Color red = Color::fromRgb(255, 0, 0);
    const Color plain(COLOR_WINDOWTEXT);
    // Both devices differ in name and addresses (shown empty, which alone
    // would be invalid) and share their DNS lookup.
    for (size_t member : {memberOffset(&BaseObject::name), memberOffset(&Device::addresses),
                          memberOffset(&Device::lookup)}) {
        CAPTURE(member);
        View* view = window->memberView(member);
        REQUIRE(view);
        CHECK(ViewForm::captionColor(form->captionOf(view)) == plain);
    }
    // No blinking caret in the picture: the focus on the buttons.
    window->getButtons()->getWindow()->setFocus();
    GuiTestSession::settleWindows();
    parkMouse();
    CHECK_SCREENSHOT(window->getTopWindow()->getWindow(), "devicewindow-several");
    // Typed and emptied again: now the user's empty name is an error.
    FieldView* name = static_cast<FieldView*>(window->memberView(memberOffset(&BaseObject::name)));
    deviceWindowTypeInto(name, u"x");
    pressKey(VK_BACK);
    GuiTestSession::settleWindows();
    CHECK(ViewForm::captionColor(form->captionOf(name)) == red);
}

TEST_CASE("the command buttons name the device by its id and send none of its settings") {
    SampleSession f;
    Device* device = f.device("gw-office");
    DeviceWindow* window = openDevices(f, {"gw-office"});
    const struct {
        int button;
        uint32_t code;
    } cases[] = {{DeviceWindow::buttonReprobe, 0x80000003}, {DeviceWindow::buttonAck, 0x80000004},
                 {DeviceWindow::buttonUnack, 0x80000005}, {DeviceWindow::buttonReboot, 0x80000009},
                 {DeviceWindow::buttonReconnect, 0x8000000A}};
    for (const auto& each : cases) {
        CAPTURE(each.code);
        f.skipRequests();
        deviceWindowClickButton(window, each.button);
        std::vector<std::string> sent = f.awaitRequests(each.code, 1);
        pumpFor(100);
        CHECK(f.requests(each.code).empty());
        REQUIRE(sent.size() == 1);
        Fields fields = requestFields(sent[0]);
        CHECK(fields["sys-id"] == u32Hex(device->id));
        CHECK(fields["sys-type"] == u32Hex(f.typeNumber("Device")));
        CHECK(fields.count("pwd") == 0);
        CHECK(fields.count("user") == 0);
        CHECK(fields.count("addresses") == 0);
    }
}

TEST_CASE("an untouched password sends no pwd; a typed one is sent once, even when it reads like the placeholder") {
    SampleSession f;
    Device* device = f.device("gw-office");
    DeviceWindow* window = openDevices(f, {"gw-office"});
    FieldView* password = window->getPasswordView();
    REQUIRE(password);
    CHECK(password->getEdit()->getText() == "hidden-entry-x");
    FieldView* user = window->getUserView();
    REQUIRE(user);

    // A change of another field.
    deviceWindowTypeInto(user, u"ops");
    deviceWindowClickButton(window, ObjectWindow::buttonApply);
    std::vector<std::string> changes = f.awaitRequests(4, 1);
    REQUIRE(changes.size() == 1);
    Fields fields = requestFields(changes[0]);
    CHECK(fields["user"] == textHex("ops"));
    CHECK(fields.count("pwd") == 0);
    CHECK(fields.count("passwordCopy") == 0);

    // The placeholder's own text, typed: a password all the same.
    deviceWindowTypeInto(password, u"hidden-entry-x");
    deviceWindowClickButton(window, ObjectWindow::buttonApply);
    changes = f.awaitRequests(4, 1);
    REQUIRE(changes.size() == 1);
    CHECK(requestFields(changes[0])["pwd"] == textHex("hidden-entry-x"));
    CHECK(requestFields(changes[0])["sys-id"] == u32Hex(device->id));
    REQUIRE(pumpUntil([&] { return !password->isChanged(); }));
    CHECK(password->getEdit()->getText() == "hidden-entry-x");

    // Sent once: the next change carries no password.
    deviceWindowTypeInto(user, u"ops2");
    deviceWindowClickButton(window, ObjectWindow::buttonApply);
    changes = f.awaitRequests(4, 1);
    REQUIRE(changes.size() == 1);
    CHECK(requestFields(changes[0]).count("pwd") == 0);
}

TEST_CASE("the Vesk tab connects securely to the device as a server, and a status push costs no reconnect or refetch") {
    // The device as a server of this system, on 127.0.0.2 with TLS.
    std::string embedded = scenario();
    embedded.insert(embedded.find('{') + 1, "\"tls\": true, ");
    TestServerProcess second(embedded, embeddedServerSecurePort, 120, "127.0.0.2");

    routerFetches() = 0;
    SampleSession f;
    // After the session's views: they register the real router tab.
    setDeviceRouterTabMaker(&plainRouterTab, &countFetch);
    Device* device = f.device("gw-office");
    uint32_t id = device->id;
    DeviceWindow* window = openDevices(f, {"gw-office"});
    DeviceServerTab* tab = window->getServerTab();
    REQUIRE(tab);
    CHECK(tab->connectCount() == 0);

    // Marked as a server with the second server's address: the push shows
    // the tab and connects it.
    f.serverChange("Device", id, [&](Message& message) {
        message.setBool("veskServer", true);
        Device changed;
        changed.addresses.push_back(0x0200007F);
        Message addresses;
        changed.Device::save(addresses, MASK_CONFIG);
        message.set("addresses", *addresses.find("addresses"));
    });
    REQUIRE(pumpUntil([&] { return tab->getSession()->state() == SessionConnected; }, 15000));
    CHECK(window->getForm()->getTabbedPane()->isTabVisible(DeviceWindow::tabServer));
    CHECK(tab->connectCount() == 1);
    CHECK(second.records("login").size() + second.records("connect").size() >= 1);
    size_t secondConnects = second.records("connect").size();
    int fetchesBefore = routerFetches();

    // Status pushes: neither the tab nor the router lists follow them.
    for (uint32_t status : {3u, 1u}) {
        f.serverChange("Device", id, [&](Message& message) {
            message.setU32("status", status);
            message.setU32("servicesDown", status == 3 ? 2 : 0);
        });
        pumpFor(200);
    }
    CHECK(f.devices->find(id) != nullptr);
    CHECK(static_cast<Device*>(f.devices->find(id))->status == DeviceStatus::up);
    CHECK(tab->connectCount() == 1);
    CHECK(second.records("connect").size() == secondConnects);
    CHECK(routerFetches() == fetchesBefore);

    // A changed user is a new login: connects again, and the router lists
    // fetch again.
    f.serverChange("Device", id, [&](Message& message) { message.setString("user", "operator"); });
    REQUIRE(pumpUntil([&] { return tab->connectCount() == 2; }));
    CHECK(routerFetches() == fetchesBefore + 1);

    // No longer a server: the tab hides and its session ends.
    f.serverChange("Device", id, [&](Message& message) { message.setBool("veskServer", false); });
    REQUIRE(pumpUntil([&] { return tab->getSession()->state() == SessionDisconnected; }));
    CHECK_FALSE(window->getForm()->getTabbedPane()->isTabVisible(DeviceWindow::tabServer));
    setDeviceTabMakers(DeviceTabMakers{nullptr, nullptr, nullptr, nullptr});
}

TEST_CASE("opening a device window asks each table at most once") {
    SampleSession f;
    f.skipRequests();
    openDevices(f, {"gw-office"});
    pumpFor(500);
    std::map<std::string, int> subscribes;
    for (const std::string& line : f.requests()) {
        std::string command = recordValue(line, "cmd");
        // Subscriptions and full reads of object tables and of the outage
        // table.
        if (command == "8" || command == "1" || command == "12")
            ++subscribes[command + " " + recordValue(line, "type")];
    }
    for (const auto& each : subscribes) {
        CAPTURE(each.first);
        CHECK(each.second <= 1);
    }
}

TEST_CASE("the device window's tables show every column's title whole and fill their width") {
    SampleSession f;
    DeviceWindow* window = openDevices(f, {"gw-office"});
    TabbedPane* tabs = window->getForm()->getTabbedPane();
    size_t tables = 0;
    for (int index = 0; index < int(tabs->getTabCount()); ++index) {
        CAPTURE(index);
        tabs->setActive(index);
        GuiTestSession::settleWindows();
        tables += windowSizesCheckColumns(window->getTopWindow()->getWindow()->getHandle());
    }
    CHECK(tables >= 4);
}

TEST_CASE("the Outages tab lists the device's outages and Remove Resolved, confirmed, leaves the lasting ones") {
    SampleSession f;
    Device* device = f.device("gw-office");
    DeviceWindow* window = openDevices(f, {"gw-office"});
    OutageList* outages = window->getOutages();
    REQUIRE(outages);
    OutageQuery* query = outages->getQuery();
    REQUIRE(pumpUntil([&] { return !query->loading(); }, 10000));
    size_t resolved = 0;
    size_t lasting = 0;
    for (BaseObject* at = query->next(nullptr); at; at = query->next(at)) {
        OutageRecord* record = static_cast<OutageRecord*>(at);
        CHECK(record->deviceID == device->id);
        (record->status == 0 ? resolved : lasting) += 1;
    }
    REQUIRE(resolved > 0);

    TabbedPane* tabs = window->getForm()->getTabbedPane();
    clickWindow(tabs->getWindow(), centre(tabs->getStrip().rects[DeviceWindow::tabOutages]));
    GuiTestSession::settleWindows();
    REQUIRE(tabs->getActive() == DeviceWindow::tabOutages);
    ButtonBar* bar = outages->getTable()->getMainBar();
    // The server asks removals to be confirmed: a box over the device's
    // window; No (Tab to Yes, Tab to No, Enter) removes nothing, Yes
    // (Enter, the default) removes.
    HWND frame = window->getTopWindow()->getWindow()->getHandle();
    auto question = [] { return FindWindowW(nullptr, L"Confirm Outage Remove Resolved"); };
    clickItem(bar, OutageList::commandRemoveResolved);
    REQUIRE(pumpUntil([&] { return question() && IsWindowVisible(question()); }));
    CHECK(GetWindow(question(), GW_OWNER) == frame);
    pressKey(VK_TAB);
    pressKey(VK_TAB);
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return !question(); }));
    pumpFor(200);
    CHECK(f.server.records("dbRemoveResolved").empty());
    clickItem(bar, OutageList::commandRemoveResolved);
    REQUIRE(pumpUntil([&] { return question() && IsWindowVisible(question()); }));
    pressKey(VK_RETURN);
    REQUIRE(pumpUntil([&] { return query->size() == lasting; }, 5000));
    std::vector<std::string> removals = f.server.records("dbRemoveResolved");
    REQUIRE(removals.size() == 1);
    CHECK(recordValue(removals[0], "scope") == "1");
    CHECK(recordValue(removals[0], "id") == std::to_string(device->id));
    CHECK(recordValue(removals[0], "removed") == std::to_string(resolved));
}

TEST_CASE("an outage's row menu offers Service Settings after the device entries and opens the outage's service") {
    SampleSession f;
    DeviceWindow* window = openDevices(f, {"gw-office"});
    OutageList* outages = window->getOutages();
    REQUIRE(outages);
    REQUIRE(pumpUntil([&] { return !outages->getQuery()->loading(); }, 10000));
    TabbedPane* tabs = window->getForm()->getTabbedPane();
    clickWindow(tabs->getWindow(), centre(tabs->getStrip().rects[DeviceWindow::tabOutages]));
    GuiTestSession::settleWindows();
    Table* table = outages->getTable()->getTable();
    REQUIRE(pumpUntil([&] { return table->getRowCount() > 0; }));

    RefPtr<IMenu> menu;
    RefPtr<Subscription> listening = subscribe(
        table->getContextMenuEvent(), eventFunction<MenuEvent>([&](MenuEvent* event) { menu = event->getMenu(); }));
    RefPtr<MenuTyping> typing = typeInMenu({VK_ESCAPE}, 40);
    Rect row = table->rowRect(table->firstRow());
    clickWindow(table->getWindow(), Point(40, (row.top + row.bottom) / 2), MouseButton::right);
    REQUIRE(pumpUntil([&] { return menu != nullptr; }));
    std::vector<std::string> entries;
    for (int at = 0; at < GetMenuItemCount(menu->getHandle()); ++at) {
        wchar_t entry[128] = {};
        GetMenuStringW(menu->getHandle(), UINT(at), entry, 128, MF_BYPOSITION);
        entries.push_back(wideToUtf8(reinterpret_cast<const char16_t*>(entry)).c_str());
    }
    auto position = [&](const char* text) { return std::find(entries.begin(), entries.end(), text) - entries.begin(); };
    CHECK(position("Device Settings") < position("Service Settings"));
    REQUIRE(position("Service Settings") < ptrdiff_t(entries.size()));
    listening = nullptr;
    GuiTestSession::settleWindows();

    // The choice reaches the list, which opens the service of the row.
    WindowSettings* editors = f.session->windowSettings();
    size_t before = editors->windowCount();
    MenuChoice choice(OutageList::commandServiceSettings, 0, 0);
    RefPtr<Dependee> chosen = table->getMenuCommandEvent();
    chosen->fire(&choice);
    CHECK(pumpUntil([&] { return editors->windowCount() == before + 1; }));
}

TEST_CASE("the History tab charts the device's services that have a data source, filling its page as the window "
          "grows and shrinks") {
    DrawnCharts drawn;
    SampleSession f;
    AMirror* sources = getMirror<DataSource>(f.registry);
    REQUIRE(f.harness.runUntil([&] { return sources->isLoaded() && f.services->isLoaded(); }));
    Device* device = f.device("gw-office");
    Service* ping = nullptr;
    for (BaseObject* at = f.services->next(nullptr); at && !ping; at = f.services->next(at))
        if (static_cast<Service*>(at)->deviceID == device->id)
            ping = static_cast<Service*>(at);
    REQUIRE(ping);
    uint32_t source = named(sources, "gw-office ping")->getId();
    f.serverChange("Service", ping->getId(), [&](Message& m) { m.setU32("dataSourceID", source); });

    DeviceWindow* window = openDevices(f, {"gw-office"});
    TabbedPane* tabs = window->getForm()->getTabbedPane();
    clickWindow(tabs->getWindow(), centre(tabs->getStrip().rects[DeviceWindow::tabHistory]));
    GuiTestSession::settleWindows();
    REQUIRE(tabs->getActive() == DeviceWindow::tabHistory);
    auto* pane = static_cast<ChartPane*>(window->getHistory());
    REQUIRE(pane);
    auto* stack = static_cast<ChartStack*>(pane->drawer());
    REQUIRE(pumpUntil([&] { return stack->chartCount() == 1; }, 10000));
    ChartCanvas* canvas = pane->canvas();
    REQUIRE(pumpUntil([&] { return canvas->paintCount() > 0 && stack->getPlotRect() != Rect(); }, 10000));

    // The canvas takes the page's whole width and most of its height (the
    // toolbar above it), the plot nearly the canvas's width.
    auto fillsPage = [&] {
        Rect page = tabs->getWindow()->getClientRect();
        Rect shown = canvas->getWindow()->getClientRect();
        Rect plot = stack->getPlotRect();
        INFO("page " << page.width() << " x " << page.height() << ", canvas " << shown.width() << " x "
                     << shown.height() << ", plot " << plot.width());
        CHECK(shown.width() >= page.width() - 12);
        CHECK(shown.height() >= page.height() - 120);
        CHECK(plot.width() >= shown.width() - 150);
        return shown.width();
    };
    fillsPage();
    // The canvas grows and shrinks with the window, as far as the screen and
    // the window's least size let it.
    IWindow* top = window->getTopWindow()->getWindow();
    auto resize = [&](int width, int height) {
        int before = top->getRect().width();
        int canvasBefore = canvas->getWindow()->getClientRect().width();
        unsigned paints = canvas->paintCount();
        top->setRect(nullptr, Rect(10, 10, width, height), 0);
        top->layout();
        GuiTestSession::settleWindows();
        int grown = top->getRect().width() - before;
        REQUIRE(pumpUntil([&] { return canvas->paintCount() > paints; }, 5000));
        CHECK(std::abs(fillsPage() - canvasBefore - grown) <= 4);
        return grown;
    };
    CHECK(resize(GetSystemMetrics(SM_CXSCREEN) + 200, GetSystemMetrics(SM_CYSCREEN)) >= 300);
    CHECK(resize(300, 200) <= -300);
}

TEST_CASE("the Snmp Profile choice tells the server's default from a profile of the same name") {
    SampleSession f;
    DeviceWindow* window = openDeviceWindow(f, "gw-office");
    auto* choice = static_cast<ComboView*>(window->memberView(memberOffset(&Device::snmpProfileID)));
    REQUIRE(choice);
    HWND box = choice->getComboBox()->getWindow()->getHandle();
    std::vector<std::string> shown;
    for (int at = 0; at < int(SendMessageW(box, CB_GETCOUNT, 0, 0)); ++at) {
        wchar_t item[128] = {};
        SendMessageW(box, CB_GETLBTEXT, WPARAM(at), LPARAM(item));
        std::string name;
        for (const wchar_t* c = item; *c; ++c)
            name += char(*c);
        shown.push_back(name);
    }
    // The sample's one profile is called "default", and the server's
    // configuration names it.
    CHECK(shown == std::vector<std::string>{"server default (default)", "default"});
}
