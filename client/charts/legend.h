#pragma once
// The legends of charts: one item per line, slice or bar series, a colour
// swatch (a rounded rectangle two font heights wide) and its text. A legend
// claims a strip of the chart's rectangle at the top, bottom, left or
// right, laid out in as many columns as fit at the top or bottom and in one
// column at a side, and later draws into the strip it claimed.
//
// Two kinds differ in their spacing only: `Legend` (pie and bar charts,
// kept by its drawer) pads by a third of the font height, `LineLegend`
// (line charts, made anew for every drawing) by half of it.

#include "base/geometry.h"
#include "base/valueset.h"
#include "core/list.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

typedef struct _cairo cairo_t;

class ScaledFont;

struct LegendItem {
    string text;
    uint32_t color;
};

// Where a legend goes, with the texts of the chart pane's menu.
#define LEGEND_POSITION_VALUES(row) \
    row(hidden, 0, "Hidden") row(top, 1, "Top") row(bottom, 2, "Bottom") row(left, 3, "Left") row(right, 4, "Right")
VALUE_SET(LegendPosition, legendPositionChoices, LEGEND_POSITION_VALUES)

// The arithmetic both kinds share, and their drawing.
class LegendLayout {
public:
    LegendLayout();

    // Claims the strip of the rectangle (changed in place) for the items;
    // false when there is no room. `padding` and `swatchWidth` are the
    // kind's, `lineHeight` what one row of several columns takes.
    bool claim(ScaledFont* font, LegendPosition position, Rect& rectangle, const Point& minimumSize, int padding,
               int swatchWidth, int lineHeight);
    void draw(cairo_t* cr, ScaledFont* font, uint32_t textColor, int padding, int swatchWidth);

    list<LegendItem> items;
    int columns;
    int rows;
    Rect box;
};

class Legend {
public:
    // A left or right legend is at least minimumWidth wide.
    Legend(ScaledFont* font, int minimumWidth);
    ~Legend();

    void setPosition(LegendPosition position) { place = position; }
    LegendPosition getPosition() const { return place; }
    void addItem(const string& text, uint32_t color);
    // The first item with exactly that text goes.
    void removeItem(const string& text);
    void clear();
    // Claims the legend's strip of the rectangle (changed in place); false
    // when hidden or there is no room.
    bool layout(Rect& rectangle);
    void draw(cairo_t* cr, uint32_t textColor);

    int getColumns() const { return shared.columns; }
    int getRows() const { return shared.rows; }
    // Where the items are drawn (after the last layout).
    const Rect& getBox() const { return shared.box; }
    size_t size() const { return shared.items.size(); }

private:
    RefPtr<ScaledFont> font;
    int minimumWidth;
    LegendPosition place;
    LegendLayout shared;
};

class LineLegend {
public:
    LineLegend();
    ~LineLegend();

    void addItem(const string& text, uint32_t color);
    // The rectangle left for the chart: the rectangle itself when hidden,
    // all zero when there is no room. A left or right legend is at least
    // minimumSize.x wide, a top or bottom one minimumSize.y high.
    Rect layout(ScaledFont* font, LegendPosition position, const Rect& rectangle, const Point& minimumSize,
                uint32_t textColor);
    void draw(cairo_t* cr);

    int getColumns() const { return shared.columns; }
    int getRows() const { return shared.rows; }
    const Rect& getBox() const { return shared.box; }

private:
    RefPtr<ScaledFont> font;
    uint32_t textColor;
    int padding;
    int swatchWidth;
    LegendLayout shared;
};
