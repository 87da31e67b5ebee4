#include "client/framework/trackscale.h"

#include "client/framework/axislabellayout.h"

#include <math.h>

namespace {

const double positionLimit = 268435456.0;

} // namespace

TrackScale::TrackScale(int unit, AxisLabelLayout* layout)
    : unit(unit), start(layout ? layout->getMinimum() : 0), end(layout ? layout->getMaximum() : 0),
      scale(layout ? layout->getScale() : 0) {}

bool TrackScale::ready() const {
    return unit > 0 && isfinite(start) && isfinite(scale) && scale > 0;
}

int TrackScale::position(double value) const {
    if (!ready() || isnan(value))
        return unit;
    double offset = trunc((value - start) * scale);
    if (offset > positionLimit)
        offset = positionLimit;
    if (offset < -positionLimit)
        offset = -positionLimit;
    return unit + (int)offset;
}

double TrackScale::valueAt(int x, double step) const {
    if (!ready())
        return NAN;
    return step * trunc(((x - unit) / scale + start) / step + 0.5);
}
