#include "client/charts/chartbinders.h"

#include "client/charts/chartlinestyle.h"
#include "client/charts/chartlook.h"
#include "client/charts/dbchartdata.h"
#include "client/charts/linechartdrawer.h"
#include "client/charts/linestyle.h"
#include "common/session.h"
#include "common/amap.h"
#include "common/basetypes.h"
#include "common/filteredenum.h"
#include "common/mirrorrefresher.h"
#include "common/mirrorregistry.h"
#include "base/objectinterface.h"
#include "common/objectfilter.h"

#include <string.h>

namespace {

RefPtr<LineStyle> generatedStyle(Session* session, size_t k) {
    ChartLook look = getChartLook(session, nullptr);
    return createChartColorStyle(chartLineColor(look.lineColors, k));
}

}  // namespace

CombinedEvent::CombinedEvent() : combined(new Dependee) {
    forwarder = listenerOf(this, &CombinedEvent::onSource);
}

CombinedEvent::~CombinedEvent() {
    followed.clear();
    forwarder = nullptr;
}

void CombinedEvent::follow(Dependee* source) {
    if (source)
        followed.push_back(subscribe(source, forwarder));
}

void CombinedEvent::drop(Dependee* source) {
    for (size_t i = 0; i < followed.size(); ++i) {
        if (followed[i]->source() == source) {
            followed.erase(followed.begin() + i);
            return;
        }
    }
}

void CombinedEvent::onSource(IEvent* event) {
    RefPtr<Dependee> fired = combined;
    fired->fire(event);
}

SourceChartBinder::SourceChartBinder(Session* session, LineChartDrawer* drawer)
    : session(session), drawer(drawer), colors(0) {}

SourceChartBinder::~SourceChartBinder() {}

void SourceChartBinder::addSource(uint32_t sourceId) {
    RefPtr<ChartData> data = DBChartData::create(session, sourceId);
    combined.follow(data->getDependee());
    RefPtr<LineStyle> style = generatedStyle(session, colors++);
    drawer->addSeries(data, style);
}

LineSetBinder::LineSetBinder(Session* session, LineChartDrawer* drawer)
    : session(session), drawer(drawer), member(0) {}

LineSetBinder::~LineSetBinder() {
    subscription = nullptr;
    series.clear();
}

uint32_t LineSetBinder::memberOf(BaseObject* object) const {
    uint32_t value;
    memcpy(&value, reinterpret_cast<const char*>(object) + member, sizeof value);
    return value;
}

uint32_t LineSetBinder::sourceOf(uint32_t objectId) const {
    map<uint32_t, Series>::const_iterator found = series.find(objectId);
    return found == series.end() ? BaseObject::noId : found->value.sourceId;
}

RefPtr<LineStyle> LineSetBinder::makeStyle(uint32_t) { return generatedStyle(session, series.size()); }

void LineSetBinder::setList(IEnum* given, size_t offset) {
    subscription = nullptr;
    list = given;
    member = offset;
    if (list)
        subscription = list->subscribe(EnumCallback(this, &LineSetBinder::onListChanged));
    rebuild();
    RefPtr<Dependee> fired = combined.event();
    fired->fire(nullptr);
}

void LineSetBinder::rebuild() {
    for (map<uint32_t, Series>::iterator it = series.begin(); it != series.end(); ++it) {
        combined.drop(it->value.data->getDependee());
        drawer->removeSeries(it->value.data);
    }
    series.clear();
    if (!list)
        return;
    for (BaseObject* object = list->next(nullptr); object; object = list->next(object))
        addLine(object);
}

void LineSetBinder::addLine(BaseObject* object) {
    uint32_t sourceId = memberOf(object);
    RefPtr<ChartData> data = DBChartData::create(session, sourceId);
    combined.follow(data->getDependee());
    RefPtr<LineStyle> style = makeStyle(sourceId);
    removeLine(object->id);
    series[object->id] = Series{sourceId, data, style};
    drawer->addSeries(data, style);
}

void LineSetBinder::removeLine(uint32_t objectId) {
    map<uint32_t, Series>::iterator found = series.find(objectId);
    if (found == series.end())
        return;
    combined.drop(found->value.data->getDependee());
    drawer->removeSeries(found->value.data);
    series.erase(found);
}

void LineSetBinder::onListChanged(ListChange code, BaseObject* object) {
    RefPtr<LineSetBinder> self(this);
    switch (code) {
        case ListChange::added:
            if (object)
                addLine(object);
            break;
        case ListChange::changed: {
            if (!object)
                break;
            map<uint32_t, Series>::iterator found = series.find(object->id);
            if (found == series.end() || found->value.sourceId == memberOf(object))
                break;
            // Another source: the series is replaced in place, in the same
            // style.
            Series& entry = found->value;
            combined.drop(entry.data->getDependee());
            drawer->removeSeries(entry.data);
            entry.sourceId = memberOf(object);
            entry.data = DBChartData::create(session, entry.sourceId);
            combined.follow(entry.data->getDependee());
            drawer->addSeries(entry.data, entry.style);
            break;
        }
        case ListChange::removed:
            if (object)
                removeLine(object->id);
            break;
        default:
            rebuild();
            break;
    }
}

ChartObjectBinder::ChartObjectBinder(Session* session, LineChartDrawer* drawer, uint32_t chartId)
    : LineSetBinder(session, drawer), chart(chartId) {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    charts = registry ? getMirror<Chart>(registry) : nullptr;
    lines = registry ? getMirror<ChartLine>(registry) : nullptr;
    if (!charts || !lines)
        return;
    refresher = createMirrorRefresher();
    chartsLoaded = listenerOf(this, &ChartObjectBinder::onChartsLoaded);
    linesLoaded = listenerOf(this, &ChartObjectBinder::onLinesLoaded);
    refresher->add(charts, EnumCallback());
    refresher->start(chartsLoaded);
}

ChartObjectBinder::~ChartObjectBinder() {
    setList(nullptr, 0);
    refresher = nullptr;
}

// Nothing here holds the binder: it may run inside the constructor, when the
// mirrors have loaded already.
void ChartObjectBinder::onChartsLoaded(IEvent*) {
    chartObj = charts->find(chart);
    if (!chartObj)
        return;
    refresher->add(lines, EnumCallback());
    refresher->start(linesLoaded);
}

void ChartObjectBinder::onLinesLoaded(IEvent*) {
    chartLines = filterEnum(lines->enumeration(), fieldEqualsFilter(memberOffset(&ChartLine::chartID), chart).get());
    setList(chartLines, memberOffset(&ChartLine::sourceID));
}

RefPtr<LineStyle> ChartObjectBinder::makeStyle(uint32_t sourceId) {
    // This chart's line of the source first; another chart's only when this
    // one has none (a line being replaced).
    ChartLine* line = nullptr;
    for (BaseObject* object = lines ? lines->next(nullptr) : nullptr; object; object = lines->next(object)) {
        ChartLine* candidate = static_cast<ChartLine*>(object);
        if (candidate->sourceID != sourceId)
            continue;
        if (candidate->chartID == chart) {
            line = candidate;
            break;
        }
        if (!line)
            line = candidate;
    }
    RefPtr<ChartLine> style = line ? line : new ChartLine;
    return new ChartLineStyle(style, chartLines);
}
