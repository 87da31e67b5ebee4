#include "gui/win32.h"

#include "gui/table.h"

#include "base/clock.h"
#include "base/delayedforwarder.h"
#include "base/enum.h"
#include "base/handlemanager.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/object.h"
#include "gui/cairocanvas.h"
#include "gui/celltext.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/menu.h"
#include "gui/resourcecache.h"
#include "gui/window.h"
#include "gui/windowinput.h"
#include "core/ostream.h"

namespace {

// Expander boxes: a plus while collapsed, a minus while expanded.
const int collapsedBox = 311;
const int expandedBox = 312;
// The 50 % grey dither of the focus frame.
const int focusPattern = 305;
// The selected row's blue.
const uint32_t selectionColor = 0xEAC09D;
// More pieces of an update region than this are painted as their box.
const DWORD maxPaintPieces = 16;

// Loaded once and kept for the life of the process.
Icon* keptCursor(const void* id) {
    Icon* cursor = loadSystemCursor(id);
    if (cursor)
        cursor->retain();
    return cursor;
}

Icon* arrowCursor() {
    static Icon* cursor = keptCursor(IDC_ARROW);
    return cursor;
}

Icon* sizingCursor() {
    static Icon* cursor = keptCursor(IDC_SIZEWE);
    return cursor;
}

// Four times the width of 'X' in the default GUI font.
int orderColumnWidth() {
    RefPtr<DC> screen = createScreenDC();
    if (!screen)
        return 28;
    screen->selectFont(getDefaultGuiFont());
    return 4 * screen->getCharWidth('X');
}

}  // namespace

Table::Table(int orderColumnWidth)
    : TableModel(orderColumnWidth),
      dropTargetRegistered(false),
      applyingScrollBars(false),
      scrollBarsChanged(false),
      wholeInvalid(false),
      frameInvalid(false) {}

Table::~Table() {}

void Table::setEmptyText(const string& text) {
    if (text == emptyText)
        return;
    emptyText = text;
    if (window && getRowCount() == 0)
        window->invalidate(false);
}

IBase* Table::getIface(uint32_t number) {
    if (number == windowInterface)
        return window;
    if (number == tableInterface)
        return static_cast<IWindowOwner*>(this);
    return nullptr;
}

Table* getTable(IBase* object) {
    IBase* found = object ? object->getIface(tableInterface) : nullptr;
    return found ? static_cast<Table*>(static_cast<IWindowOwner*>(found)) : nullptr;
}

bool Table::create(IBase* parent) {
    window = createCanvasWindow(
        parent, this,
        CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP).doubleClicks());
    if (!window)
        return false;
    window->setFont(getDefaultGuiFont());
    setStateForwarder(createDelayedForwarder(getStateChangedEvent(), 5000));
    // Registered once, whatever the mode: a table switched to strict
    // ordering before it shows takes drops as well as one switched later.
    dropTargetRegistered = registerDropTarget(static_cast<IWindowOwner*>(this), this);
    layout();
    return true;
}

RefPtr<Table> createTable(IBase* parent) {
    RefPtr<Table> table = new Table(orderColumnWidth());
    if (!table->create(parent))
        return nullptr;
    // The window holds the table now.
    return table;
}

void Table::onDestroy() {
    rangeTimer.stop();
    barRepeat.stop();
    setStateForwarder(nullptr);
    detachFromSources();
    getHeader()->clear();
    setSource(nullptr);
    if (dropTargetRegistered)
        revokeDropTarget(static_cast<IWindowOwner*>(this));
    dropTargetRegistered = false;
    dragSource = nullptr;
    dropHandler = nullptr;
    popupHandle = nullptr;
    window = nullptr;
}

// What the model asks of the window

// The frame and its bars only: the whole window's region would paint every
// row again for a change of the bars (rows added below the view).
static bool invalidateFrame(HWND handle) {
    RECT outer;
    RECT client;
    if (!GetWindowRect(handle, &outer) || !GetClientRect(handle, &client))
        return false;
    POINT origin = {0, 0};
    if (!ClientToScreen(handle, &origin))
        return false;
    OffsetRect(&outer, -origin.x, -origin.y);
    HRGN frame = CreateRectRgnIndirect(&outer);
    HRGN inside = CreateRectRgnIndirect(&client);
    bool done = false;
    if (frame && inside && CombineRgn(frame, frame, inside, RGN_DIFF) != ERROR)
        done = RedrawWindow(handle, nullptr, frame, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN) != FALSE;
    if (frame)
        DeleteObject(frame);
    if (inside)
        DeleteObject(inside);
    return done;
}

// A burst of changes (a mirror's load, a new filter) asks for the whole
// window again and again: once until the next paint is enough.
void Table::invalidateAll() {
    if (window && !wholeInvalid)
        wholeInvalid = window->invalidate(false);
}

void Table::invalidateRect(const Rect& rect) {
    if (window && !wholeInvalid)
        window->invalidateRect(&rect, false);
}

void Table::applyScrollBars() {
    if (!window || !window->getHandle())
        return;
    // A bar that comes or goes changes the client size, which lays the
    // table out again and asks for the bars once more: that asking is
    // answered here, with the new figures, until they hold.
    if (applyingScrollBars) {
        scrollBarsChanged = true;
        return;
    }
    applyingScrollBars = true;
    bool given = false;
    // The bars are drawn with the frame at the next paint, not at each of a
    // burst of changes; figures that hold are not given again.
    for (int round = 0; round < 4; ++round) {
        scrollBarsChanged = false;
        int rows = int(getRowCount());
        int page = getRowsPerPage();
        ScrollFigures vertical = ScrollFigures().keptDisabled(verticalBarKept);
        if (rows > page)
            vertical.range(0, rows - 1).page(page).at(getVerticalPosition());
        if (!rangeWaits(vertical))
            given |= giveBar(ScrollBar::vertical, vertical);
        int clientWidth = window->getClientRect().width();
        ScrollFigures horizontal;
        if (getHeader()->visibleWidth() > clientWidth)
            horizontal.range(0, getContentWidth() - 1).page(clientWidth).at(getHorizontalPosition());
        given |= giveBar(ScrollBar::horizontal, horizontal);
        if (!scrollBarsChanged)
            break;
    }
    applyingScrollBars = false;
    if (given && !frameInvalid)
        frameInvalid = invalidateFrame(window->getHandle());
}

static bool takesRoom(const ScrollFigures& figures) {
    return figures.scrolls() || figures.isKept;
}

bool Table::barShown(ScrollBar bar) const {
    return takesRoom(scrollFigures(bar));
}

bool Table::giveBar(ScrollBar bar, const ScrollFigures& figures) {
    ScrollFigures& shown = bar == ScrollBar::vertical ? verticalFigures : horizontalFigures;
    if (bar == ScrollBar::vertical)
        verticalGiven = true;
    if (figures == shown)
        return false;
    bool room = takesRoom(figures) != takesRoom(shown);
    shown = figures;
    // The frame measured again (WM_NCCALCSIZE) changes the client size,
    // which lays the table out again.
    if (room)
        SetWindowPos(window->getHandle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool Table::rangeWaits(const ScrollFigures& vertical) {
    const ScrollFigures& shown = verticalFigures;
    bool given = verticalGiven;
    if (given && vertical == shown)
        return false;
    uint32_t tick = getTickMillis();
    uint32_t since = tick - rangeGivenAt;
    // Only more rows, the view where it was: the range waits.
    bool grew = given && vertical.maximum > shown.maximum && vertical.position == shown.position &&
                vertical.isKept == shown.isKept;
    if (rangePause && grew && since < rangePause) {
        // The timer goes with the table.
        if (!rangeTimer.pending())
            rangeTimer.start(rangePause - since, [this] { applyScrollBars(); });
        return true;
    }
    rangeGivenAt = tick;
    rangeTimer.stop();
    return false;
}

void Table::paceScrollRange(uint32_t millis) {
    rangePause = millis;
    if (!millis)
        giveScrollBars();
}

void Table::giveScrollBars() {
    if (!rangeTimer.pending())
        return;
    rangeTimer.stop();
    // A range older than any pause.
    rangeGivenAt = getTickMillis() - rangePause;
    applyScrollBars();
}

void Table::keepVerticalBar() {
    verticalBarKept = true;
    applyScrollBars();
}

void Table::movePixels(int dx) {
    if (window)
        window->scrollContent(dx, 0);
}

void Table::updateWindow() {
    if (window)
        window->update();
}

void Table::takeFocus() {
    if (window)
        window->setFocus();
}

bool Table::windowHasFocus() {
    return window && window->hasFocus();
}

void Table::captureMouse() {
    if (window)
        window->setCapture();
}

void Table::releaseMouse() {
    if (window)
        window->releaseCapture();
}

void Table::showSizingCursor(bool sizing) {
    if (window)
        window->setCursor(sizing ? sizingCursor() : arrowCursor());
}

void Table::startRowDrag(const Point& point) {
    RefPtr<Table> hold(this);
    IDragSource* source = dragSource ? dragSource.get() : static_cast<IDragSource*>(this);
    startDrag(static_cast<IWindowOwner*>(this), source, point);
}

Point Table::dragThreshold() {
    return Point(GetSystemMetrics(SM_CXDRAG) / 2, GetSystemMetrics(SM_CYDRAG) / 2);
}

// The owner of the window

void Table::layout() {
    if (!window || !window->getHandle())
        return;
    setClientSize(window->getClientRect().size(), window->getRect().height());
}

Point Table::getPreferredSize(int maxWidth, int maxHeight) {
    Point size = TableModel::getPreferredSize(maxWidth, maxHeight);
    // Where a window opens (its least size and a bounded one are less: the
    // columns scroll): every visible column at its own width (not the free
    // width one takes in a wider view) and the vertical bar beside them.
    if (maxWidth >= 0)
        return size;
    int columns = getHeader()->naturalWidth() + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXBORDER);
    if (columns > size.x)
        size.x = columns;
    return size;
}

int Table::titleWidth(const char* title) {
    RefPtr<DC> dc = window ? createWindowDC(window) : nullptr;
    if (!dc)
        return 0;
    dc->selectFont(getDefaultGuiFont());
    // The header writes a title 2 px in and leaves 16 px for the sort arrow.
    return dc->getTextSize(title).x + 2 + 16;
}

void Table::onSysColorChange() {
    invalidateAll();
}

bool Table::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    RefPtr<Table> hold(this);
    *result = 0;
    // A press on a bar follows the pointer until the button comes up; a
    // move without the button, or a new press, ends it too.
    if (barTrack.active && message == WM_MOUSEMOVE && (wParam & MK_LBUTTON)) {
        Point origin = clientOrigin();
        moveBarTrack(Point(Point(lParam).x + origin.x, Point(lParam).y + origin.y));
        return true;
    }
    if (barTrack.active && (message == WM_MOUSEMOVE || message == WM_LBUTTONUP || message == WM_LBUTTONDOWN ||
                            message == WM_NCLBUTTONDOWN)) {
        endBarTrack();
        if (message != WM_LBUTTONDOWN && message != WM_NCLBUTTONDOWN)
            return true;
    }
    switch (message) {
    case WM_SETFOCUS:
        onFocusGained();
        return false;
    case WM_KILLFOCUS:
        invalidateRow(getFocusRow());
        return false;
    case WM_PAINT:
        paint();
        return true;
    case WM_ERASEBKGND:
        *result = 1;
        return true;
    case WM_NCPAINT:
        frameInvalid = false;
        window->processDefaultMsg(message, wParam, lParam, result);
        paintFrame();
        return true;
    case WM_NCCALCSIZE: {
        // The bars' room, inside the border.
        window->processDefaultMsg(message, wParam, lParam, result);
        RECT* client = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        if (barShown(ScrollBar::vertical))
            client->right = std::max(client->left, client->right - LONG(GetSystemMetrics(SM_CXVSCROLL)));
        if (barShown(ScrollBar::horizontal))
            client->bottom = std::max(client->top, client->bottom - LONG(GetSystemMetrics(SM_CYHSCROLL)));
        return true;
    }
    case WM_NCHITTEST: {
        window->processDefaultMsg(message, wParam, lParam, result);
        RECT outer;
        if (!GetWindowRect(window->getHandle(), &outer))
            return true;
        Point at(Point(lParam).x - outer.left, Point(lParam).y - outer.top);
        if (barRect(ScrollBar::vertical).contains(at))
            *result = HTVSCROLL;
        else if (barRect(ScrollBar::horizontal).contains(at))
            *result = HTHSCROLL;
        return true;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
        if (wParam != HTVSCROLL && wParam != HTHSCROLL)
            return false;
        RECT outer;
        if (GetWindowRect(window->getHandle(), &outer))
            startBarTrack(wParam == HTVSCROLL ? ScrollBar::vertical : ScrollBar::horizontal,
                          Point(Point(lParam).x - outer.left, Point(lParam).y - outer.top));
        return true;
    }
    case WM_CAPTURECHANGED:
        if (barTrack.active && HWND(lParam) != window->getHandle())
            endBarTrack();
        return false;
    case WM_GETDLGCODE: {
        const MSG* queried = reinterpret_cast<const MSG*>(lParam);
        if (queried && (queried->message == WM_KEYDOWN || queried->message == WM_KEYUP) &&
            (queried->wParam == VK_LEFT || queried->wParam == VK_RIGHT || queried->wParam == VK_UP ||
             queried->wParam == VK_DOWN))
            *result = DLGC_WANTALLKEYS;
        return true;
    }
    case WM_KEYDOWN: {
        KeyInput input = keyInputOf(wParam);
        if (onKeyDown(input))
            return true;
        return input.ctrl && runMenuShortcut(input.key, input.shift);
    }
    case WM_VSCROLL: {
        onVerticalScroll(LOWORD(wParam), window->getVTrackPos());
        return true;
    }
    case WM_HSCROLL: {
        onHorizontalScroll(LOWORD(wParam), window->getHTrackPos());
        return true;
    }
    case WM_MOUSEMOVE:
        onMouseMove(Point(lParam), (wParam & MK_LBUTTON) != 0);
        return true;
    case WM_LBUTTONDOWN:
        onLeftButtonDown(mouseInputOf(wParam, lParam));
        return true;
    case WM_LBUTTONUP:
        onLeftButtonUp(Point(lParam));
        return true;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(Point(lParam));
        return true;
    case WM_RBUTTONUP:
        openContextMenu(Point(lParam));
        return true;
    case WM_MOUSEWHEEL:
        onWheel(int16_t(HIWORD(wParam)));
        return true;
    default:
        return false;
    }
}

// The context menu

void Table::openContextMenu(const Point& point) {
    TableRow* row = onRightButtonUp(point);
    if (!getSource())
        return;
    RefPtr<BaseObject> object = row ? row->object.get() : nullptr;
    RefPtr<IMenu> menu = createPopupMenu();
    if (!menu)
        return;
    MenuEvent event(menu, object, getColumnAt(point));
    RefPtr<Dependee> fired = getContextMenuEvent();
    fired->fire(&event);
    // A listener may have destroyed the window or dropped the source.
    if (!window || !getSource() || menu->getCount() == 0)
        return;
    int value = object ? int(object->id) : -1;
    popupHandle = showPopupMenu(menu, listenerOf(this, &Table::onMenuChoice), Point(), value);
}

bool Table::runMenuShortcut(uint32_t key, bool shift) {
    bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    if (!letter || !getSource())
        return false;
    TableRow* row = getFocusRow();
    RefPtr<BaseObject> object = row ? row->object.get() : nullptr;
    RefPtr<IMenu> menu = createPopupMenu();
    if (!menu)
        return false;
    MenuEvent event(menu, object, -1);
    RefPtr<Dependee> fired = getContextMenuEvent();
    fired->fire(&event);
    if (!window || !getSource())
        return false;
    string shortcut = string(shift ? "Ctrl+Shift+" : "Ctrl+") + char(key);
    int command = 0;
    int id = menu->findShortcut(shortcut.c_str(), &command);
    if (!id)
        return false;
    MenuChoice choice(id, command, object ? int(object->id) : -1);
    RefPtr<Dependee> commands = getMenuCommandEvent();
    commands->fire(&choice);
    return true;
}

void Table::onMenuChoice(IEvent* event) {
    RefPtr<Table> hold(this);
    // The handle holds this listener: let go of it only after the call.
    RefPtr<IBase> done = popupHandle;
    popupHandle = nullptr;
    if (!getSource())
        return;
    RefPtr<Dependee> fired = getMenuCommandEvent();
    fired->fire(event);
}

// Painting

void Table::paintFrame() {
    RefPtr<DC> dc = createWindowDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE);
    if (!dc)
        return;
    Rect whole = window->getRect();
    RefPtr<Brush> shadow = createSolidBrush(Color(COLOR_BTNSHADOW));
    dc->frameRect(Rect(0, 0, whole.width(), whole.height()), shadow);
    paintBars(dc);
}

// The scroll bars

Point Table::clientOrigin() const {
    HWND handle = window ? window->getHandle() : nullptr;
    RECT outer;
    POINT origin = {0, 0};
    if (!handle || !GetWindowRect(handle, &outer) || !ClientToScreen(handle, &origin))
        return Point();
    return Point(origin.x - outer.left, origin.y - outer.top);
}

Rect Table::barRect(ScrollBar bar) const {
    if (!window || !barShown(bar))
        return Rect();
    Point origin = clientOrigin();
    Rect client = window->getClientRect();
    if (bar == ScrollBar::vertical)
        return Rect(origin.x + client.width(), origin.y, origin.x + client.width() + GetSystemMetrics(SM_CXVSCROLL),
                    origin.y + client.height());
    return Rect(origin.x, origin.y + client.height(), origin.x + client.width(),
                origin.y + client.height() + GetSystemMetrics(SM_CYHSCROLL));
}

ScrollBarShape Table::barShape(ScrollBar bar) const {
    return ScrollBarShape(bar, barRect(bar), scrollFigures(bar));
}

void Table::paintBars(DC* windowDC) {
    Rect vertical = barRect(ScrollBar::vertical);
    Rect horizontal = barRect(ScrollBar::horizontal);
    Rect all = vertical;
    all.unite(horizontal);
    if (all.isEmpty())
        return;
    // One canvas over both, the corner between them included.
    if (!vertical.isEmpty() && !horizontal.isEmpty())
        all.unite(Rect(vertical.left, horizontal.top, vertical.right, horizontal.bottom));
    CairoCanvas canvas(windowDC, all);
    cairo_t* cairo = canvas.cairo();
    drawScrollCorner(cairo, all);
    for (ScrollBar bar : {ScrollBar::vertical, ScrollBar::horizontal}) {
        if (!barShown(bar))
            continue;
        bool held = barTrack.active && barTrack.bar == bar && (barTrack.over || barTrack.part == ScrollPart::thumb);
        barShape(bar).draw(cairo, held ? barTrack.part : ScrollPart::none);
    }
}

void Table::stepBar(ScrollBar bar, ScrollPart part) {
    uint32_t code = 0;
    switch (part) {
    case ScrollPart::arrowBack: code = tableScrollLineBack; break;
    case ScrollPart::arrowForward: code = tableScrollLineForward; break;
    case ScrollPart::trackBack: code = tableScrollPageBack; break;
    case ScrollPart::trackForward: code = tableScrollPageForward; break;
    default: return;
    }
    if (bar == ScrollBar::vertical)
        onVerticalScroll(code, 0);
    else
        onHorizontalScroll(code, 0);
}

bool Table::startBarTrack(ScrollBar bar, const Point& point) {
    ScrollBarShape shape = barShape(bar);
    ScrollPart part = shape.enabled() ? shape.partAt(point) : ScrollPart::none;
    if (part == ScrollPart::none)
        return false;
    barTrack = BarTrack();
    barTrack.active = true;
    barTrack.bar = bar;
    barTrack.part = part;
    barTrack.over = true;
    barTrack.point = point;
    barTrack.grab = shape.along(point) - shape.thumbStart();
    window->setCapture();
    if (part != ScrollPart::thumb)
        stepBar(bar, part);
    // Held, an arrow or the track goes on after a pause, as the platform's
    // bars do.
    barRepeat.start(200, [this] { repeatBarTrack(); });
    RefPtr<DC> dc = createWindowDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE);
    if (dc)
        paintBars(dc);
    return true;
}

void Table::moveBarTrack(const Point& point) {
    barTrack.point = point;
    ScrollBarShape shape = barShape(barTrack.bar);
    if (barTrack.part == ScrollPart::thumb) {
        int position = shape.positionForThumbAt(shape.along(point) - barTrack.grab);
        if (position != scrollFigures(barTrack.bar).position) {
            if (barTrack.bar == ScrollBar::vertical)
                onVerticalScroll(tableScrollThumbTrack, position);
            else
                onHorizontalScroll(tableScrollThumbTrack, position);
        }
        return;
    }
    bool over = shape.partAt(point) == barTrack.part;
    if (over == barTrack.over)
        return;
    barTrack.over = over;
    RefPtr<DC> dc = createWindowDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE);
    if (dc)
        paintBars(dc);
}

void Table::repeatBarTrack() {
    if (!barTrack.active || !window)
        return;
    // A release outside the window can reach no window of the thread: the
    // button's own state ends the press then.
    if (GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) >= 0) {
        endBarTrack();
        return;
    }
    if (barTrack.part == ScrollPart::thumb) {
        barRepeat.start(100, [this] { repeatBarTrack(); });
        return;
    }
    // The track pages until the thumb reaches the pointer.
    barTrack.over = barShape(barTrack.bar).partAt(barTrack.point) == barTrack.part;
    if (barTrack.over)
        stepBar(barTrack.bar, barTrack.part);
    barRepeat.start(50, [this] { repeatBarTrack(); });
}

void Table::endBarTrack() {
    if (!barTrack.active)
        return;
    barTrack.active = false;
    barRepeat.stop();
    if (!window)
        return;
    if (GetCapture() == window->getHandle())
        window->releaseCapture();
    RefPtr<DC> dc = createWindowDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE);
    if (dc)
        paintBars(dc);
}

void Table::paint() {
    reloadIfNeeded();
    RefPtr<DC> target = createPaintDC(window);
    // What is invalid from now on is painted next time.
    wholeInvalid = false;
    PaintDC* paintDC = static_cast<PaintDC*>(target.get());
    Rect box = paintDC ? paintDC->getPaintRect() : Rect();
    if (box.isEmpty())
        return;
    // The pieces to paint: changed rows far apart are painted one by one
    // instead of as one box over the rows between them. They are the paint
    // DC's own region (the update region, less what is covered), which the
    // DC holds: the window's update region would cost a request of the
    // server.
    HDC handle = paintDC->getHandle();
    vector<Rect> pieces;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    POINT origin = {0, 0};
    if (region && GetRandomRgn(handle, region, SYSRGN) == 1 && GetDCOrgEx(handle, &origin) &&
        OffsetRgn(region, -origin.x, -origin.y) == COMPLEXREGION) {
        DWORD size = GetRegionData(region, 0, nullptr);
        vector<char> bytes(size);
        RGNDATA* data = reinterpret_cast<RGNDATA*>(bytes.data());
        if (size && GetRegionData(region, size, data) && data->rdh.nCount <= maxPaintPieces) {
            const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
            for (DWORD i = 0; i < data->rdh.nCount; ++i)
                pieces.push_back(Rect(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom));
        }
    }
    if (!pieces.empty()) {
        // One canvas over the pieces' box and one copy of it to the window,
        // clipped to the pieces: the pixels between them are neither drawn
        // nor copied.
        ExtSelectClipRgn(handle, region, RGN_AND);
        CairoCanvas canvas(paintDC, box);
        HDC pixels = canvas.isBuffered() ? canvas.gdi()->getHandle() : nullptr;
        for (const Rect& piece : pieces) {
            Rect area = piece.intersection(box);
            if (area.isEmpty())
                continue;
            // Each piece's drawing stays inside it (its XOR lines are drawn
            // once a pixel).
            if (pixels)
                IntersectClipRect(pixels, area.left, area.top, area.right, area.bottom);
            paintArea(canvas, area);
            if (pixels)
                SelectClipRgn(pixels, nullptr);
        }
    } else {
        CairoCanvas canvas(paintDC, box);
        paintArea(canvas, box);
    }
    if (region)
        DeleteObject(region);
}

void Table::paintArea(CairoCanvas& canvas, const Rect& area) {
    Rect client = window->getClientRect();
    DC* dc = canvas.gdi();
    int offset = -getHorizontalPosition();
    int content = getContentWidth();
    int headerHeight = getHeaderHeight();
    if (headerHeight > 0 && area.top < headerHeight)
        getHeader()->paint(dc, Rect(offset, 0, offset + content, headerHeight), getSortKeys(), isStrictOrder(),
                           getPressedColumn());
    dc->selectFont(getDefaultGuiFont());
    dc->setBkMode(TRANSPARENT);

    // Only the rows in the area.
    int y = headerHeight;
    uint32_t index = uint32_t(getVerticalPosition());
    for (TableRow* row : rowsInView()) {
        if (y >= area.bottom)
            break;
        // A changed row's area takes the last pixel row of the row above
        // (for the focus frame), which that row's grid line covers whole.
        if (area.top == y + rowHeight - 1)
            paintGrid(dc, Rect(offset, y, offset + content, y + rowHeight));
        else if (y + rowHeight > area.top)
            paintRow(dc, row, Rect(offset, y, offset + content, y + rowHeight), index);
        ++index;
        y += rowHeight;
    }
    if (y < client.bottom && y < area.bottom) {
        RefPtr<Brush> empty = getSystemColorBrush(COLOR_WINDOW);
        dc->fillRect(Rect(offset, y, offset + content, client.bottom), empty);
    }
    if (getRowCount() == 0 && !emptyText.empty()) {
        dc->setTextColor(Color(COLOR_GRAYTEXT));
        dc->drawText(Rect(4, headerHeight + 4, client.right - 4, headerHeight + 4 + rowHeight), emptyText,
                     DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }

    TableRow* focus = getFocusRow();
    if (focus && windowHasFocus()) {
        int k = int(indexOf(focus)) - getVerticalPosition();
        if (k >= 0 && k <= getRowsPerPage()) {
            Rect frame(Point(offset, headerHeight + rowHeight * k - 1), Point(content, rowHeight + 1));
            RefPtr<Brush> pattern = loadPatternBrush(getModuleInstance(), focusPattern);
            if (pattern) {
                POINT origin = {frame.left, frame.top};
                LPtoDP(dc->getHandle(), &origin, 1);
                SetBrushOrgEx(dc->getHandle(), origin.x, origin.y, nullptr);
                dc->frameRect(frame, pattern);
            }
        }
    }

    if (isInsertLineShown() && getRowCount() > 0) {
        TableRow* insert = getInsertRow();
        int lineY = insert ? rowRect(insert).top : rowRect(lastRow()).bottom;
        int left = offset;
        int right = offset + content;
        dc->setROP2(R2_XORPEN);
        RefPtr<Pen> pen = createSolidPen(Color(COLOR_BTNSHADOW));
        dc->selectPen(pen);
        for (int line = lineY - 2; line <= lineY; ++line)
            dc->line(left, line, right - 1, line);
        dc->line(left, lineY - 3, left, lineY + 2);
        dc->line(right - 2, lineY - 3, right - 2, lineY + 2);
        dc->setROP2(R2_COPYPEN);
    }
}

void Table::paintRow(DC* dc, TableRow* row, const Rect& rect, uint32_t index) {
    Color background(COLOR_WINDOW);
    if (row == getDropTargetRow())
        background = Color::fromValue(selectionColor).scaled(80);
    else if (row->isSelected() && isShowingSelection())
        background = Color::fromValue(selectionColor);
    RefPtr<Brush> fill = createSolidBrush(background);
    dc->fillRect(rect, fill);
    BaseObject* object = row->object;
    IEnum* rows = getRowSource();
    dc->setTextColor(rows ? rows->getTextColor(object) : Color(COLOR_WINDOWTEXT));

    TableHeader* header = getHeader();
    bool decorated = false;
    int x = rect.left;
    for (uint32_t i = 0; i < header->columnCount(); ++i) {
        TableColumn* column = header->column(i);
        if (!column->isVisible())
            continue;
        int width = column->getWidth();
        int indent = 0;
        // The tree decorations go into the first titled column of the user's.
        if (!decorated && i >= header->firstUserColumn() && !column->getTitle().empty()) {
            decorated = true;
            int level = int(indentLevel(row));
            if (isNested() && row->hasChildren() && indentStep * level < width)
                dc->drawIcon(x + indentStep * (level - 1), rect.top,
                             getResourceCache()->getIcon(row->expanded ? expandedBox : collapsedBox), 0);
            Icon* icon = rows ? rows->getIcon(object) : nullptr;
            if (icon) {
                if (indentStep * (level + 1) + 2 < width)
                    dc->drawIcon(x + indentStep * level, rect.top, icon, iconSize);
                indent = indentStep * (level + 1) + 2;
            } else {
                indent = indentStep * level;
            }
        }
        Rect cell(x + indent + 2, rect.top, x + width - 5, rect.top + rowHeight);
        if (!cell.isEmpty()) {
            // Whatever a renderer draws stays inside its cell.
            ClipScope clip(dc, cell);
            column->getRenderer()->draw(dc, object, int(index), cell);
        }
        x += width;
    }

    paintGrid(dc, rect);
}

void Table::paintGrid(DC* dc, const Rect& rect) {
    TableHeader* header = getHeader();
    RefPtr<Pen> grid = createSolidPen(Color(COLOR_3DLIGHT));
    dc->selectPen(grid);
    int last = rect.top + rowHeight - 1;
    dc->line(rect.left, last, rect.right, last);
    int x = rect.left;
    for (uint32_t i = 0; i < header->columnCount(); ++i) {
        TableColumn* column = header->column(i);
        if (!column->isVisible())
            continue;
        x += column->getWidth();
        dc->line(x - 1, rect.top, x - 1, last);
    }
}

// The drag image

bool Table::onDrag(IBase* dragImage, const Point& point) {
    if (!window || !dragImage)
        return false;
    Rect client = window->getClientRect();
    int headerHeight = getHeaderHeight();
    int top = -1;
    int bottom = -1;
    int y = headerHeight;
    for (TableRow* row = topRow(); row && y < client.bottom; row = nextRow(row), y += rowHeight) {
        if (!row->isSelected())
            continue;
        if (top < 0)
            top = y;
        bottom = y + rowHeight < client.bottom ? y + rowHeight : client.bottom;
    }
    if (top < 0)
        return false;
    // The image covers the rows from the first selected one shown to the
    // last; rows between them that are not selected stay transparent.
    Rect area(0, top, client.right, bottom);
    Color key = Color::fromValue(dragImageKey);
    DC* target =
        static_cast<DragImage*>(dragImage)->createDC(area, Point(point.x - area.left, point.y - area.top), key);
    if (!target)
        return false;
    CairoCanvas canvas(target, area);
    DC* dc = canvas.gdi();
    RefPtr<Brush> transparent = createSolidBrush(key);
    dc->fillRect(area, transparent);
    dc->selectFont(getDefaultGuiFont());
    dc->setBkMode(TRANSPARENT);
    int offset = -getHorizontalPosition();
    int content = getContentWidth();
    y = headerHeight;
    uint32_t index = uint32_t(getVerticalPosition());
    for (TableRow* row = topRow(); row && y < bottom; row = nextRow(row), ++index, y += rowHeight) {
        if (row->isSelected())
            paintRow(dc, row, Rect(offset, y, offset + content, y + rowHeight), index);
    }
    return true;
}

// Tooltips

RefPtr<IWindow> Table::createHeaderTooltip(const Point& point) {
    TableHeader* header = getHeader();
    Point content(point.x + getHorizontalPosition(), point.y);
    int index = header->columnAt(content);
    if (index < 0)
        return nullptr;
    if (index == 0)
        return createTextTooltip(isStrictOrder() ? "press to active sorting mode"
                                                 : "press to active strict ordering mode");
    TableColumn* column = header->column(uint32_t(index));
    int width = column->getWidth();
    int room = width - 4;
    const SortKey* keys = getSortKeys();
    if (keys && width - 4 > 16 && (keys->column == column || (keys->next && keys->next->column == column)))
        room = width - 16;
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return nullptr;
    dc->selectFont(getDefaultGuiFont());
    if (dc->getTextSize(column->getTitle()).x <= room)
        return nullptr;
    return createTextTooltip(column->getTitle());
}

RefPtr<IWindow> Table::createTooltip(Point point) {
    if (!window)
        return nullptr;
    if (point.y < getHeaderHeight())
        return createHeaderTooltip(point);
    TableHeader* header = getHeader();
    int index = header->columnIndexAt(Point(point.x + getHorizontalPosition(), point.y));
    TableRow* row = rowAt(point);
    if (index < 0 || !row || !row->isShown())
        return nullptr;
    TableColumn* column = header->column(uint32_t(index));
    Rect rect = rowRect(row);
    int left = header->offsetOf(uint32_t(index)) - getHorizontalPosition();
    Rect cell(left + 2, rect.top, left + column->getWidth() - 5, rect.bottom - 1);
    RefPtr<DC> dc = createWindowDC(window);
    if (!dc)
        return nullptr;
    dc->selectFont(getDefaultGuiFont());
    return column->getRenderer()->createCellTooltip(window, dc, row->object, point, cell);
}

// Dropping on the table

uint32_t Table::dragOver(IBase*, IDataObject* data, const Point& clientPoint) {
    RefPtr<Table> hold(this);
    autoscrollStep(clientPoint, GetTickCount());
    uint32_t answer = 0;
    if (dropHandler && isInRowsArea(clientPoint))
        answer = dropHandler->dragOver(static_cast<IWindowOwner*>(this), data, clientPoint);
    return dragOverRows(clientPoint, answer, isDropOnSourceWindow(data));
}

bool Table::drop(IBase*, IDataObject* data, const Point& clientPoint) {
    RefPtr<Table> hold(this);
    prepareDrop(clientPoint);
    IBase* self = static_cast<IWindowOwner*>(this);
    if (dropHandler && dropHandler->dragOver(self, data, clientPoint) != 0)
        return dropHandler->drop(self, data, clientPoint);
    return dropOnRows(clientPoint, isDropOnSourceWindow(data));
}

void Table::dragLeave(IBase*, IDataObject* data) {
    RefPtr<Table> hold(this);
    endDragOver();
    if (dropHandler)
        dropHandler->dragLeave(static_cast<IWindowOwner*>(this), data);
    notifyStateChanged();
}
