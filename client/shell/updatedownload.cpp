#include "client/shell/updatedownload.h"

#include "base/formatstring.h"

#include <string.h>

bool isUpdateVersion(const string& version) {
    if (version.empty() || version.size() > 32)
        return false;
    for (char c : version)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    return true;
}

string updateRequest(const string& host, const string& version) {
    return "GET /zorvanix/" + version + "/vesk-" + version + ".tgz HTTP/1.1\r\nHost: " + host +
           "\r\nUser-Agent: Vesk\r\n\r\n";
}

uint32_t percentOf(uint64_t done, uint64_t total) {
    if (total == 0)
        return 0;
    if (done >= total)
        return 100;
    // done x 100 needs up to 71 bits.
    return uint32_t((unsigned __int128)done * 100 / total);
}

UpdateReply::UpdateReply(const BodyOutput& output, uint64_t lengthLimit)
    : output(output), limit(lengthLimit), current(readingHeader), length(0), bodySize(0) {}

uint32_t UpdateReply::percent() const {
    return percentOf(bodySize, length);
}

UpdateReply::State UpdateReply::fail(const char* reason) {
    why = reason;
    current = unusable;
    return current;
}

UpdateReply::State UpdateReply::feed(const unsigned char* bytes, size_t size) {
    const char* text = reinterpret_cast<const char*>(bytes);
    if (current == readingBody)
        return takeBody(text, size);
    if (current != readingHeader)
        return current;
    pending.append(text, size);
    size_t end = pending.find("\r\n\r\n");
    if (end == string::npos) {
        if (pending.size() > headerLimit)
            return fail("the reply header has no end");
        return current;
    }
    headerText = pending.substr(0, end);
    for (char& c : headerText)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    string rest = pending.substr(end + 4);
    pending.clear();

    // "http/1.x 200 ..." and nothing else is a package.
    size_t lineEnd = headerText.find("\r\n");
    string statusLine = headerText.substr(0, lineEnd);
    if (statusLine.size() < 12 || strncmp(statusLine.c_str(), "http/1.", 7) != 0 || statusLine[8] != ' ')
        return fail("the reply is not HTTP");
    if (strncmp(statusLine.c_str() + 9, "200", 3) != 0 || (statusLine.size() > 12 && statusLine[12] != ' '))
        return fail("the reply's status is not 200");

    // The length header: a line of its own (not a part of another name).
    size_t at = headerText.find("\r\ncontent-length:");
    if (at == string::npos)
        return fail("the reply has no length");
    const char* digits = headerText.c_str() + at + 17;
    while (*digits == ' ' || *digits == '\t')
        ++digits;
    uint64_t value = 0;
    const char* p = digits;
    for (; *p >= '0' && *p <= '9'; ++p) {
        unsigned digit = unsigned(*p - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return fail("the reply's length is too large");
        value = value * 10 + digit;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (p == digits || (*p != 0 && *p != '\r'))
        return fail("the reply's length is not a number");
    if (value == 0)
        return fail("the reply's length is 0");
    if (value > limit)
        return fail("the reply's length is above the limit");
    length = value;
    current = readingBody;
    return takeBody(rest.c_str(), rest.size());
}

UpdateReply::State UpdateReply::takeBody(const char* bytes, size_t size) {
    uint64_t room = length - bodySize;
    size_t taken = size_t(size < room ? size : room);
    if (taken > 0 && !output(bytes, taken)) {
        current = stopped;
        return current;
    }
    bodySize += taken;
    if (bodySize >= length)
        current = complete;
    return current;
}
