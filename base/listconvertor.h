#pragma once
// The list convertor: a list member shown and parsed element by element
// through an element convertor, walked through a `ListAccessor`. Elements
// are separated by ", ", or by CR LF when multiline. With firstOnly only the
// first (non-empty) element is shown and only the first piece of a text is
// read; sorted shows the distinct non-empty element texts in text order.
// The empty text is the empty list.

#include "base/convertor.h"

class ListAccessor;

Convertor* createListConvertor(ListAccessor* accessor, Convertor* element, bool multiline = false,
                               bool firstOnly = false, bool sorted = false);
