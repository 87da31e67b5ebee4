#pragma once
// How one series of a line chart is drawn: its line (colour, width in
// pixels, 0 for none, opacity in percent), the area under it (colour and
// opacity) and its legend swatch. A style that can change fires its change
// event, and the charts that use it are drawn again.

#include "core/refcounted.h"
#include "base/event.h"
#include "core/ibase.h"
#include "core/refptr.h"

#include <stdint.h>

class LineStyle : public IBase {
public:
    virtual Dependee* getDependee() = 0;
    virtual uint32_t getLineColor() = 0;
    virtual uint32_t getLineWidth() = 0;
    virtual uint32_t getLineOpacity() = 0;
    virtual uint32_t getFillColor() = 0;
    virtual uint32_t getFillOpacity() = 0;
    virtual uint32_t getLegendColor() = 0;
};

// A style that never changes.
class FixedLineStyle : public Counted<LineStyle> {
public:
    // Line and fill in the colour at the opacity, one pixel wide; the
    // legend in legendColor, or in the colour for -1.
    FixedLineStyle(uint32_t color, uint32_t opacity, uint32_t legendColor = 0xFFFFFFFFu);
    // Every field given.
    FixedLineStyle(uint32_t lineColor, uint32_t lineWidth, uint32_t lineOpacity, uint32_t fillColor,
                   uint32_t fillOpacity, uint32_t legendColor);

    // A process-wide event that never fires.
    Dependee* getDependee() override;
    uint32_t getLineColor() override { return lineColor; }
    uint32_t getLineWidth() override { return lineWidth; }
    uint32_t getLineOpacity() override { return lineOpacity; }
    uint32_t getFillColor() override { return fillColor; }
    uint32_t getFillOpacity() override { return fillOpacity; }
    uint32_t getLegendColor() override { return legendColor; }

private:
    uint32_t lineColor;
    uint32_t lineWidth;
    uint32_t lineOpacity;
    uint32_t fillColor;
    uint32_t fillOpacity;
    uint32_t legendColor;
};

// The style of a generated line: the colour at line opacity 50 and fill
// opacity 20, one pixel wide (count 0).
RefPtr<FixedLineStyle> createChartColorStyle(uint32_t color);
