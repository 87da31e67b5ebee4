// A number with a bar of its share of a maximum (loads, percentages).

#include "base/nulldependee.h"
#include "base/numberconvertors.h"
#include "gui/cellfactories.h"
#include "gui/celltext.h"
#include "core/refptr.h"

#include <limits.h>
#include <string.h>

namespace {

class BarCell : public ICellRenderer {
public:
    BarCell(uint32_t offset, uint32_t base, uint32_t addend, uint32_t maximum)
        : memberOffset(offset),
          addend(addend),
          maximum(maximum),
          convertor(base == 1 ? createIntegerConvertor(INT_MIN, INT_MAX, INT_MAX) : createFixedPointConvertor(base)) {}

    int draw(DC* dc, BaseObject* object, int, const Rect& cell) override {
        uint32_t value = member(object) + addend;
        if (value > maximum)
            value = maximum;
        return drawCellBar(dc, getText(object), cell, value, maximum);
    }
    void print(cairo_t*, BaseObject*, int, const Rect&) override {}
    RefPtr<IWindow> createCellTooltip(IWindow*, DC*, BaseObject* object, const Point&, const Rect&) override {
        return createTextTooltip(getText(object));
    }
    string getText(BaseObject* object) override {
        uint32_t value = member(object);
        return convertor->toString(&value);
    }
    string getTooltipText(BaseObject* object) override { return getText(object); }
    bool less(BaseObject* first, BaseObject* second) override { return member(first) < member(second); }
    Dependee* getChangeEvent() override { return getNullDependee(); }
    uint32_t getMemberOffset() override { return memberOffset; }

private:
    uint32_t member(BaseObject* object) const {
        uint32_t value;
        memcpy(&value, reinterpret_cast<const char*>(object) + memberOffset, sizeof value);
        return value;
    }

    uint32_t memberOffset;
    uint32_t addend;
    uint32_t maximum;
    RefPtr<Convertor> convertor;
};

}  // namespace

RefPtr<ICellRenderer> createBarCell(uint32_t offset, uint32_t base, uint32_t addend, uint32_t maximum) {
    return new BarCell(offset, base, addend, maximum);
}

int barWidth(int areaWidth, uint32_t value, uint32_t maximum) {
    if (value == 0 || maximum == 0 || areaWidth <= 0)
        return 0;
    int width = int(uint64_t(areaWidth) * value / maximum);
    return width < 2 ? 2 : width;
}
