// The button bar on the display: items in id order within their groups,
// clicks through real input, the dialog keys (Enter, Escape, Tab), and its
// look in every state.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "gui/buttonbar.h"
#include "gui/resourcecache.h"
#include "gui/window.h"

#include "controlboard.h"
#include "screenshot.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

// Records the clicks of items.
struct Clicks {
    std::vector<int> ids;
    std::vector<Point> points;
    std::vector<RefPtr<Subscription>> subscriptions;

    void listen(ButtonBar* bar, int id) {
        subscriptions.push_back(
            subscribe(bar->getClickEvent(id), eventFunction<ButtonBarClick>([this](ButtonBarClick* click) {
                ids.push_back(click->getId());
                points.push_back(click->getPoint());
            })));
    }
};

Point centre(const Rect& rect) {
    return Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

}  // namespace

TEST_CASE("Button bar: items are ordered by id within each group; sizes follow the texts") {
    GuiTestSession session;
    ControlBoard board("Bar order");
    RefPtr<ButtonBar> bar = createButtonBar(board.board);
    bar->addItem(5, "Five", nullptr, nullptr, "");
    bar->addItem(1, "One", nullptr, nullptr, "");
    bar->addItem(3, "Three", nullptr, nullptr, "");
    bar->addTrailingItem(2, "Two", nullptr, nullptr, "");
    bar->addTrailingItem(1, "Trailing one", nullptr, nullptr, "");
    bar->addTrailingSpacer(9);
    REQUIRE(bar->itemCount() == 6);
    const int order[] = {1, 3, 5, 1, 2, 9};
    for (size_t i = 0; i < 6; ++i)
        CHECK(bar->itemIdAt(i) == order[i]);
    board.place(bar, Rect(0, 0, 380, 30));
    Point size = bar->getPreferredSize(0, 0);
    CHECK(size.y == 28);
    // The trailing spacer lies at the far edge, item 2 before it, item 1 before that.
    CHECK(bar->getItemRect(9) == Rect(374, 2, 378, 28));
    CHECK(bar->getItemRect(2).right == 372);
    CHECK(bar->getItemRect(1).left == 2);
    CHECK(bar->getItemRect(2).width() == 60);

    RefPtr<ButtonBar> tools = createButtonBar(board.board);
    tools->addItem(1, "Ok", nullptr, nullptr, "");
    tools->addIconItem(2, "An icon", getResourceCache()->getIcon(202), nullptr);
    tools->addSpacer(3);
    CHECK(tools->getPreferredSize(0, 0).x == 2 + 60 + 2 + 24 + 2 + 4 + 2);
}

TEST_CASE("Button bar: a click fires the item's event with the point under it; a release elsewhere fires nothing") {
    GuiTestSession session;
    ControlBoard board("Bar clicks");
    RefPtr<ButtonBar> bar = createButtonBar(board.board);
    bar->addItem(1, "Open", nullptr, nullptr, "");
    bar->addItem(2, "Menu", nullptr, nullptr, "");
    bar->addItem(3, "Off", nullptr, nullptr, "");
    bar->setItemDropDown(2, true);
    bar->setItemEnabled(3, false);
    Clicks clicks;
    for (int id = 1; id <= 3; ++id)
        clicks.listen(bar, id);
    board.place(bar, Rect(10, 10, 390, 40));
    board.show();
    bar->getPreferredSize(0, 0);

    Rect open = bar->getItemRect(1);
    ControlBoard::click(bar, centre(open));
    REQUIRE(clicks.ids.size() == 1);
    CHECK(clicks.ids[0] == 1);
    CHECK(clicks.points[0] == bar->getWindow()->clientToScreen(Point(open.left, open.bottom)));

    // Pressed on one item, released on another: nothing, and the press ends.
    IWindow* window = bar->getWindow();
    leftDownAt(window->clientToScreen(centre(open)));
    CHECK(bar->getPressedIndex() == 0);
    leftUpAt(window->clientToScreen(centre(bar->getItemRect(2))));
    CHECK(clicks.ids.size() == 1);
    CHECK(bar->getPressedIndex() == -1);

    // A disabled item cannot be pressed, nor clicked by program.
    ControlBoard::click(bar, centre(bar->getItemRect(3)));
    bar->click(3);
    CHECK(clicks.ids.size() == 1);
    bar->click(2);
    REQUIRE(clicks.ids.size() == 2);
    CHECK(clicks.ids[1] == 2);
    // An unknown id answers the event source that never fires.
    CHECK(bar->getClickEvent(77) != nullptr);
    bar->click(77);
    CHECK(clicks.ids.size() == 2);
}

TEST_CASE("Button bar: Enter presses the default item and Escape the cancel item; without them they do nothing") {
    GuiTestSession session;
    ControlBoard board("Bar keys");
    RefPtr<ButtonBar> bar = createButtonBar(board.board);
    bar->addTrailingItem(1, "Ok", nullptr, nullptr, "");
    bar->addTrailingItem(2, "Cancel", nullptr, nullptr, "");
    Clicks clicks;
    clicks.listen(bar, 1);
    clicks.listen(bar, 2);
    board.place(bar, Rect(10, 200, 390, 230));
    board.show();
    IWindow* window = bar->getWindow();
    // The frame gave its first control the focus: the bar marks an item.
    REQUIRE(pumpUntil([&] { return window->hasFocus(); }));
    CHECK(bar->getFocusIndex() >= 0);

    // Without a default or cancel item and without a mark the keys press
    // nothing (sent to the bar: the frame's own Escape would close it).
    while (bar->moveFocus(false)) {
    }
    CHECK(bar->getFocusIndex() == -1);
    window->send(WM_KEYDOWN, VK_RETURN, 0);
    window->send(WM_KEYDOWN, VK_ESCAPE, 0);
    CHECK(clicks.ids.empty());
    MSG enter = {window->getHandle(), WM_KEYDOWN, VK_RETURN, 0};
    CHECK(window->send(WM_GETDLGCODE, VK_RETURN, LPARAM(&enter)) == 0);

    bar->setDefaultId(1);
    bar->setCancelId(2);
    CHECK(window->send(WM_GETDLGCODE, VK_RETURN, LPARAM(&enter)) == DLGC_WANTALLKEYS);
    pressKey(VK_RETURN);
    pressKey(VK_ESCAPE);
    REQUIRE(clicks.ids.size() == 2);
    CHECK(clicks.ids[0] == 1);
    CHECK(clicks.ids[1] == 2);
}

TEST_CASE(
    "Button bar: Tab moves the focus mark from item to item and leaves at the end; space clicks the marked item") {
    GuiTestSession session;
    ControlBoard board("Bar tabs");
    RefPtr<ButtonBar> bar = createButtonBar(board.board);
    bar->addItem(1, "First", nullptr, nullptr, "");
    bar->addItem(2, "Off", nullptr, nullptr, "");
    bar->addSpacer(3);
    bar->addItem(4, "Last", nullptr, nullptr, "");
    bar->setItemEnabled(2, false);
    Clicks clicks;
    clicks.listen(bar, 4);
    board.place(bar, Rect(10, 10, 390, 40));
    board.show();
    REQUIRE(pumpUntil([&] { return bar->getWindow()->hasFocus(); }));
    while (bar->moveFocus(false)) {
    }
    CHECK(bar->moveFocus(true));
    CHECK(bar->getFocusIndex() == 0);
    // Tab: the disabled item and the spacer are passed over.
    pressKey(VK_TAB);
    CHECK(bar->getFocusIndex() == 3);
    pressKey(VK_SPACE);
    CHECK(clicks.ids.size() == 1);
    // Past the last item: no mark, false.
    CHECK_FALSE(bar->moveFocus(true));
    CHECK(bar->getFocusIndex() == -1);
    CHECK(bar->moveFocus(false));
    CHECK(bar->getFocusIndex() == 3);

    // Removing the marked item clears the mark; a leading removal keeps the trailing group in place.
    bar->addTrailingItem(8, "Far", nullptr, nullptr, "");
    bar->getPreferredSize(0, 0);
    Rect farItem = bar->getItemRect(8);
    bar->removeItem(4);
    CHECK(bar->getFocusIndex() == -1);
    CHECK(bar->getItemRect(8) == farItem);
    bar->removeItem(99);
    CHECK(bar->itemCount() == 4);
}

TEST_CASE("Button bar pictures: normal, default, pressed, disabled, drop-down, icon and focus mark; a vertical bar") {
    GuiTestSession session;
    ControlBoard board("Bar look", Rect(60, 60, 460, 300));
    RefPtr<ButtonBar> bar = createButtonBar(board.board);
    bar->addItem(1, "Normal", nullptr, nullptr, "");
    bar->addItem(2, "Default", nullptr, nullptr, "");
    bar->addItem(3, "Down", nullptr, nullptr, "");
    bar->addItem(4, "Disabled", nullptr, nullptr, "");
    bar->addItem(5, "Menu", nullptr, nullptr, "");
    bar->addIconItem(6, "Lamp", getResourceCache()->getIcon(202), nullptr);
    bar->addIconItem(7, "Lamp", getResourceCache()->getIcon(202), nullptr);
    bar->setDefaultId(2);
    bar->setItemDown(3, true);
    bar->setItemEnabled(4, false);
    bar->setItemDropDown(5, true);
    bar->setItemEnabled(7, false);
    RefPtr<ButtonBar> column = createButtonBar(board.board, ButtonBarArgs().vertical());
    column->addItem(1, "Add", nullptr, nullptr, "");
    column->addItem(2, "Remove", nullptr, nullptr, "");
    column->addTrailingItem(3, "Close", nullptr, nullptr, "");
    board.place(bar, Rect(0, 0, 400, 30));
    board.place(column, Rect(10, 40, 110, 190));
    board.show();
    bar->getPreferredSize(0, 0);
    column->getPreferredSize(0, 0);
    REQUIRE(pumpUntil([&] { return bar->getWindow()->hasFocus(); }));
    while (bar->moveFocus(false)) {
    }
    bar->moveFocus(true);
    bar->getWindow()->invalidate(false);
    column->getWindow()->invalidate(false);
    GuiTestSession::settleWindows();
    CHECK_SCREENSHOT(board.surface(), "buttonbar-states");
}

TEST_CASE("Button bar: the default item set again is not painted again; another one is") {
    GuiTestSession session;
    ControlBoard board("Bar default");
    RefPtr<ButtonBar> bar = createButtonBar(board.board);
    bar->addTrailingItem(1, "Start", nullptr, nullptr, "");
    bar->addTrailingItem(2, "Stop", nullptr, nullptr, "");
    board.place(bar, Rect(10, 200, 390, 230));
    board.show();
    bar->setDefaultId(1);
    HWND handle = bar->getWindow()->getHandle();
    ValidateRect(handle, nullptr);
    bar->setDefaultId(1);
    CHECK_FALSE(GetUpdateRect(handle, nullptr, FALSE));
    bar->setDefaultId(2);
    CHECK(GetUpdateRect(handle, nullptr, FALSE));
}
