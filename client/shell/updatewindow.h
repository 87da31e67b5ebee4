#pragma once
// The "Updating" window of the self-update in its least form over plain
// Win32: the note, the status line, the progress in percent and "Cancel".
// The main window opens it when its session ends in a version mismatch;
// closing it ends the program (through `quit`).

#include "client/shell/selfupdate.h"

// Opens the window over the owner (an HWND, may be null) and starts the
// update. The window holds the update until it is destroyed; null when the
// window could not be made.
SelfUpdate* openUpdateWindow(void* owner, Session* session, FileStore* store, const string& version,
                             const UpdateSettings& settings, const function<void()>& quit);

// The first and second update steps of the program entry ("--do-update"
// and "--finish-update") with the shell's "open" and the real waits. The
// first step waits for the updated program's word that it connected.
int runDoUpdate();
void runFinishUpdate();
// The program's session connected: tells a first update step that waits
// for it, or else removes what an update left of the old version.
void confirmUpdateConnected();
