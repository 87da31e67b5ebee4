#pragma once
// What a mouse event or a key press carries, as the toolkit decodes it
// (gui/windowinput.h) and the pure parts of the widgets take it.

#include "base/geometry.h"

#include <stdint.h>

struct MouseInput {
    // In client coordinates; on the screen for the wheel.
    Point point;
    // The wheel's turn, WHEEL_DELTA a notch away from the user (the wheel only).
    int wheel = 0;
    // The buttons and keys held while it happened.
    bool leftButton = false;
    bool middleButton = false;
    bool ctrl = false;
    bool shift = false;
};

struct KeyInput {
    // The virtual key (VK_...).
    uint32_t key = 0;
    bool ctrl = false;
    bool shift = false;
    // A key press that repeats while the key is held.
    bool repeated = false;
};
