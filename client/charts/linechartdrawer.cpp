#include "client/charts/linechartdrawer.h"

#include "client/charts/chartlook.h"
#include "client/charts/chartpaint.h"
#include "client/charts/legend.h"
#include "client/charts/linepathbuilder.h"
#include "client/charts/linestyle.h"
#include "client/framework/axislabellayout.h"
#include "client/framework/fontmanager.h"
#include "client/framework/numberaxislabellayout.h"
#include "client/framework/scaledfont.h"
#include "common/session.h"

#include <cairo.h>
#include <math.h>

LineChartDrawer::LineChartDrawer(Session* session, FontManager* fonts)
    : session(session),
      fonts(fonts),
      legendPosition(legendBottom),
      requestedTime(noChartRange),
      requestedValue(noChartRange),
      drawnTime(noChartRange),
      drawnValue(noChartRange),
      reduce(true),
      pointsDrawn(0) {
    forwarder = createMemberCallback<EventListener>(this, &LineChartDrawer::onWatchedChange);
}

LineChartDrawer::~LineChartDrawer() {
    series.clear();
    forwarder = nullptr;
}

void LineChartDrawer::onWatchedChange(IEvent*) { fireChange(); }

void LineChartDrawer::addSeries(ChartData* data, LineStyle* style) {
    if (!data || !style)
        return;
    Series one;
    one.data = data;
    one.style = style;
    one.dataSubscription = subscribe(data->getDependee(), forwarder);
    one.styleSubscription = subscribe(style->getDependee(), forwarder);
    series.push_back(one);
    fireChange();
}

void LineChartDrawer::removeSeries(ChartData* data) {
    for (size_t i = 0; i < series.size(); ++i) {
        if (series[i].data == data) {
            series.erase(series.begin() + i);
            break;
        }
    }
    fireChange();
}

void LineChartDrawer::setTimeAxisLayout(AxisLabelLayout* layout) {
    timeAxis = layout;
    fireChange();
}

void LineChartDrawer::setValueAxisLayout(AxisLabelLayout* layout) {
    valueAxis = layout;
    fireChange();
}

void LineChartDrawer::setLegendPosition(uint32_t position) {
    legendPosition = position;
    fireChange();
}

ChartRange LineChartDrawer::getTimeSpan() {
    ChartRange span = {DBL_MAX, -DBL_MAX};
    for (Series& one : series) {
        ChartRange own = one.data->getTimeSpan();
        if (own.isNone())
            continue;
        if (own.low < span.low)
            span.low = own.low;
        if (own.high > span.high)
            span.high = own.high;
    }
    return span;
}

ChartRange LineChartDrawer::getValueRange(double t0, double t1) {
    ChartRange range = {DBL_MAX, -DBL_MAX};
    for (Series& one : series) {
        ChartRange own = one.data->getValueRange(t0, t1);
        if (own.isNone())
            continue;
        if (own.low < range.low)
            range.low = own.low;
        if (own.high > range.high)
            range.high = own.high;
    }
    return range.low == DBL_MAX && range.high == -DBL_MAX ? noChartRange : range;
}

void LineChartDrawer::setTimeRange(double t0, double t1) {
    requestedTime = ChartRange{t0, t1};
    fireChange();
}

void LineChartDrawer::setValueRange(double v0, double v1) {
    requestedValue = ChartRange{v0, v1};
    fireChange();
}

void LineChartDrawer::draw(cairo_t* cr, const Point& size) {
    drawnTime = noChartRange;
    drawnValue = noChartRange;
    plot = Rect();
    pointsDrawn = 0;
    if (!fonts)
        fonts = new FontManager();
    ChartLook look = getChartLook(session, fonts);
    ScaledFont* font = look.font;
    if (!font || !font->getCairoFont())
        return;
    cairo_set_scaled_font(cr, font->getCairoFont());
    int fh = chartFontHeight(font);
    setChartColor(cr, look.background);
    cairo_rectangle(cr, 0, 0, size.x, size.y);
    cairo_fill(cr);
    if (series.empty() || fh <= 0)
        return;

    LineLegend legend;
    for (Series& one : series)
        legend.addItem(one.data->getName(), one.style->getLegendColor());
    Rect chart = legend.layout(font, legendPosition, Rect(size), Point(), look.text);
    if (chart == Rect() || chart.width() < 4 * fh)
        return;

    // The window: as asked, or the data's. Each series is told what is
    // shown before it is read; following the data means all of it.
    bool following = requestedTime.isNone();
    for (Series& one : series)
        one.data->setWantedRange(following ? -DBL_MAX : requestedTime.low, following ? DBL_MAX : requestedTime.high);
    ChartRange window = following ? getTimeSpan() : requestedTime;
    if (window.isNone())
        window = ChartRange{0, 0};
    double t0 = window.low, t1 = window.high;
    if (!(t0 <= t1))
        return;
    ChartRange values = requestedValue.isNone() ? getValueRange(t0, t1) : requestedValue;
    if (values.isNone())
        values = ChartRange{0, 0};
    double v0 = values.low, v1 = values.high;
    if (!(v0 <= v1))
        return;

    if (!timeAxis)
        timeAxis = new NumberAxisLabelLayout(series[0].data->getTimeUnit(), false, false, false);
    if (!valueAxis)
        valueAxis = new NumberAxisLabelLayout(series[0].data->getUnit(), true, false, true);
    int valueLength = chart.height() - 3 * fh;
    if (!valueAxis->layout(v0, v1, fh, valueLength, fh, font, false))
        return;
    int labelWidth = 0;
    for (uint32_t i = 0; i < valueAxis->getTickCount(); ++i) {
        int width = chartTextWidth(font, valueAxis->getTick(i).label);
        if (width > labelWidth)
            labelWidth = width;
    }
    int plotWidth = chart.width() - labelWidth - fh - fh / 2;
    if (plotWidth < 0)
        return;
    if (!timeAxis->layout(t0, t1, labelWidth + fh, plotWidth, fh / 2, font, true))
        return;

    int px0 = chart.left + labelWidth + fh;
    int px1 = px0 + plotWidth;
    int bottom = chart.bottom - 2 * fh;
    int top = bottom - valueLength;
    plot = Rect(px0, top, px1, bottom);
    drawnTime = ChartRange{timeAxis->getMinimum(), timeAxis->getMaximum()};
    drawnValue = ChartRange{valueAxis->getMinimum(), valueAxis->getMaximum()};
    double tmin = timeAxis->getMinimum(), tmax = timeAxis->getMaximum(), tScale = timeAxis->getScale();
    double vmin = valueAxis->getMinimum(), vScale = valueAxis->getScale();

    legend.draw(cr);

    // Labels: a value's right-aligned before the plot with its baseline
    // half a font height under its grid line, a time's centred under it.
    setChartColor(cr, look.text);
    double ascent = font->ascent();
    for (uint32_t i = 0; i < valueAxis->getTickCount(); ++i) {
        AxisTick tick = valueAxis->getTick(i);
        if (tick.label.empty())
            continue;
        double baseline = (chart.bottom - fh - fh / 2) - (tick.value - vmin) * vScale;
        int x = chart.left + fh / 2 + labelWidth - chartTextWidth(font, tick.label);
        drawChartText(cr, font, tick.label, x, int(floor(baseline - ascent + 0.5)));
    }
    for (uint32_t i = 0; i < timeAxis->getTickCount(); ++i) {
        AxisTick tick = timeAxis->getTick(i);
        if (tick.label.empty())
            continue;
        double x = (tick.value - tmin) * tScale + px0;
        int start = int(floor(x - chartTextWidth(font, tick.label) / 2 + 0.5));
        drawChartText(cr, font, tick.label, start, int(floor(chart.bottom - fh / 2 - ascent + 0.5)));
    }

    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    setChartColor(cr, look.grid);
    cairo_set_line_width(cr, 1);
    cairo_new_path(cr);
    for (uint32_t i = 0; i < valueAxis->getTickCount(); ++i) {
        double y = bottom - trunc((valueAxis->getTick(i).value - vmin) * vScale + 0.5);
        cairo_move_to(cr, px0, y);
        cairo_line_to(cr, px1, y);
    }
    for (uint32_t i = 0; i < timeAxis->getTickCount(); ++i) {
        double x = trunc((timeAxis->getTick(i).value - tmin) * tScale) + px0;
        cairo_move_to(cr, x, chart.top + fh);
        cairo_line_to(cr, x, bottom);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // The series inside the plot (a value outside the axis does not paint
    // over the labels), clipped to whole pixels so that cairo keeps its
    // fast path.
    cairo_save(cr);
    cairo_rectangle(cr, px0, top, px1 - px0 + 1, bottom - top + 1);
    cairo_clip(cr);
    cairo_translate(cr, 0.5, 0.5);
    for (Series& one : series)
        drawSeries(cr, one, tmin, tmax, vmin, tScale, vScale, px0, bottom);
    cairo_restore(cr);
}

void LineChartDrawer::drawSeries(cairo_t* cr, Series& one, double tmin, double tmax, double vmin, double xScale,
                                 double yScale, double x0, double y0) {
    LinePathBuilder path(cr, x0, y0, xScale, yScale, tmin, vmin, one.style, reduce);
    ChartData* data = one.data;
    data->find(tmin);
    ChartSample sample = data->getNext();
    while (sample.isGap())
        sample = data->getNext();
    if (sample.isEnd())
        return;
    auto at = [](const ChartSample& from, const ChartSample& to, double time) {
        return from.value + (time - from.time) * (to.value - from.value) / (to.time - from.time);
    };
    ChartSample current, before = chartEnd;
    bool hasBefore = false;
    if (sample.time >= tmin) {
        current = sample;
    } else {
        ChartSample next = data->getNext();
        if (next.isValue() && next.time > sample.time) {
            before = ChartSample{tmin, at(sample, next, tmin)};
            path.add(before.time, before.value);
        } else {
            before = sample;
        }
        hasBefore = true;
        current = next;
    }
    while (true) {
        if (current.isEnd())
            break;
        if (current.isGap()) {
            path.finish();
            before = current;
            hasBefore = true;
        } else {
            if (current.time > tmax && (!hasBefore || !before.isValue() || !(current.time > before.time)))
                break;
            if (current.time > tmax)
                current = ChartSample{tmax, at(before, current, tmax)};
            path.add(current.time, current.value);
            if (current.time >= tmax)
                break;
            before = current;
            hasBefore = true;
        }
        current = data->getNext();
    }
    path.finish();
    pointsDrawn += path.pointsDrawn();
}
