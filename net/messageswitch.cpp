#include "net/messageswitch.h"

#include "base/object.h"
#include "base/propertytype.h"
#include "net/veskmessenger.h"

namespace {

const uint32_t replyCommand = 7;
const uint32_t noKey = 0xFFFFFFFFu;

}  // namespace

MessageSwitch::MessageSwitch(VeskMessenger* messenger) : link(messenger), lastId(0) {
    link->setMessageHandler(VeskMessenger::MessageHandler(this, &MessageSwitch::onMessage));
}

MessageSwitch::~MessageSwitch() {
    // The records belong to their holders: they are only unlinked.
    while (PendingReply* record = requests.first())
        drop(requests, record);
    while (PendingReply* record = handlers.first())
        drop(handlers, record);
    link->setMessageHandler(nullptr);
}

void MessageSwitch::file(ReplyTree& tree, PendingReply* record) {
    // A key still filed: a request of the same id from 2^32 - 2 requests
    // ago that never got its reply, or a type handler being replaced. The
    // newer record takes the key; the older one stays with its holder.
    if (PendingReply* older = tree.find(record->key))
        drop(tree, older);
    tree.insert(record);
}

void MessageSwitch::drop(ReplyTree& tree, PendingReply* record) {
    tree.erase(record);
    if (record->referenceCount() == 0)
        delete record;
}

PendingReply* MessageSwitch::request(Message& message, const Callback& callback) {
    uint32_t id = lastId + 1;
    if (id == noKey)
        id = 1;
    lastId = id;
    message.setU32("sys-transID", id);
    // The send may fail the connection, but its report comes later: the
    // switch is still whole when it returns.
    RefPtr<VeskMessenger> messenger = link;
    messenger->send(message);
    PendingReply* record = new PendingReply(id, callback);
    file(requests, record);
    return record;
}

PendingReply* MessageSwitch::sendObjectCommand(uint32_t code, const Callback& callback, uint32_t type,
                                               BaseObject* object, bool undoable) {
    Message message;
    message.setU32("sys-cmd", code);
    message.setBool("sys-undoable", undoable);
    message.setU32("sys-type", type);
    if (object)
        object->save(message, MASK_CONFIG);
    return request(message, callback);
}

PendingReply* MessageSwitch::addTypeHandler(uint32_t type, const Callback& callback) {
    PendingReply* record = new PendingReply(type, callback);
    file(handlers, record);
    return record;
}

void MessageSwitch::onMessage(const Message& message) {
    if (message.getU32("sys-cmd", 0) == replyCommand) {
        PendingReply* found = requests.find(message.getU32("sys-transID", noKey));
        if (!found)
            return;
        // Out of the tree before the callback: it runs once. Held during the
        // call, so that a record nobody kept, or whose handle the callback
        // releases, goes when the call is over.
        requests.erase(found);
        RefPtr<PendingReply> hold(found);
        if (found->callback) {
            PendingReply::Callback callback = found->callback;
            callback(message);
        }
        return;
    }
    PendingReply* handler = handlers.find(message.getU32("sys-type", noKey));
    if (!handler || !handler->callback)
        return;
    // A copy: the handler's holder may let go of it during the call. The
    // record stays filed.
    PendingReply::Callback callback = handler->callback;
    callback(message);
}
