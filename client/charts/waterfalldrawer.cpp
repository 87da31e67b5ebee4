#include "client/charts/waterfalldrawer.h"

#include "base/configview.h"
#include "base/log.h"
#include "client/charts/chartlook.h"
#include "client/charts/chartpaint.h"
#include "client/charts/colorlegend.h"
#include "client/framework/absolutetimeaxislabellayout.h"
#include "client/framework/fontmanager.h"
#include "client/framework/relativetimeaxislabellayout.h"
#include "client/framework/scaledfont.h"
#include "client/framework/sessionconfig.h"

#include <cairo.h>
#include <math.h>

// Row counts beyond any picture: a scroll by more is a scroll by this.
static const double rowLimit = 1e15;

WaterfallDrawer::WaterfallDrawer(Session* session, FontManager* fonts)
    : SpectrumDrawer(session, fonts),
      freshRow(true),
      timeRepresentation(TimeRepresentation::absolute),
      pictureX(0),
      pictureY(0),
      filledRows(0),
      rowsComputed(0) {
    reset();
}

WaterfallDrawer::~WaterfallDrawer() {
    follow(nullptr);
    source = nullptr;
}

void WaterfallDrawer::reset() {
    frequencyUnit = string();
    levelUnit = string();
    frequencyMinimum = DBL_MAX;
    frequencyMaximum = -DBL_MAX;
    legendLabelWidth = 0;
    timeLabelWidth = 0;
    scale = 1.0;
    start = 0;
    detail = 1;
    timeRepresentation = TimeRepresentation::absolute;
    filledRows = 0;
}

void WaterfallDrawer::dropPicture() {
    picture = nullptr;
    filledRows = 0;
}

void WaterfallDrawer::setSource(SpectrumSeries* newSource) {
    follow(nullptr);
    source = newSource;
    if (source)
        follow(source->getDependee());
    reset();
    dropPicture();
    // A source that holds spectra already shows them at once, not only
    // after its next one.
    if (source)
        onSourceChanged(nullptr);
    changed();
}

void WaterfallDrawer::setScale(double secondsPerPixel) {
    if (secondsPerPixel == scale || !(secondsPerPixel > 0) || !isfinite(secondsPerPixel))
        return;
    scale = secondsPerPixel;
    dropPicture();
    changed();
}

void WaterfallDrawer::setDetail(int pixelsPerRow) {
    // A row is at least one pixel: a stored or typed detail below it would
    // make an empty picture and a division by zero.
    if (pixelsPerRow < 1)
        pixelsPerRow = 1;
    detail = pixelsPerRow;
    dropPicture();
    changed();
}

void WaterfallDrawer::setTimeRepresentation(TimeRepresentation mode) {
    timeRepresentation = mode;
    changed();
}

ChartRange WaterfallDrawer::getSourceTimeSpan() {
    if (!source)
        return ChartRange{0, 0};
    return source->getTimeSpan();
}

// The row of the time, clamped to what a picture can hold.
static int64_t rowOf(double time, double start, double rowSeconds) {
    double row = trunc((time - start) / rowSeconds);
    if (!(row > -rowLimit))
        return int64_t(-rowLimit);
    if (!(row < rowLimit))
        return int64_t(rowLimit);
    return int64_t(row);
}

// Past the row of the newest spectrum: the rows a new spectrum may change
// start there.
static int filledUpTo(SpectrumSeries* source, double start, double rowSeconds, int height) {
    ChartRange span = source ? source->getTimeSpan() : ChartRange{0, 0};
    if (span.low == 0 && span.high == 0)
        return 0;
    int64_t row = rowOf(span.high, start, rowSeconds) + 1;
    return int(row < 0 ? 0 : row > height ? height : row);
}

void WaterfallDrawer::combine(ChartData* spectrum, double columnWidth) {
    size_t columns = rowValues.size();
    for (size_t i = 0; i < columns; ++i) {
        double f = frequencyMinimum + double(i) * columnWidth;
        double value = spectrum->getRange(f, f + columnWidth);
        if (value == DBL_MAX || value != value)
            value = -DBL_MAX;
        if (freshRow || value >= rowValues[i])
            rowValues[i] = value;
    }
    freshRow = false;
}

void WaterfallDrawer::mapRow(uint32_t* pixels) {
    size_t columns = rowValues.size();
    for (size_t i = 0; i < columns; ++i)
        pixels[i] = rowValues[i] == -DBL_MAX ? noLevelColor : rowImagePixel(colors.paletteColor(rowValues[i]));
    freshRow = true;
}

void WaterfallDrawer::seekRow(double t, TimedSpectrum& cur, TimedSpectrum& nxt) {
    if (!source)
        return;
    source->find(t, scale);
    cur = source->getNext();
    nxt = source->getNext();
    if (!cur.spectrum || cur.time <= t)
        return;
    // The first spectrum lies after the row's start: a row without one of
    // its own holds the last spectrum before it, wherever a fill starts.
    // Look back in doubling steps for it.
    ChartRange span = source->getTimeSpan();
    if (!(span.low < t))
        return;
    double back = scale * detail;
    for (int attempt = 0; attempt < 64; ++attempt, back *= 2) {
        double from = t - back < span.low ? span.low : t - back;
        source->find(from, scale);
        TimedSpectrum earlier = source->getNext();
        if (earlier.spectrum && earlier.time <= t) {
            cur = earlier;
            nxt = source->getNext();
            while (nxt.spectrum && nxt.time <= t) {
                cur = nxt;
                nxt = source->getNext();
            }
            return;
        }
        if (from == span.low)
            return;
    }
}

void WaterfallDrawer::fillRows(int first, int end) {
    if (!picture || picture->isEmpty())
        return;
    int width = picture->getWidth(), height = picture->getHeight();
    if (first < 0)
        first = 0;
    if (end > height)
        end = height;
    if (first >= end)
        return;
    double rowSeconds = scale * detail;
    double t = start + rowSeconds * first;
    TimedSpectrum cur = {0, nullptr}, nxt = {0, nullptr};
    seekRow(t, cur, nxt);
    double columnWidth = (frequencyMaximum - frequencyMinimum) / width;
    debugLog() << "WaterfallDrawer: fill " << first << "-" << end << ", " << width << "," << height << endl;
    for (int r = first; r < end; ++r) {
        uint32_t* pixels = picture->row(r);
        double t1 = t + rowSeconds;
        ++rowsComputed;
        // White before the first spectrum and after the newest.
        if (!cur.spectrum || cur.time >= t1 || (!nxt.spectrum && t > cur.time)) {
            for (int i = 0; i < width; ++i)
                pixels[i] = noLevelColor;
            t = t1;
            continue;
        }
        // A spectrum before the row holds it only while none falls inside.
        if (cur.time < t && nxt.spectrum && nxt.time < t1) {
            cur = nxt;
            nxt = source->getNext();
        }
        combine(cur.spectrum, columnWidth);
        while (nxt.spectrum && nxt.time < t1) {
            cur = nxt;
            nxt = source->getNext();
            combine(cur.spectrum, columnWidth);
        }
        mapRow(pixels);
        t = t1;
    }
}

void WaterfallDrawer::onSourceChanged(IEvent*) {
    if (!source)
        return;
    ChartRange span = source->getTimeSpan();
    source->find(span.high, scale);
    TimedSpectrum newest = source->getNext();
    if (!newest.spectrum)
        return;
    frequencyUnit = newest.spectrum->getTimeUnit();
    levelUnit = newest.spectrum->getUnit();
    ChartRange frequencies = newest.spectrum->getTimeSpan();
    if (!frequencies.isNone() && isfinite(frequencies.low) && isfinite(frequencies.high)) {
        bool wider = frequencies.low < frequencyMinimum || frequencies.high > frequencyMaximum;
        if (frequencies.low < frequencyMinimum)
            frequencyMinimum = frequencies.low;
        if (frequencies.high > frequencyMaximum)
            frequencyMaximum = frequencies.high;
        // The columns stand for other frequencies now: the rows drawn
        // before would be wrong.
        if (wider)
            dropPicture();
    }
    if (picture && !picture->isEmpty()) {
        int height = picture->getHeight();
        double rowSeconds = scale * detail;
        int64_t a = rowOf(newest.time, start, rowSeconds);
        int64_t b = a < 0 ? 0 : a;
        if (b > height - 1)
            b = height - 1;
        source->find(newest.time - 0.000001, scale);
        double before = source->getNext().time;
        int64_t j = a < 0 ? 0 : a;
        if (before != 0 && before < newest.time) {
            int64_t row = rowOf(before, start, rowSeconds);
            j = row < 0 ? 0 : row;
        }
        int64_t k = filledRows < j ? filledRows : j;
        if (b >= k) {
            fillRows(int(k), int(b + 1));
            filledRows = int(b + 1);
        }
    }
    changed();
}

void WaterfallDrawer::scrollRows(int64_t n) {
    if (n == 0)
        return;
    start += double(n) * scale * detail;
    if (!picture || picture->isEmpty())
        return;
    int height = picture->getHeight();
    if (n >= height || n <= -int64_t(height)) {
        // Nothing of the old picture stays: one pass over every row.
        fillRows(0, height);
    } else {
        picture->scroll(n);
        if (n > 0)
            fillRows(height - int(n), height);
        else
            fillRows(0, int(-n));
    }
    filledRows = filledUpTo(source, start, scale * detail, height);
}

void WaterfallDrawer::scrollTo(double time) {
    double rows = round((time - start) / (scale * detail));
    if (!(rows == rows) || rows == 0)
        return;
    if (rows > rowLimit)
        rows = rowLimit;
    if (rows < -rowLimit)
        rows = -rowLimit;
    scrollRows(int64_t(rows));
}

ChartRange WaterfallDrawer::getVisibleTimeRange(int height) {
    if (!fonts)
        fonts = new FontManager();
    ChartLook look = getChartLook(session, fonts);
    if (!look.font || !look.font->getCairoFont())
        return ChartRange{0, 0};
    int fh = chartFontHeight(look.font);
    return ChartRange{start, start + double(height - 2 * fh - fh / 2) * scale};
}

SpectrumPoint WaterfallDrawer::hitTest(const Point& point) {
    SpectrumPoint none = {false, 0, 0};
    if (!picture || picture->isEmpty())
        return none;
    int width = picture->getWidth();
    int height = int(picture->getHeight() * detail);
    if (point.x < pictureX || point.x >= pictureX + width || point.y < pictureY || point.y >= pictureY + height)
        return none;
    double time = double(point.y - pictureY) * scale + start;
    ChartRange span = getSourceTimeSpan();
    if (!(span.low <= time && time <= span.high))
        return none;
    double frequency = frequencyMinimum + (frequencyMaximum - frequencyMinimum) / width * (point.x - pictureX);
    return SpectrumPoint{true, frequency, time};
}

// The y of a time tick: down from the picture's top.
static double timeRow(const TickLabels& axis, double value, int top) {
    return axis.offset(value) + top;
}

void WaterfallDrawer::draw(cairo_t* cr, const Point& size) {
    ChartLook look;
    ScaledFont* font = beginDrawing(cr, size, look);
    if (!font || !source || levelUnit.empty())
        return;
    int W = size.x, H = size.y;
    int fh = chartFontHeight(font), h2 = fh / 2;
    if (fh <= 0 || !drawLegend(cr, font, look, levelUnit, H))
        return;

    // Time axis.
    int length = H - 2 * fh - h2;
    if (length <= 0)
        return;
    ChartRange span = getSourceTimeSpan();
    double end = length * scale + start;
    AxisLabelLayout* timeAxis = nullptr;
    double t0 = start, t1 = end;
    // The newest spectrum's time on the axis: the rows after it are still
    // to come, and no label names a time that has not come yet.
    double newest = span.high;
    switch (timeRepresentation) {
    case TimeRepresentation::absolute:
        if (!absoluteTime) {
            RefPtr<ConfigView> clock = createSessionConfigView(session);
            absoluteTime = new AbsoluteTimeAxisLabelLayout(clock);
        }
        timeAxis = absoluteTime;
        break;
    case TimeRepresentation::relativeToStart:
        if (!relativeTime)
            relativeTime = new RelativeTimeAxisLabelLayout(0);
        timeAxis = relativeTime;
        t0 = start - span.low;
        t1 = end - span.low;
        newest = span.high - span.low;
        break;
    case TimeRepresentation::relativeToEnd: {
        if (!relativeTime)
            relativeTime = new RelativeTimeAxisLabelLayout(0);
        timeAxis = relativeTime;
        double rowSeconds = scale * detail;
        t0 = start - span.high;
        t1 = end - span.high;
        newest = 0;
        if (-rowSeconds < end - span.high && end - span.high < rowSeconds) {
            t0 = start - end;
            t1 = 0;
        }
        break;
    }
    default:
        return;
    }
    if (!timeAxis->layout(t0, t1, 0, length, fh, font, false))
        return;
    timeLabels.take(timeAxis, font);
    timeLabels.dropAfter(newest);
    drawSideLabels(cr, font, look, timeLabels, timeLabelWidth, &timeRow, fh);

    // Frequency axis.
    int x0 = 0, plotWidth = 0;
    if (!drawFrequencyAxis(cr, font, size, timeLabelWidth, frequencyMinimum, frequencyMaximum, x0, plotWidth))
        return;

    // The picture: made anew for a new size.
    int rows = length / int(detail);
    if (rows <= 0 || plotWidth > RowImage::maximumSide || rows > RowImage::maximumSide)
        return;
    if (!picture || picture->getWidth() != plotWidth || picture->getHeight() != rows) {
        rowValues.resize(size_t(plotWidth), 0.0);
        picture = new RowImage(plotWidth, rows);
        if (picture->isEmpty()) {
            dropPicture();
            return;
        }
        freshRow = true;
        fillRows(0, rows);
        filledRows = filledUpTo(source, start, scale * detail, rows);
    }
    pictureX = x0;
    pictureY = h2;
    paintStretched(cr, picture, x0, h2, 1, detail);
    drawSpectrumGrid(cr, frequencyLabels, x0, h2, H - 2 * fh, timeLabels, &timeRow, h2, W - h2);
}
