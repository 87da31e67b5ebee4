// The rows of an outage list, fed page by page and push by push as the
// database mirror hands them over.

#include "client/views/outagequery.h"

#include <doctest/doctest.h>

#include <stdint.h>

#include <string>
#include <vector>

namespace {

struct Outage {
    uint32_t serviceID, deviceID, mapID, time, status, duration;
};

// The table form of rows: six big-endian u32 each.
std::string bytesOf(std::initializer_list<Outage> rows) {
    std::string bytes;
    for (const Outage& row : rows)
        for (uint32_t value : {row.serviceID, row.deviceID, row.mapID, row.time, row.status, row.duration})
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(char(value >> shift));
    return bytes;
}

const unsigned char* at(const std::string& bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

void page(OutageQuery& query, const std::string& bytes) { query.onData(at(bytes), bytes.size()); }

// "id:service/time/status" of every listed row, by id.
std::vector<std::string> rowsOf(const OutageQuery& query) {
    std::vector<std::string> result;
    for (BaseObject* object = query.next(nullptr); object; object = query.next(object)) {
        OutageRecord* row = static_cast<OutageRecord*>(object);
        result.push_back(std::to_string(row->id) + ":" + std::to_string(row->serviceID) + "/" +
                         std::to_string(row->time) + "/" + std::to_string(row->status));
    }
    return result;
}

// The map's change notifications as "code:id".
struct Notes {
    explicit Notes(OutageQuery& query) {
        connection = query.enumeration()->subscribe([this](ListChange code, BaseObject* object) {
            seen.push_back(std::to_string(unsigned(code)) + ":" +
                           (object ? std::to_string(object->id) : std::string("-")));
        });
    }
    RefPtr<Subscription> connection;
    std::vector<std::string> seen;
};

std::vector<uint64_t> plain(const vector<uint64_t>& values) {
    return std::vector<uint64_t>(values.begin(), values.end());
}

const uint64_t all64 = 0x7FFFFFFFFFFFFFFFull;

}  // namespace

TEST_CASE("The scope gives the query type, and the fetch parameters continue from the last row received") {
    struct Case {
        uint32_t scope;
        uint32_t object;
        const char* type;
        std::vector<uint64_t> subscribe;
        // After a page whose last row is service 12, time 5000.
        std::vector<uint64_t> next;
    };
    const Case cases[] = {
        {OutageQuery::byService, 12, "byServiceIDAndTime", {12, 0x7FFFFFFF}, {12, 5000}},
        {OutageQuery::byDevice, 100, "byDeviceIDAndTime", {100, all64}, {100, uint64_t(5000) << 32 | 12}},
        {OutageQuery::byMap, 3, "byMapIDAndTime", {3, all64}, {3, uint64_t(5000) << 32 | 12}},
        {OutageQuery::all, 0xFFFFFFFF, "byTime", {0xFFFFFFFF, 0x7FFFFFFF}, {12, 5000}},
        {7, 42, "byTime", {0xFFFFFFFF, 0x7FFFFFFF}, {12, 5000}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.scope);
        RefPtr<OutageQuery> query = new OutageQuery(c.scope, c.object);
        CHECK(std::string(query->getQueryType().c_str()) == c.type);
        CHECK(query->getRecordSize() == 24);
        CHECK(plain(query->getSubscribeParams()) == c.subscribe);
        // The first page asks from where the subscription starts.
        CHECK(plain(query->getFetchParams()) == c.subscribe);
        page(*query, bytesOf({{30, 100, 3, 9000, 1, 0}, {12, 100, 3, 5000, 0, 60}}));
        CHECK(plain(query->getFetchParams()) == c.next);
        // A reset starts over.
        query->reset();
        CHECK(plain(query->getFetchParams()) == c.subscribe);
    }
}

TEST_CASE("A page lists every whole row with the next free id and keeps its last row as the cursor") {
    RefPtr<OutageQuery> query = new OutageQuery(OutageQuery::byDevice, 100);
    Notes notes(*query);
    CHECK(query->loading());
    std::string first = bytesOf({{5, 100, 1, 3000, 1, 0}, {6, 100, 1, 2000, 0, 70}});
    page(*query, first);
    // A torn row at the end of a page is not a row.
    std::string second = bytesOf({{7, 100, 1, 1000, 0, 80}, {8, 100, 1, 900, 0, 90}});
    second.resize(24 + 23);
    page(*query, second);
    CHECK(rowsOf(*query) == std::vector<std::string>{"1:5/3000/1", "2:6/2000/0", "3:7/1000/0"});
    CHECK(notes.seen == std::vector<std::string>{"0:1", "0:2", "0:3"});
    CHECK(query->cursor().serviceID == 7);
    CHECK(query->cursor().time == 1000);
    CHECK(query->cursor().duration == 80);
    OutageRecord* row = query->get(2);
    REQUIRE(row);
    CHECK(row->deviceID == 100);
    CHECK(row->mapID == 1);
    CHECK(row->duration == 70);

    // Nothing whole, and an empty page: no row, the cursor stays.
    std::string torn = bytesOf({{9, 100, 1, 800, 0, 1}});
    query->onData(at(torn), 23);
    query->onData(nullptr, 0);
    CHECK(query->size() == 3);
    CHECK(query->cursor().serviceID == 7);
    query->onFetchDone();
    CHECK_FALSE(query->loading());
}

TEST_CASE("Pushes find the listed row by service and start time") {
    RefPtr<OutageQuery> query = new OutageQuery(OutageQuery::all, 0xFFFFFFFF);
    // Two rows share service 5 and time 3000: the server listed both.
    page(*query, bytesOf({{5, 100, 1, 3000, 1, 0}, {5, 100, 1, 3000, 1, 0}, {6, 101, 2, 2000, 0, 70}}));
    query->onFetchDone();
    Notes notes(*query);

    SUBCASE("a change updates the first listed row with the key; an unknown key changes nothing") {
        std::string resolved = bytesOf({{5, 100, 1, 3000, 0, 400}});
        query->onChange(at(resolved), resolved.size());
        std::string unknown = bytesOf({{5, 100, 1, 3001, 0, 1}});
        query->onChange(at(unknown), unknown.size());
        CHECK(rowsOf(*query) == std::vector<std::string>{"1:5/3000/0", "2:5/3000/1", "3:6/2000/0"});
        CHECK(query->get(1)->duration == 400);
        CHECK(notes.seen == std::vector<std::string>{"1:1"});
    }
    SUBCASE("a removal takes the row out (its id becomes -1); the second with the key is found next") {
        RefPtr<OutageRecord> first = query->get(1);
        std::string gone = bytesOf({{5, 0, 0, 3000, 0, 0}});
        query->onRemove(at(gone), gone.size());
        CHECK(first->id == BaseObject::noId);
        CHECK(rowsOf(*query) == std::vector<std::string>{"2:5/3000/1", "3:6/2000/0"});
        query->onRemove(at(gone), gone.size());
        query->onRemove(at(gone), gone.size());
        CHECK(rowsOf(*query) == std::vector<std::string>{"3:6/2000/0"});
        CHECK(notes.seen == std::vector<std::string>{"2:1", "2:2"});
        CHECK(query->findRow(5, 3000) == nullptr);
    }
    SUBCASE("an added row gets the next id; one already listed is updated, not listed twice") {
        std::string fresh = bytesOf({{9, 102, 3, 4000, 1, 0}});
        query->onAdd(at(fresh), fresh.size());
        std::string again = bytesOf({{6, 101, 2, 2000, 1, 0}});
        query->onAdd(at(again), again.size());
        CHECK(rowsOf(*query) ==
              std::vector<std::string>{"1:5/3000/1", "2:5/3000/1", "3:6/2000/1", "4:9/4000/1"});
        CHECK(notes.seen == std::vector<std::string>{"0:4", "1:3"});
        // A push leaves the paging cursor alone.
        CHECK(query->cursor().serviceID == 6);
        CHECK(query->cursor().time == 2000);
    }
    SUBCASE("a push shorter than a row changes nothing, whatever came before it") {
        std::string row = bytesOf({{6, 101, 2, 2000, 0, 70}});
        query->onChange(at(row), row.size());
        notes.seen.clear();
        for (size_t length : {size_t(23), size_t(4), size_t(0)}) {
            CAPTURE(length);
            query->onRemove(at(row), length);
            query->onChange(at(row), length);
            query->onAdd(at(row), length);
        }
        query->onRemove(nullptr, 0);
        CHECK(notes.seen.empty());
        CHECK(query->size() == 3);
    }
}

TEST_CASE("A reset empties the list and the cursor; a refusal is kept as text until then") {
    RefPtr<OutageQuery> query = new OutageQuery(OutageQuery::byService, 5);
    page(*query, bytesOf({{5, 100, 1, 3000, 1, 0}, {5, 100, 1, 2000, 0, 9}}));
    query->onError("database busy");
    query->onFetchDone();
    CHECK(std::string(query->error().c_str()) == "database busy");
    RefPtr<OutageRecord> kept = query->get(1);
    Notes notes(*query);
    query->reset();
    CHECK(query->empty());
    CHECK(kept->id == BaseObject::noId);
    CHECK(notes.seen == std::vector<std::string>{"4:-"});
    CHECK(query->cursor().serviceID == 0xFFFFFFFFu);
    CHECK(query->cursor().time == OutageQuery::latestTime);
    CHECK(query->error().empty());
    CHECK(query->loading());
    CHECK(query->findRow(5, 3000) == nullptr);
    // Numbering starts again, and a row pushed for the old key is new.
    page(*query, bytesOf({{5, 100, 1, 2000, 0, 9}}));
    std::string old = bytesOf({{5, 100, 1, 3000, 0, 1}});
    query->onChange(at(old), old.size());
    CHECK(rowsOf(*query) == std::vector<std::string>{"1:5/2000/0"});
}

TEST_CASE("The query and its map are one counted object") {
    OutageQuery* query = new OutageQuery(OutageQuery::all, 0xFFFFFFFF);
    RefPtr<IDBQuery> asQuery = query;
    {
        RefPtr<OutageQuery> asMap = query;
        CHECK(query->referenceCount() == 2);
    }
    CHECK(query->referenceCount() == 1);
    // The last release through the query interface deletes it (the
    // sanitizer build would catch a leak or a double delete).
    asQuery = nullptr;
}
