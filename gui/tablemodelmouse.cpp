// What the mouse does on a table: the header's sorting and column
// widths, the rows' selection and drags, and the decisions of a drop
// with the automatic scroll at the rows' edges.

#include "gui/tablemodel.h"

#include <stdlib.h>

namespace {

// Rows an automatic scroll step moves after `count` steps.
int autoscrollRows(uint32_t count) {
    if (count < 2)
        return 1;
    if (count < 4)
        return 2;
    if (count < 8)
        return 4;
    return 8;
}

}  // namespace

// The mouse

void TableModel::headerButtonDown(const Point& content) {
    dividerUnderMouse = header->dividerAt(content);
    if (dividerUnderMouse >= 0) {
        // Where on the divider it was taken, which stays under the pointer.
        resizeX = content.x;
        TableColumn* column = header->column(uint32_t(dividerUnderMouse));
        resizeGrab = header->offsetOf(uint32_t(dividerUnderMouse)) + column->getWidth() - content.x;
        captureMouse();
        return;
    }
    pressedColumn = header->columnAt(content);
    captureMouse();
    invalidateAll();
    updateWindow();
}

void TableModel::onLeftButtonDown(const MouseInput& input) {
    const Point& point = input.point;
    if (point.y < header->height()) {
        headerButtonDown(contentPoint(point));
        return;
    }
    takeFocus();
    mouseDownPoint = point;
    TableRow* row = rowAt(point);
    setFocusRow(row, false);
    if (!input.shift && !input.ctrl && (!row || !row->isSelected())) {
        clearSelection();
        anchorRow = nullptr;
    }
    if (row) {
        if (!input.shift || !anchorRow) {
            if (input.ctrl) {
                extendSelection = true;
                toggleRow(row);
            } else {
                extendSelection = false;
                selectRow(row);
            }
            anchorRow = row;
        } else {
            clearSelection();
            extendSelection = true;
            selectRange(anchorRow, row);
        }
        setFocusRow(row, false);
    }
    dragStartRow = row;
    if (row && isOnExpander(row, point.x)) {
        if (row->expanded)
            collapse(row);
        else
            expand(row);
    }
    selectionChanged = true;
    fireSelectionEvent();
}

void TableModel::onMouseMove(const Point& point, bool leftButton) {
    if (pressedColumn != noPosition)
        return;
    Point content = contentPoint(point);
    if (leftButton && resizeX != noPosition) {
        TableColumn* column = header->column(uint32_t(dividerUnderMouse));
        if (!column)
            return;
        // From the pointer, not by steps: once the column stops at its
        // least width, the divider still meets the pointer when it returns.
        int width = content.x + resizeGrab - header->offsetOf(uint32_t(dividerUnderMouse));
        if (width < 6)
            width = 6;
        if (width != column->getWidth()) {
            resizeX = content.x;
            column->setWidth(width);
            // The column that takes the free width gives it up to a wider
            // neighbour, and takes what a narrower one leaves.
            header->fillTo(clientWidth);
            updateScrollBars();
            invalidateAll();
            updateWindow();
        }
        return;
    }
    dividerUnderMouse = header->dividerAt(content);
    showSizingCursor(dividerUnderMouse >= 0);
    if (!leftButton || !dragStartRow)
        return;
    Point threshold = dragThreshold();
    if (abs(point.x - mouseDownPoint.x) <= threshold.x && abs(point.y - mouseDownPoint.y) <= threshold.y)
        return;
    if (!strictOrder && !hasDragSource()) {
        RowEvent event(dragStartRow->object, getColumnAt(point));
        dragStartRow = nullptr;
        RefPtr<Dependee> fired = dragEvent;
        fired->fire(&event);
        return;
    }
    dragStartRow = nullptr;
    startRowDrag(point);
}

void TableModel::recordWidthsIfChanged() {
    vector<uint32_t> widths;
    getColumnWidths(widths);
    if (widths == lastWidths)
        return;
    lastWidths = widths;
    notifyStateChanged();
    updateScrollBars();
    invalidateAll();
}

void TableModel::recordSortOrderIfChanged() {
    vector<uint32_t> order;
    getSortOrder(order);
    if (order == lastSortOrder)
        return;
    lastSortOrder = order;
    notifyStateChanged();
}

void TableModel::onLeftButtonUp(const Point& point) {
    releaseMouse();
    int pressed = pressedColumn;
    bool resizing = resizeX != noPosition;
    dragStartRow = nullptr;
    recordWidthsIfChanged();
    Point content = contentPoint(point);
    if (pressed != noPosition) {
        if (header->columnAt(content) == pressed) {
            if (pressed == 0) {
                strictOrder = !strictOrder;
            } else {
                strictOrder = false;
                TableColumn* column = header->column(uint32_t(pressed));
                if (column == primaryColumn())
                    sortKeys->ascending = !sortKeys->ascending;
                else
                    sortKeys = pushSortKey(column, sortKeys);
            }
        }
        pressedColumn = noPosition;
        resort();
        recordSortOrderIfChanged();
        return;
    }
    if (resizing) {
        resizeX = noPosition;
        dividerUnderMouse = header->dividerAt(content);
        showSizingCursor(dividerUnderMouse >= 0);
        return;
    }
    if (!extendSelection && selection.size() >= 2) {
        clearSelection();
        selectRow(anchorRow);
    }
    fireSelectionEvent();
    TableRow* row = rowAt(point);
    if (row && !isOnExpander(row, point.x)) {
        RowEvent event(row->object, getColumnAt(point));
        RefPtr<Dependee> fired = clickEvent;
        fired->fire(&event);
    }
}

void TableModel::onDoubleClick(const Point& point) {
    if (point.y < header->height()) {
        int index = header->columnAt(contentPoint(point));
        if (index > 0 && header->column(uint32_t(index)) == primaryColumn()) {
            sortKeys->ascending = !sortKeys->ascending;
            resort();
        }
        return;
    }
    if (!focusRow)
        return;
    if (isOnExpander(focusRow, point.x)) {
        if (focusRow->expanded)
            collapse(focusRow);
        else
            expand(focusRow);
        return;
    }
    RowEvent event(focusRow->object, getColumnAt(point));
    RefPtr<Dependee> fired = activateEvent;
    fired->fire(&event);
}

TableRow* TableModel::onRightButtonUp(const Point& point) {
    TableRow* row = rowAt(point);
    if (row) {
        if (!row->isSelected()) {
            clearSelection();
            selectRow(row);
        }
        setFocusRow(row, true);
    }
    fireSelectionEvent();
    return row;
}

// Dropping

bool TableModel::isInRowsArea(const Point& point) const {
    return point.y >= header->height() && point.y < clientHeight && point.x >= 0 && point.x < clientWidth;
}

void TableModel::autoscrollStep(const Point& point, uint32_t now) {
    if (point != lastDragPoint) {
        lastDragPoint = point;
        autoscrollTick = 0;
        return;
    }
    int top = header->height();
    int direction = 0;
    if (point.y >= top && point.y <= top + 29 && verticalPosition > 0)
        direction = -1;
    else if (point.y >= windowHeight - 30 && verticalPosition < int(visibleRows.size()) - rowsPerPage)
        direction = 1;
    if (direction == 0) {
        autoscrollTick = 0;
        return;
    }
    if (autoscrollTick == 0) {
        autoscrollTick = now ? now : 1;
        autoscrollCount = 0;
        return;
    }
    if (now - autoscrollTick < autoscrollDelay)
        return;
    autoscrollTick = now ? now : 1;
    setIndicators(nullptr, nullptr, false);
    scrollRows(direction * autoscrollRows(autoscrollCount));
    ++autoscrollCount;
}

void TableModel::setIndicators(TableRow* dropTarget, TableRow* insert, bool lineShown) {
    bool changed = false;
    if (dropTarget != dropTargetRow) {
        invalidateRow(dropTargetRow);
        invalidateRow(dropTarget);
        dropTargetRow = dropTarget;
        changed = true;
    }
    if (insert != insertRow || lineShown != insertLineShown) {
        if (insertLineShown) {
            invalidateRow(insertRow ? insertRow : lastRow());
            if (insertRow)
                invalidateRow(previousRow(insertRow));
        }
        if (lineShown) {
            invalidateRow(insert ? insert : lastRow());
            if (insert)
                invalidateRow(previousRow(insert));
        }
        insertRow = insert;
        insertLineShown = lineShown;
        changed = true;
    }
    if (changed)
        updateWindow();
}

uint32_t TableModel::dragOverRows(const Point& point, uint32_t handlerAnswer, bool fromThisWindow) {
    uint32_t answer = 0;
    if (isInRowsArea(point)) {
        answer = handlerAnswer;
        if (answer == 0 && strictOrder && fromThisWindow) {
            TableRow* below = rowAt(Point(point.x, point.y + 8));
            answer = !below || !below->isSelected() ? dropInsertionLine | 2 : 0;
        }
    }
    TableRow* target = answer & dropHighlightRow ? rowAt(point) : nullptr;
    bool line = (answer & dropInsertionLine) != 0;
    setIndicators(target, line ? rowAt(Point(point.x, point.y + 8)) : nullptr, line);
    return answer & 7;
}

void TableModel::prepareDrop(const Point& point) {
    endDragOver();
    setFocusRow(rowAt(point), false);
}

bool TableModel::dropOnRows(const Point& point, bool fromThisWindow) {
    if (!strictOrder || !fromThisWindow)
        return false;
    TableRow* before = rowAt(Point(point.x, point.y + 8));
    RowEvent event(anchorRow ? anchorRow->object.get() : nullptr, getColumnAt(point),
                   before ? int32_t(before->id()) : -1);
    RefPtr<Dependee> fired = moveEvent;
    fired->fire(&event);
    return true;
}

void TableModel::endDragOver() {
    lastDragPoint = Point(INT32_MIN, INT32_MIN);
    autoscrollTick = 0;
    setIndicators(nullptr, nullptr, false);
}
