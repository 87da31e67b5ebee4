#include "client/charts/bardrawer.h"

#include "base/convertor.h"
#include "base/enum.h"
#include "client/charts/chartlook.h"
#include "client/charts/chartpaint.h"
#include "client/charts/legend.h"
#include "client/charts/objectgroups.h"
#include "client/charts/valuescale.h"
#include "client/framework/fontmanager.h"
#include "client/framework/scaledfont.h"
#include "core/platform/systemcolor.h"

#include <cairo.h>
#include <math.h>

static const int buttonFaceColor = 15;

BarDrawer::BarDrawer(Session* session, FontManager* fonts)
    : session(session),
      fonts(fonts),
      labelOffset(0),
      background(platform::systemColor(buttonFaceColor)),
      columnWidth(0),
      scaleLabelWidth(0),
      staggered(false) {}

BarDrawer::~BarDrawer() { objectsConnection = nullptr; }

void BarDrawer::changed() {
    RefPtr<Dependee> event = changeEvent();
    event->fire(nullptr);
}

void BarDrawer::setLabelSource(size_t offset, Convertor* convertor) {
    labelOffset = offset;
    labelConvertor = convertor;
}

void BarDrawer::addSeries(size_t valueOffset, const string& label, uint32_t color) {
    series.push_back(Series{valueOffset, label, color});
}

void BarDrawer::setObjects(IEnum* list) {
    objectsConnection = nullptr;
    objects = list;
    if (objects)
        objectsConnection = objects->subscribe([this](ListChange, BaseObject*) { changed(); });
    changed();
}

void BarDrawer::setTitle(const string& text) {
    title = text;
    changed();
}

void BarDrawer::draw(cairo_t* cr, const Point& size) {
    drawnGroups.clear();
    setChartColor(cr, background);
    cairo_rectangle(cr, 0, 0, size.x, size.y);
    cairo_fill(cr);
    if (!fonts)
        fonts = new FontManager();
    ChartLook look = getChartLook(session, fonts);
    ScaledFont* font = look.font;
    if (!font || !font->getCairoFont())
        return;
    cairo_set_scaled_font(cr, font->getCairoFont());
    int fh = chartFontHeight(font), pad = fh / 2;
    if (fh <= 0)
        return;
    Rect rect(pad, pad, size.x - pad, size.y - pad);
    if (columnWidth < 5 * fh)
        columnWidth = 5 * fh;

    Legend legend(font, 0);
    legend.setPosition(LegendPosition::right);
    for (const Series& one : series)
        legend.addItem(one.label, one.color);
    Rect before = rect;
    if (!series.empty() && rect.width() > 0 && rect.height() > 0 && legend.layout(rect))
        legend.draw(cr, look.text);
    else
        rect = before;

    if (!title.empty()) {
        int width = chartTextWidth(font, title);
        setChartColor(cr, look.text);
        drawChartText(cr, font, title, rect.left + (rect.width() - width) / 2, rect.bottom - fh);
        rect.bottom -= fh + pad;
    }
    if (series.empty() || !objects || rect.width() <= 0 || rect.height() <= 0)
        return;

    vector<size_t> offsets;
    for (const Series& one : series)
        offsets.push_back(one.valueOffset);
    map<string, ObjectGroup> groups = groupObjects(objects, labelOffset, labelConvertor, offsets);
    for (auto position = groups.begin(); position != groups.end(); ++position) {
        int width = chartTextWidth(font, position->key) + fh;
        if (width > columnWidth)
            columnWidth = width;
    }
    vector<ObjectGroup> shown = topGroups(groups, size_t(rect.width() / columnWidth) * 2, true);
    if (shown.empty())
        return;

    // The fit loop: side by side, else two staggered rows of labels, else
    // fewer groups.
    Rect plot;
    ValueScale* scale = nullptr;
    ValueScale fitted(font, scaleLabelWidth);
    for (int attempt = 0; attempt < 64; ++attempt) {
        uint64_t largest = 0;
        for (const ObjectGroup& group : shown)
            if (group.largest > largest)
                largest = group.largest;
        plot = rect;
        plot.bottom -= (pad + fh) * (staggered ? 2 : 1);
        fitted = ValueScale(font, scaleLabelWidth);
        if (plot.height() <= 0 || !fitted.layout(plot, double(largest), 0))
            return;
        int width = plot.width();
        if (!staggered) {
            if (shown.size() <= size_t(width / columnWidth)) {
                scale = &fitted;
                break;
            }
            staggered = true;
            if (columnWidth < 100)
                columnWidth = 100;
            continue;
        }
        int k = (2 * width - columnWidth) / columnWidth;
        if (k > 0 && shown.size() <= size_t(k)) {
            scale = &fitted;
            break;
        }
        if (k <= 0)
            return;
        shown = topGroups(groups, size_t(k), true);
    }
    if (!scale || scale->getSpan() <= 0)
        return;

    scale->draw(cr, look.text, look.grid);
    scaleLabelWidth = scale->getLabelWidth();
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0);
    double pitch = staggered ? columnWidth / 2.0 : columnWidth;
    double narrow = pitch < 5 * fh ? pitch : 5 * fh;
    double barWidth = (narrow - fh) / double(series.size());
    double x = plot.left;
    cairo_set_line_width(cr, 1);
    for (size_t index = 0; index < shown.size(); ++index, x += pitch) {
        const ObjectGroup& group = shown[index];
        drawnGroups.push_back(group.label);
        int labelWidth = chartTextWidth(font, group.label);
        int top = plot.bottom + pad + (staggered && index % 2 == 0 ? pad + fh : 0);
        setChartColor(cr, look.text);
        drawChartText(cr, font, group.label, int(x + (columnWidth - labelWidth) / 2.0), top);
        double bar = trunc((pitch - double(series.size()) * barWidth) / 2 + pad + x + (staggered ? pitch / 2 : 0));
        for (size_t s = 0; s < series.size(); ++s, bar += trunc(barWidth)) {
            uint64_t sum = s < group.sums.size() ? group.sums[s] : 0;
            double height = double(sum) * (plot.height() - pad) / scale->getSpan();
            cairo_rectangle(cr, bar, plot.bottom - height, barWidth, height);
            setChartColor(cr, series[s].color);
            cairo_fill_preserve(cr);
            setChartColor(cr, look.text);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}
