// Editor and tool windows of the sample network open at least at the size
// their content needs, whatever size a window of their name was left at
// before: the title whole, the fields whole, a terminal's 80 x 24 cells and
// its frame; and within the screen's work area.

#include "gui/win32.h"

#include "samplesession.h"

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

Rect windowSizesWorkArea() {
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return Rect(area.left, area.top, area.right, area.bottom);
}

// The width a frame's caption needs for the whole title: the text in the
// caption font, the icon before it, the buttons after it and the borders.
int windowSizesTitleNeed(HWND frame) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    REQUIRE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    wchar_t title[512] = {};
    int length = GetWindowTextW(frame, title, 512);
    HDC dc = GetDC(frame);
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE text = {};
    GetTextExtentPoint32W(dc, title, length, &text);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(frame, dc);
    LONG style = GetWindowLongW(frame, GWL_STYLE);
    int buttons = 1 + (style & WS_MAXIMIZEBOX ? 1 : 0) + (style & WS_MINIMIZEBOX ? 1 : 0);
    return text.cx + GetSystemMetrics(SM_CXSMICON) + buttons * GetSystemMetrics(SM_CXSIZE) +
           2 * GetSystemMetrics(SM_CXFRAME);
}

// The frame opened whole on the screen with its title readable.
void windowSizesCheckFrame(HWND frame) {
    RECT outer;
    REQUIRE(GetWindowRect(frame, &outer));
    INFO("window " << outer.right - outer.left << " x " << outer.bottom - outer.top);
    CHECK(outer.right - outer.left >= windowSizesTitleNeed(frame));
    Rect work = windowSizesWorkArea();
    CHECK(outer.left >= work.left);
    CHECK(outer.top >= work.top);
    CHECK(outer.right <= work.right);
    CHECK(outer.bottom <= work.bottom);
}

BOOL CALLBACK windowSizesCollectEdit(HWND child, LPARAM found) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (lstrcmpiW(className, L"Edit") == 0 && IsWindowVisible(child))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
    return TRUE;
}

// Every edit field in the frame shows its whole text.
void windowSizesCheckEdits(HWND frame) {
    std::vector<HWND> edits;
    EnumChildWindows(frame, windowSizesCollectEdit, LPARAM(&edits));
    REQUIRE(!edits.empty());
    for (HWND edit : edits) {
        wchar_t text[256] = {};
        int length = GetWindowTextW(edit, text, 256);
        HDC dc = GetDC(edit);
        HGDIOBJ old = SelectObject(dc, HFONT(SendMessageW(edit, WM_GETFONT, 0, 0)));
        SIZE extent = {};
        GetTextExtentPoint32W(dc, text, length, &extent);
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        DWORD margins = DWORD(SendMessageW(edit, EM_GETMARGINS, 0, 0));
        RECT client;
        GetClientRect(edit, &client);
        INFO("edit text of " << length << " characters, " << extent.cx << " pixels");
        CHECK(client.right - client.left >= extent.cx + LOWORD(margins) + HIWORD(margins));
    }
}

const WindowSizesRemembered windowSizesCases[] = {
    {"never opened before", Point()},
    {"left small before", Point(140, 110)},
    {"left large before", Point(900, 700)},
};

}  // namespace

TEST_CASE("the network editor opens with its title and its fields whole, whatever size it was left at") {
    for (const WindowSizesRemembered& c : windowSizesCases) {
        INFO(std::string(c.name));
        SampleSession f;
        WindowSettings* tracker = f.session->windowSettings();
        windowSizesRemember(tracker, "Network", c.size);
        AMirror* networks = getMirror<Network>(f.registry);
        REQUIRE(networks);
        uint32_t id = named(networks, "Branch Office")->id;
        getObjectOpener(f.session.get())->openById(networks, id, nullptr);
        REQUIRE(pumpUntil([&] { return tracker->findOwner("Network", int(id)) != nullptr; }));
        RefPtr<IWindow> window = queryInterface<IWindow>(tracker->findOwner("Network", int(id)));
        REQUIRE(window);
        GuiTestSession::settleWindows();
        windowSizesCheckFrame(window->getHandle());
        windowSizesCheckEdits(window->getHandle());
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
