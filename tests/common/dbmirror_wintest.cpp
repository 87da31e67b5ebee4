// Database queries over a real session against the protocol test server,
// whose database plugin serves tables of fixed-size rows in pages of
// 61,440 bytes and pushes row changes, also while a page reply is held
// back.

#include "sessionharness.h"
// After the harness: it brings winsock2.h, which must come before the C headers.
#include "../base/log_capture.h"

#include "base/log.h"
#include "common/dbhelper.h"
#include "common/dbmirror.h"
#include "common/outagerecord.h"
#include "common/registertypes.h"
#include "common/session.h"
#include "core/refcounted.h"

#include <stdio.h>

#include <string>
#include <vector>

namespace {

const uint32_t outageType = 18;
const uint32_t scriptCommand = 0x10001;
const uint64_t noPosition = 0x100000000ull;

// Outage rows kept in order, and everything the mirror told the query.
class OutageQueryStub : public Counted<IDBQuery> {
public:
    explicit OutageQueryStub(uint64_t device) : device(device) {}

    string getQueryType() override { return "byDeviceIDAndTime"; }
    vector<uint64_t> getSubscribeParams() override { return {device, noPosition}; }
    // The server's convention: the last value is the number of rows held.
    vector<uint64_t> getFetchParams() override { return {device, rows.empty() ? noPosition : uint64_t(rows.size())}; }
    uint32_t getRecordSize() override { return OutageRecord::recordSize; }
    void reset() override {
        rows.clear();
        events.push_back("reset");
    }
    void onData(const unsigned char* data, size_t length) override {
        size_t before = rows.size();
        OutageRecord row;
        while (size_t used = row.decode(data, length)) {
            rows.push_back(row.serviceID);
            data += used;
            length -= used;
        }
        events.push_back("data:" + std::to_string(rows.size() - before));
    }
    void onAdd(const unsigned char* data, size_t length) override { events.push_back("add:" + first(data, length)); }
    void onChange(const unsigned char* data, size_t length) override {
        events.push_back("change:" + first(data, length));
    }
    void onRemove(const unsigned char* data, size_t length) override {
        events.push_back("remove:" + first(data, length));
    }
    void onFetchDone() override {
        ++done;
        events.push_back("done");
    }
    void onError(const string& text) override { events.push_back(std::string("error:") + text.c_str()); }

    // The serviceID of a pushed row.
    static std::string first(const unsigned char* data, size_t length) {
        OutageRecord row;
        return row.decode(data, length) ? std::to_string(row.serviceID) : "short";
    }

    uint64_t device;
    std::vector<uint32_t> rows;
    std::vector<std::string> events;
    int done = 0;
};

// A push of the generated outage row i (serviceID i + 1).
std::string push(uint32_t command, int row, int subscription = -1) {
    std::string text = "{\"dbPush\": {\"cmd\": " + std::to_string(command);
    if (row >= 0)
        text += ", \"row\": {\"generated\": " + std::to_string(row) + "}";
    if (subscription >= 0)
        text += ", \"subscription\": " + std::to_string(subscription);
    return text + "}}";
}

// The session's server with an outage table of `rows` generated rows; the
// handlers given go before the default subscribe, page and unsubscribe
// handlers of table 18.
std::string dbMirrorScenario(unsigned rows, const std::string& handlers) {
    return "{\"plugins\": [\"sessionserver.py\", \"databaseserver.py\"], \"connections\": 1,"
           " \"onConnect\": [{\"dbTable\": {\"type\": 18, \"recordSize\": 24, \"generate\": {\"kind\": \"outage\","
           " \"count\": " +
           std::to_string(rows) +
           "}}}],"
           " \"handlers\": [" +
           handlers +
           "{\"match\": {\"sys-cmd\": 8, \"sys-type\": 18}, \"actions\": [{\"dbSubscribe\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 18}, \"actions\": [{\"dbPage\": {}}]},"
           "{\"match\": {\"sys-cmd\": 9, \"sys-type\": 18}, \"actions\": [{\"dbUnsubscribe\": {}}]}," +
           loginHandlers() + "]}";
}

// A scripted step of the server: a request that its handler answers after
// doing what the step says.
std::string step(int number, const std::string& actions) {
    return "{\"match\": {\"sys-cmd\": 65537, \"step\": " + std::to_string(number) + "}, \"actions\": [" + actions +
           ", {\"reply\": {}}]},";
}

struct DBFixture {
    explicit DBFixture(const std::string& text) : server(text) {
        session = connectSession(harness, server.port);
        REQUIRE(session->dbHelper() != nullptr);
    }
    ~DBFixture() {
        session->disconnect();
        session = nullptr;
    }
    // Runs the scripted step and waits for its reply.
    void runStep(int number) {
        Message message;
        message.setU32("sys-cmd", scriptCommand);
        message.setU32("sys-type", outageType);
        message.setU32("step", uint32_t(number));
        bool replied = false;
        RefPtr<PendingReply> handle = session->request(message, [&](const Message&) { replied = true; });
        REQUIRE(harness.runUntil([&] { return replied; }));
    }
    // The server's records of one event of table 18.
    std::vector<std::string> records(const char* event) { return server.records(event); }
    // "cmd" of each request for table 18.
    std::vector<std::string> tableRequests() {
        std::vector<std::string> result;
        for (const std::string& line : server.records("request"))
            if (recordValue(line, "type") == "18")
                result.push_back(recordValue(line, "cmd"));
        return result;
    }

    LinkHarness harness;
    TestServerProcess server;
    RefPtr<Session> session;
};

std::vector<std::string> values(const std::vector<std::string>& lines, const char* key) {
    std::vector<std::string> result;
    for (const std::string& line : lines)
        result.push_back(recordValue(line, key));
    return result;
}

}  // namespace

TEST_CASE("A full page of rows asks for the next page; a page one row short ends paging") {
    struct Case {
        unsigned rows;
        std::vector<std::string> events;
        std::vector<std::string> starts;
    };
    const Case cases[] = {
        {2559, {"data:2559", "done"}, {"0"}},
        {2560, {"data:2560", "data:0", "done"}, {"0", "2560"}},
        {5121, {"data:2560", "data:2560", "data:1", "done"}, {"0", "2560", "5120"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.rows);
        DBFixture f(dbMirrorScenario(c.rows, ""));
        RefPtr<OutageQueryStub> query = new OutageQueryStub(100);
        RefPtr<DBMirror> mirror = new DBMirror(f.session, outageType, query);
        CHECK(mirror->paging());
        REQUIRE(f.harness.runUntil([&] { return query->done > 0; }));
        CHECK(query->events == c.events);
        CHECK(!mirror->paging());
        CHECK(query->rows.size() == c.rows);
        CHECK(query->rows.back() == c.rows);
        CHECK(values(f.records("dbPage"), "start") == c.starts);
        // The subscription and the first page went out together, before any
        // reply.
        std::vector<std::string> sent = f.tableRequests();
        REQUIRE(sent.size() >= 2);
        CHECK(sent[0] == "8");
        CHECK(sent[1] == "2");
        CHECK(mirror->subscription() == 1);
    }
}

TEST_CASE("Pushes that come during paging wait for the last page, keep their order, then onFetchDone") {
    // Both page replies are held back behind pushes; code 7 is no change
    // and is dropped.
    std::string firstPage = "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 18}, \"times\": 1, \"actions\": ["
                            "{\"defer\": {\"dbPage\": {}}}, " +
                            push(3, 9000) + ", " + push(4, 7) + ", " + push(7, 1) + ", " + push(5, 8) +
                            ", {\"flushHeld\": \"order\"}]},";
    std::string secondPage = "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 18}, \"times\": 1, \"actions\": [" +
                             push(3, 9001) + ", {\"dbPage\": {}}]},";
    DBFixture f(dbMirrorScenario(2570, firstPage + secondPage + step(1, push(4, 3))));
    RefPtr<OutageQueryStub> query = new OutageQueryStub(100);
    RefPtr<DBMirror> mirror = new DBMirror(f.session, outageType, query);
    REQUIRE(f.harness.runUntil([&] { return query->done > 0; }));
    CHECK(query->events ==
          std::vector<std::string>{"data:2560", "data:10", "add:9001", "change:8", "remove:9", "add:9002", "done"});
    CHECK(mirror->queuedPushes() == 0);
    CHECK(query->rows.size() == 2570);

    // After paging a push goes to the query at once.
    f.runStep(1);
    REQUIRE(f.harness.runUntil([&] { return query->events.size() == 8; }));
    CHECK(query->events.back() == "change:4");
    CHECK(query->done == 1);
}

TEST_CASE("A reset drops the queued pushes and the reply of the page asked for before it") {
    std::string firstPage = "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 18}, \"times\": 1, \"actions\": ["
                            "{\"defer\": {\"dbPage\": {}}}, " +
                            push(3, 9000) + ", " + push(19, -1) + "]},";
    // The old reply comes first, then the answer to the new request.
    std::string secondPage = "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 18}, \"times\": 1, \"actions\": ["
                             "{\"flushHeld\": \"order\"}, {\"dbPage\": {}}]},";
    DBFixture f(dbMirrorScenario(5, firstPage + secondPage));
    RefPtr<OutageQueryStub> query = new OutageQueryStub(100);
    RefPtr<DBMirror> mirror = new DBMirror(f.session, outageType, query);
    REQUIRE(f.harness.runUntil([&] { return query->done > 0; }));
    f.harness.runFor(200);
    CHECK(query->events == std::vector<std::string>{"reset", "data:5", "done"});
    CHECK(query->rows.size() == 5);
    CHECK(values(f.records("dbPage"), "start") == std::vector<std::string>{"0", "0"});
}

TEST_CASE("Two mirrors of one table share one registration and each hears only its own subscription") {
    DBFixture f(dbMirrorScenario(3, step(1, push(3, 10, 2) + ", " + push(4, 11, 1) + ", " + push(5, 12, 9))));
    size_t handlers = f.session->messageSwitch()->handlerCount();
    RefPtr<OutageQueryStub> one = new OutageQueryStub(100);
    RefPtr<OutageQueryStub> two = new OutageQueryStub(200);
    RefPtr<DBMirror> first = new DBMirror(f.session, outageType, one);
    RefPtr<DBMirror> second = new DBMirror(f.session, outageType, two);
    REQUIRE(f.harness.runUntil([&] { return one->done > 0 && two->done > 0; }));
    REQUIRE(f.harness.runUntil([&] { return second->subscription() != DBMirror::noSubscription; }));
    CHECK(first->subscription() == 1);
    CHECK(second->subscription() == 2);
    DBHelper* helper = f.session->dbHelper();
    CHECK(helper->typeCount() == 1);
    CHECK(f.session->messageSwitch()->handlerCount() == handlers + 1);

    f.runStep(1);
    REQUIRE(f.harness.runUntil([&] { return one->events.size() == 3 && two->events.size() == 3; }));
    f.harness.runFor(100);
    CHECK(one->events == std::vector<std::string>{"data:3", "done", "change:12"});
    CHECK(two->events == std::vector<std::string>{"data:3", "done", "add:11"});

    // The first one's end takes only its own listener off.
    first = nullptr;
    CHECK(helper->listenerCount(outageType, 1) == 0);
    CHECK(helper->listenerCount(outageType, 2) == 1);
    CHECK(helper->typeCount() == 1);
    REQUIRE(f.harness.runUntil([&] { return !f.records("dbUnsubscribe").empty(); }));
    std::vector<std::string> ended = f.records("dbUnsubscribe");
    CHECK(recordValue(ended[0], "subscriptionID") == "1");
    CHECK(recordValue(ended[0], "queryType") == "\"byDeviceIDAndTime\"");
}

TEST_CASE("A mirror released before its subscribe reply came still ends the subscription") {
    std::string held = "{\"match\": {\"sys-cmd\": 8, \"sys-type\": 18}, \"actions\": [{\"defer\": {\"dbSubscribe\": "
                       "{}}}]},";
    DBFixture f(dbMirrorScenario(3, held));
    RefPtr<OutageQueryStub> query = new OutageQueryStub(100);
    RefPtr<DBMirror> mirror = new DBMirror(f.session, outageType, query);
    mirror = nullptr;
    REQUIRE(f.harness.runUntil([&] { return !f.records("dbUnsubscribe").empty(); }));
    CHECK(f.tableRequests() == std::vector<std::string>{"8", "2", "9"});
    CHECK(recordValue(f.records("dbUnsubscribe")[0], "subscriptionID") == "1");
    f.harness.runFor(100);
    // The page reply found nobody.
    CHECK(query->events.empty());
}

TEST_CASE("A push that comes before the subscribe reply does not reach the mirror") {
    std::string early = "{\"match\": {\"sys-cmd\": 8, \"sys-type\": 18}, \"actions\": [{\"defer\": {\"dbSubscribe\": "
                        "{}}}, " +
                        push(3, 20) + ", {\"flushHeld\": \"order\"}]},";
    DBFixture f(dbMirrorScenario(2, early + step(1, push(3, 21))));
    RefPtr<OutageQueryStub> query = new OutageQueryStub(100);
    RefPtr<DBMirror> mirror = new DBMirror(f.session, outageType, query);
    REQUIRE(f.harness.runUntil([&] { return query->done > 0 && mirror->subscription() == 1; }));
    f.harness.runFor(100);
    CHECK(query->events == std::vector<std::string>{"data:2", "done"});
    // Once subscribed, pushes come through.
    f.runStep(1);
    REQUIRE(f.harness.runUntil([&] { return query->events.size() == 3; }));
    CHECK(query->events.back() == "add:22");
}

TEST_CASE("A refused page reaches the query as an error; paging ends and the waiting pushes are applied") {
    std::string refused = "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 18}, \"actions\": [{\"defer\": {\"dbPage\": "
                          "{\"error\": \"database busy\"}}}, " +
                          push(3, 40) + ", {\"flushHeld\": \"order\"}]},";
    DBFixture f(dbMirrorScenario(3, refused));
    RefPtr<OutageQueryStub> query = new OutageQueryStub(100);
    RefPtr<DBMirror> mirror = new DBMirror(f.session, outageType, query);
    REQUIRE(f.harness.runUntil([&] { return query->done > 0; }));
    CHECK(query->events == std::vector<std::string>{"error:database busy", "add:41", "done"});
    CHECK(!mirror->paging());
    CHECK(query->rows.empty());
}

TEST_CASE("A refused subscription reaches the query as an error and takes nobody's pushes") {
    std::string refused = "{\"match\": {\"sys-cmd\": 8, \"sys-type\": 18}, \"actions\": [{\"error\": \"no such "
                          "query\"}]},";
    DBFixture f(dbMirrorScenario(2, refused + step(1, push(3, 5, 0))));
    RefPtr<OutageQueryStub> query = new OutageQueryStub(100);
    RefPtr<DBMirror> mirror = new DBMirror(f.session, outageType, query);
    REQUIRE(f.harness.runUntil([&] { return query->done > 0; }));
    CHECK(query->events == std::vector<std::string>{"error:no such query", "data:2", "done"});
    CHECK(mirror->subscription() == DBMirror::noSubscription);
    CHECK(f.session->dbHelper()->listenerCount(outageType, 0) == 0);
    // A push for a subscription 0 does not reach it.
    f.runStep(1);
    f.harness.runFor(100);
    CHECK(query->events.size() == 3);
    // Nothing to end: the server never made the subscription (65537 is the
    // test's own step).
    mirror = nullptr;
    f.harness.runFor(100);
    CHECK(f.tableRequests() == std::vector<std::string>{"8", "2", "65537"});
}

TEST_CASE("A push is logged as one short line, without its bytes") {
    std::string rows = "{\"match\": {\"sys-cmd\": 65537, \"step\": 1}, \"actions\": [{\"dbPush\": {\"cmd\": 4, "
                       "\"row\": \"deadbeefdeadbeefdeadbeefdeadbeefdeadbeefdeadbeef\"}}, {\"reply\": {}}]},";
    DBFixture f(dbMirrorScenario(1, rows));
    RefPtr<OutageQueryStub> query = new OutageQueryStub(100);
    RefPtr<DBMirror> mirror = new DBMirror(f.session, outageType, query);
    REQUIRE(f.harness.runUntil([&] { return query->done > 0 && mirror->subscription() == 1; }));
    LogCapture log(debugLog());
    f.runStep(1);
    REQUIRE(f.harness.runUntil([&] { return query->events.size() == 3; }));
    CHECK(query->events.back() == "change:3735928559");
    std::string text = log.text();
    CHECK(text.find("DBHelper(18): cmd:4 subscriptionID:1 data.size():24\n") != std::string::npos);
    CHECK(text.find("onNotification cmd:4 data.size():24\n") != std::string::npos);
    CHECK(text.find("deadbeef") == std::string::npos);
    CHECK(text.find("data=") == std::string::npos);
}

TEST_CASE("A query of 100,000 rows loads in full") {
    DBFixture f(dbMirrorScenario(100000, ""));
    RefPtr<OutageQueryStub> query = new OutageQueryStub(100);
    DWORD start = GetTickCount();
    RefPtr<DBMirror> mirror = new DBMirror(f.session, outageType, query);
    REQUIRE(f.harness.runUntil([&] { return query->done > 0; }, 60000));
    MESSAGE("100,000 rows in " << (GetTickCount() - start) << " ms");
    CHECK(query->rows.size() == 100000);
    bool inOrder = true;
    for (size_t i = 0; i < query->rows.size(); ++i)
        inOrder = inOrder && query->rows[i] == i + 1;
    CHECK(inOrder);
    CHECK(f.records("dbPage").size() == 40);
    CHECK(query->events.back() == "done");
}
