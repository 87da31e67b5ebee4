// Random pushes against the protocol test server: its table plugin applies
// seeded random adds, changes, removals and moves, pushing each one, both
// between the pages of the first load and in batches afterwards; after the
// load and after every batch the mirror must show exactly the server's
// table (ids, every field, and the list order of an ordered type).

#include "../net/linkharness.h"
// After the harness: it brings winsock2.h, which must come before the C headers.
#include "../base/log_capture.h"

#include "base/log.h"
#include "common/amirror.h"
#include "common/mirrorfixtures.h"
#include "common/switchchannel.h"
#include "common/typedmirror.h"

#include <string>
#include <vector>

namespace {

const uint32_t mirrorRandomItemType = 40;
const uint32_t mirrorRandomOrderedType = 41;
const uint32_t batchCommand = 0x10001;
const unsigned everyPage = ~0u;

struct RandomRun {
    uint32_t seed;
    // Rows at the start, and page requests answered amid random pushes
    // (half as many before the page as after it; on top of those after the
    // subscribe reply); everyPage: all of them, for good.
    unsigned rows;
    unsigned pagesWithPushes;
    unsigned pushesPerPage;
    // Only these changes ("move" for a steady stream of moves); all kinds
    // when empty.
    const char* ops = "";
    // The server's page size in bytes (a row takes about 1,500), and TLS.
    unsigned pageBytes = 61440;
    bool tls = false;
};

// Rows of about 1,500 bytes (mostly the "pad" field, which the objects do
// not hold), so that a 61,440-byte page holds about 40.
const unsigned padBytes = 1400;

std::string mirrorRandomRowText(MirrorItem* item) {
    return std::to_string(item->id) + ":" + item->name.c_str() + ":" + std::to_string(item->count) + ":" +
           item->label.c_str();
}
std::string mirrorRandomRowText(OrderedItem* item) {
    return std::to_string(item->id) + ":" + item->name.c_str() + ":" + std::to_string(item->rank) + ":" +
           item->label.c_str();
}

template <class T>
std::string mirrorRandomMirrorText(AMirror* mirror) {
    std::string text;
    for (BaseObject* object = mirror->next(nullptr); object; object = mirror->next(object))
        text += (text.empty() ? "" : ";") + mirrorRandomRowText(static_cast<T*>(object));
    return text;
}

// The table as the server's last "table" record shows it. The record
// escapes nothing that the random texts use.
std::string mirrorRandomServerTable(const TestServerProcess& server) {
    std::vector<std::string> tables = server.records("table");
    REQUIRE(!tables.empty());
    std::string rows = recordValue(tables.back(), "rows");
    return rows.substr(1, rows.size() - 2);
}

std::string scenarioFor(const RandomRun& run, uint32_t type, bool ordered) {
    std::string number = ordered ? "rank" : "count";
    std::string random = "\"seed\": " + std::to_string(run.seed) + ", \"number\": \"" + number +
                         "\", \"text\": \"label\", \"padBytes\": " + std::to_string(padBytes);
    std::string steps = random;
    if (*run.ops)
        steps += std::string(", \"ops\": [\"") + run.ops + "\"]";
    std::string times = run.pagesWithPushes == everyPage ? "" : ", \"times\": " + std::to_string(run.pagesWithPushes);
    std::string typeText = std::to_string(type);
    std::string page = "{\"tablePage\": {\"maxBytes\": " + std::to_string(run.pageBytes) + "}}";
    return std::string(run.tls ? "{\"tls\": true, " : "{") + R"("plugins": ["mirrortable.py"],
  "onConnect": [{"table": {"type": )" + typeText + R"(, "ordered": )" + (ordered ? "true" : "false") +
           R"(, "summary": {"sys-name": "str", ")" + number + R"(": "u32", "label": "str"}}},
                {"tableFill": {"count": )" + std::to_string(run.rows) + R"(, "number": ")" + number +
           R"(", "text": "label", "textBytes": 6, "padBytes": )" + std::to_string(padBytes) + R"(}}],
  "handlers": [
    {"match": {"sys-cmd": 8, "sys-type": )" + typeText + R"(}, "actions": [{"reply": {}},
        {"tableRandom": {)" + steps + R"(, "count": )" + std::to_string(run.pushesPerPage) + R"(}}]},
    {"match": {"sys-cmd": 2, "sys-type": )" + typeText + R"(})" + times +
           R"(, "actions": [{"tableRandom": {)" + steps + R"(, "count": )" + std::to_string(run.pushesPerPage / 2) +
           R"(}}, )" + page + R"(, {"tableRandom": {)" + steps + R"(, "count": )" +
           std::to_string(run.pushesPerPage) + R"(}}]},
    {"match": {"sys-cmd": 2, "sys-type": )" + typeText + R"(}, "actions": [)" + page + R"(]},
    {"match": {"sys-cmd": )" + std::to_string(batchCommand) + R"(}, "actions": [
        {"tableRandom": {)" + random + R"(, "count": "count"}}, {"reply": {}}]}
  ]})";
}

template <class T>
void runRandom(const RandomRun& run, bool ordered, unsigned batches, unsigned batchSize) {
    uint32_t type = ordered ? mirrorRandomOrderedType : mirrorRandomItemType;
    // Moves for the unordered type are logged and ignored.
    LogCapture log(debugLog());
    LinkHarness harness;
    TestServerProcess server(scenarioFor(run, type, ordered));
    ClientLink link(server.port, run.tls);
    RefPtr<SwitchChannel> channel = new SwitchChannel(link.messageSwitch);
    RefPtr<TypedMirror<T>> mirror = new TypedMirror<T>(ordered);
    mirror->id = type;
    REQUIRE(mirror->isOrdered() == ordered);
    size_t heard = 0;
    RefPtr<Subscription> listening = mirror->enumeration()->subscribe([&heard](ListChange, BaseObject*) { ++heard; });
    mirror->attach(channel);
    REQUIRE(harness.runUntil([&] { return mirror->isLoaded() || mirror->loadFailed(); }, 20000));
    INFO("load error: " << std::string(mirror->loadError().c_str()));
    REQUIRE(mirror->isLoaded());
    INFO("reads: " << mirror->readCount());
    CHECK(mirror->readCount() <= 2);

    // A batch of random changes; its reply comes after its pushes, so the
    // mirror has had them all when the reply is in. The first, empty one
    // only waits for the pushes that followed the last page.
    auto batch = [&](unsigned count) {
        Message message;
        message.setU32("sys-cmd", batchCommand);
        message.setU32("count", count);
        bool replied = false;
        RefPtr<PendingReply> handle = link.messageSwitch->request(message, [&](const Message&) { replied = true; });
        REQUIRE(harness.runUntil([&] { return replied; }, 20000));
    };
    for (unsigned round = 0; round <= batches; ++round) {
        CAPTURE(round);
        batch(round == 0 ? 0 : batchSize);
        REQUIRE(mirrorRandomMirrorText<T>(mirror) == mirrorRandomServerTable(server));
        if (ordered) {
            size_t backwards = 0;
            for (BaseObject* object = mirror->prev(nullptr); object; object = mirror->prev(object))
                ++backwards;
            REQUIRE(backwards == mirror->size());
        }
    }
    // The ordered mirror never logs a refused move; the unordered one logs
    // each move the server sent it instead of telling its listeners.
    size_t refused = 0;
    for (size_t at = log.text().find("not an ordered mirror"); at != std::string::npos;
         at = log.text().find("not an ordered mirror", at + 1))
        ++refused;
    if (ordered)
        CHECK(refused == 0);
    // The load as a whole, then every push of the batches.
    CHECK(heard + refused >= 1 + batches * batchSize);
    listening = nullptr;
    mirror = nullptr;
    CHECK(link.messageSwitch->handlerCount() == 0);
}

// Empty, one-row and several-page tables; pushes after the subscribe reply
// and after none, some, or all pages of the first reads. With pushes after
// 60 pages an ordered mirror reads its pages many times over; seed 11 once
// showed a mixed order when the reads were capped.
const RandomRun runs[] = {
    {1, 150, 3, 4},   {2, 150, 9, 3},   {3, 0, 2, 5},     {4, 1, 1, 8},
    {5, 200, 6, 2},   {6, 90, 0, 6},    {7, 120, 4, 10},  {8, 60, 12, 1},
    {9, 150, 60, 2},  {10, 150, 60, 1}, {11, 127, 60, 6},
};

}  // namespace

TEST_CASE("Random pushes from the server keep an unordered mirror equal to its table") {
    for (const RandomRun& run : runs) {
        CAPTURE(run.seed);
        runRandom<MirrorItem>(run, false, 8, 40);
    }
}

TEST_CASE("Random pushes from the server keep an ordered mirror equal to its table, order included") {
    for (const RandomRun& run : runs) {
        CAPTURE(run.seed);
        runRandom<OrderedItem>(run, true, 8, 40);
    }
}

// The order changing at every page request, for as long as the mirror
// reads, after the first read as well: the load must end while the changes
// go on (in a few reads at most) and equal the table as it then is.
const RandomRun steadyRuns[] = {
    {21, 400, everyPage, 2, "move"}, {22, 150, everyPage, 1, "move"}, {23, 300, everyPage, 4, ""},
    {24, 41, everyPage, 3, "move"},  {25, 1, everyPage, 2, ""},       {26, 250, everyPage, 6, "move"},
};

TEST_CASE("A steady stream of order changes during the load leaves an ordered mirror exact") {
    for (const RandomRun& run : steadyRuns) {
        CAPTURE(run.seed);
        runRandom<OrderedItem>(run, true, 3, 40);
    }
}

// Small pages (two rows each) over TLS while the server moves objects in its
// order before every page: an object moved ahead of the read is met twice,
// and a page may hold only objects already read. Neither is a loop: the load
// must complete, in a few reads at most, and equal the table.
const RandomRun busyRuns[] = {
    {31, 300, everyPage, 2, "move", 3200, true}, {32, 200, everyPage, 4, "move", 3200, true},
    {33, 120, everyPage, 6, "move", 1600, true}, {34, 250, everyPage, 3, "", 3200, true},
};

TEST_CASE("Objects that move during a load of small pages over TLS are read again, and the load completes") {
    for (const RandomRun& run : busyRuns) {
        CAPTURE(run.seed);
        runRandom<OrderedItem>(run, true, 2, 40);
    }
}
