#pragma once
// The one path every text takes before it is drawn or measured: what the
// text shaping layer (gui/textshaping.h) and, without the isolates
// (platformText), the platform's own controls (window titles) are given. Names, notes and cells come from anywhere, so:
// - bytes that are no valid UTF-8 become U+FFFD (cairo and Pango refuse
//   such text, and cairo marks its context failed for good);
// - the formatting controls of bidirectional text (U+202A-U+202E, the
//   isolates U+2066-U+2069, the marks U+200E, U+200F and U+061C) are shown,
//   not obeyed: each becomes a visible "<U+202E>", so that "evil<RLO>exe.txt"
//   never reads as "evilexe.txt" turned around. Only a first-strong isolate
//   (U+2068) with its closing U+2069 is kept: what it encloses takes the
//   direction of its own first letter, as a line of its own would, and no
//   longer reorders the text around it (isolatedName);
// - a tab becomes a blank, other control characters (C0, DEL, C1) U+FFFD.
// Everything else (joiners, variation selectors, every script) is kept.

#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

// The text as above; the text itself (no copy made) when nothing changes.
string displayText(const string& text);
// True when displayText would change nothing.
bool isDisplayText(const char* text, size_t length);
// True for the formatting controls of bidirectional text listed above.
bool isBidiControl(uint32_t codePoint);
// For each byte offset of the text (and its end), the byte offset where
// its character's display form starts in displayText(text).
void displayOffsets(const string& text, vector<uint32_t>& offsets);
// A name to be joined with other text ("label - value", a title, a status
// line): its display form enclosed in U+2068 ... U+2069, so that a
// right-to-left name keeps its direction inside and the text around it
// stays in its own order.
string isolatedName(const string& name);
// A text the platform draws itself (a window's title): its display form
// without the first-strong isolates and their pops, for which the
// platform's fonts have no glyph (they showed as boxes around each name);
// the other controls stay shown as displayText shows them.
string platformText(const string& text);
// How many first-strong isolates of the text no pop closes: a text cut
// inside an isolated name (ellipsized, wrapped) closes them itself.
size_t openIsolates(const string& text);
// The pop that closes a first-strong isolate, and the isolate, in UTF-8.
extern const char popIsolateText[];
extern const char firstStrongIsolateText[];
