#pragma once
// The style of a series drawn as a "Chart Line" object says: "lineColor",
// "lineStyle" as the width in pixels (0 "none": the area only),
// "lineOpacity", "fillColor", "fillOpacity", and the legend in the line
// colour. It follows the live list of the chart's lines: a change of its
// own line, or of the list as a whole, fires its change event.

#include "core/refcounted.h"
#include "base/enum.h"
#include "client/charts/linestyle.h"
#include "core/refptr.h"

class ChartLine;

class ChartLineStyle : public Counted<LineStyle> {
public:
    // The line may be a new default one (no list entry); the list may be
    // null.
    ChartLineStyle(ChartLine* line, IEnum* lines);
    ~ChartLineStyle() override;

    Dependee* getDependee() override { return event; }
    uint32_t getLineColor() override;
    uint32_t getLineWidth() override;
    uint32_t getLineOpacity() override;
    uint32_t getFillColor() override;
    uint32_t getFillOpacity() override;
    uint32_t getLegendColor() override;

private:
    void onListChanged(ListChange code, BaseObject* object);

    RefPtr<Dependee> event;
    RefPtr<ChartLine> line;
    RefPtr<IEnum> lines;
    RefPtr<Subscription> subscription;
};
