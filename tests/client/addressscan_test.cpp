// The address scan's range, its sweep of pings with a bounded number in
// flight, its queue of name look-ups and its status texts.

#include "client/tools/addressscan.h"

#include "base/ipaddress.h"

#include <doctest/doctest.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

uint32_t hostOrder(const char* dotted) {
    uint32_t address = 0;
    REQUIRE(parseDottedIpv4(dotted, strlen(dotted), address));
    return byteSwap32(address);
}

}  // namespace

TEST_CASE("Scan ranges: read from the form, or refused with the reason") {
    struct Case {
        const char* first;
        const char* last;
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"10.0.0.1", "10.0.0.254", "10.0.0.1", "10.0.0.254", ""},
        {"10.0.0.9", "", "10.0.0.9", "10.0.0.9", ""},
        {"10.0.0.9", "10.0.0.9", "10.0.0.9", "10.0.0.9", ""},
        // A /16 exactly is the most; one more is refused.
        {"10.1.0.0", "10.1.255.255", "10.1.0.0", "10.1.255.255", ""},
        {"10.1.0.0", "10.2.0.0", "", "",
         "The range 10.1.0.0-10.2.0.0 holds 65,537 addresses; a scan takes at most 65,536 (a /16)."},
        {"0.0.0.0", "255.255.255.255", "", "",
         "The range 0.0.0.0-255.255.255.255 holds 4,294,967,296 addresses; a scan takes at most 65,536 (a /16)."},
        {"10.0.0.9", "10.0.0.1", "", "", "Last 10.0.0.1 comes before First 10.0.0.9."},
        {"10.0.0.300", "10.0.0.1", "", "",
         "First \"10.0.0.300\" is neither an IPv4 address nor a network such as 10.0.0.0/24."},
        {"", "10.0.0.1", "", "", "First \"\" is neither an IPv4 address nor a network such as 10.0.0.0/24."},
        {"10.0.0.1", "router", "", "",
         "Last \"router\" is not an IPv4 address; a network such as 10.0.0.0/24 goes in First, with Last empty."},
        {"10.0.0.1", "10.0.0.1-10.0.0.5", "", "",
         "Last \"10.0.0.1-10.0.0.5\" is not an IPv4 address; a network such as 10.0.0.0/24 goes in First, with "
         "Last empty."},
        // A network in First, its hosts without the network and broadcast
        // addresses (those of a /31 and /32 are all hosts); host bits given
        // are the network's.
        {"10.0.0.0/24", "", "10.0.0.1", "10.0.0.254", ""},
        {"10.0.0.77/24", "", "10.0.0.1", "10.0.0.254", ""},
        {"10.1.0.0/16", "", "10.1.0.1", "10.1.255.254", ""},
        {"10.0.0.8/30", "", "10.0.0.9", "10.0.0.10", ""},
        {"10.0.0.8/31", "", "10.0.0.8", "10.0.0.9", ""},
        {"10.0.0.8/32", "", "10.0.0.8", "10.0.0.8", ""},
        {"10.0.0.0/15", "", "", "",
         "The range 10.0.0.1-10.1.255.254 holds 131,070 addresses; a scan takes at most 65,536 (a /16)."},
        {"10.0.0.0/24", "10.0.0.9", "", "",
         "First \"10.0.0.0/24\" is a network: leave Last empty to scan it, or give First and Last as two "
         "addresses."},
        {"10.0.0.1", "10.0.0.0/24", "", "",
         "Last \"10.0.0.0/24\" is not an IPv4 address; a network such as 10.0.0.0/24 goes in First, with Last "
         "empty."},
        {"10.0.0.0/33", "", "", "", "First \"10.0.0.0/33\" is neither an IPv4 address nor a network such as 10.0.0.0/24."},
        {"10.0.0.0/", "", "", "", "First \"10.0.0.0/\" is neither an IPv4 address nor a network such as 10.0.0.0/24."},
        {"10.0.0.0/2x", "", "", "", "First \"10.0.0.0/2x\" is neither an IPv4 address nor a network such as 10.0.0.0/24."},
    };
    for (const Case& c : cases) {
        CAPTURE(c.first);
        CAPTURE(c.last);
        ScanRange range;
        range.first = 7;
        string message;
        bool read = parseScanRange(c.first, c.last, range, message);
        CHECK(std::string(message.c_str()) == c.message);
        CHECK(read == (*c.message == 0));
        if (read) {
            CHECK(range.first == hostOrder(c.from));
            CHECK(range.last == hostOrder(c.to));
        } else {
            CHECK(range.first == 7);
        }
    }
}

TEST_CASE("Scan ranges: a device's /24 without its network and broadcast addresses") {
    const char* devices[] = {"10.0.0.1", "10.0.0.0", "10.0.0.255", "192.0.2.77"};
    const char* firsts[] = {"10.0.0.1", "10.0.0.1", "10.0.0.1", "192.0.2.1"};
    const char* lasts[] = {"10.0.0.254", "10.0.0.254", "10.0.0.254", "192.0.2.254"};
    for (size_t at = 0; at < 4; ++at) {
        CAPTURE(devices[at]);
        ScanRange range = deviceScanRange(byteSwap32(hostOrder(devices[at])));
        CHECK(range.first == hostOrder(firsts[at]));
        CHECK(range.last == hostOrder(lasts[at]));
        CHECK(range.count() == 254);
    }
    CHECK(std::string(scanRangeText(deviceScanRange(byteSwap32(hostOrder("10.0.0.1")))).c_str()) ==
          "10.0.0.1-10.0.0.254");
}

TEST_CASE("The sweep sends in address order, never more in flight than its limit, and counts") {
    ScanRange range;
    range.first = hostOrder("10.0.0.1");
    range.last = hostOrder("10.0.0.10");
    ScanSweep sweep(range, 3);
    std::vector<uint32_t> sent;
    // Answers come back out of order: the second in flight ends first.
    std::vector<uint32_t> flying;
    unsigned answers = 0;
    while (!sweep.complete()) {
        while (sweep.canSend()) {
            uint32_t address = sweep.sendNext();
            sent.push_back(address);
            flying.push_back(address);
            CHECK(sweep.inFlightCount() <= 3);
        }
        CHECK(sweep.inFlightCount() == flying.size());
        size_t ending = flying.size() > 1 ? 1 : 0;
        bool answer = (flying[ending] & 1) != 0;
        answers += answer;
        flying.erase(flying.begin() + ending);
        sweep.finished(answer ? ScanSweep::End::answered : ScanSweep::End::silent);
    }
    REQUIRE(sent.size() == 10);
    for (size_t at = 0; at < sent.size(); ++at)
        CHECK(sent[at] == range.first + at);
    CHECK(sweep.answeredCount() == answers);
    CHECK_FALSE(sweep.canSend());
}

TEST_CASE("The scan's status texts") {
    ScanRange range;
    range.first = hostOrder("10.0.0.1");
    range.last = hostOrder("10.0.0.254");
    ScanSweep sweep(range, 200);
    for (int i = 0; i < 120; ++i)
        sweep.sendNext();
    for (int i = 0; i < 17; ++i)
        sweep.finished(ScanSweep::End::answered);
    CHECK(std::string(sweep.progressLine().c_str()) == "Scanning 10.0.0.1-10.0.0.254: 120 of 254 sent, 17 answered");
    CHECK(std::string(sweep.stoppedLine(1530).c_str()) == "Stopped: 120 of 254 sent, 17 answered in 1.5 s");
    CHECK(std::string(sweep.doneLine(3200).c_str()) == "Done: 17 of 254 answered in 3.2 s");
    CHECK(std::string(sweep.doneLine(600, 4020).c_str()) == "Done: 17 of 254 answered in 0.6 s; names in 4.0 s");
    // Failed calls are counted apart, with the first one's reason, which
    // the server or an agent gave.
    sweep.finished(ScanSweep::End::failed, "send failed: no route");
    sweep.finished(ScanSweep::End::failed, "agent down");
    const std::string reason = "\xE2\x81\xA8send failed: no route\xE2\x81\xA9";
    CHECK(std::string(sweep.progressLine().c_str()) ==
          "Scanning 10.0.0.1-10.0.0.254: 120 of 254 sent, 17 answered, 2 failed (" + reason + ")");
    CHECK(std::string(sweep.stoppedLine(1530).c_str()) ==
          "Stopped: 120 of 254 sent, 17 answered, 2 failed (" + reason + ") in 1.5 s");
    while (!sweep.complete()) {
        while (sweep.canSend())
            sweep.sendNext();
        sweep.finished(ScanSweep::End::silent);
    }
    CHECK_FALSE(sweep.allFailed());
    CHECK(std::string(sweep.doneLine(600).c_str()) == "Done: 17 of 254 answered in 0.6 s; 2 failed (" + reason + ")");
    CHECK(std::string(sweep.sweptLine(600, 12).c_str()) ==
          "Swept: 17 of 254 answered in 0.6 s; 2 failed (" + reason + "); asking the names of 12");
    CHECK(std::string(sweep.stoppedLine(900, 12).c_str()) ==
          "Stopped: 17 of 254 answered in 0.9 s; the names of 12 not asked or not answered");

    // Nothing went out: no sweep is claimed. A reason of any length is kept
    // to a bound.
    ScanSweep refused(range, 64);
    while (!refused.complete()) {
        while (refused.canSend())
            refused.sendNext();
        refused.finished(ScanSweep::End::failed, std::string(5000, 'x').c_str());
    }
    CHECK(refused.allFailed());
    CHECK(refused.answeredCount() == 0);
    CHECK(refused.failureReason().size() <= 200);
    CHECK(std::string(refused.failedLine(100).c_str()) == "Failed: all 254 pings failed in 0.1 s: \xE2\x81\xA8" +
                                                               std::string(197, 'x') + "...\xE2\x81\xA9");

    ScanRange wide;
    wide.first = hostOrder("10.1.0.0");
    wide.last = hostOrder("10.1.255.255");
    ScanSweep big(wide, 64);
    while (big.sentCount() < 1200) {
        if (!big.canSend())
            big.finished(ScanSweep::End::silent);
        big.sendNext();
    }
    CHECK(std::string(big.progressLine().c_str()) ==
          "Scanning 10.1.0.0-10.1.255.255: 1,200 of 65,536 sent, 0 answered");
    CHECK(std::string(groupedCount(0).c_str()) == "0");
    CHECK(std::string(groupedCount(999).c_str()) == "999");
    CHECK(std::string(groupedCount(1000).c_str()) == "1,000");
    CHECK(std::string(groupedCount(4294967296ull).c_str()) == "4,294,967,296");
}

TEST_CASE("The look-up queue: first come first asked, at most its limit at once, bounded as it drains") {
    LookupQueue queue(2);
    CHECK(queue.idle());
    for (uint32_t address = 1; address <= 5000; ++address)
        queue.add(address);
    std::vector<uint32_t> asked;
    while (!queue.idle()) {
        while (queue.canTake())
            asked.push_back(queue.take());
        CHECK(queue.inFlightCount() <= 2);
        queue.finished();
    }
    REQUIRE(asked.size() == 5000);
    for (size_t at = 0; at < asked.size(); ++at)
        CHECK(asked[at] == at + 1);
    CHECK(queue.waitingCount() == 0);
}
