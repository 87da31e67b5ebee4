#include "client/charts/timebanddrawer.h"

#include "base/function.h"
#include "client/charts/chartlook.h"
#include "client/charts/chartpaint.h"
#include "client/charts/linestyle.h"
#include "client/framework/fontmanager.h"
#include "client/framework/scaledfont.h"
#include "common/session.h"

#include <cairo.h>
#include <math.h>

TimeBandDrawer::TimeBandDrawer(Session* session, FontManager* fonts, TimeChartDrawer* inner)
    : session(session), fonts(fonts), inner(inner) {
    forwarder = listenerOf(this, &TimeBandDrawer::onWatchedChange);
    innerSubscription = subscribe(inner->changeEvent(), forwarder);
}

TimeBandDrawer::~TimeBandDrawer() {
    bands.clear();
    innerSubscription = nullptr;
    forwarder = nullptr;
}

void TimeBandDrawer::onWatchedChange(IEvent*) { fireChange(); }

void TimeBandDrawer::addBands(IntervalSource* source, const RefPtr<LineStyle>& style) {
    if (!source || !style)
        return;
    Band band;
    band.source = source;
    band.style = style;
    band.subscription = subscribe(source->getDependee(), forwarder);
    bands.push_back(band);
    fireChange();
}

void TimeBandDrawer::draw(cairo_t* cr, const Point& size) {
    cairo_save(cr);
    inner->draw(cr, size);
    cairo_restore(cr);
    Rect plot = inner->getPlotRect();
    ChartRange window = inner->getDrawnTimeRange();
    if (plot == Rect() || window.isNone() || !(window.high > window.low))
        return;
    double t0 = window.low, t1 = window.high;
    double scale = (plot.right - plot.left) / (t1 - t0);
    auto x = [&](double time) { return (time - t0) * scale + plot.left; };
    // The intervals that reach into the window, of one band.
    auto eachVisible = [&](Band& band, const function<void(const ChartRange&)>& visit) {
        band.source->rewind();
        // At most as many intervals as a source can reasonably hold: a
        // source that never ends cannot hang the drawing.
        for (int guard = 0; guard < 1000000; ++guard) {
            band.source->next();
            ChartRange interval = band.source->getInterval();
            if (interval.isNone())
                break;
            if (interval.low <= t1 && interval.high >= t0)
                visit(interval);
        }
    };
    for (Band& band : bands) {
        setChartColor(cr, band.style->getFillColor(), band.style->getFillOpacity() / 100.0);
        cairo_new_path(cr);
        eachVisible(band, [&](const ChartRange& interval) {
            double left = x(interval.low > t0 ? interval.low : t0);
            double right = x(interval.high < t1 ? interval.high : t1);
            cairo_rectangle(cr, left, plot.top, right - left, plot.bottom - plot.top);
        });
        cairo_fill(cr);
    }
    if (!fonts)
        fonts = new FontManager();
    ChartLook look = getChartLook(session, fonts);
    if (!look.font || !look.font->getCairoFont())
        return;
    setChartColor(cr, look.text);
    for (Band& band : bands) {
        eachVisible(band, [&](const ChartRange& interval) {
            string label = band.source->getLabel();
            double middle = x((interval.low + interval.high) / 2);
            drawChartTextOnBaseline(cr, look.font, label, middle - look.font->textWidth(label) / 2, plot.top);
        });
    }
}
