#include "net/oid.h"

#include <string.h>

namespace {

bool allBytes(const vector<uint32_t>& components, size_t first, size_t count) {
    for (size_t i = first; i < first + count; ++i)
        if (components[i] > 255)
            return false;
    return true;
}

string bytesText(const vector<uint32_t>& components, size_t first, size_t count) {
    string text;
    text.reserve(count);
    for (size_t i = first; i < first + count; ++i)
        text.push_back(char(uint8_t(components[i])));
    return text;
}

// Moves the first n components of the suffix to out.
bool take(vector<uint32_t>& suffix, size_t n, vector<uint32_t>& out) {
    vector<uint32_t> taken(suffix.begin(), suffix.begin() + n);
    suffix.erase(suffix.begin(), suffix.begin() + n);
    out.swap(taken);
    return true;
}

// The length prefix at the front fits: L < number of components.
bool lengthFits(const vector<uint32_t>& suffix) {
    return !suffix.empty() && suffix[0] < suffix.size();
}

// Written a piece at a time into a buffer of its own: a walk names every
// variable it lists this way, and an append a component cost more than the
// rest of a row.
void joinInto(string& text, const vector<uint32_t>& oid, size_t from, bool leadingDot) {
    char buffer[256];
    size_t used = 0;
    for (size_t i = from; i < oid.size(); ++i) {
        // A dot and ten digits at most.
        if (used > sizeof buffer - 11) {
            text.append(buffer, used);
            used = 0;
        }
        if (leadingDot || i > from)
            buffer[used++] = '.';
        char digits[10];
        size_t count = 0;
        uint32_t value = oid[i];
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value);
        while (count)
            buffer[used++] = digits[--count];
    }
    text.append(buffer, used);
}

}  // namespace

string oidToString(const vector<uint32_t>& oid) {
    string text;
    joinInto(text, oid, 0, true);
    return text;
}

string oidToDotted(const vector<uint32_t>& oid, size_t from) {
    string text;
    joinInto(text, oid, from, false);
    return text;
}

void appendOidDotted(string& text, const vector<uint32_t>& oid, size_t from) {
    joinInto(text, oid, from, false);
}

bool oidIndexInt(const vector<uint32_t>& suffix, uint32_t& out) {
    if (suffix.size() != 1)
        return false;
    out = suffix[0];
    return true;
}

bool oidIndexIp(const vector<uint32_t>& suffix, uint32_t& out) {
    if (suffix.size() != 4 || !allBytes(suffix, 0, 4))
        return false;
    uint8_t bytes[4] = {uint8_t(suffix[0]), uint8_t(suffix[1]), uint8_t(suffix[2]), uint8_t(suffix[3])};
    memcpy(&out, bytes, 4);
    return true;
}

bool oidIndexFixedString(const vector<uint32_t>& suffix, size_t n, string& out) {
    if (suffix.size() != n || !allBytes(suffix, 0, n))
        return false;
    out = bytesText(suffix, 0, n);
    return true;
}

bool oidIndexString(const vector<uint32_t>& suffix, string& out) {
    if (!lengthFits(suffix) || !allBytes(suffix, 1, suffix[0]))
        return false;
    out = bytesText(suffix, 1, suffix[0]);
    return true;
}

bool oidIndexAll(const vector<uint32_t>& suffix, size_t n, vector<uint32_t>& out) {
    if (suffix.size() != n)
        return false;
    out = suffix;
    return true;
}

bool oidIndexRest(const vector<uint32_t>& suffix, vector<uint32_t>& out) {
    if (lengthFits(suffix))
        out = vector<uint32_t>(suffix.begin() + 1, suffix.end());
    return true;
}

bool oidTake(vector<uint32_t>& suffix, size_t n, vector<uint32_t>& out) {
    return suffix.size() >= n && take(suffix, n, out);
}

bool oidTakeOne(vector<uint32_t>& suffix, vector<uint32_t>& out) {
    return oidTake(suffix, 1, out);
}

bool oidTakeIp(vector<uint32_t>& suffix, vector<uint32_t>& out) {
    return oidTakeBytes(suffix, 4, out);
}

bool oidTakeBytes(vector<uint32_t>& suffix, size_t n, vector<uint32_t>& out) {
    return suffix.size() >= n && allBytes(suffix, 0, n) && take(suffix, n, out);
}

bool oidTakeLengthPrefixedBytes(vector<uint32_t>& suffix, vector<uint32_t>& out) {
    return lengthFits(suffix) && allBytes(suffix, 1, suffix[0]) && take(suffix, size_t(suffix[0]) + 1, out);
}

bool oidTakeLengthPrefixed(vector<uint32_t>& suffix, vector<uint32_t>& out) {
    return lengthFits(suffix) && take(suffix, size_t(suffix[0]) + 1, out);
}
