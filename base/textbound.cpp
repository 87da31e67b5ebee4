#include "base/textbound.h"

string boundedText(const string& text, size_t most) {
    if (text.size() <= most)
        return text;
    size_t cut = most > 3 ? most - 3 : 0;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "...";
}
