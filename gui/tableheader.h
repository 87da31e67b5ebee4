#pragma once
// The columns of one table in display order, and the strip of their titles
// above the rows: which column or divider lies under a point, the widths as
// a list, and the painting of the strip with its sort arrows. Index 0 is
// the table's own order column "#"; the columns from firstUserColumn on are
// its user's, and indexes that cross the table's interface count from there.
//
// Coordinates are content coordinates: the table adds its horizontal scroll
// position to client x before it asks.

#include "base/geometry.h"
#include "gui/tablecolumn.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class DC;

class TableHeader : public RefCounted {
public:
    static const int stripHeight = 17;

    explicit TableHeader(uint32_t firstUserColumn) : firstUser(firstUserColumn) {}

    // Appends and retains.
    void addColumn(TableColumn* column) { columns.push_back(column); }
    void clear() { columns.clear(); }
    uint32_t columnCount() const { return uint32_t(columns.size()); }
    TableColumn* column(uint32_t index) const { return index < columns.size() ? columns[index].get() : nullptr; }
    uint32_t firstUserColumn() const { return firstUser; }

    // The strip's height while there is a column, else 0.
    int height() const { return columns.empty() ? 0 : stripHeight; }
    // The visible column whose span holds x (y is not looked at); -1 when
    // none.
    int columnIndexAt(const Point& point) const;
    // -1 outside the strip, else columnIndexAt.
    int columnAt(const Point& point) const;
    // In the strip: the first visible column whose right edge E has
    // E - 3 <= x <= E + 2; -1 when none or outside the strip.
    int dividerAt(const Point& point) const;
    // The sum of the widths of the visible columns before the index.
    int offsetOf(uint32_t index) const;
    // columnIndexAt as a user index; -1 for none and for the table's own
    // columns.
    int userColumnAt(const Point& point) const;
    // The sum of the widths of the visible columns, as shown.
    int visibleWidth() const;
    // The same of their own widths, without the free width one took: what
    // the columns need.
    int naturalWidth() const;
    // The width of a view `clientWidth` wide that the columns leave free
    // goes to the visible column that takes it (the main text), else to
    // the last visible one of the user's; answers whether a width changed.
    bool fillTo(int clientWidth);
    // Element k to user column k; extra elements are ignored, missing ones
    // leave the widths.
    void setWidths(const vector<uint32_t>& widths);
    // The own widths of every user column, hidden ones included.
    void getWidths(vector<uint32_t>& widths) const;

    // The strip into the rectangle (Win32).
    void paint(DC* dc, const Rect& rect, const SortKey* keys, bool strictOrder, int pressedColumn);

private:
    vector<RefPtr<TableColumn>> columns;
    uint32_t firstUser;
};
