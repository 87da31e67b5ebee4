#include "net/oid.h"

#include <stdio.h>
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

string joined(const vector<uint32_t>& oid, bool leadingDot) {
    string text;
    char number[16];
    for (size_t i = 0; i < oid.size(); ++i) {
        if (leadingDot || i)
            text.push_back('.');
        snprintf(number, sizeof number, "%u", unsigned(oid[i]));
        text.append(number);
    }
    return text;
}

}  // namespace

string oidToString(const vector<uint32_t>& oid) {
    return joined(oid, true);
}

string oidToDotted(const vector<uint32_t>& oid) {
    return joined(oid, false);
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
