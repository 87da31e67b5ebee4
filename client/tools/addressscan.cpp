#include "client/tools/addressscan.h"

#include "base/formatstring.h"
#include "base/ipaddress.h"
#include "base/textbound.h"
#include "gui/displaytext.h"

namespace {

// A failure's reason comes from the server or an agent.
const size_t scanReasonLimit = 200;
const char* const networkExample = "such as 10.0.0.0/24";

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

// "10.0.0.0/24": the network's hosts, without its network and broadcast
// addresses unless it has no others. False when the text is no network.
bool readScanNetwork(const string& text, ScanRange& range) {
    size_t slash = text.find('/');
    if (slash == string::npos)
        return false;
    string prefixText = text.substr(slash + 1);
    if (prefixText.empty() || prefixText.size() > 2)
        return false;
    unsigned prefix = 0;
    for (char digit : prefixText) {
        if (digit < '0' || digit > '9')
            return false;
        prefix = prefix * 10 + unsigned(digit - '0');
    }
    uint32_t address = 0;
    if (prefix > 32 || !readScanAddress(text.substr(0, slash), address))
        return false;
    uint32_t mask = prefix ? ~uint32_t(0) << (32 - prefix) : 0;
    range.first = address & mask;
    range.last = range.first | ~mask;
    if (prefix < 31) {
        ++range.first;
        --range.last;
    }
    return true;
}

string withReason(const string& reason) {
    return reason.empty() ? string() : " (" + isolatedName(reason) + ")";
}

}  // namespace

bool parseScanRange(const string& firstText, const string& lastText, ScanRange& range, string& message) {
    ScanRange read;
    bool network = readScanNetwork(firstText, read);
    if (network && !lastText.empty()) {
        message = "First \"" + firstText + "\" is a network: leave Last empty to scan it, or give First and Last "
                  "as two addresses.";
        return false;
    }
    if (!network) {
        if (!readScanAddress(firstText, read.first)) {
            message = "First \"" + firstText + "\" is neither an IPv4 address nor a network " + networkExample + ".";
            return false;
        }
        read.last = read.first;
    }
    if (!lastText.empty() && !readScanAddress(lastText, read.last)) {
        message = "Last \"" + lastText + "\" is not an IPv4 address; a network " + networkExample +
                  " goes in First, with Last empty.";
        return false;
    }
    if (read.last < read.first) {
        message = "Last " + hostOrderText(read.last) + " comes before First " + hostOrderText(read.first) + ".";
        return false;
    }
    if (read.count() > scanMaximumCount) {
        message = "The range " + scanRangeText(read) + " holds " + groupedCount(read.count()) +
                  " addresses; a scan takes at most " + groupedCount(scanMaximumCount) + " (a /16).";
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

void ScanSweep::finished(End end, const string& why) {
    if (inFlight)
        --inFlight;
    if (end == End::answered)
        ++answered;
    if (end != End::failed)
        return;
    if (!failed++)
        reason = boundedText(why.empty() ? string("failed") : why, scanReasonLimit);
}

string ScanSweep::progressLine() const {
    string line = "Scanning " + scanRangeText(range) + ": " + groupedCount(sent) + " of " +
                  groupedCount(range.count()) + " sent, " + groupedCount(answered) + " answered";
    if (failed)
        line += ", " + groupedCount(failed) + " failed" + withReason(reason);
    return line;
}

string ScanSweep::sweepLine(const char* state, uint32_t milliseconds) const {
    string line = string(state) + ": " + groupedCount(answered) + " of " + groupedCount(range.count()) +
                  " answered in " + scanSeconds(milliseconds);
    if (failed)
        line += "; " + groupedCount(failed) + " failed" + withReason(reason);
    return line;
}

string ScanSweep::doneLine(uint32_t milliseconds, uint32_t namesMilliseconds) const {
    string line = sweepLine("Done", milliseconds);
    if (namesMilliseconds)
        line += "; names in " + scanSeconds(namesMilliseconds);
    return line;
}

string ScanSweep::sweptLine(uint32_t milliseconds, size_t asking) const {
    return sweepLine("Swept", milliseconds) + "; asking the names of " + groupedCount(asking);
}

string ScanSweep::stoppedLine(uint32_t milliseconds, size_t namesCut) const {
    if (sent == range.count() && inFlight == 0)
        return "Stopped: " + groupedCount(answered) + " of " + groupedCount(range.count()) + " answered in " +
               scanSeconds(milliseconds) + "; the names of " + groupedCount(namesCut) +
               " not asked or not answered";
    string line = "Stopped: " + groupedCount(sent) + " of " + groupedCount(range.count()) + " sent, " +
                  groupedCount(answered) + " answered";
    if (failed)
        line += ", " + groupedCount(failed) + " failed" + withReason(reason);
    return line + " in " + scanSeconds(milliseconds);
}

string ScanSweep::failedLine(uint32_t milliseconds) const {
    return "Failed: all " + groupedCount(failed) + " pings failed in " + scanSeconds(milliseconds) + ": " +
           isolatedName(reason);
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
