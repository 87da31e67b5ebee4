#pragma once
// Object identifiers as lists of u32 components: their text forms and the
// decoding of SNMP table indexes. An index suffix is the part of a table
// entry's OID after its column's OID. The `oidIndex*` functions read a
// whole suffix; the `oidTake*` functions consume a suffix from the front
// and move the components they take to `out` (replacing its contents), so
// that indexes of several parts read one after the other. Every function
// that returns false leaves both its arguments untouched.

#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

// "." before every component (".1.3.6.1"); empty for the empty OID.
string oidToString(const vector<uint32_t>& oid);
// Components joined with "." ("1.3.6.1"), from the component `from` on.
string oidToDotted(const vector<uint32_t>& oid, size_t from = 0);
// The same appended to `text`.
void appendOidDotted(string& text, const vector<uint32_t>& oid, size_t from);

// Exactly one component: its value.
bool oidIndexInt(const vector<uint32_t>& suffix, uint32_t& out);
// Exactly four components, each at most 255: the IPv4 address whose bytes
// in network order are the components (in memory, as the sockets keep it).
bool oidIndexIp(const vector<uint32_t>& suffix, uint32_t& out);
// Exactly n components, each at most 255: the text of those bytes.
bool oidIndexFixedString(const vector<uint32_t>& suffix, size_t n, string& out);
// A length L smaller than the number of components, then L components of
// at most 255: the text of those bytes. Components after them are ignored.
bool oidIndexString(const vector<uint32_t>& suffix, string& out);
// Exactly n components: all of them.
bool oidIndexAll(const vector<uint32_t>& suffix, size_t n, vector<uint32_t>& out);
// When the suffix is not empty and its first component is smaller than the
// number of components: all components after the first. Always true.
bool oidIndexRest(const vector<uint32_t>& suffix, vector<uint32_t>& out);

// At least n components: the first n.
bool oidTake(vector<uint32_t>& suffix, size_t n, vector<uint32_t>& out);
bool oidTakeOne(vector<uint32_t>& suffix, vector<uint32_t>& out);
// At least four components, the first four each at most 255.
bool oidTakeIp(vector<uint32_t>& suffix, vector<uint32_t>& out);
// At least n components, the first n each at most 255.
bool oidTakeBytes(vector<uint32_t>& suffix, size_t n, vector<uint32_t>& out);
// A length L smaller than the number of components and the L components
// after it each at most 255: takes the L + 1 components (length included).
bool oidTakeLengthPrefixedBytes(vector<uint32_t>& suffix, vector<uint32_t>& out);
// A length L smaller than the number of components: takes L + 1 components.
bool oidTakeLengthPrefixed(vector<uint32_t>& suffix, vector<uint32_t>& out);
