#pragma once
// Which dialog key does what: the table of the keyboard filter
// (gui/dialogkeys.h), apart from the platform so that it is tested as a table
// natively. Key and dialog-code numbers are the platform's (the Win32 side
// checks that they agree).

#include <stdint.h>

// Virtual keys the table knows.
enum DialogKeyCode : uint32_t {
    keyTab = 0x09,
    keyReturn = 0x0D,
    keyEscape = 0x1B,
    keyLeft = 0x25,
    keyUp = 0x26,
    keyRight = 0x27,
    keyDown = 0x28,
    keyA = 0x41,
    keyY = 0x59,
    keyZ = 0x5A,
    keyF4 = 0x73,
    keyF11 = 0x7A,
};

// The bits of a WM_GETDLGCODE answer the table reads.
enum DialogCodeBit : uint32_t {
    dialogWantsArrows = 0x0001,
    dialogWantsTab = 0x0002,
    dialogWantsAllKeys = 0x0004,
    dialogHasSetSel = 0x0008,
    dialogStatic = 0x0100,
};

enum class DialogKeyAction {
    // Not a dialog key here: the control gets it.
    none,
    // Tab, Shift+Tab: the focus to the next (previous) tab stop.
    nextControl,
    previousControl,
    // Ctrl+Tab, Ctrl+Shift+Tab: the next (previous) tab of a tab strip.
    nextTab,
    previousTab,
    // Enter: the default button of a button bar.
    pressDefault,
    // Escape: the cancel button of a button bar, else close the window.
    cancel,
    // Arrows: the focus to the previous (next) control, tab stop or not;
    // the key still reaches the control.
    previousControlByArrow,
    nextControlByArrow,
    // Ctrl+Z, Ctrl+Y.
    undo,
    redo,
    // Ctrl+F4.
    close,
    // F11: the frame's full-screen toggle.
    fullScreen,
    // Ctrl+A in an edit field: its whole text selected.
    selectAll,
};

// The action of a key press. `focusCode` is the WM_GETDLGCODE answer of the
// window the key is for, `rootCode` that of its top-level window (only
// Escape reads it).
DialogKeyAction dialogKeyAction(uint32_t key, bool control, bool shift, uint32_t focusCode, uint32_t rootCode);
