#include "base/rounding.h"

#include <math.h>

int32_t roundToInt(double value) {
    if (value != value)
        return 0;
    double rounded = round(value);
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return int32_t(rounded);
}
