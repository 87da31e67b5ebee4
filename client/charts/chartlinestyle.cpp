#include "client/charts/chartlinestyle.h"

#include "common/basetypes.h"

ChartLineStyle::ChartLineStyle(ChartLine* line, IEnum* lines) : event(new Dependee), line(line), lines(lines) {
    if (lines)
        subscription = lines->subscribe(EnumCallback(this, &ChartLineStyle::onListChanged));
}

ChartLineStyle::~ChartLineStyle() { subscription = nullptr; }

uint32_t ChartLineStyle::getLineColor() { return line->lineColor; }

uint32_t ChartLineStyle::getLineWidth() { return line->lineStyle; }

uint32_t ChartLineStyle::getLineOpacity() { return line->lineOpacity; }

uint32_t ChartLineStyle::getFillColor() { return line->fillColor; }

uint32_t ChartLineStyle::getFillOpacity() { return line->fillOpacity; }

uint32_t ChartLineStyle::getLegendColor() { return line->lineColor; }

void ChartLineStyle::onListChanged(ListChange, BaseObject* object) {
    if (object && object->id != line->id)
        return;
    RefPtr<ChartLineStyle> self(this);
    RefPtr<Dependee> fired = event;
    fired->fire(nullptr);
}
