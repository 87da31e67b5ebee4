// The ping window's statistics line and the time texts of the ping and
// traceroute windows.

#include "client/tools/probestatistics.h"

#include <doctest/doctest.h>

#include <vector>

TEST_CASE("The ping statistics line") {
    struct Case {
        const char* name;
        unsigned sent;
        std::vector<unsigned> answers;
        const char* line;
    };
    const Case cases[] = {
        {"three of four answered", 4, {1, 1, 5},
         "4 transmitted, 3 received, 25% packet loss, round trip min/avg/max = 1/2.3/5 ms"},
        // Nothing came back: no round trip to give figures of.
        {"no answer", 3, {}, "3 transmitted, 0 received, 100% packet loss"},
        {"a reply under a millisecond counts 0", 2, {0, 3},
         "2 transmitted, 2 received, 0% packet loss, round trip min/avg/max = 0/1.5/3 ms"},
        // Late replies of earlier probes never push the loss below 0%.
        {"more answers than probes", 2, {4, 4, 4},
         "2 transmitted, 3 received, 0% packet loss, round trip min/avg/max = 4/4.0/4 ms"},
        // Nothing sent yet: no division by zero.
        {"nothing sent", 0, {}, "0 transmitted, 0 received, 0% packet loss"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        PingStatistics statistics;
        for (unsigned i = 0; i < c.sent; ++i)
            statistics.sent();
        for (unsigned duration : c.answers)
            statistics.answered(duration);
        CHECK(statistics.line() == c.line);
    }
    PingStatistics reset;
    reset.sent();
    reset.answered(7);
    reset.reset();
    CHECK(reset.minimum == PingStatistics::noMinimum);
    CHECK(reset.line() == "0 transmitted, 0 received, 0% packet loss");
}

TEST_CASE("Time texts: the ping window and the traceroute write a reply's time alike") {
    CHECK(pingTimeText(0) == "<1 ms");
    CHECK(pingTimeText(17) == "17 ms");
    CHECK(traceTimeText(0) == "<1 ms");
    CHECK(traceTimeText(17) == "17 ms");
}
