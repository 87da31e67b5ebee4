#include "client/maps/chartvaluequery.h"

#include <string.h>

namespace {

uint32_t readU32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

}  // namespace

bool ChartValueQuery::Row::decode(const unsigned char* data, size_t length) {
    if (length < recordSize)
        return false;
    sourceID = readU32(data);
    time = readU32(data + 4);
    uint64_t bits = uint64_t(readU32(data + 8)) << 32 | readU32(data + 12);
    memcpy(&value, &bits, sizeof value);
    return true;
}

ChartValueQuery::ChartValueQuery(uint32_t sourceId) : source(sourceId), event(new Dependee), reading(true) {}

ChartValueQuery::~ChartValueQuery() {}

vector<uint64_t> ChartValueQuery::getSubscribeParams() { return {source, noPosition}; }

vector<uint64_t> ChartValueQuery::getFetchParams() {
    return {source, collected.empty() ? noPosition : uint64_t(collected.back().time)};
}

// The rows shown stay until the new read is complete.
void ChartValueQuery::reset() {
    collected.clear();
    reading = true;
    errorText = string();
}

void ChartValueQuery::onData(const unsigned char* data, size_t length) {
    Row row;
    for (size_t at = 0; row.decode(data + at, length - at); at += recordSize)
        collected.push_back(row);
}

ChartValueQuery::Row* ChartValueQuery::place(vector<Row>& rows, uint64_t key) {
    Row* first = rows.begin();
    size_t count = rows.size();
    while (count > 0) {
        size_t half = count / 2;
        if (first[half].key() > key) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

bool ChartValueQuery::isHeld(vector<Row>& rows, const Row* at, uint64_t key) {
    return at != rows.end() && at->key() == key;
}

ChartValueQuery::Row* ChartValueQuery::held(vector<Row>& rows, uint64_t key) {
    Row* at = place(rows, key);
    return isHeld(rows, at, key) ? at : nullptr;
}

// Only a row with the pushed key is changed or removed: the place of a key
// that is not held is its neighbour's. An added row whose key is held
// replaces that row instead of standing twice (the first page and the
// subscription run side by side, so a row can come in both).
void ChartValueQuery::onAdd(const unsigned char* data, size_t length) {
    Row row;
    for (size_t at = 0; row.decode(data + at, length - at); at += recordSize) {
        vector<Row>& rows = target();
        Row* found = place(rows, row.key());
        if (isHeld(rows, found, row.key())) {
            *found = row;
            tell(changed, &row);
        } else {
            rows.insert(found, row);
            tell(added, &row);
        }
    }
}

void ChartValueQuery::onChange(const unsigned char* data, size_t length) {
    Row row;
    for (size_t at = 0; row.decode(data + at, length - at); at += recordSize) {
        if (Row* found = held(target(), row.key())) {
            *found = row;
            tell(changed, &row);
        }
    }
}

void ChartValueQuery::onRemove(const unsigned char* data, size_t length) {
    Row row;
    for (size_t at = 0; row.decode(data + at, length - at); at += recordSize) {
        vector<Row>& rows = target();
        if (Row* found = held(rows, row.key())) {
            rows.erase(found);
            tell(removed, &row);
        }
    }
}

void ChartValueQuery::onFetchDone() {
    visible.swap(collected);
    collected.clear();
    reading = false;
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
