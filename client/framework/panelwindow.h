#pragma once
// An object shown in a top-level window of its own: a list, a map, a panel
// opened from a list, a map, a tool or a form. One window per object: the
// window registry brings an open one to the front.

#include <stdint.h>

class ClientSession;
class IPaneContent;
class IWindow;
class WindowSettings;

// The content of the window that shows the object of that id: the open
// one brought to the front, or a new frame titled with the content's title
// and tracked by `windows` under "panel" and the id. The object is looked
// up among the root list's entries, then in the contents list, whose
// changes the window then follows (a new title, or closing when the object
// goes). Null when nothing has that id or its type has no content.
IPaneContent* openPanelWindow(ClientSession* session, WindowSettings* windows, IWindow* owner, uint32_t objectId);
// Panel windows open now (tests).
unsigned openPanelWindowCount();
