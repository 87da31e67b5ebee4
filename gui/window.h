#pragma once
// Windows and message routing. Every on-screen element is one Win32 window
// wrapped by one Window, the only implementation of IWindow, plus one owner
// (gui/windowowner.h) that decides what it does. The one window procedure
// routes each message to the owner's onMessage first, then to the window's
// own handling (processMsg), then to the previous window procedure
// (processDefaultMsg). It holds the window and its owner for the length of
// every message, so a handler that destroys its own window (an Ok button)
// returns into live objects.
//
// Without a handle (never created, or after WM_DESTROY) every operation that
// needs one does nothing and answers false, 0, null, an empty text or an
// empty rectangle; the operations that forward to the owner answer the
// owner's defaults once the owner is gone.

#include "base/geometry.h"
#include "gui/interfacenumbers.h"
#include "gui/scrollbar.h"
#include "gui/win32.h"
#include "gui/windowowner.h"
#include "gui/windowref.h"
#include "core/ibase.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class Dependee;
class Font;
class Icon;
class WindowPosBatch;

class IWindow : public IBase {
public:
    static const uint32_t interfaceNumber = windowInterface;

    // DestroyWindow.
    virtual bool destroy() = 0;
    // Asks the window to close as its close box does (its owner's onClose
    // may keep it open), once the messages already waiting are served: a
    // button's listener that closes its own window is not destroyed under
    // itself.
    virtual bool close() = 0;
    virtual HWND getHandle() = 0;
    virtual LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool post(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The window's own handling; true = handled, the answer in *result.
    virtual bool processMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
    // The previous window procedure (DefWindowProcW, or a system control's).
    virtual bool processDefaultMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
    virtual string getClassName() = 0;
    // The parent given at creation (not retained for the caller).
    virtual IWindow* getParent() = 0;
    // In z-order; only windows of the toolkit (null for foreign ones).
    virtual IWindow* getFirstChild() = 0;
    virtual IWindow* getNextSibling() = 0;
    // Appends the visible, enabled descendants in z-order, depth first;
    // containers with WS_EX_CONTROLPARENT are walked but not listed, hidden
    // or disabled windows are skipped with their subtrees.
    virtual void getTabStops(vector<IWindow*>& out) = 0;
    // The registry events (this, WM_DESTROY / WM_SETFOCUS / WM_KILLFOCUS, 0).
    virtual Dependee* getDestroyEvent() = 0;
    virtual Dependee* getFocusEvent() = 0;
    virtual Dependee* getKillFocusEvent() = 0;
    // Forwarded to the owner.
    virtual void addChild(IWindow* child) = 0;
    virtual void removeChild(IWindow* child) = 0;
    virtual bool isTopLevel() = 0;
    virtual RefPtr<IWindow> createTooltip(Point point) = 0;
    virtual bool onDrag(IBase* dragImage, const Point& point) = 0;
    virtual void layout() = 0;
    virtual Point getPreferredSize(int maxWidth, int maxHeight) = 0;
    // Sizes the top-level window to its owner's limits and keeps it on its
    // monitor's work area (unless maximised).
    virtual void fitToWorkArea() = 0;
    virtual uint32_t getStyle() = 0;
    virtual void setStyle(uint32_t style) = 0;
    virtual uint32_t getExStyle() = 0;
    virtual bool invalidateRect(const Rect* rect, bool erase) = 0;
    virtual bool invalidate(bool erase) = 0;
    // The part of the client area that waits to be painted (a paint reads
    // it before it begins); false when none does.
    virtual bool getUpdateArea(Rect& area) = 0;
    virtual bool update() = 0;
    virtual bool isEnabled() = 0;
    virtual void enable(bool enabled) = 0;
    // Screen coordinates for top-level windows, the parent's client
    // coordinates for children.
    virtual Rect getRect() = 0;
    virtual Rect getClientRect() = 0;
    // Moves the window, deferred into the batch when one is given (and no
    // show or hide flag is asked). A move that keeps the size lays the
    // children out at once, as no size change will.
    virtual bool setRect(WindowPosBatch* batch, const Rect& rect, uint32_t flags) = 0;
    // Z-order only: after `other`.
    virtual bool placeAfter(IWindow* other) = 0;
    // The window size for a client size, at most naturalSizeLimit per axis.
    virtual Point adjustRect(Point clientSize) = 0;
    virtual Point toClientSize(Point windowSize) = 0;
    virtual bool isChild(IWindow* other) = 0;
    virtual bool show(bool visible) = 0;
    // The window and all its ancestors visible.
    virtual bool isVisible() = 0;
    // WS_VISIBLE of the window's own style.
    virtual bool hasVisibleStyle() = 0;
    // The small and the big icon; null clears them.
    virtual void setIcon(Icon* icon) = 0;
    // WM_GETFONT, as a Font that does not own the handle (null for none).
    virtual RefPtr<Font> getFont() = 0;
    virtual void setFont(Font* font) = 0;
    virtual bool setCursor(Icon* cursor) = 0;
    virtual bool showCursor(bool visible) = 0;
    virtual bool setCapture() = 0;
    virtual bool releaseCapture() = 0;
    virtual bool hasCapture() = 0;
    // Whether the pointer is over the window now, no other window above it
    // there.
    virtual bool isUnderPointer() = 0;
    virtual bool lockUpdate() = 0;
    virtual bool unlockUpdate() = 0;
    virtual string getText() = 0;
    // Without leading and trailing blanks and tabs.
    virtual string getTrimmedText() = 0;
    virtual void setText(const string& text) = 0;
    virtual Point clientToScreen(Point point) = 0;
    virtual Point screenToClient(Point point) = 0;
    virtual bool setFocus() = 0;
    virtual bool hasFocus() = 0;
    virtual void setTabStop(bool tabStop) = 0;
    virtual int getVScrollPos() = 0;
    virtual int getVTrackPos() = 0;
    virtual int getHScrollPos() = 0;
    virtual int getHTrackPos() = 0;
    // Range, page and position of a bar in one step (gui/scrollbar.h); a bar
    // already showing these figures is left alone. True when it changed.
    virtual bool setScrollBar(ScrollBar bar, const ScrollFigures& figures) = 0;
    // The figures last given to a bar; false before any were.
    virtual bool shownScrollBar(ScrollBar bar, ScrollFigures& figures) = 0;
    // Moves what the client area shows by (dx, dy) and invalidates the strip
    // it uncovers.
    virtual bool scrollContent(int dx, int dy) = 0;
};

// What a window starts with beyond its class and styles: its first
// rectangle in its parent, and for an owner-drawn control the heights it
// asks its parent for while it is made (WM_MEASUREITEM: its field's, item
// -1, and its entries'; -1 leaves the control's own). A control given them
// later places itself (and a drop-down list) again each time.
//   createWindow(parent, owner, "COMBOBOX", string(), style, 0, WindowStart().measured(15, 15))
struct WindowStart {
    WindowStart& at(const Rect& first) {
        rect = first;
        return *this;
    }
    WindowStart& measured(int field, int entry) {
        fieldHeight = field;
        entryHeight = entry;
        return *this;
    }

    Rect rect;
    int fieldHeight = -1;
    int entryHeight = -1;
};

// Creates a window of any registered class, the toolkit's or the system's,
// for the owner; a system control is subclassed so that its messages pass
// the owner too. `parent` is any object that answers windowInterface (or
// null). Returns the new window, owned by the caller, or null (logged).
RefPtr<IWindow> createWindow(IBase* parent, IWindowOwner* owner, const char* className, const string& title,
                      uint32_t style, uint32_t exStyle, const WindowStart& start = WindowStart());
// The child window of a custom-drawn widget: the class
// "zorvanix_[dbl_][cur_]canvas", with double clicks and with the arrow
// cursor as asked, no background (the widget paints every pixel).
//   createCanvasWindow(parent, owner, CanvasWindowArgs(WS_CHILD | WS_VISIBLE).arrowCursor())
struct CanvasWindowArgs {
    explicit CanvasWindowArgs(uint32_t style) : style(style) {}
    CanvasWindowArgs& exStyle(uint32_t extended) {
        extendedStyle = extended;
        return *this;
    }
    CanvasWindowArgs& doubleClicks(bool taken = true) {
        takesDoubleClicks = taken;
        return *this;
    }
    CanvasWindowArgs& arrowCursor(bool arrow = true) {
        hasArrowCursor = arrow;
        return *this;
    }

    uint32_t style;
    uint32_t extendedStyle = 0;
    bool takesDoubleClicks = false;
    bool hasArrowCursor = false;
};
RefPtr<IWindow> createCanvasWindow(IBase* parent, IWindowOwner* owner, const CanvasWindowArgs& args);
// The window of a pane: "zorvanix_pane", WS_CHILD and WS_CLIPCHILDREN, with
// WS_EX_STATICEDGE when asked.
//   createPaneWindow(parent, owner, PaneWindowArgs().staticEdge())
struct PaneWindowArgs {
    PaneWindowArgs& staticEdge(bool edged = true) {
        hasStaticEdge = edged;
        return *this;
    }

    bool hasStaticEdge = false;
};
RefPtr<IWindow> createPaneWindow(IBase* parent, IWindowOwner* owner, const PaneWindowArgs& args = PaneWindowArgs());
// A class with the toolkit's window procedure and the module instance.
bool registerWindowClass(const char* name, uint32_t classStyle, bool arrowCursor, HBRUSH background, Icon* icon,
                         int classExtra, int windowExtra);

// The toolkit's window of the handle; null for null, foreign or stale
// handles. Not retained for the caller.
IWindow* windowFromHandle(HWND handle);
// The object's window (it must have one), then up through the parents that
// hold it as a child: the outermost window so reached. Not retained.
IWindow* getParentWindow(IBase* object);

// The monitor nearest to the rectangle's top-left: the rectangle fitted into
// its work area less `margin` on every side (fitRect, gui/windowfit.h).
void fitToMonitor(Rect& rect, int margin);

// The desktop window's rectangle: the screen the windows are placed on.
Rect getDesktopRect();

// The module whose resources the toolkit loads (the program).
HINSTANCE getModuleInstance();

// Constructed Window objects that still exist (tests: leaks).
size_t liveWindowCount();
