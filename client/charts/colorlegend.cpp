#include "client/charts/colorlegend.h"

#include "client/charts/chartpaint.h"
#include "client/charts/rowimage.h"
#include "client/charts/ticklabels.h"
#include "client/framework/scaledfont.h"

#include <cairo.h>
#include <math.h>

bool drawColorLegend(cairo_t* cr, ScaledFont* font, uint32_t textColor, const ColorScale& colors, const string& unit,
                     int height, int& labelWidth, TickLabels& labels) {
    int fh = chartFontHeight(font);
    int h2 = fh / 2;
    int length = height - 2 * fh;
    if (length <= 0)
        return false;
    ChartRange range = colors.getRange();
    if (!labels.layoutNumbers(unit, range.low, range.high, fh, length, fh, font, false))
        return false;
    if (labels.widest() > labelWidth)
        labelWidth = labels.widest();
    double minimum = labels.getMinimum(), scale = labels.getScale();
    setChartColor(cr, textColor);
    for (const TickLabels::Tick& tick : labels.getTicks()) {
        double x = h2 + labelWidth - tick.width;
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

void drawFrequencyLabels(cairo_t* cr, ScaledFont* font, const TickLabels& axis, int x0, int baseline) {
    for (const TickLabels::Tick& tick : axis.getTicks()) {
        double x = axis.offset(tick.value) + x0 - tick.width / 2;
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

void drawSpectrumGrid(cairo_t* cr, const TickLabels& across, int x0, int top, int bottom, const TickLabels& down,
                      double (*rowOf)(const TickLabels& axis, double value, int origin), int origin, int right) {
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 0.5);
    cairo_set_line_width(cr, 1);
    for (const TickLabels::Tick& tick : across.getTicks()) {
        double x = trunc(across.offset(tick.value) + x0);
        cairo_move_to(cr, x, bottom);
        cairo_line_to(cr, x, top);
    }
    cairo_stroke(cr);
    for (const TickLabels::Tick& tick : down.getTicks()) {
        double y = trunc(rowOf(down, tick.value, origin));
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, right, y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}
