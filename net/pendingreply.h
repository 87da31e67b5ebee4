#pragma once
// The record of one outstanding request (keyed by its transaction id) or of
// one push handler (keyed by type number). The message switch links it into
// its trees without holding it: whoever keeps the handle holds it, and
// releasing the last reference cancels (the record leaves its tree).

#include "base/function.h"
#include "base/message.h"
#include "base/request.h"
#include "core/refcounted.h"
#include "core/sectree.h"

#include <stddef.h>
#include <stdint.h>

class PendingReply : public Request {
public:
    typedef function<void(const Message&)> Callback;

    PendingReply(uint32_t key, const Callback& callback) : key(key), callback(callback) {}
    // Leaves its tree when it is still in one.
    ~PendingReply() override;

    // Still waiting (filed in the switch's tree).
    bool pending() const { return node.linked(); }

private:
    friend class MessageSwitch;
    struct KeyLess {
        bool operator()(const PendingReply& a, const PendingReply& b) const { return a.key < b.key; }
        bool operator()(uint32_t a, const PendingReply& b) const { return a < b.key; }
        bool operator()(const PendingReply& a, uint32_t b) const { return a.key < b; }
    };

    sectree_node node;
    uint32_t key;
    Callback callback;
};
