#include "client/framework/enumaxislabellayout.h"

#include "base/numbertext.h"
#include "client/framework/scaledfont.h"

#include <float.h>
#include <math.h>

EnumAxisLabelLayout::EnumAxisLabelLayout() {}

EnumAxisLabelLayout::~EnumAxisLabelLayout() {}

void EnumAxisLabelLayout::addLabel(double value, const string& label) {
    if (isnan(value))
        return;
    string& stored = labels[value];
    if (stored != label)
        stored = label;
}

string EnumAxisLabelLayout::formatLabel(double value) {
    map<double, string>::iterator found = labels.find(value);
    if (found != labels.end())
        return found->value;
    return formatSiValue(value, 6);
}

bool EnumAxisLabelLayout::layout(double minimum, double maximum, int before, int length, int after,
                                 ScaledFont* font, bool measureWidths) {
    ticks.clear();
    if (!isLayoutRange(minimum, maximum))
        return false;
    setAxis(minimum, maximum, length);
    int height = fontHeight(font);
    double last = -DBL_MAX;
    for (map<double, string>::iterator at = labels.lowerBound(minimum); at != labels.end() && at->key <= maximum;
         ++at) {
        // The half extent of the label around its tick.
        int extent = measureWidths ? (labelSize(font, true, at->value) + height) / 2 : height;
        double x = (at->key - minimum) * scale;
        if (last < x - extent) {
            ticks.push_back(AxisTick{at->key, at->value});
            last = x + extent;
        }
    }
    return true;
}
