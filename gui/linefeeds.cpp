#include "gui/linefeeds.h"

string withCarriageReturns(const string& text) {
    string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            shown += '\r';
        shown += text[i];
    }
    return shown;
}
