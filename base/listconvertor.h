#pragma once
// The list convertor: a list member shown and parsed element by element
// through an element convertor, walked through a `ListAccessor`. Elements
// are separated by ", ", or by CR LF when multiline. With firstOnly only the
// first (non-empty) element is shown and only the first piece of a text is
// read; sorted shows the distinct non-empty element texts in text order.
// The empty text is the empty list.

#include "base/convertor.h"
#include "core/refptr.h"

class ListAccessor;

// How the list shows: ListArgs().multiline(), ListArgs().firstOnly().
struct ListArgs {
    ListArgs& multiline(bool lines = true) {
        isMultiline = lines;
        return *this;
    }
    ListArgs& firstOnly(bool first = true) {
        isFirstOnly = first;
        return *this;
    }
    ListArgs& sorted(bool sort = true) {
        isSorted = sort;
        return *this;
    }

    bool isMultiline = false;
    bool isFirstOnly = false;
    bool isSorted = false;
};

RefPtr<Convertor> createListConvertor(const RefPtr<ListAccessor>& accessor, const RefPtr<Convertor>& element,
                                      const ListArgs& args = ListArgs());
