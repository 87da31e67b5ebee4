#pragma once
// Convertors of values spread over several members of one object, each
// member with its own convertor at its byte offset from the value pointer:
// two or three members joined by a separator, a pair shown once when both
// agree, the first of alternative members, a fixed text for one special
// value, and a text computed by a function. Each factory answers a new
// convertor in a RefPtr. The event source of a composite is its members'
// sources combined.

#include "base/convertor.h"
#include "base/function.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

// "text 1<separator>text 2". A text is cut at the first separator (without
// one the second part is empty); valid when both parts are. Set when either
// member is; reset does nothing. Ordered by member 1, then member 2.
RefPtr<Convertor> createDoubleFieldConvertor(size_t offset1, const RefPtr<Convertor>& convertor1, size_t offset2,
                                             const RefPtr<Convertor>& convertor2, const string& separator);
// Three members: a double field whose second member is a double field of
// members 2 and 3 with the same separator.
RefPtr<Convertor> createTripleFieldConvertor(size_t offset1, const RefPtr<Convertor>& convertor1, size_t offset2,
                                             const RefPtr<Convertor>& convertor2, size_t offset3,
                                             const RefPtr<Convertor>& convertor3, const string& separator);
// Text 1 alone when both texts are equal, else "text 1<separator>text 2";
// a text without the separator goes to both members. reset resets both.
RefPtr<Convertor> createPairFieldConvertor(size_t offset1, const RefPtr<Convertor>& convertor1, size_t offset2,
                                           const RefPtr<Convertor>& convertor2, const string& separator);
// One value held in either of two members: a text that convertor 1 accepts
// goes to member 1, any other to member 2, and the other member is reset,
// so that the value is what was typed. Shown as text 1 while member 1 is
// set, else as text 2.
RefPtr<Convertor> createOrConvertor(size_t offset1, const RefPtr<Convertor>& convertor1, size_t offset2,
                                    const RefPtr<Convertor>& convertor2);
// The text of the first member that is set (empty when none); a text goes
// to the first member whose convertor accepts it and the other members are
// reset. reset resets every member. Ordered by text.
RefPtr<Convertor> createAlternativesConvertor(const vector<size_t>& offsets,
                                              const vector<RefPtr<Convertor>>& convertors);
// The text for the special u32 value, the inner convertor's text for any
// other. Display only; everything else is the inner convertor's.
RefPtr<Convertor> createSpecialValueConvertor(const RefPtr<Convertor>& inner, uint32_t special, const string& text);

typedef function<string(const void*)> ValueTextFunction;
typedef function<bool(const void*, const void*)> ValueOrderFunction;
// The function's text of the value. Display only; always set. Ordered by
// the order function, or by text without one.
RefPtr<Convertor> createFunctionConvertor(const ValueTextFunction& text, const ValueOrderFunction& order = nullptr);
