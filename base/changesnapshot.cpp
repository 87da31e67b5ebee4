#include "base/changesnapshot.h"

#include <string.h>

void ChangeSnapshot::append(const string& raw) {
    bytes.append(raw);
    ends.push_back(bytes.size());
}

void ChangeSnapshot::resize(size_t count) {
    size_t total = ends.empty() ? 0 : ends.back();
    if (count < ends.size())
        bytes.resize(count ? ends[count - 1] : 0);
    ends.resize(count, total);
}

bool ChangeSnapshot::equals(size_t index, const string& raw) const {
    size_t begin = beginOf(index);
    size_t length = ends[index] - begin;
    return length == raw.size() && (!length || memcmp(bytes.begin() + begin, raw.begin(), length) == 0);
}

void ChangeSnapshot::set(size_t index, const string& raw) {
    size_t begin = beginOf(index);
    size_t length = ends[index] - begin;
    if (length == raw.size()) {
        if (length)
            memcpy(bytes.begin() + begin, raw.begin(), length);
        return;
    }
    bytes.replace(begin, length, raw);
    // Every later entry moves by the difference.
    size_t count = ends.size();
    for (size_t i = index; i < count; ++i)
        ends[i] = ends[i] - length + raw.size();
}

string ChangeSnapshot::entry(size_t index) const {
    size_t begin = beginOf(index);
    return string(bytes.begin() + begin, ends[index] - begin);
}
