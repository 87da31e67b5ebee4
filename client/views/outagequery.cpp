#include "client/views/outagequery.h"

namespace {

const uint64_t latestPosition = 0x7FFFFFFFFFFFFFFFull;
const uint32_t noService = 0xFFFFFFFFu;

OutageKey keyOf(const OutageRecord& row) { return OutageKey{row.serviceID, row.time, row.id}; }

void copyFields(OutageRecord& target, const OutageRecord& source) {
    target.serviceID = source.serviceID;
    target.deviceID = source.deviceID;
    target.mapID = source.mapID;
    target.time = source.time;
    target.status = source.status;
    target.duration = source.duration;
}

}  // namespace

OutageQuery::OutageQuery(uint32_t scope, uint32_t objectId)
    : listScope(scope), listObject(objectId), reading(true) {
    last.time = latestTime;
}

OutageQuery::~OutageQuery() {}

OutageRecord* OutageQuery::findRow(uint32_t serviceID, uint32_t time) const {
    auto found = keys.lowerBound(OutageKey{serviceID, time, 0});
    if (found == keys.end() || found->key.serviceID != serviceID || found->key.time != time)
        return nullptr;
    return found->value;
}

string OutageQuery::getQueryType() {
    switch (listScope) {
    case byService:
        return "byServiceIDAndTime";
    case byDevice:
        return "byDeviceIDAndTime";
    case byMap:
        return "byMapIDAndTime";
    default:
        return "byTime";
    }
}

vector<uint64_t> OutageQuery::getSubscribeParams() {
    switch (listScope) {
    case byService:
        return {listObject, latestTime};
    case byDevice:
    case byMap:
        return {listObject, latestPosition};
    default:
        return {noService, latestTime};
    }
}

// The first page asks from where the subscription starts (the cursor's
// initial values give the same numbers); later pages from the cursor.
vector<uint64_t> OutageQuery::getFetchParams() {
    switch (listScope) {
    case byService:
        return {listObject, last.time};
    case byDevice:
    case byMap:
        return {listObject, uint64_t(last.time) << 32 | last.serviceID};
    default:
        return {last.serviceID, last.time};
    }
}

void OutageQuery::reset() {
    keys.clear();
    TypedMap<OutageRecord>::reset();
    last = OutageRecord();
    last.time = latestTime;
    reading = true;
    errorText = string();
}

void OutageQuery::list(const OutageRecord& row) {
    if (OutageRecord* listed = findRow(row.serviceID, row.time)) {
        copyFields(*listed, row);
        changed(listed);
        return;
    }
    append(row);
}

void OutageQuery::append(const OutageRecord& row) {
    RefPtr<OutageRecord> added = new OutageRecord;
    copyFields(*added, row);
    add(added);
    keys.insert(keyOf(*added), added.get());
}

void OutageQuery::forget(OutageRecord* row) {
    keys.erase(keyOf(*row));
    remove(row);
}

void OutageQuery::onData(const unsigned char* data, size_t length) {
    OutageRecord row;
    const unsigned char* lastRow = nullptr;
    for (size_t at = 0; row.decode(data + at, length - at); at += OutageRecord::recordSize) {
        // Every row of a page is listed, also one whose key is listed
        // already: the server answered with both.
        append(row);
        lastRow = data + at;
    }
    if (lastRow)
        last.decode(lastRow, OutageRecord::recordSize);
}

// A push shorter than a row changes nothing (the bytes of an earlier push
// must not stand in for it).
void OutageQuery::onAdd(const unsigned char* data, size_t length) {
    OutageRecord row;
    for (size_t at = 0; row.decode(data + at, length - at); at += OutageRecord::recordSize)
        list(row);
}

void OutageQuery::onChange(const unsigned char* data, size_t length) {
    OutageRecord row;
    for (size_t at = 0; row.decode(data + at, length - at); at += OutageRecord::recordSize) {
        if (OutageRecord* listed = findRow(row.serviceID, row.time)) {
            copyFields(*listed, row);
            changed(listed);
        }
    }
}

void OutageQuery::onRemove(const unsigned char* data, size_t length) {
    OutageRecord row;
    for (size_t at = 0; row.decode(data + at, length - at); at += OutageRecord::recordSize) {
        if (OutageRecord* listed = findRow(row.serviceID, row.time))
            forget(listed);
    }
}

void OutageQuery::onFetchDone() { reading = false; }

void OutageQuery::onError(const string& text) { errorText = text; }
