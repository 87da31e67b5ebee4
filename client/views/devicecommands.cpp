#include "client/views/devicecommands.h"

#include "base/message.h"
#include "common/session.h"

namespace {

RefPtr<PendingReply> send(Session* session, Message& message, const function<void(const Message&)>& answer) {
    if (!session || session->state() != SessionConnected)
        return RefPtr<PendingReply>();
    return RefPtr<PendingReply>(session->request(message, answer));
}

Message command(uint32_t typeNumber, uint32_t code) {
    Message message;
    message.setU32("sys-cmd", code);
    message.setU32("sys-type", typeNumber);
    return message;
}

}  // namespace

RefPtr<PendingReply> sendObjectCommand(Session* session, uint32_t typeNumber, uint32_t code, uint32_t objectId,
                                     const function<void(const Message&)>& answer) {
    Message message = command(typeNumber, code);
    message.setU32("sys-id", objectId);
    return send(session, message, answer);
}

void sendObjectCommands(Session* session, uint32_t typeNumber, uint32_t code, const vector<uint32_t>& ids) {
    for (uint32_t id : ids)
        sendObjectCommand(session, typeNumber, code, id);
}

void sendUpgrade(Session* session, uint32_t typeNumber, uint32_t objectId, uint32_t versionId, bool force) {
    Message message = command(typeNumber, ObjectCommand::upgrade);
    message.setU32("sys-id", objectId);
    message.setU32("version", versionId);
    message.setBool("force", force);
    send(session, message, function<void(const Message&)>());
}

void sendTypeCommand(Session* session, uint32_t typeNumber, uint32_t code) {
    Message message = command(typeNumber, code);
    send(session, message, function<void(const Message&)>());
}

void sendRemoveResolved(Session* session, uint32_t scope, uint32_t objectId) {
    Message message = command(outageTableType, ObjectCommand::tableCommand);
    message.setU32("outageType", scope);
    message.setU32("outageID", objectId);
    send(session, message, function<void(const Message&)>());
}
