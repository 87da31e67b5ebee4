#pragma once
// The client session's opener of editor windows. The session makes it once
// its mirrors have loaded (through its SessionWindows) and drops it at the
// disconnect; every list, table and editor of the session opens objects
// through it. Its editors are tracked by the session's window tracker.
//
// Until a type brings an editor of its own, every type of the opener's
// table opens the standard editor: the name of the objects with Ok, Cancel,
// Apply, Notes, Copy and Remove.

class AMirror;
class ClientSession;
class IBase;
class ObjectArray;
class ObjectOpener;

// A new opener for the session (the parent of editors whose caller gave
// none is the program's main window).
ObjectOpener* createSessionObjectOpener(ClientSession* session);
// The session's opener; null while the session has none (not loaded).
ObjectOpener* getObjectOpener(ClientSession* session);
// The standard editor of the objects under the parent window.
IBase* createStandardEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
