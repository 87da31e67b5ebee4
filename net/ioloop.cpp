// The native I/O loop: the poll thread, its batches, and the endpoints on
// the GUI thread. The wake-up of the GUI thread is the platform's
// (ioloop_win32.cpp: a posted message; ioloop_posix.cpp: a semaphore).
//
// The two threads share only the command queue (GUI to loop) and the
// pending batch (loop to GUI), under one lock. The lock is the C library's
// (std::mutex): a Win32 semaphore would cost a wineserver call each time.
// Descriptors are closed by the loop's thread alone, after it stopped
// polling them, so that a number the system hands out again can never be
// mistaken for the old descriptor.

#include "net/ioloop.h"

#include "base/errortext.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/messagewindow.h"
#include "base/msgevent.h"
#include "core/platform/nativesockets.h"
#include "core/platform/socketerror.h"
#include "base/thread.h"
#include "net/bytequeue.h"
#include "core/vector.h"

#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace {

// The receive area of one round of recvmmsg: 16 datagrams of the largest
// size, or more smaller ones.
const size_t receiveAreaSize = 1 << 20;
const size_t datagramSlot = 65536;
// A raw ICMP datagram larger than this is not an answer to us.
const size_t icmpSlot = 4096;
const size_t mostSlots = 64;
// Rounds of reading one descriptor per turn of the loop: enough to empty a
// burst, few enough that the other descriptors get their turn.
const int readRounds = 8;
// Bytes of a stream read in one call.
const size_t streamChunk = 65536;
// While the GUI thread has not taken this many bytes, streams are not read
// (datagrams still are: the system would drop them).
const size_t streamBacklogLimit = 8 << 20;
// Serials start far above any socket handle a Winsock event carries in its
// wParam, so that a stale event of either kind is never taken for the
// other's.
const uint64_t firstSerial = uint64_t(1) << 48;
// Room for an ICMP datagram's control messages: its receive stamp, and a
// ping socket's time-to-live.
const size_t controlSize = 128;
// A pair of clock readings further apart than this was cut by the
// scheduler: it is read again.
const int64_t clockPairSlack = 20000;


uint16_t swapBytes(uint16_t value) {
    return uint16_t((value >> 8) | (value << 8));
}

int64_t nanoseconds(const timespec& time) {
    return int64_t(time.tv_sec) * 1000000000 + int64_t(time.tv_nsec);
}

// The system stamps a datagram on the real-time clock; the loop's times are
// monotonic. The offset between the two (constant but for a setting of the
// clock) comes from a real-time reading between two monotonic ones, the
// closest pair of a few, so that a preemption meanwhile does not skew it.
class StampClock {
public:
    StampClock() : read(false), offset(0) {}

    // ioClockMicros at the moment of the stamp.
    uint64_t micros(const timespec& stamp) {
        if (!read) {
            int64_t closest = -1;
            for (int attempt = 0; attempt < 5 && (closest < 0 || closest > clockPairSlack); ++attempt) {
                timespec before, realNow, after;
                clock_gettime(CLOCK_MONOTONIC, &before);
                clock_gettime(CLOCK_REALTIME, &realNow);
                clock_gettime(CLOCK_MONOTONIC, &after);
                int64_t span = nanoseconds(after) - nanoseconds(before);
                if (closest < 0 || span < closest) {
                    closest = span;
                    offset = nanoseconds(realNow) - (nanoseconds(before) + span / 2);
                }
            }
            read = true;
        }
        int64_t monotonic = nanoseconds(stamp) - offset;
        return monotonic > 0 ? uint64_t(monotonic) / 1000u : 0;
    }

private:
    bool read;
    int64_t offset;
};

}  // namespace

uint64_t ioClockMicros() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

namespace ioloop_detail {

// One event on its way to the GUI thread; its bytes lie in the batch.
struct Record {
    uint64_t serial;
    uint32_t message;
    IoEvent::Kind kind;
    uint8_t ttl;
    int error;
    size_t offset;
    size_t length;
    uint32_t address;
    uint32_t port;
    IoReport* report;
    uint64_t received;
};

// Events in the order found, with their bytes.
struct Batch {
    vector<Record> records;
    vector<uint8_t> bytes;

    ~Batch() { clear(); }

    bool empty() const { return records.empty(); }

    // Drops the records, deleting the reports nobody took.
    void clear() {
        for (Record& record : records)
            delete record.report;
        records.clear();
        bytes.clear();
    }

    void swap(Batch& other) {
        records.swap(other.records);
        bytes.swap(other.bytes);
    }

    // Room for `count` more bytes, growing by doubling.
    size_t appendBytes(const void* data, size_t count) {
        size_t offset = bytes.size();
        if (offset + count > bytes.capacity())
            bytes.reserve(offset + count > 2 * bytes.capacity() ? offset + count : 2 * bytes.capacity());
        if (count)
            bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + count);
        return offset;
    }

    void add(const Record& record) {
        if (records.size() == records.capacity())
            records.reserve(records.size() < 16 ? 16 : 2 * records.size());
        records.push_back(record);
    }

    // Moves everything of `other` to the end of this batch.
    void takeFrom(Batch& other) {
        size_t base = bytes.size();
        appendBytes(other.bytes.data(), other.bytes.size());
        for (Record& record : other.records) {
            record.offset += base;
            add(record);
            record.report = nullptr;
        }
        other.records.clear();
        other.bytes.clear();
    }
};

}  // namespace ioloop_detail

using ioloop_detail::Batch;
using ioloop_detail::Record;

// The loop's thread and everything the two threads share.
class IoLoopThread {
public:
    enum class CommandType : uint8_t { watch, forget, write, startExchange, quit };

    struct Command {
        CommandType type;
        IoWatchKind kind;
        int fd;
        uint32_t message;
        uint64_t serial;
        vector<uint8_t> bytes;
        IoExchange* exchange;
    };

    // A descriptor, as the loop's thread keeps it.
    struct Watch;

    class ExchangeContext : public IoExchangeContext {
    public:
        ExchangeContext(IoLoopThread* io, Watch* watch) : io(io), watch(watch) {}
        bool sendTo(const void* data, size_t length, uint32_t address, uint32_t port) override;
        void setDeadline(uint32_t milliseconds) override;
        void clearDeadline() override;
        void report(IoReport* report) override;
        uint64_t now() override;
        void finish() override;

    private:
        IoLoopThread* io;
        Watch* watch;
    };

    struct Watch {
        int fd;
        IoWatchKind kind;
        uint32_t message;
        uint64_t serial;
        // A stream: the connect is under way; it failed or was closed (no
        // more polling).
        bool connecting;
        bool over;
        ByteQueue outgoing;
        IoExchange* exchange;
        ExchangeContext* context;
        bool exchangeOver;
        // Of the exchange, on the monotonic clock; 0 for none.
        uint64_t deadline;
        // The exchange's traffic not yet reported.
        uint32_t datagramsSent;
        uint64_t bytesSent;
        uint32_t datagramsReceived;
        uint64_t bytesReceived;
    };

    explicit IoLoopThread(IoLoop* owner)
        : owner(owner),
          wakeFd(-1),
          idleFd(-1),
          ioWakePending(false),
          wakeCount(0),
          guiWakePending(false),
          throttled(false),
          pendingBytes(0),
          area(nullptr) {}

    ~IoLoopThread() {
        if (wakeFd >= 0)
            close(wakeFd);
        if (idleFd >= 0)
            close(idleFd);
        // The thread has ended: what it still held goes now.
        for (Watch* watch : watches)
            drop(watch);
        for (Command& command : commands) {
            delete command.exchange;
            if (command.type == CommandType::watch)
                close(command.fd);
        }
        free(area);
    }

    bool open() {
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        idleFd = eventfd(0, EFD_CLOEXEC);
        area = static_cast<uint8_t*>(malloc(receiveAreaSize));
        return wakeFd >= 0 && idleFd >= 0 && area;
    }

    // GUI thread ------------------------------------------------------------

    void post(Command& command) {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (commands.size() == commands.capacity())
                commands.reserve(commands.size() < 8 ? 8 : 2 * commands.size());
            commands.push_back(static_cast<Command&&>(command));
        }
        wakeIoThread();
    }

    void wakeIoThread() {
        if (ioWakePending.exchange(true))
            return;
        uint64_t one = 1;
        ssize_t wrote;
        do
            wrote = ::write(wakeFd, &one, sizeof one);
        while (wrote < 0 && errno == EINTR);
    }

    // Takes the pending batch; wakes the loop's thread when it stopped
    // reading streams for the backlog.
    void take(Batch& into) {
        bool resume;
        {
            std::lock_guard<std::mutex> guard(lock);
            into.swap(pending);
            guiWakePending = false;
            pendingBytes = 0;
            resume = throttled;
        }
        if (resume)
            wakeIoThread();
    }

    // The loop's thread ---------------------------------------------------

    int run();

    IoLoop* owner;
    int wakeFd;
    // Never signalled: a forgotten descriptor's number stands for it until
    // the loop's thread closes it.
    int idleFd;
    std::atomic<bool> ioWakePending;
    std::atomic<uint64_t> wakeCount;

private:
    // Applies the queued commands; false once the loop is to end.
    bool applyCommands();
    Watch* find(int fd);
    void drop(Watch* watch);
    short interest(Watch* watch);
    void readDatagrams(Watch* watch);
    void finishConnect(Watch* watch);
    void readStream(Watch* watch);
    void flushStream(Watch* watch);
    void expireDeadlines(uint64_t now);
    void record(Watch* watch, IoEvent::Kind kind, int error, const void* data, size_t length, uint32_t address = 0,
        uint32_t port = 0, uint8_t ttl = 0, IoReport* report = nullptr, uint64_t received = 0);
    // Hands what was found to the GUI thread, waking it unless a wake-up
    // is on its way already.
    void publish();

    // Shared, under the lock.
    std::mutex lock;
    vector<Command> commands;
    Batch pending;
    bool guiWakePending;
    bool throttled;
    size_t pendingBytes;

    // The loop's thread alone.
    vector<Watch*> watches;
    Batch found;
    vector<Command> taken;
    uint8_t* area;
    mmsghdr messages[mostSlots];
    iovec vectors[mostSlots];
    sockaddr_in senders[mostSlots];
    uint8_t controls[mostSlots][controlSize];
};

IoLoopThread::Watch* IoLoopThread::find(int fd) {
    for (Watch* watch : watches)
        if (watch->fd == fd)
            return watch;
    return nullptr;
}

void IoLoopThread::drop(Watch* watch) {
    delete watch->exchange;
    delete watch->context;
    close(watch->fd);
    delete watch;
}

bool IoLoopThread::applyCommands() {
    ioWakePending = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        taken.swap(commands);
    }
    bool goOn = true;
    for (Command& command : taken) {
        switch (command.type) {
        case CommandType::watch: {
            Watch* watch = new Watch;
            watch->fd = command.fd;
            watch->kind = command.kind;
            watch->message = command.message;
            watch->serial = command.serial;
            watch->connecting = command.kind == IoWatchKind::stream;
            watch->over = false;
            watch->exchange = nullptr;
            watch->context = nullptr;
            watch->exchangeOver = false;
            watch->deadline = 0;
            watch->datagramsSent = 0;
            watch->bytesSent = 0;
            watch->datagramsReceived = 0;
            watch->bytesReceived = 0;
            watches.push_back(watch);
            break;
        }
        case CommandType::forget:
            for (size_t i = 0; i < watches.size(); ++i) {
                if (watches[i]->fd == command.fd) {
                    drop(watches[i]);
                    watches.erase(watches.begin() + i);
                    break;
                }
            }
            break;
        case CommandType::write: {
            Watch* watch = find(command.fd);
            if (!watch || watch->over)
                break;
            watch->outgoing.append(command.bytes.data(), command.bytes.size());
            if (!watch->connecting)
                flushStream(watch);
            break;
        }
        case CommandType::startExchange: {
            Watch* watch = find(command.fd);
            IoExchange* exchange = command.exchange;
            command.exchange = nullptr;
            if (!watch || watch->exchange) {
                delete exchange;
                break;
            }
            watch->exchange = exchange;
            watch->context = new ExchangeContext(this, watch);
            exchange->start(*watch->context);
            break;
        }
        case CommandType::quit:
            goOn = false;
            break;
        }
    }
    taken.clear();
    return goOn;
}

short IoLoopThread::interest(Watch* watch) {
    if (watch->over)
        return 0;
    if (watch->kind != IoWatchKind::stream)
        return POLLIN;
    if (watch->connecting)
        return POLLOUT;
    short events = throttled ? 0 : POLLIN;
    if (!watch->outgoing.empty())
        events |= POLLOUT;
    return events;
}

void IoLoopThread::record(Watch* watch, IoEvent::Kind kind, int error, const void* data, size_t length,
    uint32_t address, uint32_t port, uint8_t ttl, IoReport* report, uint64_t received) {
    Record entry;
    entry.serial = watch->serial;
    entry.message = watch->message;
    entry.kind = kind;
    entry.ttl = ttl;
    entry.error = error;
    entry.offset = found.appendBytes(data, length);
    entry.length = length;
    entry.address = address;
    entry.port = port;
    entry.report = report;
    entry.received = received;
    found.add(entry);
}

void IoLoopThread::readDatagrams(Watch* watch) {
    size_t slot = watch->kind == IoWatchKind::datagrams ? datagramSlot : icmpSlot;
    size_t slots = receiveAreaSize / slot;
    if (slots > mostSlots)
        slots = mostSlots;
    bool wantTtl = watch->kind == IoWatchKind::pingIcmp;
    bool wantControl = wantTtl || watch->kind == IoWatchKind::rawIcmp;
    for (int round = 0; round < readRounds; ++round) {
        memset(messages, 0, sizeof(mmsghdr) * slots);
        for (size_t i = 0; i < slots; ++i) {
            vectors[i].iov_base = area + i * slot;
            vectors[i].iov_len = slot;
            messages[i].msg_hdr.msg_iov = &vectors[i];
            messages[i].msg_hdr.msg_iovlen = 1;
            messages[i].msg_hdr.msg_name = &senders[i];
            messages[i].msg_hdr.msg_namelen = sizeof senders[i];
            if (wantControl) {
                messages[i].msg_hdr.msg_control = controls[i];
                messages[i].msg_hdr.msg_controllen = controlSize;
            }
        }
        int count = recvmmsg(watch->fd, messages, unsigned(slots), MSG_DONTWAIT, nullptr);
        if (count < 0) {
            int error = errno;
            if (error == EINTR)
                continue;
            if (error == EAGAIN || error == EWOULDBLOCK)
                return;
            IoEvent failed = {};
            failed.kind = IoEvent::receiveFailed;
            failed.error = error;
            if (watch->exchange) {
                if (!watch->exchangeOver)
                    watch->exchange->onDatagram(*watch->context, failed);
            } else {
                record(watch, IoEvent::receiveFailed, error, nullptr, 0);
            }
            return;
        }
        // When they arrived, for whoever times an answer: the system's
        // receive stamp where the socket asked for one (ICMP), else read
        // here; never when the GUI thread gets to them.
        uint64_t readAt = ioClockMicros();
        StampClock stamps;
        for (int i = 0; i < count; ++i) {
            msghdr& header = messages[i].msg_hdr;
            // Cut short: too large to be an answer (ICMP), or broken.
            if (header.msg_flags & MSG_TRUNC)
                continue;
            const uint8_t* data = area + size_t(i) * slot;
            size_t length = messages[i].msg_len;
            uint32_t address = senders[i].sin_addr.s_addr;
            uint32_t port = swapBytes(senders[i].sin_port);
            uint8_t ttl = 0;
            uint64_t received = readAt;
            if (wantControl) {
                for (cmsghdr* control = CMSG_FIRSTHDR(&header); control; control = CMSG_NXTHDR(&header, control)) {
                    if (control->cmsg_level == IPPROTO_IP && control->cmsg_type == IP_TTL) {
                        int value = 0;
                        memcpy(&value, CMSG_DATA(control), sizeof value);
                        ttl = uint8_t(value);
                    } else if (control->cmsg_level == SOL_SOCKET && control->cmsg_type == SCM_TIMESTAMPNS &&
                               control->cmsg_len >= CMSG_LEN(sizeof(timespec))) {
                        timespec stamp;
                        memcpy(&stamp, CMSG_DATA(control), sizeof stamp);
                        // A stamp after the read is the clock's setting or
                        // the offset's error: the read is nearer.
                        uint64_t stamped = stamps.micros(stamp);
                        if (stamped != 0 && stamped < readAt)
                            received = stamped;
                    }
                }
            }
            if (watch->exchange) {
                if (watch->exchangeOver)
                    continue;
                ++watch->datagramsReceived;
                watch->bytesReceived += length;
                IoEvent datagram = {};
                datagram.kind = IoEvent::datagram;
                datagram.data = data;
                datagram.length = length;
                datagram.address = address;
                datagram.port = port;
                datagram.ttl = ttl;
                datagram.received = received;
                watch->exchange->onDatagram(*watch->context, datagram);
            } else {
                record(watch, IoEvent::datagram, 0, data, length, address, port, ttl, nullptr, received);
            }
        }
        if (size_t(count) < slots)
            return;
    }
}

void IoLoopThread::finishConnect(Watch* watch) {
    int error = 0;
    socklen_t size = sizeof error;
    if (platform::native::getsockopt(watch->fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        error = errno;
    if (error == EINPROGRESS || error == EALREADY)
        return;
    watch->connecting = false;
    if (error != 0) {
        watch->over = true;
        record(watch, IoEvent::connectFailed, error, nullptr, 0);
        return;
    }
    record(watch, IoEvent::connected, 0, nullptr, 0);
    if (!watch->outgoing.empty())
        flushStream(watch);
}

void IoLoopThread::readStream(Watch* watch) {
    for (int round = 0; round < readRounds && !watch->over; ++round) {
        ssize_t count = platform::native::recv(watch->fd, area, streamChunk, MSG_DONTWAIT);
        if (count > 0) {
            record(watch, IoEvent::streamData, 0, area, size_t(count));
            continue;
        }
        if (count == 0) {
            watch->over = true;
            record(watch, IoEvent::streamClosed, 0, nullptr, 0);
            return;
        }
        int error = errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return;
        watch->over = true;
        record(watch, IoEvent::receiveFailed, error, nullptr, 0);
        return;
    }
}

void IoLoopThread::flushStream(Watch* watch) {
    while (!watch->over && !watch->outgoing.empty()) {
        ssize_t count = platform::native::send(watch->fd, watch->outgoing.front(), watch->outgoing.size(),
            MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count >= 0) {
            watch->outgoing.take(size_t(count));
            continue;
        }
        int error = errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return;
        watch->over = true;
        record(watch, IoEvent::sendFailed, error, nullptr, 0);
    }
}

void IoLoopThread::expireDeadlines(uint64_t now) {
    for (Watch* watch : watches) {
        if (!watch->exchange || watch->exchangeOver || !watch->deadline || watch->deadline > now)
            continue;
        watch->deadline = 0;
        watch->exchange->onDeadline(*watch->context);
    }
}

void IoLoopThread::publish() {
    if (found.empty())
        return;
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (pending.empty())
            pending.swap(found);
        else
            pending.takeFrom(found);
        pendingBytes = pending.bytes.size();
        throttled = pendingBytes >= streamBacklogLimit;
        if (!guiWakePending) {
            guiWakePending = true;
            wake = true;
        }
    }
    found.clear();
    if (wake) {
        ++wakeCount;
        owner->wakeGuiThread();
    }
}

int IoLoopThread::run() {
    vector<pollfd> polled;
    vector<Watch*> order;
    for (;;) {
        if (!applyCommands())
            break;
        {
            std::lock_guard<std::mutex> guard(lock);
            throttled = pendingBytes >= streamBacklogLimit;
        }
        polled.clear();
        order.clear();
        pollfd wake = {wakeFd, POLLIN, 0};
        polled.push_back(wake);
        uint64_t now = ioClockMicros();
        uint64_t earliest = 0;
        for (Watch* watch : watches) {
            if (watch->exchange && !watch->exchangeOver && watch->deadline &&
                (!earliest || watch->deadline < earliest))
                earliest = watch->deadline;
            short events = interest(watch);
            if (!events)
                continue;
            pollfd entry = {watch->fd, events, 0};
            polled.push_back(entry);
            order.push_back(watch);
        }
        int timeout = -1;
        if (earliest)
            timeout = earliest <= now ? 0 : int((earliest - now + 999) / 1000);
        int ready = poll(polled.data(), nfds_t(polled.size()), timeout);
        if (ready < 0 && errno != EINTR) {
            guardedLog() << "IoLoop: poll: " << strerror(errno) << endl;
            break;
        }
        if (ready > 0) {
            if (polled[0].revents) {
                uint64_t value;
                while (::read(wakeFd, &value, sizeof value) < 0 && errno == EINTR) {
                }
            }
            for (size_t i = 1; i < polled.size(); ++i) {
                short events = polled[i].revents;
                if (!events)
                    continue;
                Watch* watch = order[i - 1];
                if (watch->kind != IoWatchKind::stream)
                    readDatagrams(watch);
                else if (watch->connecting)
                    finishConnect(watch);
                else {
                    if (events & (POLLIN | POLLHUP | POLLERR))
                        readStream(watch);
                    if ((events & POLLOUT) && !watch->over)
                        flushStream(watch);
                }
            }
        }
        expireDeadlines(ioClockMicros());
        publish();
    }
    // The GUI thread waits for this thread to end before it goes on: the
    // descriptors still held are closed by the destructor.
    return 0;
}

// The exchange's view of the loop --------------------------------------------

bool IoLoopThread::ExchangeContext::sendTo(const void* data, size_t length, uint32_t address, uint32_t port) {
    sockaddr_in peer;
    fillSocketAddress(&peer, address, port);
    ssize_t sent = platform::native::sendto(watch->fd, data, length, MSG_DONTWAIT,
        reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    if (sent < 0 || size_t(sent) != length)
        return false;
    ++watch->datagramsSent;
    watch->bytesSent += length;
    return true;
}

void IoLoopThread::ExchangeContext::setDeadline(uint32_t milliseconds) {
    watch->deadline = ioClockMicros() + uint64_t(milliseconds) * 1000u;
    if (!watch->deadline)
        watch->deadline = 1;
}

void IoLoopThread::ExchangeContext::clearDeadline() {
    watch->deadline = 0;
}

uint64_t IoLoopThread::ExchangeContext::now() {
    return ioClockMicros();
}

void IoLoopThread::ExchangeContext::report(IoReport* report) {
    report->datagramsSent = watch->datagramsSent;
    report->bytesSent = watch->bytesSent;
    report->datagramsReceived = watch->datagramsReceived;
    report->bytesReceived = watch->bytesReceived;
    watch->datagramsSent = 0;
    watch->bytesSent = 0;
    watch->datagramsReceived = 0;
    watch->bytesReceived = 0;
    io->record(watch, IoEvent::exchangeReport, 0, nullptr, 0, 0, 0, 0, report);
}

void IoLoopThread::ExchangeContext::finish() {
    watch->exchangeOver = true;
    watch->deadline = 0;
}

// The loop, on the GUI thread ------------------------------------------------

namespace {

IoLoop* processLoop = nullptr;

}  // namespace

IoLoop::IoLoop()
    : io(nullptr), wakeMessage(-1), wakeHandle(0), serials(firstSerial), deliveredCount(0), spareBatch(nullptr) {}

IoLoop::~IoLoop() {
    if (processLoop == this)
        processLoop = nullptr;
    if (thread) {
        IoLoopThread::Command quit = {};
        quit.type = IoLoopThread::CommandType::quit;
        io->post(quit);
        // Waits for the thread to end.
        thread = nullptr;
    }
    closeWakeUp();
    delete io;
    delete static_cast<Batch*>(spareBatch);
}

IoLoop* IoLoop::process() {
    if (processLoop)
        return processLoop;
    IoLoop* loop = new IoLoop;
    loop->io = new IoLoopThread(loop);
    if (!loop->io->open() || !loop->openWakeUp()) {
        guardedLog() << "IoLoop: cannot set up: " << strerror(errno) << endl;
        delete loop;
        return nullptr;
    }
    IoLoopThread* io = loop->io;
    loop->thread = new Thread([io](unsigned) { return io->run(); });
    if (!loop->thread->started()) {
        loop->thread = nullptr;
        delete loop;
        return nullptr;
    }
    processLoop = loop;
    return loop;
}

IoLoop* IoLoop::existing() {
    return processLoop;
}

void IoLoop::watch(int fd, IoWatchKind kind, uint32_t message, uint64_t serial) {
    IoLoopThread::Command command = {};
    command.type = IoLoopThread::CommandType::watch;
    command.kind = kind;
    command.fd = fd;
    command.message = message;
    command.serial = serial;
    io->post(command);
}

void IoLoop::forget(int fd) {
    // The socket goes at once (its port is free when this returns); the
    // number stays taken by a descriptor that never signals until the
    // loop's thread, which may still be polling it, closes that.
    while (dup2(io->idleFd, fd) < 0 && errno == EINTR) {
    }
    IoLoopThread::Command command = {};
    command.type = IoLoopThread::CommandType::forget;
    command.fd = fd;
    io->post(command);
}

void IoLoop::write(int fd, const void* bytes, size_t count) {
    if (!count)
        return;
    IoLoopThread::Command command = {};
    command.type = IoLoopThread::CommandType::write;
    command.fd = fd;
    command.bytes.insert(command.bytes.end(), static_cast<const uint8_t*>(bytes),
        static_cast<const uint8_t*>(bytes) + count);
    io->post(command);
}

void IoLoop::startExchange(int fd, IoExchange* exchange) {
    IoLoopThread::Command command = {};
    command.type = IoLoopThread::CommandType::startExchange;
    command.fd = fd;
    command.exchange = exchange;
    io->post(command);
}

void IoLoop::deliver() {
    Batch* taken = static_cast<Batch*>(spareBatch);
    spareBatch = nullptr;
    if (!taken)
        taken = new Batch;
    Batch& batch = *taken;
    io->take(batch);
    // A handler may let go of the last endpoint, and with it of the loop.
    RefPtr<IoLoop> self(batch.empty() ? nullptr : this);
    RefPtr<MessageWindow> target = getMessageWindow();
    for (Record& record : batch.records) {
        IoEvent event;
        event.kind = record.kind;
        event.error = record.error;
        event.data = batch.bytes.data() + record.offset;
        event.length = record.length;
        event.address = record.address;
        event.port = record.port;
        event.ttl = record.ttl;
        event.report = record.report;
        event.received = record.received;
        ++deliveredCount;
        // An endpoint gone meanwhile has given its number back: nobody
        // takes the event.
        if (target)
            target->deliver(record.message, uintptr_t(record.serial), intptr_t(&event));
        // Not taken over: the batch deletes it.
        record.report = event.report;
    }
    batch.clear();
    if (spareBatch)
        delete taken;
    else
        spareBatch = taken;
}

uint64_t IoLoop::wakeUps() const {
    return io ? io->wakeCount.load() : 0;
}

// Endpoints ---------------------------------------------------------------

IoEndpoint::IoEndpoint() : message(-1), serial(0), fd(-1) {}

IoEndpoint::~IoEndpoint() {
    close();
    if (window && message >= 0)
        window->freeMessage(uint32_t(message));
}

bool IoEndpoint::open(const Handler& eventHandler) {
    if (message >= 0)
        return true;
    window = getMessageWindow();
    if (!window)
        return false;
    owner = IoLoop::process();
    if (!owner) {
        window = nullptr;
        return false;
    }
    listener = createMemberCallback<EventListener>(this, &IoEndpoint::onMessage);
    message = window->allocMessage(listener);
    if (message < 0) {
        owner = nullptr;
        window = nullptr;
        return false;
    }
    handler = eventHandler;
    serial = owner->nextSerial();
    return true;
}

void IoEndpoint::watch(int descriptor, IoWatchKind kind) {
    if (!owner || message < 0) {
        ::close(descriptor);
        return;
    }
    close();
    fd = descriptor;
    owner->watch(fd, kind, uint32_t(message), serial);
}

void IoEndpoint::close() {
    if (fd < 0)
        return;
    owner->forget(fd);
    fd = -1;
    // Events of the descriptor still on their way carry the old serial.
    serial = owner->nextSerial();
}

void IoEndpoint::onMessage(IMsgEvent* event) {
    if (event->wParam != uintptr_t(serial) || fd < 0 || !handler)
        return;
    IoEvent* io = reinterpret_cast<IoEvent*>(event->lParam);
    // A copy: the handler may replace itself or end the endpoint's owner.
    Handler call(handler);
    call(*io);
}

// Helpers -----------------------------------------------------------------

void fillSocketAddress(void* sockaddrIn, uint32_t address, uint32_t port) {
    sockaddr_in* peer = static_cast<sockaddr_in*>(sockaddrIn);
    memset(peer, 0, sizeof *peer);
    peer->sin_family = AF_INET;
    peer->sin_addr.s_addr = address;
    peer->sin_port = swapBytes(uint16_t(port));
}

string nativeSocketErrorText(int errnoValue) {
    platform::setLastSocketError(errnoValue);
    return getSocketErrorText();
}

string nativeSocketErrorMessage(int errnoValue) {
    platform::setLastSocketError(errnoValue);
    return getSocketErrorMessage();
}
