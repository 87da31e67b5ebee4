#include "gui/win32.h"

#include "gui/window.h"

#include "base/assert.h"
#include "base/backtrace.h"
#include "base/errortext.h"
#include "base/event.h"
#include "base/formatstring.h"
#include "base/log.h"
#include "base/logdebug.h"
#include "base/nulldependee.h"
#include "base/widestring.h"
#include "gui/displaytext.h"
#include "gui/drawingobjects.h"
#include "gui/interfacenumbers.h"
#include "gui/windoweventregistry.h"
#include "gui/windowinput.h"
#include "gui/windowfit.h"
#include "gui/windowposbatch.h"
#include "core/set.h"

namespace {

LRESULT CALLBACK windowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

const wchar_t* wide(const WideString& text) {
    return reinterpret_cast<const wchar_t*>(text.text);
}

class Window;

// Every constructed Window, so that a handle's user data is trusted only
// while it names a live one.
set<const Window*>& liveWindows() {
    static set<const Window*> windows;
    return windows;
}

class Window : public Counted<IWindow> {
public:
    Window(IWindow* parent, IWindowOwner* owner)
        : creatingOwner(owner), handle(nullptr), defProc(DefWindowProcW), parent(parent) {
        liveWindows().insert(this);
    }
    ~Window() override {
        ASSERT(handle == 0);
        liveWindows().erase(this);
    }

    // The owner during creation (not yet held) and afterwards (held until
    // WM_DESTROY).
    IWindowOwner* currentOwner() const { return owner ? owner.get() : creatingOwner; }
    IWindowOwner* heldOwner() const { return owner; }
    void holdOwner() {
        owner = creatingOwner;
        creatingOwner = nullptr;
    }

    void attach(HWND newHandle) {
        if (newHandle == handle)
            return;
        detach();
        handle = newHandle;
        if (handle)
            SetWindowLongPtrW(handle, GWLP_USERDATA, LONG_PTR(this));
    }
    void detach() {
        if (handle && WNDPROC(GetWindowLongPtrW(handle, GWLP_WNDPROC)) == windowProc)
            SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
        handle = nullptr;
    }
    // A system control's procedure goes between the platform and the
    // window procedure.
    void subclass() {
        WNDPROC current = WNDPROC(GetWindowLongPtrW(handle, GWLP_WNDPROC));
        if (current == windowProc)
            return;
        defProc = current;
        SetWindowLongPtrW(handle, GWLP_WNDPROC, LONG_PTR(windowProc));
    }

    IBase* getIface(uint32_t number) override {
        if (number == windowInterface)
            return this;
        IWindowOwner* owned = currentOwner();
        return owned ? owned->getIface(number) : nullptr;
    }

    bool destroy() override { return handle && DestroyWindow(handle); }
    // The close box's own request: the system turns it into the close the
    // window's owner may refuse, as for a click on the box.
    bool close() override { return post(WM_SYSCOMMAND, SC_CLOSE, 0); }
    HWND getHandle() override { return handle; }
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override {
        return handle ? SendMessageW(handle, message, wParam, lParam) : 0;
    }
    bool post(UINT message, WPARAM wParam, LPARAM lParam) override {
        return handle && PostMessageW(handle, message, wParam, lParam);
    }
    bool processMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool processDefaultMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    string getClassName() override {
        if (!handle)
            return string();
        wchar_t name[128];
        int length = GetClassNameW(handle, name, 128);
        return wideToUtf8(reinterpret_cast<const char16_t*>(name), length);
    }
    IWindow* getParent() override { return parent; }
    IWindow* getFirstChild() override { return handle ? windowFromHandle(GetWindow(handle, GW_CHILD)) : nullptr; }
    IWindow* getNextSibling() override {
        return handle ? windowFromHandle(GetWindow(handle, GW_HWNDNEXT)) : nullptr;
    }
    void getTabStops(vector<IWindow*>& out) override;
    Dependee* getDestroyEvent() override { return registryEvent(WM_DESTROY); }
    Dependee* getFocusEvent() override { return registryEvent(WM_SETFOCUS); }
    Dependee* getKillFocusEvent() override { return registryEvent(WM_KILLFOCUS); }
    void addChild(IWindow* child) override {
        if (IWindowOwner* owned = currentOwner())
            owned->addChild(child);
    }
    void removeChild(IWindow* child) override {
        if (IWindowOwner* owned = currentOwner())
            owned->removeChild(child);
    }
    bool isTopLevel() override {
        IWindowOwner* owned = currentOwner();
        return owned && owned->isTopLevel();
    }
    RefPtr<IWindow> createTooltip(Point point) override {
        IWindowOwner* owned = currentOwner();
        return owned ? owned->createTooltip(point) : nullptr;
    }
    bool onDrag(IBase* dragImage, const Point& point) override {
        IWindowOwner* owned = currentOwner();
        return owned && owned->onDrag(dragImage, point);
    }
    void layout() override {
        if (IWindowOwner* owned = currentOwner())
            owned->layout();
    }
    Point getPreferredSize(int maxWidth, int maxHeight) override {
        IWindowOwner* owned = currentOwner();
        return owned ? owned->getPreferredSize(maxWidth, maxHeight) : Point();
    }
    void fitToWorkArea() override;
    uint32_t getStyle() override { return handle ? uint32_t(GetWindowLongW(handle, GWL_STYLE)) : 0; }
    void setStyle(uint32_t style) override {
        if (handle)
            SetWindowLongW(handle, GWL_STYLE, LONG(style));
    }
    uint32_t getExStyle() override { return handle ? uint32_t(GetWindowLongW(handle, GWL_EXSTYLE)) : 0; }
    bool invalidateRect(const Rect* rect, bool erase) override {
        if (!handle)
            return false;
        RECT area;
        if (rect)
            area = {rect->left, rect->top, rect->right, rect->bottom};
        return InvalidateRect(handle, rect ? &area : nullptr, erase);
    }
    bool invalidate(bool erase) override { return invalidateRect(nullptr, erase); }
    bool getUpdateArea(Rect& area) override {
        RECT update;
        if (!handle || !GetUpdateRect(handle, &update, FALSE))
            return false;
        area = Rect(update.left, update.top, update.right, update.bottom);
        return true;
    }
    bool update() override { return handle && UpdateWindow(handle); }
    bool isEnabled() override { return handle && IsWindowEnabled(handle); }
    void enable(bool enabled) override {
        if (handle)
            EnableWindow(handle, enabled);
    }
    Rect getRect() override;
    Rect getClientRect() override {
        RECT area = {};
        if (handle)
            GetClientRect(handle, &area);
        return Rect(area.left, area.top, area.right, area.bottom);
    }
    bool setRect(WindowPosBatch* batch, const Rect& rect, uint32_t flags) override;
    bool placeAfter(IWindow* other) override {
        return handle && other && SetWindowPos(handle, other->getHandle(), 0, 0, 0, 0,
                                               SWP_NOSENDCHANGING | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE);
    }
    Point adjustRect(Point clientSize) override;
    Point toClientSize(Point windowSize) override {
        Point frame = adjustRect(Point(0, 0));
        Point size(windowSize.x - frame.x, windowSize.y - frame.y);
        return Point(size.x < 0 ? 0 : size.x, size.y < 0 ? 0 : size.y);
    }
    bool isChild(IWindow* other) override { return handle && other && IsChild(handle, other->getHandle()); }
    bool show(bool visible) override { return handle && ShowWindow(handle, visible ? SW_SHOW : SW_HIDE); }
    bool isVisible() override { return handle && IsWindowVisible(handle); }
    bool hasVisibleStyle() override { return (getStyle() & WS_VISIBLE) != 0; }
    void setIcon(Icon* icon) override {
        if (!handle)
            return;
        LPARAM value = LPARAM(icon ? icon->getHandle() : nullptr);
        if (send(WM_GETICON, ICON_SMALL, 0) != value)
            send(WM_SETICON, ICON_SMALL, value);
        if (send(WM_GETICON, ICON_BIG, 0) != value)
            send(WM_SETICON, ICON_BIG, value);
    }
    RefPtr<Font> getFont() override {
        HFONT font = handle ? HFONT(send(WM_GETFONT, 0, 0)) : nullptr;
        return font ? new Font(font, false) : nullptr;
    }
    void setFont(Font* font) override { send(WM_SETFONT, WPARAM(font ? font->getHandle() : nullptr), FALSE); }
    bool setCursor(Icon* cursor) override { return handle && SetCursor(cursor ? cursor->getHandle() : nullptr); }
    bool showCursor(bool visible) override { return handle && ShowCursor(visible) >= 0; }
    bool setCapture() override { return handle && (SetCapture(handle), GetCapture() == handle); }
    bool releaseCapture() override { return handle && ReleaseCapture(); }
    bool hasCapture() override { return handle && GetCapture() == handle; }
    bool isUnderPointer() override {
        POINT at;
        return handle && GetCursorPos(&at) && WindowFromPoint(at) == handle;
    }
    bool lockUpdate() override { return handle && LockWindowUpdate(handle); }
    bool unlockUpdate() override { return handle && LockWindowUpdate(nullptr); }
    string getText() override;
    string getTrimmedText() override;
    void setText(const string& text) override {
        if (!handle)
            return;
        // A top-level window's text is its title, only ever shown and drawn
        // by the platform: the controls of bidirectional text in it are
        // shown, not obeyed, and the isolates around names left out.
        bool titled = !(GetWindowLongW(handle, GWL_STYLE) & WS_CHILD);
        WideString title(titled ? platformText(text) : text);
        SetWindowTextW(handle, wide(title));
    }
    Point clientToScreen(Point point) override {
        POINT at = {point.x, point.y};
        if (!handle)
            return Point();
        ClientToScreen(handle, &at);
        return Point(at.x, at.y);
    }
    Point screenToClient(Point point) override {
        POINT at = {point.x, point.y};
        if (!handle)
            return Point();
        ScreenToClient(handle, &at);
        return Point(at.x, at.y);
    }
    bool setFocus() override { return handle && (SetFocus(handle), GetFocus() == handle); }
    bool hasFocus() override { return handle && GetFocus() == handle; }
    void setTabStop(bool tabStop) override {
        uint32_t style = getStyle();
        setStyle(tabStop ? style | WS_TABSTOP : style & ~uint32_t(WS_TABSTOP));
    }
    int getVScrollPos() override { return scrollPos(SB_VERT); }
    int getVTrackPos() override { return trackPos(SB_VERT); }
    int getHScrollPos() override { return scrollPos(SB_HORZ); }
    int getHTrackPos() override { return trackPos(SB_HORZ); }
    bool setScrollBar(ScrollBar bar, const ScrollFigures& figures) override {
        if (!handle)
            return false;
        ShownBar& shown = bar == ScrollBar::vertical ? shownVertical : shownHorizontal;
        if (shown.given && shown.figures == figures)
            return false;
        // Noted first: showing or hiding the bar resizes the client area,
        // whose layout may come back here.
        shown.given = true;
        shown.figures = figures;
        SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS};
        if (figures.isKept)
            info.fMask |= SIF_DISABLENOSCROLL;
        info.nMin = figures.minimum;
        info.nMax = figures.maximum;
        info.nPage = UINT(figures.pageSize);
        info.nPos = figures.position;
        SetScrollInfo(handle, bar == ScrollBar::vertical ? SB_VERT : SB_HORZ, &info, !figures.isDrawnLater);
        return true;
    }
    bool shownScrollBar(ScrollBar bar, ScrollFigures& figures) override {
        const ShownBar& shown = bar == ScrollBar::vertical ? shownVertical : shownHorizontal;
        if (shown.given)
            figures = shown.figures;
        return shown.given;
    }
    bool scrollContent(int dx, int dy) override {
        return handle && ScrollWindowEx(handle, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE) != ERROR;
    }

private:
    Dependee* registryEvent(UINT message) {
        // A window without a handle gets no more events: its WM_DESTROY,
        // which drops them, has passed or will never come.
        if (!handle)
            return getNullDependee();
        return getWindowEventRegistry()->getEvent(this, message, 0);
    }
    void handleDestroy(LRESULT* result);
    void reflect(IWindow* target, UINT message, uint32_t code, WindowMessageEvent& event);

    int scrollPos(int bar) { return handle ? GetScrollPos(handle, bar) : 0; }
    int trackPos(int bar) {
        SCROLLINFO info = {sizeof info, SIF_TRACKPOS};
        return handle && GetScrollInfo(handle, bar, &info) ? info.nTrackPos : 0;
    }
    // The figures last given to each bar (a new window's bars show the
    // platform's own until then).
    struct ShownBar {
        bool given = false;
        ScrollFigures figures;
    };

    RefPtr<IWindowOwner> owner;
    IWindowOwner* creatingOwner;
    HWND handle;
    WNDPROC defProc;
    RefPtr<IWindow> parent;
    ShownBar shownHorizontal;
    ShownBar shownVertical;
};

// The window being made (the GUI thread's), for the messages a system
// control sends its parent before its own handle is known.
struct StartingWindow {
    const WindowStart* start;
    HWND parent;
    StartingWindow* outer;
};
StartingWindow* startingWindow = nullptr;

Window* findWindow(HWND handle) {
    if (!handle)
        return nullptr;
    Window* window = reinterpret_cast<Window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (!window || !liveWindows().contains(window))
        return nullptr;
    return window;
}

LRESULT CALLBACK windowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        CREATESTRUCTW* creation = reinterpret_cast<CREATESTRUCTW*>(lParam);
        if (creation->lpCreateParams)
            static_cast<Window*>(creation->lpCreateParams)->attach(handle);
    }
    Window* window = findWindow(handle);
    if (!window)
        return DefWindowProcW(handle, message, wParam, lParam);
    // Both live to the end of the message, whatever its handlers release
    // (a handler that destroys its own window drops the owner at WM_DESTROY).
    RefPtr<Window> holdWindow(window);
    RefPtr<IWindowOwner> holdOwner(window->heldOwner());
    IWindowOwner* owner = window->currentOwner();
    RefPtr<IBase> holdInput;
    WindowInput* input = owner ? owner->typedInput(&holdInput) : nullptr;
    LRESULT result = 0;
    bool handled = owner && (owner->onMessage(message, wParam, lParam, &result) ||
                             (input && dispatchTypedInput(input, message, wParam, lParam, &result)));
    if (!handled) {
        if (!window->processMsg(message, wParam, lParam, &result))
            window->processDefaultMsg(message, wParam, lParam, &result);
    }
    return result;
}

void Window::reflect(IWindow* target, UINT message, uint32_t code, WindowMessageEvent& event) {
    getWindowEventRegistry()->fire(target, message, code, &event);
}

bool Window::processMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_DESTROY:
        handleDestroy(result);
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        WindowMessageEvent event(this, message, 0);
        reflect(this, message, 0, event);
        return false;
    }
    case WM_SYSCOLORCHANGE: {
        if (IWindowOwner* owned = currentOwner())
            owned->onSysColorChange();
        invalidate(true);
        if (handle) {
            for (HWND child = GetWindow(handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                if (IsWindowVisible(child))
                    SendMessageW(child, WM_SYSCOLORCHANGE, wParam, lParam);
            }
        }
        return true;
    }
    case WM_SHOWWINDOW:
        return false;
    case WM_GETMINMAXINFO:
        if (isTopLevel()) {
            MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
            Point minimum = getPreferredSize(0, 0);
            Point maximum = getPreferredSize(naturalSizeLimit, naturalSizeLimit);
            Point track = limitSize(Point(info->ptMinTrackSize.x, info->ptMinTrackSize.y), minimum, maximum);
            // Never more than the work area: a frame always fits its screen.
            RECT frame;
            if (handle && GetWindowRect(handle, &frame)) {
                Rect area(frame.left, frame.top, frame.left + naturalSizeLimit, frame.top + naturalSizeLimit);
                fitToMonitor(area, 0);
                track = limitSize(track, Point(), area.size());
            }
            info->ptMinTrackSize.x = track.x;
            info->ptMinTrackSize.y = track.y;
        }
        return false;
    case WM_DRAWITEM: {
        // Keyed at code 0: the item's DRAWITEMSTRUCT travels as data, never
        // as a (32-bit) key.
        DRAWITEMSTRUCT* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        IWindow* target = item->CtlType == ODT_MENU ? nullptr : findWindow(item->hwndItem);
        if (target) {
            WindowMessageEvent event(target, WM_DRAWITEM, 0);
            event.data = item;
            reflect(target, WM_DRAWITEM, 0, event);
            *result = event.result;
        }
        return false;
    }
    case WM_MEASUREITEM: {
        // Only an owner-drawn control being made asks: the heights it was
        // made with.
        MEASUREITEMSTRUCT* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (!item || item->CtlType == ODT_MENU || !startingWindow || startingWindow->parent != handle)
            return false;
        int height = item->itemID == UINT(-1) ? startingWindow->start->fieldHeight : startingWindow->start->entryHeight;
        if (height < 0)
            return false;
        item->itemHeight = UINT(height);
        *result = TRUE;
        return true;
    }
    case WM_WINDOWPOSCHANGED:
        layout();
        return false;
    case WM_NOTIFY: {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        IWindow* sender = findWindow(header->hwndFrom);
        if (!sender)
            return false;
        uint32_t code = uint32_t(header->code);
        WindowMessageEvent event(sender, WM_NOTIFY, code);
        event.data = header;
        reflect(sender, WM_NOTIFY, code, event);
        *result = event.result;
        return !event.passOn;
    }
    case WM_COMMAND: {
        IWindow* control = findWindow(HWND(lParam));
        if (!control)
            return false;
        uint32_t code = HIWORD(wParam);
        WindowMessageEvent event(control, WM_COMMAND, code);
        event.id = LOWORD(wParam);
        reflect(control, WM_COMMAND, code, event);
        *result = event.result;
        return true;
    }
    }
    return processDefaultMsg(message, wParam, lParam, result);
}

void Window::handleDestroy(LRESULT* result) {
    // The event holds the window to the end of these steps.
    WindowMessageEvent event(this, WM_DESTROY, 0);
    WindowEventRegistry* registry = getWindowEventRegistry();
    registry->fire(this, WM_DESTROY, 0, &event);
    registry->eraseWindow(this);
    processDefaultMsg(WM_DESTROY, 0, 0, result);
    if (IWindowOwner* owned = currentOwner())
        owned->onDestroy();
    owner = nullptr;
    creatingOwner = nullptr;
    HWND destroyed = handle;
    detach();
    // A subclassed system control gets its own procedure back, so that its
    // WM_NCDESTROY (where it frees its state) reaches it.
    if (defProc != DefWindowProcW && destroyed)
        SetWindowLongPtrW(destroyed, GWLP_WNDPROC, LONG_PTR(defProc));
    if (parent) {
        if (parent->getHandle())
            parent->removeChild(this);
        parent = nullptr;
    }
}

bool Window::processDefaultMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    ASSERT(defProc != windowProc);
    if (!handle)
        return false;
    *result = CallWindowProcW(defProc, handle, message, wParam, lParam);
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        if (Window* control = findWindow(HWND(lParam))) {
            IWindowOwner* controlOwner = control->currentOwner();
            HDC dc = HDC(wParam);
            Color background = controlOwner ? controlOwner->getBackgroundColor() : Color(COLOR_BTNFACE);
            Color text = controlOwner ? controlOwner->getTextColor() : Color(COLOR_BTNTEXT);
            SetBkColor(dc, background.rgbValue());
            SetTextColor(dc, text.rgbValue());
        }
    }
    return true;
}

void Window::getTabStops(vector<IWindow*>& out) {
    if (!handle)
        return;
    // Foreign children (no Window) are passed over, not an end of the walk.
    for (HWND child = GetWindow(handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        Window* window = findWindow(child);
        if (!window || !window->isVisible() || !window->isEnabled())
            continue;
        if (!(window->getExStyle() & WS_EX_CONTROLPARENT))
            out.push_back(window);
        window->getTabStops(out);
    }
}

Rect Window::getRect() {
    if (!handle)
        return Rect();
    RECT area;
    GetWindowRect(handle, &area);
    Rect rect(area.left, area.top, area.right, area.bottom);
    if (parent && parent->getHandle() && !isTopLevel()) {
        POINT corner = {area.left, area.top};
        ScreenToClient(parent->getHandle(), &corner);
        rect = Rect(Point(corner.x, corner.y), rect.size());
    }
    return rect;
}

bool Window::setRect(WindowPosBatch* batch, const Rect& rect, uint32_t flags) {
    if (!handle)
        return false;
    if (rect.size() == getRect().size())
        layout();
    IWindowOwner* owned = currentOwner();
    if (owned && owned->onSetRect(batch, rect, flags))
        return true;
    if (batch && batch->getHandle() && !(flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) {
        HDWP deferred = DeferWindowPos(batch->getHandle(), handle, nullptr, rect.left, rect.top, rect.width(),
                                       rect.height(), flags | SWP_NOZORDER);
        if (!deferred)
            debugLog() << "ERROR: DeferWindowPos failed" << endl;
        batch->setHandle(deferred);
        return deferred != nullptr;
    }
    return SetWindowPos(handle, nullptr, rect.left, rect.top, rect.width(), rect.height(), flags | SWP_NOZORDER);
}

Point Window::adjustRect(Point clientSize) {
    if (!handle)
        return Point();
    Point size = clampWindowSize(clientSize);
    RECT area = {0, 0, size.x, size.y};
    uint32_t style = getStyle();
    bool menu = GetClassLongPtrW(handle, GCLP_MENUNAME) != 0;
    AdjustWindowRectEx(&area, style, menu, getExStyle());
    Point result(area.right - area.left, area.bottom - area.top);
    if (style & WS_VSCROLL)
        result.x += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        result.y += GetSystemMetrics(SM_CYHSCROLL);
    if (result.x > naturalSizeLimit)
        result.x = naturalSizeLimit;
    if (result.y > naturalSizeLimit)
        result.y = naturalSizeLimit;
    return result;
}

void Window::fitToWorkArea() {
    IWindow* top = this;
    while (top->getParent() && !top->isTopLevel())
        top = top->getParent();
    Point minimum = top->getPreferredSize(0, 0);
    Point maximum = top->getPreferredSize(naturalSizeLimit, naturalSizeLimit);
    Rect current = top->getRect();
    Rect rect(current.origin(), limitSize(current.size(), minimum, maximum));
    WINDOWPLACEMENT placement = {sizeof placement};
    bool maximised = top->getHandle() && GetWindowPlacement(top->getHandle(), &placement) &&
                     placement.showCmd == SW_SHOWMAXIMIZED;
    if (!maximised)
        fitToMonitor(rect, 0);
    top->setRect(nullptr, rect, SWP_NOACTIVATE);
}

string Window::getText() {
    if (!handle)
        return string();
    int length = GetWindowTextLengthW(handle);
    if (length <= 0)
        return string();
    vector<wchar_t> buffer;
    buffer.resize(size_t(length) + 1);
    int copied = GetWindowTextW(handle, buffer.data(), length + 1);
    return wideToUtf8(reinterpret_cast<const char16_t*>(buffer.data()), copied);
}

string Window::getTrimmedText() {
    string text = getText();
    size_t first = 0;
    size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t'))
        ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t'))
        --last;
    return text.substr(first, last - first);
}

bool registerOnce(bool& registered, const char* name, uint32_t classStyle, bool arrowCursor, HBRUSH background) {
    if (!registered)
        registered = registerWindowClass(name, classStyle, arrowCursor, background, nullptr, 0, 0);
    return registered;
}

}  // namespace

IBase* WindowOwner::getIface(uint32_t number) {
    return number == windowInterface ? window.get() : nullptr;
}

RefPtr<IWindow> createWindow(IBase* parent, IWindowOwner* owner, const char* className, const string& title,
                      uint32_t style, uint32_t exStyle, const WindowStart& start) {
    IWindow* parentWindow = nullptr;
    if (parent) {
        parentWindow = queryInterface<IWindow>(parent);
        if (!parentWindow) {
            debugLog() << "ERROR: createWindow parent is not IWindow" << endl;
            return nullptr;
        }
    }
    // Held during creation: its messages hold it too, and must not be the
    // ones to drop it.
    RefPtr<Window> window = new Window(parentWindow, owner);
    WideString wideClass(className);
    WideString wideTitle(style & WS_CHILD ? title : platformText(title));
    HWND parentHandle = parentWindow ? parentWindow->getHandle() : nullptr;
    StartingWindow starting{&start, parentHandle, startingWindow};
    startingWindow = &starting;
    HWND handle = CreateWindowExW(exStyle, wide(wideClass), wide(wideTitle), style, start.rect.left, start.rect.top,
                                  start.rect.width(), start.rect.height(), parentHandle, nullptr,
                                  getModuleInstance(), window);
    startingWindow = starting.outer;
    if (!handle) {
        DWORD error = GetLastError();
        // A missing class is not worth a note: its caller registers it and
        // tries again (Wine answers 1411 where Windows answers 1407).
        if (error != ERROR_CANNOT_FIND_WND_CLASS && error != ERROR_CLASS_DOES_NOT_EXIST) {
            debugLog() << "ERROR: createWindow failed error=" << getLastErrorText(error) << endl;
            logDebug(formatString("cw:%d %s", int(error), getBacktraceText(100).c_str()));
        }
        window->detach();
        return nullptr;
    }
    window->attach(handle);
    window->holdOwner();
    window->subclass();
    if (parentWindow && !window->isTopLevel())
        parentWindow->addChild(window);
    return window;
}

bool registerWindowClass(const char* name, uint32_t classStyle, bool arrowCursor, HBRUSH background, Icon* icon,
                         int classExtra, int windowExtra) {
    WideString wideName(name);
    WNDCLASSW windowClass = {};
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = windowProc;
    windowClass.cbClsExtra = classExtra;
    windowClass.cbWndExtra = windowExtra;
    windowClass.hInstance = getModuleInstance();
    windowClass.hIcon = icon ? icon->getHandle() : nullptr;
    windowClass.hCursor = arrowCursor ? LoadCursorW(nullptr, reinterpret_cast<const wchar_t*>(IDC_ARROW)) : nullptr;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = wide(wideName);
    return RegisterClassW(&windowClass) != 0;
}

RefPtr<IWindow> createCanvasWindow(IBase* parent, IWindowOwner* owner, const CanvasWindowArgs& args) {
    bool doubleClicks = args.takesDoubleClicks, arrowCursor = args.hasArrowCursor;
    static bool registered[4];
    string name = formatString("zorvanix_%s%scanvas", doubleClicks ? "dbl_" : "", arrowCursor ? "cur_" : "");
    uint32_t classStyle = CS_VREDRAW | CS_HREDRAW | (doubleClicks ? CS_DBLCLKS : 0);
    registerOnce(registered[(doubleClicks ? 2 : 0) + (arrowCursor ? 1 : 0)], name.c_str(), classStyle, arrowCursor,
                 nullptr);
    return createWindow(parent, owner, name.c_str(), string(), args.style, args.extendedStyle);
}

RefPtr<IWindow> createPaneWindow(IBase* parent, IWindowOwner* owner, const PaneWindowArgs& args) {
    static bool registered;
    registerOnce(registered, "zorvanix_pane", CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, true,
                 HBRUSH(COLOR_BTNFACE + 1));
    // A container, never a tab stop itself: the focus goes on through it to
    // its controls, and an empty pane would hold it with nothing to show.
    return createWindow(parent, owner, "zorvanix_pane", string(), WS_CHILD | WS_CLIPCHILDREN,
                        WS_EX_CONTROLPARENT | (args.hasStaticEdge ? WS_EX_STATICEDGE : 0));
}

IWindow* windowFromHandle(HWND handle) {
    return findWindow(handle);
}

IWindow* getParentWindow(IBase* object) {
    IWindow* window = queryInterface<IWindow>(object);
    ASSERT(window);
    if (!window)
        return nullptr;
    for (;;) {
        IWindow* parent = window->getParent();
        if (!parent || !parent->getHandle() || !parent->isChild(window))
            return window;
        window = parent;
    }
}

Rect getDesktopRect() {
    RECT area = {};
    GetWindowRect(GetDesktopWindow(), &area);
    return Rect(area.left, area.top, area.right, area.bottom);
}

void fitToMonitor(Rect& rect, int margin) {
    RECT corner = {rect.left, rect.top, rect.left + 1, rect.top + 1};
    HMONITOR monitor = MonitorFromRect(&corner, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {sizeof info};
    if (!GetMonitorInfoW(monitor, &info))
        return;
    Rect area(info.rcWork.left + margin, info.rcWork.top + margin, info.rcWork.right - margin,
              info.rcWork.bottom - margin);
    fitRect(rect, rect.size(), area);
}

HINSTANCE getModuleInstance() {
    return GetModuleHandleW(nullptr);
}

size_t liveWindowCount() {
    return liveWindows().size();
}

void retainReference(IWindow* window) {
    window->retain();
}

void releaseReference(IWindow* window) {
    window->release();
}
