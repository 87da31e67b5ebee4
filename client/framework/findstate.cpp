#include "client/framework/findstate.h"

#include "base/enum.h"

#include <string.h>

namespace {

char lowerAscii(char character) {
    return character >= 'A' && character <= 'Z' ? char(character - 'A' + 'a') : character;
}

}  // namespace

IEnum* findStatusNames() {
    return getEnum(findStatusChoices);
}

bool matches(const FindState& state, const string& text) {
    const string& what = state.what;
    if (what.empty())
        return true;
    if (state.caseSensitive)
        return text.find(what) != string::npos;
    if (what.size() > text.size())
        return false;
    size_t last = text.size() - what.size();
    for (size_t start = 0; start <= last; ++start) {
        size_t at = 0;
        while (at < what.size() && lowerAscii(text[start + at]) == lowerAscii(what[at]))
            ++at;
        if (at == what.size())
            return true;
    }
    return false;
}
