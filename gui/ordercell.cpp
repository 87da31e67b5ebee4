// The order column "#": the row number while the table keeps the source's
// own order, "..." while it sorts.

#include "base/formatstring.h"
#include "base/nulldependee.h"
#include "gui/cellfactories.h"
#include "gui/celltext.h"

namespace {

class OrderCell : public ICellRenderer {
public:
    explicit OrderCell(const bool* strictOrder) : strictOrder(strictOrder) {}

    int draw(DC* dc, BaseObject*, int rowIndex, const Rect& cell) override {
        return drawCellText(dc, *strictOrder ? formatString("%u", unsigned(rowIndex) + 1) : string("..."), cell, false);
    }
    void print(cairo_t*, BaseObject*, int, const Rect&) override {}
    RefPtr<IWindow> createCellTooltip(IWindow*, DC*, BaseObject*, const Point&, const Rect&) override {
        return createTextTooltip(*strictOrder ? "strict ordering mode" : "sorting mode");
    }
    string getText(BaseObject*) override { return string(); }
    string getTooltipText(BaseObject*) override { return string(); }
    bool less(BaseObject* first, BaseObject* second) override { return first < second; }
    Dependee* getChangeEvent() override { return getNullDependee(); }
    uint32_t getMemberOffset() override { return 0; }

private:
    const bool* strictOrder;
};

}  // namespace

RefPtr<ICellRenderer> createOrderCell(const bool* strictOrder) {
    return new OrderCell(strictOrder);
}
