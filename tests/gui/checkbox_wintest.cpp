// Check boxes and radio buttons on the display: the mouse, the keys space,
// plus and minus, the change event, and their look in every state.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "gui/checkbox.h"
#include "gui/widgetevent.h"
#include "gui/window.h"

#include "controlboard.h"
#include "screenshot.h"

#include <doctest/doctest.h>

namespace {

struct Changes {
    int count = 0;
    IBase* source = nullptr;
    RefPtr<Subscription> subscription;

    explicit Changes(CheckBox* box) {
        subscription = subscribe(box->getChangeEvent(), eventFunction<WidgetEvent>([this](WidgetEvent* event) {
            ++count;
            source = event->getSource();
        }));
    }
};

}  // namespace

TEST_CASE("Check box: a press held while the mouse leaves does not toggle; coming back before release does") {
    GuiTestSession session;
    ControlBoard board("Check mouse");
    RefPtr<CheckBox> box = createCheckBox(board.board, "Enabled");
    Changes changes(box);
    board.place(box, Rect(10, 10, 110, 30));
    board.show();
    IWindow* window = box->getWindow();

    ControlBoard::click(box, Point(5, 10));
    REQUIRE(pumpUntil([&] { return box->isChecked(); }));
    CHECK(changes.count == 1);
    CHECK(changes.source == static_cast<ICheckControl*>(box.get()));
    CHECK(pumpUntil([&] { return window->hasFocus(); }));

    leftDownAt(window->clientToScreen(Point(5, 10)));
    CHECK(pumpUntil([&] { return box->looksPressed(); }));
    moveMouse(window->clientToScreen(Point(200, 100)));
    CHECK(pumpUntil([&] { return !box->looksPressed(); }));
    leftUpAt(window->clientToScreen(Point(200, 100)));
    pumpUntil([&] { return !window->hasCapture(); });
    CHECK(box->isChecked());
    CHECK(changes.count == 1);

    leftDownAt(window->clientToScreen(Point(5, 10)));
    moveMouse(window->clientToScreen(Point(200, 100)));
    moveMouse(window->clientToScreen(Point(50, 10)));
    CHECK(pumpUntil([&] { return box->looksPressed(); }));
    leftUpAt(window->clientToScreen(Point(50, 10)));
    CHECK(pumpUntil([&] { return !box->isChecked(); }));
    CHECK(changes.count == 2);
    CHECK_FALSE(box->looksPressed());

    // Set by program: no event.
    box->setChecked(true);
    CHECK(changes.count == 2);
}

TEST_CASE(
    "Check box keys: space toggles on release, plus sets, minus clears, each firing; a lone key-up does nothing") {
    GuiTestSession session;
    ControlBoard board("Check keys");
    RefPtr<CheckBox> box = createCheckBox(board.board, "Option");
    Changes changes(box);
    board.place(box, Rect(10, 10, 110, 30));
    board.show();
    REQUIRE(box->getWindow()->setFocus());
    REQUIRE(pumpUntil([&] { return box->getWindow()->hasFocus(); }));

    keyDown(VK_SPACE);
    CHECK(pumpUntil([&] { return box->looksPressed(); }));
    CHECK_FALSE(box->isChecked());
    keyUp(VK_SPACE);
    CHECK(pumpUntil([&] { return box->isChecked(); }));
    CHECK_FALSE(box->looksPressed());
    CHECK(changes.count == 1);

    // Plus on a checked box: still checked, still an event.
    pressKey(VK_ADD);
    CHECK(pumpUntil([&] { return changes.count == 2; }));
    CHECK(box->isChecked());
    pressKey(VK_OEM_MINUS);
    CHECK(pumpUntil([&] { return !box->isChecked(); }));
    CHECK(changes.count == 3);
    pressKey(VK_OEM_PLUS);
    CHECK(pumpUntil([&] { return box->isChecked(); }));
    pressKey(VK_SUBTRACT);
    CHECK(pumpUntil([&] { return changes.count == 5; }));
    CHECK_FALSE(box->isChecked());

    // A key-up whose key-down went elsewhere (the focus arrived while the
    // key was held): nothing changes and the box is not left pressed.
    keyUp(VK_SPACE);
    CHECK_FALSE(box->isChecked());
    CHECK(changes.count == 5);
    CHECK_FALSE(box->looksPressed());
    // Other keys are not the box's.
    LRESULT result = box->getWindow()->send(WM_KEYUP, 'A', 0);
    CHECK(result == 0);
    CHECK(changes.count == 5);
}

TEST_CASE("Check box and radio button sizes") {
    GuiTestSession session;
    ControlBoard board("Check sizes");
    RefPtr<CheckBox> empty = createCheckBox(board.board, "");
    CHECK(empty->getWindow()->getPreferredSize(0, 0) == Point(13, 13));
    RefPtr<CheckBox> captioned = createCheckBox(board.board, "Enabled");
    Point size = captioned->getWindow()->getPreferredSize(0, 0);
    CHECK(size.x > 20 + 20);
    CHECK(size.y >= 13);
    // The caption, the text colour and the check control through getIface.
    CHECK(getCaption(captioned) != nullptr);
    CHECK(captioned->getIface(checkControlInterface) == static_cast<ICheckControl*>(captioned.get()));

    RefPtr<RadioButton> radio = createRadioButton(board.board, "Daily", true);
    Point image = getCheckImageSize();
    CHECK(image.x > 0);
    CHECK(image.y > 0);
    Point radioSize = radio->getPreferredSize(0, 0);
    CHECK(radioSize.x > image.x + 6);
    CHECK(radioSize.y >= image.y);
    CHECK((radio->getWindow()->getStyle() & (WS_GROUP | WS_TABSTOP)) == (WS_GROUP | WS_TABSTOP));
}

TEST_CASE("Radio buttons: a click checks one of the group, unchecks the others and reaches the click event") {
    GuiTestSession session;
    ControlBoard board("Radio");
    RefPtr<RadioButton> daily = createRadioButton(board.board, "Daily", true);
    RefPtr<RadioButton> weekly = createRadioButton(board.board, "Weekly", false);
    int clicks = 0;
    RefPtr<Subscription> subscription =
        subscribe(weekly->getClickEvent(), new FunctionListener([&](IEvent*) { ++clicks; }));
    board.place(daily, Rect(10, 10, 120, 30));
    board.place(weekly, Rect(10, 40, 120, 60));
    board.show();
    daily->setChecked(true);
    CHECK(daily->isChecked());
    ControlBoard::click(weekly, Point(6, 10));
    CHECK(weekly->isChecked());
    CHECK_FALSE(daily->isChecked());
    CHECK(clicks >= 1);
}

TEST_CASE("Check box pictures: unchecked, checked, disabled, focused and pressed, empty caption, coloured") {
    GuiTestSession session;
    ControlBoard board("Check look");
    const char* captions[] = {"Unchecked", "Checked", "Disabled", "Disabled checked", "Focused and pressed", ""};
    RefPtr<CheckBox> boxes[6];
    for (int i = 0; i < 6; ++i) {
        boxes[i] = createCheckBox(board.board, captions[i]);
        board.place(boxes[i], Rect(10, 10 + 22 * i, 150, 30 + 22 * i));
    }
    boxes[1]->setChecked(true);
    boxes[2]->setEnabled(false);
    boxes[3]->setChecked(true);
    boxes[3]->setEnabled(false);
    boxes[4]->setChecked(true);
    boxes[5]->setChecked(true);
    RefPtr<CheckBox> red = createCheckBox(board.board, "Differs");
    red->setTextColor(Color::fromRgb(255, 0, 0));
    board.place(red, Rect(160, 10, 300, 30));
    RefPtr<RadioButton> radio = createRadioButton(board.board, "Radio", true);
    radio->setChecked(true);
    board.place(radio, Rect(160, 40, 300, 60));
    board.show();
    board.place(boxes[5], Rect(10, 120, 23, 133));
    // Pressed: space held down on the focused box.
    REQUIRE(boxes[4]->getWindow()->setFocus());
    REQUIRE(pumpUntil([&] { return boxes[4]->getWindow()->hasFocus(); }));
    keyDown(VK_SPACE);
    REQUIRE(pumpUntil([&] { return boxes[4]->looksPressed(); }));
    GuiTestSession::settleWindows();
    CHECK_SCREENSHOT(board.surface(), "checkbox-states");
    keyUp(VK_SPACE);
}
