#include "client/framework/templatepopup.h"

#include <string.h>

TemplatePart::TemplatePart(bool variable, const string& text) : variable(variable) {
    if (variable)
        name = text;
    else
        shown = text;
}

vector<RefPtr<TemplatePart>> splitTemplate(const string& templateText) {
    vector<RefPtr<TemplatePart>> parts;
    const char* begin = templateText.c_str();
    const char* end = begin + templateText.size();
    const char* position = begin;
    for (;;) {
        const char* open = static_cast<const char*>(memchr(position, '[', size_t(end - position)));
        if (!open)
            break;
        const char* close = static_cast<const char*>(memchr(open + 1, ']', size_t(end - open - 1)));
        if (!close)
            break;
        if (open > position)
            parts.push_back(new TemplatePart(false, string(position, open)));
        parts.push_back(new TemplatePart(true, string(open + 1, close)));
        position = close + 1;
    }
    if (position < end)
        parts.push_back(new TemplatePart(false, string(position, end)));
    return parts;
}
