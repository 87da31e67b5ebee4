#pragma once
// Everything of a table that is not Win32: the rows of an enumeration
// (IEnum) with their nesting, the order of the shown rows (sorted by up to
// two column keys, or the source's own order in strict ordering mode), the
// selection, focus and anchor, the scroll positions and the geometry of
// rows, the mouse gestures, keys and drop decisions, and the six persisted
// keys. The Win32 table (gui/table.h) derives from it and does what the
// model asks of its window through the protected hooks; the model's tests
// record them.
//
// Rows are made lazily: a new source (or its reset) only marks the rows to
// be reloaded, and the first paint loads them (reloadIfNeeded), so a burst
// of changes costs one load. After that the model follows the source's
// change notifications one object at a time. A reset keeps the rows it
// takes away for the load that follows, which fills them anew: a list
// reset to as many rows allocates and frees none.
//
// Points are client points of the table's window: the header strip is at
// the top, rows 15 pixels high below it, scrolled by whole rows vertically
// and by pixels horizontally.

#include "base/event.h"
#include "base/geometry.h"
#include "base/listchange.h"
#include "base/message.h"
#include "gui/columnargs.h"
#include "gui/inputstate.h"
#include "gui/rankedset.h"
#include "gui/tableheader.h"
#include "gui/tablerow.h"
#include "core/idmap.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class BaseObject;
class ColumnEvent;
class ICellRenderer;
class IEnum;

// The payload of the row events: the row's object (null for none), the user
// column (-1 for none) and an extra number (-1 unless an event says).
class RowEvent : public IEvent {
public:
    RowEvent(BaseObject* object, int column, int32_t extra = -1) : object(object), column(column), extra(extra) {}
    BaseObject* getObject() const { return object; }
    int getColumn() const { return column; }
    int32_t getExtra() const { return extra; }

private:
    BaseObject* object;
    int column;
    int32_t extra;
};

// A bound key was pressed: the value given with the binding and the key.
class KeyEvent : public IEvent {
public:
    KeyEvent(int32_t value, uint32_t key) : value(value), key(key) {}
    int32_t getValue() const { return value; }
    uint32_t getKey() const { return key; }

private:
    int32_t value;
    uint32_t key;
};

// The platform's virtual key numbers the table handles.
enum TableKey : uint32_t {
    tableKeyReturn = 0x0D,
    tableKeySpace = 0x20,
    tableKeyPageUp = 0x21,
    tableKeyPageDown = 0x22,
    tableKeyEnd = 0x23,
    tableKeyHome = 0x24,
    tableKeyLeft = 0x25,
    tableKeyUp = 0x26,
    tableKeyRight = 0x27,
    tableKeyDown = 0x28,
    tableKeyA = 0x41,
};

// The scroll bar codes (SB_*).
enum TableScrollCode : uint32_t {
    tableScrollLineBack = 0,
    tableScrollLineForward = 1,
    tableScrollPageBack = 2,
    tableScrollPageForward = 3,
    tableScrollThumbTrack = 5,
    tableScrollToStart = 6,
    tableScrollToEnd = 7,
};

// The flags of a drop answer beyond the effect in the low three bits.
const uint32_t dropHighlightRow = 0x40;
const uint32_t dropInsertionLine = 0x80;

class TableModel {
public:
    static const int rowHeight = 15;
    static const int indentStep = 16;
    static const int iconSize = 16;
    // The rows that scroll while a drag rests near an edge, by the number of
    // steps scrolled so far.
    static const uint32_t autoscrollDelay = 100;

    // Makes the header with the hidden order column of that width.
    explicit TableModel(int orderColumnWidth);
    virtual ~TableModel();
    TableModel(const TableModel&) = delete;
    TableModel& operator=(const TableModel&) = delete;

    // Rows and order.
    void setSource(IEnum* source);
    IEnum* getSource() const { return source; }
    // Sets the mode and the order column's visibility.
    void setStrictOrder(bool strict);
    bool isStrictOrder() const { return strictOrder; }
    void setPreferredWidth(uint32_t width) { preferredWidth = width; }
    void setPreferredRows(int rows) { preferredRows = rows; }
    void addColumn(const RefPtr<ICellRenderer>& renderer, const char* title, const ColumnArgs& args);
    void setColumnVisible(int userIndex, bool visible);
    void setColumnWidths(const vector<uint32_t>& widths);
    void getColumnWidths(vector<uint32_t>& widths) const { header->getWidths(widths); }
    // Pairs (user column, direction 1 ascending / 0 descending), primary
    // first.
    void setSortOrder(const vector<uint32_t>& order);
    void getSortOrder(vector<uint32_t>& order) const;
    void setCollapsedItems(const vector<uint32_t>& ids);
    // Ascending ids.
    void getCollapsedItems(vector<uint32_t>& ids) const;
    // In the order of selection.
    void getSelection(vector<uint32_t>& ids);
    // The objects of the selected rows, in the order shown.
    void getSelectedObjects(vector<RefPtr<BaseObject>>& objects);
    // The id of the row at the point (8 pixels higher when `above`); -1 for
    // none.
    uint32_t getIdAt(const Point& point, bool above) const;
    // The user column at the point; -1 for none.
    int getColumnAt(const Point& point) const;
    uint32_t getAdjacentId(uint32_t id, bool previous) const;
    void selectItem(uint32_t id);
    void showItem(uint32_t id);
    void setShowSelection(bool show);
    bool isShowingSelection() const { return showSelection; }

    Dependee* getActivateEvent() const { return activateEvent; }
    Dependee* getClickEvent() const { return clickEvent; }
    Dependee* getMoveEvent() const { return moveEvent; }
    Dependee* getDragEvent() const { return dragEvent; }
    Dependee* getSelectionEvent() const { return selectionEvent; }
    Dependee* getContextMenuEvent() const { return contextMenuEvent; }
    Dependee* getMenuCommandEvent() const { return menuCommandEvent; }
    // The event of the binding of the key; made with the value when there is
    // none (an existing binding keeps its value).
    Dependee* getKeyEvent(uint32_t key, int32_t value);
    // Fires 5000 ms after the first change of persisted state in a burst
    // (through the forwarder the window sets).
    Dependee* getStateChangedEvent() const { return stateChangedEvent; }

    // The six persisted keys.
    void loadState(const Message& state);
    void saveState(Message& state);

    // Loads the rows when a reset asked for it.
    void reloadIfNeeded();
    bool isReloadPending() const { return needsReload; }
    bool addObject(BaseObject* object);

    // The view: the window's client size and the rows that fit.
    void setClientSize(const Point& size, int windowHeight);
    int getRowsPerPage() const { return rowsPerPage; }
    int getVerticalPosition() const { return verticalPosition; }
    int getHorizontalPosition() const { return horizontalPosition; }
    // The larger of the visible columns' widths and the client width.
    int getContentWidth() const;
    int getHeaderHeight() const { return header->height(); }
    uint32_t getRowCount() const { return uint32_t(visibleRows.size()); }
    // The shown row at the index, null past the end.
    TableRow* rowAtIndex(uint32_t index) const { return TableRow::fromNode(visibleRows.atRank(index)); }
    uint32_t indexOf(const TableRow* row) const { return uint32_t(RankedSet::rankOf(&row->orderNode)); }
    TableRow* firstRow() const { return TableRow::fromNode(visibleRows.first()); }
    TableRow* lastRow() const { return TableRow::fromNode(visibleRows.last()); }
    static TableRow* nextRow(const TableRow* row) { return TableRow::fromNode(RankedSet::next(&row->orderNode)); }
    static TableRow* previousRow(const TableRow* row) {
        return TableRow::fromNode(RankedSet::previous(&row->orderNode));
    }
    // The first row the view shows; null when the position is past the rows.
    TableRow* topRow() const { return rowAtIndex(uint32_t(verticalPosition)); }
    // The rows the client area shows, from the top row down (the last one
    // may show in part). Kept until the rows' order or the view changes;
    // while kept, whether a changed row shows is marked on the row itself
    // instead of found by a walk up the set.
    const vector<TableRow*>& rowsInView();
    TableRow* findRow(uint32_t id) const;
    // The shown row under the client point, or null.
    TableRow* rowAt(const Point& point) const;
    // The client rectangle of a shown row (it may lie outside the client
    // area).
    Rect rowRect(const TableRow* row) const;
    // The row's depth, plus 1 when the table nests.
    uint32_t indentLevel(const TableRow* row) const { return row->depth() + (nested ? 1 : 0); }
    bool isNested() const { return nested; }
    // Whether the client x lies on the row's expander box.
    bool isOnExpander(const TableRow* row, int x) const;
    TableHeader* getHeader() const { return header; }
    const SortKey* getSortKeys() const { return sortKeys; }
    int getPressedColumn() const { return pressedColumn; }
    TableRow* getFocusRow() const { return focusRow; }
    TableRow* getAnchorRow() const { return anchorRow; }
    TableRow* getDropTargetRow() const { return dropTargetRow; }
    TableRow* getInsertRow() const { return insertRow; }
    bool isInsertLineShown() const { return insertLineShown; }
    IEnum* getRowSource() const { return source; }

    // Rows and their order.
    void expand(TableRow* row);
    void collapse(TableRow* row);
    // Sorts the shown rows anew (after a change of the keys or the mode).
    void resort();
    // The order of the shown rows.
    bool less(const TableRow* first, const TableRow* second);

    // Scrolling.
    void scrollRows(int rows);
    void scrollPixels(int pixels);
    void onVerticalScroll(uint32_t code, int trackPosition);
    void onHorizontalScroll(uint32_t code, int trackPosition);
    // Wheel deltas (120 a notch) add up until they make whole rows.
    void onWheel(int delta);
    void scrollIntoView(const TableRow* row);
    // Ranges from the rows, columns and client size; keeps the positions in
    // them.
    void updateScrollBars();

    // Input.
    void onFocusGained();
    // Answers whether the key was used (a table key or a bound one).
    bool onKeyDown(const KeyInput& input);
    void onLeftButtonDown(const MouseInput& input);
    void onMouseMove(const Point& point, bool leftButton);
    void onLeftButtonUp(const Point& point);
    void onDoubleClick(const Point& point);
    // Selects and focuses the row under the point; answers it (or null) for
    // the context menu.
    TableRow* onRightButtonUp(const Point& point);
    bool isResizing() const { return resizeX != noPosition; }

    // Dropping on the table. The window asks the owner's drop handler (when
    // the point lies in the rows area) and passes its answer.
    bool isInRowsArea(const Point& point) const;
    // The automatic scroll step of a drag resting near the top or bottom.
    void autoscrollStep(const Point& point, uint32_t now);
    // Places the indicators for the answer (or, without one, the table's own
    // answer for a drag inside it in strict ordering mode) and answers the
    // effect.
    uint32_t dragOverRows(const Point& point, uint32_t handlerAnswer, bool fromThisWindow);
    // A drop: the indicators go and the row under the point becomes the
    // focus row.
    void prepareDrop(const Point& point);
    // A drop not taken by the owner's handler: in strict ordering mode, from
    // this window, fires the move event; answers whether it was done.
    bool dropOnRows(const Point& point, bool fromThisWindow);
    // Clears what a drag showed (drop, leave).
    void endDragOver();

    // Sizes.
    Point getPreferredSize(int maxWidth, int maxHeight) const;

protected:
    // What the model asks of its window; nothing by default.
    virtual void invalidateAll() {}
    virtual void invalidateRect(const Rect& rect) {}
    // The scroll bars as the model's getters say.
    virtual void applyScrollBars() {}
    // Moves the client area's pixels right by dx (horizontal scroll).
    virtual void movePixels(int dx) {}
    virtual void updateWindow() {}
    virtual void takeFocus() {}
    virtual bool windowHasFocus() { return false; }
    virtual void captureMouse() {}
    virtual void releaseMouse() {}
    // The resize cursor over a divider, the arrow elsewhere.
    virtual void showSizingCursor(bool sizing) {}
    // A drag of the rows starts from the point (the window's own or the
    // owner's drag source).
    virtual void startRowDrag(const Point& point) {}
    // Whether the owner gave a drag source.
    virtual bool hasDragSource() { return false; }
    // The half of the distance the platform takes for the start of a drag.
    virtual Point dragThreshold() { return Point(4, 4); }

    // The width a title needs in the header, its sort arrow beside it (0:
    // no least width; the window measures its font).
    virtual int titleWidth(const char* title) { return 0; }
    // Gives the width the columns leave free in the view to the column that
    // takes it, and repaints when a width changed.
    void fillFreeWidth();

    // The state-changed forwarder (a delayed forwarder onto the
    // state-changed event in the window).
    void setStateForwarder(const RefPtr<EventListener>& forwarder) { stateForwarder = forwarder; }
    void notifyStateChanged();
    // Drops the source subscription and the listeners of the columns (the
    // window's destruction).
    void detachFromSources();
    // Fires the selection event when the selection changed.
    void fireSelectionEvent();
    // The row's rectangle and the pixel row above it, when the row shows.
    void invalidateRow(const TableRow* row);

private:
    static bool lessNodes(void* model, const RankedNode* first, const RankedNode* second);
    void onSourceChange(ListChange code, BaseObject* object);
    void onColumnChange(ColumnEvent* event);
    // Paints the rows of the view that are not those it showed before a
    // change (or the whole view).
    void invalidateShiftedRows(const vector<TableRow*>& shownBefore, int topBefore, bool wholeView);
    void reset();
    void removeAllRows();
    // Takes every row away as removeAllRows does; `keep` keeps them for the
    // next load instead of freeing them.
    void takeAllRows(bool keep);
    // A row to fill: a kept one, made as new, or a new one.
    TableRow* makeRow();
    void freeSpareRows();
    TableRow* placeObject(BaseObject* object, bool* changed);
    bool removeRow(uint32_t id);
    void showRow(TableRow* row);
    void hideRow(TableRow* row);
    void hideDescendants(TableRow* row);
    void reposition(TableRow* row);
    void rebuildVisibleRows();
    void collectShown(TableRow* row, vector<TableRow*>& out, bool sortChildren);
    void sortSiblings(vector<TableRow*>& rows);
    bool keysLess(const TableRow* first, const TableRow* second) const;
    // The digests of the sort key values (ICellRenderer::orderDigest), 0 for
    // a key not there; false when a key's renderer cannot tell.
    bool keyDigests(BaseObject* object, uint64_t (&digests)[2]) const;
    // Notes the keys the row is placed by now.
    void recordPlace(TableRow* row);
    // Whether the row's keys are those it was placed by, so it keeps its
    // place without a look at its neighbours: `digests` are the keys of
    // `object` now (keyDigests, `digested` its answer), which must be the
    // row's object.
    bool keepsPlace(const TableRow* row, const BaseObject* object, bool digested,
                    const uint64_t (&digests)[2]) const;
    // Rows the client area covers from the top row, the last in part.
    int rowsCovered() const;
    // Whether the kept rows in view still hold.
    bool viewHolds() const;
    bool strictLess(const TableRow* first, const TableRow* second);
    void ensureSourcePositions();
    void setFocusRow(TableRow* row, bool scroll);
    void clearSelection();
    void selectRow(TableRow* row);
    void unselectRow(TableRow* row);
    void toggleRow(TableRow* row);
    void selectRange(TableRow* from, TableRow* to);
    void selectionStep(const KeyInput& input);
    void setVerticalPosition(int position);
    void recordWidthsIfChanged();
    void recordSortOrderIfChanged();
    void headerButtonDown(const Point& content);
    TableColumn* primaryColumn() const { return sortKeys ? sortKeys->column.get() : nullptr; }
    void setIndicators(TableRow* dropTarget, TableRow* insert, bool lineShown);
    Point contentPoint(const Point& point) const { return Point(point.x + horizontalPosition, point.y); }

    static const int32_t noPosition = -1;

    RefPtr<IEnum> source;
    RefPtr<Dependee> contextMenuEvent;
    RefPtr<Dependee> menuCommandEvent;
    RefPtr<TableHeader> header;
    bool strictOrder;
    bool nested;
    bool showSelection;
    struct KeyBinding {
        int32_t value;
        RefPtr<Dependee> event;
    };
    map<uint32_t, KeyBinding> keyBindings;
    RefPtr<Subscription> sourceSubscription;
    RefPtr<EventListener> columnListener;
    vector<RefPtr<Subscription>> columnSubscriptions;
    RefPtr<Dependee> activateEvent;
    RefPtr<Dependee> clickEvent;
    RefPtr<Dependee> moveEvent;
    RefPtr<Dependee> dragEvent;
    RefPtr<Dependee> selectionEvent;
    uint32_t preferredWidth;
    int32_t preferredRows;
    IdMap<TableRow*> rowsById;
    // Rows a reset took away, for the next load.
    vector<TableRow*> spareRows;
    RankedSet visibleRows;
    TableRowList roots;
    TableRowList orphans;
    TableSelectionList selection;
    TableRow* focusRow;
    TableRow* dragStartRow;
    TableRow* dropTargetRow;
    TableRow* insertRow;
    TableRow* anchorRow;
    bool insertLineShown;
    bool extendSelection;
    Point mouseDownPoint;
    Point lastDragPoint;
    uint32_t autoscrollTick;
    uint32_t autoscrollCount;
    int32_t dividerUnderMouse;
    int32_t resizeX;
    int32_t resizeGrab;
    int32_t pressedColumn;
    vector<uint32_t> lastWidths;
    vector<uint32_t> lastSortOrder;
    RefPtr<Dependee> stateChangedEvent;
    RefPtr<EventListener> stateForwarder;
    SortKey* sortKeys;
    Message pendingState;
    bool needsReload;

    // The view.
    int32_t clientWidth;
    int32_t clientHeight;
    int32_t windowHeight;
    int32_t rowsPerPage;
    int32_t verticalPosition;
    int32_t horizontalPosition;
    int32_t wheelRemainder;
    // The rows in view and what they were taken from.
    vector<TableRow*> viewRows;
    bool viewKept;
    uint32_t viewVersion;
    int32_t viewTop;
    int32_t viewCount;
    // Marks the rows of the present viewRows (TableRow::viewStamp).
    uint32_t viewStamp;
    // Loading: rows are placed, and shown all at once at the end.
    bool loading;
    // The rows' source positions hold (strict ordering mode).
    bool positionsValid;
    bool selectionChanged;
};
