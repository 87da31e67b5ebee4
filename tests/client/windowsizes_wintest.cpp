// Editor and tool windows of the sample network open at least at the size
// their content needs, whatever size a window of their name was left at
// before: the title whole, the fields whole, a terminal's 80 x 24 cells and
// its frame; and within the screen's work area.

#include "gui/win32.h"

#include "samplesession.h"
#include "windowchecks.h"

#include "base/widestring.h"
#include "client/tools/terminalsession.h"
#include "gui/terminalview.h"
#include "client/shell/windowplacement.h"

#include <string>
#include <vector>

using namespace sample;

namespace {

// A window of the name was last left at this size (none: never opened).
struct WindowSizesRemembered {
    const char* name;
    Point size;
};

void windowSizesRemember(WindowSettings* tracker, const char* windowName, const Point& size) {
    Message placements;
    if (size != Point()) {
        // The same 44 bytes as the tracker keeps.
        WindowPlacementRecord record;
        record.normal = Rect(Point(60, 50), size);
        placements.set(windowName, encodeWindowPlacement(record));
    }
    Message state;
    state.setCompactMessage("window-placement", placements);
    tracker->loadState(state);
}

const WindowSizesRemembered windowSizesCases[] = {
    {"never opened before", Point()},
    {"left small before", Point(140, 110)},
    {"left large before", Point(900, 700)},
};

}  // namespace

TEST_CASE("the network editor opens with its title and its fields whole, whatever size it was left at") {
    // Opened from a list's window it has no minimise box: its title needs
    // less than its Name field.
    for (bool fromList : {false, true})
    for (const WindowSizesRemembered& c : windowSizesCases) {
        std::string what = std::string(c.name) + (fromList ? ", opened from a list" : "");
        INFO(what);
        SampleSession f;
        WindowSettings* tracker = f.session->windowSettings();
        windowSizesRemember(tracker, "Network", c.size);
        AMirror* networks = getMirror<Network>(f.registry);
        REQUIRE(networks);
        uint32_t id = named(networks, "Branch Office")->id;
        RefPtr<TopWindow> list = createTopWindow(nullptr, "Networks", nullptr, 0, 0, true, Point(300, 200));
        getObjectOpener(f.session.get())->openById(networks, id, fromList ? list.get() : nullptr);
        REQUIRE(pumpUntil([&] { return tracker->findOwner("Network", int(id)) != nullptr; }));
        RefPtr<IWindow> window = queryInterface<IWindow>(tracker->findOwner("Network", int(id)));
        REQUIRE(window);
        GuiTestSession::settleWindows();
        windowSizesCheckFrame(window->getHandle());
        windowSizesCheckEdits(window->getHandle());
        window->destroy();
        list->getWindow()->destroy();
        GuiTestSession::settleWindows();
    }
}

TEST_CASE("the built-in ping tool's editor opens with its whole title, whatever size it was left at") {
    for (const WindowSizesRemembered& c : windowSizesCases) {
        INFO(std::string(c.name));
        SampleSession f;
        WindowSettings* tracker = f.session->windowSettings();
        windowSizesRemember(tracker, "Tool", c.size);
        AMirror* tools = getMirror<Tool>(f.registry);
        REQUIRE(tools);
        uint32_t id = named(tools, "ping")->id;
        getObjectOpener(f.session.get())->openById(tools, id, nullptr);
        REQUIRE(pumpUntil([&] { return tracker->findOwner("Tool", int(id)) != nullptr; }));
        RefPtr<IWindow> window = queryInterface<IWindow>(tracker->findOwner("Tool", int(id)));
        REQUIRE(window);
        GuiTestSession::settleWindows();
        windowSizesCheckFrame(window->getHandle());
    }
}

TEST_CASE("a terminal window opens with its 80 x 24 cells whole, whatever size it was left at") {
    for (const WindowSizesRemembered& c : windowSizesCases) {
        INFO(std::string(c.name));
        SampleSession f;
        windowSizesRemember(f.session->windowSettings(), "terminal", c.size);
        RefPtr<TerminalSession> terminal =
            openTerminalSession(f.session.get(), f.device("gw-office"), TerminalKind::console, "", "", "");
        REQUIRE(terminal);
        GuiTestSession::settleWindows();
        IWindow* view = terminal->getView()->getWindow();
        Point cell = terminal->getView()->getCellSize();
        Rect area = view->getClientRect();
        INFO("cells of " << cell.x << " x " << cell.y << ", view " << area.width() << " x " << area.height());
        CHECK(area.width() >= 80 * cell.x);
        CHECK(area.height() >= 24 * cell.y);
        HWND frame = GetAncestor(view->getHandle(), GA_ROOT);
        windowSizesCheckFrame(frame);
    }
}
