#pragma once
// Helpers of the chart tests: pictures of drawers made offscreen (with the
// pinned fonts of the test runs), a font of fixed measures for layout
// arithmetic, series made from lists, and intervals for time bands.

#include "client/charts/localchartdata.h"
#include "client/charts/timebanddrawer.h"
#include "client/framework/drawcontext.h"
#include "client/framework/scaledfont.h"

#include "../gui/testimage.h"

#include <cairo.h>
#include <float.h>

#include <string>
#include <utility>
#include <vector>

namespace charttest {

// A picture of the drawer at the size, drawn into a fresh image.
inline TestImage pictureOf(DrawContext* drawer, const Point& size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_paint(cr);
    drawer->draw(cr, size);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    TestImage image(size.x, size.y);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size.y; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < size.x; ++x)
            image.at(x, y) = row[x] & 0xFFFFFF;
    }
    cairo_surface_destroy(surface);
    return image;
}

// A font of fixed measures: every character equally wide.
class FixedFont : public ScaledFont {
public:
    FixedFont(double height, double characterWidth)
        : ScaledFont(nullptr, nullptr), height(height), characterWidth(characterWidth) {}
    double lineHeight() override { return height; }
    double ascent() override { return height * 0.8; }
    double textWidth(const string& text) override { return characterWidth * double(text.size()); }

    double height;
    double characterWidth;
};

// A series of (time, value) pairs; a value of DBL_MAX adds a gap.
inline LocalChartData* seriesOf(const char* name, const char* unit,
                                const std::vector<std::pair<double, double>>& samples) {
    LocalChartData* data = new LocalChartData(name, unit, -DBL_MAX, -DBL_MAX);
    for (const auto& sample : samples) {
        if (sample.second == DBL_MAX)
            data->addGap();
        else
            data->add(sample.first, sample.second);
    }
    return data;
}

// Fixed intervals with labels.
class IntervalList : public Counted<IntervalSource> {
public:
    struct Interval {
        double start;
        double end;
        std::string label;
    };
    explicit IntervalList(std::vector<Interval> intervals)
        : intervals(std::move(intervals)), event(new Dependee), position(-1) {}
    Dependee* getDependee() override { return event; }
    void rewind() override { position = -1; }
    void next() override { ++position; }
    ChartRange getInterval() override {
        if (position < 0 || size_t(position) >= intervals.size())
            return noChartRange;
        return ChartRange{intervals[size_t(position)].start, intervals[size_t(position)].end};
    }
    string getLabel() override {
        return position >= 0 && size_t(position) < intervals.size() ? string(intervals[size_t(position)].label.c_str())
                                                                    : string();
    }

    std::vector<Interval> intervals;
    RefPtr<Dependee> event;
    int position;
};

}  // namespace charttest
