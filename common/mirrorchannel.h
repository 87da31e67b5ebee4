#pragma once
// The mirrors' only way to the server: send a request and hear its reply,
// and hear the pushes of one type. The session's message switch implements
// it; tests put an in-process server behind it.
//
// Both operations answer a handle that the caller keeps: the callback runs
// only while the handle is held, so releasing it (or dropping the answer at
// once) cancels. Neither callback holds the caller.

#include "base/function.h"
#include "base/message.h"
#include "base/request.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class MirrorChannel : public RefCounted {
public:
    typedef function<void(const Message&)> Callback;

    // Sends the message (the channel stamps its own transaction id); the
    // reply, error replies included, goes to the callback.
    [[nodiscard]] virtual RefPtr<Request> request(Message& message, const Callback& callback) = 0;
    // Every push whose "sys-type" is the type goes to the callback while the
    // handle is held; a later registration for the same type replaces this one.
    [[nodiscard]] virtual RefPtr<Request> addTypeHandler(uint32_t type, const Callback& callback) = 0;
};
