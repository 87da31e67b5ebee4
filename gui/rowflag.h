#pragma once
// The small indicators of a table row's flags column: a single letter ("X"
// for a disabled object) or a 12-pixel state icon. A flag is shared and
// never changes; it draws itself at a cell's top-left and names itself for
// the cell's tooltip. Flags are made once per kind and kept for the life of
// the process by whoever hands them out.

#include "base/geometry.h"
#include "core/refcounted.h"
#include "core/text.h"
#include "core/vector.h"
#include "core/refptr.h"

#include <stdint.h>

class DC;
class Icon;

class RowFlag : public RefCounted {
public:
    // Draws at the cell's top-left when the flag fits; answers the width
    // used, 0 when it does not fit (nothing drawn then).
    virtual int draw(DC* dc, const Rect& cell) = 0;
    virtual string getName() = 0;
    virtual uint32_t getValue() = 0;
    virtual string getDescription() = 0;
    // Null for letters.
    virtual Icon* getIcon() = 0;
};

// A letter (0: none) in the DC's font. Its description is the letter, " - "
// and the name; the bare letter without a name; empty without a letter.
RefPtr<RowFlag> createLetterFlag(char letter, const char* name, const uint32_t& value);
// An icon drawn at its own size when the cell is at least `width` wide
// (callers pass 12); never drawn in part. Its value is 0.
RefPtr<RowFlag> createIconFlag(Icon* icon, int width, const char* name);

// Draws the flags from the cell's left, each after the one before, until the
// cell is full; answers the width used.
int drawRowFlags(DC* dc, const vector<RowFlag*>& flags, const Rect& cell);
// The non-empty descriptions joined by ", ".
string describeRowFlags(const vector<RowFlag*>& flags);
// Element by element by identity; a prefix orders first.
bool rowFlagsLess(const vector<RowFlag*>& first, const vector<RowFlag*>& second);
