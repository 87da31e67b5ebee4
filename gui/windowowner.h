#pragma once
// The object that decides what a window does. The window asks its owner
// first about every message (onMessage, for the toolkit's own widgets),
// then hands what is left to the owner's typed handlers (typedInput), and
// forwards the layout, size and tooltip questions to it. A window holds its owner from creation to
// WM_DESTROY; the owner usually holds its window, and WM_DESTROY breaks that
// cycle.

#include "base/color.h"
#include "base/geometry.h"
#include "gui/win32.h"
#include "core/ibase.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "gui/windowref.h"

#include <stdint.h>

class IWindow;
class WindowInput;
class WindowPosBatch;

// Counting is left to the implementing class; every operation has a
// default, which applies when a class does not override it.
class IWindowOwner : public IBase {
public:
    // WM_DESTROY, after the default processing and before the window lets go
    // of its owner.
    virtual void onDestroy() {}
    // Every message of the window, first; true = handled, with the answer in
    // *result.
    virtual bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) { return false; }
    // The typed handlers (gui/windowinput.h) of the messages onMessage
    // leaves, or null. When their object is counted apart from this owner,
    // `keep` takes a reference that holds it through the message.
    virtual WindowInput* typedInput(RefPtr<IBase>* keep) { return nullptr; }
    // A child window was created under (destroyed from under) this window.
    virtual void addChild(IWindow* child) {}
    virtual void removeChild(IWindow* child) {}
    // Popups, frames and tool windows answer true.
    virtual bool isTopLevel() { return false; }
    // On every WM_WINDOWPOSCHANGED, and from setRect when the size stays.
    virtual void layout() {}
    // Asked by setRect before it moves the window; true = placed it itself.
    virtual bool onSetRect(WindowPosBatch* batch, const Rect& rect, uint32_t flags) { return false; }
    // A tooltip window for the client point, or null (not retained for the
    // caller).
    virtual RefPtr<IWindow> createTooltip(Point point) { return nullptr; }
    // Before a drag starts from the client point; true = the owner has drawn
    // the drag image.
    virtual bool onDrag(IBase* dragImage, const Point& point) { return false; }
    virtual void onSysColorChange() {}
    // The size (x = width, y = height) the owner wants within the limits: 0
    // asks for the minimum, naturalSizeLimit (gui/windowfit.h) for the
    // natural size.
    virtual Point getPreferredSize(int maxWidth, int maxHeight) { return Point(); }
    // The colours of the child controls (the colour messages).
    virtual Color getBackgroundColor() { return Color(COLOR_BTNFACE); }
    virtual Color getTextColor() { return Color(COLOR_BTNTEXT); }
};

// The usual shape of a custom widget: one object with its own count (a new
// one starts at 0) that is also its window's owner and keeps that window.
// getIface answers windowInterface with the window.
class WindowOwner : public Counted<IWindowOwner> {
public:
    IBase* getIface(uint32_t number) override;

    IWindow* getWindow() const { return window; }

protected:
    RefPtr<IWindow> window;
};
