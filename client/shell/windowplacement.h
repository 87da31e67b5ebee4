#pragma once
// The main window's placement as the settings file keeps it under
// "window-placement": the platform's 44-byte record (length, flags, show
// command, minimised position, maximised position, normal rectangle), read
// and written field by field in little-endian order so that its size does
// not depend on the compiler's layout.

#include "base/geometry.h"
#include "core/text.h"

#include <stdint.h>

enum : size_t { windowPlacementSize = 44 };

struct WindowPlacementRecord {
    uint32_t length = windowPlacementSize;
    uint32_t flags = 0;
    uint32_t showCommand = 1;  // normal
    Point minimised;
    Point maximised;
    Rect normal;
};

// The record of exactly 44 bytes whose length field says 44, whose show
// command is one of the platform's (0 to 11) and whose normal rectangle is
// not inverted; false for anything else.
bool decodeWindowPlacement(const string& bytes, WindowPlacementRecord& record);
string encodeWindowPlacement(const WindowPlacementRecord& record);

// The share of the desktop's width and height, in percent, that the main
// window takes on a first start.
enum : int { firstStartShare = 80 };

// Where the window goes: the saved record's normal rectangle, or without
// one (a first start) firstStartShare of the desktop each way, but at least
// the preferred size, centred on the desktop; then at least the minimum
// size, moved into the desktop (a rectangle larger than the desktop at its
// left or top edge) and no coordinate below 0.
Rect placeWindow(const WindowPlacementRecord* saved, const Point& preferred, const Point& minimum,
                 const Rect& desktop);
