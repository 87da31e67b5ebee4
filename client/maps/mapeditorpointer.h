#pragma once
// What the map editor's gestures and modes see of the pointer: a pointer
// event (the client point and the keys and buttons held), and the cursors
// the canvas shows.

#include "base/geometry.h"

struct MapPointer {
    Point client;
    bool ctrl = false;
    bool shift = false;
    bool left = false;
    bool middle = false;
};

// The cursors of the canvas: the modes' and the pan's.
enum class MapEditorCursor { arrow, grab, grabbing, addDevice, addNetwork, addSubmap, addStatic, addLink, addDependency };
