// The chart values of one data source at one resolution, fed page by page
// and push by push as the database mirror hands them over, and the block
// store that keeps them oldest first.

#include "client/charts/chartrows.h"
#include "client/charts/chartvaluequery.h"

#include "base/functionlistener.h"

#include <doctest/doctest.h>

#include <float.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <map>
#include <random>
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

// Rows newest first from `newest` down, one a second, value = time.
std::string descending(uint32_t source, uint32_t newest, uint32_t count) {
    std::string bytes;
    for (uint32_t i = 0; i < count; ++i)
        bytes += bytesOf({{source, newest - i, double(newest - i)}});
    return bytes;
}

const unsigned char* at(const std::string& bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

std::vector<uint64_t> plain(const vector<uint64_t>& values) {
    return std::vector<uint64_t>(values.begin(), values.end());
}

// "time=value" of the rows, oldest first.
std::vector<std::string> rowsOf(const ChartRows& rows) {
    std::vector<std::string> result;
    for (ChartRows::Position p = rows.begin(); p != rows.end(); rows.next(p))
        result.push_back(std::to_string(rows.at(p).time) + "=" +
                         (rows.at(p).value == DBL_MAX ? std::string("gap")
                          : isinf(rows.at(p).value)   ? std::string(rows.at(p).value > 0 ? "inf" : "-inf")
                                                      : std::to_string(int(rows.at(p).value))));
    return result;
}

std::vector<std::string> rowsOf(const ChartValueQuery& query) { return rowsOf(query.rows()); }

// The change events as "kind" or "kind:time".
struct Heard {
    explicit Heard(ChartValueQuery& query) {
        listener = eventFunction<ChartValueQuery::RowEvent>([this](const ChartValueQuery::RowEvent* told) {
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

TEST_CASE("The row store keeps any order of puts and erases sorted, finds by key and walks both ways") {
    std::mt19937 random(46);
    // Against a model, with times clustered so that puts land at both ends,
    // in the middle of full blocks and on held keys.
    for (int round = 0; round < 3; ++round) {
        ChartRows rows;
        std::map<uint32_t, double> model;
        for (int step = 0; step < 30000; ++step) {
            uint32_t time;
            switch (random() % 4) {
                case 0: time = model.empty() ? 50000 : model.rbegin()->first + 1 + random() % 3; break;  // newest
                case 1: time = model.empty() ? 50000 : model.begin()->first - 1 - random() % 3; break;  // oldest
                default: time = 30000 + random() % 40000; break;
            }
            if (random() % 5 == 0) {
                ChartRows::Position found = rows.find(uint64_t(7) << 32 | time);
                CHECK((found != rows.end()) == (model.count(time) == 1));
                if (found != rows.end())
                    rows.erase(found);
                model.erase(time);
            } else {
                double value = double(step);
                bool isNew = rows.put(ChartRecord{7, time, value});
                CHECK(isNew == (model.count(time) == 0));
                model[time] = value;
            }
        }
        REQUIRE(rows.size() == model.size());
        std::vector<std::pair<uint32_t, double>> held;
        for (ChartRows::Position p = rows.begin(); p != rows.end(); rows.next(p))
            held.push_back({rows.at(p).time, rows.at(p).value});
        CHECK(held == std::vector<std::pair<uint32_t, double>>(model.begin(), model.end()));
        // Backwards from the end gives the same rows newest first.
        std::vector<uint32_t> backwards;
        ChartRows::Position p = rows.end();
        while (rows.previous(p))
            backwards.push_back(rows.at(p).time);
        CHECK(backwards.size() == model.size());
        CHECK(std::equal(
            backwards.begin(), backwards.end(), model.rbegin(),
            [](uint32_t time, const std::pair<const uint32_t, double>& entry) { return time == entry.first; }));
        for (int probe = 0; probe < 2000; ++probe) {
            uint32_t time = 20000 + random() % 60000;
            ChartRows::Position found = rows.atOrBelow(uint64_t(7) << 32 | time);
            auto expected = model.upper_bound(time);
            if (expected == model.begin()) {
                CHECK(found == rows.end());
            } else {
                --expected;
                REQUIRE(found != rows.end());
                CHECK(rows.at(found).time == expected->first);
            }
        }
        CHECK(rows.atOrBelow(uint64_t(6) << 32 | 0xFFFFFFFFu) == rows.end());
        ChartRows::Position top = rows.atOrBelow(uint64_t(8) << 32);
        REQUIRE(top != rows.end());
        CHECK(rows.at(top).time == model.rbegin()->first);
    }
}

TEST_CASE("The newest row is appended without moving the rows held, and a long read costs little over its bytes") {
    ChartRows rows;
    // A read: newest first, as the pages come.
    for (uint32_t i = 0; i < 100000; ++i)
        rows.put(ChartRecord{7, 2000000 - i, double(i)});
    const ChartRecord* oldest = &rows.at(rows.begin());
    ChartRows::Position last = rows.end();
    rows.previous(last);
    const ChartRecord* newest = &rows.at(last);
    // Pushes of newer values leave every row where it was.
    for (uint32_t i = 1; i <= 20000; ++i)
        rows.put(ChartRecord{7, 2000000 + i, double(i)});
    CHECK(&rows.at(rows.begin()) == oldest);
    ChartRows::Position before = rows.find(uint64_t(7) << 32 | 2000000);
    CHECK(&rows.at(before) == newest);
    CHECK(rows.size() == 120000);
    CHECK(rows.newest().time == 2020000);
    CHECK(rows.oldest().time == 1900001);
    size_t recordBytes = rows.size() * sizeof(ChartRecord);
    CHECK(rows.memoryBytes() <= recordBytes + recordBytes / 10);
    // A table of a few rows holds a small block only.
    ChartRows few;
    for (uint32_t i = 0; i < 3; ++i)
        few.put(ChartRecord{7, 100 + i, 1});
    CHECK(few.memoryBytes() < 1024);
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
    CHECK(query->wantsNextPage());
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
    CHECK(query->complete());
    CHECK(rowsOf(*query) == std::vector<std::string>{"700=7", "800=8", "900=9"});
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
    CHECK(rowsOf(*query) == std::vector<std::string>{"800=80", "900=9", "1000=10"});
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
        {"add between",
         bytesOf({{7, 800, 8}}),
         &ChartValueQuery::onAdd,
         {"500=5", "700=7", "800=8", "900=9"},
         {"3:800"}},
        {"add newest",
         bytesOf({{7, 1000, 10}}),
         &ChartValueQuery::onAdd,
         {"500=5", "700=7", "800=8", "900=9", "1000=10"},
         {"3:1000"}},
        {"add oldest",
         bytesOf({{7, 100, 1}}),
         &ChartValueQuery::onAdd,
         {"100=1", "500=5", "700=7", "800=8", "900=9", "1000=10"},
         {"3:100"}},
        {"add a held key",
         bytesOf({{7, 700, 70}}),
         &ChartValueQuery::onAdd,
         {"100=1", "500=5", "700=70", "800=8", "900=9", "1000=10"},
         {"4:700"}},
        {"change",
         bytesOf({{7, 500, 50}}),
         &ChartValueQuery::onChange,
         {"100=1", "500=50", "700=70", "800=8", "900=9", "1000=10"},
         {"4:500"}},
        // Keys not held: their place is a neighbour's, which stays.
        {"change unknown",
         bytesOf({{7, 600, 0}}),
         &ChartValueQuery::onChange,
         {"100=1", "500=50", "700=70", "800=8", "900=9", "1000=10"},
         {}},
        {"remove unknown",
         bytesOf({{7, 850, 0}}),
         &ChartValueQuery::onRemove,
         {"100=1", "500=50", "700=70", "800=8", "900=9", "1000=10"},
         {}},
        {"remove unknown below all",
         bytesOf({{7, 50, 0}}),
         &ChartValueQuery::onRemove,
         {"100=1", "500=50", "700=70", "800=8", "900=9", "1000=10"},
         {}},
        {"remove",
         bytesOf({{7, 900, 0}}),
         &ChartValueQuery::onRemove,
         {"100=1", "500=50", "700=70", "800=8", "1000=10"},
         {"5:900"}},
        {"short",
         bytesOf({{7, 800, 0}}).substr(0, 15),
         &ChartValueQuery::onRemove,
         {"100=1", "500=50", "700=70", "800=8", "1000=10"},
         {}},
    };
    for (const Step& step : steps) {
        CAPTURE(step.what);
        heard.seen.clear();
        (query.get()->*step.apply)(at(step.bytes), step.bytes.size());
        CHECK(rowsOf(*query) == step.rows);
        CHECK(heard.seen == step.told);
    }
}

TEST_CASE("Values that are no numbers are gaps, infinite ones readings, and rows of other sources are dropped, in "
          "pages and pushes") {
    RefPtr<ChartValueQuery> query = new ChartValueQuery(7);
    std::string page = bytesOf({{7, 900, 9}, {7, 850, NAN}, {7, 800, INFINITY}, {8, 780, 1}, {7, 750, -INFINITY},
                                {7, 700, 7}, {7, 650, -NAN}});
    query->onData(at(page), page.size());
    // The dropped row still moves the read: the next page starts below it.
    CHECK(plain(query->getFetchParams()) == std::vector<uint64_t>{7, 650});
    query->onFetchDone();
    std::string gap = "=gap";
    CHECK(rowsOf(*query) ==
          std::vector<std::string>{"650" + gap, "700=7", "750=-inf", "800=inf", "850" + gap, "900=9"});
    CHECK(query->droppedRows() == 1);
    Heard heard(*query);
    std::string pushes = bytesOf({{7, 1000, NAN}, {7, 1100, 11}, {8, 1200, 1}});
    query->onAdd(at(pushes), pushes.size());
    std::string change = bytesOf({{7, 900, INFINITY}});
    query->onChange(at(change), change.size());
    CHECK(rowsOf(*query) == std::vector<std::string>{"650" + gap, "700=7", "750=-inf", "800=inf", "850" + gap,
                                                    "900=inf", "1000" + gap, "1100=11"});
    CHECK(heard.seen == std::vector<std::string>{"3:1000", "3:1100", "4:900"});
    // A removal needs no value.
    std::string gone = bytesOf({{7, 700, NAN}});
    query->onRemove(at(gone), gone.size());
    CHECK(rowsOf(*query) == std::vector<std::string>{"650" + gap, "750=-inf", "800=inf", "850" + gap, "900=inf",
                                                    "1000" + gap, "1100=11"});
}

TEST_CASE("A read stops at the first full page that reaches the wanted time and reads on later into the rows shown") {
    RefPtr<ChartValueQuery> query = new ChartValueQuery(7);
    query->setWantedTime(9000);
    Heard heard(*query);
    std::string first = descending(7, 10000, 600);  // 10000 down to 9401
    query->onData(at(first), first.size());
    CHECK(query->wantsNextPage());
    std::string second = descending(7, 9400, 600);  // down to 8801: below 9000
    query->onData(at(second), second.size());
    CHECK_FALSE(query->wantsNextPage());
    query->onFetchDone();
    CHECK_FALSE(query->complete());
    CHECK(query->rows().size() == 1200);
    CHECK(heard.seen == std::vector<std::string>{"19"});

    // Reading on: pages go into the rows shown, below the oldest.
    query->setWantedTime(0);
    CHECK(plain(query->getFetchParams()) == std::vector<uint64_t>{7, 8801});
    std::string third = descending(7, 8800, 600);
    query->onData(at(third), third.size());
    CHECK(query->rows().size() == 1800);
    CHECK_FALSE(query->loading());
    CHECK(query->wantsNextPage());
    std::string last = descending(7, 8200, 5);
    query->onData(at(last), last.size());
    query->onFetchDone();
    CHECK(query->complete());
    CHECK(query->rows().size() == 1805);
    CHECK(query->rows().oldest().time == 8196);
    CHECK(query->rows().newest().time == 10000);
    CHECK(heard.seen == std::vector<std::string>{"19", "19"});
}

TEST_CASE("A full page that does not move below where it began ends the read, so a server repeating a page cannot "
          "keep the client reading") {
    RefPtr<ChartValueQuery> query = new ChartValueQuery(7);
    std::string page = descending(7, 5000, 100);
    query->onData(at(page), page.size());
    CHECK(query->wantsNextPage());
    query->onData(at(page), page.size());
    CHECK_FALSE(query->wantsNextPage());
    query->onFetchDone();
    CHECK(query->complete());
    CHECK(query->rows().size() == 100);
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
    CHECK(rowsOf(*query) == std::vector<std::string>{"800=8", "900=9"});
    std::string again = bytesOf({{7, 950, 95}});
    query->onData(at(again), again.size());
    CHECK(rowsOf(*query) == std::vector<std::string>{"800=8", "900=9"});
    query->onFetchDone();
    CHECK(rowsOf(*query) == std::vector<std::string>{"950=95"});
    CHECK(heard.seen == std::vector<std::string>{"19"});
}
