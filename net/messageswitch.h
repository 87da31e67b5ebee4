#pragma once
// Requests and replies over a messenger: each request gets the next
// transaction id ("sys-transID": 1, 2, ... 0xFFFFFFFE, then 1 again) and a
// PendingReply; a reply ("sys-cmd" 7) goes to the callback of its id, in
// whatever order replies come; any other message is a push and goes to the
// handler registered for its "sys-type" (one per type). Replies and pushes
// that find nobody are dropped without a word.
//
// Callbacks run inside the chain that started at the socket event and may
// send, cancel or release the whole session: the switch touches neither its
// trees nor itself after a callback returns.

#include "base/function.h"
#include "base/message.h"
#include "net/pendingreply.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/sectree.h"

#include <stddef.h>
#include <stdint.h>

class BaseObject;
class VeskMessenger;

class MessageSwitch : public RefCounted {
public:
    typedef PendingReply::Callback Callback;

    // Takes a reference to the messenger and becomes its message handler.
    explicit MessageSwitch(VeskMessenger* messenger);
    // Unlinks the records still filed (their holders keep them; those that
    // nobody holds are freed), stops being the message handler and lets go
    // of the messenger.
    ~MessageSwitch() override;

    // Stamps "sys-transID" into the message, sends it and files a record
    // for the reply (filed even when the message could not be sent). The
    // callback may be empty. The record comes with count 0: a caller that
    // keeps it in a RefPtr cancels by letting go; one that does not keep it
    // leaves it to the switch, which frees it after the reply (or with
    // itself).
    PendingReply* request(Message& message, const Callback& callback);
    // An object command: "sys-cmd" = code, "sys-undoable", "sys-type" and,
    // with an object, its settings (mask 1); then request.
    PendingReply* sendObjectCommand(uint32_t code, const Callback& callback, uint32_t type, BaseObject* object,
                                    bool undoable);
    // Pushes of the type go to the callback while the record is held (count
    // 0 as above). A new registration for a type replaces the one before.
    PendingReply* addTypeHandler(uint32_t type, const Callback& callback);

    // The messenger's message handler.
    void onMessage(const Message& message);

    VeskMessenger* messenger() const { return link; }
    // Where the ids go on from (tests of the wrap).
    void setLastTransactionId(uint32_t id) { lastId = id; }
    size_t pendingCount() const { return requests.size(); }
    size_t handlerCount() const { return handlers.size(); }

private:
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    typedef sectree<PendingReply, offsetof(PendingReply, node), PendingReply::KeyLess> ReplyTree;
#pragma GCC diagnostic pop

    // Files the record, replacing one of the same key.
    static void file(ReplyTree& tree, PendingReply* record);
    // Takes the record out of the tree; one that nobody holds is freed.
    static void drop(ReplyTree& tree, PendingReply* record);

    RefPtr<VeskMessenger> link;
    ReplyTree requests;
    ReplyTree handlers;
    uint32_t lastId;
};
