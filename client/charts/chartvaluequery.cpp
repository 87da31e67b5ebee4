#include "client/charts/chartvaluequery.h"

#include "base/log.h"

#include <float.h>
#include <math.h>

ChartValueQuery::ChartValueQuery(uint32_t sourceId)
    : source(sourceId),
      event(new Dependee),
      reading(true),
      reachedEnd(false),
      stoppedEarly(false),
      readPosition(noPosition),
      pageStart(noPosition),
      wanted(0),
      dropped(0) {}

ChartValueQuery::~ChartValueQuery() {}

vector<uint64_t> ChartValueQuery::getSubscribeParams() { return {source, noPosition}; }

vector<uint64_t> ChartValueQuery::getFetchParams() { return {source, readPosition}; }

// The rows shown stay until the new read is complete.
void ChartValueQuery::reset() {
    collected.clear();
    reading = true;
    reachedEnd = false;
    stoppedEarly = false;
    readPosition = noPosition;
    pageStart = noPosition;
    errorText = string();
}

bool ChartValueQuery::take(const unsigned char* data, size_t length, Row& row) {
    return row.decode(data, length) && keep(row);
}

bool ChartValueQuery::keep(Row& row) {
    if (row.sourceID != source) {
        ++dropped;
        return false;
    }
    // A value that is no number is not known: a gap, as the server's own
    // unknown value is. An infinite one is a reading (drawn as an outlier).
    if (isnan(row.value))
        row.value = DBL_MAX;
    return true;
}

void ChartValueQuery::onData(const unsigned char* data, size_t length) {
    Row row;
    for (size_t at = 0; at + recordSize <= length; at += recordSize) {
        row.decode(data + at, length - at);
        if (row.time < readPosition)
            readPosition = row.time;
        if (keep(row))
            target().put(row);
    }
}

bool ChartValueQuery::wantsNextPage() {
    if (readPosition >= pageStart) {
        // A full page that did not reach below where it began: reading on
        // would ask for it again and again.
        debugLog() << "ChartValueQuery(" << source << "): a full page did not move below " << pageStart
                   << "; the read ends" << endl;
        return false;
    }
    pageStart = readPosition;
    if (readPosition <= wanted) {
        stoppedEarly = true;
        return false;
    }
    return true;
}

// An added row whose key is held replaces that row instead of standing
// twice (the first page and the subscription run side by side, so a row can
// come in both). A change or removal of a key that is not held changes
// nothing.
void ChartValueQuery::onAdd(const unsigned char* data, size_t length) {
    Row row;
    for (size_t at = 0; at + recordSize <= length; at += recordSize) {
        if (!take(data + at, length - at, row))
            continue;
        bool isNew = target().put(row);
        tell(isNew ? added : changed, &row);
    }
}

void ChartValueQuery::onChange(const unsigned char* data, size_t length) {
    Row row;
    for (size_t at = 0; at + recordSize <= length; at += recordSize) {
        if (!take(data + at, length - at, row))
            continue;
        ChartRows& rows = target();
        if (rows.find(row.key()) == rows.end())
            continue;
        rows.put(row);
        tell(changed, &row);
    }
}

void ChartValueQuery::onRemove(const unsigned char* data, size_t length) {
    Row row;
    for (size_t at = 0; at + recordSize <= length; at += recordSize) {
        row.decode(data + at, length - at);
        ChartRows& rows = target();
        ChartRows::Position found = rows.find(row.key());
        if (found == rows.end())
            continue;
        rows.erase(found);
        tell(removed, &row);
    }
}

void ChartValueQuery::onFetchDone() {
    if (reading) {
        visible.swap(collected);
        collected.clear();
        reading = false;
    }
    reachedEnd = !stoppedEarly;
    stoppedEarly = false;
    pageStart = readPosition;
    tell(reloaded, nullptr);
}

void ChartValueQuery::onError(const string& text) { errorText = text; }

// Pushes into the rows being read are told with the reload.
void ChartValueQuery::tell(uint32_t kind, const Row* row) {
    if (reading && kind != reloaded)
        return;
    RowEvent told(kind, row);
    RefPtr<Dependee> hold = event;
    hold->fire(&told);
}
