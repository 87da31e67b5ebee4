#include "gui/mnemonic.h"

Mnemonic parseMnemonic(const string& caption) {
    Mnemonic result;
    size_t size = caption.size();
    for (size_t i = 0; i < size; ++i) {
        char c = caption[i];
        if (c != '&' || i + 1 == size) {
            result.shown += c;
            continue;
        }
        char next = caption[i + 1];
        if (next == '&') {
            result.shown += '&';
            ++i;
            continue;
        }
        bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
        bool digit = next >= '0' && next <= '9';
        if (!letter && !digit) {
            result.shown += c;
            continue;
        }
        if (!result.key) {
            result.marked = result.shown.size();
            result.key = uint32_t(next >= 'a' && next <= 'z' ? next - 'a' + 'A' : next);
        }
    }
    return result;
}

namespace {

uint32_t mnemonicKeyOf(char c) {
    if (c >= 'a' && c <= 'z')
        return uint32_t(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return uint32_t(c);
    return 0;
}

}  // namespace

string escapeMnemonic(const string& shown) {
    string caption;
    for (char c : shown) {
        if (c == '&')
            caption += '&';
        caption += c;
    }
    return caption;
}

string withFreeMnemonic(const string& caption, MnemonicKeys& taken) {
    Mnemonic parsed = parseMnemonic(caption);
    if (parsed.key) {
        taken.add(parsed.key);
        return caption;
    }
    const string& shown = parsed.shown;
    size_t size = shown.size();
    size_t chosen = string::npos;
    // Word starts first, then any letter or digit.
    for (int pass = 0; pass < 2 && chosen == string::npos; ++pass) {
        for (size_t i = 0; i < size; ++i) {
            uint32_t key = mnemonicKeyOf(shown[i]);
            // A byte of a multi-byte character belongs to its word.
            bool wordStart = i == 0 ||
                             (mnemonicKeyOf(shown[i - 1]) == 0 && (unsigned char)shown[i - 1] < 0x80);
            if (key && (pass == 1 || wordStart) && !taken.has(key)) {
                chosen = i;
                break;
            }
        }
    }
    if (chosen == string::npos)
        return caption;
    taken.add(mnemonicKeyOf(shown[chosen]));
    string marked;
    for (size_t i = 0; i < size; ++i) {
        if (i == chosen)
            marked += '&';
        if (shown[i] == '&')
            marked += '&';
        marked += shown[i];
    }
    return marked;
}
