#include "gui/tableheader.h"

int TableHeader::columnIndexAt(const Point& point) const {
    int start = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const TableColumn* column = columns[i];
        if (!column->isVisible())
            continue;
        int end = start + column->getWidth();
        if (point.x >= start && point.x < end)
            return int(i);
        start = end;
    }
    return -1;
}

int TableHeader::columnAt(const Point& point) const {
    if (point.y < 0 || point.y >= height())
        return -1;
    return columnIndexAt(point);
}

int TableHeader::dividerAt(const Point& point) const {
    if (point.y < 0 || point.y >= height())
        return -1;
    int edge = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const TableColumn* column = columns[i];
        if (!column->isVisible())
            continue;
        edge += column->getWidth();
        if (edge - 3 <= point.x && point.x <= edge + 2)
            return int(i);
    }
    return -1;
}

int TableHeader::offsetOf(uint32_t index) const {
    int offset = 0;
    for (uint32_t i = 0; i < index && i < columns.size(); ++i) {
        if (columns[i]->isVisible())
            offset += columns[i]->getWidth();
    }
    return offset;
}

int TableHeader::userColumnAt(const Point& point) const {
    int index = columnIndexAt(point);
    if (index < 0 || uint32_t(index) < firstUser)
        return -1;
    return index - int(firstUser);
}

int TableHeader::visibleWidth() const {
    return offsetOf(columnCount());
}

int TableHeader::naturalWidth() const {
    int width = 0;
    for (const RefPtr<TableColumn>& column : columns) {
        if (column->isVisible())
            width += column->getOwnWidth();
    }
    return width;
}

bool TableHeader::fillTo(int clientWidth) {
    TableColumn* taker = nullptr;
    for (size_t i = firstUser; i < columns.size(); ++i) {
        TableColumn* column = columns[i];
        if (column->isVisible() && !(taker && taker->takesFreeWidth()))
            taker = column;
    }
    int free = clientWidth - naturalWidth();
    bool changed = false;
    for (const RefPtr<TableColumn>& column : columns) {
        int before = column->getWidth();
        column->setFill(column == taker && free > 0 ? free : 0);
        changed = changed || column->getWidth() != before;
    }
    return changed;
}

void TableHeader::setWidths(const vector<uint32_t>& widths) {
    for (size_t k = 0; k < widths.size() && firstUser + k < columns.size(); ++k)
        columns[firstUser + k]->setWidth(int(widths[k]));
}

void TableHeader::getWidths(vector<uint32_t>& widths) const {
    widths.clear();
    for (size_t i = firstUser; i < columns.size(); ++i)
        widths.push_back(uint32_t(columns[i]->getOwnWidth()));
}
