// A renderer shown only for rows whose object has a bool member set.

#include "gui/cellfactories.h"
#include "core/refptr.h"

namespace {

class ConditionalCell : public ICellRenderer {
public:
    ConditionalCell(uint32_t boolOffset, ICellRenderer* inner) : boolOffset(boolOffset), inner(inner) {}

    int draw(DC* dc, BaseObject* object, int rowIndex, const Rect& cell) override {
        return holds(object) ? inner->draw(dc, object, rowIndex, cell) : 0;
    }
    void print(cairo_t* cr, BaseObject* object, int rowIndex, const Rect& cell) override {
        if (holds(object))
            inner->print(cr, object, rowIndex, cell);
    }
    RefPtr<IWindow> createCellTooltip(IWindow* parent, DC* dc, BaseObject* object, const Point& point,
                               const Rect& cell) override {
        return holds(object) ? inner->createCellTooltip(parent, dc, object, point, cell) : nullptr;
    }
    string getText(BaseObject* object) override { return holds(object) ? inner->getText(object) : string(); }
    string getTooltipText(BaseObject* object) override {
        return holds(object) ? inner->getTooltipText(object) : string();
    }
    // Rows with the value first, in the inner order; the others after them
    // by identity. (Mixing the two orders pairwise would not be transitive,
    // and a sort by it would come out wrong.)
    bool less(BaseObject* first, BaseObject* second) override {
        bool firstHolds = holds(first);
        bool secondHolds = holds(second);
        if (firstHolds && secondHolds)
            return inner->less(first, second);
        if (firstHolds != secondHolds)
            return firstHolds;
        return first < second;
    }
    Dependee* getChangeEvent() override { return inner->getChangeEvent(); }
    uint32_t getMemberOffset() override { return boolOffset; }

private:
    bool holds(BaseObject* object) const { return *(reinterpret_cast<const char*>(object) + boolOffset) != 0; }

    uint32_t boolOffset;
    RefPtr<ICellRenderer> inner;
};

}  // namespace

RefPtr<ICellRenderer> createConditionalCell(uint32_t boolOffset, const RefPtr<ICellRenderer>& inner) {
    return new ConditionalCell(boolOffset, inner);
}
