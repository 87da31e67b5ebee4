#pragma once
// What the user asked a find bar for and what the search found. The window
// that listens to the bar walks its own rows or elements, tests their texts
// with `matches` and writes the outcome into `status`.

#include "base/object.h"
#include "base/valueset.h"
#include "core/text.h"

#include <stdint.h>

class IEnum;

// What the search came to: nothing to say (fifteen blanks, so that the
// status keeps its width while empty), under way, or nothing found.
#define FIND_STATUS_VALUES(row) \
    row(none, 0, "               ") row(searching, 1, "searching...") row(notFound, 2, "not found")
VALUE_SET(FindStatus, findStatusChoices, FIND_STATUS_VALUES)

class FindState : public BaseObject {
public:
    bool backwards = false;
    string what;
    bool caseSensitive = false;
    // For listeners that search more than one kind of text (labels and
    // tooltips of map elements); tables ignore them.
    bool findInLabels = true;
    bool findInTooltips = false;
    uint32_t status = uint32_t(FindStatus::none);
    // Set when the user closed the bar; never cleared.
    bool closed = false;
};

// The shared choice list of the status values.
IEnum* findStatusNames();

// Whether the search text occurs in the text: as bytes with caseSensitive,
// otherwise ignoring the case of ASCII letters. An empty search text
// matches every text.
bool matches(const FindState& state, const string& text);
