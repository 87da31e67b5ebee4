#include "client/charts/colorlegend.h"

#include "client/charts/chartpaint.h"
#include "client/charts/rowimage.h"
#include "client/framework/numberaxislabellayout.h"
#include "client/framework/scaledfont.h"

#include <cairo.h>
#include <math.h>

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
    // The bar as a picture one pixel wide, stretched: one paint for all
    // its rows.
    RefPtr<RowImage> bar = new RowImage(1, length);
    if (bar->isEmpty())
        return true;
    for (int i = 0; i < length; ++i)
        bar->row(length - 1 - i)[0] = rowImagePixel(colors.colorAt(i / scale + minimum));
    paintStretched(cr, bar, labelWidth + fh, height - fh - length, fh, 1);
    return true;
}

void drawFrequencyLabels(cairo_t* cr, ScaledFont* font, AxisLabelLayout* axis, int x0, int baseline) {
    for (uint32_t i = 0; i < axis->getTickCount(); ++i) {
        AxisTick tick = axis->getTick(i);
        double x = (tick.value - axis->getMinimum()) * axis->getScale() + x0 - chartTextWidth(font, tick.label) / 2;
        drawChartTextOnBaseline(cr, font, tick.label, x, baseline);
    }
}

void paintStretched(cairo_t* cr, RowImage* picture, int x, int y, double sx, double sy) {
    cairo_surface_t* surface = picture ? picture->createSurface() : nullptr;
    if (!surface)
        return;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, sx, sy);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, picture->getWidth(), picture->getHeight());
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(surface);
}

void drawSpectrumGrid(cairo_t* cr, AxisLabelLayout* across, int x0, int top, int bottom, AxisLabelLayout* down,
                      double (*rowOf)(AxisLabelLayout* axis, double value, int origin), int origin, int right) {
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 0.5);
    cairo_set_line_width(cr, 1);
    for (uint32_t i = 0; i < across->getTickCount(); ++i) {
        double x = trunc((across->getTick(i).value - across->getMinimum()) * across->getScale() + x0);
        cairo_move_to(cr, x, bottom);
        cairo_line_to(cr, x, top);
    }
    cairo_stroke(cr);
    for (uint32_t i = 0; i < down->getTickCount(); ++i) {
        double y = trunc(rowOf(down, down->getTick(i).value, origin));
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, right, y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}
