// Mirrors over the real link: plain connection, messenger, message switch
// and the switch's mirror channel against the protocol test server, whose
// table plugin serves one type in pages of at most 61,440 bytes and pushes
// every change it makes, also while the client is still reading the pages.

#include "../net/linkharness.h"

#include "common/amirror.h"
#include "common/mirrorfixtures.h"
#include "common/switchchannel.h"
#include "common/typedmirror.h"

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const uint32_t itemType = 40;
const uint32_t orderedType = 41;
const uint32_t mirrorLinkScriptCommand = 0x10001;
const size_t pageBytes = 61440;

// Rows of 1,500 bytes of wire form, so that a page holds 40 of them.
std::string itemRow(uint32_t id, uint32_t count) {
    char name[16];
    snprintf(name, sizeof name, "item-%03u", id);
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"" + name + "\", \"count\": " +
           std::to_string(count) + ", \"label\": \"" + std::string(1448, char('a' + id % 26)) + "\"}";
}
std::string orderedRow(uint32_t id) {
    char name[16];
    snprintf(name, sizeof name, "item-%03u", id);
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": \"" + name + "\", \"rank\": " +
           std::to_string(id * 10) + ", \"pad\": \"" + std::string(1434, 'p') + "\"}";
}
std::string itemRow(uint32_t id) {
    return itemRow(id, id * 10);
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? separator : "") + parts[i];
    return text;
}

// The connection, the mirror over the switch, and what its listeners heard.
template <class T>
struct MirrorLink {
    MirrorLink(uint16_t port, uint32_t type, bool ordered)
        : link(port, false), channel(new SwitchChannel(link.messageSwitch)), mirror(new TypedMirror<T>(ordered)) {
        mirror->id = type;
        listening = mirror->enumeration()->subscribe([this](ListChange code, BaseObject*) { codes.push_back(unsigned(code)); });
    }
    // A script step of the server; waits for its reply and the pushes it
    // announces.
    void runStep(LinkHarness& harness, uint32_t step, size_t pushes) {
        Message message;
        message.setU32("sys-cmd", mirrorLinkScriptCommand);
        message.setU32("step", step);
        bool replied = false;
        size_t before = codes.size();
        RefPtr<PendingReply> handle = link.messageSwitch->request(message, [&](const Message&) { replied = true; });
        REQUIRE(harness.runUntil([&] { return replied && codes.size() == before + pushes; }));
    }

    ClientLink link;
    RefPtr<SwitchChannel> channel;
    RefPtr<TypedMirror<T>> mirror;
    RefPtr<Subscription> listening;
    std::vector<unsigned> codes;
};

std::string rowText(MirrorItem* item) {
    return std::to_string(item->id) + ":" + item->name.c_str() + ":" + std::to_string(item->count) + ":" +
           std::to_string(item->label.size());
}
std::string rowText(OrderedItem* item) {
    return std::to_string(item->id) + ":" + item->name.c_str() + ":" + std::to_string(item->rank);
}
// The mirror in its iteration order, as the server's "table" record shows
// its table.
template <class T>
std::string mirrorText(AMirror* mirror) {
    std::vector<std::string> rows;
    for (BaseObject* object = mirror->next(nullptr); object; object = mirror->next(object))
        rows.push_back(rowText(static_cast<T*>(object)));
    return joined(rows, ";");
}
std::string serverTable(const TestServerProcess& server) {
    std::vector<std::string> tables = server.records("table");
    REQUIRE(!tables.empty());
    std::string rows = recordValue(tables.back(), "rows");
    return rows.substr(1, rows.size() - 2);
}

// "cmd type sys-id" of each request the server received.
std::vector<std::string> requestSequence(const TestServerProcess& server) {
    std::vector<std::string> sequence;
    for (const std::string& line : server.records("request")) {
        std::string entry = recordValue(line, "transID") + " " + recordValue(line, "cmd") + " " +
                            recordValue(line, "type");
        std::string first = recordValue(line, "sys-id");
        if (!first.empty())
            entry += " " + first.substr(1, first.size() - 2);
        sequence.push_back(entry);
    }
    return sequence;
}
// The id as the record shows a u32 value: little-endian hex.
std::string hexId(uint32_t id) {
    char text[9];
    snprintf(text, sizeof text, "%02x%02x%02x%02x", id & 0xFF, (id >> 8) & 0xFF, (id >> 16) & 0xFF, id >> 24);
    return text;
}

void checkPages(const TestServerProcess& server, const std::vector<unsigned>& objects) {
    std::vector<std::string> pages = server.records("page");
    REQUIRE(pages.size() == objects.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        CAPTURE(pages[i]);
        CHECK(std::stoul(recordValue(pages[i], "objects")) == objects[i]);
        CHECK(std::stoul(recordValue(pages[i], "bytes")) <= pageBytes);
    }
}

}  // namespace

TEST_CASE("An unordered mirror loads over the switch in 61,440-byte pages and follows every push") {
    std::vector<std::string> rows;
    for (uint32_t id = 1; id <= 130; ++id)
        rows.push_back(itemRow(id));
    std::string scenario = R"({"plugins": ["mirrortable.py"],
  "onConnect": [{"table": {"type": 40, "summary": {"sys-name": "str", "count": "u32", "label": "len"},
                           "objects": [)" + joined(rows, ",") + R"(]}}],
  "handlers": [
    {"match": {"sys-cmd": 8, "sys-type": 40}, "actions": [{"reply": {}},
        {"tableChange": [{"change": 5, "fields": {"count": 5000}}]}]},
    {"match": {"sys-cmd": 2, "sys-type": 40}, "times": 1, "actions": [{"tablePage": {}},
        {"tableChange": [{"change": 3, "fields": {"count": 3000, "sys-name": "three"}}, {"remove": 7},
                         {"change": 60, "fields": {"count": 6000}}, {"remove": 45},
                         {"add": )" + itemRow(131, 1310) + R"(}]}]},
    {"match": {"sys-cmd": 2, "sys-type": 40}, "times": 1, "actions": [
        {"tableChange": [{"change": 50, "fields": {"count": 5050}}]}, {"tablePage": {}},
        {"tableChange": [{"change": 41, "fields": {"count": 4100}}, {"remove": 100}]}]},
    {"match": {"sys-cmd": 2, "sys-type": 40}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 65537, "step": 1}, "actions": [{"reply": {}},
        {"tableChange": [{"add": )" + itemRow(200, 2000) + R"(}, {"change": 1, "fields": {"sys-name": "one"}},
                         {"remove": 2},
                         {"change": 300, "fields": {"sys-name": "new", "count": 3}}]}]},
    {"match": {"sys-cmd": 3, "sys-type": 40}, "actions": [{"tableCommand": {}}]},
    {"match": {"sys-cmd": 4, "sys-type": 40}, "actions": [{"tableCommand": {}}]},
    {"match": {"sys-cmd": 5, "sys-type": 40}, "actions": [{"tableCommand": {}}]}
  ]})";
    LinkHarness harness;
    TestServerProcess server(scenario);
    MirrorLink<MirrorItem> m(server.port, itemType, false);
    m.mirror->attach(m.channel);
    CHECK(m.link.messageSwitch->handlerCount() == 1);
    REQUIRE(harness.runUntil([&] { return m.mirror->isLoaded(); }));
    // The load is heard once, as a whole.
    CHECK(m.codes == std::vector<unsigned>{4});
    CHECK(mirrorText<MirrorItem>(m.mirror) == serverTable(server));
    // 40 rows a page: 1-40; 41-44 and 46-81 (45 went); 82-122 less 100;
    // 123-131.
    checkPages(server, {40, 40, 40, 9});

    // Attached again (the type announced anew): the new registration takes
    // the old one's place in the switch, the old one's release does not
    // take the new one with it, and a loaded mirror does not subscribe again.
    m.mirror->attach(m.channel);
    CHECK(m.link.messageSwitch->handlerCount() == 1);
    CHECK(m.link.messageSwitch->pendingCount() == 0);

    // Loaded: scripted pushes (the change for an unknown id adds it).
    m.runStep(harness, 1, 4);
    CHECK(std::vector<unsigned>(m.codes.begin() + 1, m.codes.end()) == std::vector<unsigned>{0, 1, 2, 0});
    CHECK(mirrorText<MirrorItem>(m.mirror) == serverTable(server));

    // Object commands from the mirror come back as pushes.
    m.codes.clear();
    RefPtr<MirrorItem> added = new MirrorItem;
    added->name = "from the client";
    added->count = 77;
    std::vector<uint32_t> replies;
    auto note = [&](const Message& reply) { replies.push_back(reply.hasError() ? 0 : 1); };
    RefPtr<Request> addHandle = m.mirror->request(AMirror::commandAdd, note, added, true);
    REQUIRE(harness.runUntil([&] { return m.codes.size() == 1; }));
    RefPtr<MirrorItem> changed = new MirrorItem;
    *changed = *m.mirror->get(10);
    changed->count = 1;
    changed->label = "short";
    RefPtr<Request> changeHandle = m.mirror->request(AMirror::commandChange, note, changed, false);
    REQUIRE(harness.runUntil([&] { return m.codes.size() == 2; }));
    RefPtr<Request> removeHandle = m.mirror->request(AMirror::commandRemove, note, m.mirror->get(20), true);
    REQUIRE(harness.runUntil([&] { return m.codes.size() == 3 && replies.size() == 3; }));
    CHECK(m.codes == std::vector<unsigned>{0, 1, 2});
    CHECK(replies == std::vector<uint32_t>{1, 1, 1});
    CHECK(m.mirror->get(20) == nullptr);
    CHECK(m.mirror->get(10)->label == "short");
    CHECK(mirrorText<MirrorItem>(m.mirror) == serverTable(server));

    std::vector<std::string> expected = {
        "1 8 40",
        "2 2 40 ffffffff",
        "3 2 40 " + hexId(41),
        "4 2 40 " + hexId(82),
        "5 2 40 " + hexId(123),
        "6 65537 null",
        "7 3 40 ffffffff",
        "8 4 40 " + hexId(10),
        "9 5 40 " + hexId(20),
    };
    CHECK(requestSequence(server) == expected);

    // The mirror gone, the switch keeps nothing of it.
    addHandle = changeHandle = removeHandle = nullptr;
    m.listening = nullptr;
    m.mirror = nullptr;
    CHECK(m.link.messageSwitch->handlerCount() == 0);
    CHECK(m.link.messageSwitch->pendingCount() == 0);
}

namespace {

// The server's list order of the ordered test: a permutation of 1-100.
std::vector<uint32_t> shuffledIds() {
    std::vector<uint32_t> ids;
    for (uint32_t i = 1; i <= 100; ++i)
        ids.push_back(i * 37 % 101);
    return ids;
}

}  // namespace

TEST_CASE("An ordered mirror over the switch keeps the server's order through pages, moves and adds") {
    std::vector<uint32_t> order = shuffledIds();
    std::vector<std::string> rows;
    for (uint32_t id : order)
        rows.push_back(orderedRow(id));
    uint32_t lastOfPageOne = order[39], firstOfPageThree = order[80];
    std::string scenario = R"({"plugins": ["mirrortable.py"],
  "onConnect": [{"table": {"type": 41, "ordered": true, "summary": {"sys-name": "str", "rank": "u32"},
                           "objects": [)" + joined(rows, ",") + R"(]}}],
  "handlers": [
    {"match": {"sys-cmd": 8, "sys-type": 41}, "actions": [{"reply": {}}]},
    {"match": {"sys-cmd": 2, "sys-type": 41}, "times": 1, "actions": [{"tablePage": {}},
        {"tableChange": [{"move": )" + std::to_string(firstOfPageThree) + R"(, "before": )" +
                           std::to_string(order[0]) + R"(}, {"change": )" + std::to_string(lastOfPageOne) +
                           R"(, "fields": {"rank": 1}}]}]},
    {"match": {"sys-cmd": 2, "sys-type": 41}, "actions": [{"tablePage": {}}]},
    {"match": {"sys-cmd": 65537, "step": 1}, "actions": [{"reply": {}},
        {"tableChange": [{"add": )" + orderedRow(500) + R"(, "before": )" + std::to_string(order[10]) + R"(},
                         {"move": )" + std::to_string(order[0]) + R"(, "before": -1},
                         {"move": )" + std::to_string(order[99]) + R"(, "before": )" + std::to_string(order[50]) +
                           R"(},
                         {"add": )" + orderedRow(501) + R"(, "before": 9999},
                         {"remove": )" + std::to_string(order[20]) + R"(},
                         {"change": )" + std::to_string(order[30]) + R"(, "fields": {"rank": 7}}]}]}
  ]})";
    LinkHarness harness;
    TestServerProcess server(scenario);
    MirrorLink<OrderedItem> m(server.port, orderedType, true);
    m.mirror->attach(m.channel);
    REQUIRE(harness.runUntil([&] { return m.mirror->isLoaded(); }));
    CHECK(m.codes == std::vector<unsigned>{4});
    CHECK(mirrorText<OrderedItem>(m.mirror) == serverTable(server));

    // The move during the read put a row of the third page first, where
    // the pages read after it cannot show it: the mirror reads one page
    // from that row on, not the whole type again.
    CHECK(m.mirror->readCount() == 1);
    checkPages(server, {40, 40, 19, 40});
    std::vector<std::string> expected = {
        "1 8 41",
        "2 2 41 ffffffff",
        "3 2 41 " + hexId(order[40]),
        "4 2 41 " + hexId(order[81]),
        "5 2 41 " + hexId(firstOfPageThree),
    };
    INFO(joined(requestSequence(server), ", "));
    CHECK(requestSequence(server) == expected);

    m.runStep(harness, 1, 6);
    CHECK(std::vector<unsigned>(m.codes.begin() + 1, m.codes.end()) == std::vector<unsigned>{0, 3, 3, 0, 2, 1});
    CHECK(mirrorText<OrderedItem>(m.mirror) == serverTable(server));
    // Backwards as well: the order list is whole.
    size_t backwards = 0;
    for (BaseObject* object = m.mirror->prev(nullptr); object; object = m.mirror->prev(object))
        ++backwards;
    CHECK(backwards == m.mirror->size());
    CHECK(requestSequence(server).size() == expected.size() + 1);
}

namespace {

struct EndListener : Counted<EventListener> {
    void onEvent(IEvent*) override { ++calls; }
    int calls = 0;
};

}  // namespace

TEST_CASE("A subscribe or page reply that never comes ends the load in time, and a new attach reads again") {
    // Each case leaves one request of the first load unanswered; the server
    // answers everything else, then and later.
    const char* lost[] = {
        R"({"match": {"sys-cmd": 8, "sys-type": 40}, "times": 1, "actions": []},)",
        R"({"match": {"sys-cmd": 2, "sys-type": 40}, "times": 1, "actions": [{"tablePage": {}}]},
           {"match": {"sys-cmd": 2, "sys-type": 40}, "times": 1, "actions": []},)",
    };
    std::vector<std::string> rows;
    for (uint32_t id = 1; id <= 130; ++id)
        rows.push_back(itemRow(id));
    for (const char* handler : lost) {
        CAPTURE(handler);
        std::string scenario = R"({"plugins": ["mirrortable.py"],
  "onConnect": [{"table": {"type": 40, "summary": {"sys-name": "str", "count": "u32", "label": "len"},
                           "objects": [)" + joined(rows, ",") + R"(]}}],
  "handlers": [)" + handler + R"(
    {"match": {"sys-cmd": 8, "sys-type": 40}, "actions": [{"reply": {}}]},
    {"match": {"sys-cmd": 2, "sys-type": 40}, "actions": [{"tablePage": {}}]}
  ]})";
        LinkHarness harness;
        TestServerProcess server(scenario);
        MirrorLink<MirrorItem> m(server.port, itemType, false);
        m.mirror->setReplyTimeLimit(500);
        RefPtr<EndListener> listener = new EndListener;
        RefPtr<Subscription> listening = m.mirror->subscribeRefresh(listener);
        int& ended = listener->calls;
        m.mirror->attach(m.channel);
        REQUIRE(harness.runUntil([&] { return ended > 0; }, 5000));
        CHECK(m.mirror->loadFailed());
        CHECK(m.mirror->loadError() == "request timed out");
        CHECK_FALSE(m.mirror->isLoaded());
        CHECK(m.link.messageSwitch->pendingCount() == 0);

        m.mirror->attach(m.channel);
        REQUIRE(harness.runUntil([&] { return m.mirror->isLoaded(); }));
        CHECK(mirrorText<MirrorItem>(m.mirror) == serverTable(server));
        harness.runFor(600);
        CHECK(m.mirror->isLoaded());
        CHECK(ended == 1);
    }
}
