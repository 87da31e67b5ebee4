// One renderer's value shown, another's order: a label sorted by a key
// that it does not spell out (a tree of MIB names in arc order).

#include "base/combineddependee.h"
#include "gui/cellfactories.h"
#include "core/refptr.h"

namespace {

class OrderedCell : public ICellRenderer {
public:
    OrderedCell(ICellRenderer* shown, ICellRenderer* order) : shown(shown), order(order) {}

    int draw(DC* dc, BaseObject* object, int rowIndex, const Rect& cell) override {
        return shown->draw(dc, object, rowIndex, cell);
    }
    void print(cairo_t* cr, BaseObject* object, int rowIndex, const Rect& cell) override {
        shown->print(cr, object, rowIndex, cell);
    }
    RefPtr<IWindow> createCellTooltip(IWindow* parent, DC* dc, BaseObject* object, const Point& point,
                               const Rect& cell) override {
        return shown->createCellTooltip(parent, dc, object, point, cell);
    }
    string getText(BaseObject* object) override { return shown->getText(object); }
    string getTooltipText(BaseObject* object) override { return shown->getTooltipText(object); }
    bool less(BaseObject* first, BaseObject* second) override { return order->less(first, second); }
    bool orderDigest(BaseObject* object, uint64_t& digest) override { return order->orderDigest(object, digest); }
    Dependee* getChangeEvent() override {
        if (!changeEvent)
            changeEvent = combineDependees(shown->getChangeEvent(), order->getChangeEvent());
        return changeEvent;
    }
    uint32_t getMemberOffset() override { return shown->getMemberOffset(); }

private:
    RefPtr<ICellRenderer> shown;
    RefPtr<ICellRenderer> order;
    RefPtr<Dependee> changeEvent;
};

}  // namespace

RefPtr<ICellRenderer> createOrderedCell(const RefPtr<ICellRenderer>& shown, const RefPtr<ICellRenderer>& order) {
    return new OrderedCell(shown, order);
}
