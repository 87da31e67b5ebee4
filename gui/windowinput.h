#pragma once
// The messages a window owner of client code takes, decoded into typed
// handlers: the left mouse button, the mouse's moves and wheel, the loss of
// the capture, the focus, the size, and the painting of a window that paints all of
// its client area itself. A class overrides the handlers it needs and
// passes its window's messages to dispatchInput; it never sees a message
// number.

#include "base/geometry.h"
#include "gui/win32.h"

struct MouseInput {
    // In client coordinates; on the screen for the wheel.
    Point point;
    // The wheel's turn, WHEEL_DELTA a notch away from the user (the wheel only).
    int wheel = 0;
    // The left button is down.
    bool leftButton = false;
};

class WindowInput {
public:
    // Each answers whether it handled the input: the window then answers 0
    // and nothing else runs; false leaves the message to the window's own
    // processing.
    virtual bool onMouseDown(const MouseInput&) { return false; }
    virtual bool onMouseMove(const MouseInput&) { return false; }
    virtual bool onMouseUp(const MouseInput&) { return false; }
    // The second press of a double click (a window class with CS_DBLCLKS).
    virtual bool onMouseDoubleClick(const MouseInput&) { return false; }
    virtual bool onMouseWheel(const MouseInput&) { return false; }
    // Another window took the mouse.
    virtual bool onCaptureLost() { return false; }
    virtual bool onFocusChanged(bool /*focused*/) { return false; }
    // The client area's new size.
    virtual bool onSize(Point /*size*/) { return false; }
    // A window that paints all of its client area (paintsItself) paints
    // into `given`, or through the paint DC when it is null (paintClient).
    virtual void onPaint(HDC /*given*/) {}

protected:
    explicit WindowInput(bool paintsItself) : paintsItself(paintsItself) {}
    virtual ~WindowInput() {}

    // Calls the handler the message asks for; false when none took it.
    bool dispatchInput(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    bool paintsItself;
};

