#pragma once
// `IoLoop`: the native I/O layer under the network clients. Their sockets
// (the datagram sockets of DNS, SNMP, NetBIOS, syslog and the UDP checks,
// the ICMP socket of the pinger, the TCP streams of the service checks and
// mail) are the C library's own (core/platform/nativesockets.h), polled by
// a thread of the loop's own. That thread reads what arrives (many
// datagrams per call with recvmmsg), connects and writes the streams, and
// hands what it found to the GUI thread in batches: one wake-up of the GUI
// thread per batch, however many datagrams it holds, and no wineserver call
// for any of them. Sends of datagrams go out from the GUI thread at once
// (a C library call costs a few microseconds), so that their outcome is
// known when the send returns.
//
// Every descriptor belongs to an `IoEndpoint` on the GUI thread, which
// lends one message number of the process-wide message window: the events
// of the descriptor reach the listener routed for that number, tagged with
// a serial of the endpoint, so that events still queued for a descriptor
// whose endpoint is gone (and whose number is lent again) are dropped.
// Callbacks therefore always run on the GUI thread, from the main loop,
// never inside the call that started them.
//
// A sequential exchange whose next request depends only on the last answer
// (`IoExchange`, such as an SNMP walk by get-next) may run on the loop's
// thread itself: it sends, receives and sends again there, and reports to
// its endpoint in batches, so that no step of it waits for the GUI thread.
//
// The loop of the process is made by the first endpoint and goes with the
// last one. Everything here runs on the GUI thread unless it says so.

#include "base/function.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stddef.h>
#include <stdint.h>

class EventListener;
class IMsgEvent;
class IoExchange;
class IoLoopThread;
class MessageWindow;
class Thread;

// Something an exchange hands to its endpoint; the endpoint's handler may
// take it over (setting the event's `report` to null), else the loop
// deletes it after the handler. Made and filled on the loop's thread,
// touched only by the GUI thread once handed over.
class IoReport {
public:
    IoReport() : datagramsSent(0), bytesSent(0), datagramsReceived(0), bytesReceived(0) {}
    virtual ~IoReport() {}

    // The exchange's traffic since its previous report, for the process's
    // traffic counters (which only the GUI thread may touch).
    uint32_t datagramsSent;
    uint64_t bytesSent;
    uint32_t datagramsReceived;
    uint64_t bytesReceived;
};

// One event of a descriptor, valid only while its handler runs.
struct IoEvent {
    enum Kind : uint8_t {
        // A datagram: data, length, sender. An empty one is a datagram too.
        datagram,
        // A read failed (`error`: the errno value), as when an ICMP report
        // of a closed port reaches a connected datagram socket; a stream
        // is over after it.
        receiveFailed,
        // A stream's connect completed.
        connected,
        // A stream's connect failed (`error`).
        connectFailed,
        // Bytes of a stream.
        streamData,
        // The peer closed a stream (after its last bytes).
        streamClosed,
        // A stream's write failed (`error`); a failed read is receiveFailed.
        sendFailed,
        // An exchange's report (`report`).
        exchangeReport,
    };

    Kind kind;
    // The errno value of a failure.
    int error;
    const uint8_t* data;
    size_t length;
    // The sender of a datagram: address in network order, port in host
    // order.
    uint32_t address;
    uint32_t port;
    // The time-to-live of a datagram, when the descriptor reports it
    // (ICMP datagram sockets); else 0.
    uint8_t ttl;
    IoReport* report;
    // When a datagram arrived (ioClockMicros): the system's receive stamp
    // where the socket gives one (ICMP), else when the loop's thread read
    // it; 0 for the other kinds.
    uint64_t received;
};

// What the loop does with a descriptor.
enum class IoWatchKind : uint8_t {
    // Datagrams of up to 65,536 bytes (UDP).
    datagrams,
    // ICMP through a raw socket: datagrams of up to 4,096 bytes, IP header
    // included; larger ones are not ours and are dropped.
    rawIcmp,
    // ICMP through a datagram ("ping") socket: the ICMP message alone, with
    // its time-to-live.
    pingIcmp,
    // A TCP stream whose non-blocking connect is under way.
    stream,
};

class IoLoop : public RefCounted {
public:
    // The process's loop, made on first use; null when its thread or its
    // wake-ups cannot be set up (logged).
    static IoLoop* process();
    // The process's loop when there is one; null otherwise.
    static IoLoop* existing();

    // Takes over the descriptor (non-blocking, made by the caller) and
    // polls it; its events go to the listener of `message` on the
    // process-wide window, with wParam = serial and lParam = the IoEvent.
    void watch(int fd, IoWatchKind kind, uint32_t message, uint64_t serial);
    // Stops polling the descriptor and closes its socket at once; the
    // number stays taken until the loop's thread has let go of it, so that
    // it cannot stand for a new socket while the thread still polls it.
    void forget(int fd);
    // Queues bytes on a watched stream: they go out in order once it is
    // connected.
    void write(int fd, const void* bytes, size_t count);
    // Runs the exchange on the loop's thread over the watched datagram
    // descriptor, which then reaches only the exchange. The loop owns the
    // exchange and deletes it when the descriptor is forgotten.
    void startExchange(int fd, IoExchange* exchange);

    // Hands every event found so far to its endpoint, in the order found.
    // The platform's wake-up calls it; tests may too.
    void deliver();
    // Waits up to `milliseconds` for a batch and delivers it; true when
    // one came. For code without a main loop (the native tests); under Wine
    // the batches come through the main loop.
    bool waitAndDeliver(unsigned milliseconds);

    // A serial no endpoint had before.
    uint64_t nextSerial() { return ++serials; }
    // Wake-ups of the GUI thread and events delivered so far.
    uint64_t wakeUps() const;

private:
    friend class IoLoopThread;

    IoLoop();
    ~IoLoop() override;

    // In ioloop_win32.cpp / ioloop_posix.cpp: the wake-up of the GUI
    // thread, which the loop's thread calls once per batch.
    bool openWakeUp();
    void closeWakeUp();
    void wakeGuiThread();
    void onWakeUp(IMsgEvent* event);

    IoLoopThread* io;
    RefPtr<Thread> thread;
    // Under Wine a hidden window of the loop's own, so that the loop lends
    // no number of the process-wide window.
    RefPtr<MessageWindow> wakeWindow;
    RefPtr<EventListener> wakeListener;
    int32_t wakeMessage;
    intptr_t wakeHandle;
    uint64_t serials;
    uint64_t deliveredCount;
    // A delivered batch kept for its room (a nested delivery makes its own).
    void* spareBatch;
};

// The GUI thread's end of one descriptor of the loop: the message number
// its events come by and the serial that tells them from those of a former
// holder of the number. Not copied; its owner handles the events.
class IoEndpoint {
public:
    typedef function<void(IoEvent&)> Handler;

    IoEndpoint();
    // Forgets the descriptor and gives the number back.
    ~IoEndpoint();
    IoEndpoint(const IoEndpoint&) = delete;
    IoEndpoint& operator=(const IoEndpoint&) = delete;

    // Joins the process's loop and lends a number routed to the handler;
    // false when there is no loop or no free number.
    bool open(const Handler& handler);
    // Hands the descriptor to the loop (after open).
    void watch(int fd, IoWatchKind kind);
    // Forgets the descriptor now: no event of it is delivered any more.
    void close();

    bool isOpen() const { return message >= 0; }
    bool watching() const { return fd >= 0; }
    int descriptor() const { return fd; }
    IoLoop* loop() const { return owner.get(); }
    int32_t messageNumber() const { return message; }

private:
    void onMessage(IMsgEvent* event);

    RefPtr<IoLoop> owner;
    RefPtr<MessageWindow> window;
    RefPtr<EventListener> listener;
    Handler handler;
    int32_t message;
    uint64_t serial;
    int fd;
};

// The loop's side of an exchange, as the exchange sees it (on the loop's
// thread). Tests give an exchange a scripted one.
class IoExchangeContext {
public:
    virtual ~IoExchangeContext() {}
    // Sends one datagram on the exchange's descriptor; false with errno set
    // when the system refused it.
    virtual bool sendTo(const void* data, size_t length, uint32_t address, uint32_t port) = 0;
    // onDeadline comes after so many milliseconds, replacing a deadline set
    // before.
    virtual void setDeadline(uint32_t milliseconds) = 0;
    virtual void clearDeadline() = 0;
    // Hands the report to the endpoint's handler on the GUI thread. Each
    // report is a wake-up of the GUI thread unless one is on its way: an
    // exchange that steps fast gathers its results into fewer reports.
    virtual void report(IoReport* report) = 0;
    // Microseconds on the monotonic clock.
    virtual uint64_t now() = 0;
    // The exchange is over: it gets no more calls.
    virtual void finish() = 0;
};

// A sequential exchange on the loop's thread. Only the loop's thread calls
// it, and nothing it touches may be shared with the GUI thread except
// through its reports.
class IoExchange {
public:
    virtual ~IoExchange() {}
    // Sends the first request.
    virtual void start(IoExchangeContext& context) = 0;
    // One datagram of the descriptor (`failed`: a read failed, with
    // `error`).
    virtual void onDatagram(IoExchangeContext& context, const IoEvent& datagram) = 0;
    virtual void onDeadline(IoExchangeContext& context) = 0;
};

// Microseconds on the monotonic clock that stamps what the loop's thread
// reads; any thread may read it.
uint64_t ioClockMicros();

// Helpers of the socket classes: addresses in network order, ports in host
// order, as the clients use them.
void fillSocketAddress(void* sockaddrIn, uint32_t address, uint32_t port);
// errno of a failed native socket call as the last socket error of the
// platform (core/platform/socketerror.h) and its text ("%u:%s").
string nativeSocketErrorText(int errnoValue);
// The same as a person reads it (getSocketErrorMessage).
string nativeSocketErrorMessage(int errnoValue);
