#include "client/charts/valuescale.h"

#include "base/numbertext.h"
#include "client/charts/chartpaint.h"
#include "client/framework/scaledfont.h"
#include "client/framework/tickstep.h"

#include <cairo.h>
#include <math.h>

string formatScaleValue(double value) {
    if (isnan(value))
        return "?";
    return formatSiValue(value, 3);
}

ValueScale::ValueScale(ScaledFont* font, int minimumWidth)
    : font(font), minimumWidth(minimumWidth), span(0), bottom(0), step(0), labelWidth(0) {}

ValueScale::~ValueScale() {}

bool ValueScale::layout(Rect& rectangle, double maximum, double minimum) {
    area = rectangle;
    int fh = chartFontHeight(font);
    if (fh <= 0 || !isfinite(maximum) || !isfinite(minimum))
        return false;
    int heightLeft = area.height() - fh / 2;
    if (heightLeft <= 0)
        return false;
    double under = double(heightLeft + fh) / fh - 2;
    if (under < 0)
        return false;
    double most = 2 + sqrt(under);
    int limit = int(most);
    if (limit < 2)
        return false;
    if (limit > 11)
        limit = 11;
    static const double multiples[] = {1, 1.5, 2, 2.5, 4, 5, 7.5};
    TickStep found;
    if (!findTickStep(minimum, maximum, limit, TickSteps(multiples, 0), found))
        return false;
    step = found.step;
    double up = found.high;
    double down = -found.low;
    span = (up + down) * step;
    bottom = -down * step;
    // Every label drawn is measured, those below zero included.
    int widest = 0;
    for (int i = 0; i <= int(up + down); ++i) {
        int width = chartTextWidth(font, formatScaleValue(bottom + i * step));
        if (width > widest)
            widest = width;
    }
    labelWidth = widest + fh;
    if (labelWidth > area.width())
        return false;
    if (labelWidth < minimumWidth)
        labelWidth = minimumWidth;
    rectangle.left += labelWidth;
    return true;
}

void ValueScale::draw(cairo_t* cr, uint32_t textColor, uint32_t gridColor) {
    int fh = chartFontHeight(font);
    if (step <= 0 || fh <= 0)
        return;
    int count = int(floor(span / step + 0.5));
    if (count <= 0)
        return;
    double spacing = double(area.height() - fh / 2) / count;
    setChartColor(cr, textColor);
    for (int i = 0; i <= count; ++i) {
        string label = formatScaleValue(bottom + i * step);
        int x = area.left + labelWidth - fh - chartTextWidth(font, label);
        int y = int(area.top + area.height() - fh + fh / 2 - i * spacing);
        drawChartText(cr, font, label, x, y);
    }
    cairo_save(cr);
    setChartColor(cr, gridColor);
    cairo_set_line_width(cr, 1);
    cairo_translate(cr, 0, 0.5);
    for (int i = 0; i <= count; ++i) {
        double y = floor(area.top + area.height() - i * spacing + 0.5);
        cairo_move_to(cr, area.left + labelWidth, y);
        cairo_line_to(cr, area.right, y);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}
