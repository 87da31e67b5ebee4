#pragma once
// The values a monitoring server collects for one "Data Source": the four
// chart value tables (69 to 72) read through subscribed database queries
// (DBMirror, "bySourceID") and merged into one series (leveledchartdata.h),
// named by the "Data Source" object of the session's mirror.
//
// The change event fires after every change of a level's rows and when the
// source object arrives or changes (its name and unit).

#include "base/listchange.h"
#include "client/charts/leveledchartdata.h"
#include "core/refptr.h"

#include <stdint.h>

class BaseObject;
class Session;
class DataSource;
class DBMirror;
class MirrorRefresher;

class DBChartData : public LeveledChartData {
public:
    // A new series (count 0) that starts reading: the factory, so that the
    // series is held before anything can call out of it.
    static RefPtr<DBChartData> create(Session* session, uint32_t sourceId);
    ~DBChartData() override;

    // The source object's "sys-name" and "unit" (empty until the "Data
    // Source" mirror has loaded).
    string getName() override;
    string getUnit() override;

    DBMirror* levelMirror(uint32_t level) const;

protected:
    DBChartData(Session* session, uint32_t sourceId);
    void readLevel(uint32_t level, ChartValueQuery* query) override;
    bool readMore(uint32_t level) override;
    bool isReading(uint32_t level) override;

private:
    void onSourceChanged(ListChange code, BaseObject* object);
    void onSourceMirrorLoaded(IEvent* event);

    RefPtr<Session> session;
    RefPtr<DataSource> sourceObj;
    RefPtr<DBMirror> mirrors[levelCount];
    RefPtr<MirrorRefresher> refresher;
    RefPtr<EventListener> loadListener;
};
