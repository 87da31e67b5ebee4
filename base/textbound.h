#pragma once
// A text from elsewhere (a name, an error an agent sends) kept to a bound
// before it is stored or shown: a name is drawn in every row it is in.

#include "core/text.h"

#include <stddef.h>

// The text itself when it has at most `most` bytes; else its first bytes,
// cut before a UTF-8 sequence they would split, and "...", `most` bytes at
// most in all.
string boundedText(const string& text, size_t most);
