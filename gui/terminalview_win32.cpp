#include "gui/win32.h"

#include "gui/terminalview.h"

#include "base/widestring.h"
#include "gui/bellplayer.h"
#include "gui/cairocanvas.h"
#include "gui/dc.h"
#include "gui/terminalemulator.h"
#include "gui/window.h"

namespace {

const int32_t preferredColumns = 80;
const int32_t preferredRows = 24;
const int32_t smallestSide = 64;
// The longest the scroll bar shows old values while output streams in.
const uint32_t scrollBarDelay = 100;

// F10 comes as a system key.
const char f10Bytes[] = "\x1bOx";

struct KeySequence {
    WPARAM key;
    const char* bytes;
    // The application form of the cursor keys (ESC [ ? 1 h), or null.
    const char* application;
};

const KeySequence keySequences[] = {
    {VK_PRIOR, "\x1b[5~", nullptr},   {VK_NEXT, "\x1b[6~", nullptr},    {VK_END, "\x1b[4~", nullptr},
    {VK_HOME, "\x1b[1~", nullptr},    {VK_LEFT, "\x1b[D", "\x1bOD"},    {VK_UP, "\x1b[A", "\x1bOA"},
    {VK_RIGHT, "\x1b[C", "\x1bOC"},   {VK_DOWN, "\x1b[B", "\x1bOB"},    {VK_DELETE, "\x1b[3~", nullptr},
    {VK_F1, "\x1bOP", nullptr},       {VK_F2, "\x1bOQ", nullptr},       {VK_F3, "\x1bOR", nullptr},
    {VK_F4, "\x1bOS", nullptr},       {VK_F5, "\x1bOt", nullptr},       {VK_F6, "\x1b[17~", nullptr},
    {VK_F7, "\x1bOv", nullptr},       {VK_F8, "\x1bOl", nullptr},       {VK_F9, "\x1bOw", nullptr},
    {VK_F10, f10Bytes, nullptr},
};

// Shift with these keys scrolls instead of sending.
struct ShiftScroll {
    WPARAM key;
    int command;
};

const ShiftScroll shiftScrolls[] = {
    {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN}, {VK_END, SB_BOTTOM},
    {VK_HOME, SB_TOP},     {VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN},
};

bool isModifier(WPARAM key) {
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_CAPITAL:
    case VK_LWIN:
    case VK_RWIN:
        return true;
    }
    return false;
}

bool isCursorKey(WPARAM key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

int32_t lesser(int32_t a, int32_t b) {
    return a < b ? a : b;
}

int32_t greater(int32_t a, int32_t b) {
    return a > b ? a : b;
}

}  // namespace

TerminalView::TerminalView()
    : emulator(new TerminalEmulator),
      selecting(false),
      scrolledBack(false),
      following(true),
      position(0),
      wheel(0),
      pendingSurrogate(0) {}

TerminalView::~TerminalView() {
    emulator->setChangeListener(nullptr);
    emulator->setBellListener(nullptr);
    emulator->setOutputListener(nullptr);
}

bool TerminalView::create(IBase* parent) {
    changeListener = listenerOf(this, &TerminalView::onEmulatorChange);
    bellListener = listenerOf(this, &TerminalView::onBell);
    emulator->setChangeListener(changeListener);
    emulator->setBellListener(bellListener);
    window = createCanvasWindow(parent, this, CanvasWindowArgs(WS_CHILD | WS_VISIBLE | WS_VSCROLL).arrowCursor());
    if (!window)
        return false;
    updateScrollBar();
    return true;
}

RefPtr<TerminalView> createTerminalView(IBase* parent) {
    RefPtr<TerminalView> view = new TerminalView;
    if (!view->create(parent))
        return nullptr;
    // The window holds the view now.
    return view;
}

void TerminalView::setOutputListener(const RefPtr<EventListener>& listener) {
    emulator->setOutputListener(listener);
}

void TerminalView::setResizeListener(const RefPtr<EventListener>& listener) {
    resizeListener = listener;
}

void TerminalView::setBellPlayer(BellPlayer* player) {
    bell = player;
}

int TerminalView::getColumns() const {
    return emulator->getColumns();
}

int TerminalView::getRows() const {
    return emulator->getRows();
}

void TerminalView::write(const string& bytes) {
    // The listeners the feed calls may drop the view's last outside holder.
    RefPtr<TerminalView> self(this);
    Rect dirty = emulator->feed(bytes);
    if (!window)
        return;
    if (!dirty.isEmpty()) {
        // Whole rows: a line's end (and whether the selection takes it in)
        // shows to the window's edge, and cells the emulator pads a line
        // with are not reported. Screen row r is line first() + r, shown
        // (line - position) rows down; the last row takes the strip below.
        Point cell = painter.cellSize();
        Rect client = window->getClientRect();
        int32_t offset = emulator->first() - position;
        Rect pixels(0, (dirty.top + offset) * cell.y, client.right, (dirty.bottom + offset) * cell.y);
        if (dirty.bottom >= emulator->getRows())
            pixels.bottom = client.bottom;
        window->invalidateRect(&pixels, false);
    }
    window->update();
}

void TerminalView::onEmulatorChange(IEvent*) {
    if (!window)
        return;
    if (position > emulator->first()) {
        // Another buffer with less scroll-back.
        position = emulator->first();
        following = false;
    }
    if (!scrolledBack) {
        scrollToBottom();
    } else {
        // A full scroll-back drops its oldest lines: what the user looks at
        // moved.
        window->invalidate(false);
    }
    updateScrollBar();
}

void TerminalView::onBell(IEvent*) {
    if (!bell)
        bell = new BellPlayer;
    bell->ring();
}

void TerminalView::updateScrollBar() {
    // Range 0 .. first + rows - 1 with a page of rows, at the position;
    // without scroll-back an empty range, the bar shown disabled.
    int32_t first = emulator->first();
    int32_t rows = emulator->getRows();
    ScrollFigures figures = ScrollFigures().keptDisabled().drawnLater();
    if (first > 0 && rows > 0)
        figures.range(0, first + rows - 1).page(rows).at(position);
    // Drawing a scroll bar is slow (tens of milliseconds under Wine): the
    // values change at once, the bar is drawn at most every so often.
    if (!window->setScrollBar(ScrollBar::vertical, figures))
        return;
    if (!scrollBarRedraw.pending()) {
        scrollBarRedraw.start(scrollBarDelay, [this] {
            if (window && window->getHandle())
                RedrawWindow(window->getHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
        });
    }
}

void TerminalView::scrollToBottom() {
    int32_t first = emulator->first();
    // While the view followed the live screen, the emulator's changed cells
    // are all that must be painted again; from elsewhere, everything.
    if (!following)
        window->invalidate(false);
    following = true;
    if (position != first) {
        position = first;
        updateScrollBar();
    }
}

void TerminalView::scrollLines(int32_t lines) {
    int32_t first = emulator->first();
    if (lines < -position)
        lines = -position;
    if (lines > first - position)
        lines = first - position;
    if (lines == 0)
        return;
    // Nothing waiting to be painted may move with the pixels.
    window->update();
    position += lines;
    following = position == first;
    int32_t height = painter.cellSize().y;
    int32_t distance = lines < 0 ? -lines : lines;
    if (distance < emulator->getRows() / 2)
        window->scrollContent(0, -lines * height);
    else
        window->invalidate(false);
    updateScrollBar();
    window->update();
}

void TerminalView::scrollCommand(int command) {
    int32_t rows = emulator->getRows();
    int32_t lines = 0;
    switch (command) {
    case SB_LINEUP:
        lines = -1;
        break;
    case SB_LINEDOWN:
        lines = 1;
        break;
    case SB_PAGEUP:
        lines = -rows;
        break;
    case SB_PAGEDOWN:
        lines = rows;
        break;
    case SB_THUMBPOSITION:
        scrolledBack = false;
        break;
    case SB_THUMBTRACK:
        lines = window->getVTrackPos() - position;
        scrolledBack = true;
        break;
    case SB_TOP:
        lines = -position;
        break;
    case SB_BOTTOM:
        lines = emulator->first() - position;
        break;
    default:
        break;
    }
    scrollLines(lines);
}

void TerminalView::invalidateLines(int32_t fromLine, int32_t toLine) {
    int32_t height = painter.cellSize().y;
    int32_t top = greater(0, position);
    Rect rows(0, (lesser(fromLine, toLine) - top) * height, window->getClientRect().width(),
              (greater(fromLine, toLine) + 1 - top) * height);
    window->invalidateRect(&rows, false);
}

Point TerminalView::cellAt(const Point& pixel) {
    Point cell = painter.cellSize();
    int32_t column = pixel.x / cell.x;
    return Point(column < 0 ? 0 : column, pixel.y / cell.y + greater(0, position));
}

void TerminalView::layout() {
    if (!window)
        return;
    Rect rect = window->getRect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    Point cell = painter.cellSize();
    int32_t rows = greater(1, rect.height() / cell.y);
    int32_t columns = greater(1, (rect.width() - GetSystemMetrics(SM_CXVSCROLL)) / cell.x);
    if (rows == emulator->getRows() && columns == emulator->getColumns())
        return;
    emulator->setRows(rows);
    emulator->setColumns(columns);
    window->invalidate(false);
    if (position > emulator->first())
        position = emulator->first();
    scrolledBack = false;
    scrollToBottom();
    updateScrollBar();
    // Last: the listener tells the host, and may do anything.
    if (resizeListener) {
        RefPtr<EventListener> listener(resizeListener);
        listener->onEvent(nullptr);
    }
}

Point TerminalView::getPreferredSize(int maxWidth, int maxHeight) {
    Point cell = painter.cellSize();
    int32_t width = preferredColumns * cell.x + GetSystemMetrics(SM_CXVSCROLL);
    int32_t height = preferredRows * cell.y;
    if (maxWidth >= 0)
        width = lesser(width, maxWidth);
    if (maxHeight >= 0)
        height = lesser(height, maxHeight);
    return Point(greater(width, smallestSide), greater(height, smallestSide));
}

void TerminalView::onDestroy() {
    pendingMenu.stop();
    scrollBarRedraw.stop();
}

void TerminalView::paint() {
    RefPtr<DC> dc = createPaintDC(window);
    if (!dc)
        return;
    Rect area = static_cast<PaintDC*>(dc.get())->getPaintRect();
    if (area.isEmpty())
        return;
    lastPainted = area;
    CairoCanvas canvas(dc, area);
    painter.paint(canvas.cairo(), area, *emulator, position, selection, Color(COLOR_WINDOW));
}

bool TerminalView::keyDown(WPARAM key) {
    if (GetKeyState(VK_SHIFT) < 0) {
        for (const ShiftScroll& scroll : shiftScrolls) {
            if (scroll.key == key) {
                scrollCommand(scroll.command);
                scrolledBack = true;
                return true;
            }
        }
    }
    // A modifier alone is no typing: Shift pressed again to page on must
    // not pull the view back to the live screen first.
    if (isModifier(key))
        return true;
    scrolledBack = false;
    scrollToBottom();
    for (const KeySequence& sequence : keySequences) {
        if (sequence.key == key) {
            sendText(sequence.application && emulator->cursorKeysApplication() ? sequence.application
                                                                                : sequence.bytes);
            break;
        }
    }
    return true;
}

void TerminalView::sendText(const string& text) {
    if (!text.empty())
        emulator->send(text);
}

void TerminalView::sendCharacter(char16_t unit) {
    char16_t units[2];
    int count = 0;
    if (unit >= 0xD800 && unit < 0xDC00) {
        pendingSurrogate = unit;
        return;
    }
    if (unit >= 0xDC00 && unit < 0xE000) {
        if (!pendingSurrogate)
            return;
        units[count++] = pendingSurrogate;
    }
    pendingSurrogate = 0;
    units[count++] = unit;
    if (count == 1 && unit == u'\r' && emulator->newLineMode()) {
        sendText("\r\n");
        return;
    }
    if (count == 1 && unit < 0x80) {
        char byte = char(unit);
        emulator->send(&byte, 1);
        return;
    }
    sendText(wideToUtf8(units, count));
}

void TerminalView::runCommand(int command) {
    Point cell = painter.cellSize();
    Rect client = window ? window->getClientRect() : Rect();
    switch (command) {
    case copyCommand:
        copy(selection.start(), selection.end());
        break;
    case copyScreenCommand: {
        // Every whole column shown, the last line included.
        Point last = cellAt(Point(0, client.bottom - cell.y));
        copy(cellAt(Point(0, 0)), Point(client.width() / cell.x, last.y));
        break;
    }
    case copyAllCommand:
        copy(Point(0, 0), Point(0, emulator->first() + emulator->getRows()));
        break;
    case pasteCommand:
        paste();
        break;
    default:
        break;
    }
}

void TerminalView::copy(const Point& from, const Point& to) {
    if (!window || !OpenClipboard(window->getHandle()))
        return;
    EmptyClipboard();
    string text = emulator->text(from, to);
    int units = text.empty() ? 1 : utf8ToWide(text, nullptr, 0);
    HGLOBAL memory = units > 0 ? GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size_t(units) * sizeof(char16_t))
                               : nullptr;
    if (memory) {
        char16_t* buffer = static_cast<char16_t*>(GlobalLock(memory));
        if (buffer) {
            buffer[0] = 0;
            if (!text.empty())
                utf8ToWide(text, buffer, units);
            GlobalUnlock(memory);
        }
        if (!buffer || !SetClipboardData(CF_UNICODETEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
}

void TerminalView::paste() {
    if (!window || !IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(window->getHandle()))
        return;
    string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // Up to the terminating NUL, never past the block's end.
        size_t available = GlobalSize(data) / sizeof(char16_t);
        if (const char16_t* units = static_cast<const char16_t*>(GlobalLock(data))) {
            size_t length = 0;
            while (length < available && length < 0x7FFFFFFF && units[length])
                ++length;
            text = wideToUtf8(units, int(length));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    sendText(text);
}

void TerminalView::showContextMenu(const Point& client) {
    RefPtr<TerminalView> self(this);
    if (!window || !window->getHandle())
        return;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    struct Item {
        int command;
        const char* text;
    };
    const Item items[] = {{copyCommand, "Copy"}, {copyScreenCommand, "Copy Screen"}, {copyAllCommand, "Copy All"}};
    for (const Item& item : items) {
        WideString text(item.text);
        AppendMenuW(menu, MF_STRING, UINT_PTR(item.command), reinterpret_cast<const wchar_t*>(text.text));
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    WideString paste("Paste");
    AppendMenuW(menu, MF_STRING | (IsClipboardFormatAvailable(CF_UNICODETEXT) ? 0 : MF_GRAYED), pasteCommand,
                reinterpret_cast<const wchar_t*>(paste.text));
    Point screen = window->clientToScreen(client);
    int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0,
                                window->getHandle(), nullptr);
    DestroyMenu(menu);
    if (chosen && window && window->getHandle())
        runCommand(chosen);
}

bool TerminalView::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_PAINT:
        paint();
        *result = 0;
        return true;
    case WM_ERASEBKGND:
        // Painting covers every pixel.
        *result = 1;
        return true;
    case WM_VSCROLL:
        scrollCommand(LOWORD(wParam));
        *result = 0;
        return true;
    case WM_KEYDOWN:
        keyDown(wParam);
        *result = 0;
        return true;
    case WM_SYSKEYDOWN:
        scrolledBack = false;
        scrollToBottom();
        if (wParam != VK_F10)
            return false;
        sendText(f10Bytes);
        *result = 0;
        return true;
    case WM_SYSKEYUP:
        // F10 went to the host: its release must not open the window menu.
        if (wParam != VK_F10)
            return false;
        *result = 0;
        return true;
    case WM_CHAR:
        scrolledBack = false;
        scrollToBottom();
        if (!(lParam & 0x80000000))
            sendCharacter(char16_t(wParam));
        *result = 0;
        return true;
    case WM_GETDLGCODE: {
        // Tab, Enter and Esc reach the terminal inside dialogs, and so do
        // the cursor keys, which would otherwise move the focus away.
        const MSG* queried = reinterpret_cast<const MSG*>(lParam);
        *result = 0;
        if (queried && queried->message == WM_KEYDOWN) {
            WPARAM key = queried->wParam;
            if ((key == VK_TAB && GetKeyState(VK_CONTROL) >= 0) || key == VK_RETURN || key == VK_ESCAPE)
                *result = DLGC_WANTALLKEYS;
            else if (isCursorKey(key))
                *result = DLGC_WANTARROWS;
        }
        return true;
    }
    case WM_MOUSEWHEEL: {
        wheel += int16_t(HIWORD(wParam));
        int32_t lines = -(wheel / WHEEL_DELTA);
        wheel %= WHEEL_DELTA;
        scrollLines(lines);
        *result = 0;
        return true;
    }
    case WM_LBUTTONDOWN: {
        selecting = true;
        window->setFocus();
        int32_t from = 0;
        int32_t to = 0;
        if (selection.begin(cellAt(Point(intptr_t(lParam))), &from, &to))
            invalidateLines(from, to);
        *result = 0;
        return true;
    }
    case WM_MOUSEMOVE: {
        if (selecting && (wParam & MK_LBUTTON)) {
            int32_t from = 0;
            int32_t to = 0;
            if (selection.extend(cellAt(Point(intptr_t(lParam))), &from, &to))
                invalidateLines(from, to);
        }
        *result = 0;
        return true;
    }
    case WM_LBUTTONUP:
        selecting = false;
        return false;
    case WM_RBUTTONUP: {
        // Shown from the main loop, out of this message: the menu runs a
        // loop of its own. A newer click replaces a menu not yet shown.
        Point client = Point(intptr_t(lParam));
        pendingMenu.start(0, [this, client] { showContextMenu(client); });
        *result = 0;
        return true;
    }
    }
    return false;
}
