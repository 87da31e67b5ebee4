#pragma once
// Keyboard navigation. The toolkit's windows are not dialog boxes of the
// platform, so the dialog keys are done here, by one message filter on the
// main loop (installed by runGui before the tooltip filter): Tab and
// Shift+Tab move the focus along the tab stops, wrapping; arrows move it to
// any control that is not static and still reach the control; Ctrl+Tab
// switches tabs; Enter and Escape press the default and cancel buttons of
// button bars; Escape without a cancel button asks the window to close
// (WM_CLOSE), never the main window; Ctrl+F4 asks any window, the main one
// too, which decides through its own closing path (no window is destroyed
// from here), and Alt+F4 closes it as its close box does, whatever control
// has the focus; an arrow on a radio button moves the focus and the choice
// within its group; F11 goes to the frame (full
// screen); Ctrl+Z and Ctrl+Y reach an edit field that has the focus, and
// otherwise go to the top-level window as EM_UNDO and EM_REDO.
//
// The focus order is getTabStops (gui/window.h): visible, enabled controls
// in z-order, depth first, without the containers themselves.

#include "gui/win32.h"

#include <stdint.h>

class IWindow;

// Which way the focus moves (a button bar enters at its first or last
// item) and which controls take it: by default forward, tab stops only (as
// Tab); `anyControl` for every control that is not static (as the arrows).
struct FocusArgs {
    FocusArgs& backward(bool on = true) {
        isBackward = on;
        return *this;
    }
    FocusArgs& anyControl(bool on = true) {
        isAnyControl = on;
        return *this;
    }

    bool isBackward = false;
    bool isAnyControl = false;
};

// The main-loop filter; true = the key is consumed, neither translated nor
// dispatched. Key presses are looked at only for windows of the toolkit; a
// key for a control that is not shown goes nowhere (the focus moves to the
// window's first control). Alt's release is consumed too, so that the
// window stays out of the platform's menu mode.
bool dialogKeyFilter(MSG* message);

// Gives the focus to the control if it accepts it: by default only a
// control with WS_TABSTOP, with `anyControl` any control whose
// WM_GETDLGCODE lacks DLGC_STATIC. A button bar moves its focus mark
// instead; an edit field gets its whole text selected. False when the
// control did not take it.
bool focusControl(IWindow* control, const FocusArgs& args = FocusArgs());
// The focus to the first tab stop of the window that takes it (panes and
// frames call it on WM_SETFOCUS).
bool focusFirst(IWindow* window);
// The focus to the first tab stop after the window (a caption) in the order
// of its top-level window; false when none takes it.
bool focusControlAfter(IWindow* window);
// Alt with the key: the first control of the root, in tab order, whose
// mnemonic it is does what it stands for; false when none has it.
bool takeMnemonic(IWindow* root, uint32_t key);
// Every caption and button of the program's own shown in the top-level
// window that has no mnemonic gets a free key, none two of those shown
// alike (the marks written in the program keep theirs); and so do those
// shown later, as tabs change or when Alt goes down. Each keeps its key.
void giveMnemonics(IWindow* root);
// For a window under a root that giveMnemonics was called for: its
// captions shown now without a key get theirs.
void refreshMnemonics(IWindow* window);
// Whether the window's root gives its captions letters (giveMnemonics).
bool wantsMnemonics(IWindow* window);
// The focus from the focused control to the next (previous) one within
// `root` that takes it, wrapping at the ends; false when it did not move.
bool cycleFocus(IWindow* root, const FocusArgs& args = FocusArgs());
// WM_NEXTDLGCTL received by a container (panes and frames answer it): a
// control that moves on by itself, as a multi-line edit does on Tab, asks
// its parent for the next or previous tab stop of the top-level window, or
// for a given control. True when the focus moved.
bool moveToNextDialogControl(IWindow* container, WPARAM wParam, LPARAM lParam);
