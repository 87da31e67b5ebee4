#include "core/shellsort.h"

#include <stddef.h>

namespace {

// Largest first; the zero ends the walk.
const uint32_t gaps[] = {436692, 198496, 90225, 41011, 18641, 8473, 3851, 1750, 701, 301, 132, 57, 23, 10, 4, 1, 0};

template <class Before>
void sortWithGaps(uint32_t* values, size_t count, const Before& before) {
    for (const uint32_t* gap = gaps; *gap; ++gap) {
        size_t h = *gap;
        if (h >= count)
            continue;
        for (size_t i = h; i < count; ++i) {
            uint32_t value = values[i];
            size_t j = i;
            while (j >= h && before(value, values[j - h])) {
                values[j] = values[j - h];
                j -= h;
            }
            values[j] = value;
        }
    }
}

}  // namespace

void shellSort(uint32_t* first, uint32_t* last) {
    sortWithGaps(first, size_t(last - first), [](uint32_t a, uint32_t b) { return a < b; });
}

void shellSortBy(uint32_t* first, uint32_t* last, const SortComparator& comparator) {
    sortWithGaps(first, size_t(last - first),
                 [&comparator](uint32_t a, uint32_t b) { return comparator.before(a, b); });
}
