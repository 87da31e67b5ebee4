#include "client/tools/addressscan.h"

#include "base/formatstring.h"
#include "base/ipaddress.h"

namespace {

// The text as one dotted address in host order.
bool readScanAddress(const string& text, uint32_t& address) {
    uint32_t network = 0;
    if (text.empty() || !parseDottedIpv4(text.c_str(), text.size(), network))
        return false;
    address = byteSwap32(network);
    return true;
}

string hostOrderText(uint32_t address) {
    return ipToString(byteSwap32(address));
}

string scanSeconds(uint32_t milliseconds) {
    return formatString("%.1f s", double(milliseconds) / 1000.0);
}

}  // namespace

bool parseScanRange(const string& firstText, const string& lastText, ScanRange& range, string& message) {
    ScanRange read;
    if (!readScanAddress(firstText, read.first)) {
        message = "The first address \"" + firstText + "\" is not an IPv4 address.";
        return false;
    }
    read.last = read.first;
    if (!lastText.empty() && !readScanAddress(lastText, read.last)) {
        message = "The last address \"" + lastText + "\" is not an IPv4 address.";
        return false;
    }
    if (read.last < read.first) {
        message = "The last address " + hostOrderText(read.last) + " comes before the first " +
                  hostOrderText(read.first) + ".";
        return false;
    }
    if (read.count() > scanMaximumCount) {
        message = "The range " + scanRangeText(read) + " holds " + groupedCount(read.count()) +
                  " addresses; a scan takes at most " + groupedCount(scanMaximumCount) + ".";
        return false;
    }
    range = read;
    return true;
}

ScanRange deviceScanRange(uint32_t address) {
    ScanRange range;
    uint32_t network = byteSwap32(address) & 0xFFFFFF00u;
    range.first = network + 1;
    range.last = network + 254;
    return range;
}

string scanRangeText(const ScanRange& range) {
    if (range.first == range.last)
        return hostOrderText(range.first);
    return hostOrderText(range.first) + "-" + hostOrderText(range.last);
}

string groupedCount(uint64_t count) {
    string digits = formatString("%llu", (unsigned long long)count);
    string grouped;
    size_t length = digits.size();
    for (size_t at = 0; at < length; ++at) {
        if (at && (length - at) % 3 == 0)
            grouped += ",";
        grouped.append(digits.c_str() + at, 1);
    }
    return grouped;
}

ScanSweep::ScanSweep(const ScanRange& range, uint32_t inFlightLimit)
    : range(range), limit(inFlightLimit ? inFlightLimit : 1) {}

uint32_t ScanSweep::sendNext() {
    uint32_t address = range.first + uint32_t(sent);
    ++sent;
    ++inFlight;
    return address;
}

void ScanSweep::finished(bool answer) {
    if (inFlight)
        --inFlight;
    if (answer)
        ++answered;
}

string ScanSweep::progressLine() const {
    return "Scanning " + scanRangeText(range) + ": " + groupedCount(sent) + " of " + groupedCount(range.count()) +
           " sent, " + groupedCount(answered) + " answered";
}

string ScanSweep::doneLine(uint32_t milliseconds) const {
    return "Done: " + groupedCount(answered) + " of " + groupedCount(range.count()) + " answered in " +
           scanSeconds(milliseconds);
}

string ScanSweep::stoppedLine(uint32_t milliseconds) const {
    return "Stopped: " + groupedCount(sent) + " of " + groupedCount(range.count()) + " sent, " +
           groupedCount(answered) + " answered in " + scanSeconds(milliseconds);
}

uint32_t LookupQueue::take() {
    uint32_t address = waiting[head++];
    ++inFlight;
    // What was taken goes once it is half the list, so the list stays
    // bounded by what still waits.
    if (head > 1024 && head * 2 > waiting.size()) {
        waiting.erase(waiting.begin(), waiting.begin() + head);
        head = 0;
    }
    return address;
}

void LookupQueue::finished() {
    if (inFlight)
        --inFlight;
}
