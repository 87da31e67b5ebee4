// The message box's arithmetic: its size around text and buttons, their
// places, where it opens and what the buttons answer.

#include "gui/messageboxlayout.h"

#include <doctest/doctest.h>

TEST_CASE("The client size wraps the text and the buttons in the margins and gaps") {
    struct Case {
        const char* name;
        Point label;
        Point buttons;
        Point expected;
    };
    const Case cases[] = {
        {"text wider than the buttons", Point(300, 40), Point(200, 25), Point(329, 94)},
        {"buttons wider than the text", Point(100, 13), Point(250, 25), Point(267, 67)},
        {"no text height", Point(100, -1), Point(250, 25), Point(267, 54)},
    };
    for (const Case& item : cases) {
        INFO(item.name);
        CHECK(messageBoxClientSize(item.label, item.buttons) == item.expected);
    }
}

TEST_CASE("The text sits at (12, 12), the buttons below it across the box down to 5 above the bottom") {
    MessageBoxPlaces places = layoutMessageBox(Point(329, 94), Point(300, 40));
    CHECK(places.label == Rect(12, 12, 312, 52));
    CHECK(places.buttons == Rect(12, 64, 324, 89));
    // A box smaller than its text: the text is cut to the room left.
    MessageBoxPlaces small = layoutMessageBox(Point(100, 50), Point(300, 40));
    CHECK(small.label == Rect(12, 12, 83, 45));
    CHECK(small.buttons.top == 12 + 33 + 12);
    CHECK(small.buttons.bottom == small.buttons.top);
}

TEST_CASE("A box opens centred on the desktop and never larger than the desktop less 10") {
    const Rect desktop(0, 0, 1280, 1024);
    CHECK(messageBoxRect(Point(300, 100), desktop) == Rect(490, 462, 790, 562));
    CHECK(messageBoxRect(Point(2000, 3000), desktop) == Rect(5, 5, 1275, 1019));
}

TEST_CASE("Every standard button but No answers 1") {
    CHECK(messageBoxAnswer(messageBoxOk) == 1);
    CHECK(messageBoxAnswer(messageBoxCancel) == 1);
    CHECK(messageBoxAnswer(messageBoxYes) == 1);
    CHECK(messageBoxAnswer(messageBoxNo) == 0);
}
