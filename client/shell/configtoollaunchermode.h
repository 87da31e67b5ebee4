#pragma once
// The program entry's "--quorbe" mode: the configuration-tool launcher over
// Win32 (configtoollauncher_win32.cpp). Nothing else of the program's
// start-up runs in this mode. Standard input carries the password's line;
// the log lines go to standard output.

#include "client/shell/packagesignature.h"
#include "core/text.h"

#include <memory>

// The instance handle (HINSTANCE), the command-line tail and the key the
// plug-ins are checked against; answers the exit code.
int runConfigToolLauncherMode(void* instance, const string& commandLine, const PackageKey& key);

class LauncherSystem;
// The Win32 platform of the launcher (name look-up, blocking sockets with
// the message pump, the cache base, plug-in loading, standard output).
std::unique_ptr<LauncherSystem> createWin32LauncherSystem(void* instance);
