#include "base/escapedtext.h"

#include <stdio.h>

string escapeText(const string& text) {
    string escaped;
    for (char c : text) {
        unsigned char byte = (unsigned char)c;
        switch (byte) {
        case 0:
            escaped += "\\0";
            break;
        case 7:
            escaped += "\\a";
            break;
        case 8:
            escaped += "\\b";
            break;
        case 9:
            escaped += "\\t";
            break;
        case 10:
            escaped += "\\n";
            break;
        case 11:
            escaped += "\\v";
            break;
        case 12:
            escaped += "\\f";
            break;
        case 13:
            escaped += "\\r";
            break;
        case '\\':
            escaped += "\\\\";
            break;
        default:
            if (byte >= 32 && byte <= 126) {
                escaped += c;
            } else {
                char hex[8];
                snprintf(hex, sizeof hex, "\\x%02x", byte);
                escaped += hex;
            }
        }
    }
    return escaped;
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

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

}  // namespace

bool unescapeText(const string& text, string& result) {
    string read;
    size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        char c = text[i];
        if (c != '\\') {
            read += c;
            continue;
        }
        if (++i == size)
            return false;
        char code = text[i];
        switch (code) {
        case '0':
            read += '\0';
            break;
        case '1':
        case '2':
            if (i + 2 >= size || !isOctal(text[i + 1]) || !isOctal(text[i + 2]))
                return false;
            read += char((code - '0') * 64 + (text[i + 1] - '0') * 8 + (text[i + 2] - '0'));
            i += 2;
            break;
        case '\\':
            read += '\\';
            break;
        case 'a':
            read += '\a';
            break;
        case 'b':
            read += '\b';
            break;
        case 'f':
            read += '\f';
            break;
        case 'n':
            read += '\n';
            break;
        case 'r':
            read += '\r';
            break;
        case 't':
            read += '\t';
            break;
        case 'v':
            read += '\v';
            break;
        case 'x': {
            int high = i + 1 < size ? hexDigit(text[i + 1]) : -1;
            int low = i + 2 < size ? hexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return false;
            read += char(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    result.swap(read);
    return true;
}
