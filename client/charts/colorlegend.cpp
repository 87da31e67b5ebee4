#include "client/charts/colorlegend.h"

#include "client/charts/chartpaint.h"
#include "client/framework/numberaxislabellayout.h"
#include "client/framework/scaledfont.h"

#include <cairo.h>

int widestAxisLabel(AxisLabelLayout* layout, ScaledFont* font) {
    int widest = 0;
    for (uint32_t i = 0; i < layout->getTickCount(); ++i) {
        int width = chartTextWidth(font, layout->getTick(i).label);
        if (width > widest)
            widest = width;
    }
    return widest;
}

bool drawColorLegend(cairo_t* cr, ScaledFont* font, uint32_t textColor, const ColorScale& colors, const string& unit,
                     int height, int& labelWidth) {
    int fh = chartFontHeight(font);
    int h2 = fh / 2;
    int length = height - 2 * fh;
    if (length <= 0)
        return false;
    ChartRange range = colors.getRange();
    RefPtr<NumberAxisLabelLayout> layout = new NumberAxisLabelLayout(unit, false, false, false);
    if (!layout->layout(range.low, range.high, fh, length, fh, font, false))
        return false;
    int widest = widestAxisLabel(layout, font);
    if (widest > labelWidth)
        labelWidth = widest;
    double minimum = layout->getMinimum(), scale = layout->getScale();
    setChartColor(cr, textColor);
    for (uint32_t i = 0; i < layout->getTickCount(); ++i) {
        AxisTick tick = layout->getTick(i);
        double x = h2 + labelWidth - chartTextWidth(font, tick.label);
        drawChartTextOnBaseline(cr, font, tick.label, x, (height - h2) - (tick.value - minimum) * scale);
    }
    if (!(scale > 0))
        return true;
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < length; ++i) {
        uint32_t color = colors.colorAt(i / scale + minimum);
        cairo_set_source_rgba(cr, (color >> 16 & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                              (color >> 24) / 255.0);
        double y = height - fh - i - 0.5;
        cairo_move_to(cr, labelWidth + fh, y);
        cairo_line_to(cr, labelWidth + 2 * fh, y);
        cairo_stroke(cr);
    }
    return true;
}
