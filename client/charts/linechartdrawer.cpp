#include "client/charts/linechartdrawer.h"

#include "client/charts/chartlook.h"
#include "client/charts/chartpaint.h"
#include "client/charts/legend.h"
#include "client/charts/linepathbuilder.h"
#include "client/charts/linestyle.h"
#include "client/charts/valuefit.h"
#include "client/framework/axislabellayout.h"
#include "client/framework/fontmanager.h"
#include "client/framework/numberaxislabellayout.h"
#include "client/framework/scaledfont.h"
#include "common/session.h"

#include <cairo.h>
#include <math.h>

namespace {

// The samples of a series read in batches.
class SampleReader {
public:
    explicit SampleReader(ChartData* data) : data(data), held(0), at(0) {}
    ChartSample next() {
        if (at == held) {
            held = data->getSamples(buffer, sizeof buffer / sizeof buffer[0]);
            at = 0;
            if (held == 0)
                return chartEnd;
        }
        return buffer[at++];
    }

private:
    ChartData* data;
    ChartSample buffer[256];
    size_t held;
    size_t at;
};

// The values read for the fit of the value axis: enough for any window
// drawn with a few points a pixel column, bounded for series that are not.
const size_t fittedValueLimit = size_t(1) << 17;

}  // namespace

LineChartDrawer::LineChartDrawer(Session* session, FontManager* fonts)
    : session(session),
      fonts(fonts),
      legendPosition(LegendPosition::bottom),
      requestedTime(noChartRange),
      requestedValue(noChartRange),
      drawnTime(noChartRange),
      drawnValue(noChartRange),
      reduce(true),
      pointsDrawn(0),
      dirtyFrom(-DBL_MAX) {
    layer.image = nullptr;
    layer.mask = nullptr;
    dataForwarder = listenerOf(this, &LineChartDrawer::onDataChange);
    styleForwarder = listenerOf(this, &LineChartDrawer::onStyleChange);
}

LineChartDrawer::~LineChartDrawer() {
    series.clear();
    dataForwarder = nullptr;
    styleForwarder = nullptr;
    dropLayerSurfaces();
}

void LineChartDrawer::dropLayerSurfaces() {
    // Either may be null: cairo takes null for nothing.
    cairo_surface_destroy(layer.image);
    cairo_surface_destroy(layer.mask);
    layer.image = nullptr;
    layer.mask = nullptr;
}

// A series fires a ChartChange or nothing.
void LineChartDrawer::onDataChange(ChartChange* event) {
    double from = event ? event->from : -DBL_MAX;
    if (from < dirtyFrom)
        dirtyFrom = from;
    fireChange();
}

void LineChartDrawer::onStyleChange(IEvent*) {
    dropLayer();
    fireChange();
}

void LineChartDrawer::dropLayer() { dirtyFrom = -DBL_MAX; }

void LineChartDrawer::addSeries(ChartData* data, const RefPtr<LineStyle>& style) {
    if (!data || !style)
        return;
    Series one;
    one.data = data;
    one.style = style;
    one.dataSubscription = subscribe(data->getDependee(), dataForwarder);
    one.styleSubscription = subscribe(style->getDependee(), styleForwarder);
    series.push_back(one);
    dropLayer();
    fireChange();
}

void LineChartDrawer::removeSeries(ChartData* data) {
    for (size_t i = 0; i < series.size(); ++i) {
        if (series[i].data == data) {
            series.erase(series.begin() + i);
            break;
        }
    }
    dropLayer();
    fireChange();
}

void LineChartDrawer::setTimeAxisLayout(AxisLabelLayout* layout) {
    timeAxis = layout;
    fireChange();
}

void LineChartDrawer::setLegendPosition(LegendPosition position) {
    legendPosition = position;
    fireChange();
}

AxisLabelLayout* LineChartDrawer::getValueAxisLayout() const {
    return valueAxis;
}

ChartRange LineChartDrawer::getTimeSpan() {
    ChartRange span = {DBL_MAX, -DBL_MAX};
    for (Series& one : series)
        uniteRange(span, one.data->getTimeSpan());
    return span;
}

ChartRange LineChartDrawer::getValueRange(double t0, double t1) {
    ChartRange range = {DBL_MAX, -DBL_MAX};
    for (Series& one : series)
        uniteRange(range, one.data->getValueRange(t0, t1));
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
    if (following && t1 - t0 < 1e15) {
        // Whole steps: new values at the end mostly fall inside.
        double quantum = 1;
        while (quantum * 1024 < t1 - t0)
            quantum *= 2;
        t0 = floor(t0 / quantum) * quantum;
        t1 = ceil(t1 / quantum) * quantum;
    }
    ChartRange values = requestedValue.isNone() ? getValueRange(t0, t1) : requestedValue;
    // No value in the window yet: 0 stands in, and the anchored value axis
    // must not keep it (negative values coming later would reach up to 0).
    bool standIn = values.isNone();
    if (standIn)
        values = ChartRange{0, 0};
    // Outliers do not stretch the axis; they are clipped and marked. An
    // infinite reading is always one.
    ValueFit fit = {0, 0, -INFINITY, INFINITY, 0, 0};
    if (requestedValue.isNone() && (values.low < values.high || isinf(values.low) || isinf(values.high))) {
        fit = fitWindow(t0, t1);
        if (values.low < fit.lowFence || isinf(values.low))
            values.low = fit.low;
        if (values.high > fit.highFence || isinf(values.high))
            values.high = fit.high;
    }
    double v0 = values.low, v1 = values.high;
    if (!(v0 <= v1))
        return;

    if (!timeAxis)
        timeAxis = new NumberAxisLabelLayout(series[0].data->getTimeUnit());
    if (!valueAxis)
        valueAxis = new NumberAxisLabelLayout(series[0].data->getUnit(), NumberAxisArgs().snapToTicks().anchored());
    int valueLength = chart.height() - 3 * fh;
    if (!(standIn ? valueAxis->layoutStandIn(v0, v1, fh, valueLength, fh, font, false)
                  : valueAxis->layout(v0, v1, fh, valueLength, fh, font, false)))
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
    for (uint32_t i = 0; i < valueAxis->getTickCount(); ++i) {
        AxisTick tick = valueAxis->getTick(i);
        if (tick.label.empty())
            continue;
        double baseline = (chart.bottom - fh - fh / 2) - (tick.value - vmin) * vScale;
        double x = chart.left + fh / 2 + labelWidth - font->textWidth(tick.label);
        drawChartTextOnBaseline(cr, font, tick.label, x, baseline);
    }
    for (uint32_t i = 0; i < timeAxis->getTickCount(); ++i) {
        AxisTick tick = timeAxis->getTick(i);
        if (tick.label.empty())
            continue;
        double x = (tick.value - tmin) * tScale + px0;
        drawChartTextOnBaseline(cr, font, tick.label, x - font->textWidth(tick.label) / 2, chart.bottom - fh / 2);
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

    // The lines: the layer of the last drawing while the axes stay, drawn
    // again where samples changed.
    bool sameAxes = layer.image && layer.plot == plot && layer.tmin == tmin && layer.tmax == tmax &&
                    layer.tScale == tScale && layer.vmin == vmin && layer.vScale == vScale &&
                    layer.seriesCount == series.size() && layer.reduced == reduce;
    if (!sameAxes || dirtyFrom <= tmin) {
        layer.plot = plot;
        layer.tmin = tmin;
        layer.tmax = tmax;
        layer.tScale = tScale;
        layer.vmin = vmin;
        layer.vScale = vScale;
        layer.seriesCount = series.size();
        layer.reduced = reduce;
        drawLayer(true);
    } else if (dirtyFrom != DBL_MAX) {
        drawLayer(false);
    }
    dirtyFrom = DBL_MAX;
    if (layer.image) {
        cairo_save(cr);
        cairo_rectangle(cr, px0, top, px1 - px0 + 1, bottom - top + 1);
        cairo_clip(cr);
        cairo_set_source_surface(cr, layer.image, px0, top);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    if (fit.lowOutliers || fit.highOutliers)
        markOutliers(cr, fit, fh);
}

ValueFit LineChartDrawer::fitWindow(double t0, double t1) {
    vector<double> values;
    size_t each = fittedValueLimit / series.size();
    for (Series& one : series) {
        one.data->find(t0);
        SampleReader samples(one.data);
        size_t read = 0;
        for (ChartSample sample = samples.next(); !sample.isEnd() && sample.time <= t1 && read < each;
             sample = samples.next()) {
            if (sample.isValue() && sample.time >= t0) {
                values.push_back(sample.value);
                ++read;
            }
        }
    }
    return fitValues(values);
}

void LineChartDrawer::markOutliers(cairo_t* cr, const ValueFit& fit, int fh) {
    // A small triangle at the plot's edge, pointing out of it, in the
    // series' colour: at most one a pixel column and edge for each series.
    double size = fh / 4 > 3 ? fh / 4 : 3;
    double tmin = drawnTime.low, tmax = drawnTime.high;
    double tScale = timeAxis->getScale();
    size_t columns = size_t(plot.width() + 1);
    cairo_save(cr);
    cairo_rectangle(cr, plot.left - size, plot.top - size, plot.width() + 2 * size + 1, plot.height() + 2 * size + 1);
    cairo_clip(cr);
    for (Series& one : series) {
        vector<char> marked;
        marked.resize(2 * columns, 0);
        setChartColor(cr, one.style->getLegendColor());
        one.data->find(tmin);
        SampleReader samples(one.data);
        for (ChartSample sample = samples.next(); !sample.isEnd() && sample.time <= tmax; sample = samples.next()) {
            if (!sample.isValue() || sample.time < tmin || !fit.isOutlier(sample.value))
                continue;
            double x = floor((sample.time - tmin) * tScale) + plot.left;
            size_t column = size_t(x - plot.left);
            bool high = sample.value > fit.highFence;
            if (column >= columns || marked[2 * column + high])
                continue;
            marked[2 * column + high] = 1;
            // Its tip out of the plot, its base inside.
            double edge = high ? plot.top : plot.bottom + 1;
            double inward = high ? size / 2 : -size / 2;
            cairo_move_to(cr, x + 0.5, edge - 2 * inward);
            cairo_line_to(cr, x + 0.5 + size, edge + inward);
            cairo_line_to(cr, x + 0.5 - size, edge + inward);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void LineChartDrawer::drawLayer(bool whole) {
    int width = layer.plot.width() + 1, height = layer.plot.height() + 1;
    size_t columns = size_t(width);
    if (whole) {
        if (layer.image && (cairo_image_surface_get_width(layer.image) != width ||
                            cairo_image_surface_get_height(layer.image) != height))
            dropLayerSurfaces();
        if (!layer.image) {
            layer.image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            layer.mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        }
        layer.firstTimes.clear();
        for (size_t i = 0; i < series.size(); ++i)
            layer.firstTimes.push_back(vector<double>(columns, NAN));
    }
    if (cairo_surface_status(layer.image) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_status(layer.mask) != CAIRO_STATUS_SUCCESS) {
        dropLayerSurfaces();
        return;
    }
    // Where to start again: the column of each series' last point before
    // the change (its ink reaches into the next column); each series then
    // starts from its last column with points before that one, so that the
    // line enters it as it did.
    size_t region = 0;
    vector<double> starts(series.size(), -DBL_MAX);
    if (!whole) {
        double exact = floor((dirtyFrom - layer.tmin) * layer.tScale);
        region = exact <= 0 ? 0 : exact >= double(columns - 1) ? columns - 1 : size_t(exact);
        size_t changed = region;
        for (size_t i = 0; i < series.size(); ++i) {
            const vector<double>& times = layer.firstTimes[i];
            size_t at = changed + 1;
            while (at > 0 && (isnan(times[at - 1]) || times[at - 1] >= dirtyFrom))
                --at;
            size_t last = at > 0 ? at - 1 : 0;
            if (last < region)
                region = last;
        }
        for (size_t i = 0; i < series.size(); ++i) {
            const vector<double>& times = layer.firstTimes[i];
            size_t at = region;
            while (at > 0 && isnan(times[at - 1]))
                --at;
            starts[i] = at > 0 ? times[at - 1] : -DBL_MAX;
            for (size_t column = region; column < columns; ++column)
                layer.firstTimes[i][column] = NAN;
        }
    }
    cairo_t* cr = cairo_create(layer.image);
    // Edges sampled on a grid of 4 x 4 a pixel: a noisy line's strokes,
    // up and down each pixel column, cost a third of the finer grid's, and
    // look the same.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    cairo_rectangle(cr, double(region), 0, double(width) - double(region), height);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The plot's own pixel positions, so that the layer holds the pixels a
    // drawing straight into the picture would.
    cairo_translate(cr, 0.5 - layer.plot.left, 0.5 - layer.plot.top);
    // The mask starts clear and is left clear by each line and area.
    cairo_t* mask = cairo_create(layer.mask);
    if (cairo_status(mask) != CAIRO_STATUS_SUCCESS) {
        // No lines rather than a layer half cleared.
        cairo_destroy(mask);
        cairo_destroy(cr);
        dropLayerSurfaces();
        return;
    }
    cairo_set_antialias(mask, CAIRO_ANTIALIAS_FAST);
    cairo_translate(mask, 0.5 - layer.plot.left, 0.5 - layer.plot.top);
    for (size_t i = 0; i < series.size(); ++i)
        drawSeries(cr, mask, i, starts[i]);
    cairo_destroy(mask);
    cairo_destroy(cr);
}


void LineChartDrawer::drawSeries(cairo_t* cr, cairo_t* mask, size_t index, double from) {
    Series& one = series[index];
    double tmin = layer.tmin, tmax = layer.tmax;
    LinePathBuilder path(cr, mask, layer.plot.left, layer.plot.bottom, layer.tScale, layer.vScale, tmin, layer.vmin,
                         one.style, reduce);
    path.setColumnTimes(&layer.firstTimes[index], layer.plot.left);
    ChartData* data = one.data;
    double start = from == -DBL_MAX ? tmin : from;
    data->find(start);
    SampleReader samples(data);
    ChartSample sample = samples.next();
    while (sample.isGap())
        sample = samples.next();
    if (sample.isEnd())
        return;
    auto at = [](const ChartSample& first, const ChartSample& second, double time) {
        return first.value + (time - first.time) * (second.value - first.value) / (second.time - first.time);
    };
    ChartSample current, before = chartEnd;
    bool hasBefore = false;
    if (sample.time >= start) {
        current = sample;
    } else {
        ChartSample next = samples.next();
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
        current = samples.next();
    }
    path.finish();
    pointsDrawn += path.pointsDrawn();
}
