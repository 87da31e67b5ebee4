// Tables in real windows driven as a person drives them: clicks with Ctrl
// and Shift, the key table, title clicks and divider drags, the wheel with
// touchpad deltas, expander boxes, a drag inside a strict-order table and a
// drag from one table's window to another's through the platform's drag
// loop, and the drag image of the selected rows; the context menu a right
// click opens and the tooltips of cut-off cells and titles; and how sorted,
// tree-shaped and strict-order tables look.

#include "gui/win32.h"

#include "base/functionlistener.h"
#include "gui/mainwindow.h"
#include "gui/menu.h"
#include "gui/table.h"
#include "gui/tooltip.h"

#include "guiinput.h"
#include "menuinput.h"
#include "recordingowner.h"
#include "screenshot.h"
#include "tablefixtures.h"

#include <doctest/doctest.h>

#include <string.h>

#include <vector>

namespace {

const uint32_t none = BaseObject::noId;

// A frame at a screen rectangle holding one table over the whole of it,
// with the columns "Name" (120 pixels) and "Number" (60 pixels).
struct TableWindow {
    explicit TableWindow(const Rect& screen, bool strict = false) {
        top = frame->createTopLevel(screen, WS_POPUP | WS_CLIPCHILDREN);
        REQUIRE(top);
        table = createTable(top);
        REQUIRE(table);
        table->getWindow()->setRect(nullptr, Rect(0, 0, screen.width(), screen.height()), 0);
        table->addColumn(createTextCell(textOffset()), "Name", ColumnArgs(120));
        table->addColumn(createNumberCell(numberOffset(), 10), "Number", ColumnArgs(60));
        // Set before the window shows: drops must still be taken.
        if (strict)
            table->setStrictOrder(true);
    }
    ~TableWindow() {
        if (top)
            top->destroy();
        GuiTestSession::settleWindows();
    }
    void show() {
        table->setSource(rows);
        ShowWindow(top->getHandle(), SW_SHOWNOACTIVATE);
        UpdateWindow(top->getHandle());
        GuiTestSession::settleWindows();
    }
    IWindow* window() const { return table->getWindow(); }
    // The middle of view row k, in the Name column.
    Point rowPoint(int k, int x = 40) const {
        return Point(x, table->getHeaderHeight() + k * TableModel::rowHeight + 7);
    }
    Point screen(const Point& client) const { return window()->clientToScreen(client); }
    void click(int k, std::initializer_list<WORD> modifiers = {}) { clickWithKeys(screen(rowPoint(k)), modifiers); }
    std::vector<uint32_t> selected() const {
        vector<uint32_t> ids;
        table->getSelection(ids);
        return std::vector<uint32_t>(ids.begin(), ids.end());
    }
    uint32_t focusId() const { return table->getFocusRow() ? table->getFocusRow()->id() : none; }
    std::vector<uint32_t> sortOrder() const {
        vector<uint32_t> order;
        table->getSortOrder(order);
        return std::vector<uint32_t>(order.begin(), order.end());
    }
    std::vector<uint32_t> widths() const {
        vector<uint32_t> list;
        table->getColumnWidths(list);
        return std::vector<uint32_t>(list.begin(), list.end());
    }

    RefPtr<TestRowEnum> rows = new TestRowEnum;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    RefPtr<IWindow> top;
    RefPtr<Table> table;
};

struct RowEvents : Counted<EventListener> {
    void onEvent(IEvent* event) override {
        auto* row = static_cast<RowEvent*>(event);
        objects.push_back(row->getObject() ? row->getObject()->id : none);
        columns.push_back(row->getColumn());
        extras.push_back(row->getExtra());
    }
    std::vector<uint32_t> objects;
    std::vector<int> columns;
    std::vector<int32_t> extras;
};

// Thirty rows "row 01" .. "row 30" with the numbers 7 i mod 30.
void putThirtyRows(TestRowEnum* rows) {
    for (uint32_t i = 1; i <= 30; ++i) {
        char name[16];
        snprintf(name, sizeof name, "row %02u", i);
        rows->put(i, name, (i * 7) % 30);
    }
}

// Fills the context menu with "Open" (7) and "Remove" (9), or leaves it
// empty, and notes the object and column of every request.
struct MenuFiller : Counted<EventListener> {
    void onEvent(IEvent* event) override {
        auto* request = static_cast<MenuEvent*>(event);
        objects.push_back(request->getObject() ? request->getObject()->id : none);
        columns.push_back(request->getColumn());
        if (fill) {
            request->getMenu()->addItem(7, "Open", false);
            request->getMenu()->addItem(9, "Remove", false);
        }
    }
    bool fill = true;
    std::vector<uint32_t> objects;
    std::vector<int> columns;
};

struct MenuChoices : Counted<EventListener> {
    void onEvent(IEvent* event) override {
        auto* choice = static_cast<MenuChoice*>(event);
        ids.push_back(choice->getId());
        commands.push_back(choice->getCommand());
        values.push_back(choice->getValue());
    }
    std::vector<int> ids;
    std::vector<int> commands;
    std::vector<int> values;
};

bool tooltipShown() {
    return getShownTooltip() != nullptr;
}

// The size a tooltip of the text takes.
Point tooltipSize(const char* text) {
    RefPtr<IWindow> tip = createTooltip(text);
    REQUIRE(tip);
    Point size = tip->getPreferredSize(-1, -1);
    tip->destroy();
    return size;
}

struct OleSession {
    OleSession() { OleInitialize(nullptr); }
    ~OleSession() { OleUninitialize(); }
};

}  // namespace

TEST_CASE("Clicks with Ctrl and Shift select, the keys move the focus, Enter activates") {
    GuiTestSession session;
    OleSession ole;
    TableWindow t(Rect(40, 40, 460, 300));
    putThirtyRows(t.rows);
    t.show();
    REQUIRE(t.table->getRowCount() == 30);
    REQUIRE(t.table->getRowsPerPage() == 16);
    RefPtr<RowEvents> activations = new RowEvents;
    RefPtr<Subscription> watching = subscribe(t.table->getActivateEvent(), activations);

    t.click(2);
    CHECK(t.window()->hasFocus());
    CHECK(t.selected() == ids({3}));
    CHECK(t.focusId() == 3);
    t.click(4, {VK_CONTROL});
    CHECK(t.selected() == ids({3, 5}));
    // Shift: the range from the anchor (the last Ctrl click) on.
    t.click(6, {VK_SHIFT});
    CHECK(t.selected() == ids({5, 6, 7}));
    t.click(0, {VK_CONTROL});
    CHECK(t.selected() == ids({5, 6, 7, 1}));

    pressKey(VK_DOWN);
    CHECK(t.focusId() == 2);
    CHECK(t.selected() == ids({2}));
    pressKey(VK_DOWN, {VK_SHIFT});
    pressKey(VK_DOWN, {VK_SHIFT});
    CHECK(t.selected() == ids({2, 3, 4}));
    pressKey(VK_DOWN, {VK_CONTROL});
    CHECK(t.focusId() == 5);
    CHECK(t.selected() == ids({2, 3, 4}));
    pressKey(VK_SPACE, {VK_CONTROL});
    CHECK(t.selected() == ids({2, 3, 4, 5}));

    pressKey(VK_END);
    CHECK(t.focusId() == 30);
    CHECK(t.selected() == ids({30}));
    CHECK(t.table->getVerticalPosition() == 14);
    pressKey(VK_HOME);
    CHECK(t.focusId() == 1);
    CHECK(t.table->getVerticalPosition() == 0);
    // Page Down: first to the page's last row, then a page further.
    pressKey(VK_NEXT);
    CHECK(t.focusId() == 16);
    CHECK(t.table->getVerticalPosition() == 0);
    pressKey(VK_NEXT);
    CHECK(t.focusId() == 30);
    CHECK(t.table->getVerticalPosition() == 14);
    pressKey(VK_PRIOR);
    CHECK(t.focusId() == 15);  // the top row: the focus was below it
    pressKey('A', {VK_CONTROL});
    CHECK(t.selected().size() == 30);

    pressKey(VK_RETURN);
    REQUIRE(activations->objects.size() == 1);
    CHECK(activations->objects[0] == 15);
    CHECK(activations->columns[0] == -1);
    // A double click activates the row under the pointer, in its column.
    clickAt(t.screen(t.rowPoint(3, 150)), MouseButton::left, true);
    REQUIRE(activations->objects.size() == 2);
    CHECK(activations->objects[1] == t.table->rowAtIndex(uint32_t(t.table->getVerticalPosition() + 3))->id());
    CHECK(activations->columns[1] == 1);
}

TEST_CASE("Title clicks sort, a divider drag resizes, the wheel adds up touchpad deltas") {
    GuiTestSession session;
    OleSession ole;
    TableWindow t(Rect(40, 40, 460, 300));
    putThirtyRows(t.rows);
    t.show();
    // The first titled column became the key.
    CHECK(t.sortOrder() == ids({0, 1}));

    clickWindow(t.window(), Point(150, 8));
    CHECK(t.sortOrder() == ids({1, 1, 0, 1}));
    CHECK(t.table->firstRow()->id() == 30);  // number 0
    clickWindow(t.window(), Point(150, 8));
    CHECK(t.sortOrder() == ids({1, 0, 0, 1}));
    CHECK(t.table->firstRow()->id() == 17);  // number 29 (7 x 17 mod 30)
    clickWindow(t.window(), Point(150, 8));
    CHECK(t.sortOrder() == ids({1, 1, 0, 1}));

    // How a sorted table looks: arrows, the focus frame, a selection.
    t.click(1);
    t.click(3, {VK_CONTROL});
    parkMouse();
    CHECK_SCREENSHOT(t.window(), "table-sorted");

    // The divider right of "Name" (at 120) dragged 50 pixels right, then far
    // left: 6 pixels at least.
    dragMouse(t.screen(Point(120, 8)), t.screen(Point(170, 8)));
    CHECK(t.widths() == ids({170, 60}));
    dragMouse(t.screen(Point(170, 8)), t.screen(Point(2, 8)));
    CHECK(t.widths() == ids({6, 60}));
    // The sort keys stay as they were.
    CHECK(t.sortOrder() == ids({1, 1, 0, 1}));

    // A touchpad's small deltas add up to rows; a notch is three rows. (The
    // position is waited for: on a loaded machine a wheel message may come
    // after the input's settling.)
    Point over = t.screen(t.rowPoint(5));
    auto positionBecomes = [&](int position) {
        return pumpUntil([&] { return t.table->getVerticalPosition() == position; }, 3000);
    };
    turnWheel(over, -20);
    pumpFor(50);
    CHECK(t.table->getVerticalPosition() == 0);
    turnWheel(over, -20);
    CHECK(positionBecomes(1));
    turnWheel(over, -120);
    CHECK(positionBecomes(4));
    turnWheel(over, 39);
    pumpFor(50);
    CHECK(t.table->getVerticalPosition() == 4);
    turnWheel(over, 1);
    CHECK(positionBecomes(3));
}

TEST_CASE("Expander boxes and the arrow keys collapse and expand; a tree-shaped table as it looks") {
    GuiTestSession session;
    OleSession ole;
    TableWindow t(Rect(40, 40, 340, 200));
    t.rows->put(1, "core", 3);
    t.rows->put(2, "edge-a", 12, 1);
    t.rows->put(3, "edge-b", 7, 1);
    t.rows->put(4, "access-1", 140, 2);
    t.rows->put(5, "access-2", 9, 2);
    t.rows->put(6, "lab", 0);
    t.rows->put(7, "probe", 1, 6);
    t.show();
    REQUIRE(t.table->isNested());
    REQUIRE(t.table->getRowCount() == 7);
    t.click(3);
    parkMouse();
    CHECK_SCREENSHOT(t.window(), "table-tree");

    // The box of "edge-a" (depth 1) is the second 16 pixels of "Name".
    clickWindow(t.window(), t.rowPoint(1, 24));
    CHECK(t.table->getRowCount() == 5);
    CHECK_FALSE(t.table->findRow(2)->expanded);
    // A click beside the box only selects.
    clickWindow(t.window(), t.rowPoint(0, 24));
    CHECK(t.table->getRowCount() == 5);
    CHECK(t.focusId() == 1);
    pressKey(VK_LEFT);
    CHECK(t.table->getRowCount() == 3);
    pressKey(VK_RIGHT);
    CHECK(t.table->getRowCount() == 5);
    pressKey(VK_DOWN);
    pressKey(VK_RIGHT);
    CHECK(t.table->getRowCount() == 7);
    vector<uint32_t> collapsed;
    t.table->getCollapsedItems(collapsed);
    CHECK(collapsed.empty());
}

TEST_CASE("Rows added below the view repaint only the scroll bar; inside it, from their place down; above, nothing") {
    GuiTestSession session;
    TableWindow t(Rect(40, 40, 460, 300));
    putThirtyRows(t.rows);
    t.show();
    HWND handle = t.window()->getHandle();
    REQUIRE(t.table->barShown(ScrollBar::vertical));
    Rect client = t.window()->getClientRect();
    auto dirty = [&] {
        RECT update;
        return GetUpdateRect(handle, &update, FALSE) ? Rect(update.left, update.top, update.right, update.bottom)
                                                     : Rect();
    };
    // The vertical bar, right of the client area, on the screen.
    Point corner = t.screen(Point(client.right, 0));
    Rect bar(corner.x, corner.y, corner.x + GetSystemMetrics(SM_CXVSCROLL), corner.y + client.height());
    UpdateWindow(handle);
    REQUIRE(dirty().isEmpty());
    TestImage barBefore = captureScreenArea(bar);

    // Below the view ("row 31" ... sort after "row 30"): a burst of them.
    for (uint32_t i = 31; i <= 60; ++i) {
        char name[16];
        snprintf(name, sizeof name, "row %02u", i);
        t.rows->add(i, name, 0);
        INFO("row ", i);
        CHECK(dirty().isEmpty());
    }
    CHECK(t.table->getRowCount() == 60);
    // The bar shows the new length.
    TestImage barAfter = captureScreenArea(bar);
    bool barRedrawn = barAfter.pixels != barBefore.pixels;
    CHECK(barRedrawn);

    // Inside the view, its sixth row (after "row 05"): from there down.
    t.rows->add(61, "row 05a", 0);
    Rect fromSixth = dirty();
    CHECK(fromSixth.top == t.table->getHeaderHeight() + 5 * TableModel::rowHeight - 1);
    CHECK(fromSixth.bottom == client.bottom);
    CHECK(fromSixth.left == 0);
    CHECK(fromSixth.right == client.right);
    UpdateWindow(handle);

    // Scrolled, above the view: the first row shown stays, nothing moves.
    t.table->scrollRows(10);
    UpdateWindow(handle);
    REQUIRE(dirty().isEmpty());
    uint32_t topId = t.table->topRow()->id();
    t.rows->add(62, "row 00", 0);
    CHECK(t.table->topRow()->id() == topId);
    CHECK(t.table->getVerticalPosition() == 11);
    CHECK(dirty().isEmpty());
    // And the view shows what it should.
    parkMouse();
    CHECK_SCREENSHOT(t.window(), "table-rows-added-around-the-view");
}

namespace {

// The frame paints a window is sent (WM_NCPAINT comes from inside the
// platform, past the loop's filters).
struct FramePaints {
    explicit FramePaints(HWND window) {
        watched = window;
        count = 0;
        hook = SetWindowsHookExW(WH_CALLWNDPROC, &FramePaints::seen, nullptr, GetCurrentThreadId());
    }
    ~FramePaints() {
        if (hook)
            UnhookWindowsHookEx(hook);
        watched = nullptr;
    }
    static LRESULT CALLBACK seen(int code, WPARAM wParam, LPARAM lParam) {
        const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->hwnd == watched && sent->message == WM_NCPAINT)
            ++count;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static HWND watched;
    static int count;
    HHOOK hook;
};
HWND FramePaints::watched = nullptr;
int FramePaints::count = 0;

bool verticalBarDisabled(Table* table) {
    return table->barShown(ScrollBar::vertical) && !table->scrollFigures(ScrollBar::vertical).scrolls();
}

}  // namespace

TEST_CASE("A kept scroll bar is drawn again only when its figures change: disabled when the rows fit, enabled when "
          "they do not, and the frame left alone when the same rows come back") {
    GuiTestSession session;
    TableWindow t(Rect(40, 40, 460, 300));
    putThirtyRows(t.rows);
    t.table->keepVerticalBar();
    t.show();
    HWND handle = t.window()->getHandle();
    FramePaints frames(handle);
    REQUIRE(frames.hook);
    ScrollFigures before = t.table->scrollFigures(ScrollBar::vertical);
    CHECK(before.maximum == 29);
    CHECK_FALSE(verticalBarDisabled(t.table));

    // The same rows again (a list filled anew with what it held): the bars
    // hold, and the frame is not painted.
    t.rows->resetAll();
    UpdateWindow(handle);
    CHECK(t.table->getRowCount() == 30);
    CHECK(FramePaints::count == 0);
    ScrollFigures after = t.table->scrollFigures(ScrollBar::vertical);
    CHECK(after.maximum == before.maximum);
    CHECK(after.pageSize == before.pageSize);

    // Rows that fit: the bar stays, disabled, and is drawn so, once.
    for (uint32_t id = 30; id > 3; --id)
        t.rows->remove(id);
    UpdateWindow(handle);
    CHECK(t.table->getRowCount() == 3);
    CHECK(verticalBarDisabled(t.table));
    CHECK(FramePaints::count == 1);
    int painted = FramePaints::count;

    // More than a page again: enabled, with the new length, drawn once.
    for (uint32_t id = 4; id <= 40; ++id)
        t.rows->add(id, "row", id);
    UpdateWindow(handle);
    CHECK_FALSE(verticalBarDisabled(t.table));
    CHECK(t.table->scrollFigures(ScrollBar::vertical).maximum == 39);
    CHECK(FramePaints::count == painted + 1);
}

// The range of the table's vertical bar (its last row's index).
static int tableScrollEnd(Table* table) {
    return table->scrollFigures(ScrollBar::vertical).maximum;
}

TEST_CASE("A paced table gives a range that only grew once a pause: rows coming in bursts leave the frame alone "
          "until the rows are all in or the pause has passed") {
    GuiTestSession session;
    TableWindow t(Rect(40, 40, 460, 300));
    putThirtyRows(t.rows);
    t.table->keepVerticalBar();
    t.show();
    HWND handle = t.window()->getHandle();
    UpdateWindow(handle);
    REQUIRE(tableScrollEnd(t.table) == 29);
    // Longer than the test: only giveScrollBars gives the range.
    t.table->paceScrollRange(600000);
    FramePaints frames(handle);
    REQUIRE(frames.hook);
    for (uint32_t burst = 0; burst < 3; ++burst) {
        for (uint32_t id = 31 + burst * 10; id <= 40 + burst * 10; ++id)
            t.rows->add(id, "row", id);
        UpdateWindow(handle);
    }
    CHECK(t.table->getRowCount() == 60);
    CHECK(tableScrollEnd(t.table) == 29);
    CHECK(FramePaints::count == 0);

    t.table->giveScrollBars();
    UpdateWindow(handle);
    CHECK(tableScrollEnd(t.table) == 59);
    CHECK(FramePaints::count >= 1);

    // A short pause: the timer gives the range that waited.
    t.table->paceScrollRange(50);
    for (uint32_t id = 61; id <= 70; ++id)
        t.rows->add(id, "row", id);
    CHECK(pumpUntil([&] { return tableScrollEnd(t.table) == 69; }));
}

TEST_CASE("The table's scroll bars take the mouse: an arrow steps and goes on while held, the track pages, the "
          "thumb is dragged, and the horizontal bar moves the columns so") {
    GuiTestSession session;
    TableWindow t(Rect(40, 40, 200, 300));
    putThirtyRows(t.rows);
    for (uint32_t i = 31; i <= 100; ++i)
        t.rows->put(i, "row", i);
    t.show();
    REQUIRE(t.table->barShown(ScrollBar::vertical));
    REQUIRE(t.table->barShown(ScrollBar::horizontal));
    Rect client = t.window()->getClientRect();
    int thick = GetSystemMetrics(SM_CXVSCROLL);
    int page = t.table->getRowsPerPage();
    int last = 100 - page;
    REQUIRE(page > 2);
    // The vertical bar right of the client area, the horizontal one below
    // it, on the screen.
    Point topRight = t.screen(Point(client.right, 0));
    Point bottomLeft = t.screen(Point(0, client.bottom));
    int x = topRight.x + thick / 2;
    int top = topRight.y;
    int bottom = topRight.y + client.height();
    auto at = [&] { return t.table->getVerticalPosition(); };
    // As in a window in use: the focus in the table (a press on a bar does
    // not move it).
    t.window()->setFocus();

    struct Press {
        const char* what;
        int y;
        int expected;
    };
    for (const Press& press : {Press{"the down arrow", bottom - thick / 2, 1},
                               Press{"the track below the thumb", bottom - thick - 2, 1 + page},
                               Press{"the up arrow", top + thick / 2, page},
                               Press{"the track above the thumb", top + thick + 1, 0}}) {
        INFO(press.what);
        clickAt(Point(x, press.y));
        CHECK(pumpUntil([&] { return at() == press.expected; }));
        CHECK(t.selected().empty());
    }

    // The thumb (at the top) dragged past the bottom: the last page; back
    // past the top: the first.
    dragMouse(Point(x, top + thick + 1), Point(x, bottom + 40), 6);
    CHECK(pumpUntil([&] { return at() == last; }));
    dragMouse(Point(x, bottom - thick - 1), Point(x, top - 40), 6);
    CHECK(pumpUntil([&] { return at() == 0; }));
    // Half way down the track: about the middle.
    dragMouse(Point(x, top + thick + 1), Point(x, top + thick + 1 + (bottom - top - 2 * thick) / 2), 3);
    CHECK(pumpUntil([&] { return at() > last / 4 && at() < last * 3 / 4; }));

    // Held on the down arrow, it goes on stepping until let go.
    int from = at();
    mouseAt(Point(x, bottom - thick / 2), MOUSEEVENTF_LEFTDOWN);
    CHECK(pumpUntil([&] { return at() >= from + 4; }));
    mouseAt(Point(x, bottom - thick / 2), MOUSEEVENTF_LEFTUP);
    CHECK(pumpUntil([&] { return GetCapture() == nullptr; }));

    // The horizontal bar: its right arrow moves the columns 10 px, its thumb
    // dragged to the end shows the last column's end.
    int y = bottomLeft.y + thick / 2;
    clickAt(Point(topRight.x - thick / 2, y));
    CHECK(pumpUntil([&] { return t.table->getHorizontalPosition() == 10; }));
    dragMouse(Point(bottomLeft.x + thick + 20, y), Point(topRight.x + 40, y), 4);
    CHECK(pumpUntil([&] { return t.table->getHorizontalPosition() == t.table->getContentWidth() - client.width(); }));
    CHECK(t.table->getVerticalPosition() > 0);
    CHECK(pumpUntil([&] { return GetCapture() == nullptr; }));

    // How the bars look, the corner between them included.
    parkMouse();
    RECT outer;
    REQUIRE(GetWindowRect(t.window()->getHandle(), &outer));
    CHECK_PICTURE(captureScreenArea(Rect(topRight.x, outer.top, outer.right, outer.bottom)), "table-bars-vertical");
    CHECK_PICTURE(captureScreenArea(Rect(outer.left, bottomLeft.y, outer.right, outer.bottom)), "table-bars-horizontal");
}

TEST_CASE("Rows changed far apart are painted in one paint as a whole repaint paints them") {
    GuiTestSession session;
    OleSession ole;
    TableWindow t(Rect(40, 40, 460, 300));
    putThirtyRows(t.rows);
    t.show();
    HWND handle = t.window()->getHandle();
    // The focus frame and a selection on one of them, the other unselected.
    t.click(2);
    parkMouse();
    UpdateWindow(handle);
    uint32_t focused = t.focusId();
    uint32_t other = t.table->rowAtIndex(uint32_t(t.table->getVerticalPosition() + 11))->id();
    REQUIRE(focused != none);
    // Values that are not keys: each row keeps its place, and the update
    // region is their two rectangles.
    string focusedName = t.rows->row(focused)->text, otherName = t.rows->row(other)->text;
    t.rows->change(focused, focusedName.c_str(), 9999);
    t.rows->change(other, otherName.c_str(), 8888);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    REQUIRE(GetUpdateRgn(handle, region, FALSE) == COMPLEXREGION);
    DeleteObject(region);
    // Another table painted just before: the pixels the shared canvas holds
    // between the two rows are not this table's, and must not show.
    TableWindow beside(Rect(520, 40, 940, 300));
    for (uint32_t i = 1; i <= 30; ++i)
        beside.rows->put(i, "elsewhere", i);
    beside.show();
    InvalidateRect(beside.window()->getHandle(), nullptr, FALSE);
    UpdateWindow(beside.window()->getHandle());
    UpdateWindow(handle);
    TestImage pieces = captureClientArea(t.window());
    InvalidateRect(handle, nullptr, FALSE);
    UpdateWindow(handle);
    TestImage whole = captureClientArea(t.window());
    ImageComparison same = compareImages(pieces, whole, 0);
    CHECK(same.sameSize);
    CHECK(same.differing == 0);
}

TEST_CASE("A strict-order table set before it shows takes a drag of its own rows as a move") {
    GuiTestSession session;
    OleSession ole;
    TableWindow t(Rect(40, 40, 340, 200), true);
    const char* names[] = {"gateway", "switch", "printer", "server", "camera", "phone", "badge", "sensor"};
    for (uint32_t i = 0; i < 8; ++i)
        t.rows->put(i + 1, names[i], 100 - i);
    t.show();
    REQUIRE(t.table->isStrictOrder());
    CHECK(t.table->firstRow()->id() == 1);
    CHECK(t.table->lastRow()->id() == 8);
    t.click(1);
    parkMouse();
    CHECK_SCREENSHOT(t.window(), "table-strict");

    RefPtr<RowEvents> moves = new RowEvents;
    RefPtr<Subscription> watching = subscribe(t.table->getMoveEvent(), moves);
    // "switch" dragged down to the line above "badge" (the row under the
    // drop point 8 pixels lower). Past the double-click time: the press
    // must not be the second click of the one before.
    pumpFor(GetDoubleClickTime() + 50);
    dragMouse(t.screen(t.rowPoint(1)), t.screen(t.rowPoint(5, 44)), 6);
    REQUIRE(pumpUntil([&] { return !moves->objects.empty(); }));
    CHECK(moves->objects[0] == 2);
    CHECK(moves->extras[0] == 7);
    CHECK(moves->columns[0] == 0);
    CHECK_FALSE(t.table->isInsertLineShown());
    CHECK_FALSE(isDragRunning());

    // Dropped where the row 8 pixels lower is the dragged, selected one:
    // refused, no move.
    pumpFor(GetDoubleClickTime() + 50);
    dragMouse(t.screen(t.rowPoint(1)), t.screen(Point(80, t.rowPoint(0).y + 4)), 6);
    pumpFor(100);
    CHECK(moves->objects.size() == 1);
}

namespace {

// The rows format of the two-window drag: the dragged ids.
UINT rowsFormat() {
    static UINT format = RegisterClipboardFormatW(L"Vesk test rows");
    return format;
}

// Drags the selected rows of a table as their ids.
class RowDragSource : public Counted<IDragSource> {
public:
    explicit RowDragSource(Table* table) : table(table) {}
    bool fillData(IBase* window, DataObject* data) override {
        vector<uint32_t> ids;
        table->getSelection(ids);
        ++fills;
        return !ids.empty() && setGlobalData(data, rowsFormat(), ids.data(), int(ids.size() * sizeof(uint32_t)));
    }
    bool confirmDrop(DataObject*) override {
        ++confirms;
        return true;
    }
    void dataReleased() override { ++releases; }
    IBase* getIface(uint32_t) override { return nullptr; }

    Table* table;
    int fills = 0;
    int confirms = 0;
    int releases = 0;
};

// Takes rows of the rows format: copies, the row under the point
// highlighted.
class RowDropHandler : public Counted<IDropHandler> {
public:
    uint32_t dragOver(IBase*, IDataObject* data, const Point&) override {
        ++overs;
        sameWindow = isDropOnSourceWindow(data);
        return hasFormat(data, rowsFormat()) ? (1 | dropHighlightRow) : 0;
    }
    bool drop(IBase*, IDataObject* data, const Point& point) override {
        STGMEDIUM medium;
        if (!getFormatData(data, rowsFormat(), &medium))
            return false;
        const uint32_t* ids = static_cast<const uint32_t*>(GlobalLock(medium.hGlobal));
        dropped.assign(ids, ids + GlobalSize(medium.hGlobal) / sizeof(uint32_t));
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
        at = point;
        return true;
    }
    void dragLeave(IBase*, IDataObject*) override { ++leaves; }
    IBase* getIface(uint32_t) override { return nullptr; }

    int overs = 0;
    int leaves = 0;
    bool sameWindow = true;
    std::vector<uint32_t> dropped;
    Point at;
};

}  // namespace

TEST_CASE("Rows dragged from one table's window to another's arrive through the platform's drag loop") {
    GuiTestSession session;
    OleSession ole;
    TableWindow from(Rect(20, 40, 320, 240));
    TableWindow to(Rect(400, 40, 700, 240));
    putThirtyRows(from.rows);
    to.rows->put(100, "target", 1);
    RefPtr<RowDragSource> source = new RowDragSource(from.table);
    from.table->setDragSource(source);
    RefPtr<RowDropHandler> handler = new RowDropHandler;
    to.table->setDropHandler(handler);
    from.show();
    to.show();

    from.click(2);
    from.click(4, {VK_CONTROL});
    REQUIRE(from.selected() == ids({3, 5}));
    pumpFor(GetDoubleClickTime() + 50);
    dragMouse(from.screen(from.rowPoint(4)), to.screen(to.rowPoint(0)), 8);
    REQUIRE(pumpUntil([&] { return !handler->dropped.empty(); }));
    CHECK(handler->dropped == ids({3, 5}));
    CHECK(handler->at == to.rowPoint(0));
    CHECK_FALSE(handler->sameWindow);
    CHECK(source->fills == 1);
    CHECK(source->confirms == 1);
    REQUIRE(pumpUntil([&] { return source->releases == 1; }));
    CHECK_FALSE(isDragRunning());
    // The drop made the row under the point the target table's focus row.
    CHECK(to.focusId() == 100);
    CHECK(to.table->getDropTargetRow() == nullptr);
    // The source's own drop handler (the table's) never saw it as its own.
    CHECK(from.table->getDropTargetRow() == nullptr);
}

TEST_CASE(
    "The drag image shows the selected rows of the view as painted, on the key colour, the pointer where it began") {
    GuiTestSession session;
    OleSession ole;
    TableWindow t(Rect(40, 40, 340, 200));
    putThirtyRows(t.rows);
    t.show();
    t.click(1);
    t.click(3, {VK_CONTROL});
    REQUIRE(t.selected() == ids({2, 4}));
    parkMouse();

    RefPtr<DragImage> image = new DragImage;
    Point began = t.rowPoint(3, 50);
    REQUIRE(t.window()->onDrag(image, began));
    SHDRAGIMAGE* shell = image->image();
    REQUIRE(shell);
    // From the first selected row shown to the last, over the client width.
    int top = t.rowPoint(1).y - 7;
    CHECK(shell->sizeDragImage.cx == t.window()->getClientRect().width());
    CHECK(shell->sizeDragImage.cy == 3 * TableModel::rowHeight);
    CHECK(shell->ptOffset.x == began.x);
    CHECK(shell->ptOffset.y == began.y - top);
    CHECK(shell->crColorKey == dragImageKey);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, shell->hbmpDragImage);
    TestImage picture = captureArea(memory, Rect(0, 0, shell->sizeDragImage.cx, shell->sizeDragImage.cy));
    SelectObject(memory, previous);
    DeleteDC(memory);
    // The row between the two is not carried: all of it is the key colour.
    int keyPixels = 0;
    for (int y = TableModel::rowHeight; y < 2 * TableModel::rowHeight; ++y) {
        for (int x = 0; x < picture.width; ++x)
            keyPixels += picture.at(x, y) == 0xFF00FF;
    }
    CHECK(keyPixels == picture.width * TableModel::rowHeight);
    CHECK(picture.at(5, 5) != 0xFF00FF);
    CHECK_PICTURE(picture, "table-drag-image");
    image->discard();

    // With no selected row in the view there is no image.
    t.window()->send(WM_VSCROLL, SB_BOTTOM, 0);
    REQUIRE(t.table->getVerticalPosition() > 4);
    RefPtr<DragImage> none = new DragImage;
    CHECK_FALSE(t.window()->onDrag(none, t.rowPoint(0)));
    CHECK(none->image() == nullptr);
}

TEST_CASE("A right click opens the context menu the owner fills; the choice comes back with the row's id") {
    GuiTestSession session;
    OleSession ole;
    TableWindow t(Rect(40, 40, 460, 300));
    putThirtyRows(t.rows);
    t.show();
    setMainWindow(t.top);
    SetForegroundWindow(t.top->getHandle());
    RefPtr<MenuFiller> filler = new MenuFiller;
    RefPtr<MenuChoices> choices = new MenuChoices;
    RefPtr<Subscription> filling = subscribe(t.table->getContextMenuEvent(), filler);
    RefPtr<Subscription> choosing = subscribe(t.table->getMenuCommandEvent(), choices);

    // On row 3, in the "Number" column: the row alone is selected and
    // focused, the owner fills the menu, "Remove" is chosen with the keys.
    RefPtr<MenuTyping> keys = typeInMenu({VK_DOWN, VK_DOWN, VK_RETURN});
    clickAt(t.screen(t.rowPoint(2, 150)), MouseButton::right);
    REQUIRE(filler->objects.size() == 1);
    CHECK(filler->objects[0] == 3);
    CHECK(filler->columns[0] == 1);
    CHECK(t.selected() == ids({3}));
    CHECK(t.focusId() == 3);
    REQUIRE(pumpUntil([&] { return !choices->ids.empty(); }));
    CHECK(choices->ids[0] == 9);
    CHECK(choices->commands[0] != 0);
    CHECK(choices->values[0] == 3);

    // A right click on a row of a multiple selection keeps the selection;
    // a cancelled menu reports id 0 with the row's id.
    pumpFor(GetDoubleClickTime() + 50);
    t.click(4, {VK_CONTROL});
    REQUIRE(t.selected() == ids({3, 5}));
    keys = typeInMenu({VK_ESCAPE});
    clickAt(t.screen(t.rowPoint(4)), MouseButton::right);
    CHECK(t.selected() == ids({3, 5}));
    CHECK(t.focusId() == 5);
    REQUIRE(pumpUntil([&] { return choices->ids.size() == 2; }));
    CHECK(filler->objects.back() == 5);
    CHECK(filler->columns.back() == 0);
    CHECK(choices->ids[1] == 0);
    CHECK(choices->commands[1] == 0);
    CHECK(choices->values[1] == 5);

    // A menu left empty is not shown, and no choice is reported.
    filler->fill = false;
    pumpFor(GetDoubleClickTime() + 50);
    clickAt(t.screen(t.rowPoint(6)), MouseButton::right);
    CHECK(filler->objects.back() == 7);
    pumpFor(400);
    CHECK(choices->ids.size() == 2);

    // Without a source the table asks for no menu at all.
    filler->fill = true;
    t.table->setSource(nullptr);
    size_t asked = filler->objects.size();
    pumpFor(GetDoubleClickTime() + 50);
    clickAt(t.screen(t.rowPoint(1)), MouseButton::right);
    pumpFor(400);
    CHECK(filler->objects.size() == asked);
    CHECK(choices->ids.size() == 2);
    setMainWindow(nullptr);
    parkMouse();
}

TEST_CASE("Ctrl with the key a row menu's entry names does that entry for the focus row, without the menu") {
    GuiTestSession session;
    OleSession ole;
    TableWindow t(Rect(40, 40, 460, 300));
    putThirtyRows(t.rows);
    t.show();
    SetForegroundWindow(t.top->getHandle());
    std::vector<uint32_t> asked;
    RefPtr<EventListener> filler = eventFunction<MenuEvent>([&asked](MenuEvent* request) {
        asked.push_back(request->getObject() ? request->getObject()->id : none);
        request->getMenu()->addItem(7, "Open", false);
        request->getMenu()->addItem(8, "Copy Name\tCtrl+Shift+C", false);
        request->getMenu()->addItem(9, "Copy\tCtrl+C", false);
        request->getMenu()->addItem(10, "Paste\tCtrl+V", false);
        request->getMenu()->enableItem(10, false);
    });
    RefPtr<MenuChoices> choices = new MenuChoices;
    RefPtr<Subscription> filling = subscribe(t.table->getContextMenuEvent(), filler);
    RefPtr<Subscription> choosing = subscribe(t.table->getMenuCommandEvent(), choices);
    t.click(2);
    pressKey('C', {VK_CONTROL});
    REQUIRE(choices->ids.size() == 1);
    CHECK(choices->ids[0] == 9);
    CHECK(choices->values[0] == 3);
    CHECK(asked == std::vector<uint32_t>{3});
    pressKey('C', {VK_CONTROL, VK_SHIFT});
    REQUIRE(choices->ids.size() == 2);
    CHECK(choices->ids[1] == 8);
    // A greyed entry, and a key no entry names: nothing done, no menu.
    pressKey('V', {VK_CONTROL});
    pressKey('X', {VK_CONTROL});
    pumpFor(200);
    CHECK(choices->ids.size() == 2);
    HWND popup = FindWindowW(L"#32768", nullptr);
    CHECK((popup == nullptr || !IsWindowVisible(popup)));
}

TEST_CASE("A right click below the rows opens the menu without an object; the choice carries -1") {
    GuiTestSession session;
    OleSession ole;
    TableWindow t(Rect(40, 40, 460, 300));
    t.rows->put(1, "first", 1);
    t.rows->put(2, "second", 2);
    t.show();
    setMainWindow(t.top);
    SetForegroundWindow(t.top->getHandle());
    RefPtr<MenuFiller> filler = new MenuFiller;
    RefPtr<MenuChoices> choices = new MenuChoices;
    RefPtr<Subscription> filling = subscribe(t.table->getContextMenuEvent(), filler);
    RefPtr<Subscription> choosing = subscribe(t.table->getMenuCommandEvent(), choices);
    t.click(0);
    REQUIRE(t.selected() == ids({1}));

    pumpFor(GetDoubleClickTime() + 50);
    RefPtr<MenuTyping> keys = typeInMenu({VK_DOWN, VK_RETURN});
    clickAt(t.screen(t.rowPoint(8)), MouseButton::right);
    REQUIRE(filler->objects.size() == 1);
    CHECK(filler->objects[0] == none);
    CHECK(filler->columns[0] == 0);
    // The selection stays as it was.
    CHECK(t.selected() == ids({1}));
    REQUIRE(pumpUntil([&] { return !choices->ids.empty(); }));
    CHECK(choices->ids[0] == 7);
    CHECK(choices->values[0] == -1);
    setMainWindow(nullptr);
    parkMouse();
}

TEST_CASE("The mouse resting on a cut-off cell or title shows its whole text; a cell that fits shows none") {
    GuiTestSession session;
    OleSession ole;
    TableWindow t(Rect(40, 40, 460, 300));
    const char* longName = "a name far too long for a column of 120 pixels";
    t.rows->put(1, "short", 1);
    t.rows->put(2, longName, 2);
    t.show();
    parkMouse();

    // Sorted by name: the long one comes first.
    moveMouse(t.screen(t.rowPoint(0)));
    REQUIRE(pumpUntil(tooltipShown, 3000));
    CHECK(getShownTooltip()->getRect().size() == tooltipSize(longName));

    moveMouse(t.screen(t.rowPoint(1)));
    CHECK_FALSE(tooltipShown());
    pumpFor(1400);
    CHECK_FALSE(tooltipShown());

    // The "Name" title in 20 pixels is cut: its tooltip shows the title;
    // at 120 pixels it fits and shows none. (The last column takes the
    // table's free width: it is never cut while there is room.)
    vector<uint32_t> narrow;
    narrow.push_back(20);
    narrow.push_back(60);
    t.table->setColumnWidths(narrow);
    t.window()->invalidate(false);
    moveMouse(t.screen(Point(10, 8)));
    REQUIRE(pumpUntil(tooltipShown, 3000));
    CHECK(getShownTooltip()->getRect().size() == tooltipSize("Name"));

    vector<uint32_t> wide;
    wide.push_back(120);
    wide.push_back(60);
    t.table->setColumnWidths(wide);
    moveMouse(t.screen(Point(60, 8)));
    CHECK_FALSE(tooltipShown());
    pumpFor(1400);
    CHECK_FALSE(tooltipShown());
    parkMouse();

    // The title of the order column says what a press switches to.
    TableWindow strict(Rect(500, 40, 800, 200), true);
    strict.rows->put(1, "first", 1);
    strict.show();
    moveMouse(strict.screen(Point(8, 8)));
    REQUIRE(pumpUntil(tooltipShown, 3000));
    CHECK(getShownTooltip()->getRect().size() == tooltipSize("press to active sorting mode"));
    parkMouse();
}

namespace {

const char* const latinName = "core-router.example.net";
const char* const hebrewName = "\xD7\xA9\xD7\xA8\xD7\xAA-\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99";
const char* const arabicName = "\xD8\xAE\xD8\xA7\xD8\xAF\xD9\x85-\xD8\xB1\xD8\xA6\xD9\x8A\xD8\xB3\xD9\x8A";
const char* const chineseName = "\xE4\xB8\xBB\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8";
const char* const japaneseName = "\xE3\x82\xB5\xE3\x83\xBC\xE3\x83\x90\xE3\x83\xBC-1";

// The pixels of a rectangle of a picture.
std::vector<uint32_t> crop(const TestImage& image, const Rect& area) {
    std::vector<uint32_t> pixels;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            pixels.push_back(image.at(x, y));
    return pixels;
}

}  // namespace

TEST_CASE("Names in every script, a name too long for its cell and a disguising override, as a table shows them") {
    GuiTestSession session;
    TableWindow t(Rect(40, 40, 340, 230));
    t.rows->put(1, latinName, 1);
    t.rows->put(2, hebrewName, 2);
    t.rows->put(3, arabicName, 3);
    t.rows->put(4, chineseName, 4);
    t.rows->put(5, japaneseName, 5);
    t.rows->put(6, std::string(60, 'x').c_str(), 6);
    t.rows->put(7, "evil\xE2\x80\xAEtxt.exe", 7);
    t.rows->put(8, "evil<U+202E>txt.exe", 8);
    t.show();
    parkMouse();
    CHECK_SCREENSHOT(t.window(), "table-scripts");

    TestImage shown = captureClientArea(t.window());
    // The rows where the table shows them (sorted by name).
    auto rowOf = [&](uint32_t id) { return t.table->rowRect(t.table->findRow(id)); };
    // The long name stays inside its cell (2 to 115 of the 120-pixel
    // column): the cell's margin shows no ink of it.
    Rect longName = rowOf(6);
    for (int y = longName.top; y < longName.bottom - 1; ++y)
        for (int x = 116; x < 119; ++x) {
            CAPTURE(x);
            CAPTURE(y);
            CHECK(pixelDistance(shown.at(x, y), 0xFFFFFF) < 40);
        }
    // The override is shown as its code, not obeyed: both rows read alike.
    Rect override = rowOf(7), plain = rowOf(8);
    CHECK(crop(shown, Rect(2, override.top, 116, override.bottom - 1)) ==
          crop(shown, Rect(2, plain.top, 116, plain.bottom - 1)));
}
