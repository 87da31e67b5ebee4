#pragma once
// `SyslogSender`: the handler of syslog calls (request type 7). Sends the
// text as one datagram and waits for nothing: a sent text gives no reply.

#include "net/call.h"
#include "net/udpsocket.h"
#include "core/refptr.h"

class SyslogSender : public CallHandler {
public:
    // Keeps the socket for its life; the socket is never bound and gets
    // no receive callback.
    explicit SyslogSender(const RefPtr<UDP>& socket);

    // Null when the text went; otherwise a reply that fails with -1 and
    // "send failed: " and the socket error.
    RefPtr<CallReply> call(CallRequest* request) override;
    RefPtr<CallRequest> newRequest() override;
    RefPtr<CallReply> newReply() override;

private:
    RefPtr<UDP> socket;
};

// A sender on a new socket of the process.
RefPtr<SyslogSender> createSyslogSender();
