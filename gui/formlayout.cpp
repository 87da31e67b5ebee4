#include "gui/formlayout.h"

#include "gui/windowfit.h"

namespace {

int larger(int a, int b) {
    return a > b ? a : b;
}

int smaller(int a, int b) {
    return a < b ? a : b;
}

Point sizeOf(LayoutChild* child, int maxWidth, int maxHeight) {
    return child ? child->getPreferredSize(maxWidth, maxHeight) : Point();
}

// Centred vertically in the row.
Rect inRow(int x, int y, int rowHeight, const Point& size) {
    return Rect(Point(x, y + (rowHeight - size.y) / 2), size);
}

}  // namespace

int formLabelColumn(int labelWidth, const vector<FormRow>& rows, const vector<int>& itemLabelWidths) {
    int widest = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].item) {
            if (rows[i].shown && i < itemLabelWidths.size())
                widest = larger(widest, itemLabelWidths[i]);
        } else if (rows[i].label) {
            widest = larger(widest, rows[i].label->getPreferredSize(0, 0).x);
        }
    }
    return larger(labelWidth, widest);
}

void layoutForm(const Point& client, const Rect& margins, int labelColumn, const vector<FormRow>& rows,
                vector<FormRowPlaces>& places) {
    places.clear();
    int contentWidth = client.x - margins.left - margins.right;
    int widgetWidth = contentWidth - labelColumn - (labelColumn ? formLabelGap : 0);
    int widgetX = margins.left + labelColumn + (labelColumn ? formLabelGap : 0);
    int y = margins.top;
    int bottom = client.y - margins.bottom;
    for (size_t i = 0; i < rows.size(); ++i) {
        const FormRow& row = rows[i];
        FormRowPlaces place;
        bool last = i + 1 == rows.size();
        if (row.item) {
            if (row.shown) {
                Point size = row.item->getPreferredSize(naturalSizeLimit, last ? naturalSizeLimit : 0);
                size.x = smaller(size.x, contentWidth);
                size.y = larger(smaller(size.y, bottom - y), 0);
                place.item = Rect(Point(margins.left, y), size);
                y += size.y + formRowGap;
            }
        } else if (row.shown) {
            Point label = sizeOf(row.label, 0, 0);
            int widgetHeight = row.widget ? row.widget->getPreferredSize(0, last ? naturalSizeLimit : 0).y : 0;
            widgetHeight = larger(smaller(widgetHeight, bottom - y), 0);
            Point extra = sizeOf(row.extra, 0, 0);
            int room = widgetWidth - (row.extra ? extra.x + formExtraGap : 0);
            Point widget = sizeOf(row.widget, larger(room, 0), widgetHeight);
            int height = larger(larger(label.y, widgetHeight), extra.y);
            if (row.label)
                place.label = inRow(margins.left + labelColumn - label.x, y, height, label);
            if (row.widget)
                place.widget = inRow(widgetX, y, height, widget);
            if (row.extra)
                place.extra = inRow(widgetX + (row.widget ? widget.x : 0) + formExtraGap, y, height, extra);
            y += height + formRowGap;
        }
        places.push_back(place);
    }
}

Point formPreferredSize(int maxWidth, int maxHeight, const Rect& margins, int labelColumn, bool fill,
                        const vector<FormRow>& rows) {
    int column = labelColumn > 0 ? labelColumn + formLabelGap : labelColumn;
    bool bounded = maxWidth > 0 && maxWidth != naturalSizeLimit;
    int itemLimit = maxWidth;
    int widgetLimit = maxWidth;
    if (bounded) {
        itemLimit = larger(maxWidth - margins.left - margins.right, 0);
        widgetLimit = larger(itemLimit - column, 0);
    }
    int widestRow = 0;
    int widestItem = 0;
    int height = 0;
    bool counted = false;
    for (const FormRow& row : rows) {
        if (!row.shown)
            continue;
        if (row.item) {
            Point size = row.item->getPreferredSize(itemLimit, 0);
            widestItem = larger(widestItem, size.x);
            height += size.y + formRowGap;
            counted = true;
        } else if (row.widget) {
            Point extra = sizeOf(row.extra, 0, 0);
            int extraWidth = row.extra ? extra.x + formExtraGap : 0;
            Point widget = row.widget->getPreferredSize(bounded ? larger(widgetLimit - extraWidth, 0) : widgetLimit, 0);
            Point label = sizeOf(row.label, 0, 0);
            widestRow = larger(widestRow, widget.x + extraWidth);
            height += larger(larger(label.y, widget.y), extra.y) + formRowGap;
            counted = true;
        } else if (row.label) {
            height += row.label->getPreferredSize(0, 0).y + formRowGap;
            counted = true;
        }
    }
    Point size(larger(column + widestRow, widestItem) + margins.left + margins.right,
               (counted ? height - formRowGap : 0) + margins.top + margins.bottom);
    if (fill) {
        size.x = larger(size.x, maxWidth);
        size.y = larger(size.y, maxHeight);
    }
    return size;
}
