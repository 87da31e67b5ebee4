// Panes on real windows: children join them as they are created, take the
// places the layout arithmetic gives them when the pane is sized, and the
// focus a pane receives goes on to its first control.

#include "gui/win32.h"

#include "gui/layoutitem.h"
#include "gui/panes.h"

#include "guiinput.h"
#include "recordingowner.h"
#include "screenshot.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

const Rect testFrame(40, 40, 440, 340);

// An owner that answers within a limit as much of its natural size as fits
// (never less than its minimum).
class ClampedOwner : public RecordingOwner {
public:
    Point getPreferredSize(int maxWidth, int maxHeight) override {
        return Point(axis(maxWidth, minimumSize.x, naturalSize.x), axis(maxHeight, minimumSize.y, naturalSize.y));
    }
    static int axis(int limit, int least, int most) {
        if (limit == 0)
            return least;
        if (limit < 0 || limit >= 16384)
            return most;
        return limit < least ? least : limit > most ? most : limit;
    }
};

// A child canvas of the parent with the sizes its owner answers.
RefPtr<RecordingOwner> sizedChild(IBase* parent, Point minimum, Point natural, uint32_t style = WS_VISIBLE) {
    RefPtr<RecordingOwner> child = new ClampedOwner;
    child->minimumSize = minimum;
    child->naturalSize = natural;
    child->createCanvas(parent, WS_CHILD | style, false);
    return child;
}

// A page that answers layoutItemInterface with a label width of its own.
class LabelledPage : public RecordingOwner {
public:
    IBase* getIface(uint32_t number) override {
        return number == layoutItemInterface ? &layoutItem : RecordingOwner::getIface(number);
    }
    int getLabelWidth() { return labelWidth; }
    void setLabelWidth(int width) { labelWidth = width; }

    int labelWidth = 0;
    LayoutItemPart<LabelledPage> layoutItem{this};
};

}  // namespace

TEST_CASE("A BorderPane places its five children when it is sized, all in one batch") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(testFrame);
    RefPtr<BorderPane> pane = createBorderPane(top, BorderPaneArgs().gaps(4, 3));
    REQUIRE(pane->getWindow());
    CHECK(pane->getWindow()->getClassName() == "zorvanix_pane");
    CHECK(pane->getWindow()->hasVisibleStyle());
    RefPtr<RecordingOwner> north = sizedChild(pane, Point(50, 20), Point(500, 30));
    RefPtr<RecordingOwner> south = sizedChild(pane, Point(60, 25), Point(200, 40));
    RefPtr<RecordingOwner> west = sizedChild(pane, Point(30, 10), Point(80, 1000));
    RefPtr<RecordingOwner> east = sizedChild(pane, Point(40, 10), Point(40, 100));
    RefPtr<RecordingOwner> middle = sizedChild(pane, Point(100, 80), Point(1000, 1000));
    pane->setTop(north);
    pane->setBottom(south);
    pane->setLeft(west);
    pane->setRight(east);
    pane->setCenter(middle);
    pane->getWindow()->setRect(nullptr, Rect(0, 0, 400, 300), 0);
    CHECK(north->getWindow()->getRect() == Rect(0, 0, 400, 20));
    CHECK(south->getWindow()->getRect() == Rect(0, 275, 200, 300));
    CHECK(west->getWindow()->getRect() == Rect(0, 23, 30, 272));
    CHECK(east->getWindow()->getRect() == Rect(360, 23, 400, 123));
    CHECK(middle->getWindow()->getRect() == Rect(34, 23, 356, 272));
    // The pane without an edge answers its client size.
    CHECK(pane->getPreferredSize(16384, 16384) == Point(78 + 1000, 1000 + 51));

    // A destroyed child takes no part any more.
    west->getWindow()->destroy();
    pane->getWindow()->setRect(nullptr, Rect(0, 0, 400, 301), 0);
    CHECK(middle->getWindow()->getRect() == Rect(0, 23, 356, 273));
    top->destroy();
}

TEST_CASE("Flow, grid and pair panes take the children created in them; the grid lets a destroyed one go") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(testFrame);

    RefPtr<FlowPane> flow = createFlowPane(top, FlowPaneArgs().spacing(5));
    std::vector<RefPtr<RecordingOwner>> row;
    for (int i = 0; i < 3; ++i)
        row.push_back(sizedChild(flow, Point(40, 20), Point(40, 20)));
    CHECK(flow->childCount() == 3);
    flow->getWindow()->setRect(nullptr, Rect(0, 0, 300, 30), 0);
    // A fixed last child pushes the row to the right edge.
    CHECK(row[0]->getWindow()->getRect() == Rect(170, 5, 210, 25));
    CHECK(row[2]->getWindow()->getRect() == Rect(260, 5, 300, 25));

    RefPtr<GridPane> grid = createGridPane(top, GridPaneArgs().gaps(5, 2));
    grid->setColumns(2);
    std::vector<RefPtr<RecordingOwner>> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(sizedChild(grid, Point(30, 10), Point(60, 40)));
    REQUIRE(grid->childCount() == 5);
    grid->getWindow()->setRect(nullptr, Rect(0, 40, 205, 140), 0);
    CHECK(cells[4]->getWindow()->getRect() == Rect(0, 68, 60, 100));
    CHECK(cells[3]->getWindow()->getRect() == Rect(105, 34, 165, 66));
    // Moved to the front of the order, then the last one destroyed.
    grid->insertChild(cells[4], 0);
    CHECK(grid->getChild(0) == cells[4]->getWindow());
    grid->insertChild(cells[0], 99);
    CHECK(grid->getChild(4) == cells[0]->getWindow());
    cells[0]->getWindow()->destroy();
    CHECK(grid->childCount() == 4);
    grid->getWindow()->setRect(nullptr, Rect(0, 40, 205, 141), 0);
    CHECK(cells[4]->getWindow()->getRect() == Rect(0, 0, 60, 40));
    CHECK(cells[3]->getWindow()->getRect() == Rect(105, 51, 165, 91));

    RefPtr<PairPane> pair = createPairPane(top, 3);
    RefPtr<RecordingOwner> first = sizedChild(pair, Point(0, 10), Point(1000, 10));
    RefPtr<RecordingOwner> middle = sizedChild(pair, Point(20, 10), Point(20, 10));
    RefPtr<RecordingOwner> third = sizedChild(pair, Point(0, 20), Point(1000, 20));
    RefPtr<RecordingOwner> ignored = sizedChild(pair, Point(5, 5), Point(5, 5));
    pair->getWindow()->setRect(nullptr, Rect(0, 150, 100, 180), 0);
    CHECK(first->getWindow()->getRect() == Rect(0, 10, 37, 20));
    CHECK(middle->getWindow()->getRect() == Rect(40, 10, 60, 20));
    CHECK(third->getWindow()->getRect() == Rect(63, 5, 100, 25));
    CHECK(ignored->getWindow()->getRect().size() == Point(0, 0));
    top->destroy();
}

TEST_CASE("A CardPane shows one page; an index beyond the pages hides it and leaves none") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(testFrame);
    RefPtr<CardPane> cards = createCardPane(top);
    cards->getWindow()->setRect(nullptr, Rect(0, 0, 200, 100), 0);
    RefPtr<LabelledPage> first = new LabelledPage;
    first->createCanvas(cards, WS_CHILD, false);
    RefPtr<LabelledPage> second = new LabelledPage;
    second->createCanvas(cards, WS_CHILD, false);
    RefPtr<RecordingOwner> plain = sizedChild(cards, Point(300, 10), Point(300, 10), 0);
    REQUIRE(cards->pageCount() == 3);
    // A new page covers the client area at once.
    CHECK(second->getWindow()->getRect() == Rect(0, 0, 200, 100));
    CHECK(cards->getActive() == -1);

    cards->setActive(1);
    CHECK(second->getWindow()->hasVisibleStyle());
    CHECK_FALSE(first->getWindow()->hasVisibleStyle());
    cards->setActive(0);
    CHECK(first->getWindow()->hasVisibleStyle());
    CHECK_FALSE(second->getWindow()->hasVisibleStyle());
    cards->setActive(7);
    CHECK(cards->getActive() == -1);
    CHECK_FALSE(first->getWindow()->hasVisibleStyle());

    // Label widths: the widest of the shown pages; a new width to every page
    // that has a label column.
    first->labelWidth = 80;
    second->labelWidth = 120;
    cards->setActive(0);
    ILayoutItem* item = getLayoutItem(cards);
    REQUIRE(item);
    CHECK(item->getLabelWidth() == 80);
    item->setLabelWidth(95);
    CHECK(first->labelWidth == 95);
    CHECK(second->labelWidth == 95);
    // The pages' largest answer.
    CHECK(cards->getPreferredSize(16384, 16384) == Point(300, 10));

    // Through a BorderPane around it, less and plus the left margin.
    RefPtr<BorderPane> around = createBorderPane(top);
    around->setMargins(Rect(10, 0, 0, 0));
    around->setCenter(cards);
    ILayoutItem* outer = getLayoutItem(around);
    REQUIRE(outer);
    CHECK(outer->getLabelWidth() == 95 + 10);
    outer->setLabelWidth(50);
    CHECK(first->labelWidth == 40);
    // The part counts with its pane.
    int32_t references = around->referenceCount();
    {
        RefPtr<ILayoutItem> held(outer);
        CHECK(around->referenceCount() == references + 1);
    }
    CHECK(outer->getIface(windowInterface) == around->getWindow());
    top->destroy();
}

TEST_CASE("Focus given to a pane goes on to its first control; a card pane keeps it") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(testFrame);
    SetForegroundWindow(top->getHandle());
    RefPtr<BorderPane> pane = createBorderPane(top);
    RefPtr<RecordingOwner> label = new RecordingOwner;
    label->createChild(pane, "STATIC", "Name", WS_CHILD | WS_VISIBLE);
    RefPtr<RecordingOwner> edit = new RecordingOwner;
    edit->createChild(pane, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    CHECK(pane->getWindow()->setFocus() == false);
    CHECK(edit->getWindow()->hasFocus());

    RefPtr<CardPane> cards = createCardPane(top);
    RefPtr<RecordingOwner> inside = new RecordingOwner;
    inside->createChild(cards, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    CHECK(cards->getWindow()->setFocus());
    CHECK(cards->getWindow()->hasFocus());
    top->destroy();
}

TEST_CASE("A PopupWindow is a top-level popup in the tooltip colour, hidden until shown") {
    GuiTestSession session;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top = frame->createTopLevel(testFrame);
    RefPtr<PopupWindow> popup = createPopupWindow(top, true);
    IWindow* window = popup->getWindow();
    REQUIRE(window);
    CHECK(window->isTopLevel());
    CHECK_FALSE(window->hasVisibleStyle());
    CHECK((window->getStyle() & WS_BORDER) != 0);
    CHECK((window->getExStyle() & WS_EX_TOOLWINDOW) != 0);
    // Not a child of the frame's pane list.
    CHECK(frame->added.empty());
    RefPtr<RecordingOwner> body = sizedChild(popup, Point(30, 10), Point(60, 20));
    popup->setCenter(body);
    popup->setMargins(Rect(5, 5, 5, 5));
    Point size = popup->getPreferredSize(16384, 16384);
    Point border = window->adjustRect(Point(0, 0));
    CHECK(size == Point(70 + border.x, 30 + border.y));
    window->setRect(nullptr, Rect(Point(500, 400), size), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    CHECK(body->getWindow()->getRect() == Rect(5, 5, 65, 25));
    parkMouse();
    TestImage shot = captureClientArea(window);
    REQUIRE(shot.width == 70);
    uint32_t pixel = shot.at(2, 2);
    CHECK(Color::fromRgb(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF) == Color(COLOR_INFOBK));
    window->destroy();
    top->destroy();
}
