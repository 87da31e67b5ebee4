// A table's view: the client size, the scroll positions and bars, the wheel,
// and the geometry of the rows in view.

#include "gui/tablemodel.h"

#include <stdlib.h>

// The view

void TableModel::setClientSize(const Point& size, int fullHeight) {
    clientWidth = size.x;
    clientHeight = size.y;
    windowHeight = fullHeight;
    int rows = (clientHeight - header->height()) / rowHeight;
    rowsPerPage = rows > 0 ? rows : 0;
    fillFreeWidth();
    updateScrollBars();
}

int TableModel::getContentWidth() const {
    int width = header->visibleWidth();
    return width > clientWidth ? width : clientWidth;
}

void TableModel::updateScrollBars() {
    int rows = int(visibleRows.size());
    if (rows > rowsPerPage) {
        if (verticalPosition > rows - rowsPerPage)
            verticalPosition = rows - rowsPerPage;
    } else {
        verticalPosition = 0;
    }
    int limit = getContentWidth() - clientWidth;
    if (horizontalPosition > limit)
        horizontalPosition = limit > 0 ? limit : 0;
    applyScrollBars();
}

void TableModel::setVerticalPosition(int position) {
    if (position == verticalPosition)
        return;
    verticalPosition = position;
    applyScrollBars();
    invalidateAll();
    notifyStateChanged();
}

void TableModel::scrollRows(int rows) {
    int count = int(visibleRows.size());
    int most = count - rowsPerPage - verticalPosition;
    if (rows > most)
        rows = most;
    if (rows < -verticalPosition)
        rows = -verticalPosition;
    if (rows == 0)
        return;
    setVerticalPosition(verticalPosition + rows);
}

void TableModel::scrollPixels(int pixels) {
    int most = getContentWidth() - clientWidth - horizontalPosition;
    if (pixels > most)
        pixels = most;
    if (pixels < -horizontalPosition)
        pixels = -horizontalPosition;
    if (pixels == 0)
        return;
    if (abs(pixels) < clientWidth / 2)
        movePixels(-pixels);
    else
        invalidateAll();
    horizontalPosition += pixels;
    applyScrollBars();
    notifyStateChanged();
}

void TableModel::onVerticalScroll(uint32_t code, int trackPosition) {
    int rows = int(visibleRows.size());
    switch (code) {
    case tableScrollLineBack:
        scrollRows(-1);
        break;
    case tableScrollLineForward:
        scrollRows(1);
        break;
    case tableScrollPageBack:
        scrollRows(-rowsPerPage);
        break;
    case tableScrollPageForward:
        scrollRows(rowsPerPage);
        break;
    case tableScrollThumbTrack:
        scrollRows(trackPosition - verticalPosition);
        break;
    case tableScrollToStart:
        scrollRows(-verticalPosition);
        break;
    case tableScrollToEnd:
        scrollRows(rows - rowsPerPage - verticalPosition);
        break;
    default:
        break;
    }
}

void TableModel::onHorizontalScroll(uint32_t code, int trackPosition) {
    switch (code) {
    case tableScrollLineBack:
        scrollPixels(-10);
        break;
    case tableScrollLineForward:
        scrollPixels(10);
        break;
    case tableScrollPageBack:
        scrollPixels(-clientWidth);
        break;
    case tableScrollPageForward:
        scrollPixels(clientWidth);
        break;
    case tableScrollThumbTrack:
        scrollPixels(trackPosition - horizontalPosition);
        break;
    case tableScrollToStart:
        scrollPixels(-horizontalPosition);
        break;
    case tableScrollToEnd:
        scrollPixels(getContentWidth() - clientWidth - horizontalPosition);
        break;
    default:
        break;
    }
}

// Touchpads send fractions of a notch: they add up, and what does not make
// a whole row waits for the next turn.
void TableModel::onWheel(int delta) {
    wheelRemainder += delta;
    int rows = wheelRemainder / 40;
    wheelRemainder -= rows * 40;
    scrollRows(-rows);
}

void TableModel::scrollIntoView(const TableRow* row) {
    if (!row || !row->isShown())
        return;
    int distance = int(indexOf(row)) - verticalPosition;
    if (distance < 0)
        scrollRows(distance);
    else if (distance >= rowsPerPage)
        scrollRows(distance - rowsPerPage + 1);
}

TableRow* TableModel::rowAt(const Point& point) const {
    int top = header->height();
    if (point.y < top)
        return nullptr;
    return rowAtIndex(uint32_t(verticalPosition + (point.y - top) / rowHeight));
}

Rect TableModel::rowRect(const TableRow* row) const {
    int top = header->height() + (int(indexOf(row)) - verticalPosition) * rowHeight;
    return Rect(-horizontalPosition, top, -horizontalPosition + getContentWidth(), top + rowHeight);
}

int TableModel::rowsCovered() const {
    int height = clientHeight - header->height();
    return height > 0 ? (height + rowHeight - 1) / rowHeight : 0;
}

bool TableModel::viewHolds() const {
    return viewKept && viewVersion == visibleRows.version() && viewTop == verticalPosition &&
           viewCount == rowsCovered();
}

const vector<TableRow*>& TableModel::rowsInView() {
    if (viewHolds())
        return viewRows;
    viewRows.clear();
    // A stamp that comes round again could name rows of an old view.
    if (++viewStamp == 0) {
        rowsById.forEach([](uint32_t, TableRow* row) { row->viewStamp = 0; });
        viewStamp = 1;
    }
    int count = rowsCovered();
    TableRow* row = topRow();
    for (int i = 0; i < count && row; ++i, row = nextRow(row)) {
        row->viewStamp = viewStamp;
        row->viewOffset = i;
        viewRows.push_back(row);
    }
    viewKept = true;
    viewVersion = visibleRows.version();
    viewTop = verticalPosition;
    viewCount = count;
    return viewRows;
}

void TableModel::invalidateRow(const TableRow* row) {
    if (!row || !row->isShown())
        return;
    Rect rect;
    if (viewHolds()) {
        // The row carries whether it is in view, and where.
        if (row->viewStamp != viewStamp)
            return;
        int top = header->height() + row->viewOffset * rowHeight;
        rect = Rect(-horizontalPosition, top, -horizontalPosition + getContentWidth(), top + rowHeight);
    } else {
        rect = rowRect(row);
        if (rect.bottom <= header->height() || rect.top >= clientHeight)
            return;
    }
    // One pixel more above: the focus frame reaches into the row before.
    rect.top -= 1;
    rect.left = 0;
    rect.right = clientWidth;
    invalidateRect(rect);
}

bool TableModel::isOnExpander(const TableRow* row, int x) const {
    if (!row || !const_cast<TableRow*>(row)->hasChildren())
        return false;
    // The first visible titled column after the order column carries the
    // expander.
    int before = 0;
    for (uint32_t i = header->firstUserColumn(); i < header->columnCount(); ++i) {
        TableColumn* column = header->column(i);
        if (!column->isVisible())
            continue;
        if (!column->getTitle().empty())
            break;
        before += column->getWidth();
    }
    TableColumn* order = header->column(0);
    if (order->isVisible())
        before += order->getWidth();
    int local = x + horizontalPosition - before;
    return local > 0 && uint32_t(local / indentStep) == row->depth();
}

Point TableModel::getPreferredSize(int maxWidth, int maxHeight) const {
    int width;
    if (maxWidth == -1) {
        width = int(preferredWidth);
    } else {
        width = maxWidth > int(preferredWidth) ? maxWidth : int(preferredWidth);
        TableColumn* order = header->column(0);
        if (order->isVisible() && maxWidth <= order->getWidth() && order->getWidth() > width)
            width = order->getWidth();
    }
    int height = TableHeader::stripHeight + rowHeight * preferredRows + 2;
    if (maxHeight > height)
        height = maxHeight;
    return Point(width, height);
}
