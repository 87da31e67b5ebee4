#pragma once
// The parents that open modal boxes keep disabled. Each box takes a hold
// on its parent while it is open: the first hold disables the parent, and
// the parent is enabled again only when the last hold over it goes, so
// that answering one of two boxes over one window does not let the window
// take input while the other still waits. GUI thread only.

class IWindow;

// Disables the window at its first hold.
void holdModalParent(IWindow* parent);
// Enables the window when this was its last hold; true then. A window
// without a hold is enabled (and true answered), as before holds were
// counted.
bool releaseModalParent(IWindow* parent);
// The holds on the window now.
int modalParentHolds(IWindow* parent);
