#pragma once
// What the address scan counts and decides, apart from its window: the
// range read from the form, the sweep that pings it in address order with
// a bounded number of pings in flight, the queue of name look-ups with the
// same bound, and the texts of the status line.
//
// A ping ends in one of three ways: answered; silent (no answer in its
// time, or an ICMP error: the address is not there); or failed, when the
// call itself did not run (the server or agent refused it, the system would
// not send it). Failed pings are counted apart, with the first one's
// reason, so that a scan whose pings never went out does not read as a
// network where nobody answers.

#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

// Addresses in host order (10.0.0.1 is 0x0A000001), first <= last.
struct ScanRange {
    uint32_t first = 0;
    uint32_t last = 0;

    uint64_t count() const { return uint64_t(last) - first + 1; }
};

enum : uint32_t {
    // The most addresses one scan takes (a /16).
    scanMaximumCount = 65536,
    // Pings (and addresses whose names are asked) in flight at once: a /24
    // goes out whole, so that it takes one time-out.
    scanDefaultInFlight = 256,
    scanMaximumInFlight = 1024,
};

// Reads the form's two texts: dotted addresses (an empty last means the
// first alone), or a network in First ("10.0.0.0/24") with Last empty,
// which gives its addresses without the network and broadcast ones (all of
// a /31 or /32). False with a message naming the field and saying why when
// a text is neither, the last comes before the first, or the range holds
// more than scanMaximumCount addresses.
bool parseScanRange(const string& firstText, const string& lastText, ScanRange& range, string& message);
// The /24 around an address (network order) without its network and
// broadcast addresses: 10.0.0.7 gives 10.0.0.1 to 10.0.0.254.
ScanRange deviceScanRange(uint32_t address);
// "10.0.0.1-10.0.0.254", or the one address.
string scanRangeText(const ScanRange& range);
// "65,536".
string groupedCount(uint64_t count);

// The pings of one scan: the next address in order, those in flight (never
// more than the limit) and the counts.
class ScanSweep {
public:
    ScanSweep() = default;
    ScanSweep(const ScanRange& range, uint32_t inFlightLimit);

    // Another ping may go now.
    bool canSend() const { return sent < range.count() && inFlight < limit; }
    // The next address (host order), counted as sent and in flight.
    uint32_t sendNext();
    enum class End { answered, silent, failed };
    // The end of a ping in flight; a failed one's reason (the first kept).
    void finished(End end, const string& reason = string());
    // Everything sent and nothing in flight.
    bool complete() const { return sent == range.count() && inFlight == 0; }

    const ScanRange& getRange() const { return range; }
    uint64_t sentCount() const { return sent; }
    uint64_t answeredCount() const { return answered; }
    uint64_t failedCount() const { return failed; }
    uint32_t inFlightCount() const { return inFlight; }
    // Every ping sent failed: nothing was swept.
    bool allFailed() const { return sent && failed == sent; }
    const string& failureReason() const { return reason; }

    // "Scanning 10.0.0.1-10.0.0.254: 120 of 254 sent, 17 answered" (and
    // ", 3 failed (reason)").
    string progressLine() const;
    // "Done: 17 of 254 answered in 3.2 s" (and "; 3 failed (reason)"); a
    // scan whose names came later adds "; names in 4.0 s".
    string doneLine(uint32_t milliseconds, uint32_t namesMilliseconds = 0) const;
    // The sweep is over, the names of `asking` addresses still to come:
    // "Swept: 17 of 254 answered in 0.6 s; asking the names of 12".
    string sweptLine(uint32_t milliseconds, size_t asking) const;
    // "Stopped: 120 of 254 sent, 17 answered in 1.5 s"; stopped after the
    // sweep, the names cut: "Stopped: 17 of 254 answered in 0.6 s; the
    // names of 12 not asked or not answered".
    string stoppedLine(uint32_t milliseconds, size_t namesCut = 0) const;
    // "Failed: all 254 pings failed in 0.1 s: reason".
    string failedLine(uint32_t milliseconds) const;

private:
    // "STATE: 17 of 254 answered in 0.6 s" and the failures.
    string sweepLine(const char* state, uint32_t milliseconds) const;

    ScanRange range;
    uint32_t limit = scanDefaultInFlight;
    uint64_t sent = 0;
    uint64_t answered = 0;
    uint64_t failed = 0;
    uint32_t inFlight = 0;
    string reason;
};

// Addresses waiting for their names to be asked, first come first asked,
// with at most `limit` of them being asked at once.
class LookupQueue {
public:
    explicit LookupQueue(uint32_t limit = scanDefaultInFlight) : limit(limit) {}

    void add(uint32_t address) { waiting.push_back(address); }
    bool canTake() const { return head < waiting.size() && inFlight < limit; }
    // The next address, counted as being asked.
    uint32_t take();
    // An address's names all came (or failed).
    void finished();
    size_t waitingCount() const { return waiting.size() - head; }
    uint32_t inFlightCount() const { return inFlight; }
    bool idle() const { return inFlight == 0 && head == waiting.size(); }

private:
    vector<uint32_t> waiting;
    size_t head = 0;
    uint32_t limit;
    uint32_t inFlight = 0;
};
