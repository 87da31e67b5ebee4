#pragma once
// The TCP and UDP service checks: connect to a port and run up to three
// send-and-expect steps. An expected text is a regular expression (multi-
// line, any newline) matched against everything received since the
// previous step; a missing one is met by whatever arrives (for TCP, by the
// connect itself).

#include "base/function.h"
#include "base/regex.h"
#include "net/call.h"
#include "net/udpsocket.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

// The step state both checks share: steps 0, 1, 2, then completed.
class CheckSteps {
public:
    // The received text kept for matching; older bytes give way first, so
    // a peer that streams without end cannot exhaust memory.
    static constexpr size_t bufferLimit = 65536;

    CheckSteps();

    // Compiles the non-empty expected texts and keeps the later send
    // texts. False, with the failure text, when an expected text does not
    // compile: such a check could never succeed.
    bool prepare(const string& receive1, const string& send2, const string& receive2, const string& send3,
        const string& receive3, string& failure);
    // Appends the bytes and advances as far as the expressions allow,
    // sending each next text through `send`. `skipFirst` passes step 0
    // without looking (a TCP check that only connects). True once the
    // last step is met.
    bool receive(const void* bytes, size_t count, bool skipFirst, const function<void(const string&)>& send);

    uint32_t step() const { return index; }
    const string& buffer() const { return received; }

private:
    // Clears the buffer and moves on, sending the next text if set; true
    // when no expression is left to wait for.
    bool advance(const function<void(const string&)>& send);
    bool met(size_t which);

    RefPtr<Regex> expressions[3];
    string sends[2];
    uint32_t index;
    string received;
};

// Request type 2: a TcpCallRequest gives a TcpCallReply; each call runs on
// a stream of the native I/O loop (net/tcpstream.h).
class TcpServiceCheck : public CallHandler {
public:
    RefPtr<CallReply> call(CallRequest* request) override;
    RefPtr<CallRequest> newRequest() override;
    RefPtr<CallReply> newReply() override;
};

// Request type 3: a UdpCallRequest gives a plain CallReply. Each call runs
// on a socket of its own, made by the factory.
class UdpServiceCheck : public CallHandler {
public:
    explicit UdpServiceCheck(const function<RefPtr<UDP>()>& socketFactory);

    RefPtr<CallReply> call(CallRequest* request) override;
    RefPtr<CallRequest> newRequest() override;
    RefPtr<CallReply> newReply() override;

private:
    function<RefPtr<UDP>()> makeSocket;
};

// A UDP check on the process's real sockets.
RefPtr<UdpServiceCheck> createUdpServiceCheck();

// The error text of a UDP check whose peer reported the port closed.
extern const char* const portUnreachableText;
