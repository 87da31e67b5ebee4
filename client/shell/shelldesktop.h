#pragma once
// The desktop the main window gives the views' remote actions: its own
// caption flashes, the notification area's icon shows balloons, sounds go
// to the process's sound player and speech to its voice, and commands
// start through the shell as a file and its parameters. Which commands may
// run comes from the preferences, read at each action.

#include "client/framework/remotedesktop.h"
#include "core/refptr.h"

class MainWindow;

// Count 0; the main window must outlive the desktop's use.
RefPtr<RemoteDesktop> createShellDesktop(MainWindow* main);
