#pragma once
// `Convertor`: one kind of value turned into text and back. A convertor
// never holds the value: every operation is given a pointer to it (an object
// member, a local, a list element), so one shared instance serves any number
// of properties, views and table columns at once.
//
// The text of a value is a file format too (copy and paste, XML export), so
// a kind that parses reads back exactly what it writes. Views call isValid
// first and fromString only for an accepted text; fromString of a rejected
// text stores whatever the kind's lenient reading gives, and callers must
// not rely on it.

#include "core/refcounted.h"
#include "core/text.h"

#include <stdint.h>

class Dependee;

class Convertor : public RefCounted {
public:
    // Display text of the value. Base: the empty text.
    virtual string toString(const void* value);
    // Stores the value the text denotes. Base: nothing.
    virtual void fromString(void* value, const string& text);
    // Whether the text denotes a value of the kind (syntax and range). Base:
    // false, so a display-only kind rejects every text.
    virtual bool isValid(const string& text);
    // Whether the value differs from the kind's unset value. Base: true.
    virtual bool isSet(const void* value);
    // Stores the kind's unset value. Base: nothing.
    virtual void reset(void* value);
    // Pulls a typed number into the accepted range, rewriting the text; true
    // when it changed. Base: false.
    virtual bool normalize(string& text);
    // Noun phrase of what is accepted, put into the error message of a
    // rejected edit and logged for a rejected import.
    virtual string describe();
    // Fires when texts may have changed although the value did not. Borrowed;
    // base: the process-wide source that never fires.
    virtual Dependee* getDependee();
    // Strict weak order of two values (table columns sort with it). Base: by
    // text, byte-wise.
    virtual bool less(const void* first, const void* second);
    // The same order as `less`, three-way: below 0 when the first value
    // comes first, 0 when they compare alike. A sort asks once where `less`
    // is asked twice to tell an order from a tie. Base: from `less`.
    virtual int compare(const void* first, const void* second);
    // A digest of the value as `less` orders it: two values of equal digest
    // compare alike against every value (numbers are their own digest, a
    // text's is a 64-bit hash of its bytes). Lets a table keep a changed row
    // in place without comparing it with others. False when the kind cannot
    // tell (the base).
    virtual bool orderDigest(const void* value, uint64_t& digest);
};
