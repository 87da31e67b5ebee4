#include "gui/dialogkeytable.h"

DialogKeyAction dialogKeyAction(uint32_t key, bool control, bool shift, uint32_t focusCode, uint32_t rootCode) {
    bool wantsAll = (focusCode & dialogWantsAllKeys) != 0;
    bool wantsTab = wantsAll || (focusCode & dialogWantsTab) != 0;
    bool wantsArrows = wantsAll || (focusCode & dialogWantsArrows) != 0;
    switch (key) {
    case keyTab:
        // Ctrl+Tab leaves a multi-line field for the next tab; only a
        // control that asks for tabs themselves (a terminal) keeps it.
        if (control && !(focusCode & dialogWantsTab))
            return shift ? DialogKeyAction::previousTab : DialogKeyAction::nextTab;
        if (wantsTab)
            return DialogKeyAction::none;
        return shift ? DialogKeyAction::previousControl : DialogKeyAction::nextControl;
    case keyReturn:
        return wantsAll ? DialogKeyAction::none : DialogKeyAction::pressDefault;
    case keyEscape:
        return rootCode & dialogWantsAllKeys ? DialogKeyAction::none : DialogKeyAction::cancel;
    case keyLeft:
    case keyUp:
        return wantsArrows ? DialogKeyAction::none : DialogKeyAction::previousControlByArrow;
    case keyRight:
    case keyDown:
        return wantsArrows ? DialogKeyAction::none : DialogKeyAction::nextControlByArrow;
    case keyA:
        return control && !shift && (focusCode & dialogHasSetSel) ? DialogKeyAction::selectAll : DialogKeyAction::none;
    case keyZ:
        return control ? DialogKeyAction::undo : DialogKeyAction::none;
    case keyY:
        return control ? DialogKeyAction::redo : DialogKeyAction::none;
    case keyF4:
        return control ? DialogKeyAction::close : DialogKeyAction::none;
    case keyF11:
        return DialogKeyAction::fullScreen;
    }
    return DialogKeyAction::none;
}
