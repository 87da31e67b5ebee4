#include "client/charts/chartstack.h"

#include "client/charts/chartlook.h"
#include "client/charts/chartpaint.h"
#include "client/framework/fontmanager.h"
#include "client/framework/scaledfont.h"
#include "common/session.h"

#include <cairo.h>

ChartStack::ChartStack(Session* session) : session(session) {
    forwarder = listenerOf(this, &ChartStack::onChartChanged);
}

ChartStack::~ChartStack() {
    charts.clear();
    forwarder = nullptr;
}

void ChartStack::onChartChanged(IEvent*) { fireChange(); }

void ChartStack::draw(cairo_t* cr, const Point& size) {
    if (charts.empty()) {
        ChartLook look = getChartLook(session, fonts);
        setChartColor(cr, look.background);
        cairo_rectangle(cr, 0, 0, size.x, size.y);
        cairo_fill(cr);
        if (!emptyNote.empty() && look.font && look.font->getCairoFont()) {
            int fh = chartFontHeight(look.font);
            setChartColor(cr, look.text);
            drawChartText(cr, look.font, emptyNote, fh, fh);
        }
        return;
    }
    int share = size.y / int(charts.size());
    for (Entry& entry : charts) {
        cairo_save(cr);
        entry.chart->draw(cr, Point(size.x, share));
        cairo_restore(cr);
        cairo_translate(cr, 0, share);
    }
}

void ChartStack::setEmptyNote(const string& text, FontManager* manager) {
    emptyNote = text;
    fonts = manager;
    fireChange();
}

void ChartStack::addChart(TimeChartDrawer* chart) {
    if (!chart)
        return;
    Entry entry;
    entry.chart = chart;
    entry.subscription = subscribe(chart->changeEvent(), forwarder);
    charts.push_back(entry);
    fireChange();
}

void ChartStack::removeChart(TimeChartDrawer* chart) {
    for (size_t i = 0; i < charts.size(); ++i) {
        if (charts[i].chart == chart) {
            charts.erase(charts.begin() + i);
            return;
        }
    }
}

void ChartStack::setLegendPosition(LegendPosition position) {
    for (size_t i = 0; i < charts.size(); ++i)
        charts[i].chart->setLegendPosition(position);
}

ChartRange ChartStack::getTimeSpan() {
    ChartRange span = {DBL_MAX, -DBL_MAX};
    for (Entry& entry : charts)
        uniteRange(span, entry.chart->getTimeSpan());
    return span;
}

ChartRange ChartStack::getValueRange(double t0, double t1) {
    ChartRange range = {DBL_MAX, -DBL_MAX};
    for (Entry& entry : charts)
        uniteRange(range, entry.chart->getValueRange(t0, t1));
    return range.low == DBL_MAX && range.high == -DBL_MAX ? noChartRange : range;
}

void ChartStack::setTimeRange(double t0, double t1) {
    for (size_t i = 0; i < charts.size(); ++i)
        charts[i].chart->setTimeRange(t0, t1);
}

void ChartStack::setValueRange(double v0, double v1) {
    for (size_t i = 0; i < charts.size(); ++i)
        charts[i].chart->setValueRange(v0, v1);
}

LegendPosition ChartStack::getLegendPosition() {
    return charts.empty() ? LegendPosition::hidden : charts[0].chart->getLegendPosition();
}

ChartRange ChartStack::getRequestedTimeRange() {
    return charts.empty() ? noChartRange : charts[0].chart->getRequestedTimeRange();
}

ChartRange ChartStack::getRequestedValueRange() {
    return charts.empty() ? noChartRange : charts[0].chart->getRequestedValueRange();
}

ChartRange ChartStack::getDrawnTimeRange() {
    return charts.empty() ? noChartRange : charts[0].chart->getDrawnTimeRange();
}

ChartRange ChartStack::getDrawnValueRange() {
    return charts.empty() ? noChartRange : charts[0].chart->getDrawnValueRange();
}

Rect ChartStack::getPlotRect() { return charts.empty() ? Rect() : charts[0].chart->getPlotRect(); }
