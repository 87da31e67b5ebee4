// Windows and message routing, on real windows of the private display.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "base/log.h"
#include "base/logdebug.h"
#include "base/nulldependee.h"
#include "gui/drawingobjects.h"
#include "gui/mainwindow.h"
#include "gui/rungui.h"
#include "gui/windoweventregistry.h"
#include "gui/windowposbatch.h"

#include <commctrl.h>

#include "guiharness.h"
#include "recordingowner.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

const Rect windowTestFrame(40, 40, 340, 240);

struct Fired {
    std::string where;
    IWindow* window;
    uint32_t code;
    uint32_t id;
    void* data;
};

// A listener that notes each event under a name and may answer it.
RefPtr<EventListener> noting(std::vector<Fired>& fired, const char* where,
                             std::function<void(WindowMessageEvent*)> answer = nullptr) {
    return eventFunction<WindowMessageEvent>([&fired, where, answer](WindowMessageEvent* message) {
        fired.push_back({where, message->window, message->code, message->id, message->data});
        if (answer)
            answer(message);
    });
}

}  // namespace

TEST_CASE("The owner sees every message first; what it handles goes no further") {
    GuiTestSession session;
    RefPtr<RecordingOwner> owner = new RecordingOwner;
    owner->handler = [](UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_USER + 1)
            return false;
        *result = 42;
        return true;
    };
    RefPtr<IWindow> window = owner->createTopLevel(windowTestFrame);
    REQUIRE(window);
    CHECK(owner->saw(WM_CREATE));
    CHECK(window->send(WM_USER + 1, 0, 0) == 42);
    // Not handled by the owner nor the window: the default procedure's 0.
    CHECK(window->send(WM_USER + 2, 0, 0) == 0);
    CHECK(owner->saw(WM_USER + 2));
    CHECK(window->getClassName() == "zorvanix_cur_canvas");
    CHECK(window->getIface(windowInterface) == window.get());
    CHECK(owner->getIface(windowInterface) == window.get());
    window->destroy();
}

TEST_CASE("A system control made by createWindow is subclassed: its owner sees its messages, it keeps working") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(windowTestFrame);
    RefPtr<RecordingOwner> editOwner = new RecordingOwner;
    RefPtr<IWindow> edit = editOwner->createChild(top, "EDIT", "hello", WS_CHILD | WS_VISIBLE | WS_BORDER);
    REQUIRE(edit);
    CHECK(edit->getText() == "hello");
    edit->setText("  grüße\t");
    CHECK(editOwner->saw(WM_SETTEXT));
    CHECK(edit->getText() == "  grüße\t");
    CHECK(edit->getTrimmedText() == "grüße");
    CHECK(frame->added.size() == 1);
    CHECK(frame->added[0] == edit.get());
    CHECK(edit->getParent() == top.get());
    CHECK(top->getFirstChild() == edit.get());
    // The control's colour message reaches the parent, which sets the
    // control owner's colours on the DC.
    HDC screen = GetDC(edit->getHandle());
    top->send(WM_CTLCOLOREDIT, WPARAM(screen), LPARAM(edit->getHandle()));
    CHECK(GetBkColor(screen) == editOwner->background.rgbValue());
    CHECK(GetTextColor(screen) == editOwner->text.rgbValue());
    ReleaseDC(edit->getHandle(), screen);
    top->destroy();
    CHECK(editOwner->destroys == 1);
}

TEST_CASE("Handles that are not the toolkit's windows have no window") {
    GuiTestSession session;
    HWND foreign = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    REQUIRE(foreign);
    CHECK(windowFromHandle(foreign) == nullptr);
    CHECK(windowFromHandle(nullptr) == nullptr);
    DestroyWindow(foreign);

    size_t before = liveWindowCount();
    RefPtr<RecordingOwner> owner = new RecordingOwner;
    RefPtr<IWindow> window = owner->createTopLevel(windowTestFrame);
    HWND handle = window->getHandle();
    CHECK(windowFromHandle(handle) == window.get());
    CHECK(liveWindowCount() == before + 1);
    window->destroy();
    CHECK(window->getHandle() == nullptr);
    CHECK(windowFromHandle(handle) == nullptr);
    // Inert after WM_DESTROY.
    CHECK(window->getText().empty());
    CHECK(window->getRect() == Rect());
    CHECK_FALSE(window->isTopLevel());
    owner = nullptr;
    window = nullptr;
    CHECK(liveWindowCount() == before);
}

TEST_CASE("A failed creation is logged and gives no window") {
    GuiTestSession session;
    RefPtr<RecordingOwner> owner = new RecordingOwner;
    size_t before = liveWindowCount();
    CHECK(createWindow(nullptr, owner, "no such class here", "", WS_POPUP, 0) == nullptr);
    CHECK(liveWindowCount() == before);
    // A parent without a window.
    RefPtr<RecordingOwner> windowless = new RecordingOwner;
    CHECK(createWindow(windowless.get(), owner, "EDIT", "", WS_CHILD, 0) == nullptr);
    // A child without a parent handle fails in the platform, with a note.
    CHECK(createWindow(nullptr, owner, "EDIT", "", WS_CHILD, 0) == nullptr);
    CHECK(recentDebugText().find("cw:") != string::npos);
}

TEST_CASE("A control's WM_COMMAND is fired on the control's own events, every kind, the kind, then the code") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(windowTestFrame);
    RefPtr<RecordingOwner> buttonOwner = new RecordingOwner;
    RefPtr<IWindow> button = buttonOwner->createChild(top, "BUTTON", "Ok", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON);
    REQUIRE(button);

    std::vector<Fired> fired;
    WindowEventRegistry* registry = getWindowEventRegistry();
    RefPtr<Subscription> every = subscribe(registry->getEvent(button, 0, 0), noting(fired, "every"));
    RefPtr<Subscription> code =
        subscribe(registry->getEvent(button, WM_COMMAND, BN_DOUBLECLICKED), noting(fired, "code"));
    RefPtr<Subscription> kind = subscribe(registry->getEvent(button, WM_COMMAND, 0), noting(fired, "kind"));

    top->send(WM_COMMAND, MAKEWPARAM(7, BN_DOUBLECLICKED), LPARAM(button->getHandle()));
    REQUIRE(fired.size() == 3);
    CHECK(fired[0].where == "every");
    CHECK(fired[1].where == "kind");
    CHECK(fired[2].where == "code");
    for (const Fired& one : fired) {
        CHECK(one.window == button.get());
        CHECK(one.code == BN_DOUBLECLICKED);
        CHECK(one.id == 7);
    }
    CHECK(frame->saw(WM_COMMAND));

    // Another notification code: not the code's event.
    fired.clear();
    top->send(WM_COMMAND, MAKEWPARAM(7, BN_SETFOCUS), LPARAM(button->getHandle()));
    CHECK(fired.size() == 2);

    // A menu command (no control) is not reflected.
    fired.clear();
    frame->messages.clear();
    top->send(WM_COMMAND, MAKEWPARAM(100, 0), 0);
    CHECK(fired.empty());
    CHECK(frame->saw(WM_COMMAND));
    top->destroy();
}

TEST_CASE("A WM_NOTIFY answer is final unless the subscriber asks to pass it on; a custom-draw 4 is an answer") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(windowTestFrame);
    RefPtr<RecordingOwner> childOwner = new RecordingOwner;
    RefPtr<IWindow> child = childOwner->createChild(top, "STATIC", "", WS_CHILD | WS_VISIBLE);
    REQUIRE(child);

    std::vector<Fired> fired;
    bool passOn = false;
    RefPtr<Subscription> subscription = subscribe(
        getWindowEventRegistry()->getEvent(child, WM_NOTIFY, NM_CUSTOMDRAW),
        noting(fired, "custom draw", [&](WindowMessageEvent* event) {
            event->result = CDRF_SKIPDEFAULT;  // 4
            event->passOn = passOn;
        }));
    NMHDR header = {child->getHandle(), 3, UINT(NM_CUSTOMDRAW)};
    CHECK(top->send(WM_NOTIFY, 3, LPARAM(&header)) == CDRF_SKIPDEFAULT);
    REQUIRE(fired.size() == 1);
    CHECK(fired[0].data == &header);
    CHECK(fired[0].code == uint32_t(NM_CUSTOMDRAW));

    // Passed on: the default processing answers (0 for a plain window).
    passOn = true;
    CHECK(top->send(WM_NOTIFY, 3, LPARAM(&header)) == 0);
    CHECK(fired.size() == 2);

    // From a window that is not the toolkit's: default processing only.
    NMHDR foreign = {HWND(nullptr), 3, UINT(NM_CUSTOMDRAW)};
    CHECK(top->send(WM_NOTIFY, 3, LPARAM(&foreign)) == 0);
    CHECK(fired.size() == 2);
    top->destroy();
}

TEST_CASE("WM_DRAWITEM reaches the item's window with the whole DRAWITEMSTRUCT address") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(windowTestFrame);
    RefPtr<RecordingOwner> buttonOwner = new RecordingOwner;
    RefPtr<IWindow> button =
        buttonOwner->createChild(top, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW);
    std::vector<Fired> fired;
    RefPtr<Subscription> subscription =
        subscribe(getWindowEventRegistry()->getEvent(button, WM_DRAWITEM, 0), noting(fired, "draw"));
    size_t events = getWindowEventRegistry()->eventCount();
    std::vector<DRAWITEMSTRUCT> items(3);
    DRAWITEMSTRUCT* item = &items[1];
    item->CtlType = ODT_BUTTON;
    item->hwndItem = button->getHandle();
    top->send(WM_DRAWITEM, 0, LPARAM(item));
    REQUIRE(fired.size() == 1);
    CHECK(fired[0].data == item);
    CHECK(fired[0].code == 0);
    // No event keyed by the address was made.
    CHECK(getWindowEventRegistry()->eventCount() == events);
    top->destroy();
}

TEST_CASE("WM_DESTROY tells the subscribers and the owner, drops the window's events and leaves the parent") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(windowTestFrame);
    RefPtr<RecordingOwner> childOwner = new RecordingOwner;
    RefPtr<IWindow> child = childOwner->createChild(top, "STATIC", "", WS_CHILD | WS_VISIBLE);
    WindowEventRegistry* registry = getWindowEventRegistry();
    size_t events = registry->eventCount();

    std::vector<Fired> fired;
    RefPtr<Subscription> destroyed = subscribe(child->getDestroyEvent(), noting(fired, "destroy"));
    RefPtr<Subscription> focus = subscribe(child->getFocusEvent(), noting(fired, "focus"));
    CHECK(registry->eventCount() == events + 2);

    child->destroy();
    REQUIRE(fired.size() == 1);
    CHECK(fired[0].where == "destroy");
    CHECK(fired[0].window == child.get());
    CHECK(childOwner->destroys == 1);
    CHECK(registry->eventCount() == events);
    REQUIRE(frame->removed.size() == 1);
    CHECK(frame->removed[0] == child.get());
    CHECK(child->getParent() == nullptr);
    // Events of a destroyed window are none of the registry's.
    CHECK(child->getDestroyEvent() == getNullDependee());
    CHECK(registry->eventCount() == events);
    top->destroy();
}

TEST_CASE("A handler that destroys its own window returns into live objects; both go when it is done") {
    GuiTestSession session;
    size_t windowsBefore = liveWindowCount();
    int ownersBefore = RecordingOwner::liveCount();
    bool aliveAfterDestroy = false;
    bool handled = false;
    {
        RefPtr<RecordingOwner> owner = new RecordingOwner;
        RecordingOwner* raw = owner.get();
        owner->handler = [&, raw](UINT message, WPARAM, LPARAM, LRESULT*) {
            if (message != WM_USER + 5)
                return false;
            IWindow* window = raw->getWindow();
            window->destroy();
            // Still here: the window procedure holds the owner and the
            // window to the end of this message.
            aliveAfterDestroy = RecordingOwner::liveCount() == ownersBefore + 1 && raw->destroys == 1 &&
                                window->getHandle() == nullptr;
            raw->messages.push_back(WM_USER + 6);
            handled = true;
            return true;
        };
        owner->createTopLevel(windowTestFrame);
        // Only the window and its owner hold each other now.
        HWND handle = owner->getWindow()->getHandle();
        owner = nullptr;
        SendMessageW(handle, WM_USER + 5, 0, 0);
    }
    CHECK(handled);
    CHECK(aliveAfterDestroy);
    CHECK(RecordingOwner::liveCount() == ownersBefore);
    CHECK(liveWindowCount() == windowsBefore);
}

TEST_CASE("Tab stops: visible, enabled controls in z-order, depth first, without the containers") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(windowTestFrame);
    std::vector<RefPtr<RecordingOwner>> owners;
    auto make = [&](IBase* parent, const char* className, uint32_t style, uint32_t exStyle = 0) {
        owners.push_back(new RecordingOwner);
        return RefPtr<IWindow>(owners.back()->createChild(parent, className, "", WS_CHILD | style, exStyle));
    };
    RefPtr<IWindow> first = make(top, "BUTTON", WS_VISIBLE | WS_TABSTOP);
    RefPtr<IWindow> group = make(top, "STATIC", WS_VISIBLE, WS_EX_CONTROLPARENT);
    RefPtr<IWindow> inner1 = make(group, "EDIT", WS_VISIBLE | WS_TABSTOP);
    RefPtr<IWindow> inner2 = make(group, "BUTTON", WS_VISIBLE);
    RefPtr<IWindow> disabled = make(top, "STATIC", WS_VISIBLE | WS_DISABLED);
    RefPtr<IWindow> underDisabled = make(disabled, "EDIT", WS_VISIBLE | WS_TABSTOP);
    RefPtr<IWindow> hidden = make(top, "EDIT", WS_TABSTOP);
    RefPtr<IWindow> last = make(top, "EDIT", WS_VISIBLE | WS_TABSTOP);
    // A foreign child in the middle does not end the walk.
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, top->getHandle(), nullptr, nullptr,
                    nullptr);

    vector<IWindow*> stops;
    top->getTabStops(stops);
    std::vector<IWindow*> found(stops.begin(), stops.end());
    CHECK(found == std::vector<IWindow*>{first.get(), inner1.get(), inner2.get(), last.get()});
    top->destroy();
}

TEST_CASE("Sizes: a move that keeps the size still lays out; window sizes stay within 16384") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(windowTestFrame, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME);
    CHECK(top->getRect() == windowTestFrame);
    int layouts = frame->layouts;
    CHECK(top->setRect(nullptr, Rect(60, 70, 360, 270), SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE));
    CHECK(frame->layouts > layouts);

    Point huge = top->adjustRect(Point(20000, 5));
    CHECK(huge.x == 16384);
    CHECK(huge.y > 5);
    Point frameSize = top->adjustRect(Point(0, 0));
    CHECK(top->toClientSize(Point(200, 100)) == Point(200 - frameSize.x, 100 - frameSize.y));
    CHECK(top->toClientSize(Point(1, 1)) == Point(0, 0));

    // The frame's minimum tracking size is its owner's minimum.
    frame->minimumSize = Point(150, 120);
    frame->naturalSize = Point(400, 300);
    MINMAXINFO info = {};
    info.ptMinTrackSize = {10, 10};
    top->send(WM_GETMINMAXINFO, 0, LPARAM(&info));
    CHECK(info.ptMinTrackSize.x == 150);
    CHECK(info.ptMinTrackSize.y == 120);

    // Fitted to the owner's sizes and kept on the screen.
    top->setRect(nullptr, Rect(1200, 900, 1300, 950), SWP_NOACTIVATE);
    top->fitToWorkArea();
    Rect fitted = top->getRect();
    CHECK(fitted.width() == 150);
    CHECK(fitted.height() == 120);
    CHECK(fitted.right <= GetSystemMetrics(SM_CXSCREEN));
    CHECK(fitted.bottom <= GetSystemMetrics(SM_CYSCREEN));
    top->destroy();
}

TEST_CASE("A scroll bar takes range, page and position in one step, and is left alone while they hold") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(windowTestFrame);
    REQUIRE(top);
    auto shown = [&](int bar) {
        SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS};
        GetScrollInfo(top->getHandle(), bar, &info);
        return std::vector<int>{info.nMin, info.nMax, int(info.nPage), info.nPos};
    };
    auto hasBar = [&](uint32_t style) { return (top->getStyle() & style) != 0; };

    ScrollFigures rows = ScrollFigures().range(0, 99).page(10).at(40);
    CHECK(top->setScrollBar(ScrollBar::vertical, rows));
    CHECK(shown(SB_VERT) == std::vector<int>{0, 99, 10, 40});
    CHECK(hasBar(WS_VSCROLL));
    CHECK_FALSE(hasBar(WS_HSCROLL));
    CHECK_FALSE(top->setScrollBar(ScrollBar::vertical, rows));
    CHECK_FALSE(top->setScrollBar(ScrollBar::vertical, ScrollFigures(rows).drawnLater()));
    CHECK(top->setScrollBar(ScrollBar::vertical, ScrollFigures(rows).at(41)));
    CHECK(top->getVScrollPos() == 41);

    CHECK(top->setScrollBar(ScrollBar::horizontal, ScrollFigures().range(-50, 449).page(300).at(-20)));
    CHECK(shown(SB_HORZ) == std::vector<int>{-50, 449, 300, -20});
    CHECK(top->getHScrollPos() == -20);
    CHECK(shown(SB_VERT) == std::vector<int>{0, 99, 10, 41});

    // Nothing to scroll: hidden, or kept and disabled.
    CHECK(top->setScrollBar(ScrollBar::horizontal, ScrollFigures()));
    CHECK_FALSE(hasBar(WS_HSCROLL));
    CHECK(top->setScrollBar(ScrollBar::vertical, ScrollFigures().keptDisabled()));
    CHECK(hasBar(WS_VSCROLL));
    top->destroy();
    CHECK_FALSE(top->setScrollBar(ScrollBar::vertical, rows));
}

TEST_CASE("Scrolled content moves its pixels and leaves only the uncovered strip to paint") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(windowTestFrame);
    REQUIRE(top);
    Rect client = top->getClientRect();
    struct Move {
        int dx, dy;
        RECT strip;
    };
    const Move moves[] = {
        {0, -10, {0, client.bottom - 10, client.right, client.bottom}},
        {0, 7, {0, 0, client.right, 7}},
        {-12, 0, {client.right - 12, 0, client.right, client.bottom}},
        {5, 0, {0, 0, 5, client.bottom}},
    };
    for (const Move& move : moves) {
        CAPTURE(move.dx);
        CAPTURE(move.dy);
        ValidateRect(top->getHandle(), nullptr);
        CHECK(top->scrollContent(move.dx, move.dy));
        RECT update = {};
        REQUIRE(GetUpdateRect(top->getHandle(), &update, FALSE));
        CHECK(update.left == move.strip.left);
        CHECK(update.top == move.strip.top);
        CHECK(update.right == move.strip.right);
        CHECK(update.bottom == move.strip.bottom);
    }
    top->destroy();
    CHECK_FALSE(top->scrollContent(0, 5));
}

TEST_CASE("Batched moves happen together when the batch goes") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(windowTestFrame);
    RefPtr<RecordingOwner> a = new RecordingOwner;
    RefPtr<RecordingOwner> b = new RecordingOwner;
    RefPtr<IWindow> first = a->createChild(top, "STATIC", "", WS_CHILD | WS_VISIBLE);
    RefPtr<IWindow> second = b->createChild(top, "STATIC", "", WS_CHILD | WS_VISIBLE);
    {
        RefPtr<WindowPosBatch> batch = createWindowPosBatch();
        CHECK(first->setRect(batch, Rect(0, 0, 50, 20), 0));
        CHECK(second->setRect(batch, Rect(0, 30, 70, 60), 0));
        CHECK(first->getRect().width() == 0);
    }
    CHECK(first->getRect() == Rect(0, 0, 50, 20));
    CHECK(second->getRect() == Rect(0, 30, 70, 60));
    CHECK(getParentWindow(b.get()) == top.get());
    top->destroy();
}

TEST_CASE("Focus events, colour changes passed down, icons and fonts set on the window") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(windowTestFrame, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    RefPtr<RecordingOwner> shown = new RecordingOwner;
    RefPtr<RecordingOwner> hidden = new RecordingOwner;
    RefPtr<IWindow> edit = shown->createChild(top, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    RefPtr<IWindow> other = hidden->createChild(top, "EDIT", "", WS_CHILD);

    std::vector<Fired> fired;
    RefPtr<Subscription> gained = subscribe(edit->getFocusEvent(), noting(fired, "focus"));
    RefPtr<Subscription> lost = subscribe(edit->getKillFocusEvent(), noting(fired, "kill focus"));
    SetForegroundWindow(top->getHandle());
    CHECK(edit->setFocus());
    CHECK(edit->hasFocus());
    other->show(true);
    CHECK(other->setFocus());
    REQUIRE(fired.size() == 2);
    CHECK(fired[0].where == "focus");
    CHECK(fired[1].where == "kill focus");
    other->show(false);

    top->send(WM_SYSCOLORCHANGE, 0, 0);
    CHECK(frame->colorChanges == 1);
    CHECK(shown->colorChanges == 1);
    CHECK(hidden->colorChanges == 0);

    RefPtr<Icon> icon = loadIconFromBitmap(getModuleInstance(), 202);
    top->setIcon(icon);
    CHECK(HICON(top->send(WM_GETICON, ICON_SMALL, 0)) == icon->getHandle());
    CHECK(HICON(top->send(WM_GETICON, ICON_BIG, 0)) == icon->getHandle());
    top->setIcon(nullptr);
    CHECK(top->send(WM_GETICON, ICON_SMALL, 0) == 0);

    edit->setFont(getDefaultGuiFont());
    RefPtr<Font> font = edit->getFont();
    REQUIRE(font);
    CHECK(font->getHandle() == getDefaultGuiFont()->getHandle());
    font = nullptr;
    // The wrapper of the window's font did not delete it.
    CHECK(GetObjectType(getDefaultGuiFont()->getHandle()) == OBJ_FONT);
    top->destroy();
}

namespace {

int probeFinalMessages = 0;

LRESULT CALLBACK probeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY)
        ++probeFinalMessages;
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TEST_CASE("A subclassed control gets its own procedure back at WM_DESTROY, so its WM_NCDESTROY reaches it") {
    GuiTestSession session;
    static bool registered = false;
    if (!registered) {
        WNDCLASSW probe = {};
        probe.lpfnWndProc = probeProcedure;
        probe.hInstance = getModuleInstance();
        probe.lpszClassName = L"vesk_test_probe";
        registered = RegisterClassW(&probe) != 0;
    }
    REQUIRE(registered);
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(windowTestFrame);
    RefPtr<RecordingOwner> probeOwner = new RecordingOwner;
    RefPtr<IWindow> probe = probeOwner->createChild(top, "vesk_test_probe", "", WS_CHILD | WS_VISIBLE);
    REQUIRE(probe);
    probe->send(WM_USER + 9, 0, 0);
    CHECK(probeOwner->saw(WM_USER + 9));
    probeFinalMessages = 0;
    probe->destroy();
    CHECK(probeFinalMessages == 1);
    CHECK(probeOwner->destroys == 1);
    top->destroy();
}

TEST_CASE("runGui makes the window it is given the main window for the length of the loop") {
    GuiTestSession session;
    RefPtr<RecordingOwner> owner = new RecordingOwner;
    IWindow* seenAsMain = nullptr;
    RefPtr<Timer> quit;
    int result = runGui([&]() -> IWindow* {
        IWindow* window = owner->createTopLevel(windowTestFrame);
        quit = new Timer(0, [&] {
            seenAsMain = getMainWindow();
            owner->getWindow()->destroy();
            PostQuitMessage(7);
        });
        return window;
    });
    CHECK(result == 7);
    CHECK(seenAsMain == owner->getWindow());
    CHECK(getMainWindow() == nullptr);
    CHECK(runGui([]() -> IWindow* { return nullptr; }) == 1);
}
