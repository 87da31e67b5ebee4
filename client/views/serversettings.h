#pragma once
// The rows of the server settings window, as a table: tabs, notes,
// sections and the rows bound to properties of "Server Configuration" by
// name, in the order the window shows them. The window is built from it
// and the tests walk it.

#include "base/enum.h"

#include <stddef.h>
#include <stdint.h>

struct ServerSettingsRow {
    enum class Kind : uint8_t {
        // Opens a tab named by the label.
        tab,
        // A row of explanatory text.
        note,
        // A foldable section titled by the label; a property names its
        // switch (a bool), else it has none. Its rows follow until the next
        // section or tab.
        section,
        address,
        email,
        check,
        number,
        numberSelect,
        intervalSelect,
        color,
        font,
        // A label template over the variables of the element kind in
        // `objects` ("Device", "Network", "Submap", "Link").
        templateText,
        // A drop-down of `choices`, or of the objects of type `objects`
        // behind an optional first item (`firstName` with id `firstId`).
        combo,
        radio,
        // The element shapes with their pictures.
        shape,
        objectChoice,
        objectList,
        objectSet,
        colorList,
        // An embedded list of the type `objects`, below a caption row.
        embeddedList,
        // The chart value keep times of the storage section, in the order
        // raw, 10 minutes, 2 hours, 1 day: the first of them builds the
        // section (with its note), which adds the four rows.
        keepTime,
        // The section's estimate of the storage the keep times take;
        // read-only, after the keep times.
        storageSize,
    };
    Kind kind;
    const char* label;
    const char* property;
    uint32_t minimum;
    uint32_t maximum;
    const MapEntry* choices;
    const char* objects;
    const char* firstName;
    int32_t firstId;
};

// The rows in order; `count` receives their number.
const ServerSettingsRow* serverSettingsRows(size_t& count);
