#pragma once
// A drop handler held while it is only declared: pure files (the map
// editor's services) keep a RefPtr<IDropHandler> without the Win32 side of
// gui/dragdrop.h.

class IDropHandler;

void retainReference(IDropHandler* handler);
void releaseReference(IDropHandler* handler);
