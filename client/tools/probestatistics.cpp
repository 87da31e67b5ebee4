#include "client/tools/probestatistics.h"

#include "base/formatstring.h"

void PingStatistics::answered(uint32_t duration) {
    ++received;
    total += duration;
    if (duration > maximum)
        maximum = duration;
    if (duration < minimum)
        minimum = duration;
}

string PingStatistics::line() const {
    uint32_t answers = received < transmitted ? received : transmitted;
    // Nothing sent yet is no loss.
    uint32_t loss = transmitted ? 100 - uint32_t(uint64_t(answers) * 100 / transmitted) : 0;
    string counts =
        formatString("%u %s, %u %s, %u%% %s", transmitted, "transmitted", received, "received", loss, "packet loss");
    // Without a reply there is no round trip to give figures of.
    if (!received)
        return counts;
    return counts + formatString(", %s = %u/%.1f/%u ms", "round trip min/avg/max", minimum, double(total) / received,
                                 maximum);
}

string pingTimeText(uint32_t duration) {
    return duration ? formatString("%u ms", duration) : string("<1 ms");
}

string traceTimeText(uint32_t duration) {
    // Written as the ping window writes it.
    return pingTimeText(duration);
}
