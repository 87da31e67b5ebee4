#include "base/xmlescape.h"

namespace {

const char hexDigits[] = "0123456789abcdef";

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

}  // namespace

string escapeXmlText(const string& text) {
    string result;
    result.reserve(text.size());
    for (char character : text) {
        unsigned char byte = (unsigned char)character;
        switch (byte) {
        case '<':
            result.append("&lt;", 4);
            break;
        case '>':
            result.append("&gt;", 4);
            break;
        case '&':
            result.append("&amp;", 5);
            break;
        case '"':
            result.append("&quot;", 6);
            break;
        case '\\':
            result.append("\\\\", 2);
            break;
        default:
            if (byte < 0x20 || byte > 0x7E) {
                char escaped[3] = {'\\', hexDigits[byte >> 4], hexDigits[byte & 0xF]};
                result.append(escaped, 3);
            } else {
                result.push_back(character);
            }
        }
    }
    return result;
}

bool unescapeXmlText(const string& text, string& result) {
    result.clear();
    result.reserve(text.size());
    const char* at = text.begin();
    const char* end = text.end();
    while (at != end) {
        if (*at != '\\') {
            result.push_back(*at++);
            continue;
        }
        ++at;
        if (at == end)
            return false;
        if (*at == '\\') {
            result.push_back('\\');
            ++at;
            continue;
        }
        if (end - at < 2)
            return false;
        int high = hexValue(at[0]);
        int low = hexValue(at[1]);
        if (high < 0 || low < 0)
            return false;
        result.push_back(char(high << 4 | low));
        at += 2;
    }
    return true;
}
