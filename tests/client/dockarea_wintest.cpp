// The dock area on a real border pane: the grid comes with the first strip
// and goes with the last, so the centre gets its room back; strips are held
// once however often they are added.

#include "gui/win32.h"

#include "client/framework/dockarea.h"
#include "gui/panes.h"

#include "gui/guiharness.h"
#include "gui/recordingowner.h"

#include <doctest/doctest.h>

namespace {

RefPtr<RecordingOwner> strip(IBase* parent, int height) {
    RefPtr<RecordingOwner> child = new RecordingOwner;
    child->minimumSize = Point(100, height);
    child->naturalSize = Point(300, height);
    child->createCanvas(parent, WS_CHILD | WS_VISIBLE, false);
    return child;
}

}  // namespace

TEST_CASE("DockArea: the grid comes with the first strip and goes with the last") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(Rect(40, 40, 440, 340));
    RefPtr<BorderPane> body = createBorderPane(top);
    RefPtr<RecordingOwner> middle = strip(body, 50);
    middle->naturalSize = Point(1000, 1000);
    body->setCenter(middle);
    body->getWindow()->setRect(nullptr, Rect(0, 0, 400, 300), 0);

    for (int side : {0, 1}) {
        CAPTURE(side);
        RefPtr<DockArea> area = createDockArea(body, side);
        CHECK_FALSE(area->hasGrid());
        GridPane* grid = area->getPane();
        REQUIRE(grid);
        CHECK(area->getPane() == grid);
        IWindow* slot = side == 0 ? body->getTop() : body->getBottom();
        CHECK(slot == grid->getWindow());

        RefPtr<RecordingOwner> first = strip(grid, 30);
        RefPtr<RecordingOwner> second = strip(grid, 20);
        area->add(first);
        area->add(first);
        area->add(second);
        CHECK(area->size() == 2);
        body->layout();
        CHECK(middle->getWindow()->getRect().height() <= 300 - 50);

        area->remove(first);
        CHECK(area->hasGrid());
        CHECK_FALSE(first->getWindow()->getHandle());
        // Removing what is not there destroys its window and changes nothing else.
        RefPtr<RecordingOwner> stranger = strip(body, 10);
        area->remove(stranger);
        CHECK_FALSE(stranger->getWindow()->getHandle());
        CHECK(area->size() == 1);

        area->remove(second);
        CHECK(area->size() == 0);
        CHECK_FALSE(area->hasGrid());
        CHECK((side == 0 ? body->getTop() : body->getBottom()) == nullptr);
        body->layout();
        CHECK(middle->getWindow()->getRect().height() == 300);
        // The next strip gets a new grid.
        CHECK(area->getPane() != nullptr);
        CHECK(area->hasGrid());
        area->remove(area->getPane());
    }
    top->destroy();
}
