// The typed handlers of a window owner: each message reaches the handler
// it names with its parts decoded, and the window's answer follows the
// handler's.

#include "gui/win32.h"

#include "gui/inputwindowowner.h"

#include "guiharness.h"
#include "guiinput.h"

#include <doctest/doctest.h>

#include <richedit.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records every handler call as text and takes what `taken` names.
class InputRecorder : public InputWindowOwner {
public:
    InputRecorder() : InputWindowOwner(false) {}

    bool onMouseDown(const MouseInput& in) override { return note("down", in); }
    bool onMouseUp(const MouseInput& in) override { return note("up", in); }
    bool onRightButtonUp(const MouseInput& in) override { return note("right up", in); }
    bool onMiddleButtonDown(const MouseInput& in) override { return note("middle down", in); }
    bool onMiddleButtonUp(const MouseInput& in) override { return note("middle up", in); }
    bool onMouseWheel(const MouseInput& in) override { return note("wheel " + std::to_string(in.wheel), in); }
    bool onKeyDown(const KeyInput& key) override {
        return note("key " + std::to_string(key.key) + (key.ctrl ? " ctrl" : "") + (key.shift ? " shift" : ""));
    }
    bool onChar(uint32_t character) override { return note("char " + std::to_string(character)); }
    bool onContextMenu(bool fromKeyboard) override { return note(fromKeyboard ? "menu key" : "menu click"); }
    bool onSetCursor(bool overClient) override { return note(overClient ? "cursor client" : "cursor border"); }
    bool onWantKeys(const KeyInput* pending, DialogKeys* wants) override {
        wants->arrows = true;
        wants->thisKey = pending && pending->key == VK_TAB;
        return note(pending ? "keys " + std::to_string(pending->key) : "keys");
    }
    bool onScroll(bool vertical, ScrollRequest request) override {
        static const char* const names[] = {"line back", "line on", "page back", "page on", "thumb position",
                                            "thumb track", "start", "end", "end scroll", "other"};
        return note(std::string(vertical ? "vscroll " : "hscroll ") + names[int(request)]);
    }
    bool onSize(Point size) override { return note("size " + std::to_string(size.x) + "x" + std::to_string(size.y)); }
    bool onMinimized() override { return note("minimized"); }
    bool onClose() override { return note("close"); }
    bool onActivate(bool active, bool minimized) override {
        return note(std::string("activate ") + (active ? "on" : "off") + (minimized ? " minimized" : ""));
    }
    bool onProgramActivate(bool active) override { return note(active ? "program on" : "program off"); }
    bool onUndo() override { return note("undo"); }
    bool onRedo() override { return note("redo"); }
    bool onTray(TrayInput input) override {
        return note(input == TrayInput::doubleClick    ? "tray double"
                    : input == TrayInput::balloonClick ? "tray balloon"
                                                       : "tray other");
    }

    std::vector<std::string> calls;
    bool taken = true;

private:
    bool note(const std::string& call) {
        calls.push_back(call);
        return taken;
    }
    bool note(const std::string& call, const MouseInput& in) {
        return note(call + " " + std::to_string(in.point.x) + "," + std::to_string(in.point.y) +
                    (in.leftButton ? " left" : "") + (in.middleButton ? " middle" : "") + (in.ctrl ? " ctrl" : "") +
                    (in.shift ? " shift" : ""));
    }
};

struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<std::string> calls;
    // The window's answer when the handler takes it.
    LRESULT answer;
};

}  // namespace

TEST_CASE("Window messages reach the typed handler they name, decoded, and the answer follows the handler") {
    GuiTestSession session;
    RefPtr<InputRecorder> owner = new InputRecorder;
    RefPtr<IWindow> window = createCanvasWindow(nullptr, owner.get(), CanvasWindowArgs(WS_POPUP).arrowCursor());
    REQUIRE(window);
    HWND handle = window->getHandle();
    MSG tab = {handle, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    MSG letter = {handle, WM_CHAR, 'a', 0, 0, {0, 0}};
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(12, 34), {"down 12,34 left shift"}, 0},
        {WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(1, 2), {"up 1,2 ctrl"}, 0},
        {WM_RBUTTONUP, 0, MAKELPARAM(5, 6), {"right up 5,6"}, 0},
        {WM_MBUTTONDOWN, MK_MBUTTON | MK_CONTROL, MAKELPARAM(7, 8), {"middle down 7,8 middle ctrl"}, 0},
        {WM_MBUTTONUP, 0, MAKELPARAM(7, 9), {"middle up 7,9"}, 0},
        // Negative points (a captured mouse left of the window) keep their sign.
        {WM_LBUTTONDOWN, 0, MAKELPARAM(-3, -4), {"down -3,-4"}, 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, WORD(-240)), MAKELPARAM(300, 400), {"wheel -240 300,400 shift"}, 0},
        {WM_CHAR, 0x263A, 0, {"char 9786"}, 0},
        {WM_CONTEXTMENU, WPARAM(handle), -1, {"menu key"}, 0},
        {WM_CONTEXTMENU, WPARAM(handle), MAKELPARAM(40, 50), {"menu click"}, 0},
        {WM_SETCURSOR, WPARAM(handle), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), {"cursor client"}, TRUE},
        {WM_SETCURSOR, WPARAM(handle), MAKELPARAM(HTVSCROLL, WM_MOUSEMOVE), {"cursor border"}, TRUE},
        {WM_GETDLGCODE, VK_TAB, LPARAM(&tab), {"keys 9"}, DLGC_WANTARROWS | DLGC_WANTMESSAGE},
        // Only a key press is asked about.
        {WM_GETDLGCODE, 0, LPARAM(&letter), {"keys"}, DLGC_WANTARROWS},
        {WM_GETDLGCODE, 0, 0, {"keys"}, DLGC_WANTARROWS},
        // The scroll bars' requests, whichever bar.
        {WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), 0, {"hscroll page on"}, 0},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 77), 0, {"vscroll thumb track"}, 0},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 77), 0, {"vscroll thumb position"}, 0},
        {WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), 0, {"hscroll line back"}, 0},
        {WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0, {"vscroll line on"}, 0},
        {WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0, {"vscroll page back"}, 0},
        {WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0, {"hscroll start"}, 0},
        {WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0, {"vscroll end"}, 0},
        {WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0, {"vscroll end scroll"}, 0},
        {WM_VSCROLL, MAKEWPARAM(99, 0), 0, {"vscroll other"}, 0},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480), {"size 640x480"}, 0},
        // A minimized window: onMinimized, and onSize only when it is not taken.
        {WM_SIZE, SIZE_MINIMIZED, 0, {"minimized"}, 0},
        {WM_CLOSE, 0, 0, {"close"}, 0},
        {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0, {"activate on"}, 0},
        {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0, {"activate off minimized"}, 0},
        {WM_ACTIVATEAPP, FALSE, 0, {"program off"}, 0},
        // Done: the dialog keys take the key press as consumed.
        {EM_UNDO, 0, 0, {"undo"}, TRUE},
        {EM_REDO, 0, 0, {"redo"}, TRUE},
        {trayCallbackMessage, 0, WM_LBUTTONDBLCLK, {"tray double"}, 0},
        {trayCallbackMessage, 0, NIN_BALLOONUSERCLICK, {"tray balloon"}, 0},
        {trayCallbackMessage, 0, WM_RBUTTONUP, {"tray other"}, 0},
    };
    for (const Case& one : cases) {
        CAPTURE(one.message);
        CAPTURE(one.lParam);
        owner->calls.clear();
        LRESULT answer = SendMessageW(handle, one.message, one.wParam, one.lParam);
        CHECK(owner->calls == one.calls);
        CHECK(answer == one.answer);
    }

    // Not taken: the window's own processing answers, after the same calls.
    owner->taken = false;
    owner->calls.clear();
    SendMessageW(handle, WM_SIZE, SIZE_MINIMIZED, 0);
    CHECK(owner->calls == std::vector<std::string>{"minimized", "size 0x0"});
    owner->calls.clear();
    CHECK(SendMessageW(handle, WM_GETDLGCODE, 0, 0) == 0);
    CHECK(owner->calls == std::vector<std::string>{"keys"});
    // The window lives on: a close not taken goes to DefWindowProc, which
    // destroys it, so it is asked last.
    owner->calls.clear();
    SendMessageW(handle, WM_CLOSE, 0, 0);
    CHECK(owner->calls == std::vector<std::string>{"close"});
    CHECK_FALSE(IsWindow(handle));
}

TEST_CASE("A key pressed as a person does reaches onKeyDown with the modifiers held") {
    GuiTestSession session;
    RefPtr<InputRecorder> owner = new InputRecorder;
    RefPtr<IWindow> window =
        createCanvasWindow(nullptr, owner.get(), CanvasWindowArgs(WS_POPUP | WS_VISIBLE).arrowCursor());
    REQUIRE(window);
    window->setRect(nullptr, Rect(80, 80, 280, 200), 0);
    clickWindow(window, Point(20, 20));
    window->setFocus();
    REQUIRE(pumpUntil([&] { return window->hasFocus(); }));
    owner->calls.clear();
    pressKey('K', {VK_CONTROL, VK_SHIFT});
    pressKey(VK_F5);
    std::string wanted = "key " + std::to_string('K') + " ctrl shift", plain = "key " + std::to_string(VK_F5);
    auto seen = [&](const std::string& call) {
        return std::find(owner->calls.begin(), owner->calls.end(), call) != owner->calls.end();
    };
    REQUIRE(pumpUntil([&] { return seen(plain); }));
    CHECK(seen(wanted));
    window->destroy();
}
