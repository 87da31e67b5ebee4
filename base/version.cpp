#include "base/version.h"

#include <stdio.h>
#include <string.h>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a decimal number after optional white space. Answers false when no
// digit follows (the position is then left alone), when a sign stands before
// the digits, or when the number is above 255: each one fills one byte, and a
// larger one would run into its neighbour.
bool readNumber(const char*& position, unsigned& value, bool& consumed) {
    const char* at = position;
    while (isBlank(*at))
        ++at;
    consumed = false;
    value = 0;
    if (*at < '0' || *at > '9')
        return *at != '+' && *at != '-';
    while (*at >= '0' && *at <= '9') {
        value = value * 10 + unsigned(*at - '0');
        if (value > 255)
            return false;
        ++at;
    }
    consumed = true;
    position = at;
    return true;
}

bool startsWith(const char* text, const char* prefix, size_t length) {
    return strncmp(text, prefix, length) == 0;
}

}  // namespace

uint32_t parseVersion(const char* text) {
    if (!text)
        return 0;
    const char* at = text;
    unsigned major, minor, number = 0;
    bool consumed;
    // The major number may be empty (".7" is 0.7), the others may not.
    if (!readNumber(at, major, consumed) || *at != '.')
        return 0;
    ++at;
    if (!readNumber(at, minor, consumed) || !consumed)
        return 0;
    bool third = false;
    if (*at == '.') {
        ++at;
        if (!readNumber(at, number, consumed) || !consumed)
            return 0;
        third = true;
    }

    unsigned kind = 'f';
    if (*at) {
        if (startsWith(at, "test", 4)) {
            if (at[4])
                return 0;
            number |= 0x80;
            at += 4;
        } else {
            static const struct {
                const char* suffix;
                size_t length;
                char kind;
            } suffixes[] = {{"alpha", 5, 'a'}, {"beta", 4, 'b'}, {"rc", 2, 'c'}, {"final", 5, 'f'}};
            bool matched = false;
            for (const auto& suffix : suffixes) {
                if (startsWith(at, suffix.suffix, suffix.length)) {
                    kind = unsigned(suffix.kind);
                    at += suffix.length;
                    matched = true;
                    break;
                }
            }
            if (!matched)
                return 0;
            if (*at) {
                if (third)
                    return 0;
                if (!readNumber(at, number, consumed) || !consumed || *at)
                    return 0;
            }
        }
    }
    return uint32_t(major) << 24 | uint32_t(minor) << 16 | uint32_t(kind) << 8 | number;
}

string formatVersion(uint32_t version) {
    unsigned major = version >> 24;
    unsigned minor = (version >> 16) & 0xFF;
    unsigned kind = (version >> 8) & 0xFF;
    unsigned number = version & 0xFF;
    char text[80];
    if (kind == 'f') {
        if (number)
            snprintf(text, sizeof text, "%u.%u.%u", major, minor, number);
        else
            snprintf(text, sizeof text, "%u.%u", major, minor);
    } else {
        const char* suffix = kind == 'a' ? "alpha" : kind == 'b' ? "beta" : kind == 'c' ? "rc" : "";
        if (number)
            snprintf(text, sizeof text, "%u.%u%s%u", major, minor, suffix, number);
        else
            snprintf(text, sizeof text, "%u.%u%s", major, minor, suffix);
    }
    return string(text);
}
