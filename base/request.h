#pragma once
// The handle of a request, of whatever kind: a message sent for its reply
// (net/pendingreply.h), the standing ask for the pushes of a type
// (MirrorChannel::addTypeHandler), a question put to the user (the shell's
// question box). The answer comes only while the handle is held: releasing
// its last reference cancels it (a message already sent stays sent).
//
// A request sent for its effect alone, whose answer nobody waits for, says
// so by name rather than by a handle dropped on the next line:
//
//   sendUnanswered(mirror->request(AMirror::commandChange, nullptr, copy, false));

#include "core/refcounted.h"
#include "core/refptr.h"

class Request : public RefCounted {
public:
    // A bare handle answers nothing (a channel that never replies).
    Request() {}
    ~Request() override {}
};

// Lets the request's answer go: the request itself was sent by the call
// that made the handle. True when it was sent (the call answered a handle).
inline bool sendUnanswered(const RefPtr<Request>& sent) {
    return sent != nullptr;
}
