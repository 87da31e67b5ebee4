// Windows driven as a person drives them: SendInput clicks and keys reach
// the right window at the right point, with the modifier state that
// GetKeyState reads.

#include "gui/win32.h"

#include "guiinput.h"
#include "recordingowner.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

struct Press {
    UINT message;
    Point point;
    WPARAM key;
    bool control;
    bool shift;
};

}  // namespace

TEST_CASE("Clicks and keys sent as input reach the window under the pointer and the focused control") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(Rect(60, 60, 360, 220));
    REQUIRE(top);

    std::vector<Press> presses;
    RefPtr<RecordingOwner> canvasOwner = new RecordingOwner;
    IWindow* canvas = canvasOwner->createCanvas(top, WS_CHILD | WS_VISIBLE, true);
    REQUIRE(canvas);
    canvas->setRect(nullptr, Rect(10, 10, 150, 110), 0);
    canvasOwner->handler = [&](UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            canvasOwner->getWindow()->setFocus();
            presses.push_back({message, Point(lParam), 0, false, false});
            return true;
        case WM_KEYDOWN:
            presses.push_back(
                {message, Point(), wParam, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0});
            return true;
        }
        return false;
    };

    RefPtr<RecordingOwner> editOwner = new RecordingOwner;
    RefPtr<IWindow> edit = editOwner->createChild(top, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    REQUIRE(edit);
    edit->setRect(nullptr, Rect(160, 10, 290, 34), 0);

    clickWindow(canvas, Point(30, 20));
    REQUIRE(pumpUntil([&] { return !presses.empty(); }));
    CHECK(presses[0].message == WM_LBUTTONDOWN);
    CHECK(presses[0].point == Point(30, 20));
    CHECK(canvas->hasFocus());

    clickWindow(canvas, Point(139, 99), MouseButton::right);
    REQUIRE(pumpUntil([&] { return presses.size() == 2; }));
    CHECK(presses[1].message == WM_RBUTTONDOWN);
    CHECK(presses[1].point == Point(139, 99));

    presses.clear();
    pressKey('C', {VK_CONTROL});
    pressKey(VK_HOME, {VK_SHIFT});
    pressKey('Q');
    REQUIRE(pumpUntil([&] { return presses.size() >= 3; }));
    std::vector<WPARAM> keys;
    for (const Press& press : presses) {
        if (press.key != VK_CONTROL && press.key != VK_SHIFT)
            keys.push_back(press.key);
    }
    REQUIRE(keys.size() == 3);
    for (const Press& press : presses) {
        if (press.key == 'C')
            CHECK(press.control);
        if (press.key == VK_HOME)
            CHECK((press.shift && !press.control));
        if (press.key == 'Q')
            CHECK_FALSE((press.shift || press.control));
    }

    // Typing into the edit field it was clicked into: keys and characters.
    clickWindow(edit, Point(5, 5));
    REQUIRE(pumpUntil([&] { return edit->hasFocus(); }));
    pressKey('H', {VK_SHIFT});
    pressKey('I');
    typeText(u" ☺ ok");
    REQUIRE(pumpUntil([&] { return edit->getText() == "Hi ☺ ok"; }));

    // A double click arrives as one on a canvas with double clicks.
    presses.clear();
    clickAt(canvas->clientToScreen(Point(50, 50)), MouseButton::left, true);
    REQUIRE(pumpUntil([&] { return presses.size() >= 2; }));
    CHECK(presses.back().message == WM_LBUTTONDBLCLK);
    top->destroy();
}
