#pragma once
// What happened to a list, as its change listeners hear it (callbacklist.h):
// the object maps, the enumerations over them and the client lists announce
// every change with one of these and the object it concerns. The numbers are
// fixed: stored and logged codes keep them.

#include <stdint.h>

enum class ListChange : uint32_t {
    added = 0,    // the object is new in the list
    changed = 1,  // the object's values changed
    removed = 2,  // the object leaves the list (it is still there during the call)
    moved = 3,    // the object took another place in the list's order
    reset = 4,    // the whole list changed (no object)
};
