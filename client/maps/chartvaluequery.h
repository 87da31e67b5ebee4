#pragma once
// The values the server collected for one data source at one resolution,
// read from one of its chart value tables (type 69 + level: raw values,
// then the averages over 10 minutes, 2 hours and 1 day) by a DBMirror and
// kept current by its pushes.
//
// A row is 16 bytes, big-endian: the source id (u32), the time (u32,
// seconds since 1970; for an average the start of its interval) and the
// value (an IEEE double). Source id and time, read as one u64, are the
// row's key; rows are kept newest first, as the server sends them, and
// each page after the first continues below the oldest row received.
//
// While rows are read (from construction and after a server reset) they
// collect apart and the rows read before stay visible; the pushes that
// waited for paging go into the collected rows, which then replace the
// visible ones at once and the change event fires. After that each push
// changes the visible rows and fires with the row concerned.

#include "base/event.h"
#include "common/dbquery.h"
#include "refcounted.h"
#include "refptr.h"
#include "text.h"
#include "vector.h"

#include <stddef.h>
#include <stdint.h>

class ChartValueQuery : public Counted<IDBQuery> {
public:
    static constexpr uint32_t recordSize = 16;
    static constexpr uint32_t levels = 4;
    // The position above every time: the start of a read.
    static constexpr uint64_t noPosition = 0x100000000ull;
    // The server table of a resolution level (0 to 3).
    static uint32_t tableType(uint32_t level) { return 69 + level; }

    struct Row {
        uint32_t sourceID;
        uint32_t time;
        double value;

        uint64_t key() const { return uint64_t(sourceID) << 32 | time; }
        // Reads one row; with fewer than recordSize bytes answers false and
        // changes nothing.
        bool decode(const unsigned char* data, size_t length);
    };

    // What the change event carries: the push's command (added 3, changed
    // 4, removed 5, with the row as it was pushed) or, once paging has
    // ended, reloaded (19, no row).
    class RowEvent : public IEvent {
    public:
        RowEvent(uint32_t kind, const Row* row) : kind(kind), row(row) {}
        uint32_t kind;
        const Row* row;
    };
    enum : uint32_t { added = 3, changed = 4, removed = 5, reloaded = 19 };

    explicit ChartValueQuery(uint32_t sourceId);
    ~ChartValueQuery() override;

    uint32_t sourceId() const { return source; }
    Dependee* changeEvent() const { return event; }
    // The rows of the last complete read with the pushes since, newest
    // first.
    const vector<Row>& rows() const { return visible; }
    bool loading() const { return reading; }
    // The server's text of the last refusal, kept for the chart to show;
    // a reset clears it.
    const string& error() const { return errorText; }

    // The database query.
    string getQueryType() override { return "bySourceID"; }
    vector<uint64_t> getSubscribeParams() override;
    vector<uint64_t> getFetchParams() override;
    uint32_t getRecordSize() override { return recordSize; }
    void reset() override;
    void onData(const unsigned char* data, size_t length) override;
    void onAdd(const unsigned char* data, size_t length) override;
    void onChange(const unsigned char* data, size_t length) override;
    void onRemove(const unsigned char* data, size_t length) override;
    void onFetchDone() override;
    void onError(const string& text) override;

private:
    // The rows a push changes: the collected ones while reading.
    vector<Row>& target() { return reading ? collected : visible; }
    // The first row whose key is at or below the key (rows are newest
    // first); end when every key is above it.
    static Row* place(vector<Row>& rows, uint64_t key);
    // Whether the place found for the key holds that very key.
    static bool isHeld(vector<Row>& rows, const Row* at, uint64_t key);
    // The row with the key, or null.
    static Row* held(vector<Row>& rows, uint64_t key);
    void tell(uint32_t kind, const Row* row);

    uint32_t source;
    RefPtr<Dependee> event;
    vector<Row> visible;
    vector<Row> collected;
    bool reading;
    string errorText;
};
