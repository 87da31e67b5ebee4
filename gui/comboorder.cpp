#include "gui/comboorder.h"

bool comboNameLess(const string& a, const string& b) {
    size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        signed char left = static_cast<signed char>(a[i]);
        signed char right = static_cast<signed char>(b[i]);
        if (left != right)
            return left < right;
    }
    return a.size() < b.size();
}

size_t comboInsertPosition(const vector<string>& names, const string& name) {
    size_t at = 0;
    while (at < names.size() && comboNameLess(names[at], name))
        ++at;
    return at;
}
