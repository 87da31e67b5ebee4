// The settings windows of maps, map elements and discovery jobs on the test
// server: the tabs of one map and of several, a new map's and a new job's
// defaults from the configuration, and the element windows of a static
// item and of a link as they show; the Save dialog of the outages' Print
// takes the keyboard.

#include "mapeditorfixture.h"
#include "filedialoginput.h"
#include "drawncharts.h"

#include "base/objectinterface.h"
#include "client/framework/formfield.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/sessionopener.h"
#include "client/framework/trackselectwithcombo.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "client/views/chartslots.h"
#include "client/views/discoverysettings.h"
#include "client/views/mapsettings.h"
#include "client/views/mapviews.h"
#include "client/views/outagelist.h"
#include "client/framework/objecttable.h"
#include "gui/buttonbar.h"
#include "client/views/viewcharts.h"
#include "common/config.h"
#include "gui/checkview.h"
#include "gui/tabbedpane.h"
#include "gui/windowsettings.h"

#include <doctest/doctest.h>

using namespace editortest;

namespace {

// The office with a second map, a configuration's map and discovery
// defaults, and a discovery job of the office.
std::string mapSettingsOffice() {
    std::string network = officeNetwork();
    std::string objects = R"("objects": {)";
    std::string added = R"("Server Configuration": [{"sys-id": 950, "sys-name": "Server Configuration",
        "probeInterval": 120, "probeTimeout": 7, "probeDownCount": 4, "mapUpColor": 65280, "mapDownCompleteColor": 255, "mapDeviceLabel": "[Device.Name]", "mapLinkThickness": 3,
        "discoverInterval": 7200, "discoverMode": 1, "discoverSkipProbes": {"u32s": [5, 6]}}],
      "Discover Info": [{"sys-id": 960, "sys-name": "", "netMapID": 500, "scanning": false},
                        {"sys-id": 961, "sys-name": "", "netMapID": 501, "scanning": false}],
      )";
    network.insert(network.find(objects) + objects.size(), added);
    std::string maps = R"("Network Map": [)";
    network.insert(network.find(maps) + maps.size(), R"({"sys-id": 501, "sys-name": "Lab", "status": 1,
        "probeInterval": 60, "probeTimeout": 5, "probeDownCount": 3, "devicesCount": 6, "devicesUp": 3, "devicesDown": 1, "devicesAcked": 2},)");
    return network;
}

BOOL CALLBACK countWindow(HWND, LPARAM counted) {
    ++*reinterpret_cast<int*>(counted);
    return TRUE;
}

template <class Window>
Window* openEditor(EditorServer& server, const char* typeName, AMirror* mirror, const vector<uint32_t>& ids) {
    getObjectOpener(server.session)->openByIds(mirror, ids, nullptr);
    WindowSettings* tracker = server.session->windowSettings();
    REQUIRE(pumpUntil([&] { return tracker->findOwner(typeName, int(ids[0])) != nullptr; }, 5000));
    Window* window = static_cast<Window*>(tracker->findOwner(typeName, int(ids[0])));
    GuiTestSession::settleWindows();
    return window;
}

}  // namespace

TEST_CASE("Map settings: one stored map has its status, scans and outages; two maps at once do not") {
    MapViewsRegistration views;
    EditorServer office(mapSettingsOffice());
    AMirror* maps = getMirror<NetworkMap>(office.session->registry());
    MapSettingsWindow* one = openEditor<MapSettingsWindow>(office, "Network Map", maps, vector<uint32_t>{500});
    TabbedPane* tabs = one->getForm()->getTabbedPane();
    // General, Auto Scan, Polling, Outages, Appearance, Background.
    CHECK(tabs->getTabCount() == 6);
    CHECK(one->getDevicePie());
    one->getTopWindow()->getWindow()->destroy();
    GuiTestSession::settleWindows();

    MapSettingsWindow* two = openEditor<MapSettingsWindow>(office, "Network Map", maps, vector<uint32_t>{500, 501});
    CHECK(two->getForm()->getTabbedPane()->getTabCount() == 4);
    CHECK(two->getDevicePie() == nullptr);
}

TEST_CASE("Map settings: only the first tab's rows are made; another tab's when it is first shown, as stored") {
    MapViewsRegistration views;
    std::string network = mapSettingsOffice();
    std::string lab = R"("sys-name": "Lab",)";
    network.insert(network.find(lab) + lab.size(), R"( "imageTile": true, "probeEnabled": false,)");
    EditorServer office(network);
    AMirror* maps = getMirror<NetworkMap>(office.session->registry());
    MapSettingsWindow* window = openEditor<MapSettingsWindow>(office, "Network Map", maps, vector<uint32_t>{501});
    TabbedPane* tabs = window->getForm()->getTabbedPane();
    REQUIRE(tabs->getTabCount() == 6);
    auto windowCount = [&] {
        int count = 0;
        EnumChildWindows(window->getTopWindow()->getWindow()->getHandle(), countWindow, LPARAM(&count));
        return count;
    };
    int first = windowCount();
    // It opens at the General page's size, not the whole screen's height.
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    CHECK(window->getTopWindow()->getWindow()->getRect().height() < (work.bottom - work.top) / 2);
    CHECK(window->memberView(memberOffset(&BaseObject::name)));
    CHECK_FALSE(window->memberView(memberOffset(&NetworkMap::probeEnabled)));
    CHECK_FALSE(window->memberView(memberOffset(&NetworkMap::upColor)));
    CHECK_FALSE(window->memberView(memberOffset(&NetworkMap::imageTile)));

    // General, Auto Scan, Polling, Outages, Appearance, Background: each
    // page's rows come as it is shown, showing the map's values.
    tabs->setActive(2);
    View* enabled = window->memberView(memberOffset(&NetworkMap::probeEnabled));
    REQUIRE(enabled);
    CHECK_FALSE(static_cast<CheckView*>(enabled)->getValue());
    tabs->setActive(5);
    View* tile = window->memberView(memberOffset(&NetworkMap::imageTile));
    REQUIRE(tile);
    CHECK(static_cast<CheckView*>(tile)->getValue());
    tabs->setActive(4);
    CHECK(window->memberView(memberOffset(&NetworkMap::upColor)));
    int all = windowCount();
    // The appearance alone is most of the window.
    CHECK(first * 2 < all);
    // Shown again, a page is not made twice; nothing reads as changed.
    tabs->setActive(2);
    tabs->setActive(4);
    CHECK(windowCount() == all);
    CHECK_FALSE(window->getForm()->isChanged());
    window->getTopWindow()->getWindow()->destroy();
    GuiTestSession::settleWindows();
}

TEST_CASE("Map settings: the Devices pie shows the map's device counts in the configuration's colours") {
    MapViewsRegistration views;
    DrawnCharts drawn;
    EditorServer office(mapSettingsOffice());
    AMirror* maps = getMirror<NetworkMap>(office.session->registry());
    MapSettingsWindow* lab = openEditor<MapSettingsWindow>(office, "Network Map", maps, vector<uint32_t>{501});
    REQUIRE(lab->getDevicePie());
    parkMouse();
    GuiTestSession::settleWindows();
    // The pie's own window (the editor is taller than the screen).
    IWindow* pie = queryInterface<IWindow>(lab->getDevicePie());
    REQUIRE(pie);
    CHECK_SCREENSHOT(pie, "mapsettings-devices-pie");
    lab->getTopWindow()->getWindow()->destroy();
    GuiTestSession::settleWindows();
}

TEST_CASE("Map settings: a new map takes the configuration's colours, labels and thickness, their flags clear") {
    MapViewsRegistration views;
    EditorServer office(mapSettingsOffice());
    AMirror* maps = getMirror<NetworkMap>(office.session->registry());
    RefPtr<NetworkMap> fresh = static_cast<NetworkMap*>(maps->createObject().get());
    RefPtr<ObjectArray> objects = new ObjectArray;
    objects->add(fresh.get());
    RefPtr<MapSettingsWindow> window = new MapSettingsWindow(office.session, nullptr, maps, objects);
    NetworkMap* working = static_cast<NetworkMap*>(window->getEdit()->getWorkingCopy());
    CHECK(working->upColor == 65280);
    CHECK(working->downCompleteColor == 255);
    CHECK_FALSE(working->useUpColor);
    CHECK_FALSE(working->useDownCompleteColor);
    CHECK(std::string(working->deviceLabel.c_str()) == "[Device.Name]");
    CHECK(working->linkThickness == 3);
    // Polled as the server polls a map it makes: 0 is no value these rows
    // take, and Ok would be refused.
    CHECK(working->probeInterval == 120);
    CHECK(working->probeTimeout == 7);
    CHECK(working->probeDownCount == 4);
    CHECK(window->getForm()->getErrorText() == "");
    CHECK(window->getForm()->getTabbedPane()->getTabCount() == 4);
    window->getTopWindow()->getWindow()->destroy();
}

TEST_CASE("Map settings: a bad value in a slider row is named and greys Ok and Apply; a refused Ok shows its tab") {
    MapViewsRegistration views;
    EditorServer office(mapSettingsOffice());
    AMirror* maps = getMirror<NetworkMap>(office.session->registry());
    MapSettingsWindow* window = openEditor<MapSettingsWindow>(office, "Network Map", maps, vector<uint32_t>{501});
    TabbedPane* tabs = window->getForm()->getTabbedPane();
    CHECK(window->getStatusText() == "");
    CHECK(window->getButtons()->isItemEnabled(ObjectWindow::buttonOk));
    const int polling = 2;
    clickTab(tabs, polling);
    auto* interval = static_cast<FormField*>(window->memberView(memberOffset(&NetworkMap::probeInterval)));
    REQUIRE(interval);
    IWindow* box = queryInterface<IWindow>(
        static_cast<TrackSelectWithCombo*>(interval->getControl())->getCombo()->getComboBox());
    REQUIRE(box);
    clickWindow(box, Point(5, 5));
    box->send(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    typeText(u"abc");
    GuiTestSession::settleWindows();
    const std::string said = "Error in Probe Interval - time interval in range [00:00:01;24:00:00] expected";
    REQUIRE(pumpUntil([&] { return std::string(window->getStatusText().c_str()) == said; }));
    CHECK_FALSE(window->getButtons()->isItemEnabled(ObjectWindow::buttonOk));
    CHECK_FALSE(window->getButtons()->isItemEnabled(ObjectWindow::buttonApply));

    // Looking at another tab, an Ok (one that came before its button greyed)
    // sends nothing, shows the row's tab and says which row.
    clickTab(tabs, 0);
    // Nothing applied: a late record of the window's opening (its queries)
    // may still come beside load.
    size_t before = office.applied().size();
    window->ok();
    CHECK(tabs->getActive() == polling);
    CHECK(std::string(window->getStatusText().c_str()) == said);
    pumpFor(300);
    CHECK(office.applied().size() == before);
    CHECK_FALSE(window->isClosed());
    window->getTopWindow()->getWindow()->destroy();
    GuiTestSession::settleWindows();
}

TEST_CASE("Discovery job: a new one takes the configuration's discovery defaults") {
    MapViewsRegistration views;
    EditorServer office(mapSettingsOffice());
    AMirror* jobs = getMirror<DiscoverInfo>(office.session->registry());
    RefPtr<DiscoverInfo> fresh = static_cast<DiscoverInfo*>(jobs->createObject().get());
    RefPtr<ObjectArray> objects = new ObjectArray;
    objects->add(fresh.get());
    RefPtr<MapDiscoveryPanel> window = new MapDiscoveryPanel(office.session, nullptr, jobs, objects);
    DiscoverInfo* working = static_cast<DiscoverInfo*>(window->getEdit()->getWorkingCopy());
    CHECK(working->interval == 7200);
    CHECK(working->mode == DiscoverMode::reliable);
    CHECK(working->probeIDs == vector<uint32_t>{5, 6});
    // General, Services, Device Types, Advanced.
    CHECK(window->getForm()->getTabbedPane()->getTabCount() == 4);
    window->getTopWindow()->getWindow()->destroy();
}

TEST_CASE("Element appearance: a static item's plain label; a link's thickness and link colours") {
    MapViewsRegistration views;
    EditorServer office(mapSettingsOffice());
    AMirror* elements = getMirror<NetworkMapElement>(office.session->registry());
    MapElementAppearancePanel* note =
        openEditor<MapElementAppearancePanel>(office, "Network Map Element", elements, vector<uint32_t>{staticNode});
    IWindow* noteWindow = note->getTopWindow()->getWindow();
    noteWindow->setRect(nullptr, Rect(10, 10, 560, 700), 0);
    noteWindow->layout();
    parkMouse();
    CHECK_SCREENSHOT(noteWindow, "mapelement-static");
    MapElementAppearancePanel* link = openEditor<MapElementAppearancePanel>(office, "Network Map Element", elements,
                                                                            vector<uint32_t>{routerSwitchLink});
    IWindow* linkWindow = link->getTopWindow()->getWindow();
    linkWindow->setRect(nullptr, Rect(10, 10, 560, 700), 0);
    linkWindow->layout();
    parkMouse();
    CHECK_SCREENSHOT(linkWindow, "mapelement-link");
}

TEST_CASE("Map settings: the Save dialog of the outages' Print takes the keys typed, not the window behind") {
    MapViewsRegistration views;
    EditorServer office(mapSettingsOffice());
    AMirror* maps = getMirror<NetworkMap>(office.session->registry());
    // Print by its button, and by P in the table.
    for (bool byKey : {false, true}) {
        CAPTURE(byKey);
        MapSettingsWindow* window = openEditor<MapSettingsWindow>(office, "Network Map", maps, vector<uint32_t>{500});
        HWND frame = window->getTopWindow()->getWindow()->getHandle();
        SetForegroundWindow(frame);
        REQUIRE(pumpUntil([&] { return GetForegroundWindow() == frame; }));
        parkMouse();
        // General, Auto Scan, Polling, Outages: the user clicks its header.
        TabbedPane* tabs = window->getForm()->getTabbedPane();
        const Rect& header = tabs->getStrip().rects[3];
        clickWindow(tabs->getWindow(), Point((header.left + header.right) / 2, (header.top + header.bottom) / 2));
        REQUIRE(tabs->getActive() == 3);
        GuiTestSession::settleWindows();
        OutageList* outages = static_cast<OutageList*>(window->getOutages());
        REQUIRE(outages);
        ObjectTable* table = outages->getTable();
        if (byKey) {
            IWindow* rows = table->getTable()->getWindow();
            clickWindow(rows, Point(20, rows->getClientRect().bottom - 5));
            REQUIRE(pumpUntil([&] { return rows->hasFocus(); }));
            pressKey('P');
        } else {
            ButtonBar* bar = table->getMainBar();
            Rect item = bar->getItemRect(ObjectTable::commandPrint);
            clickWindow(bar->getWindow(), Point((item.left + item.right) / 2, (item.top + item.bottom) / 2));
        }
        HWND dialog = filedialoginput::waitForDialog(L"Save Portable Document Format");
        REQUIRE(dialog);
        HWND name = filedialoginput::fileNameField(dialog);
        CHECK(pumpUntil([&] { return GetForegroundWindow() == dialog; }, 5000));
        typeText(u"typed");
        CHECK(pumpUntil([&] { return filedialoginput::windowText(name) == "typed"; }, 5000));
        filedialoginput::clickItem(dialog, IDCANCEL);
        CHECK(filedialoginput::waitUntilGone(dialog));
        CHECK_FALSE(window->getForm()->isChanged());
        window->getTopWindow()->getWindow()->destroy();
        GuiTestSession::settleWindows();
    }
}
