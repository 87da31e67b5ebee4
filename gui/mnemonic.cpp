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
