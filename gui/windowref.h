#pragma once
// A window held while it is only declared: pure files (cells, their
// tooltips) keep a RefPtr<IWindow> without the Win32 side of gui/window.h.

class IWindow;

void retainReference(IWindow* window);
void releaseReference(IWindow* window);
