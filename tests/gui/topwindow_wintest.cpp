// The top-level frame: its class and style, the default icon, closing on
// WM_CLOSE and close() (unless its input keeps it), the input and the object it holds,
// the initial size and full screen.

#include "gui/win32.h"

#include "gui/drawingobjects.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowinput.h"

#include "guiinput.h"
#include "recordingowner.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// Frames of one test start without a default icon.
struct FreshDefaultIcon {
    FreshDefaultIcon() { releaseDefaultFrameIcon(); }
    ~FreshDefaultIcon() { releaseDefaultFrameIcon(); }
};

HICON shownIcon(IWindow* window) {
    return HICON(window->send(WM_GETICON, ICON_SMALL, 0));
}

// Notes the calls the frame passes on; keeps the frame open while asked to.
struct FrameInput : WindowInput {
    FrameInput() : WindowInput(false) {}
    bool onClose() override {
        calls.push_back("close");
        return keepOpen;
    }
    bool onChar(uint32_t character) override {
        calls.push_back("char " + std::to_string(character));
        return true;
    }
    bool onKeyDown(const KeyInput& key) override {
        calls.push_back("key " + std::to_string(key.key));
        return true;
    }
    std::vector<std::string> calls;
    bool keepOpen = true;
};

// Tells when it goes.
struct Held : RefCounted {
    explicit Held(bool* gone) : gone(gone) {}
    ~Held() override { *gone = true; }
    bool* gone;
};

}  // namespace

TEST_CASE("A frame is a hidden \"vesk_top\" window with its title; resizable frames have the sizing border") {
    GuiTestSession session;
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "Devices – ü", nullptr, 4, 4, true, Point(640, 480));
    IWindow* window = frame->getWindow();
    REQUIRE(window);
    CHECK(window->getClassName() == "vesk_top");
    CHECK(window->getText() == "Devices – ü");
    CHECK_FALSE(window->hasVisibleStyle());
    CHECK(window->isTopLevel());
    uint32_t style = window->getStyle();
    CHECK((style & (WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU)) ==
          uint32_t(WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU));
    CHECK((style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) ==
          uint32_t(WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
    CHECK((window->getExStyle() & WS_EX_CONTROLPARENT) != 0);
    CHECK(frame->getPreferredSize(-1, -1) == Point(640, 480));

    // A dialog-style frame with a parent: no sizing border, no minimise box.
    RefPtr<TopWindow> dialog = createTopWindow(frame, "Dialog", nullptr, 0, 0, false, Point());
    REQUIRE(dialog->getWindow());
    CHECK((dialog->getWindow()->getStyle() & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) == 0);
    // No initial size: the frame's own answer, its frame alone in height, and
    // as wide as its caption needs for the title, the icon and the close box.
    Point alone = dialog->getWindow()->adjustRect(Point(0, 0));
    Point opening = dialog->getPreferredSize(-1, -1);
    CHECK(opening.y == alone.y);
    CHECK(opening.x > alone.x + GetSystemMetrics(SM_CXSMICON) + GetSystemMetrics(SM_CXSIZE));
    RefPtr<TopWindow> child = createTopWindow(frame, "Child", nullptr, 0, 0, true, Point());
    CHECK((child->getWindow()->getStyle() & WS_MINIMIZEBOX) == 0);
    window->destroy();
}

TEST_CASE("The first frame made with an icon sets the default icon; frames without one show it") {
    GuiTestSession session;
    FreshDefaultIcon fresh;
    RefPtr<Icon> lamp = loadIconFromBitmap(getModuleInstance(), 202);
    RefPtr<Icon> other = loadIconFromBitmap(getModuleInstance(), 201);
    RefPtr<TopWindow> plain = createTopWindow(nullptr, "plain", nullptr, 0, 0, true, Point());
    CHECK(shownIcon(plain->getWindow()) == nullptr);
    CHECK(getDefaultFrameIcon() == nullptr);

    RefPtr<TopWindow> first = createTopWindow(nullptr, "first", lamp, 0, 0, true, Point());
    CHECK(getDefaultFrameIcon() == lamp.get());
    CHECK(shownIcon(first->getWindow()) == lamp->getHandle());
    RefPtr<TopWindow> later = createTopWindow(nullptr, "later", nullptr, 0, 0, true, Point());
    CHECK(shownIcon(later->getWindow()) == lamp->getHandle());
    RefPtr<TopWindow> own = createTopWindow(nullptr, "own", other, 0, 0, true, Point());
    CHECK(shownIcon(own->getWindow()) == other->getHandle());
    CHECK(getDefaultFrameIcon() == lamp.get());
    for (TopWindow* frame : {plain.get(), first.get(), later.get(), own.get()})
        frame->getWindow()->destroy();
}

TEST_CASE("WM_CLOSE and close() destroy the frame unless its input keeps it; the input gets what the frame leaves") {
    GuiTestSession session;
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "closing", nullptr, 0, 0, true, Point(300, 200));
    IWindow* window = frame->getWindow();
    FrameInput input;
    frame->setInput(&input);
    bool heldGone = false;
    frame->holdUntilDestroyed(new Held(&heldGone));
    window->send(WM_CHAR, 'x', 0);
    window->send(WM_CLOSE, 0, 0);
    CHECK(input.calls == std::vector<std::string>{"char 120", "close"});
    CHECK(window->getHandle() != nullptr);
    CHECK_FALSE(heldGone);
    // close() asks the same, once the messages waiting before it are served.
    input.calls.clear();
    window->post(WM_CHAR, 'y', 0);
    CHECK(window->close());
    CHECK(input.calls.empty());
    CHECK(pumpUntil([&] { return input.calls.size() == 2; }));
    CHECK(input.calls == std::vector<std::string>{"char 121", "close"});
    CHECK(window->getHandle() != nullptr);
    input.keepOpen = false;
    window->send(WM_CLOSE, 0, 0);
    CHECK(window->getHandle() == nullptr);
    CHECK_FALSE(window->close());
    // What the frame held went with its window, though the frame lives on.
    CHECK(heldGone);
    // The frame lives on, inert.
    frame->layout();
    CHECK(frame->getPreferredSize(-1, -1) == Point(300, 200));
}

TEST_CASE("F11 takes a resizable frame to full screen and back; a dialog frame leaves the key alone") {
    GuiTestSession session;
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "full", nullptr, 0, 0, true, Point());
    IWindow* window = frame->getWindow();
    RefPtr<RecordingOwner> body = new RecordingOwner;
    body->naturalSize = Point(16384, 16384);
    body->createCanvas(frame, WS_CHILD | WS_VISIBLE, false);
    frame->setCenter(body);
    const Rect before(100, 120, 500, 420);
    window->setRect(nullptr, before, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    uint32_t style = window->getStyle();

    window->send(WM_KEYDOWN, VK_F11, 0);
    CHECK(frame->isFullScreen());
    CHECK((window->getStyle() & (WS_CAPTION | WS_THICKFRAME | WS_POPUP)) == 0);
    // The client area covers the monitor.
    Rect client = window->getClientRect();
    Point corner = window->clientToScreen(Point(0, 0));
    CHECK(corner == Point(0, 0));
    CHECK(client.width() == GetSystemMetrics(SM_CXSCREEN));
    CHECK(client.height() == GetSystemMetrics(SM_CYSCREEN));
    CHECK(body->getWindow()->getRect() == client);

    window->send(WM_KEYDOWN, VK_F11, 0);
    CHECK_FALSE(frame->isFullScreen());
    CHECK(window->getStyle() == style);
    CHECK(window->getRect() == before);

    RefPtr<TopWindow> dialog = createTopWindow(nullptr, "dialog", nullptr, 0, 0, false, Point());
    FrameInput input;
    dialog->setInput(&input);
    uint32_t dialogStyle = dialog->getWindow()->getStyle();
    dialog->getWindow()->send(WM_KEYDOWN, VK_F11, 0);
    // Not the frame's: its input got the key.
    CHECK(input.calls == std::vector<std::string>{"key " + std::to_string(VK_F11)});
    CHECK_FALSE(dialog->isFullScreen());
    CHECK(dialog->getWindow()->getStyle() == dialogStyle);
    dialog->getWindow()->destroy();
    window->destroy();
}

TEST_CASE("An activated frame gives the focus to its first control") {
    GuiTestSession session;
    RefPtr<TopWindow> frame = createTopWindow(nullptr, "focus", nullptr, 0, 0, true, Point());
    RefPtr<RecordingOwner> label = new RecordingOwner;
    label->createChild(frame, "STATIC", "Name", WS_CHILD | WS_VISIBLE);
    RefPtr<RecordingOwner> edit = new RecordingOwner;
    edit->createChild(frame, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
    IWindow* window = frame->getWindow();
    window->setRect(nullptr, Rect(50, 50, 350, 250), SWP_SHOWWINDOW);
    SetForegroundWindow(window->getHandle());
    REQUIRE(pumpUntil([&] { return edit->getWindow()->hasFocus(); }));
    window->destroy();
}

namespace {

Rect workArea() {
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return Rect(area.left, area.top, area.right, area.bottom);
}

bool inside(const Rect& rect, const Rect& area) {
    return rect.left >= area.left && rect.top >= area.top && rect.right <= area.right && rect.bottom <= area.bottom;
}

// A frame whose content asks for more than any screen holds.
struct HugeFrame {
    HugeFrame() : frame(createTopWindow(nullptr, "huge", nullptr, 0, 0, true, Point())), body(new RecordingOwner) {
        body->minimumSize = Point(3000, 2500);
        body->naturalSize = Point(3449, 2600);
        body->createCanvas(frame, WS_CHILD | WS_VISIBLE, false);
        frame->setCenter(body);
    }
    ~HugeFrame() {
        if (IWindow* window = frame->getWindow())
            window->destroy();
    }
    IWindow* window() { return frame->getWindow(); }

    RefPtr<TopWindow> frame;
    RefPtr<RecordingOwner> body;
};

}  // namespace

TEST_CASE("A frame opens whole within the work area however it was placed and whatever its content asks; once "
          "open, where it is moved stays") {
    GuiTestSession session;
    const Rect area = workArea();
    struct Way {
        const char* name;
        function<void(IWindow*)> open;
    };
    const Way ways[] = {
        {"placed at its size beyond the corner, then shown",
         [](IWindow* window) {
             Point size = window->getPreferredSize(-1, -1);
             window->setRect(nullptr, Rect(Point(900, 700), size), 0);
             window->show(true);
         }},
        {"sized by the platform while hidden, shown by ShowWindow",
         [](IWindow* window) {
             SetWindowPos(window->getHandle(), nullptr, -200, -100, 5000, 4000, SWP_NOZORDER | SWP_NOACTIVATE);
             ShowWindow(window->getHandle(), SW_SHOWNORMAL);
         }},
        {"shown and sized at once",
         [](IWindow* window) {
             window->setRect(nullptr, Rect(300, 200, 3800, 2900), SWP_SHOWWINDOW);
         }},
    };
    for (const Way& way : ways) {
        INFO(way.name);
        HugeFrame huge;
        way.open(huge.window());
        GuiTestSession::settleWindows();
        CHECK(huge.window()->isVisible());
        CHECK(inside(huge.window()->getRect(), area));
        // Nor can the user make it larger than the screen's room.
        MINMAXINFO limits = {};
        huge.window()->send(WM_GETMINMAXINFO, 0, LPARAM(&limits));
        CHECK(limits.ptMinTrackSize.x <= area.width());
        CHECK(limits.ptMinTrackSize.y <= area.height());
        // A fit to the content afterwards keeps it on the screen as well.
        huge.window()->fitToWorkArea();
        CHECK(inside(huge.window()->getRect(), area));
    }

    // Open, a frame goes where it is moved, partly off the screen too.
    RefPtr<TopWindow> moved = createTopWindow(nullptr, "moved", nullptr, 0, 0, true, Point(400, 300));
    moved->getWindow()->setRect(nullptr, Rect(100, 100, 500, 400), SWP_SHOWWINDOW);
    moved->getWindow()->setRect(nullptr, Rect(-50, 20, 350, 320), 0);
    CHECK(moved->getWindow()->getRect() == Rect(-50, 20, 350, 320));
    moved->getWindow()->destroy();
}

TEST_CASE("A frame dragged by its right or bottom edge takes the size, lays its content out to it, and lets go") {
    GuiTestSession session;
    struct Case {
        std::string edge;
        LRESULT hit;
        Point by;
    } cases[] = {{"right, out", HTRIGHT, Point(120, 0)}, {"bottom, out", HTBOTTOM, Point(0, 90)},
                 {"right, in", HTRIGHT, Point(-100, 0)}};
    for (const Case& item : cases) {
        CAPTURE(item.edge);
        RefPtr<TopWindow> frame = createTopWindow(nullptr, "sized", nullptr, 0, 0, true, Point(400, 300));
        // Content that would take more than the screen: it fills the frame.
        RefPtr<RecordingOwner> body = new RecordingOwner;
        body->naturalSize = Point(4000, 4000);
        body->createCanvas(frame, WS_CHILD | WS_VISIBLE, false);
        frame->setCenter(body);
        IWindow* window = frame->getWindow();
        window->setRect(nullptr, Rect(100, 100, 500, 400), SWP_SHOWWINDOW);
        REQUIRE(pumpUntil([&] { return GetActiveWindow() == window->getHandle(); }));
        Rect before = window->getRect();
        Point grip = item.hit == HTRIGHT ? Point(before.right - 2, (before.top + before.bottom) / 2)
                                         : Point((before.left + before.right) / 2, before.bottom - 2);
        REQUIRE(window->send(WM_NCHITTEST, 0, MAKELPARAM(grip.x, grip.y)) == item.hit);
        dragFrameEdge(grip, Point(grip.x + item.by.x, grip.y + item.by.y));
        CHECK(window->getRect() == Rect(before.left, before.top, before.right + item.by.x, before.bottom + item.by.y));
        CHECK(body->getWindow()->getRect().size() == window->getClientRect().size());
        // The sizing loop ended with the release: the frame takes clicks again.
        CHECK((GetKeyState(VK_LBUTTON) & 0x8000) == 0);
        CHECK(GetCapture() == nullptr);
        window->destroy();
    }
}
