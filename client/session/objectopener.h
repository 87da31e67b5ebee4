#pragma once
// What opens the editor of objects for a session: the framework's editor
// opener (client/framework/objectopener.h) is the one the program makes.
// The session keeps it from the load of its mirrors to the disconnect;
// every list, table and editor of the session opens objects through it.

#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class AMirror;
class BaseObject;
class IBase;
class ObjectArray;

class ObjectOpener : public RefCounted {
public:
    virtual void openById(AMirror* mirror, uint32_t id, IBase* parent) = 0;
    // Once the mirror has loaded: one editor on copies of the objects it
    // holds with these ids, in this order (ids it lacks are skipped).
    virtual void openByIds(AMirror* mirror, const vector<uint32_t>& ids, IBase* parent) = 0;
    // The object itself (a new one or the caller's copy).
    virtual void openObject(AMirror* mirror, const RefPtr<BaseObject>& object, IBase* parent) = 0;
    virtual void open(AMirror* mirror, ObjectArray* objects, IBase* parent) = 0;
};
