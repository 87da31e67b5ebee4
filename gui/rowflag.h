#pragma once
// One small indicator of a table row in its flags column: a letter such as
// "X" for a disabled object, or a 12-pixel state icon. Flags are shared and
// immutable; the objects of the data model hand them out (getFlags) and the
// flags cell draws them side by side.

#include "base/geometry.h"
#include "refcounted.h"
#include "text.h"

#include <stdint.h>

class DC;
class Icon;

class RowFlag : public RefCounted {
public:
    // Draws the flag at the cell's top-left when it fits and answers the
    // width used; 0 (nothing drawn) when it does not fit.
    virtual int draw(DC* dc, const Rect& cell) = 0;
    virtual string getName() = 0;
    virtual uint32_t getValue() = 0;
    // For the cell's tooltip.
    virtual string getDescription() = 0;
    // Null for letters.
    virtual Icon* getIcon() = 0;
};
