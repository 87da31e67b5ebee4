#pragma once
// Line breaks of shown text. A text from anywhere (a name, a popup, a note)
// breaks its lines at a line feed, with or without a carriage return before
// it; the platform's multi-line edit breaks them only at the pair.

#include "core/text.h"
#include "core/vector.h"

// The text with a carriage return put before every line feed that has none.
string withCarriageReturns(const string& text);
// The lines of the text, without their line ends: a line feed ends a line,
// and so does a carriage return and line feed pair. A lone carriage return
// stays in its line.
vector<string> splitLines(const string& text);
// The text for a one-line row (a table's cell): each line end (a line feed,
// a carriage return and line feed pair, a lone carriage return) becomes the
// return mark U+21B5, so that the lines read apart and nothing shows as an
// unknown character.
string onOneLine(const string& text);
