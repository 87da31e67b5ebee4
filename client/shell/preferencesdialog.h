#pragma once
// The preferences dialog: an object form on a working copy of the six
// preference flags and the allowed remote commands, "Ok" stores them into the record (they take effect at
// once) and closes, "Cancel" and closing the window keep the record as it
// was.

#include "base/function.h"
#include "client/shell/shellsettings.h"

class IBase;
class TopWindow;

// A new dialog (hidden) owned by `owner` on the record, which must
// outlive the dialog's window; the caller places and shows it (the main
// window through its window settings, under "preferences"). `stored` (may
// be empty) is called after Ok has stored the flags.
RefPtr<TopWindow> createPreferencesDialog(IBase* owner, ClientPreferences* preferences,
                                   const function<void()>& stored = function<void()>());
