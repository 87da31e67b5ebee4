#pragma once
// The one place that knows which editor belongs to which object type. Given
// a mirror and objects (or only their ids), it brings an editor already open
// for the first object to the front, or makes the type's editor and has the
// window tracker place and show it. Ids wait until the mirror has loaded;
// the editor then opens on copies of the mirrored objects.

#include "base/event.h"
#include "base/function.h"
#include "client/session/objectopener.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class AMirror;
class BaseObject;
class IBase;
class ObjectArray;
class WindowSettings;

class EditorOpener : public ObjectOpener {
public:
    // Makes the editor window of the objects under the parent window, or
    // null for a type it has no editor for (nothing opens then).
    typedef function<RefPtr<IBase>(const char* typeName, IBase* parent, AMirror* mirror, ObjectArray* objects)> Factory;

    // The tracker places the editors and finds the open ones; the parent of
    // editors whose caller gave none is `mainWindow` (null: the program's
    // main window).
    EditorOpener(WindowSettings* tracker, const Factory& factory, IBase* mainWindow);
    ~EditorOpener() override;

    void openById(AMirror* mirror, uint32_t id, IBase* parent) override;
    void openByIds(AMirror* mirror, const vector<uint32_t>& ids, IBase* parent) override;
    void openObject(AMirror* mirror, const RefPtr<BaseObject>& object, IBase* parent) override;
    void open(AMirror* mirror, ObjectArray* objects, IBase* parent) override;

    size_t pendingCount() const { return pending.size(); }

    // The key of an editor: the first object's id; a new object's editor
    // needs a key of its own (nextNewObjectKey), given by the caller.
    static int keyOf(ObjectArray* objects);

private:
    class Request;
    void step(Request* request);
    void finish(Request* request);

    RefPtr<WindowSettings> tracker;
    Factory factory;
    RefPtr<IBase> mainWindow;
    vector<RefPtr<Request>> pending;
};

// The type names that have editors, in the order they are tried; the
// factory of the session opens these (an exact, case-sensitive match).
extern const char* const editorTypeNames[];
bool hasObjectEditor(const char* typeName);
