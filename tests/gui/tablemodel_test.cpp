// The row model of tables without a window: rows of an enumeration with
// parent ids (roots, children, orphans, cycles), its change codes, the sort
// keys with their identity tie-break, strict ordering, selection, focus and
// anchor through the gestures and the keys, scrolling, the drop decisions
// and the persisted keys.

#include "gui/tablemodel.h"

#include "base/assert.h"
#include "base/convertor.h"
#include "base/numbertext.h"

#include "tablefixtures.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <string.h>

#include <string>

namespace {

const uint32_t none = BaseObject::noId;

// A left button press at the point, and a key press, with the modifiers the
// gesture names.
MouseInput rowClick(const Point& point) {
    MouseInput input;
    input.point = point;
    input.leftButton = true;
    return input;
}
MouseInput rowCtrlClick(const Point& point) {
    MouseInput input = rowClick(point);
    input.ctrl = true;
    return input;
}
MouseInput rowShiftClick(const Point& point) {
    MouseInput input = rowClick(point);
    input.shift = true;
    return input;
}
KeyInput modelKey(uint32_t key) {
    KeyInput input;
    input.key = key;
    return input;
}
KeyInput modelCtrlKey(uint32_t key) {
    KeyInput input = modelKey(key);
    input.ctrl = true;
    return input;
}
KeyInput modelShiftKey(uint32_t key) {
    KeyInput input = modelKey(key);
    input.shift = true;
    return input;
}

// A model over the enumeration with the two standard columns, loaded.
struct Loaded {
    RefPtr<TestRowEnum> rows = new TestRowEnum;
    RecordingTableModel table;

    void load() {
        table.addStandardColumns();
        table.setSource(rows);
        table.reloadIfNeeded();
    }
};

}  // namespace

TEST_CASE("Rows nest under their parents; orphans wait at top level; cycles stay at top level") {
    Loaded t;
    t.rows->put(1, "alpha", 0);
    t.rows->put(2, "beta", 0, 1);
    t.rows->put(3, "gamma", 0, 9);  // its parent comes later
    t.rows->put(4, "delta", 0, 4);  // its own parent
    t.rows->put(5, "eps", 0, 6);    // 5 and 6 point at each other
    t.rows->put(6, "zeta", 0, 5);
    t.load();
    CHECK(t.table.isNested());
    // 6 was placed under 5 (5 existed), 5's parent 6 would be a cycle.
    CHECK(t.table.shownIds() == ids({1, 2, 4, 5, 6, 3}));
    CHECK(t.table.findRow(2)->parent == t.table.findRow(1));
    CHECK(t.table.findRow(6)->parent == t.table.findRow(5));
    CHECK(t.table.findRow(5)->parent == nullptr);
    CHECK(t.table.findRow(4)->parent == nullptr);
    CHECK(t.table.findRow(3)->parent == nullptr);

    SUBCASE("The parent arrives: the orphan moves under it, hidden when the parent is collapsed") {
        vector<uint32_t> collapsed = {9};
        t.rows->add(9, "omega", 0);
        CHECK(t.table.findRow(3)->parent == t.table.findRow(9));
        CHECK(t.table.shownIds() == ids({1, 2, 4, 5, 6, 9, 3}));
        t.table.setCollapsedItems(collapsed);
        CHECK(t.table.shownIds() == ids({1, 2, 4, 5, 6, 9}));
        // A second child of the collapsed parent arrives hidden.
        t.rows->add(10, "child", 0, 9);
        CHECK(t.table.shownIds() == ids({1, 2, 4, 5, 6, 9}));
        CHECK_FALSE(t.table.findRow(10)->isShown());
        vector<uint32_t> got;
        t.table.getCollapsedItems(got);
        CHECK(std::vector<uint32_t>(got.begin(), got.end()) == ids({9}));
    }
    SUBCASE("Removing a parent moves its children to the orphans, shown at top level") {
        t.table.collapse(t.table.findRow(1));
        CHECK(t.table.shownIds() == ids({1, 4, 5, 6, 3}));
        t.rows->remove(1);
        CHECK(t.table.shownIds() == ids({2, 4, 5, 6, 3}));
        CHECK(t.table.findRow(2)->parent == nullptr);
        // And it comes back under the parent when that is added again.
        t.rows->add(1, "alpha", 0);
        CHECK(t.table.findRow(2)->parent == t.table.findRow(1));
        CHECK(t.table.shownIds() == ids({1, 2, 4, 5, 6, 3}));
    }
    SUBCASE("A changed parent id moves the row") {
        t.rows->reparent(4, 1);
        CHECK(t.table.findRow(4)->parent == t.table.findRow(1));
        CHECK(t.table.shownIds() == ids({1, 2, 4, 5, 6, 3}));
        t.rows->reparent(2, none);
        CHECK(t.table.shownIds() == ids({1, 4, 2, 5, 6, 3}));
    }
}

TEST_CASE("The change codes add, change, remove, move and reset rows one at a time") {
    Loaded t;
    t.rows->put(1, "b", 20);
    t.rows->put(2, "d", 40);
    t.rows->put(3, "f", 60);
    t.load();
    CHECK(t.table.shownIds() == ids({1, 2, 3}));
    t.table.invalidated.clear();
    int before = t.table.fullInvalidations;

    t.rows->add(4, "c", 30);  // 0 added, in key order
    CHECK(t.table.shownIds() == ids({1, 4, 2, 3}));
    // Painted from its place down (or whole).
    bool fromSecondRow = t.table.fullInvalidations > before;
    for (const Rect& rect : t.table.invalidated)
        fromSecondRow = fromSecondRow || (rect.top <= t.table.getHeaderHeight() + 15 &&
                                          rect.bottom >= t.table.getHeaderHeight() + 60);
    CHECK(fromSecondRow);

    // 1 changed without a change of place: only the row's rectangle.
    before = t.table.fullInvalidations;
    t.table.invalidated.clear();
    t.rows->change(4, "ca", 30);
    CHECK(t.table.fullInvalidations == before);
    REQUIRE(t.table.invalidated.size() == 1);
    CHECK(t.table.invalidated[0].top == t.table.getHeaderHeight() + 15 - 1);
    CHECK(t.table.invalidated[0].bottom == t.table.getHeaderHeight() + 30);
    // 1 changed with a new place.
    t.rows->change(4, "z", 30);
    CHECK(t.table.shownIds() == ids({1, 2, 3, 4}));

    t.rows->remove(2);  // 2 removed
    CHECK(t.table.shownIds() == ids({1, 3, 4}));
    CHECK(t.table.findRow(2) == nullptr);

    // 3 moved: in sorting mode the keys decide, so nothing moves.
    t.rows->move(4, 0);
    CHECK(t.table.shownIds() == ids({1, 3, 4}));

    // 4 reset: the rows go and come back at the next paint.
    t.rows->resetAll();
    CHECK(t.table.isReloadPending());
    CHECK(t.table.getRowCount() == 0);
    t.table.reloadIfNeeded();
    CHECK(t.table.shownIds() == ids({1, 3, 4}));
}

// The rows a reset leaves to the source: each case fills the source anew
// (new objects), announces one reset and loads; ids and numbers by row.
struct ResetCase {
    const char* name;
    std::vector<uint32_t> ids;
    std::vector<uint32_t> numbers;
    std::vector<uint32_t> parents;
    std::vector<uint32_t> shown;
};

TEST_CASE("A reset shows exactly the source's new rows at the next load, in order, the selection gone as before") {
    const uint32_t n = none;
    const ResetCase cases[] = {
        {"the same ids in the same order", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140}, {},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"the same ids, other keys", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         {140, 130, 120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, {},
         {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"fewer rows", {2, 4}, {20, 40}, {}, {2, 4}},
        {"more rows, some new", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 21},
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 5, 145}, {},
         {20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21}},
        {"other ids only", {30, 31, 32}, {3, 1, 2}, {}, {31, 32, 30}},
        {"nested under new parents", {1, 2, 3, 4}, {40, 30, 20, 10}, {n, 1, 1, 2}, {1, 3, 2, 4}},
        {"none", {}, {}, {}, {}},
    };
    for (const ResetCase& c : cases) {
        CAPTURE(c.name);
        Loaded t;
        for (uint32_t id = 1; id <= 14; ++id)
            t.rows->put(id, "row", id * 10);
        t.load();
        t.table.setSortOrder({1, 1});
        t.table.scrollRows(3);
        t.table.selectItem(5);
        REQUIRE(t.table.selectedIds() == ids({5}));
        int position = t.table.getVerticalPosition();

        t.rows->clear();
        for (size_t i = 0; i < c.ids.size(); ++i)
            t.rows->put(c.ids[i], "new", c.numbers[i], c.parents.empty() ? n : c.parents[i]);
        t.rows->resetAll();
        CHECK(t.table.isReloadPending());
        CHECK(t.table.getRowCount() == 0);
        CHECK(t.table.selectedIds().empty());
        t.table.reloadIfNeeded();
        CHECK(t.table.shownIds() == c.shown);
        for (uint32_t id : c.ids)
            CHECK(t.table.findRow(id)->object.get() == t.rows->row(id));
        CHECK(t.table.selectedIds().empty());
        CHECK(t.table.focusId() == none);
        int kept = int(c.shown.size()) > 10 ? std::min(position, int(c.shown.size()) - 10) : 0;
        CHECK(t.table.getVerticalPosition() == kept);
        // The rows follow the source's changes again.
        t.rows->add(99, "late", 0);
        CHECK(t.table.shownIds().front() == 99);
    }
}

// Numbers in falling order, with no digest of their place: a table checks a
// changed row against its neighbours every time.
class FallingNumbers : public Convertor {
public:
    string toString(const void* value) override { return intToString(int32_t(*static_cast<const uint32_t*>(value))); }
    bool less(const void* first, const void* second) override {
        return *static_cast<const uint32_t*>(first) > *static_cast<const uint32_t*>(second);
    }
};

TEST_CASE("A changed row keeps its place while its sort keys are as they were, and finds its new one otherwise") {
    Loaded t;
    // Names r00 ... r29 in that order; numbers falling from 290.
    for (uint32_t i = 0; i < 30; ++i) {
        char name[8];
        snprintf(name, sizeof name, "r%02u", unsigned(i));
        t.rows->put(i + 1, name, 290 - 10 * i);
    }
    t.load();
    // Rows 6 to 15 (ids 7 to 16) in view, as a paint leaves them.
    t.table.scrollRows(6);
    REQUIRE(t.table.rowsInView().size() == 10);
    CHECK(t.table.rowsInView()[0]->id() == 7);
    std::vector<uint32_t> order = t.table.shownIds();
    auto rowTop = [&](int offset) { return t.table.getHeaderHeight() + offset * TableModel::rowHeight - 1; };

    SUBCASE("Out of view: nothing to paint; in view: its own rectangle") {
        t.table.invalidated.clear();
        t.rows->change(2, "r01", 999);
        t.rows->change(29, "r28", 1);
        CHECK(t.table.invalidated.empty());
        t.rows->change(9, "r08", 5);
        REQUIRE(t.table.invalidated.size() == 1);
        CHECK(t.table.invalidated[0].top == rowTop(2));
        CHECK(t.table.shownIds() == order);
    }
    SUBCASE("A new key value moves the row, also after it kept its place before") {
        t.rows->change(9, "r08", 5);
        t.rows->change(9, "r99", 5);
        CHECK(t.table.shownIds().back() == 9);
        t.rows->change(9, "a", 5);
        CHECK(t.table.shownIds().front() == 9);
        // Still found in its new place by later changes.
        t.rows->change(9, "r08", 5);
        CHECK(t.table.shownIds() == order);
    }
    SUBCASE("A row inserted in view above a row shifts it: its change is painted where the row is now") {
        // Between r07 and r08; the view keeps its first row, r06.
        t.rows->add(100, "r075", 0);
        REQUIRE(t.table.rowsInView()[0]->id() == 7);
        t.table.invalidated.clear();
        t.rows->change(9, "r08", 7);
        REQUIRE(t.table.invalidated.size() == 1);
        CHECK(t.table.invalidated[0].top == rowTop(3));
    }
    SUBCASE("New sort keys: a change of the new key moves the row") {
        t.table.setSortOrder({1, 1});
        std::vector<uint32_t> byNumber = t.table.shownIds();
        CHECK(byNumber.front() == 30);
        t.rows->change(30, "r29", 1000);
        CHECK(t.table.shownIds().back() == 30);
        // The name is no key now: a new name leaves the row where it is.
        t.rows->change(30, "zzz", 1000);
        CHECK(t.table.shownIds().back() == 30);
    }
    SUBCASE("A key without a digest of its place: every change is checked against the neighbours") {
        t.table.addColumn(createMemberCell(numberOffset(), new FallingNumbers,
                                           MemberCellArgs().rightAligned()), "Falling",
                          ColumnArgs(60));
        t.table.setSortOrder({2, 1});
        CHECK(t.table.shownIds().front() == 1);
        t.rows->change(1, "r00", 5);
        CHECK(t.table.shownIds()[28] == 1);
        t.rows->change(1, "r00", 500);
        CHECK(t.table.shownIds().front() == 1);
    }
}

TEST_CASE("Sort keys: two at most, directions, and ties ordered by identity") {
    Loaded t;
    t.rows->put(5, "same", 2);
    t.rows->put(3, "same", 1);
    t.rows->put(8, "other", 2);
    t.rows->put(1, "same", 2);
    t.load();
    vector<uint32_t> order;
    t.table.getSortOrder(order);
    CHECK(std::vector<uint32_t>(order.begin(), order.end()) == ids({0, 1}));
    // By name, ties by id.
    CHECK(t.table.shownIds() == ids({8, 1, 3, 5}));
    // Name descending: the ties reverse too.
    t.table.setSortOrder({0, 0});
    CHECK(t.table.shownIds() == ids({5, 3, 1, 8}));
    // Number ascending, then name descending.
    t.table.setSortOrder({1, 1, 0, 0});
    CHECK(t.table.shownIds() == ids({3, 5, 1, 8}));
    t.table.getSortOrder(order);
    CHECK(std::vector<uint32_t>(order.begin(), order.end()) == ids({1, 1, 0, 0}));
    // Only the first two pairs that name a column count.
    t.table.setSortOrder({7, 1, 1, 0, 0, 1, 0, 0});
    t.table.getSortOrder(order);
    CHECK(std::vector<uint32_t>(order.begin(), order.end()) == ids({1, 0, 0, 1}));
    // Nothing usable: the first user column, descending.
    t.table.setSortOrder({9, 1, 0xFFFFFFFFu, 1});
    t.table.getSortOrder(order);
    CHECK(std::vector<uint32_t>(order.begin(), order.end()) == ids({0, 0}));
}

TEST_CASE("Title clicks choose the keys, a click on the order column switches the mode") {
    Loaded t;
    t.rows->put(1, "b", 2);
    t.rows->put(2, "a", 3);
    t.rows->put(3, "c", 1);
    t.load();
    t.table.addColumn(createTextCell(textOffset()), "Again", ColumnArgs(50));
    int y = 5;
    auto click = [&](int x) {
        t.table.onLeftButtonDown(rowClick(Point(x, y)));
        CHECK(t.table.getPressedColumn() >= 0);
        t.table.onLeftButtonUp(Point(x, y));
        CHECK(t.table.getPressedColumn() == -1);
    };
    vector<uint32_t> order;
    click(130);  // Number
    CHECK(t.table.shownIds() == ids({3, 1, 2}));
    click(130);  // again: reversed
    CHECK(t.table.shownIds() == ids({2, 1, 3}));
    click(180);  // a third title: it and the previous primary
    click(40);
    t.table.getSortOrder(order);
    CHECK(std::vector<uint32_t>(order.begin(), order.end()) == ids({0, 1, 2, 1}));
    int notes = t.table.stateNotifications();
    // Pressing one title and releasing over another changes no key.
    t.table.onLeftButtonDown(rowClick(Point(40, y)));
    t.table.onLeftButtonUp(Point(130, y));
    t.table.getSortOrder(order);
    CHECK(std::vector<uint32_t>(order.begin(), order.end()) == ids({0, 1, 2, 1}));
    CHECK(t.table.stateNotifications() == notes);

    // The order column, once shown, switches to strict ordering and back.
    t.table.setStrictOrder(true);
    CHECK(t.table.shownIds() == ids({1, 2, 3}));
    click(130);  // a title click leaves strict ordering
    CHECK_FALSE(t.table.isStrictOrder());
    click(10);  // the order column
    CHECK(t.table.isStrictOrder());
    CHECK(t.table.getHeader()->column(0)->isVisible());
    CHECK(t.table.shownIds() == ids({1, 2, 3}));
}

TEST_CASE("Strict ordering follows the source's order with one walk per change, not one per comparison") {
    RefPtr<TestRowEnum> rows = new TestRowEnum;
    for (uint32_t i = 0; i < 2000; ++i)
        rows->put(10000 - i, "row", (i * 7919) % 2000);
    RecordingTableModel table;
    table.addStandardColumns();
    table.setStrictOrder(true);
    table.setSource(rows);
    table.reloadIfNeeded();
    CHECK(table.getRowCount() == 2000);
    CHECK(table.firstRow()->id() == 10000);
    CHECK(table.lastRow()->id() == 8001);

    // Sorting and back to strict: a re-sort walks the source at most once.
    table.setSortOrder({1, 1});
    table.onLeftButtonDown(rowClick(Point(5, 5)));
    table.onLeftButtonUp(Point(5, 5));
    REQUIRE_FALSE(table.isStrictOrder());
    CHECK(table.firstRow()->id() == 10000);  // number 0
    CHECK(table.rowAtIndex(1)->id() == 10000 - 1679);  // number 1
    table.onLeftButtonDown(rowClick(Point(5, 5)));
    table.onLeftButtonUp(Point(5, 5));
    REQUIRE(table.isStrictOrder());
    rows->nextCalls = 0;
    table.resort();
    CHECK(rows->nextCalls <= 2001);
    CHECK(table.firstRow()->id() == 10000);

    // A move: one walk, and the row lands at its new place.
    rows->nextCalls = 0;
    rows->move(9000, 0);
    CHECK(rows->nextCalls <= 2001);
    CHECK(table.firstRow()->id() == 9000);
    CHECK(table.rowAtIndex(1)->id() == 10000);
    // An addition in the middle.
    rows->add(1, "new", 0, none, 5);
    CHECK(table.rowAtIndex(5)->id() == 1);
    // A change in strict ordering mode only repaints the row.
    int before = table.fullInvalidations;
    rows->change(1, "renamed", 99);
    CHECK(table.fullInvalidations == before);
    CHECK(table.rowAtIndex(5)->id() == 1);
}

TEST_CASE("Clicks select, Ctrl toggles, Shift selects ranges from the anchor") {
    Loaded t;
    for (uint32_t i = 1; i <= 8; ++i)
        t.rows->put(i, "", i);
    t.load();
    RecordingTableModel& table = t.table;
    RefPtr<CountingListener> selections = new CountingListener;
    RefPtr<Subscription> watching = subscribe(table.getSelectionEvent(), selections);

    table.onLeftButtonDown(rowClick(table.rowPoint(2)));
    table.onLeftButtonUp(table.rowPoint(2));
    CHECK(table.selectedIds() == ids({3}));
    CHECK(table.focusId() == 3);
    CHECK(table.focused);
    CHECK(selections->count >= 1);

    table.onLeftButtonDown(rowCtrlClick(table.rowPoint(5)));
    table.onLeftButtonUp(table.rowPoint(5));
    CHECK(table.selectedIds() == ids({3, 6}));
    table.onLeftButtonDown(rowCtrlClick(table.rowPoint(2)));
    table.onLeftButtonUp(table.rowPoint(2));
    CHECK(table.selectedIds() == ids({6}));
    CHECK(table.getAnchorRow()->id() == 3);

    // Shift: the range from the anchor.
    table.onLeftButtonDown(rowShiftClick(table.rowPoint(6)));
    table.onLeftButtonUp(table.rowPoint(6));
    CHECK(table.selectedIds() == ids({3, 4, 5, 6, 7}));
    CHECK(table.focusId() == 7);

    // A plain click on a row of the selection keeps it while the button is
    // held, and the release leaves that row alone.
    table.onLeftButtonDown(rowClick(table.rowPoint(4)));
    CHECK(table.selectedIds().size() == 5);
    table.onLeftButtonUp(table.rowPoint(4));
    CHECK(table.selectedIds() == ids({5}));

    // A click below the rows clears the selection.
    table.onLeftButtonDown(rowClick(table.rowPoint(9)));
    CHECK(table.selectedIds().empty());
    CHECK(table.getAnchorRow() == nullptr);
    // Shift+click without an anchor selects the row and anchors there.
    table.onLeftButtonDown(rowShiftClick(table.rowPoint(1)));
    table.onLeftButtonUp(table.rowPoint(1));
    CHECK(table.selectedIds() == ids({2}));
    CHECK(table.getAnchorRow()->id() == 2);
}

TEST_CASE("The key table moves the focus and selects as the keys say") {
    Loaded t;
    for (uint32_t i = 1; i <= 25; ++i)
        t.rows->put(i, "", i);
    t.load();
    RecordingTableModel& table = t.table;
    REQUIRE(table.getRowsPerPage() == 10);
    table.onFocusGained();
    CHECK(table.focusId() == 1);
    CHECK(table.selectedIds().empty());

    CHECK(table.onKeyDown(modelKey(tableKeyDown)));
    CHECK(table.focusId() == 2);
    CHECK(table.selectedIds() == ids({2}));
    CHECK(table.onKeyDown(modelShiftKey(tableKeyDown)));
    CHECK(table.onKeyDown(modelShiftKey(tableKeyDown)));
    CHECK(table.selectedIds() == ids({2, 3, 4}));
    CHECK(table.onKeyDown(modelCtrlKey(tableKeyDown)));  // Ctrl: focus only
    CHECK(table.focusId() == 5);
    CHECK(table.selectedIds() == ids({2, 3, 4}));
    CHECK(table.onKeyDown(modelCtrlKey(tableKeySpace)));  // Ctrl+Space toggles
    CHECK(table.selectedIds() == ids({2, 3, 4, 5}));

    // Page Down: to the page's last row, then a page further with the view.
    CHECK(table.onKeyDown(modelKey(tableKeyPageDown)));
    CHECK(table.focusId() == 10);
    CHECK(table.getVerticalPosition() == 0);
    CHECK(table.onKeyDown(modelKey(tableKeyPageDown)));
    CHECK(table.focusId() == 20);
    CHECK(table.getVerticalPosition() == 10);
    CHECK(table.onKeyDown(modelKey(tableKeyPageDown)));
    CHECK(table.focusId() == 25);
    CHECK(table.getVerticalPosition() == 15);
    CHECK(table.onKeyDown(modelKey(tableKeyPageUp)));
    CHECK(table.focusId() == 16);
    CHECK(table.onKeyDown(modelKey(tableKeyPageUp)));
    CHECK(table.focusId() == 6);
    CHECK(table.getVerticalPosition() == 5);
    CHECK(table.onKeyDown(modelKey(tableKeyHome)));
    CHECK(table.focusId() == 1);
    CHECK(table.getVerticalPosition() == 0);
    CHECK(table.onKeyDown(modelKey(tableKeyEnd)));
    CHECK(table.focusId() == 25);
    CHECK(table.getVerticalPosition() == 15);
    CHECK(table.selectedIds() == ids({25}));

    // Ctrl+A selects every shown row in display order.
    CHECK(table.onKeyDown(modelCtrlKey(tableKeyA)));
    CHECK(table.selectedIds().size() == 25);
    CHECK(table.selectedIds().front() == 1);

    // Enter and Space fire with the focus row's object, column -1.
    struct Recorder : Counted<EventListener> {
        void onEvent(IEvent* event) override {
            auto* row = static_cast<RowEvent*>(event);
            objects.push_back(row->getObject() ? row->getObject()->id : none);
            columns.push_back(row->getColumn());
        }
        std::vector<uint32_t> objects;
        std::vector<int> columns;
    };
    RefPtr<Recorder> activations = new Recorder;
    RefPtr<Recorder> clicks = new Recorder;
    RefPtr<Subscription> a = subscribe(table.getActivateEvent(), activations);
    RefPtr<Subscription> c = subscribe(table.getClickEvent(), clicks);
    CHECK(table.onKeyDown(modelKey(tableKeyReturn)));
    CHECK(table.onKeyDown(modelKey(tableKeySpace)));
    CHECK(activations->objects == ids({25}));
    CHECK(activations->columns == std::vector<int>{-1});
    CHECK(clicks->objects == ids({25}));

    // Other keys: only when bound, with the binding's value.
    CHECK_FALSE(table.onKeyDown(modelKey(0x2E)));
    struct KeyRecorder : Counted<EventListener> {
        void onEvent(IEvent* event) override {
            values.push_back(static_cast<KeyEvent*>(event)->getValue());
            keys.push_back(static_cast<KeyEvent*>(event)->getKey());
        }
        std::vector<int> values;
        std::vector<uint32_t> keys;
    };
    RefPtr<KeyRecorder> deletes = new KeyRecorder;
    RefPtr<Subscription> k = subscribe(table.getKeyEvent(0x2E, 7), deletes);
    CHECK(table.getKeyEvent(0x2E, 99) == table.getKeyEvent(0x2E, 1));
    CHECK(table.onKeyDown(modelKey(0x2E)));
    CHECK(table.onKeyDown(modelKey(tableKeyA)) == false);
    CHECK(deletes->values == std::vector<int>{7});
    CHECK(deletes->keys == ids({0x2E}));
}

TEST_CASE("Page Down with fewer rows than a page goes to the last row; Left and Right collapse and expand") {
    Loaded t;
    t.rows->put(1, "a", 0);
    t.rows->put(2, "b", 0, 1);
    t.rows->put(3, "c", 0, 1);
    t.load();
    t.table.onFocusGained();
    CHECK(t.table.onKeyDown(modelKey(tableKeyPageDown)));
    CHECK(t.table.focusId() == 3);
    CHECK(t.table.onKeyDown(modelKey(tableKeyHome)));
    CHECK(t.table.onKeyDown(modelKey(tableKeyLeft)));
    CHECK(t.table.shownIds() == ids({1}));
    CHECK(t.table.stateNotifications() == 1);
    CHECK(t.table.onKeyDown(modelKey(tableKeyRight)));
    CHECK(t.table.shownIds() == ids({1, 2, 3}));
}

TEST_CASE("The expander box of a parent row is hit at its depth in the first titled column") {
    Loaded t;
    t.rows->put(1, "a", 0);
    t.rows->put(2, "b", 0, 1);
    t.rows->put(3, "c", 0, 2);
    t.load();
    TableRow* top = t.table.findRow(1);
    TableRow* middle = t.table.findRow(2);
    CHECK(t.table.isOnExpander(top, 5));
    CHECK_FALSE(t.table.isOnExpander(top, 0));
    CHECK_FALSE(t.table.isOnExpander(top, 17));
    CHECK(t.table.isOnExpander(middle, 20));
    CHECK_FALSE(t.table.isOnExpander(t.table.findRow(3), 37));  // no children
    // A click on it collapses, without a click event.
    RefPtr<CountingListener> clicks = new CountingListener;
    RefPtr<Subscription> c = subscribe(t.table.getClickEvent(), clicks);
    t.table.onLeftButtonDown(rowClick(t.table.rowPoint(1, 20)));
    t.table.onLeftButtonUp(t.table.rowPoint(1, 20));
    CHECK(t.table.shownIds() == ids({1, 2}));
    CHECK(clicks->count == 0);
    t.table.onLeftButtonDown(rowClick(t.table.rowPoint(1, 60)));
    t.table.onLeftButtonUp(t.table.rowPoint(1, 60));
    CHECK(clicks->count == 1);
    // A double click on the box expands again; elsewhere it activates.
    RefPtr<CountingListener> activations = new CountingListener;
    RefPtr<Subscription> a = subscribe(t.table.getActivateEvent(), activations);
    t.table.onDoubleClick(t.table.rowPoint(1, 20));
    CHECK(t.table.shownIds() == ids({1, 2, 3}));
    t.table.onDoubleClick(t.table.rowPoint(1, 60));
    CHECK(activations->count == 1);
}

TEST_CASE("The wheel scrolls three rows a notch and adds up smaller deltas") {
    Loaded t;
    for (uint32_t i = 1; i <= 40; ++i)
        t.rows->put(i, "", i);
    t.load();
    t.table.scrollRows(10);
    CHECK(t.table.getVerticalPosition() == 10);
    t.table.onWheel(120);
    CHECK(t.table.getVerticalPosition() == 7);
    t.table.onWheel(-120);
    CHECK(t.table.getVerticalPosition() == 10);
    t.table.onWheel(39);
    CHECK(t.table.getVerticalPosition() == 10);
    // Touchpad deltas below a notch: they make rows together.
    t.table.onWheel(39);
    CHECK(t.table.getVerticalPosition() == 9);
    t.table.onWheel(-10);
    t.table.onWheel(-10);
    t.table.onWheel(-10);
    t.table.onWheel(-10);
    CHECK(t.table.getVerticalPosition() == 9);
    t.table.onWheel(-38);
    CHECK(t.table.getVerticalPosition() == 10);
}

TEST_CASE("Scrolling stays in range; horizontal steps below half the width move pixels") {
    Loaded t;
    for (uint32_t i = 1; i <= 30; ++i)
        t.rows->put(i, "", i);
    t.load();
    t.table.addColumn(createTextCell(textOffset()), "Wide", ColumnArgs(500));
    t.table.onVerticalScroll(tableScrollToEnd, 0);
    CHECK(t.table.getVerticalPosition() == 20);
    t.table.onVerticalScroll(tableScrollPageForward, 0);
    CHECK(t.table.getVerticalPosition() == 20);
    t.table.onVerticalScroll(tableScrollThumbTrack, 4);
    CHECK(t.table.getVerticalPosition() == 4);
    t.table.onVerticalScroll(tableScrollLineBack, 0);
    CHECK(t.table.getVerticalPosition() == 3);
    // Content 660 wide in 400.
    t.table.onHorizontalScroll(tableScrollLineForward, 0);
    CHECK(t.table.getHorizontalPosition() == 10);
    CHECK(t.table.moved == std::vector<int>{-10});
    t.table.onHorizontalScroll(tableScrollPageForward, 0);
    CHECK(t.table.getHorizontalPosition() == 260);
    CHECK(t.table.moved.size() == 1);  // a large step repaints instead
    t.table.onHorizontalScroll(tableScrollToStart, 0);
    CHECK(t.table.getHorizontalPosition() == 0);
    // Fewer rows than a page: back to position 0.
    t.table.onVerticalScroll(tableScrollToEnd, 0);
    for (uint32_t i = 1; i <= 25; ++i)
        t.rows->remove(i);
    CHECK(t.table.getVerticalPosition() == 0);
}

TEST_CASE("Changes keep the view: at the top it stays at the top, scrolled its first row stays in place") {
    // Thirty rows sorted by Number, highest first (as a table sorted by how
    // much is down); the view shows ten.
    struct Case {
        const char* name;
        int position;
        // The change: a row's new number (0: removed; id 99: added).
        uint32_t id;
        uint32_t number;
        // Expected: the first row shown and the view's position.
        uint32_t topId;
        int topPosition;
    };
    const Case cases[] = {
        {"at the top, a row rises to the top", 0, 12, 100, 12, 0},
        {"at the top, a new row sorts first", 0, 99, 100, 99, 0},
        {"at the top, the first row sinks", 0, 30, 1, 29, 0},
        {"scrolled, a row from below rises above the view", 5, 3, 100, 25, 6},
        {"scrolled, a new row sorts above the view", 5, 99, 100, 25, 6},
        {"scrolled, a row above the view is removed", 5, 28, 0, 25, 4},
        {"scrolled, a row above the view sinks below it", 5, 28, 2, 25, 4},
        {"scrolled, the first row shown rises to the top", 5, 25, 100, 24, 6},
        {"scrolled, a row in the view moves within it", 5, 22, 23, 25, 5},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        Loaded t;
        for (uint32_t i = 1; i <= 30; ++i)
            t.rows->put(i, "", i);
        t.load();
        vector<uint32_t> order = {1, 0};
        t.table.setSortOrder(order);
        REQUIRE(t.table.firstRow()->id() == 30);
        t.table.onVerticalScroll(tableScrollThumbTrack, c.position);
        REQUIRE(t.table.getVerticalPosition() == c.position);
        if (c.id == 99)
            t.rows->add(99, "", c.number);
        else if (c.number == 0)
            t.rows->remove(c.id);
        else
            t.rows->change(c.id, "", c.number);
        CHECK(t.table.getVerticalPosition() == c.topPosition);
        REQUIRE(t.table.topRow());
        CHECK(t.table.topRow()->id() == c.topId);
    }
}

TEST_CASE("A change paints only the rows whose place in the view it changed; below the view only the bar") {
    // Thirty rows by Number, highest first (ids 30 ... 1, numbers ten times
    // the id); the view shows ten. In strict ordering mode the source's own
    // order (ids 1 ... 30) and the order column numbering the rows.
    struct Case {
        const char* name;
        bool strict;
        int position;
        // The change: a row's new number (0: removed; id 99: added with the
        // number, in strict mode at that index of the source).
        uint32_t id;
        uint32_t number;
        // The view rows painted again (-1: none), and the view's position.
        int firstPainted;
        int lastPainted;
        int topPosition;
    };
    const Case cases[] = {
        {"scrolled, a new row below the view", false, 5, 99, 5, -1, -1, 5},
        {"scrolled, a new row above the view", false, 5, 99, 1000, -1, -1, 6},
        {"scrolled, a new row inside the view", false, 5, 99, 205, 5, 9, 5},
        {"at the top, a new row sorts first", false, 0, 99, 1000, 0, 9, 0},
        {"scrolled, a row below the view is removed", false, 5, 3, 0, -1, -1, 5},
        {"scrolled, a row above the view is removed", false, 5, 28, 0, -1, -1, 4},
        {"scrolled, a row inside the view is removed", false, 5, 22, 0, 3, 9, 5},
        {"scrolled, a row moves up inside the view", false, 5, 18, 245, 1, 7, 5},
        {"scrolled, a row below the view changes place below it", false, 5, 3, 15, -1, -1, 5},
        {"at the end, the last row is removed: the view moves", false, 20, 1, 0, 0, 9, 19},
        {"strict, a new row at the end", true, 5, 99, 30, -1, -1, 5},
        {"strict, a new row first: every shown number changes", true, 5, 99, 0, 0, 9, 6},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        Loaded t;
        for (uint32_t i = 1; i <= 30; ++i)
            t.rows->put(i, "", i * 10);
        t.load();
        if (c.strict) {
            t.table.setStrictOrder(true);
        } else {
            vector<uint32_t> order = {1, 0};
            t.table.setSortOrder(order);
        }
        t.table.onVerticalScroll(tableScrollThumbTrack, c.position);
        REQUIRE(t.table.getVerticalPosition() == c.position);
        // As a paint leaves the view.
        t.table.rowsInView();
        int fullBefore = t.table.fullInvalidations;
        int barsBefore = t.table.scrollBarUpdates;
        t.table.invalidated.clear();

        if (c.id == 99)
            t.rows->add(99, "", c.number, none, c.strict ? c.number : size_t(-1));
        else if (c.number == 0)
            t.rows->remove(c.id);
        else
            t.rows->change(c.id, "", c.number);

        CHECK(t.table.getVerticalPosition() == c.topPosition);
        int header = t.table.getHeaderHeight();
        int first = -1;
        int last = -1;
        for (int k = 0; k < 10; ++k) {
            int top = header + k * TableModel::rowHeight;
            int bottom = top + TableModel::rowHeight;
            // More than the pixel row a focus frame reaches into.
            bool painted = t.table.fullInvalidations > fullBefore;
            for (const Rect& rect : t.table.invalidated)
                painted = painted || std::min(rect.bottom, bottom) - std::max(rect.top, top) > 1;
            if (painted) {
                // One run of rows.
                CHECK_MESSAGE((last < 0 || last == k - 1), "a gap in the painted rows before ", k);
                if (first < 0)
                    first = k;
                last = k;
            }
        }
        CHECK(first == c.firstPainted);
        CHECK(last == c.lastPainted);
        if (c.number == 0 || c.id == 99)
            CHECK(t.table.scrollBarUpdates > barsBefore);
    }
}

TEST_CASE("Column dividers resize down to 6 pixels and the new widths are recorded") {
    Loaded t;
    t.load();
    TableHeader* header = t.table.getHeader();
    CHECK(header->dividerAt(Point(97, 3)) == 1);
    CHECK(header->dividerAt(Point(102, 3)) == 1);
    CHECK(header->dividerAt(Point(103, 3)) == -1);
    CHECK(header->dividerAt(Point(100, 17)) == -1);
    t.table.onMouseMove(Point(99, 5), false);
    CHECK(t.table.sizingCursor);
    t.table.onMouseMove(Point(99, 30), false);
    CHECK_FALSE(t.table.sizingCursor);
    t.table.onLeftButtonDown(rowClick(Point(100, 5)));
    CHECK(t.table.isResizing());
    CHECK(t.table.captured);
    t.table.onMouseMove(Point(130, 5), true);
    CHECK(header->column(1)->getWidth() == 130);
    t.table.onMouseMove(Point(-300, 5), true);
    CHECK(header->column(1)->getWidth() == 6);
    t.table.onMouseMove(Point(50, 5), true);
    int notes = t.table.stateNotifications();
    t.table.onLeftButtonUp(Point(50, 5));
    CHECK_FALSE(t.table.captured);
    CHECK_FALSE(t.table.isResizing());
    vector<uint32_t> widths;
    t.table.getColumnWidths(widths);
    CHECK(std::vector<uint32_t>(widths.begin(), widths.end()) == ids({50, 60}));
    CHECK(t.table.stateNotifications() == notes + 1);
    // More widths than columns: the rest is ignored; fewer: the rest stays.
    t.table.setColumnWidths({70, 80, 90});
    t.table.getColumnWidths(widths);
    CHECK(std::vector<uint32_t>(widths.begin(), widths.end()) == ids({70, 80}));
    t.table.setColumnWidths({20});
    t.table.getColumnWidths(widths);
    CHECK(std::vector<uint32_t>(widths.begin(), widths.end()) == ids({20, 80}));
}

namespace {

// Titles need 8 pixels a character in this model's header.
class TitledTableModel : public RecordingTableModel {
protected:
    int titleWidth(const char* title) override { return 8 * int(strlen(title)); }
};

std::vector<int> shownWidths(const TableModel& table) {
    std::vector<int> widths;
    TableHeader* header = table.getHeader();
    for (uint32_t i = header->firstUserColumn(); i < header->columnCount(); ++i)
        widths.push_back(header->column(i)->isVisible() ? header->column(i)->getWidth() : 0);
    return widths;
}

}  // namespace

TEST_CASE("The width the columns leave free in the view goes to the last visible column or the main text") {
    struct Case {
        const char* name;
        int clientWidth;
        bool nameTakes;
        bool numberHidden;
        bool strict;
        std::vector<int> shown;
    };
    // Name 100 and Number 60 in a view 400 wide (the order column is 24).
    const Case cases[] = {
        {"the last column takes it", 400, false, false, false, {100, 300}},
        {"the main text takes it instead", 400, true, false, false, {340, 60}},
        {"a hidden last column: the one before", 400, false, true, false, {400, 0}},
        {"the order column shows: less is free", 400, false, false, true, {100, 276}},
        {"a view narrower than the columns: none", 120, false, false, false, {100, 60}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        RecordingTableModel table;
        table.addColumn(createTextCell(textOffset()), "Name", ColumnArgs(100).takesFreeWidth(c.nameTakes));
        table.addColumn(createNumberCell(numberOffset(), 10), "Number", ColumnArgs(60).hidden(c.numberHidden));
        table.setStrictOrder(c.strict);
        table.setClientSize(Point(c.clientWidth, 200), 202);
        CHECK(shownWidths(table) == c.shown);
        // The state keeps the columns' own widths, not what they took.
        vector<uint32_t> widths;
        table.getColumnWidths(widths);
        CHECK(std::vector<uint32_t>(widths.begin(), widths.end()) == ids({100, 60}));
        CHECK(table.getContentWidth() == (c.clientWidth > 160 ? c.clientWidth : 160 + (c.strict ? 24 : 0)));
    }

    // The view grows and shrinks back; a wider neighbour takes from it, and
    // a divider dragged left gives it back.
    Loaded t;
    t.load();
    t.table.setClientSize(Point(1600, 200), 202);
    CHECK(shownWidths(t.table) == std::vector<int>{100, 1500});
    t.table.setClientSize(Point(300, 200), 202);
    CHECK(shownWidths(t.table) == std::vector<int>{100, 200});
    t.table.onLeftButtonDown(rowClick(Point(100, 5)));
    t.table.onMouseMove(Point(180, 5), true);
    CHECK(shownWidths(t.table) == std::vector<int>{180, 120});
    t.table.onMouseMove(Point(260, 5), true);
    CHECK(shownWidths(t.table) == std::vector<int>{260, 60});
    t.table.onLeftButtonUp(Point(260, 5));
    // The taker's divider: it keeps what is free, and grows beyond.
    t.table.onLeftButtonDown(rowClick(Point(320, 5)));
    t.table.onMouseMove(Point(420, 5), true);
    CHECK(shownWidths(t.table) == std::vector<int>{260, 160});
    t.table.onLeftButtonUp(Point(420, 5));
    CHECK(t.table.getContentWidth() == 420);
}

TEST_CASE("A column opens at least as wide as its title; a width kept in the state is the user's") {
    TitledTableModel table;
    table.addColumn(createTextCell(textOffset()), "Radio Name", ColumnArgs(40));
    table.addColumn(createNumberCell(numberOffset(), 10), "Rx", ColumnArgs(40));
    table.addColumn(createNumberCell(numberOffset(), 10), "Rx Packets", ColumnArgs(120));
    table.addColumn(createNumberCell(numberOffset(), 10), "Flag", ColumnArgs(10).untitled());
    vector<uint32_t> widths;
    table.getColumnWidths(widths);
    CHECK(std::vector<uint32_t>(widths.begin(), widths.end()) == ids({80, 40, 120, 10}));
    table.setColumnWidths({30, 30, 30, 30});
    table.getColumnWidths(widths);
    CHECK(std::vector<uint32_t>(widths.begin(), widths.end()) == ids({30, 30, 30, 30}));
}

TEST_CASE("A drag in sorting mode without a drag source fires the drag event; otherwise the table drags") {
    Loaded t;
    for (uint32_t i = 1; i <= 5; ++i)
        t.rows->put(i, "", i);
    t.load();
    RefPtr<CountingListener> drags = new CountingListener;
    RefPtr<Subscription> d = subscribe(t.table.getDragEvent(), drags);
    t.table.onLeftButtonDown(rowClick(t.table.rowPoint(1)));
    t.table.onMouseMove(t.table.rowPoint(1) + Point(4, 0), true);
    CHECK(drags->count == 0);
    t.table.onMouseMove(t.table.rowPoint(1) + Point(5, 0), true);
    CHECK(drags->count == 1);
    t.table.onMouseMove(t.table.rowPoint(1) + Point(15, 0), true);
    CHECK(drags->count == 1);
    t.table.onLeftButtonUp(t.table.rowPoint(1));
    t.table.setStrictOrder(true);
    t.table.onLeftButtonDown(rowClick(t.table.rowPoint(2)));
    t.table.onMouseMove(t.table.rowPoint(2) + Point(0, 9), true);
    CHECK(drags->count == 1);
    REQUIRE(t.table.drags.size() == 1);
    CHECK(t.table.drags[0] == t.table.rowPoint(2) + Point(0, 9));
}

TEST_CASE("Drops inside a strict-order table: an insertion line, refused on selected rows, a move event") {
    Loaded t;
    for (uint32_t i = 1; i <= 6; ++i)
        t.rows->put(i, "", i);
    t.table.setStrictOrder(true);
    t.load();
    RecordingTableModel& table = t.table;
    table.onLeftButtonDown(rowClick(table.rowPoint(1)));  // row 2, selected
    table.onLeftButtonUp(table.rowPoint(1));
    // Over the lower half of row 4: the line goes before row 5.
    Point over = table.rowPoint(3) + Point(0, 3);
    CHECK(table.dragOverRows(over, 0, true) == 2);
    CHECK(table.isInsertLineShown());
    CHECK(table.getInsertRow()->id() == 5);
    // Over the selected row itself: refused.
    CHECK(table.dragOverRows(table.rowPoint(0) + Point(0, 2), 0, true) == 0);
    CHECK_FALSE(table.isInsertLineShown());
    // Below the last row: the end.
    CHECK(table.dragOverRows(table.rowPoint(6), 0, true) == 2);
    CHECK(table.getInsertRow() == nullptr);
    CHECK(table.isInsertLineShown());
    // From another window, or in sorting mode: nothing of the table's own.
    CHECK(table.dragOverRows(over, 0, false) == 0);
    // A handler's answer: the row to highlight.
    CHECK(table.dragOverRows(over, dropHighlightRow | 1, false) == 1);
    CHECK(table.getDropTargetRow()->id() == 4);
    CHECK(table.dragOverRows(Point(50, 5), dropHighlightRow | 1, false) == 0);  // the header
    CHECK(table.getDropTargetRow() == nullptr);

    struct Moves : Counted<EventListener> {
        void onEvent(IEvent* event) override {
            auto* row = static_cast<RowEvent*>(event);
            moved = row->getObject()->id;
            before = row->getExtra();
            column = row->getColumn();
        }
        uint32_t moved = 0;
        int32_t before = 0;
        int column = -2;
    };
    RefPtr<Moves> moves = new Moves;
    RefPtr<Subscription> m = subscribe(table.getMoveEvent(), moves);
    table.prepareDrop(over);
    CHECK(table.dropOnRows(over, true));
    CHECK(moves->moved == 2);
    CHECK(moves->before == 5);
    CHECK(moves->column == 0);
    CHECK(table.focusId() == 4);
    CHECK_FALSE(table.isInsertLineShown());
    table.prepareDrop(table.rowPoint(7));
    CHECK(table.dropOnRows(table.rowPoint(7), true));
    CHECK(moves->before == -1);
    CHECK_FALSE(table.dropOnRows(over, false));
}

TEST_CASE("A drag resting near an edge scrolls after 100 ms, faster the longer it rests") {
    Loaded t;
    for (uint32_t i = 1; i <= 100; ++i)
        t.rows->put(i, "", i);
    t.load();
    RecordingTableModel& table = t.table;
    int bottom = table.getHeaderHeight() + 10 * 15 - 5;
    Point rest(50, bottom);
    uint32_t now = 1000;
    table.autoscrollStep(rest, now);  // a new point
    table.autoscrollStep(rest, now += 50);  // resting: the clock starts
    table.autoscrollStep(rest, now += 99);
    CHECK(table.getVerticalPosition() == 0);
    std::vector<int> positions;
    for (int step = 0; step < 9; ++step) {
        table.autoscrollStep(rest, now += 100);
        positions.push_back(table.getVerticalPosition());
    }
    CHECK(positions == std::vector<int>{1, 2, 4, 6, 10, 14, 18, 22, 30});
    // A move starts over.
    table.autoscrollStep(rest + Point(1, 0), now += 100);
    table.autoscrollStep(rest + Point(1, 0), now += 100);
    table.autoscrollStep(rest + Point(1, 0), now += 100);
    CHECK(table.getVerticalPosition() == 31);
    // The top zone scrolls back.
    Point high(50, table.getHeaderHeight() + 3);
    table.autoscrollStep(high, now += 100);
    table.autoscrollStep(high, now += 100);
    table.autoscrollStep(high, now += 100);
    CHECK(table.getVerticalPosition() == 30);
}

TEST_CASE("The six persisted keys round-trip exactly, also when restored before the rows are loaded") {
    auto fill = [](TestRowEnum* rows) {
        for (uint32_t i = 1; i <= 30; ++i)
            rows->put(i, "row", 100 - i, i > 20 ? i - 20 : BaseObject::noId);
    };
    Loaded first;
    fill(first.rows);
    first.load();
    first.table.addColumn(createTextCell(textOffset()), "Wide", ColumnArgs(700));
    first.table.setColumnWidths({111, 77, 650});
    first.table.setSortOrder({1, 0, 2, 1});
    first.table.collapse(first.table.findRow(3));
    first.table.collapse(first.table.findRow(7));
    first.table.scrollRows(6);
    first.table.scrollPixels(123);
    Message saved;
    first.table.saveState(saved);

    Loaded second;
    fill(second.rows);
    second.table.addStandardColumns();
    second.table.addColumn(createTextCell(textOffset()), "Wide", ColumnArgs(700));
    second.table.setSource(second.rows);
    // Before the first paint: kept, and saved again unchanged.
    second.table.loadState(saved);
    Message early;
    second.table.saveState(early);
    CHECK(early == saved);
    second.table.reloadIfNeeded();
    Message restored;
    second.table.saveState(restored);
    CHECK(restored == saved);
    CHECK(second.table.shownIds() == first.table.shownIds());
    CHECK(second.table.getVerticalPosition() == 6);
    CHECK(second.table.getHorizontalPosition() == 123);
    vector<uint32_t> collapsed;
    second.table.getCollapsedItems(collapsed);
    CHECK(std::vector<uint32_t>(collapsed.begin(), collapsed.end()) == ids({3, 7}));

    SUBCASE("Strict ordering round-trips too") {
        first.table.setStrictOrder(true);
        Message strict;
        first.table.saveState(strict);
        CHECK(strict.getBool("table-order"));
        second.table.loadState(strict);
        CHECK(second.table.isStrictOrder());
        CHECK(second.table.shownIds() == first.table.shownIds());
    }
    SUBCASE("A vertical position past the rows scrolls to the end") {
        Message far = saved;
        far.setU32("table-vscroll-pos", 1000);
        second.table.loadState(far);
        CHECK(second.table.getVerticalPosition() == int(second.table.getRowCount()) - 10);
    }
}

TEST_CASE("Branches collapsed before the rows are loaded stay collapsed") {
    Loaded t;
    t.rows->put(1, "alpha", 0);
    t.rows->put(2, "beta", 0, 1);
    t.rows->put(3, "gamma", 0);
    t.rows->put(4, "delta", 0, 3);
    t.table.addStandardColumns();
    t.table.setSource(t.rows);
    vector<uint32_t> branches;
    branches.push_back(3);
    t.table.setCollapsedItems(branches);
    t.table.reloadIfNeeded();
    CHECK(t.table.shownIds() == ids({1, 2, 3}));
    vector<uint32_t> collapsed;
    t.table.getCollapsedItems(collapsed);
    CHECK(std::vector<uint32_t>(collapsed.begin(), collapsed.end()) == ids({3}));
}

TEST_CASE("Adjacent ids, selecting and showing items") {
    Loaded t;
    t.rows->put(1, "a", 0);
    t.rows->put(2, "b", 0, 1);
    t.rows->put(3, "c", 0);
    t.load();
    CHECK(t.table.getAdjacentId(1, false) == 2);
    CHECK(t.table.getAdjacentId(2, true) == 1);
    CHECK(t.table.getAdjacentId(1, true) == none);
    CHECK(t.table.getAdjacentId(3, false) == none);
    CHECK(t.table.getAdjacentId(77, false) == 1);
    CHECK(t.table.getAdjacentId(77, true) == 3);
    t.table.collapse(t.table.findRow(1));
    CHECK(t.table.getAdjacentId(2, false) == 1);
    t.table.selectItem(2);  // hidden: nothing selected
    CHECK(t.table.selectedIds().empty());
    t.table.showItem(2);
    CHECK(t.table.shownIds() == ids({1, 2, 3}));
    t.table.selectItem(2);
    CHECK(t.table.selectedIds() == ids({2}));
    CHECK(t.table.focusId() == 2);
    CHECK(t.table.getIdAt(t.table.rowPoint(1), false) == 2);
    CHECK(t.table.getIdAt(t.table.rowPoint(1) + Point(0, -2), true) == 1);
    t.table.onLeftButtonDown(rowClick(t.table.rowPoint(1, 60)));
    t.table.onLeftButtonUp(t.table.rowPoint(1, 60));
    CHECK(t.table.getAnchorRow()->id() == 2);
    CHECK(t.table.getIdAt(t.table.rowPoint(5), false) == none);
    // Hiding the focus and selected row clears both; the anchor moves on.
    t.table.collapse(t.table.findRow(1));
    CHECK(t.table.selectedIds().empty());
    CHECK(t.table.getFocusRow() == nullptr);
    CHECK(t.table.getAnchorRow()->id() == 3);
}

namespace {

std::string lastAssert;
void keepLastAssert(const char* line) {
    lastAssert = line;
}

}  // namespace

TEST_CASE("An object without an id is a programming error") {
    Loaded t;
    t.load();
    AssertHook previous = setAssertHook(&keepLastAssert);
    RefPtr<TestRow> nameless = new TestRow(BaseObject::noId, "x", 0);
    CHECK_FALSE(t.table.addObject(nameless));
    setAssertHook(previous);
    CHECK(lastAssert.find("id != BaseObject::noId") != std::string::npos);
    CHECK(t.table.getRowCount() == 0);
}
