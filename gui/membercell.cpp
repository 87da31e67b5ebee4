// The renderers of one member of the row object, shown through a
// Convertor: the member cell and the optional member cell, and the
// factories of the value kinds the toolkit's layer knows.

#include "base/addressconvertors.h"
#include "base/booleanconvertors.h"
#include "base/convertor.h"
#include "base/listaccessor.h"
#include "base/listconvertor.h"
#include "base/numberconvertors.h"
#include "base/object.h"
#include "base/textconvertors.h"
#include "gui/cellfactories.h"
#include "gui/celltext.h"
#include "core/refptr.h"

#include <limits.h>

namespace {

class MemberCell : public ICellRenderer {
public:
    MemberCell(uint32_t offset, Convertor* display, const MemberCellArgs& args)
        : leftAlign(args.leftAlign),
          memberOffset(offset),
          display(display),
          tooltip(args.tooltipConvertor ? args.tooltipConvertor.get() : display),
          tooltipCallback(args.callbackFirst) {}

    int draw(DC* dc, BaseObject* object, int, const Rect& cell) override {
        return drawCellText(dc, getText(object), cell, leftAlign);
    }
    void print(cairo_t* cr, BaseObject* object, int, const Rect& cell) override {
        printCellText(cr, getText(object), cell, leftAlign);
    }
    RefPtr<IWindow> createCellTooltip(IWindow* parent, DC* dc, BaseObject* object, const Point&,
                                      const Rect& cell) override {
        if (tooltipCallback) {
            if (RefPtr<IWindow> own = tooltipCallback(parent, member(object)))
                return own;
        }
        return createCellTextTooltip(dc, getText(object), getTooltipText(object), cell);
    }
    string getText(BaseObject* object) override { return display->toString(member(object)); }
    string getTooltipText(BaseObject* object) override { return tooltip->toString(member(object)); }
    bool less(BaseObject* first, BaseObject* second) override { return display->less(member(first), member(second)); }
    int compare(BaseObject* first, BaseObject* second) override {
        return display->compare(member(first), member(second));
    }
    bool orderDigest(BaseObject* object, uint64_t& digest) override {
        return display->orderDigest(member(object), digest);
    }
    Dependee* getChangeEvent() override { return display->getDependee(); }
    uint32_t getMemberOffset() override { return memberOffset; }

protected:
    const void* member(BaseObject* object) const { return reinterpret_cast<const char*>(object) + memberOffset; }
    bool isSet(BaseObject* object) { return display->isSet(member(object)); }

    bool leftAlign;
    uint32_t memberOffset;
    RefPtr<Convertor> display;
    RefPtr<Convertor> tooltip;
    CellTooltipCallback tooltipCallback;
};

// Shows nothing while the member holds the convertor's unset value.
class OptionalMemberCell : public MemberCell {
public:
    using MemberCell::MemberCell;

    int draw(DC* dc, BaseObject* object, int rowIndex, const Rect& cell) override {
        return isSet(object) ? MemberCell::draw(dc, object, rowIndex, cell) : 0;
    }
    void print(cairo_t* cr, BaseObject* object, int rowIndex, const Rect& cell) override {
        if (isSet(object))
            MemberCell::print(cr, object, rowIndex, cell);
    }
    string getText(BaseObject* object) override { return isSet(object) ? MemberCell::getText(object) : string(); }
};

}  // namespace

RefPtr<ICellRenderer> createMemberCell(uint32_t offset, const RefPtr<Convertor>& display, const MemberCellArgs& args) {
    return new MemberCell(offset, display, args);
}

RefPtr<ICellRenderer> createTextCell(uint32_t offset) {
    return createMemberCell(offset, createTextConvertor(0, 0xFFFFFFFFu));
}

RefPtr<ICellRenderer> createStringListCell(uint32_t offset) {
    return createMemberCell(offset, createTextListConvertor());
}

RefPtr<ICellRenderer> createNumberCell(uint32_t offset, uint32_t base) {
    return createMemberCell(offset, createNumberConvertor(base, 0, 0xFFFFFFFFu, 0xFFFFFFFFu),
                            MemberCellArgs().rightAligned());
}

RefPtr<ICellRenderer> createIntegerCell(uint32_t offset) {
    return createMemberCell(offset, createIntegerConvertor(INT_MIN, INT_MAX, INT_MAX), MemberCellArgs().rightAligned());
}

RefPtr<ICellRenderer> createListCell(uint32_t offset, const RefPtr<Convertor>& element) {
    return createMemberCell(offset, createListConvertor(createU32ListAccessor(), element));
}

RefPtr<ICellRenderer> createYesNoCell(uint32_t offset) {
    return createMemberCell(offset, createBooleanConvertor("yes", "no"));
}

RefPtr<ICellRenderer> createMarkCell(uint32_t offset) {
    return createMemberCell(offset, createFlagConvertor());
}

RefPtr<ICellRenderer> createIpRangeCell(uint32_t offset) {
    return createMemberCell(offset, createIpRangeConvertor(AddressArgs().zeroAllowed().exact()));
}

RefPtr<ICellRenderer> createOptionalCell(uint32_t offset, const RefPtr<Convertor>& display,
                                         const MemberCellArgs& args) {
    return new OptionalMemberCell(offset, display, args);
}

RefPtr<ICellRenderer> createOptionalNumberCell(uint32_t offset, uint32_t base) {
    return createOptionalCell(offset, createNumberConvertor(base, 0, 0xFFFFFFFFu, 0xFFFFFFFFu),
                              MemberCellArgs().rightAligned());
}
