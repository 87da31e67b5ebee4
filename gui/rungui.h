#pragma once
// The program's GUI from start to end: what must exist before the first
// window (OLE, the common controls), the main window, the main loop, and
// the tear-down after it.

#include "base/function.h"

class IWindow;

// Initialises OLE and the common controls, calls `openMainWindow` and, when
// it answers a window, makes it the main window (gui/mainwindow.h) and runs
// the main loop until the quit message. Answers the loop's exit code, or 1
// when OLE or the main window could not be had.
int runGui(const function<IWindow*()>& openMainWindow);
