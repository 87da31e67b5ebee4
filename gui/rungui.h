#pragma once
// The program's GUI from start to end: what must exist before the first
// window (OLE, the common controls), the main window, the main loop with
// the toolkit's two message filters, and the tear-down after it.

#include "base/function.h"

class IWindow;

// Initialises OLE and the common controls, calls `openMainWindow` and, when
// it answers a window, makes it the main window (gui/mainwindow.h), installs
// the GUI's message filters and runs the main loop until the quit message.
// At the end the tooltip, a waiting popup menu and the frames' default icon
// go. Answers the loop's exit code, or 1 when OLE or the main window could
// not be had.
int runGui(const function<IWindow*()>& openMainWindow);

// Adds the GUI's filters to the main loop, once per process, in this order:
// the dialog keys (gui/dialogkeys.h), then the tooltips (gui/tooltip.h),
// which translates every key into characters. A message the first consumes
// is neither translated nor dispatched.
void installGuiFilters();
