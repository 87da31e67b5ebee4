// The client's lists opened narrow and maximised, over the sample network: the free width goes to the
// column a user reads as the row's main text (a name that was cut), not to a
// number or a note at the end; every other column keeps its own width, and
// the table's saved state keeps the name's own width, not the room the
// window gave it.

#include "samplesession.h"

#include "client/framework/objecttable.h"
#include "client/framework/panelwindow.h"
#include "client/session/routerrequests.h"
#include "client/views/devicewindow.h"
#include "client/framework/typelistwindow.h"
#include "client/views/mapviews.h"
#include "client/views/routerpanel.h"
#include "common/networktypes.h"
#include "common/routertypes.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/tabbedpane.h"
#include "gui/table.h"
#include "gui/tablecolumn.h"
#include "gui/tableheader.h"
#include "gui/tablerow.h"
#include "gui/window.h"

#include <functional>

using namespace sample;

namespace {

// A list a case shows: its frame and its table, the row with the long name
// shown.
struct ListColumnsShown {
    HWND frame = nullptr;
    Table* table = nullptr;
};

struct ListColumnsCase {
    const char* what;
    const char* mainTitle;
    // Opens the window and gives a row of its list the long name.
    std::function<ListColumnsShown(SampleSession&, const char* name)> open;
};

// Waits until the table shows the object's row with that name.
void listColumnsAwaitRow(Table* table, AMirror* mirror, uint32_t id, const char* name) {
    REQUIRE(pumpUntil([&] {
        table->reloadIfNeeded();
        BaseObject* object = mirror->find(id);
        return object && object->name == name && table->findRow(id) != nullptr;
    }));
    GuiTestSession::settleWindows();
}

// The first interface of the router "gw-office" in its device window's
// router tab, "Interface" (Name, Type, MTU and four rates, no notes).
ListColumnsShown listColumnsRouterInterfaces(SampleSession& f, const char* name) {
    uint32_t router = f.device("gw-office")->id;
    DeviceWindow* window = openDeviceWindow(f, router);
    auto* panel = static_cast<ZorvanixDevicePanel*>(window->getRouterTab());
    REQUIRE(panel);
    clickTab(window->getForm()->getTabbedPane(), DeviceWindow::tabRouter);
    clickTab(panel->tabs(), 0);
    AMirror* interfaces = routerInterfaceMirror(f.registry);
    REQUIRE(interfaces);
    uint32_t id = BaseObject::noId;
    REQUIRE(pumpUntil([&] {
        for (BaseObject* at = interfaces->next(nullptr); at; at = interfaces->next(at))
            if (static_cast<ZorvanixObject*>(at)->deviceID == router)
                id = at->id;
        return id != BaseObject::noId;
    }));
    f.serverChange("Zorvanix Interface", id, [&](Message& m) { m.setString("sys-name", name); });
    ListColumnsShown shown;
    shown.frame = window->getTopWindow()->getWindow()->getHandle();
    shown.table = panel->getList(0)->getTable()->getTable();
    listColumnsAwaitRow(shown.table, interfaces, id, name);
    return shown;
}

// The list of a type in a window of its own, as the root list opens it,
// with the object of that name renamed.
ListColumnsShown listColumnsTypeList(SampleSession& f, const char* typeName, const char* object,
                                     const char* name) {
    AMirror* mirror = f.registry->find(f.typeNumber(typeName));
    REQUIRE(mirror);
    REQUIRE(f.harness.runUntil([&] { return mirror->isLoaded(); }));
    uint32_t id = named(mirror, object)->id;
    f.serverChange(typeName, id, [&](Message& m) { m.setString("sys-name", name); });
    IPaneContent* content = openPanelWindow(f.session.get(), f.session->windowSettings(), nullptr,
                                            f.typeNumber(typeName));
    REQUIRE(content);
    ListColumnsShown shown;
    shown.table = static_cast<TypeListWindow*>(content)->getTable()->getTable();
    shown.frame = GetAncestor(shown.table->getWindow()->getHandle(), GA_ROOT);
    listColumnsAwaitRow(shown.table, mirror, id, name);
    return shown;
}

// The maps' list (Name, Devices, Down, Notes).
ListColumnsShown listColumnsMaps(SampleSession& f, const char* name) {
    return listColumnsTypeList(f, "Network Map", "Server Room", name);
}

// The device types' list (Name, Notes).
ListColumnsShown listColumnsDeviceTypes(SampleSession& f, const char* name) {
    return listColumnsTypeList(f, "Device Type", "Printer", name);
}

// The frame maximised by the platform, as its maximise box does; waits for
// the new size.
void listColumnsMaximise(HWND frame) {
    RECT before;
    REQUIRE(GetWindowRect(frame, &before));
    ShowWindow(frame, SW_MAXIMIZE);
    REQUIRE(pumpUntil([&] {
        RECT now;
        return IsZoomed(frame) && GetWindowRect(frame, &now) && now.right - now.left > before.right - before.left;
    }));
    GuiTestSession::settleWindows();
}

int listColumnsTextWidth(Table* table, const char* text) {
    RefPtr<DC> dc = createWindowDC(table->getWindow());
    REQUIRE(dc);
    dc->selectFont(getDefaultGuiFont());
    return dc->getTextSize(text).x;
}

}  // namespace

TEST_CASE("a widened list gives its free width to the main text, not to a number or a note at the end") {
    const char* longName = "uplink to the regional office over the leased fibre line";
    const ListColumnsCase cases[] = {
        {"a router's interfaces", "Name", &listColumnsRouterInterfaces},
        {"the maps", "Name", &listColumnsMaps},
        {"the device types", "Name", &listColumnsDeviceTypes},
    };
    MapViewsRegistration mapViews;
    SampleSession f;
    for (const ListColumnsCase& c : cases) {
        INFO(std::string(c.what));
        ListColumnsShown shown = c.open(f, longName);
        REQUIRE(shown.frame);
        // Opened narrow (at its least width), where the name is cut; then
        // maximised by the user.
        ShowWindow(shown.frame, SW_RESTORE);
        REQUIRE(MoveWindow(shown.frame, 20, 20, 640, 480, TRUE));
        GuiTestSession::settleWindows();
        listColumnsMaximise(shown.frame);

        TableHeader* header = shown.table->getHeader();
        TableColumn* main = nullptr;
        uint32_t mainIndex = 0;
        for (uint32_t i = header->firstUserColumn(); i < header->columnCount(); ++i) {
            TableColumn* column = header->column(i);
            if (!column->isVisible())
                continue;
            INFO("column " << std::string(column->getTitle().c_str()) << " of " << column->getWidth() << " pixels, its own "
                           << column->getOwnWidth());
            if (column->getTitle() == c.mainTitle) {
                main = column;
                mainIndex = i - header->firstUserColumn();
            } else {
                // A number keeps its natural width, beside its neighbours.
                CHECK(column->getWidth() == column->getOwnWidth());
            }
        }
        REQUIRE(main);
        INFO("the name column " << main->getWidth() << " pixels, its own " << main->getOwnWidth());
        CHECK(main->getWidth() > main->getOwnWidth());
        CHECK(main->getWidth() >= listColumnsTextWidth(shown.table, longName) + 4);
        // The columns reach the table's right edge.
        CHECK(header->visibleWidth() >= shown.table->getWindow()->getClientRect().width());

        // What the table keeps for the next time is the name's own width.
        Message state;
        shown.table->saveState(state);
        std::vector<uint32_t> saved;
        for (uint32_t width : state.getU32Array("table-column-widths"))
            saved.push_back(width);
        REQUIRE(mainIndex < saved.size());
        CHECK(saved[mainIndex] == uint32_t(main->getOwnWidth()));
        CHECK(saved[mainIndex] < uint32_t(main->getWidth()));
        windowFromHandle(shown.frame)->close();
        GuiTestSession::settleWindows();
    }
}
