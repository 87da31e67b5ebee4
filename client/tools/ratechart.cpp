#include "client/tools/ratechart.h"

#include <cairo.h>

void RateSeries::add(double time, double value) {
    if (!samples.empty() && samples.back().time == time) {
        samples.back().value = value;
        return;
    }
    samples.push_back(Sample{time, value, gapPending});
    gapPending = false;
    if (samples.size() > sampleLimit)
        samples.erase(samples.begin(), samples.begin() + (samples.size() - sampleLimit));
}

RateChart::RateChart() : transmit(Color::fromRgb(255, 0, 0)), receive(Color::fromRgb(0, 0, 255)) {}

void RateChart::addGap() {
    transmit.addGap();
    receive.addGap();
}

double RateChart::newestTime() const {
    double newest = 0;
    for (const RateSeries* series : {&transmit, &receive})
        if (!series->getSamples().empty() && series->getSamples().back().time > newest)
            newest = series->getSamples().back().time;
    return newest;
}

double RateChart::scaleTop() const {
    double end = newestTime();
    double top = 1000;
    for (const RateSeries* series : {&transmit, &receive})
        for (const RateSeries::Sample& sample : series->getSamples())
            if (sample.time > end - shownSeconds && sample.value > top)
                top = sample.value;
    return top;
}

void RateChart::draw(cairo_t* cr, const Point& size) const {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (size.x <= 2 || size.y <= 2)
        return;
    double width = size.x - 1;
    double height = size.y - 1;
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    for (int quarter = 1; quarter < 4; ++quarter) {
        double y = 0.5 + int(height * quarter / 4);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, width, y);
    }
    cairo_stroke(cr);
    double end = newestTime();
    double start = end - shownSeconds;
    double top = scaleTop();
    for (const RateSeries* series : {&transmit, &receive}) {
        Color color = series->getColor();
        double red = color.red() / 255.0;
        double green = color.green() / 255.0;
        double blue = color.blue() / 255.0;
        const vector<RateSeries::Sample>& samples = series->getSamples();
        size_t at = 0;
        while (at < samples.size()) {
            // One line: from a sample after a gap (or the first) to the
            // last one before the next gap.
            size_t first = at;
            size_t last = at;
            while (last + 1 < samples.size() && !samples[last + 1].afterGap)
                ++last;
            at = last + 1;
            if (samples[last].time < start)
                continue;
            auto x = [&](double time) { return (time - start) / shownSeconds * width; };
            auto y = [&](double value) { return height - value / top * height; };
            cairo_new_path(cr);
            cairo_move_to(cr, x(samples[first].time), y(samples[first].value));
            for (size_t index = first + 1; index <= last; ++index)
                cairo_line_to(cr, x(samples[index].time), y(samples[index].value));
            cairo_set_source_rgb(cr, red, green, blue);
            cairo_stroke_preserve(cr);
            cairo_line_to(cr, x(samples[last].time), height);
            cairo_line_to(cr, x(samples[first].time), height);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, red, green, blue, 0.2);
            cairo_fill(cr);
        }
    }
}
