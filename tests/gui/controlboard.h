#pragma once
// A shown, active frame with a plain board in it on which a test places
// controls where it wants them (the board is a pane window that takes the
// whole frame and leaves its children where they are put). The frame takes
// the dialog keys like every frame of the program.

#include "gui/win32.h"

#include "gui/dialogkeys.h"
#include "gui/interfacenumbers.h"
#include "gui/panes.h"
#include "gui/topwindow.h"

#include "guiinput.h"
#include "guiharness.h"

// A pane that takes all the room it is given and places nothing.
class Board : public WindowOwner {
public:
    explicit Board(IBase* parent) {
        window = createPaneWindow(parent, this);
        if (window)
            window->show(true);
    }
    Point getPreferredSize(int maxWidth, int maxHeight) override {
        return Point(maxWidth == 0 ? 0 : 16384, maxHeight == 0 ? 0 : 16384);
    }
    // Like every pane: the focus goes on to the first control.
    bool onMessage(UINT message, WPARAM, LPARAM, LRESULT*) override {
        if (message == WM_SETFOCUS)
            focusFirst(window);
        return false;
    }
};

struct ControlBoard {
    RefPtr<TopWindow> frame;
    RefPtr<Board> board;

    explicit ControlBoard(const char* title, const Rect& rect = Rect(60, 60, 460, 360)) {
        frame = createTopWindow(nullptr, title, nullptr, 0, 0, true, Point());
        REQUIRE_MESSAGE(frame->getWindow(), "the test's frame could not be made");
        board = new Board(frame);
        frame->setCenter(board);
        frame->getWindow()->setRect(nullptr, rect, 0);
    }
    ~ControlBoard() {
        if (IWindow* window = frame->getWindow())
            window->destroy();
    }
    ControlBoard(const ControlBoard&) = delete;
    ControlBoard& operator=(const ControlBoard&) = delete;

    static IWindow* windowOf(IBase* control) {
        return queryInterface<IWindow>(control);
    }
    // The control's window at the rectangle of the board's client area.
    void place(IBase* control, const Rect& rect) { windowOf(control)->setRect(nullptr, rect, 0); }
    IWindow* surface() const { return board->getWindow(); }
    void show() {
        IWindow* window = frame->getWindow();
        window->layout();
        window->show(true);
        SetForegroundWindow(window->getHandle());
        // Keys go to the active window: wait until the frame is it (a loaded
        // machine activates late).
        pumpUntil([window] { return GetForegroundWindow() == window->getHandle(); });
        parkMouse();
        GuiTestSession::settleWindows();
    }
    // A click at a client point of the control.
    static void click(IBase* control, const Point& point) { clickWindow(windowOf(control), point); }
};

// The left button pressed (released) at a screen point, moving there first.
inline void leftDownAt(const Point& screen) {
    std::vector<INPUT> inputs = {mouseInput(MOUSEEVENTF_MOVE, screen),
                                 mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, screen)};
    sendInputs(inputs);
}
inline void leftUpAt(const Point& screen) {
    std::vector<INPUT> inputs = {mouseInput(MOUSEEVENTF_MOVE, screen),
                                 mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, screen)};
    sendInputs(inputs);
}
// A key pressed, or released, alone.
inline void keyDown(WORD key) {
    std::vector<INPUT> inputs = {keyInput(key, false)};
    sendInputs(inputs);
}
inline void keyUp(WORD key) {
    std::vector<INPUT> inputs = {keyInput(key, true)};
    sendInputs(inputs);
}
