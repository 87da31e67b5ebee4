#include "common/sanitizeutf8.h"

#include "base/widestring.h"

string sanitizeUtf8(const string& text) {
    if (text.empty())
        return string();
    WideString wide(text);
    return wideToUtf8(wide.text, wide.length);
}
