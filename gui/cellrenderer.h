#pragma once
// What a table column knows about the values it shows: its cell renderer.
// A renderer draws the value of one row object into a cell, draws it again
// with cairo for printing, offers a tooltip when the value does not fit or
// has a longer form, gives the value's text (finding, copying, export),
// orders two row objects by the value (sorting) and names the event that
// fires when its texts change. Renderers are shared by reference count.
//
// The factories of the renderers are in gui/cellfactories.h.

#include "base/geometry.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "gui/windowref.h"

#include <stdint.h>

typedef struct _cairo cairo_t;

class BaseObject;
class DC;
class Dependee;
class IWindow;

class ICellRenderer : public RefCounted {
public:
    // Draws the value into the cell with the DC's font and text colour;
    // answers the width used.
    virtual int draw(DC* dc, BaseObject* object, int rowIndex, const Rect& cell) = 0;
    // Draws the value's text with cairo (printing); the cell is in the
    // context's units, and the context's font and colour are set.
    virtual void print(cairo_t* cr, BaseObject* object, int rowIndex, const Rect& cell) = 0;
    // A tooltip window for the point in the cell, or null (not retained for
    // the caller). The DC has the table's font.
    virtual RefPtr<IWindow> createCellTooltip(IWindow* parent, DC* dc, BaseObject* object, const Point& point,
                                       const Rect& cell) = 0;
    // The display text.
    virtual string getText(BaseObject* object) = 0;
    virtual string getTooltipText(BaseObject* object) = 0;
    // A strict weak order of row objects by this value.
    virtual bool less(BaseObject* first, BaseObject* second) = 0;
    // The same order three-way: below 0 when the first object comes first,
    // 0 when they compare alike.
    virtual int compare(BaseObject* first, BaseObject* second) {
        if (less(first, second))
            return -1;
        return less(second, first) ? 1 : 0;
    }
    // A digest of the value that places the object in that order: when an
    // object's digest is the one it had, it still compares alike against
    // every object (a text's digest is a 64-bit hash of it). False when the
    // renderer cannot tell: a table then checks a changed row against its
    // neighbours.
    virtual bool orderDigest(BaseObject* object, uint64_t& digest) { return false; }
    // Fires when texts of this renderer change (names of an enumeration...).
    // Borrowed.
    virtual Dependee* getChangeEvent() = 0;
    // The byte offset of the member shown; 0 when none.
    virtual uint32_t getMemberOffset() = 0;
};
