#include "client/charts/linestyle.h"

#include "core/refptr.h"

FixedLineStyle::FixedLineStyle(uint32_t color, uint32_t opacity, uint32_t legend)
    : lineColor(color),
      lineWidth(1),
      lineOpacity(opacity),
      fillColor(color),
      fillOpacity(opacity),
      legendColor(legend == 0xFFFFFFFFu ? color : legend) {}

FixedLineStyle::FixedLineStyle(uint32_t lineColor, uint32_t lineWidth, uint32_t lineOpacity, uint32_t fillColor,
                               uint32_t fillOpacity, uint32_t legendColor)
    : lineColor(lineColor),
      lineWidth(lineWidth),
      lineOpacity(lineOpacity),
      fillColor(fillColor),
      fillOpacity(fillOpacity),
      legendColor(legendColor) {}

Dependee* FixedLineStyle::getDependee() {
    static RefPtr<Dependee> never = new Dependee;
    return never;
}

RefPtr<FixedLineStyle> createChartColorStyle(uint32_t color) {
    return new FixedLineStyle(color, 1, 50, color, 20, color);
}
