// Two renderers' texts in one cell ("name (address)").

#include "base/combineddependee.h"
#include "gui/cellfactories.h"
#include "gui/celltext.h"
#include "core/refptr.h"

namespace {

class PairCell : public ICellRenderer {
public:
    PairCell(ICellRenderer* first, ICellRenderer* second, const string& separator)
        : first(first), second(second), separator(separator) {}

    int draw(DC* dc, BaseObject* object, int, const Rect& cell) override {
        return drawCellText(dc, getText(object), cell, true);
    }
    void print(cairo_t* cr, BaseObject* object, int, const Rect& cell) override {
        printCellText(cr, getText(object), cell, true);
    }
    RefPtr<IWindow> createCellTooltip(IWindow*, DC* dc, BaseObject* object, const Point&, const Rect& cell) override {
        string text = getText(object);
        return createCellTextTooltip(dc, text, text, cell);
    }
    string getText(BaseObject* object) override {
        string text = first->getText(object);
        string more = second->getText(object);
        if (text.empty())
            return more;
        if (!more.empty()) {
            text += separator;
            text += more;
        }
        return text;
    }
    string getTooltipText(BaseObject* object) override { return getText(object); }
    bool less(BaseObject* a, BaseObject* b) override {
        if (first->less(a, b))
            return true;
        if (first->less(b, a))
            return false;
        return second->less(a, b);
    }
    Dependee* getChangeEvent() override {
        if (!changeEvent)
            changeEvent = combineDependees(first->getChangeEvent(), second->getChangeEvent());
        return changeEvent;
    }
    uint32_t getMemberOffset() override { return first->getMemberOffset(); }

private:
    RefPtr<ICellRenderer> first;
    RefPtr<ICellRenderer> second;
    string separator;
    RefPtr<Dependee> changeEvent;
};

}  // namespace

RefPtr<ICellRenderer> createPairCell(const RefPtr<ICellRenderer>& first, const RefPtr<ICellRenderer>& second,
                                     const string& separator) {
    return new PairCell(first, second, separator);
}
