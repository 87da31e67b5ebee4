#include "client/framework/progresswidth.h"

int progressBarWidth(uint32_t value, uint32_t maximum, int width) {
    if (!value || !maximum || width <= 0)
        return 0;
    if (value >= maximum)
        return width;
    return (int)((uint64_t)value * (uint64_t)width / maximum);
}
