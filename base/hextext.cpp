#include "base/hextext.h"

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

string toHex(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789ABCDEF";
    string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

bool parseHex(const string& text, vector<unsigned char>& bytes) {
    if (text.size() % 2)
        return false;
    vector<unsigned char> read;
    read.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = hexDigit(text[i]);
        int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        read.push_back((unsigned char)(high << 4 | low));
    }
    bytes.swap(read);
    return true;
}
