// The outage list's query and the chart values' query, each driven by a
// real DBMirror on a session against the protocol test server, whose
// database tables here are read the way these queries read them: newest
// first, each page from below the position the parameters name.

#include "../common/sessionharness.h"

#include "base/functionlistener.h"
#include "client/charts/chartvaluequery.h"
#include "client/views/outagequery.h"
#include "common/dbmirror.h"
#include "common/registertypes.h"
#include "common/session.h"

#include <string>
#include <vector>

namespace {

const uint32_t dbQueriesScriptCommand = 0x10001;
// The chart values of the 2-hour level.
const uint32_t chartLevel = 2;
const uint32_t dbQueriesChartType = 69 + chartLevel;

// A push of the table: the row given in hex, or the generated row i
// (as the test server generates it), or none.
std::string push(uint32_t type, uint32_t command, const std::string& row = std::string(), int generated = -1) {
    std::string text = "{\"dbPush\": {\"type\": " + std::to_string(type) + ", \"cmd\": " + std::to_string(command);
    if (!row.empty())
        text += ", \"row\": \"" + row + "\"";
    if (generated >= 0)
        text += ", \"row\": {\"generated\": " + std::to_string(generated) + "}";
    return text + "}}";
}

std::string dbQueriesHex(std::initializer_list<uint32_t> words) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint32_t word : words)
        for (int shift = 28; shift >= 0; shift -= 4)
            text.push_back(digits[(word >> shift) & 15]);
    return text;
}

// A step of the server's script: a request that its handler answers after
// doing what the step says.
std::string dbQueriesStep(int number, const std::string& actions) {
    return "{\"match\": {\"sys-cmd\": 65537, \"step\": " + std::to_string(number) + "}, \"actions\": [" + actions +
           ", {\"reply\": {}}]},";
}

// The first page request of the type is answered only after the pushes,
// so that they come while paging.
std::string pushesDuringFirstPage(uint32_t type, const std::string& pushes) {
    return "{\"match\": {\"sys-cmd\": 2, \"sys-type\": " + std::to_string(type) +
           "}, \"times\": 1, \"actions\": [{\"defer\": {\"dbPage\": {}}}, " + pushes +
           ", {\"flushHeld\": \"order\"}]},";
}

// A session's server with one generated table read by cursor.
std::string dbQueriesScenario(uint32_t type, const std::string& generate, const std::string& handlers) {
    std::string kind = std::to_string(type);
    unsigned size = type == OutageQuery::tableType ? 24 : 16;
    return "{\"plugins\": [\"sessionserver.py\", \"databaseserver.py\"], \"connections\": 1,"
           " \"onConnect\": [{\"dbTable\": {\"type\": " +
           kind + ", \"recordSize\": " + std::to_string(size) + ", \"paging\": \"cursor\", \"generate\": " + generate +
           "}}], \"handlers\": [" + handlers + "{\"match\": {\"sys-cmd\": 8, \"sys-type\": " + kind +
           "}, \"actions\": [{\"dbSubscribe\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": " +
           kind + "}, \"actions\": [{\"dbPage\": {}}]},{\"match\": {\"sys-cmd\": 9, \"sys-type\": " + kind +
           "}, \"actions\": [{\"dbUnsubscribe\": {}}]}," +
           loginHandlers() + "]}";
}

struct QueryFixture {
    explicit QueryFixture(const std::string& text) : server(text) {
        session = connectSession(harness, server.port);
    }
    ~QueryFixture() {
        session->disconnect();
        session = nullptr;
    }
    void runStep(int number) {
        Message message;
        message.setU32("sys-cmd", dbQueriesScriptCommand);
        message.setU32("sys-type", OutageQuery::tableType);
        message.setU32("step", uint32_t(number));
        bool replied = false;
        RefPtr<PendingReply> handle = session->request(message, [&](const Message&) { replied = true; });
        REQUIRE(harness.runUntil([&] { return replied; }));
    }
    // The "queryParams" of every page request the server answered, as
    // "[a,b]".
    std::vector<std::string> pageParams() {
        std::vector<std::string> result;
        for (const std::string& line : server.records("dbPage")) {
            size_t at = line.find("\"params\":[");
            REQUIRE(at != std::string::npos);
            at += 9;
            result.push_back(line.substr(at, line.find(']', at) + 1 - at));
        }
        return result;
    }
    std::vector<std::string> subscribeParams() {
        std::vector<std::string> result;
        for (const std::string& line : server.records("dbSubscribe")) {
            size_t at = line.find("\"params\":[") + 9;
            result.push_back(line.substr(at, line.find(']', at) + 1 - at));
        }
        return result;
    }

    LinkHarness harness;
    TestServerProcess server;
    RefPtr<Session> session;
};

std::string params(uint64_t first, uint64_t second) {
    return "[" + std::to_string(first) + "," + std::to_string(second) + "]";
}

}  // namespace

TEST_CASE("An outage list of all outages reads page after page from its cursor, merges the pushes of paging, "
          "and reads again after a reset") {
    // 5200 outages, generated row i: service i + 1, device 100 + i % 7, map
    // 1 + i % 3, time 1000000 + i, odd rows active (duration 0).
    std::string changed = dbQueriesHex({5200, 105, 1, 1005199, 0, 777});
    std::string fresh = dbQueriesHex({6001, 101, 2, 1006000, 1, 0});
    std::string pushes = push(18, 3, fresh) + ", " + push(18, 4, changed) + ", " +
                         // A row that the first page holds as well.
                         push(18, 3, std::string(), 5000) + ", " + push(18, 5, dbQueriesHex({1, 0, 0, 1000000, 0, 0}));
    QueryFixture f(dbQueriesScenario(18, "{\"kind\": \"outage\", \"count\": 5200}",
                            pushesDuringFirstPage(18, pushes) + dbQueriesStep(1, push(18, 19))));
    RefPtr<OutageQuery> query = new OutageQuery(OutageQuery::all, 0xFFFFFFFF);
    RefPtr<DBMirror> mirror = new DBMirror(f.session, OutageQuery::tableType, query);
    REQUIRE(f.harness.runUntil([&] { return !query->loading(); }, 20000));

    // Newest first: the 2560th row is i = 2640, the 5120th i = 80.
    const std::vector<std::string> pages = {params(0xFFFFFFFF, 0x7FFFFFFF), params(2641, 1002640),
                                            params(81, 1000080)};
    CHECK(f.pageParams() == pages);
    CHECK(f.subscribeParams() == std::vector<std::string>{params(0xFFFFFFFF, 0x7FFFFFFF)});
    CHECK(query->error().empty());
    // 5200 rows, one new, one removed, none twice.
    CHECK(query->size() == 5200);
    OutageRecord* row = query->findRow(5200, 1005199);
    REQUIRE(row);
    CHECK(row->duration == 777);
    CHECK(row->status == 0);
    CHECK(row->deviceID == 105);
    CHECK(query->findRow(6001, 1006000) != nullptr);
    CHECK(query->findRow(1, 1000000) == nullptr);
    OutageRecord* twice = query->findRow(5001, 1005000);
    REQUIRE(twice);
    CHECK(twice->id == 200);
    CHECK(query->cursor().serviceID == 1);
    CHECK(query->cursor().time == 1000000);
    // Ids in reading order: the newest row first, the pushed one last.
    CHECK(query->get(1)->serviceID == 5200);
    CHECK(query->get(5201)->serviceID == 6001);

    // The server resets the query: the list is read again from the start.
    f.runStep(1);
    REQUIRE(f.harness.runUntil([&] { return f.pageParams().size() == 6 && !query->loading(); }, 20000));
    std::vector<std::string> again = pages;
    again.insert(again.end(), pages.begin(), pages.end());
    CHECK(f.pageParams() == again);
    CHECK(query->size() == 5200);
    CHECK(query->findRow(6001, 1006000) == nullptr);
    CHECK(query->findRow(1, 1000000) != nullptr);
    CHECK(query->get(1)->serviceID == 5200);
}

TEST_CASE("A page holds 2560 outages: one more takes exactly one more fetch") {
    const struct {
        unsigned rows;
        size_t fetches;
    } cases[] = {{1, 1}, {2559, 1}, {2561, 2}, {5121, 3}};
    for (const auto& each : cases) {
        CAPTURE(each.rows);
        QueryFixture f(
            dbQueriesScenario(18, "{\"kind\": \"outage\", \"count\": " + std::to_string(each.rows) + "}", ""));
        RefPtr<OutageQuery> query = new OutageQuery(OutageQuery::all, 0xFFFFFFFF);
        RefPtr<DBMirror> mirror = new DBMirror(f.session, OutageQuery::tableType, query);
        REQUIRE(f.harness.runUntil([&] { return !query->loading(); }, 20000));
        f.harness.runFor(100);
        CHECK(f.pageParams().size() == each.fetches);
        CHECK(query->size() == each.rows);
    }
}

TEST_CASE("An outage list of one device continues from the time and service of the last row") {
    QueryFixture f(dbQueriesScenario(18, "{\"kind\": \"outage\", \"count\": 20000}", ""));
    RefPtr<OutageQuery> query = new OutageQuery(OutageQuery::byDevice, 100);
    RefPtr<DBMirror> mirror = new DBMirror(f.session, OutageQuery::tableType, query);
    REQUIRE(f.harness.runUntil([&] { return !query->loading(); }, 20000));
    // The device's rows are i = 19999, 19992, ... (i % 7 == 0): 2858 of
    // them; the 2560th is i = 2086.
    CHECK(f.pageParams() ==
          std::vector<std::string>{params(100, 0x7FFFFFFFFFFFFFFFull), params(100, uint64_t(1002086) << 32 | 2087)});
    CHECK(f.subscribeParams() == std::vector<std::string>{params(100, 0x7FFFFFFFFFFFFFFFull)});
    CHECK(query->size() == 2858);
    bool ofDevice = true;
    for (BaseObject* object = query->next(nullptr); object; object = query->next(object))
        ofDevice = ofDevice && static_cast<OutageRecord*>(object)->deviceID == 100;
    CHECK(ofDevice);
}

TEST_CASE("Chart values are read page after page below the oldest row, shown once paging has ended, "
          "and read again after a reset") {
    // 4000 values of source 7, row i: time 1000000 + i, value i + 0.5.
    std::string newer = dbQueriesHex({7, 1005000, 0x40000000, 0});  // 2.0
    std::string pushes = push(dbQueriesChartType, 3, newer) + ", " + push(dbQueriesChartType, 5, std::string(), 3999) +
                         ", " + push(dbQueriesChartType, 4, dbQueriesHex({7, 1003000, 0x3FF00000, 0}));  // 1.0
    std::string script =
        dbQueriesStep(1, push(dbQueriesChartType, 4, dbQueriesHex({7, 1000000, 0xC0000000, 0}))) +  // -2.0
        dbQueriesStep(2, push(dbQueriesChartType, 19));
    QueryFixture f(dbQueriesScenario(dbQueriesChartType, "{\"kind\": \"chart\", \"count\": 4000, \"source\": 7}",
                            pushesDuringFirstPage(dbQueriesChartType, pushes) + script));
    RefPtr<ChartValueQuery> query = new ChartValueQuery(7);
    std::vector<std::string> heard;
    RefPtr<EventListener> listener = eventFunction<ChartValueQuery::RowEvent>([&](ChartValueQuery::RowEvent* told) {
        heard.push_back(std::to_string(told->kind) + (told->row ? ":" + std::to_string(told->row->time) : ""));
    });
    RefPtr<Subscription> subscription = subscribe(query->changeEvent(), listener);
    RefPtr<DBMirror> mirror = new DBMirror(f.session, ChartValueQuery::tableType(chartLevel), query);
    REQUIRE(f.harness.runUntil([&] { return !query->loading(); }, 20000));

    // Newest first: the 3840th row has time 1000160.
    const std::vector<std::string> pages = {params(7, 0x100000000ull), params(7, 1000160)};
    CHECK(f.pageParams() == pages);
    CHECK(f.subscribeParams() == std::vector<std::string>{params(7, 0x100000000ull)});
    CHECK(heard == std::vector<std::string>{"19"});
    // Kept oldest first.
    std::vector<ChartValueQuery::Row> rows;
    for (ChartRows::Position p = query->rows().begin(); p != query->rows().end(); query->rows().next(p))
        rows.push_back(query->rows().at(p));
    REQUIRE(rows.size() == 4000);
    CHECK(rows[3999].time == 1005000);
    CHECK(rows[3999].value == 2.0);
    CHECK(rows[3998].time == 1003998);
    CHECK(rows[3998].value == 3998.5);
    CHECK(rows[3000].time == 1003000);
    CHECK(rows[3000].value == 1.0);
    CHECK(rows[0].time == 1000000);
    bool oldestFirst = true;
    for (size_t i = 1; i < rows.size(); ++i)
        oldestFirst = oldestFirst && rows[i - 1].time < rows[i].time;
    CHECK(oldestFirst);

    // After paging a push is shown at once.
    f.runStep(1);
    REQUIRE(f.harness.runUntil([&] { return heard.size() == 2; }));
    CHECK(heard.back() == "4:1000000");
    CHECK(query->rows().oldest().value == -2.0);

    // A reset reads the table again from the top.
    f.runStep(2);
    REQUIRE(f.harness.runUntil([&] { return heard.size() == 3; }, 20000));
    CHECK(heard.back() == "19");
    std::vector<std::string> again = pages;
    again.insert(again.end(), pages.begin(), pages.end());
    CHECK(f.pageParams() == again);
    REQUIRE(query->rows().size() == 4000);
    CHECK(query->rows().newest().time == 1003999);
    CHECK(query->rows().oldest().value == 0.5);
}

TEST_CASE("A refused page is kept as the list's error text") {
    std::string refused = "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 18}, \"actions\": [{\"dbPage\": {\"error\": "
                          "\"database busy\"}}]},";
    QueryFixture f(dbQueriesScenario(18, "{\"kind\": \"outage\", \"count\": 3}", refused));
    RefPtr<OutageQuery> query = new OutageQuery(OutageQuery::byService, 2);
    RefPtr<DBMirror> mirror = new DBMirror(f.session, OutageQuery::tableType, query);
    REQUIRE(f.harness.runUntil([&] { return !query->loading(); }));
    CHECK(std::string(query->error().c_str()) == "database busy");
    CHECK(query->empty());
    CHECK(f.pageParams() == std::vector<std::string>{params(2, 0x7FFFFFFF)});
}
