#pragma once
// Input as a person gives it: SendInput for keys and the mouse, so that the
// platform sets the key state that GetKeyState reads (PostMessage does not)
// and clicks activate and focus as real ones do. Each call sends, then runs
// the main loop until what it sent has been handled.

#include "base/geometry.h"
#include "gui/buttonbar.h"
#include "gui/tabbedpane.h"
#include "gui/window.h"

#include "guiharness.h"

#include <initializer_list>
#include <string>
#include <vector>

enum class MouseButton { left, right, middle };

// Absolute mouse coordinates are in 1/65536 of the screen; rounding up
// lands on the intended pixel.
inline LONG absoluteCoordinate(int pixel, int extent) {
    return LONG((int64_t(pixel) * 65536 + extent - 1) / extent);
}

inline void sendInputs(std::vector<INPUT>& inputs) {
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    GuiTestSession::settleWindows();
}

inline INPUT mouseInput(DWORD flags, const Point& screen) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = absoluteCoordinate(screen.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = absoluteCoordinate(screen.y, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return input;
}

inline void moveMouse(const Point& screen) {
    std::vector<INPUT> inputs = {mouseInput(MOUSEEVENTF_MOVE, screen)};
    sendInputs(inputs);
}

// The pointer out of the way (the bottom-right corner): controls light up
// under it, which pictures must not depend on.
inline void parkMouse() {
    moveMouse(Point(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1));
}

inline void clickAt(const Point& screen, MouseButton button = MouseButton::left, bool doubleClick = false) {
    DWORD down = button == MouseButton::left    ? MOUSEEVENTF_LEFTDOWN
                 : button == MouseButton::right ? MOUSEEVENTF_RIGHTDOWN
                                                : MOUSEEVENTF_MIDDLEDOWN;
    DWORD up = down << 1;
    std::vector<INPUT> inputs = {mouseInput(MOUSEEVENTF_MOVE, screen), mouseInput(MOUSEEVENTF_MOVE | down, screen),
                                 mouseInput(MOUSEEVENTF_MOVE | up, screen)};
    if (doubleClick) {
        inputs.push_back(mouseInput(MOUSEEVENTF_MOVE | down, screen));
        inputs.push_back(mouseInput(MOUSEEVENTF_MOVE | up, screen));
    }
    sendInputs(inputs);
}

// A click while the modifiers (VK_CONTROL, VK_SHIFT) are held.
inline void clickWithKeys(const Point& screen, std::initializer_list<WORD> modifiers, bool doubleClick = false);

// A key release of an unused key: between queued moves it keeps each step
// (moves in a row merge into the last).
inline INPUT stepSeparator() {
    INPUT separator = {};
    separator.type = INPUT_KEYBOARD;
    separator.ki.wVk = VK_F24;
    separator.ki.dwFlags = KEYEVENTF_KEYUP;
    return separator;
}

// The pointer moved from one point to another in steps, each followed by a
// separator, and the left button released at the end.
inline void appendDragSteps(std::vector<INPUT>& inputs, const Point& from, const Point& to, int steps) {
    for (int step = 1; step <= steps; ++step) {
        Point at(from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps);
        inputs.push_back(mouseInput(MOUSEEVENTF_MOVE, at));
        inputs.push_back(stepSeparator());
    }
    inputs.push_back(mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, to));
}

// The left button pressed at one point, the pointer moved there in steps
// (so that drags and resizes see the way), and released: all sent at once,
// because a drag of the platform runs its own loop from the first move on
// and takes the rest from the queue. The way stays within the window
// pressed: the platform gives each event sent to the window under it at
// the time (dragFrameEdge takes a frame's edge out of it).
inline void dragMouse(const Point& from, const Point& to, int steps = 4) {
    std::vector<INPUT> inputs = {mouseInput(MOUSEEVENTF_MOVE, from),
                                 mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, from)};
    appendDragSteps(inputs, from, to, steps);
    sendInputs(inputs);
}

// The rest of a frame's drag, sent from the platform's sizing loop.
inline std::vector<INPUT>& frameDragRest() {
    static std::vector<INPUT> rest;
    return rest;
}

inline LRESULT CALLBACK sendFrameDragRest(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_SIZE && !frameDragRest().empty()) {
        std::vector<INPUT> rest;
        rest.swap(frameDragRest());
        SendInput(UINT(rest.size()), rest.data(), sizeof(INPUT));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A frame's edge (or corner) pressed and dragged to a point, inside the
// frame or out of it, as a person resizes a window. The platform gives each
// event sent to the window under it at the time, and its sizing loop takes
// the pointer only once it runs: moves and the release sent with the press
// would go to the desktop beyond the edge, and the loop would wait for its
// button-up for ever. (A real pointer's events go to the window pressed
// until the release.) So the press goes alone, with a separator that the
// loop reads, and the loop's message filter sends the rest.
inline void dragFrameEdge(const Point& from, const Point& to, int steps = 4) {
    std::vector<INPUT> press = {mouseInput(MOUSEEVENTF_MOVE, from),
                                mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, from), stepSeparator()};
    frameDragRest().clear();
    appendDragSteps(frameDragRest(), from, to, steps);
    HHOOK filter = SetWindowsHookExW(WH_MSGFILTER, sendFrameDragRest, nullptr, GetCurrentThreadId());
    REQUIRE(filter != nullptr);
    sendInputs(press);
    UnhookWindowsHookEx(filter);
    // No sizing loop ran (the press missed the edge): the button goes up.
    bool missed = !frameDragRest().empty();
    frameDragRest().clear();
    if (missed) {
        std::vector<INPUT> release = {mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, from)};
        sendInputs(release);
    }
    REQUIRE_FALSE(missed);
}

// One mouse event at a screen point: a move, or a button going down or up.
inline void mouseAt(const Point& screen, DWORD flags = 0) {
    std::vector<INPUT> inputs = {mouseInput(MOUSEEVENTF_MOVE | flags, screen)};
    sendInputs(inputs);
}

// The wheel turned by delta (120 a notch away from the user; touchpads send
// less) with the pointer at a screen point.
inline void turnWheel(const Point& screen, int delta) {
    std::vector<INPUT> inputs = {mouseInput(MOUSEEVENTF_MOVE, screen), mouseInput(MOUSEEVENTF_WHEEL, screen)};
    inputs[1].mi.mouseData = DWORD(delta);
    sendInputs(inputs);
}

// A click at a client point of the window.
inline void clickWindow(IWindow* window, const Point& client, MouseButton button = MouseButton::left) {
    clickAt(window->clientToScreen(client), button);
}

// A click in the middle of an item of the bar.
inline void clickItem(ButtonBar* bar, int id) {
    Rect item = bar->getItemRect(id);
    clickWindow(bar->getWindow(), Point((item.left + item.right) / 2, (item.top + item.bottom) / 2));
}

// A click on a tab of the pane, as a person chooses it; the windows settle.
inline void clickTab(TabbedPane* tabs, int index) {
    const TabStripLayout& strip = tabs->getStrip();
    REQUIRE(size_t(index) < strip.rects.size());
    Rect tab = strip.rects[size_t(index)];
    clickWindow(tabs->getWindow(), Point((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
    GuiTestSession::settleWindows();
}

inline INPUT keyInput(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// The key pressed and released while the modifiers (VK_CONTROL, VK_SHIFT,
// VK_MENU) are held.
inline void pressKey(WORD key, std::initializer_list<WORD> modifiers = {}) {
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers)
        inputs.push_back(keyInput(modifier, false));
    inputs.push_back(keyInput(key, false));
    inputs.push_back(keyInput(key, true));
    for (auto modifier = modifiers.end(); modifier != modifiers.begin();)
        inputs.push_back(keyInput(*--modifier, true));
    sendInputs(inputs);
}

inline void clickWithKeys(const Point& screen, std::initializer_list<WORD> modifiers, bool doubleClick) {
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers)
        inputs.push_back(keyInput(modifier, false));
    inputs.push_back(mouseInput(MOUSEEVENTF_MOVE, screen));
    inputs.push_back(mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, screen));
    inputs.push_back(mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, screen));
    if (doubleClick) {
        inputs.push_back(mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, screen));
        inputs.push_back(mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, screen));
    }
    for (auto modifier = modifiers.end(); modifier != modifiers.begin();)
        inputs.push_back(keyInput(*--modifier, true));
    sendInputs(inputs);
}

// The key presses of the characters as they are (KEYEVENTF_UNICODE).
inline void appendText(std::vector<INPUT>& inputs, const std::u16string& text) {
    for (char16_t unit : text) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = unit;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
}

// Characters typed as they are, whatever the keyboard.
inline void typeText(const std::u16string& text) {
    std::vector<INPUT> inputs;
    appendText(inputs, text);
    sendInputs(inputs);
}

// Characters typed and a left click right after, in one input: nothing
// (no timer) runs between the last key and the click.
inline void typeThenClick(const std::u16string& text, const Point& screen) {
    std::vector<INPUT> inputs;
    appendText(inputs, text);
    inputs.push_back(mouseInput(MOUSEEVENTF_MOVE, screen));
    inputs.push_back(mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, screen));
    inputs.push_back(mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, screen));
    sendInputs(inputs);
}

// While it lives, two clicks at one place within 10 s are a double click,
// however slowly the machine works in between.
struct LongDoubleClickTime {
    UINT saved = GetDoubleClickTime();
    LongDoubleClickTime() { SetDoubleClickTime(10000); }
    ~LongDoubleClickTime() { SetDoubleClickTime(saved); }
    LongDoubleClickTime(const LongDoubleClickTime&) = delete;
    LongDoubleClickTime& operator=(const LongDoubleClickTime&) = delete;
};
