#pragma once
// The messages a window owner of client code takes, decoded into typed
// handlers: the mouse's buttons, moves and wheel, the loss of the capture,
// keys and characters, the context menu, the cursor, the scroll bars, the
// focus, the size, closing and activation, and the painting of a window.
// A class overrides the handlers it needs, and its window's owner names it
// (IWindowOwner::typedInput); it never sees a message number.

#include "base/geometry.h"
#include "gui/inputstate.h"
#include "gui/win32.h"

#include <stdint.h>

// The toolkit's one reading of a key press (the modifiers held now) and of a
// mouse message's buttons and point.
KeyInput keyInputOf(WPARAM key);
MouseInput mouseInputOf(WPARAM buttons, LPARAM point);
// The buttons and keys held now, outside a message (the point on the
// screen).
MouseInput mouseInputNow();

// What a control takes of the keys a dialog would use for its navigation.
struct DialogKeys {
    bool arrows = false;
    bool characters = false;
    // The key press being asked about.
    bool thisKey = false;
};

// What a scroll bar asks: towards the start (up, left) or the end (down,
// right) by a line or a page; the thumb dragged (track) or dropped
// (position), read from the window's track position; to either end; the
// end of a scroll.
enum class ScrollRequest {
    lineBack,
    lineOn,
    pageBack,
    pageOn,
    thumbPosition,
    thumbTrack,
    start,
    end,
    endScroll,
    other
};

// What a tray icon of the window tells.
enum class TrayInput { doubleClick, balloonClick, other };

// The message a tray icon sends to its window.
constexpr UINT trayCallbackMessage = WM_APP + 1;

class WindowInput {
public:
    // Each answers whether it handled the input: the window then answers 0
    // and nothing else runs; false leaves the message to the window's own
    // processing.
    // The left button.
    virtual bool onMouseDown(const MouseInput&) { return false; }
    virtual bool onMouseMove(const MouseInput&) { return false; }
    virtual bool onMouseUp(const MouseInput&) { return false; }
    // The second press of a double click (a window class with CS_DBLCLKS).
    virtual bool onMouseDoubleClick(const MouseInput&) { return false; }
    virtual bool onRightButtonUp(const MouseInput&) { return false; }
    virtual bool onMiddleButtonDown(const MouseInput&) { return false; }
    virtual bool onMiddleButtonUp(const MouseInput&) { return false; }
    virtual bool onMouseWheel(const MouseInput&) { return false; }
    // Another window took the mouse (or none has it now).
    virtual bool onCaptureLost() { return false; }
    virtual bool onKeyDown(const KeyInput&) { return false; }
    virtual bool onKeyUp(const KeyInput&) { return false; }
    virtual bool onChar(uint32_t /*character*/) { return false; }
    // The context menu asked for: `fromKeyboard` by the menu key or
    // Shift+F10; otherwise by a right click, which came as onRightButtonUp
    // before.
    virtual bool onContextMenu(bool /*fromKeyboard*/) { return false; }
    // The pointer moved over the window: true when the handler set the
    // cursor. `overClient`: over the client area, not a border or scroll bar.
    virtual bool onSetCursor(bool /*overClient*/) { return false; }
    // What the window takes of the dialog's keys (`pending` the key press
    // asked about, or null); true when it set `wants`.
    virtual bool onWantKeys(const KeyInput* /*pending*/, DialogKeys* /*wants*/) { return false; }
    // A scroll bar of the window.
    virtual bool onScroll(bool /*vertical*/, ScrollRequest) { return false; }
    virtual bool onFocusChanged(bool /*focused*/) { return false; }
    // The client area's new size.
    virtual bool onSize(Point /*size*/) { return false; }
    // The window was minimized (onSize runs when this answers false).
    virtual bool onMinimized() { return false; }
    // The window was asked to close (its close box, Alt+F4).
    virtual bool onClose() { return false; }
    // The window became active or inactive; `minimized`: it is minimized.
    virtual bool onActivate(bool /*active*/, bool /*minimized*/) { return false; }
    // The program became active or inactive.
    virtual bool onProgramActivate(bool /*active*/) { return false; }
    // Ctrl+Z and Ctrl+Y that no control of the window took (gui/dialogkeys.h).
    virtual bool onUndo() { return false; }
    virtual bool onRedo() { return false; }
    // A tray icon whose callback is trayCallbackMessage.
    virtual bool onTray(TrayInput) { return false; }
    // A window that paints all of its client area (Painting::wholeClient)
    // paints into `given`, or through the paint DC when it is null
    // (paintClient); one that paints on WM_PAINT alone
    // (Painting::onPaintOnly) gets null and begins and ends the paint itself.
    virtual void onPaint(HDC /*given*/) {}
    // False while the window only paints: what takes its input is not set
    // up yet, or already let go.
    virtual bool acceptsInput() { return true; }

protected:
    enum class Painting { byWindow, wholeClient, onPaintOnly };
    explicit WindowInput(bool paintsItself) : painting(paintsItself ? Painting::wholeClient : Painting::byWindow) {}
    explicit WindowInput(Painting painting) : painting(painting) {}
    virtual ~WindowInput() {}

    // Calls the handler the message asks for; false when none took it.
    bool dispatchInput(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    // A frame passes on what it leaves (gui/topwindow.h); the window
    // procedure what an owner leaves (IWindowOwner::typedInput).
    friend class TopWindow;
    friend bool dispatchTypedInput(WindowInput* input, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    Painting painting;
};

// For the window procedure only.
bool dispatchTypedInput(WindowInput* input, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
