#pragma once
// The cell renderers of table columns. Most read one member of the row
// object at a fixed byte offset and show it through a Convertor; the rest
// draw the row's flags, a bar, the row number of the order column, or
// another renderer's value under a condition or joined with a second one.
// Every factory answers a new renderer, owned by the caller.
//
// Renderers of the data model's choice and rate convertors live above the
// toolkit (client/framework/modelcells.h).

#include "base/convertor.h"
#include "base/function.h"
#include "gui/cellrenderer.h"
#include "core/refptr.h"

#include <stdint.h>

class IEnum;

// The tooltip a member cell asks for first: given the table's window and
// the member, a tooltip window or null (then the cell decides as usual).
typedef function<RefPtr<IWindow>(IWindow* parent, const void* member)> CellTooltipCallback;

// The options of a member cell, the defaults left out: its tooltip's own
// convertor (the display convertor's text when none), right alignment (for
// numbers), a callback asked first for the tooltip.
//
//     createMemberCell(offset, size.get(), MemberCellArgs().rightAligned())
struct MemberCellArgs {
    MemberCellArgs& tooltip(const RefPtr<Convertor>& convertor) {
        tooltipConvertor = convertor;
        return *this;
    }
    MemberCellArgs& rightAligned(bool right = true) {
        leftAlign = !right;
        return *this;
    }
    MemberCellArgs& tooltipCallback(const CellTooltipCallback& callback) {
        callbackFirst = callback;
        return *this;
    }

    RefPtr<Convertor> tooltipConvertor;
    bool leftAlign = true;
    CellTooltipCallback callbackFirst;
};

// The member through `display`, left-aligned unless the arguments say.
RefPtr<ICellRenderer> createMemberCell(uint32_t offset, const RefPtr<Convertor>& display,
                                       const MemberCellArgs& args = MemberCellArgs());
// A string, left.
RefPtr<ICellRenderer> createTextCell(uint32_t offset);
// A vector<string> joined by ", ", left.
RefPtr<ICellRenderer> createStringListCell(uint32_t offset);
// A u32 in the base, right.
RefPtr<ICellRenderer> createNumberCell(uint32_t offset, uint32_t base);
// An i32, right.
RefPtr<ICellRenderer> createIntegerCell(uint32_t offset);
// A vector<uint32_t>, each element through the convertor, left.
RefPtr<ICellRenderer> createListCell(uint32_t offset, const RefPtr<Convertor>& element);
// A bool as "yes" or "no", left.
RefPtr<ICellRenderer> createYesNoCell(uint32_t offset);
// A bool as "!" or nothing, left.
RefPtr<ICellRenderer> createMarkCell(uint32_t offset);
// An address range (base/addressconvertors.h), left.
RefPtr<ICellRenderer> createIpRangeCell(uint32_t offset);

// Optional cells draw and tell nothing while the display convertor says the
// member is not set (Convertor::isSet); their tooltips are a member cell's.
RefPtr<ICellRenderer> createOptionalCell(uint32_t offset, const RefPtr<Convertor>& display,
                                         const MemberCellArgs& args = MemberCellArgs());
RefPtr<ICellRenderer> createOptionalNumberCell(uint32_t offset, uint32_t base);

// The flags of the row (the source's IEnum::getFlags), side by side; the
// source is retained.
RefPtr<ICellRenderer> createFlagsCell(const RefPtr<IEnum>& source);
// A u32 member shown as a number and a bar of (member + addend) out of
// `maximum`; `base` 1 shows an integer, others a fixed-point number with
// that divisor.
RefPtr<ICellRenderer> createBarCell(uint32_t offset, uint32_t base, uint32_t addend, uint32_t maximum);
// The row number while the table is in strict ordering mode (the flag the
// pointer reads), "..." otherwise: the order column "#".
RefPtr<ICellRenderer> createOrderCell(const bool* strictOrder);
// The inner renderer where the row object's bool at boolOffset is true;
// nothing elsewhere.
RefPtr<ICellRenderer> createConditionalCell(uint32_t boolOffset, const RefPtr<ICellRenderer>& inner);
// The first renderer's text, the second's when that is empty, or both
// joined by the separator; ordered by the first, then the second.
RefPtr<ICellRenderer> createPairCell(const RefPtr<ICellRenderer>& first, const RefPtr<ICellRenderer>& second,
                                     const string& separator);
// The first renderer's value, in the second one's order.
RefPtr<ICellRenderer> createOrderedCell(const RefPtr<ICellRenderer>& shown, const RefPtr<ICellRenderer>& order);

// The bar of a bar cell: areaWidth x value / maximum pixels, at least 2 for
// a value that is not 0; 0 for an empty value or a maximum of 0.
int barWidth(int areaWidth, uint32_t value, uint32_t maximum);
