#include "base/addresstext.h"

#include "base/ipaddress.h"
#include "base/macvendornames.h"
#include "base/numbertext.h"

#include <stdio.h>
#include <string.h>

uint32_t ipToHostOrder(uint32_t network) {
    unsigned char bytes[4];
    memcpy(bytes, &network, 4);
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

uint32_t ipToNetworkOrder(uint32_t host) {
    unsigned char bytes[4] = {(unsigned char)(host >> 24), (unsigned char)(host >> 16), (unsigned char)(host >> 8),
                              (unsigned char)host};
    uint32_t network;
    memcpy(&network, bytes, 4);
    return network;
}

bool parseIpAddress(const char* first, const char* last, uint32_t& address) {
    uint32_t parts[4];
    int count = 0;
    const char* at = first;
    for (;;) {
        if (count == 4)
            return false;
        const char* end = at;
        while (end < last && *end != '.')
            ++end;
        uint32_t part;
        if (!parseUnsigned32(at, end, 0, part) || part > 255)
            return false;
        parts[count++] = part;
        if (end == last)
            break;
        at = end + 1;
    }
    uint32_t host = parts[count - 1];
    for (int i = 0; i < count - 1; ++i)
        host |= parts[i] << (24 - 8 * i);
    address = ipToNetworkOrder(host);
    return true;
}

bool parseIpAddress(const string& text, uint32_t& address) {
    return parseIpAddress(text.begin(), text.end(), address);
}

namespace {

uint32_t maskOfLength(uint32_t length) {
    return length == 0 ? 0 : 0xFFFFFFFFu << (32 - length);
}

// The prefix length of a contiguous mask in host order, else -1.
int prefixLength(uint32_t hostMask) {
    int ones = 0;
    while (ones < 32 && (hostMask & (0x80000000u >> ones)))
        ++ones;
    return hostMask == maskOfLength(uint32_t(ones)) ? ones : -1;
}

}  // namespace

string formatNetmask(uint32_t mask) {
    int length = prefixLength(ipToHostOrder(mask));
    if (length < 0)
        return string();
    return intToString(length);
}

bool parseNetmask(const char* first, const char* last, uint32_t& mask) {
    uint32_t length;
    if (parseUnsigned32(first, last, 10, length) && length <= 32) {
        mask = ipToNetworkOrder(maskOfLength(length));
        return true;
    }
    uint32_t dotted;
    if (!parseIpAddress(first, last, dotted) || prefixLength(ipToHostOrder(dotted)) < 0)
        return false;
    mask = dotted;
    return true;
}

bool parseNetmask(const string& text, uint32_t& mask) {
    return parseNetmask(text.begin(), text.end(), mask);
}

string formatNetworkAddress(uint32_t address, uint32_t mask) {
    return ipToString(address) + "/" + formatNetmask(mask);
}

bool parseNetworkAddress(const string& text, uint32_t& address, uint32_t& mask) {
    size_t slash = text.find('/');
    if (slash == string::npos || slash + 1 == text.size())
        return false;
    uint32_t readAddress, readMask;
    if (!parseIpAddress(text.begin(), text.begin() + slash, readAddress) ||
        !parseNetmask(text.begin() + slash + 1, text.end(), readMask))
        return false;
    address = readAddress;
    mask = readMask;
    return true;
}

string formatIpRange(uint32_t first, uint32_t last) {
    if (first == last)
        return ipToString(first);
    uint32_t low = ipToHostOrder(first);
    uint32_t high = ipToHostOrder(last);
    for (int bits = 1; bits <= 32; ++bits) {
        uint32_t hostMask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        if (low & hostMask)
            break;
        if (high == (low | hostMask))
            return formatNetworkAddress(first, ipToNetworkOrder(~hostMask));
    }
    return ipToString(first) + "-" + ipToString(last);
}

bool parseIpRange(const string& text, bool exact, uint32_t& first, uint32_t& last) {
    if (text.find('/') != string::npos) {
        uint32_t address, mask;
        if (!parseNetworkAddress(text, address, mask))
            return false;
        if (exact && (address & ~mask))
            return false;
        first = address & mask;
        last = first | ~mask;
        return true;
    }
    size_t dash = text.find('-');
    if (dash == string::npos) {
        uint32_t address;
        if (!parseIpAddress(text, address))
            return false;
        first = last = address;
        return true;
    }
    uint32_t low, high;
    if (!parseIpAddress(text.begin(), text.begin() + dash, low) ||
        !parseIpAddress(text.begin() + dash + 1, text.end(), high))
        return false;
    first = low;
    last = high;
    return true;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

string formatMacAddress(const vector<unsigned char>& bytes) {
    if (bytes.size() != 6)
        return "XX:XX:XX:XX:XX:XX";
    return formatPhysAddress(bytes.data(), bytes.size());
}

bool parseMacAddress(const string& text, vector<unsigned char>& bytes) {
    vector<unsigned char> read;
    bool afterByte = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        int digit = hexDigit(c);
        if (digit >= 0) {
            if (read.size() == 6)
                return false;
            int next = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
            if (next >= 0) {
                digit = digit << 4 | next;
                ++i;
            }
            read.push_back((unsigned char)digit);
            afterByte = true;
        } else if (c == ' ') {
            afterByte = false;
        } else if (c == ':' && afterByte) {
            afterByte = false;
        } else {
            return false;
        }
    }
    if (text.empty())
        read.resize(6, 0);
    if (read.size() != 6)
        return false;
    bytes.swap(read);
    return true;
}

string formatPhysAddress(const unsigned char* bytes, size_t count) {
    string text;
    for (size_t i = 0; i < count; ++i) {
        char pair[4];
        snprintf(pair, sizeof pair, "%02X", bytes[i]);
        if (i)
            text += ':';
        text += pair;
    }
    return text;
}

bool parsePhysAddress(const string& text, vector<unsigned char>& bytes) {
    vector<unsigned char> read;
    size_t i = 0;
    while (i < text.size()) {
        if (i && text[i++] != ':')
            return false;
        if (i + 2 > text.size())
            return false;
        int high = hexDigit(text[i]);
        int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        read.push_back((unsigned char)(high << 4 | low));
        i += 2;
    }
    bytes.swap(read);
    return true;
}

string stripSpaces(const string& text) {
    string stripped;
    for (char c : text)
        if (c != ' ')
            stripped += c;
    return stripped;
}

string formatMacWithManufacturer(const vector<unsigned char>& bytes) {
    string name = bytes.size() == 6 ? macManufacturer(bytes.data(), bytes.size()) : string("unknown");
    name = stripSpaces(name);
    if (name.size() > 10) {
        // Not inside a UTF-8 sequence.
        size_t cut = 10;
        while (cut > 0 && (name[cut] & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    if (name.empty())
        return formatMacAddress(bytes);
    if (bytes.size() != 6)
        return name;
    char tail[16];
    snprintf(tail, sizeof tail, ":%2.2X:%2.2X:%2.2X", bytes[3], bytes[4], bytes[5]);
    return name + tail;
}
