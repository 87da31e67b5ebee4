#pragma once
// The windows opened from the map editor that close with it: the add
// wizards and the layout and discovery dialogs. Each is remembered by the
// session's window settings under its kind and key; the last one opened is
// kept for the tests.

#include "core/refptr.h"
#include "core/vector.h"

class ClientSession;
class IBase;

class MapEditorCompanions {
public:
    // The window opened (none: nothing) is one of them.
    void track(ClientSession* session, IBase* opening, const char* kind, int key);
    // The one opened last.
    IBase* last() const { return opened.get(); }
    // Closes those still open.
    void closeAll();

private:
    RefPtr<IBase> opened;
    vector<RefPtr<IBase>> open;
};
