#pragma once
// A change command that carries only what an edit changed. Sending a whole
// copy of an object would write back every setting as this client last saw
// it, undoing what others changed since; so the edit is made on a fresh copy
// of the mirror's object, and only the settings that differ after it (with
// the object's id) go to the server.

#include "base/function.h"
#include "base/request.h"
#include "common/amirror.h"

class BaseObject;

// A change (command 4) of the object in the mirror. Null when nothing
// changed, or without a channel; else the request's handle (releasing it
// cancels the callback).
[[nodiscard]] RefPtr<Request> requestPropertyChange(AMirror* mirror, BaseObject* current,
                                                     const function<void(BaseObject*)>& edit,
                                                     const AMirror::ReplyCallback& callback, bool undoable);
