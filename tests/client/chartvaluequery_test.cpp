// The chart values of one data source at one resolution, fed page by page
// and push by push as the database mirror hands them over.

#include "client/maps/chartvaluequery.h"

#include "base/functionlistener.h"

#include <doctest/doctest.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

struct Value {
    uint32_t sourceID;
    uint32_t time;
    double value;
};

// The table form: source and time as big-endian u32, the value as a
// big-endian double.
std::string bytesOf(std::initializer_list<Value> rows) {
    std::string bytes;
    for (const Value& row : rows) {
        uint64_t bits;
        memcpy(&bits, &row.value, sizeof bits);
        for (uint64_t word : {uint64_t(row.sourceID) << 32 | row.time, bits})
            for (int shift = 56; shift >= 0; shift -= 8)
                bytes.push_back(char(word >> shift));
    }
    return bytes;
}

const unsigned char* at(const std::string& bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

std::vector<uint64_t> plain(const vector<uint64_t>& values) { return std::vector<uint64_t>(values.begin(), values.end()); }

// "time=value" of the visible rows, in their order.
std::vector<std::string> rowsOf(const ChartValueQuery& query) {
    std::vector<std::string> result;
    for (const ChartValueQuery::Row& row : query.rows())
        result.push_back(std::to_string(row.time) + "=" + std::to_string(int(row.value)));
    return result;
}

// The change events as "kind" or "kind:time".
struct Heard {
    explicit Heard(ChartValueQuery& query) {
        listener = new FunctionListener([this](IEvent* event) {
            const ChartValueQuery::RowEvent* told = static_cast<const ChartValueQuery::RowEvent*>(event);
            seen.push_back(std::to_string(told->kind) +
                           (told->row ? ":" + std::to_string(told->row->time) : std::string()));
        });
        subscription = subscribe(query.changeEvent(), listener);
    }
    RefPtr<EventListener> listener;
    RefPtr<Subscription> subscription;
    std::vector<std::string> seen;
};

const uint64_t noPosition = 0x100000000ull;

}  // namespace

TEST_CASE("A row is the source, the time and a big-endian double") {
    const unsigned char bytes[] = {0x00, 0x00, 0x00, 0x2A, 0x5F, 0x5E, 0x10, 0x00,
                                   0x3F, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    ChartValueQuery::Row row;
    REQUIRE(row.decode(bytes, sizeof bytes));
    CHECK(row.sourceID == 42);
    CHECK(row.time == 0x5F5E1000u);
    CHECK(row.value == 1.5);
    CHECK(row.key() == (uint64_t(42) << 32 | 0x5F5E1000u));
    std::string negative = bytesOf({{7, 9, -2.25e300}});
    REQUIRE(row.decode(at(negative), negative.size()));
    CHECK(row.value == -2.25e300);
    CHECK_FALSE(row.decode(bytes, 15));
    CHECK(row.sourceID == 7);
    for (uint32_t level = 0; level < ChartValueQuery::levels; ++level)
        CHECK(ChartValueQuery::tableType(level) == 69 + level);
}

TEST_CASE("Pages are shown together once paging has ended; each page continues below the oldest row") {
    RefPtr<ChartValueQuery> query = new ChartValueQuery(7);
    Heard heard(*query);
    CHECK(std::string(query->getQueryType().c_str()) == "bySourceID");
    CHECK(query->getRecordSize() == 16);
    CHECK(plain(query->getSubscribeParams()) == std::vector<uint64_t>{7, noPosition});
    CHECK(plain(query->getFetchParams()) == std::vector<uint64_t>{7, noPosition});
    CHECK(query->loading());

    std::string first = bytesOf({{7, 900, 9}, {7, 800, 8}});
    query->onData(at(first), first.size());
    CHECK(plain(query->getFetchParams()) == std::vector<uint64_t>{7, 800});
    // A torn row at the end of a page is not a row.
    std::string second = bytesOf({{7, 700, 7}, {7, 600, 6}});
    query->onData(at(second), 16 + 15);
    CHECK(plain(query->getFetchParams()) == std::vector<uint64_t>{7, 700});
    query->onData(nullptr, 0);
    CHECK(query->rows().empty());
    CHECK(heard.seen.empty());

    query->onFetchDone();
    CHECK_FALSE(query->loading());
    CHECK(rowsOf(*query) == std::vector<std::string>{"900=9", "800=8", "700=7"});
    CHECK(heard.seen == std::vector<std::string>{"19"});
}

TEST_CASE("Pushes that waited for the last page go into the rows read, not lost with the rows shown before") {
    RefPtr<ChartValueQuery> query = new ChartValueQuery(7);
    Heard heard(*query);
    std::string page = bytesOf({{7, 900, 9}, {7, 800, 8}, {7, 700, 7}});
    query->onData(at(page), page.size());
    // The mirror applies the queued pushes, then ends paging.
    std::string newer = bytesOf({{7, 1000, 10}});
    query->onAdd(at(newer), newer.size());
    std::string changed = bytesOf({{7, 800, 80}});
    query->onChange(at(changed), changed.size());
    std::string gone = bytesOf({{7, 700, 0}});
    query->onRemove(at(gone), gone.size());
    CHECK(heard.seen.empty());
    query->onFetchDone();
    CHECK(rowsOf(*query) == std::vector<std::string>{"1000=10", "900=9", "800=80"});
    CHECK(heard.seen == std::vector<std::string>{"19"});
}

TEST_CASE("After paging a push changes only the row with its key, keeps the order and is told") {
    RefPtr<ChartValueQuery> query = new ChartValueQuery(7);
    std::string page = bytesOf({{7, 900, 9}, {7, 700, 7}, {7, 500, 5}});
    query->onData(at(page), page.size());
    query->onFetchDone();
    Heard heard(*query);
    struct Step {
        const char* what;
        std::string bytes;
        void (ChartValueQuery::*apply)(const unsigned char*, size_t);
        std::vector<std::string> rows;
        std::vector<std::string> told;
    };
    const Step steps[] = {
        {"add between", bytesOf({{7, 800, 8}}), &ChartValueQuery::onAdd, {"900=9", "800=8", "700=7", "500=5"}, {"3:800"}},
        {"add newest", bytesOf({{7, 1000, 10}}), &ChartValueQuery::onAdd,
         {"1000=10", "900=9", "800=8", "700=7", "500=5"}, {"3:1000"}},
        {"add oldest", bytesOf({{7, 100, 1}}), &ChartValueQuery::onAdd,
         {"1000=10", "900=9", "800=8", "700=7", "500=5", "100=1"}, {"3:100"}},
        {"add a held key", bytesOf({{7, 700, 70}}), &ChartValueQuery::onAdd,
         {"1000=10", "900=9", "800=8", "700=70", "500=5", "100=1"}, {"4:700"}},
        {"change", bytesOf({{7, 500, 50}}), &ChartValueQuery::onChange,
         {"1000=10", "900=9", "800=8", "700=70", "500=50", "100=1"}, {"4:500"}},
        // Keys not held: their place is a neighbour's, which stays.
        {"change unknown", bytesOf({{7, 600, 0}}), &ChartValueQuery::onChange,
         {"1000=10", "900=9", "800=8", "700=70", "500=50", "100=1"}, {}},
        {"remove unknown", bytesOf({{7, 850, 0}}), &ChartValueQuery::onRemove,
         {"1000=10", "900=9", "800=8", "700=70", "500=50", "100=1"}, {}},
        {"remove unknown below all", bytesOf({{7, 50, 0}}), &ChartValueQuery::onRemove,
         {"1000=10", "900=9", "800=8", "700=70", "500=50", "100=1"}, {}},
        {"remove", bytesOf({{7, 900, 0}}), &ChartValueQuery::onRemove,
         {"1000=10", "800=8", "700=70", "500=50", "100=1"}, {"5:900"}},
        {"short", bytesOf({{7, 800, 0}}).substr(0, 15), &ChartValueQuery::onRemove,
         {"1000=10", "800=8", "700=70", "500=50", "100=1"}, {}},
    };
    for (const Step& step : steps) {
        CAPTURE(step.what);
        heard.seen.clear();
        (query.get()->*step.apply)(at(step.bytes), step.bytes.size());
        CHECK(rowsOf(*query) == step.rows);
        CHECK(heard.seen == step.told);
    }
}

TEST_CASE("A reset reads again while the rows shown stay, and clears a refusal") {
    RefPtr<ChartValueQuery> query = new ChartValueQuery(7);
    std::string page = bytesOf({{7, 900, 9}, {7, 800, 8}});
    query->onData(at(page), page.size());
    query->onError("no such source");
    query->onFetchDone();
    CHECK(std::string(query->error().c_str()) == "no such source");
    Heard heard(*query);

    query->reset();
    CHECK(query->loading());
    CHECK(query->error().empty());
    CHECK(plain(query->getFetchParams()) == std::vector<uint64_t>{7, noPosition});
    CHECK(rowsOf(*query) == std::vector<std::string>{"900=9", "800=8"});
    std::string again = bytesOf({{7, 950, 95}});
    query->onData(at(again), again.size());
    CHECK(rowsOf(*query) == std::vector<std::string>{"900=9", "800=8"});
    query->onFetchDone();
    CHECK(rowsOf(*query) == std::vector<std::string>{"950=95"});
    CHECK(heard.seen == std::vector<std::string>{"19"});
}
