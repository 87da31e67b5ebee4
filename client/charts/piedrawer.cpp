#include "client/charts/piedrawer.h"

#include "base/convertor.h"
#include "base/enum.h"
#include "base/numbertext.h"
#include "client/charts/chartlook.h"
#include "client/charts/chartpaint.h"
#include "client/charts/legend.h"
#include "client/charts/objectgroups.h"
#include "client/framework/fontmanager.h"
#include "client/framework/scaledfont.h"
#include "core/platform/systemcolor.h"
#include "gui/displaytext.h"

#include <cairo.h>
#include <math.h>
#include <stdlib.h>

// The system's button face, the background of pie and bar charts.
static const int buttonFaceColor = 15;

PieDrawer::PieDrawer(Session* session, FontManager* fonts)
    : session(session),
      fonts(fonts),
      valueOffset(0),
      labelOffset(0),
      background(platform::systemColor(buttonFaceColor)),
      nextColor(0),
      legendWidth(0) {
    if (!this->fonts)
        this->fonts = new FontManager();
    ChartLook look = getChartLook(session, this->fonts);
    for (uint32_t color : look.lineColors)
        colors.push_back(TableColor{color, false});
    maximumSlices = colors.size() < 4 ? colors.size() : 4;
    // An empty table has no index to start from.
    nextColor = colors.empty() ? 0 : size_t(rand()) % colors.size();
}

PieDrawer::~PieDrawer() { objectsConnection = nullptr; }

void PieDrawer::changed() {
    RefPtr<Dependee> event = changeEvent();
    event->fire(nullptr);
}

void PieDrawer::setSource(size_t value, size_t label, Convertor* convertor) {
    valueOffset = value;
    labelOffset = label;
    labelConvertor = convertor;
}

void PieDrawer::setObjects(IEnum* list) {
    objectsConnection = nullptr;
    objects = list;
    if (objects)
        objectsConnection = objects->subscribe([this](ListChange, BaseObject*) { changed(); });
    changed();
}

void PieDrawer::setTitle(const string& text) {
    title = text;
    changed();
}

void PieDrawer::addFixedSlice(const uint32_t* value, const string& label, uint32_t color) {
    colors.push_back(TableColor{color, true});
    fixedSlices.push_back(FixedSlice{label, value, int(colors.size() - 1)});
}

uint32_t PieDrawer::colorOf(const Slice& slice) const {
    if (slice.color < 0 || size_t(slice.color) >= colors.size())
        return otherSliceColor;
    return colors[size_t(slice.color)].color;
}

int PieDrawer::getColor() {
    for (size_t i = 0; i < colors.size(); ++i) {
        size_t index = (nextColor + i) % colors.size();
        if (!colors[index].used) {
            colors[index].used = true;
            nextColor = (index + 1) % colors.size();
            return int(index);
        }
    }
    // Never with at most as many slices as colours; grey rather than a
    // wrong index.
    return -1;
}

void PieDrawer::releaseColor(int index) {
    if (index >= 0 && size_t(index) < colors.size())
        colors[size_t(index)].used = false;
}

void PieDrawer::updateSlices() {
    if (!objects) {
        map<string, Slice> fixed;
        for (const FixedSlice& one : fixedSlices) {
            uint32_t value = one.value ? *one.value : 0;
            if (value == 0)
                continue;
            auto kept = slices.find(one.label);
            double middle = kept != slices.end() ? kept->value.middle : 0;
            fixed[one.label] = Slice{one.label, value, one.color, middle};
        }
        slices = fixed;
        return;
    }
    vector<size_t> values;
    values.push_back(valueOffset);
    vector<ObjectGroup> top =
        topGroups(groupObjects(objects, labelOffset, labelConvertor, values), maximumSlices, false);
    map<string, const ObjectGroup*> shown;
    for (const ObjectGroup& group : top)
        shown[group.label] = &group;
    // Gone labels give their colours back before new ones take any.
    for (auto position = slices.begin(); position != slices.end();) {
        if (!shown.contains(position->key)) {
            releaseColor(position->value.color);
            position = slices.erase(position);
        } else {
            ++position;
        }
    }
    for (const ObjectGroup& group : top) {
        auto kept = slices.find(group.label);
        if (kept != slices.end()) {
            kept->value.value = group.sums[0];
            continue;
        }
        slices[group.label] = Slice{group.label, group.sums[0], group.isOther ? -1 : getColor(), 0};
    }
}

void PieDrawer::draw(cairo_t* cr, const Point& size) {
    setChartColor(cr, background);
    cairo_rectangle(cr, 0, 0, size.x, size.y);
    cairo_fill(cr);
    ChartLook look = getChartLook(session, fonts);
    ScaledFont* font = look.font;
    if (!font || !font->getCairoFont())
        return;
    cairo_set_scaled_font(cr, font->getCairoFont());
    int fh = chartFontHeight(font), pad = fh / 2;
    Rect rect(pad, pad, size.x - pad, size.y - pad);
    updateSlices();

    Legend legend(font, legendWidth);
    legend.setPosition(LegendPosition::right);
    for (auto position = slices.begin(); position != slices.end(); ++position)
        legend.addItem(isolatedName(position->value.label) + " - " + formatSiValue(double(position->value.value), 3),
                       colorOf(position->value));
    Rect before = rect;
    if (!slices.empty() && rect.width() > 0 && rect.height() > 0 && legend.layout(rect)) {
        legend.draw(cr, look.text);
        legendWidth = before.width() - rect.width();
    } else {
        rect = before;
    }

    if (!title.empty() && fh > 0) {
        int width = chartTextWidth(font, title);
        setChartColor(cr, look.text);
        drawChartText(cr, font, title, rect.left + (rect.width() - width) / 2, rect.bottom - fh);
        rect.bottom -= fh * 3 / 2;
        rect = Rect(rect.left + pad, rect.top + pad, rect.right - pad, rect.bottom - pad);
    }

    uint64_t total = 0;
    for (auto position = slices.begin(); position != slices.end(); ++position)
        total += position->value.value;
    if (slices.empty() || total == 0 || rect.width() <= 0 || rect.height() <= 0)
        return;
    double side = rect.width() < rect.height() ? rect.width() : rect.height();
    double radius = side / 2 < 4 * fh ? side / 2 : 4 * fh;
    double cx = rect.left + rect.width() / 2.0, cy = rect.top + rect.height() / 2.0;
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    // The largest slice (the first on ties) keeps its middle; the others
    // follow it around, and it comes last.
    auto largest = slices.begin();
    for (auto position = slices.begin(); position != slices.end(); ++position)
        if (position->value.value > largest->value.value)
            largest = position;
    double angle = largest->value.middle + double(largest->value.value) / double(total) * M_PI;
    auto position = largest;
    bool several = slices.size() > 1;
    for (size_t drawn = 0; drawn < slices.size(); ++drawn) {
        ++position;
        if (position == slices.end())
            position = slices.begin();
        Slice& slice = position->value;
        double sweep = double(slice.value) / double(total) * 2 * M_PI;
        slice.middle = fmod(angle + sweep / 2, 2 * M_PI);
        if (several)
            cairo_move_to(cr, cx, cy);
        else
            cairo_new_path(cr);
        cairo_arc(cr, cx, cy, radius, angle, angle + sweep);
        if (several)
            cairo_close_path(cr);
        setChartColor(cr, colorOf(slice));
        cairo_fill(cr);
        angle += sweep;
    }
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    setChartColor(cr, look.text);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}
