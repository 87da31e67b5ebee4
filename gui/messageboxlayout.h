#pragma once
// The arithmetic of the message box: its client size around a wrapped text
// and a row of buttons, where the two go, where the box opens, and what a
// button means as an answer. Pure, tested as tables natively.

#include "base/geometry.h"

#include <stdint.h>

// The standard buttons (bits of a box's button mask and their ids).
enum MessageBoxButton : uint32_t {
    messageBoxOk = 1,
    messageBoxCancel = 2,
    messageBoxYes = 4,
    messageBoxNo = 8,
};
// Extra buttons take the ids from here on, in the order they are added.
const uint32_t firstExtraButtonId = 16;

struct MessageBoxPlaces {
    Rect label;
    Rect buttons;
};

// The client size for the label's and the button row's preferred sizes:
// margins of 12 on the left and top and 5 on the right and bottom, 12
// between text and buttons and 12 more beside the text. A negative label
// height counts as none.
Point messageBoxClientSize(const Point& label, const Point& buttons);

// The label at (12, 12) at its preferred size within the area less the
// margins; the button row below it after a gap of 12, as wide as that area
// and down to 5 above the bottom.
MessageBoxPlaces layoutMessageBox(const Point& clientSize, const Point& label);

// Where a box of that window size opens: at most the desktop less 10 in
// either direction, centred on it.
Rect messageBoxRect(const Point& windowSize, const Rect& desktop);

// The answer a standard button gives the result listener: 0 for "No", 1
// for every other one.
uint32_t messageBoxAnswer(uint32_t buttonId);
