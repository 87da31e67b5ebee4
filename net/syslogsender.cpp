// One datagram a call.

#include "net/syslogsender.h"

#include "base/errortext.h"
#include "net/calltypes.h"

SyslogSender::SyslogSender(const RefPtr<UDP>& socket) : socket(socket) {}

RefPtr<CallReply> SyslogSender::call(CallRequest* base) {
    SyslogCallRequest* request = static_cast<SyslogCallRequest*>(base);
    if (socket && socket->sendTo(request->text.data(), request->text.size(), request->address, request->port))
        return nullptr;
    RefPtr<CallReply> reply = new CallReply;
    reply->failLater(string("send failed: ") + getSocketErrorMessage(), CALL_FAILED);
    return reply;
}

RefPtr<CallRequest> SyslogSender::newRequest() {
    return new SyslogCallRequest;
}

RefPtr<CallReply> SyslogSender::newReply() {
    return new CallReply;
}

RefPtr<SyslogSender> createSyslogSender() {
    return new SyslogSender(createUdpSocket());
}
