#include "client/charts/dbchartdata.h"

#include "client/charts/chartvaluequery.h"
#include "common/session.h"
#include "common/amap.h"
#include "common/basetypes.h"
#include "common/dbmirror.h"
#include "common/mirrorrefresher.h"
#include "common/mirrorregistry.h"

// Nothing here calls out to a listener of the new series before it is held:
// the mirrors answer later, and a "Data Source" mirror that has loaded
// already only fires the series' own event, which nobody follows yet.
RefPtr<DBChartData> DBChartData::create(Session* session, uint32_t sourceId) {
    DBChartData* data = new DBChartData(session, sourceId);
    data->start();
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    AMirror* sources = registry ? getMirror<DataSource>(registry) : nullptr;
    if (sources) {
        data->refresher = createMirrorRefresher();
        data->refresher->add(sources, EnumCallback(data, &DBChartData::onSourceChanged));
        data->loadListener = listenerOf(data, &DBChartData::onSourceMirrorLoaded);
        data->refresher->start(data->loadListener);
    }
    return data;
}

DBChartData::DBChartData(Session* owner, uint32_t sourceId)
    : LeveledChartData(sourceId), session(owner), sourceObj(new DataSource) {}

DBChartData::~DBChartData() {
    // The mirrors end their subscriptions; the queries go with the base.
    for (RefPtr<DBMirror>& mirror : mirrors)
        mirror = nullptr;
    refresher = nullptr;
    sourceObj = nullptr;
    session = nullptr;
}

string DBChartData::getName() { return sourceObj->name; }

string DBChartData::getUnit() { return sourceObj->unit; }

DBMirror* DBChartData::levelMirror(uint32_t level) const { return level < levelCount ? mirrors[level].get() : nullptr; }

void DBChartData::readLevel(uint32_t level, ChartValueQuery* query) {
    if (session)
        mirrors[level] = new DBMirror(session, ChartValueQuery::tableType(level), query);
}

bool DBChartData::readMore(uint32_t level) { return mirrors[level] && mirrors[level]->fetchMore(); }

bool DBChartData::isReading(uint32_t level) { return mirrors[level] && mirrors[level]->paging(); }

void DBChartData::onSourceChanged(ListChange code, BaseObject* object) {
    if (object && object->id != sourceId())
        return;
    // A removed source keeps the name and unit it had.
    if (object && code != ListChange::removed)
        sourceObj = static_cast<DataSource*>(object);
    // Last: a listener may let the series go.
    fireChanged();
}

void DBChartData::onSourceMirrorLoaded(IEvent*) {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    AMirror* sources = registry ? getMirror<DataSource>(registry) : nullptr;
    BaseObject* found = sources ? sources->find(sourceId()) : nullptr;
    if (!found)
        return;
    sourceObj = static_cast<DataSource*>(found);
    fireChanged();
}
