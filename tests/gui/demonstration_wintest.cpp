// A small window assembled from the toolkit's parts as the program builds
// its windows: a frame with a tool row, a lamp view with a tooltip, a form
// in a grid and a status row, and a menu from a button. Checked against
// golden pictures with its tooltip shown and with its menu open.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "base/widestring.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/menu.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/tooltip.h"
#include "gui/topwindow.h"
#include "gui/windoweventregistry.h"

#include "guiinput.h"
#include "screenshot.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

// The owner of a system control with a fixed size, in the GUI font.
class Control : public WindowOwner {
public:
    Control(IBase* parent, const char* className, const char* text, uint32_t style, Point size) : size(size) {
        window = createWindow(parent, this, className, text, WS_CHILD | WS_VISIBLE | style, 0);
        if (window)
            window->setFont(getDefaultGuiFont());
    }
    Point getPreferredSize(int maxWidth, int maxHeight) override { return size; }

private:
    Point size;
};

// Two status lamps drawn with cairo and the lamp icons; the first one
// explains itself in a tooltip.
class LampView : public WindowOwner {
public:
    explicit LampView(IBase* parent) {
        window = createCanvasWindow(parent, this,
                                    CanvasWindowArgs(WS_CHILD | WS_VISIBLE).exStyle(WS_EX_STATICEDGE).arrowCursor());
    }
    Point getPreferredSize(int maxWidth, int maxHeight) override {
        return maxWidth == 0 ? Point(96, 60) : Point(96, 16384);
    }
    RefPtr<IWindow> createTooltip(Point point) override {
        return firstLamp().contains(point) ? ::createTooltip("Router: up since 08:00") : nullptr;
    }
    bool onMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
        if (message == WM_ERASEBKGND) {
            *result = 1;
            return true;
        }
        if (message != WM_PAINT)
            return false;
        RefPtr<DC> paint = createPaintDC(window);
        Rect client = window->getClientRect();
        CairoCanvas canvas(paint, client);
        cairo_t* cr = canvas.cairo();
        setSourceColor(cr, Color(COLOR_WINDOW));
        cairo_paint(cr);
        setSourceColor(cr, Color::fromRgb(0x33, 0x66, 0x99));
        cairo_rectangle(cr, 0, 0, client.width(), 22);
        cairo_fill(cr);
        DC* gdi = canvas.gdi();
        gdi->selectFont(getDefaultGuiFont());
        gdi->setBkMode(TRANSPARENT);
        gdi->setTextColor(Color::fromRgb(255, 255, 255));
        gdi->textOut(6, 4, "Devices");
        gdi->setTextColor(Color(COLOR_WINDOWTEXT));
        gdi->drawIcon(8, 32, getResourceCache()->getIcon(202), 0);
        gdi->textOut(28, 33, "router");
        gdi->drawIcon(8, 56, getResourceCache()->getIcon(201), 0);
        gdi->textOut(28, 57, "switch");
        *result = 0;
        return true;
    }
    static Rect firstLamp() { return Rect(4, 28, 90, 50); }
};

struct Demonstration {
    RefPtr<TopWindow> frame;
    RefPtr<FlowPane> tools;
    RefPtr<GridPane> form;
    RefPtr<PairPane> status;
    RefPtr<LampView> lamps;
    std::vector<RefPtr<Control>> controls;
    RefPtr<IMenu> menu;
    RefPtr<IBase> pendingMenu;
    RefPtr<Subscription> actionsClicked;
    std::vector<int> chosen;

    Demonstration() {
        frame = createTopWindow(nullptr, "Demonstration", getResourceCache()->getIcon(202), 6, 6, true,
                                Point(460, 300));
        frame->setMargins(Rect(6, 6, 6, 6));
        tools = createFlowPane(frame, FlowPaneArgs().spacing(4).noStretch());
        add(tools, "BUTTON", "Open", WS_TABSTOP | BS_PUSHBUTTON, Point(72, 24));
        IWindow* actions = add(tools, "BUTTON", "Actions...", WS_TABSTOP | BS_PUSHBUTTON, Point(72, 24));
        lamps = new LampView(frame);
        form = createGridPane(frame, GridPaneArgs().gaps(6, 6));
        form->setColumns(2);
        const char* const fields[][2] = {{"Name:", "router-1"}, {"Address:", "10.0.0.1"}, {"Kind:", "Router"}};
        for (const auto& field : fields) {
            add(form, "STATIC", field[0], SS_LEFT, Point(70, 20));
            add(form, "EDIT", field[1], WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, Point(150, 22));
        }
        status = createPairPane(frame, 4);
        add(status, "STATIC", "3 devices", SS_LEFT, Point(120, 18));
        add(status, "STATIC", "|", SS_CENTER, Point(8, 18));
        add(status, "STATIC", "Connected", SS_RIGHT, Point(120, 18));
        frame->setTop(tools);
        frame->setLeft(lamps);
        frame->setCenter(form);
        frame->setBottom(status);

        menu = createPopupMenu();
        menu->addItem(1, "Open", false);
        menu->addItem(2, "Rename", false);
        menu->addSeparator(3);
        RefPtr<IMenu> show = createPopupMenu();
        show->addItem(41, "On its map", false);
        show->addItem(42, "In the list", false);
        menu->addSubmenu(4, "Show", show, nullptr);
        menu->addItem(5, "Watched", true);
        menu->addItem(6, "Remove", false);
        menu->enableItem(6, false);
        actionsClicked = subscribe(getWindowEventRegistry()->getEvent(actions, WM_COMMAND, BN_CLICKED),
                                   new FunctionListener([this, actions](IEvent*) {
                                       Rect button = actions->getRect();
                                       Point below = actions->getParent()->clientToScreen(
                                           Point(button.left, button.bottom));
                                       pendingMenu = showPopupMenu(
                                           menu, eventFunction<MenuChoice>([this](MenuChoice* event) {
                                               chosen.push_back(event->getId());
                                           }),
                                           below, 0);
                                   }));
    }
    ~Demonstration() {
        if (IWindow* window = frame->getWindow())
            window->destroy();
    }
    IWindow* add(IBase* parent, const char* className, const char* text, uint32_t style, Point size) {
        controls.push_back(new Control(parent, className, text, style, size));
        return controls.back()->getWindow();
    }
    IWindow* window() const { return frame->getWindow(); }
};

// A popup menu window (the class "#32768") shows. Found by walking the
// top-level windows: FindWindowW with that class name faults inside Wine
// (handled there, but the test's crash handler sees it).
bool menuOpen() {
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (wideToUtf8(reinterpret_cast<const char16_t*>(name), -1) == "#32768" && IsWindowVisible(window))
            return true;
    }
    return false;
}

}  // namespace

TEST_CASE("A frame of panes with a tooltip and a menu looks as it should") {
    GuiTestSession session;
    Demonstration demonstration;
    IWindow* window = demonstration.window();
    REQUIRE(window);
    window->setRect(nullptr, Rect(Point(40, 40), demonstration.frame->getPreferredSize(-1, -1)), SWP_SHOWWINDOW);
    SetForegroundWindow(window->getHandle());
    parkMouse();
    // The activated frame's focus went to the first button of the tool row.
    IWindow* open = demonstration.controls[0]->getWindow();
    REQUIRE(pumpUntil([&] { return open->hasFocus(); }));
    Rect frameRect = window->getRect();
    CHECK(frameRect.size() == Point(460, 300));

    // The tooltip of the first lamp.
    Rect lamp = LampView::firstLamp();
    moveMouse(demonstration.lamps->getWindow()->clientToScreen(Point(lamp.left + 20, lamp.top + 10)));
    REQUIRE(pumpUntil([] { return getShownTooltip() != nullptr; }, 3000));
    CHECK(frameRect.contains(getShownTooltip()->getRect().origin()));
    CHECK_SCREEN_AREA(frameRect, "demonstration-tooltip");

    // The menu of the Actions button, captured while it is open, then
    // closed with Escape.
    TestImage menuShot;
    RefPtr<Timer> watch;
    function<void()> poll;
    poll = [&] {
        if (!menuOpen()) {
            watch = new Timer(20, poll);
            return;
        }
        // Not parkMouse: that would run the main loop inside the menu's.
        Point corner(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        std::vector<INPUT> park = {mouseInput(MOUSEEVENTF_MOVE, corner)};
        SendInput(UINT(park.size()), park.data(), sizeof(INPUT));
        watch = new Timer(300, [&] {
            menuShot = captureScreenArea(frameRect, false);
            std::vector<INPUT> escape = {keyInput(VK_ESCAPE, false), keyInput(VK_ESCAPE, true)};
            SendInput(UINT(escape.size()), escape.data(), sizeof(INPUT));
        });
    };
    watch = new Timer(20, poll);
    IWindow* actions = demonstration.controls[1]->getWindow();
    clickWindow(actions, Point(10, 10));
    REQUIRE(pumpUntil([&] { return !demonstration.chosen.empty(); }));
    CHECK(demonstration.chosen[0] == 0);
    CHECK(getShownTooltip() == nullptr);
    REQUIRE(menuShot.width == frameRect.width());
    CHECK_PICTURE(menuShot, "demonstration-menu");
}
