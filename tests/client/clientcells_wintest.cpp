// The status icon column: rows ordered by the enumeration's state colour,
// nothing drawn for a row without an icon.
#include "gui/win32.h"

#include "client/framework/clientcells.h"
#include "common/mutableenum.h"

#include <doctest/doctest.h>

namespace {

// Objects whose colour is their key.
class ColouredEnum : public MutableEnum {
public:
    Color getTextColor(BaseObject* item) override { return Color::fromValue(static_cast<TestItem*>(item)->key); }
};

}  // namespace

TEST_CASE("Status icon column: rows order by state colour and show no text") {
    RefPtr<ColouredEnum> objects = new ColouredEnum;
    TestItem* red = objects->add(new TestItem(1, "red", 0x0000FF));
    TestItem* green = objects->add(new TestItem(2, "green", 0x00FF00));
    RefPtr<ICellRenderer> cell = createStatusIconColumn(objects.get());
    CHECK(cell->less(red, green));
    CHECK_FALSE(cell->less(green, red));
    CHECK(cell->getText(red).empty());
    CHECK(cell->getTooltipText(red).empty());
    CHECK(cell->getMemberOffset() == 0);
    // No icon: nothing drawn, no width used.
    CHECK(cell->draw(nullptr, red, 0, Rect(0, 0, 40, 16)) == 0);
}
