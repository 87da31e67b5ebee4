#pragma once
// The client session's opener of editor windows. The session makes it once
// its mirrors have loaded (through its SessionWindows) and drops it at the
// disconnect; every list, table and editor of the session opens objects
// through it. Its editors are tracked by the session's window tracker.
//
// A type whose editor comes from a layer above (the device window, the
// service editor...) registers it; every other type of the opener's table
// opens the standard editor: the name of the objects with Ok, Cancel,
// Apply, Notes, Copy and Remove.

#include "core/refptr.h"

class AMirror;
class ClientSession;
class IBase;
class ObjectArray;
class ObjectOpener;

// A new opener for the session (the parent of editors whose caller gave
// none is the program's main window).
RefPtr<ObjectOpener> createSessionObjectOpener(ClientSession* session);
// The session's opener; null while the session has none (not loaded).
ObjectOpener* getObjectOpener(ClientSession* session);
// The standard editor of the objects under the parent window.
RefPtr<IBase> createStandardEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);

// Makes the editor window of the objects (tracked by the opener), or null
// when none opens.
typedef RefPtr<IBase> (*EditorFactory)(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
// The editor of a type name of the opener's table from now on, in place of
// the standard one (a later registration replaces an earlier one; null
// takes it back). GUI thread only.
void registerObjectEditor(const char* typeName, EditorFactory factory);
// The registered editor of the type name, or null.
EditorFactory findObjectEditor(const char* typeName);
