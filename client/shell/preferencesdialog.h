#pragma once
// The preferences dialog: the six preference flags as check boxes, "Ok"
// stores them into the record (they take effect at once) and closes,
// "Cancel" and closing the window keep the record as it was.

#include "client/shell/shellsettings.h"

class IBase;
class TopWindow;

// A new dialog (hidden, count 0) owned by `owner` on the record, which must
// outlive the dialog's window; the caller places and shows it (the main
// window through its window settings, under "preferences").
TopWindow* createPreferencesDialog(IBase* owner, ClientPreferences* preferences);
