// The terminal view driven as a person drives it: keys and characters typed
// with SendInput come out as the bytes a terminal sends, the mouse selects
// and the clipboard holds every character, the scroll bar, the wheel and
// Shift with the navigation keys move over the scroll-back, the context
// menu copies and pastes, output repaints only what changed, and the bell
// never holds up the GUI thread.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "base/widestring.h"
#include "gui/bellplayer.h"
#include "gui/terminalemulator.h"
#include "gui/terminalview.h"
#include "gui/windowfit.h"

#include "guiinput.h"
#include "recordingowner.h"
#include "screenshot.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>

namespace {

string text(const std::string& bytes) {
    return string(bytes.data(), bytes.size());
}

std::string bytesOf(const string& value) {
    return std::string(value.c_str(), value.size());
}

// A view of a given grid in a top-level window, its output collected.
struct TerminalWindow {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame;
    RefPtr<IWindow> top;
    RefPtr<TerminalView> view;
    RefPtr<EventListener> outputListener;
    std::string output;
    Point cell;

    TerminalWindow(int columns, int rows) {
        frame = new RecordingOwner;
        // The dialog keys close a window on Escape unless the window itself
        // asks for the key: a window that hosts a terminal does, so that
        // Escape reaches the host.
        frame->handler = [](UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
            const MSG* queried = reinterpret_cast<const MSG*>(lParam);
            if (message != WM_GETDLGCODE || !queried || queried->message != WM_KEYDOWN ||
                queried->wParam != VK_ESCAPE)
                return false;
            *result = DLGC_WANTALLKEYS;
            return true;
        };
        top = frame->createTopLevel(Rect(40, 40, 600, 400));
        REQUIRE(top);
        view = createTerminalView(top);
        REQUIRE(view);
        cell = view->getCellSize();
        int width = columns * cell.x + GetSystemMetrics(SM_CXVSCROLL);
        top->setRect(nullptr, Rect(40, 40, 40 + width + 20, 40 + rows * cell.y + 20), SWP_NOACTIVATE);
        window()->setRect(nullptr, Rect(10, 10, 10 + width, 10 + rows * cell.y), 0);
        outputListener = eventFunction<TerminalOutputEvent>([this](TerminalOutputEvent* event) {
            output += bytesOf(event->bytes());
        });
        view->setOutputListener(outputListener);
        GuiTestSession::settleWindows();
    }
    ~TerminalWindow() { top->destroy(); }

    IWindow* window() { return view->getWindow(); }
    void write(const std::string& bytes) { view->write(text(bytes)); }
    // The screen point of a cell's middle.
    Point cellPoint(int column, int row) {
        return window()->clientToScreen(Point(column * cell.x + cell.x / 2, row * cell.y + cell.y / 2));
    }
    void focus() {
        clickAt(cellPoint(0, 0));
        REQUIRE(pumpUntil([&] { return window()->hasFocus(); }));
        output.clear();
    }
    // The bytes the keys (or characters) sent.
    std::string sent(const std::function<void()>& press, size_t expected) {
        output.clear();
        press();
        pumpUntil([&] { return output.size() >= expected; }, 2000);
        return output;
    }
};

// The clipboard's CF_UNICODETEXT as UTF-8.
std::string terminalViewClipboardText() {
    std::string result;
    if (!OpenClipboard(nullptr))
        return "(clipboard not opened)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const char16_t* units = static_cast<const char16_t*>(GlobalLock(data))) {
            result = bytesOf(wideToUtf8(units));
            GlobalUnlock(data);
        }
    } else {
        result = "(no text)";
    }
    CloseClipboard();
    return result;
}

void setClipboard(const std::u16string& value, bool terminated = true) {
    REQUIRE(OpenClipboard(nullptr));
    EmptyClipboard();
    size_t units = value.size() + (terminated ? 1 : 0);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, units * sizeof(char16_t));
    char16_t* buffer = static_cast<char16_t*>(GlobalLock(memory));
    value.copy(buffer, value.size());
    if (terminated)
        buffer[value.size()] = 0;
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

void terminalViewEmptyClipboard() {
    REQUIRE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

// Runs `step` every 20 ms from a thread timer, also inside the modal loops
// of menus and scroll bars (which dispatch timer messages), until it
// answers true.
std::function<bool()>& modalStep() {
    static std::function<bool()> step;
    return step;
}

void CALLBACK modalTimer(HWND, UINT, UINT_PTR id, DWORD) {
    if (!modalStep() || modalStep()()) {
        modalStep() = nullptr;
        KillTimer(nullptr, id);
    }
}

void duringModalLoop(const std::function<bool()>& step) {
    modalStep() = step;
    SetTimer(nullptr, 0, 20, modalTimer);
}

// The popup menu window, while one is shown.
HWND openMenu() {
    HWND popup = FindWindowW(L"#32768", nullptr);
    return popup && IsWindowVisible(popup) ? popup : nullptr;
}

// Key presses sent from inside a modal loop: SendInput alone, no settling.
void sendKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        inputs.push_back(keyInput(key, false));
        inputs.push_back(keyInput(key, true));
    }
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

TEST_CASE("The terminal view shows colours, attributes, line drawing, the cursor and a selection") {
    TerminalWindow terminal(40, 12);
    terminal.write("\x1b[1mvesk\x1b[0m terminal \x1b[4munderlined\x1b[0m \x1b[7mreverse\x1b[0m\r\n");
    std::string colours;
    for (int colour = 0; colour < 8; ++colour)
        colours += "\x1b[3" + std::to_string(colour) + "mfg" + std::to_string(colour);
    terminal.write(colours + "\x1b[0m\r\n");
    colours.clear();
    for (int colour = 0; colour < 8; ++colour)
        colours += "\x1b[30;4" + std::to_string(colour) + "m bg" + std::to_string(colour);
    terminal.write(colours + "\x1b[0m\r\n");
    terminal.write("\x1b[1;31;44mbold on blue\x1b[0m \x1b[1;32mbold green\x1b[0m \x1b[5mbright\x1b[0m\r\n");
    terminal.write("\x1b(0lqqqqwqqqqk\r\nx    x    x\r\nmqqqqvqqqqj\x1b(B\r\n");
    terminal.write("selected text here\r\n$ ");
    // A selection from the mouse: "text here" and the line's end.
    clickAt(terminal.cellPoint(9, 7));
    std::vector<INPUT> drag = {mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, terminal.cellPoint(9, 7)),
                               mouseInput(MOUSEEVENTF_MOVE, terminal.cellPoint(0, 8)),
                               mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, terminal.cellPoint(0, 8))};
    sendInputs(drag);
    parkMouse();
    CHECK(terminal.view->getSelection().start() == Point(9, 7));
    CHECK(terminal.view->getSelection().end() == Point(0, 8));
    TestImage shot = captureClientArea(terminal.window());
    REQUIRE(shot.width == 40 * terminal.cell.x);
    // The cursor cell after "$ ".
    CHECK(shot.at(2 * terminal.cell.x + 1, 8 * terminal.cell.y + 1) == 0xFF82C6u);
    CHECK_SCREENSHOT(terminal.window(), "terminal-view");
}

TEST_CASE("Output repaints only the rows it changed, and the result equals a full repaint") {
    TerminalWindow terminal(60, 20);
    std::string screen;
    for (int row = 0; row < 20; ++row)
        screen += "\x1b[" + std::to_string(31 + row % 7) + "mrow " + std::to_string(row) + " of the screen\x1b[0m" +
                  (row < 19 ? "\r\n" : "");
    terminal.write(screen);
    terminal.write("\x1b[5;1H");
    terminal.write("changed");
    Point cell = terminal.cell;
    Rect client = terminal.window()->getClientRect();
    CHECK(terminal.view->getLastPaintArea() == Rect(0, 4 * cell.y, client.right, 5 * cell.y));
    TestImage partial = captureClientArea(terminal.window());
    terminal.window()->invalidate(false);
    terminal.window()->update();
    CHECK(terminal.view->getLastPaintArea() == terminal.window()->getClientRect());
    TestImage full = captureClientArea(terminal.window());
    CHECK(compareImages(partial, full, 0).matches());

    // A scroll repaints the grid.
    terminal.write("\x1b[20;1H\r\nnew last line");
    CHECK(terminal.view->getLastPaintArea() == client);
    partial = captureClientArea(terminal.window());
    terminal.window()->invalidate(false);
    full = captureClientArea(terminal.window());
    CHECK(compareImages(partial, full, 0).matches());
}

TEST_CASE("Keys and characters go out as the bytes of a terminal") {
    TerminalWindow terminal(40, 12);
    terminal.focus();
    struct KeyCase {
        WORD key;
        const char* bytes;
    } keys[] = {
        {VK_UP, "\x1b[A"},     {VK_DOWN, "\x1b[B"},   {VK_RIGHT, "\x1b[C"},   {VK_LEFT, "\x1b[D"},
        {VK_PRIOR, "\x1b[5~"}, {VK_NEXT, "\x1b[6~"},  {VK_HOME, "\x1b[1~"},   {VK_END, "\x1b[4~"},
        {VK_DELETE, "\x1b[3~"}, {VK_F1, "\x1bOP"},    {VK_F2, "\x1bOQ"},      {VK_F3, "\x1bOR"},
        {VK_F4, "\x1bOS"},     {VK_F5, "\x1bOt"},     {VK_F6, "\x1b[17~"},    {VK_F7, "\x1bOv"},
        {VK_F8, "\x1bOl"},     {VK_F9, "\x1bOw"},     {VK_F10, "\x1bOx"},     {VK_RETURN, "\r"},
        {VK_TAB, "\t"},        {VK_ESCAPE, "\x1b"},   {VK_BACK, "\b"},
    };
    for (const KeyCase& key : keys) {
        CAPTURE(key.key);
        std::string expected = key.bytes;
        CHECK(terminal.sent([&] { pressKey(key.key); }, expected.size()) == expected);
    }
    // The application form of the cursor keys once the host asks for it.
    terminal.write("\x1b[?1h");
    CHECK(terminal.sent([] { pressKey(VK_UP); }, 3) == "\x1bOA");
    CHECK(terminal.sent([] { pressKey(VK_LEFT); }, 3) == "\x1bOD");
    CHECK(terminal.sent([] { pressKey(VK_HOME); }, 4) == "\x1b[1~");
    terminal.write("\x1b[?1l");
    CHECK(terminal.sent([] { pressKey(VK_UP); }, 3) == "\x1b[A");
    // Control characters, and characters outside ASCII as UTF-8 (a pair of
    // surrogates as one character).
    CHECK(terminal.sent([] { pressKey('C', {VK_CONTROL}); }, 1) == "\x03");
    CHECK(terminal.sent([] { typeText(u"a\u00e9\u2500\U0001F600"); }, 10) ==
          "a\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80");
    // A modifier alone sends nothing.
    CHECK(terminal.sent([] { pressKey(VK_SHIFT); }, 1).empty());
    // The emulator's answers go the same way.
    terminal.output.clear();
    terminal.write("\x1b[6n");
    CHECK(terminal.output == "\x1b[1;1R");
}

TEST_CASE("Tab, Enter, Esc and the cursor keys are wanted inside dialogs; Ctrl+Tab is not") {
    TerminalWindow terminal(40, 12);
    HWND handle = terminal.window()->getHandle();
    auto codeFor = [&](WPARAM key) {
        MSG message = {handle, WM_KEYDOWN, key, 0};
        return SendMessageW(handle, WM_GETDLGCODE, key, LPARAM(&message));
    };
    CHECK(codeFor(VK_TAB) == DLGC_WANTALLKEYS);
    CHECK(codeFor(VK_RETURN) == DLGC_WANTALLKEYS);
    CHECK(codeFor(VK_ESCAPE) == DLGC_WANTALLKEYS);
    CHECK(codeFor(VK_UP) == DLGC_WANTARROWS);
    CHECK(codeFor(VK_LEFT) == DLGC_WANTARROWS);
    CHECK(codeFor('A') == 0);
    CHECK(SendMessageW(handle, WM_GETDLGCODE, 0, 0) == 0);
    std::vector<INPUT> control = {keyInput(VK_CONTROL, false)};
    sendInputs(control);
    CHECK(codeFor(VK_TAB) == 0);
    CHECK(codeFor(VK_RETURN) == DLGC_WANTALLKEYS);
    control = {keyInput(VK_CONTROL, true)};
    sendInputs(control);
}

TEST_CASE("The mouse selects either way; a click clears; Copy keeps every character") {
    TerminalWindow terminal(40, 12);
    terminal.write("plain text line\r\n\x1b(0lqqk\x1b(B box \x1b[1mbold\x1b[0m\r\nthird");
    auto drag = [&](Point from, Point to) {
        std::vector<INPUT> inputs = {mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, from)};
        sendInputs(inputs);
        inputs = {mouseInput(MOUSEEVENTF_MOVE, to)};
        sendInputs(inputs);
        inputs = {mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, to)};
        sendInputs(inputs);
    };
    drag(terminal.cellPoint(6, 0), terminal.cellPoint(9, 1));
    CHECK(terminal.view->getSelection().start() == Point(6, 0));
    CHECK(terminal.view->getSelection().end() == Point(9, 1));
    CHECK(terminal.window()->hasFocus());
    terminal.view->runCommand(TerminalView::copyCommand);
    CHECK(terminalViewClipboardText() == "text line\r\n\u250c\u2500\u2500\u2510 box ");
    // The same cells dragged from right to left.
    drag(terminal.cellPoint(9, 1), terminal.cellPoint(6, 0));
    CHECK(terminal.view->getSelection().start() == Point(6, 0));
    CHECK(terminal.view->getSelection().end() == Point(9, 1));
    // A click alone: empty, and Copy then puts an empty text there.
    clickAt(terminal.cellPoint(3, 2));
    CHECK(terminal.view->getSelection().isEmpty());
    terminal.view->runCommand(TerminalView::copyCommand);
    CHECK(terminalViewClipboardText() == "");
    // Another program reading the clipboard as ANSI text gets it too.
    terminal.view->copy(Point(0, 0), Point(5, 0));
    REQUIRE(OpenClipboard(nullptr));
    HANDLE ansi = GetClipboardData(CF_TEXT);
    REQUIRE(ansi);
    CHECK(std::string(static_cast<const char*>(GlobalLock(ansi))) == "plain");
    GlobalUnlock(ansi);
    CloseClipboard();
}

TEST_CASE("Copy Screen takes every column shown; Copy All ends every line with CRLF") {
    TerminalWindow terminal(10, 3);
    terminal.write("first\r\nsecond\r\nthird\r\n0123456789");
    REQUIRE(terminal.view->getEmulator()->first() == 1);
    terminal.view->runCommand(TerminalView::copyScreenCommand);
    CHECK(terminalViewClipboardText() == "second\r\nthird\r\n0123456789");
    terminal.view->runCommand(TerminalView::copyAllCommand);
    CHECK(terminalViewClipboardText() == "first\r\nsecond\r\nthird\r\n0123456789\r\n");
}

TEST_CASE("Paste sends the clipboard's text as UTF-8, never past the end of its block") {
    TerminalWindow terminal(40, 12);
    setClipboard(u"ls -l \u00e9\u2502\r\n");
    terminal.view->runCommand(TerminalView::pasteCommand);
    CHECK(terminal.output == "ls -l \xc3\xa9\xe2\x94\x82\r\n");
    terminal.output.clear();
    // A block without its terminating NUL: nothing read past its end (the
    // platform may end the text in the block's last unit).
    setClipboard(u"no end", false);
    terminal.view->paste();
    CHECK(std::string("no end").compare(0, terminal.output.size(), terminal.output) == 0);
    CHECK(terminal.output.size() >= 5);
    terminal.output.clear();
    terminalViewEmptyClipboard();
    terminal.view->paste();
    CHECK(terminal.output.empty());
}

TEST_CASE("The context menu copies and pastes; Paste is greyed without text") {
    TerminalWindow terminal(20, 4);
    terminal.write("menu line one\r\nline two");
    // Copy All, chosen with the keys.
    terminalViewEmptyClipboard();
    bool pasteGreyed = false;
    bool seen = false;
    duringModalLoop([&] {
        HWND popup = openMenu();
        if (!popup)
            return false;
        HMENU menu = HMENU(SendMessageW(popup, MN_GETHMENU, 0, 0));
        seen = menu != nullptr;
        pasteGreyed = menu && (GetMenuState(menu, TerminalView::pasteCommand, MF_BYCOMMAND) & MF_GRAYED);
        sendKeys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
        return true;
    });
    clickAt(terminal.cellPoint(2, 1), MouseButton::right);
    REQUIRE(pumpUntil([] { return terminalViewClipboardText() != "(no text)"; }));
    // Every line of the buffer, the empty screen rows too.
    CHECK(terminalViewClipboardText() == "menu line one\r\nline two\r\n\r\n\r\n");
    CHECK(seen);
    CHECK(pasteGreyed);
    // Paste, the last item, with text on the clipboard.
    setClipboard(u"pasted");
    terminal.output.clear();
    duringModalLoop([&] {
        if (!openMenu())
            return false;
        sendKeys({VK_UP, VK_RETURN});
        return true;
    });
    clickAt(terminal.cellPoint(2, 1), MouseButton::right);
    CHECK(pumpUntil([&] { return terminal.output == "pasted"; }));
}

TEST_CASE("Shift with the navigation keys and the wheel move over the scroll-back; typing returns") {
    TerminalWindow terminal(40, 12);
    std::string lines;
    for (int line = 0; line < 60; ++line)
        lines += "line " + std::to_string(line) + "\r\n";
    terminal.write(lines);
    TerminalEmulator* emulator = terminal.view->getEmulator();
    int32_t first = emulator->first();
    REQUIRE(first == 49);
    CHECK(terminal.view->getPosition() == first);
    SCROLLINFO info = {sizeof info, SIF_ALL};
    REQUIRE(GetScrollInfo(terminal.window()->getHandle(), SB_VERT, &info));
    CHECK(info.nMin == 0);
    CHECK(info.nMax == first + 12 - 1);
    CHECK(info.nPage == 12u);
    CHECK(info.nPos == first);
    terminal.focus();

    CHECK(terminal.sent([] { pressKey(VK_UP, {VK_SHIFT}); }, 1).empty());
    CHECK(terminal.view->getPosition() == first - 1);
    CHECK(terminal.view->isScrolledBack());
    CHECK(terminal.sent([] { pressKey(VK_PRIOR, {VK_SHIFT}); }, 1).empty());
    CHECK(terminal.view->getPosition() == first - 13);
    pressKey(VK_HOME, {VK_SHIFT});
    CHECK(terminal.view->getPosition() == 0);
    // A whole screen: the pixels show line 0 at the top.
    TestImage top = captureClientArea(terminal.window());
    pressKey(VK_DOWN, {VK_SHIFT});
    CHECK(terminal.view->getPosition() == 1);
    pressKey(VK_UP, {VK_SHIFT});
    // Moving the pixels by a line and painting the strip gives the same.
    CHECK(compareImages(captureClientArea(terminal.window()), top, 0).matches());
    // Shift pressed again to page on does not pull the view down.
    pressKey(VK_SHIFT);
    CHECK(terminal.view->getPosition() == 0);

    // Output keeps the view where it is.
    terminal.write("more\r\n");
    CHECK(terminal.view->getPosition() == 0);
    CHECK(emulator->first() == first + 1);
    // A key returns to the live screen and sends.
    CHECK(terminal.sent([] { pressKey('X'); }, 1) == "x");
    CHECK_FALSE(terminal.view->isScrolledBack());
    CHECK(terminal.view->getPosition() == first + 1);

    // The wheel: a notch is a line; half notches add up; never past the
    // ends.
    moveMouse(terminal.cellPoint(5, 5));
    auto wheel = [](int delta) {
        std::vector<INPUT> inputs = {mouseInput(MOUSEEVENTF_WHEEL, Point(0, 0))};
        inputs[0].mi.dwFlags = MOUSEEVENTF_WHEEL;
        inputs[0].mi.mouseData = DWORD(delta);
        sendInputs(inputs);
    };
    wheel(WHEEL_DELTA);
    CHECK(terminal.view->getPosition() == first);
    wheel(WHEEL_DELTA / 2);
    CHECK(terminal.view->getPosition() == first);
    wheel(WHEEL_DELTA / 2);
    CHECK(terminal.view->getPosition() == first - 1);
    wheel(-3 * WHEEL_DELTA);
    CHECK(terminal.view->getPosition() == first + 1);
    // Output while not scrolled back (the wheel sets no flag) pulls it down.
    wheel(2 * WHEEL_DELTA);
    CHECK(terminal.view->getPosition() == first - 1);
    terminal.write("again\r\n");
    CHECK(terminal.view->getPosition() == first + 2);
    TestImage live = captureClientArea(terminal.window());
    terminal.window()->invalidate(false);
    CHECK(compareImages(captureClientArea(terminal.window()), live, 0).matches());
}

TEST_CASE("Output while the thumb is dragged does not move the view; its release does") {
    TerminalWindow terminal(40, 12);
    std::string lines;
    for (int line = 0; line < 200; ++line)
        lines += "line " + std::to_string(line) + "\r\n";
    terminal.write(lines);
    int32_t first = terminal.view->getEmulator()->first();
    REQUIRE(terminal.view->getPosition() == first);
    SCROLLBARINFO bar = {sizeof bar};
    REQUIRE(GetScrollBarInfo(terminal.window()->getHandle(), OBJID_VSCROLL, &bar));
    Point thumb((bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2);
    int32_t during = -1;
    int32_t afterOutput = -1;
    bool scrolledBack = false;
    int ticks = 0;
    duringModalLoop([&] {
        // Never left inside the scroll bar's loop with the button down.
        if (!terminal.view->isScrolledBack() && ++ticks < 100)
            return false;
        scrolledBack = terminal.view->isScrolledBack();
        during = terminal.view->getPosition();
        terminal.write("output while dragging\r\n");
        afterOutput = terminal.view->getPosition();
        std::vector<INPUT> up = {mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, Point(thumb.x, thumb.y - 40))};
        SendInput(UINT(up.size()), up.data(), sizeof(INPUT));
        return true;
    });
    std::vector<INPUT> press = {mouseInput(MOUSEEVENTF_MOVE, thumb),
                                mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, thumb),
                                mouseInput(MOUSEEVENTF_MOVE, Point(thumb.x, thumb.y - 20)),
                                mouseInput(MOUSEEVENTF_MOVE, Point(thumb.x, thumb.y - 40))};
    sendInputs(press);
    REQUIRE(pumpUntil([&] { return afterOutput >= 0; }));
    CHECK(scrolledBack);
    CHECK(during < first);
    CHECK(afterOutput == during);
    // The release ended the drag: the next output pulls the view down.
    CHECK_FALSE(terminal.view->isScrolledBack());
    terminal.write("after\r\n");
    CHECK(terminal.view->getPosition() == terminal.view->getEmulator()->first());
}

TEST_CASE("The grid follows the window's size; a 0 x 0 window keeps it") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(Rect(40, 40, 600, 400));
    RefPtr<TerminalView> view = createTerminalView(top);
    REQUIRE(view);
    int resizes = 0;
    RefPtr<EventListener> listener = new FunctionListener([&](IEvent*) { ++resizes; });
    view->setResizeListener(listener);
    Point cell = view->getCellSize();
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    CHECK(view->getColumns() == 80);
    CHECK(view->getRows() == 24);
    view->getWindow()->setRect(nullptr, Rect(0, 0, 0, 0), 0);
    CHECK(view->getColumns() == 80);
    CHECK(view->getRows() == 24);
    CHECK(resizes == 0);
    view->getWindow()->setRect(nullptr, Rect(0, 0, 30 * cell.x + bar + cell.x - 1, 7 * cell.y + 2), 0);
    CHECK(view->getColumns() == 30);
    CHECK(view->getRows() == 7);
    CHECK(resizes == 1);
    // Moved, same size: nothing to tell the host.
    view->getWindow()->setRect(nullptr, Rect(5, 5, 5 + 30 * cell.x + bar, 5 + 7 * cell.y), 0);
    CHECK(resizes == 1);
    // Too small for a cell: one row and one column.
    view->getWindow()->setRect(nullptr, Rect(0, 0, bar + 2, 3), 0);
    CHECK(view->getColumns() == 1);
    CHECK(view->getRows() == 1);
    CHECK(resizes == 2);
    CHECK(view->getPreferredSize(naturalSizeLimit, naturalSizeLimit) == Point(80 * cell.x + bar, 24 * cell.y));
    CHECK(view->getPreferredSize(0, 0) == Point(64, 64));
    CHECK(view->getPreferredSize(-1, 100) == Point(80 * cell.x + bar, 100));
    // The interface number of windows answers the view's window.
    CHECK(view->getIface(windowInterface) == view->getWindow());
    CHECK(view->getIface(textControlInterface) == nullptr);
    top->destroy();
}

TEST_CASE("Bells never hold up the GUI thread; a burst plays one sound") {
    TerminalWindow terminal(40, 12);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    RefPtr<BellPlayer> bell = new BellPlayer([release] { WaitForSingleObject(release, 10000); });
    terminal.view->setBellPlayer(bell);
    DWORD start = GetTickCount();
    terminal.write("\a");
    terminal.write("one\a two\a\a");
    terminal.write("\a");
    CHECK(GetTickCount() - start < 2000);
    // One ring per write at most: the emulator gathers a write's bells.
    CHECK(bell->rings() == 3);
    for (int wait = 0; wait < 200 && bell->sounds() < 1; ++wait)
        Sleep(10);
    CHECK(bell->sounds() == 1);
    Sleep(50);
    CHECK(bell->sounds() == 1);
    SetEvent(release);
    // After the sound: the next bell plays.
    for (int attempt = 0; attempt < 200 && bell->sounds() < 2; ++attempt) {
        terminal.write("\a");
        Sleep(10);
    }
    CHECK(bell->sounds() == 2);
    terminal.view->setBellPlayer(nullptr);
    bell = nullptr;
    CloseHandle(release);
}
