// The dialog keys as a table: key, modifiers and dialog codes to action.

#include "gui/dialogkeytable.h"

#include <doctest/doctest.h>

namespace {

struct KeyCase {
    const char* name;
    uint32_t key;
    bool control;
    bool shift;
    uint32_t focusCode;
    uint32_t rootCode;
    DialogKeyAction expected;
};

}  // namespace

TEST_CASE("Dialog keys: which key does what, and which controls keep their keys") {
    using A = DialogKeyAction;
    const uint32_t edit = dialogHasSetSel;
    const uint32_t multiline = dialogWantsAllKeys | dialogHasSetSel;
    const KeyCase cases[] = {
        {"Tab", keyTab, false, false, 0, 0, A::nextControl},
        {"Shift+Tab", keyTab, false, true, 0, 0, A::previousControl},
        {"Tab in an edit", keyTab, false, false, edit, 0, A::nextControl},
        {"Tab to a control that wants tabs", keyTab, false, false, dialogWantsTab, 0, A::none},
        {"Tab to a control that wants every key", keyTab, false, false, multiline, 0, A::none},
        {"Ctrl+Tab", keyTab, true, false, 0, 0, A::nextTab},
        {"Ctrl+Shift+Tab", keyTab, true, true, 0, 0, A::previousTab},
        {"Ctrl+Tab to a control that wants tabs", keyTab, true, false, dialogWantsTab, 0, A::none},
        {"Ctrl+Tab in a multi-line field", keyTab, true, false, multiline, 0, A::nextTab},
        {"Ctrl+Shift+Tab in a multi-line field", keyTab, true, true, multiline, 0, A::previousTab},
        {"Enter", keyReturn, false, false, edit, 0, A::pressDefault},
        {"Enter in a multi-line edit", keyReturn, false, false, multiline, 0, A::none},
        {"Enter with arrows wanted", keyReturn, false, false, dialogWantsArrows, 0, A::pressDefault},
        {"Escape", keyEscape, false, false, multiline, 0, A::cancel},
        {"Escape where the window wants every key", keyEscape, false, false, 0, dialogWantsAllKeys, A::none},
        {"Left", keyLeft, false, false, 0, 0, A::previousControlByArrow},
        {"Up", keyUp, false, false, 0, 0, A::previousControlByArrow},
        {"Right", keyRight, false, false, 0, 0, A::nextControlByArrow},
        {"Down", keyDown, false, false, 0, 0, A::nextControlByArrow},
        {"Down to a control that wants arrows", keyDown, false, false, dialogWantsArrows, 0, A::none},
        {"Left to a control that wants every key", keyLeft, false, false, multiline, 0, A::none},
        {"Ctrl+Z", keyZ, true, false, 0, 0, A::undo},
        {"Ctrl+Z in an edit", keyZ, true, false, edit, 0, A::undo},
        {"Z", keyZ, false, false, 0, 0, A::none},
        {"Ctrl+Y", keyY, true, false, 0, 0, A::redo},
        {"Y", keyY, false, true, 0, 0, A::none},
        {"Ctrl+F4", keyF4, true, false, 0, 0, A::close},
        {"F4", keyF4, false, false, 0, 0, A::none},
        {"F11", keyF11, false, false, multiline, 0, A::fullScreen},
        {"Ctrl+A in an edit", keyA, true, false, edit, 0, A::selectAll},
        {"Ctrl+A in a multi-line edit", keyA, true, false, multiline, 0, A::selectAll},
        {"Ctrl+A elsewhere (a table selects its rows)", keyA, true, false, dialogWantsArrows, 0, A::none},
        {"A in an edit", keyA, false, false, edit, 0, A::none},
        {"Ctrl+Shift+A in an edit", keyA, true, true, edit, 0, A::none},
        {"another key", 0x42, true, false, 0, 0, A::none},
    };
    for (const KeyCase& item : cases) {
        INFO(item.name);
        CHECK(dialogKeyAction(item.key, item.control, item.shift, item.focusCode, item.rootCode) == item.expected);
    }
}
