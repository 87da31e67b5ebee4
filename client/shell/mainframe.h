#pragma once
// The main window in its least form over plain Win32, until the toolkit's
// frame, panes and menus take over: the title, the session's state, what
// the session holds, and one button that disconnects or connects. Its logic
// is SessionControl's; the settings file is read before it opens and
// written when it closes.

#include "client/shell/shellsettings.h"
#include "refptr.h"

class IWindow;

struct MainFrameStart {
    // The settings as read (owned by the frame from here on).
    ShellSettings* settings = nullptr;
    // The server of "--connect", or null.
    RefPtr<ServerEntry> preferred;
    // Problems met while reading the settings, shown in the status line.
    string settingsProblem;
    string settingsPath;
};

// Opens the frame and starts the session; false when the window cannot be
// made. The frame posts the quit message when it is closed.
bool openMainFrame(void* instance, int showMode, MainFrameStart& start);
