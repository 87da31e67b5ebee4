#include "net/hostsfile.h"

#include "base/ipaddress.h"
#include "core/platform/platform.h"

const char* const hostsFilePath = "/etc/hosts";

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The field equals the name, without regard to case or a trailing dot on
// either.
bool sameName(const char* field, size_t length, const string& name) {
    size_t wanted = name.size();
    if (wanted && name[wanted - 1] == '.')
        --wanted;
    if (length && field[length - 1] == '.')
        --length;
    if (!wanted || length != wanted)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (lower(field[i]) != lower(name[i]))
            return false;
    return true;
}

bool endsWithLocalhost(const string& name) {
    static const char suffix[] = "localhost";
    size_t length = name.size();
    if (length && name[length - 1] == '.')
        --length;
    const size_t suffixLength = sizeof suffix - 1;
    if (length < suffixLength || !sameName(name.c_str() + length - suffixLength, suffixLength, string(suffix)))
        return false;
    return length == suffixLength || name[length - suffixLength - 1] == '.';
}

}  // namespace

bool findHostsAddress(const char* text, size_t size, const string& name, uint32_t& address) {
    const char* end = text + size;
    for (const char* line = text; line < end;) {
        const char* lineEnd = line;
        while (lineEnd < end && *lineEnd != '\n')
            ++lineEnd;
        const char* stop = line;
        while (stop < lineEnd && *stop != '#')
            ++stop;
        // The fields of the line: an address, then its names.
        bool first = true;
        bool usable = false;
        uint32_t lineAddress = 0;
        for (const char* at = line; at < stop;) {
            while (at < stop && isBlank(*at))
                ++at;
            const char* fieldEnd = at;
            while (fieldEnd < stop && !isBlank(*fieldEnd))
                ++fieldEnd;
            if (fieldEnd == at)
                break;
            if (first) {
                usable = parseDottedIpv4(at, size_t(fieldEnd - at), lineAddress);
                first = false;
                if (!usable)
                    break;
            } else if (sameName(at, size_t(fieldEnd - at), name)) {
                address = lineAddress;
                return true;
            }
            at = fieldEnd;
        }
        line = lineEnd < end ? lineEnd + 1 : end;
    }
    return false;
}

bool lookupHostsFile(const string& name, uint32_t& address, const char* path) {
    platform::FileDescriptor file =
        platform::fileOpen(path, platform::fileReadAccess | platform::fileBinary | platform::fileHostPath);
    if (file != platform::invalidFile) {
        string text;
        char block[4096];
        long read;
        while (text.size() < hostsFileLimit && (read = platform::fileRead(file, block, sizeof block)) > 0)
            text.append(block, size_t(read));
        platform::fileClose(file);
        if (text.size() > hostsFileLimit)
            text.resize(hostsFileLimit);
        if (findHostsAddress(text.c_str(), text.size(), name, address))
            return true;
    }
    if (endsWithLocalhost(name)) {
        static const char loopback[] = "127.0.0.1";
        return parseDottedIpv4(loopback, sizeof loopback - 1, address);
    }
    return false;
}
