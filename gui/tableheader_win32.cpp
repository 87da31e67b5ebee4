#include "gui/win32.h"

#include "gui/tableheader.h"

#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/resourcecache.h"

namespace {

// Sort arrows: dark for the primary key, light for the secondary.
const int primaryDescending = 300;
const int primaryAscending = 301;
const int secondaryDescending = 302;
const int secondaryAscending = 303;

}  // namespace

void TableHeader::paint(DC* dc, const Rect& rect, const SortKey* keys, bool strictOrder, int pressedColumn) {
    if (columns.empty())
        return;
    int left = rect.left;
    int top = rect.top;
    int right = rect.right;
    int bottom = rect.bottom;
    RefPtr<Brush> face = createSolidBrush(Color(COLOR_BTNFACE));
    dc->fillRect(rect, face);

    RefPtr<Pen> shadow = createSolidPen(Color(COLOR_BTNSHADOW));
    dc->selectPen(shadow);
    dc->line(left, bottom - 1, right, bottom - 1);
    dc->line(left - 1, top, left - 1, bottom - 1);
    int x = left;
    for (const RefPtr<TableColumn>& column : columns) {
        if (!column->isVisible())
            continue;
        x += column->getWidth();
        dc->line(x - 1, top, x - 1, bottom - 1);
    }

    RefPtr<Pen> light = createSolidPen(Color(COLOR_BTNHIGHLIGHT));
    dc->selectPen(light);
    TableColumn* order = columns[0];
    if (!order->isVisible() && strictOrder) {
        dc->line(left, top, left - 1, top);
        dc->line(left, top, left, bottom - 1);
    }
    x = left;
    for (size_t i = 0; i < columns.size(); ++i) {
        TableColumn* column = columns[i];
        if (!column->isVisible())
            continue;
        int width = column->getWidth();
        if (int(i) == pressedColumn) {
            RefPtr<Brush> pressed = createSolidBrush(Color(COLOR_BTNFACE).scaled(87));
            dc->fillRect(Rect(Point(x, top), Point(width - 1, bottom - top - 1)), pressed);
        } else if (i == 0 && strictOrder) {
            // Sunken: the active mode.
            dc->line(x, bottom - 2, x + width - 1, bottom - 2);
            dc->line(x + width - 2, top, x + width - 2, bottom - 1);
        } else {
            dc->line(x, top, x + width - 1, top);
            dc->line(x, top, x, bottom - 1);
        }
        x += width;
    }
    dc->line(x, top, right, top);
    dc->line(x, top, x, bottom - 1);

    dc->selectFont(getDefaultGuiFont());
    dc->setTextColor(Color(COLOR_BTNTEXT));
    dc->setBkMode(TRANSPARENT);
    int textHeight = dc->getTextSize("W").y;
    int y = top + (bottom - top - textHeight) / 2;
    const SortKey* secondary = keys ? keys->next : nullptr;
    ResourceCache* icons = getResourceCache();
    x = left + 2;
    for (size_t i = 0; i < columns.size(); ++i) {
        TableColumn* column = columns[i];
        if (!column->isVisible())
            continue;
        int width = column->getWidth();
        int margin = 4;
        if (!strictOrder && keys && width > 12) {
            int arrow = 0;
            if (keys->column == column)
                arrow = keys->ascending ? primaryAscending : primaryDescending;
            else if (secondary && secondary->column == column)
                arrow = secondary->ascending ? secondaryAscending : secondaryDescending;
            if (arrow) {
                dc->drawIcon(x + width - 17, top + 2, icons->getIcon(arrow), 0);
                margin = 16;
            }
        }
        const string& title = column->getTitle();
        int textX = x;
        if (i == 0 && firstUser > 0) {
            int room = width - margin - dc->getTextSize(title).x;
            textX = x + (room > 0 ? room : 0) / 2;
        }
        dc->textOutEllipsized(textX, y, title, width - margin);
        x += width;
    }
}
