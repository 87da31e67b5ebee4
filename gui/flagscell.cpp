// The flags column: the row's flags drawn side by side.

#include "base/enum.h"
#include "base/nulldependee.h"
#include "gui/cellfactories.h"
#include "gui/celltext.h"
#include "gui/rowflag.h"
#include "core/refptr.h"
#include "core/vector.h"

namespace {

class FlagsCell : public ICellRenderer {
public:
    explicit FlagsCell(IEnum* source) : source(source) {}

    int draw(DC* dc, BaseObject* object, int, const Rect& cell) override {
        vector<RowFlag*> flags;
        source->getFlags(object, flags);
        return drawRowFlags(dc, flags, cell);
    }
    void print(cairo_t*, BaseObject*, int, const Rect&) override {}
    RefPtr<IWindow> createCellTooltip(IWindow*, DC*, BaseObject* object, const Point&, const Rect&) override {
        return createTextTooltip(describe(object));
    }
    string getText(BaseObject*) override { return string(); }
    string getTooltipText(BaseObject*) override { return string(); }
    bool less(BaseObject* first, BaseObject* second) override {
        vector<RowFlag*> a;
        vector<RowFlag*> b;
        source->getFlags(first, a);
        source->getFlags(second, b);
        return rowFlagsLess(a, b);
    }
    Dependee* getChangeEvent() override { return getNullDependee(); }
    uint32_t getMemberOffset() override { return 0; }

    // The non-empty descriptions joined by ", ".
    string describe(BaseObject* object) {
        vector<RowFlag*> flags;
        source->getFlags(object, flags);
        return describeRowFlags(flags);
    }

private:
    RefPtr<IEnum> source;
};

}  // namespace

RefPtr<ICellRenderer> createFlagsCell(const RefPtr<IEnum>& source) {
    return new FlagsCell(source);
}
