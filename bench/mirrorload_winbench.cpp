// Winelib only: a mirror over the whole client stack (switch, messenger,
// plain connection, medium) against the protocol test server, whose table
// plugin makes 100,000 rows by formula and serves them in pages of at most
// 61,440 bytes of wire form:
//   - the first load, from the subscribe to the last page;
//   - a burst of 10,000 change pushes, one listener connected;
//   - lookups by id and by name;
//   - an ordered type loading under a steady stream of order changes that
//     goes on while the mirror reads (5,000 rows, a move every 100 ms;
//     20,000 rows, 50 random changes a second): the reads, the page
//     requests and the time until the mirror is loaded. The stream stops
//     after two minutes, so a mirror that cannot finish under it shows how
//     long it waited for the stream to end.
// The Python server takes most of the wall time, so the figures are CPU
// time of this process. The load is set against the Message decode of the
// same pages (the page and its nested object messages, which any reader of
// the pages pays); the mirror's own share is its work on the decoded pages,
// replayed into a fresh mirror (goal: at most twice the decode). Memory per
// object is the heap that the loaded mirror holds, divided by the objects.

#include <winsock2.h>
#include <windows.h>

#include "base/baseobjecttype.h"
#include "base/handlemanager.h"
#include "base/message.h"
#include "base/objectinterface.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/switchchannel.h"
#include "common/typedmirror.h"
#include "core/indexedkey.h"
#include "core/platform/platform.h"
#include "net/medium.h"
#include "net/messageswitch.h"
#include "net/plainconnection.h"
#include "net/veskmessenger.h"

#include <malloc.h>
#include <signal.h>
#include <stdio.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>

#include "benchloop.h"
#include "benchserver.h"
#include <vector>

namespace {

const uint32_t objectCount = 100000;
const uint32_t pushCount = 10000;
const uint32_t rowType = 60;
const uint32_t burstCommand = 0x10001;
volatile size_t sink;

ObjectInterface* benchRowInterface();

// The rows the server makes: a name, a number and a short text.
class BenchRow : public BaseObject {
public:
    BenchRow() : count(0) {}
    const char* getTypeName() const override { return "Bench Load Row"; }
    ObjectInterface* getObjectInterface() const override { return benchRowInterface(); }

    uint32_t count;
    string label;
};

RefPtr<BaseObject> createBenchRow() {
    return new BenchRow;
}

ObjectInterface* benchRowInterface() {
    static ObjectInterface* iface = nullptr;
    if (iface)
        return iface;
    iface = new ObjectInterface(createBenchRow, registerBaseObjectType());
    iface->addProperty("count", &BenchRow::count, 96000);
    iface->addProperty("label", &BenchRow::label, 96001);
    return iface;
}

size_t heapInUse() {
    return mallinfo2().uordblks;
}

std::string serverScenario() {
    std::string type = std::to_string(rowType);
    std::string scenario = R"({"plugins": ["mirrortable.py"], "connections": 1,
  "onConnect": [{"table": {"type": )" + type + R"(, "summary": {}}},
            {"tableFill": {"count": )" + std::to_string(objectCount) +
                           R"(, "textBytes": 40, "record": false}}],
  "handlers": [
{"match": {"sys-cmd": 8, "sys-type": )" + type + R"(}, "actions": [{"reply": {}}]},
{"match": {"sys-cmd": 2, "sys-type": )" + type + R"(}, "actions": [{"tablePage": {"maxBytes": 61440}}]},
{"match": {"sys-cmd": )" + std::to_string(burstCommand) + R"(}, "actions": [
    {"tableRandom": {"seed": 1, "count": )" + std::to_string(pushCount) +
                           R"(, "ops": ["change"], "record": false}}, {"reply": {}}]}
  ]})";
    return scenario;
}

struct ServerProcess : BenchServer {
    ServerProcess() : BenchServer(serverScenario(), "mirrorload_winbench", 600) {}
};

// Hands the mirror's requests to the switch and keeps a copy of every page
// reply, for the decode measurements after the load.
class RecordingChannel : public MirrorChannel {
public:
    explicit RecordingChannel(MirrorChannel* inner) : inner(inner) {}
    RefPtr<Request> request(Message& message, const Callback& callback) override {
        Callback forward = callback;
        std::vector<string>* kept = &pages;
        bool page = message.getU32("sys-cmd", 0) == AMirror::commandGetAll;
        return inner->request(message, [forward, kept, page](const Message& reply) {
            if (page) {
                string wire;
                reply.flatten(wire);
                kept->push_back(wire);
            }
            forward(reply);
        });
    }
    RefPtr<Request> addTypeHandler(uint32_t type, const Callback& callback) override {
        Callback forward = callback;
        std::vector<Message>* kept = &pushes;
        return inner->addTypeHandler(type, [forward, kept](const Message& push) {
            if (push.getU32("sys-cmd", 0) == AMirror::commandChange)
                kept->push_back(push);
            forward(push);
        });
    }

    RefPtr<MirrorChannel> inner;
    std::vector<string> pages;
    std::vector<Message> pushes;
};

// Answers nothing: the replay hands the pages to the mirror itself.
class SilentChannel : public MirrorChannel {
public:
    RefPtr<Request> request(Message&, const Callback&) override { return new Request; }
    RefPtr<Request> addTypeHandler(uint32_t, const Callback&) override { return new Request; }
};

ObjectInterface* benchOrderedRowInterface();

// The rows of the ordered type: an OrderObject with the same fields.
class BenchOrderedRow : public OrderObject {
public:
    BenchOrderedRow() : count(0) {}
    const char* getTypeName() const override { return "Bench Load Ordered Row"; }
    ObjectInterface* getObjectInterface() const override { return benchOrderedRowInterface(); }

    uint32_t count;
    string label;
};

RefPtr<BaseObject> createBenchOrderedRow() {
    return new BenchOrderedRow;
}

ObjectInterface* benchOrderedRowInterface() {
    static ObjectInterface* iface = nullptr;
    if (iface)
        return iface;
    registerBaseObjectType();
    iface = new ObjectInterface(createBenchOrderedRow, registerType<OrderObject>());
    iface->addProperty("count", &BenchOrderedRow::count, 96100);
    iface->addProperty("label", &BenchOrderedRow::label, 96101);
    return iface;
}

// Counts the page requests and the pushes that go through it.
class CountingChannel : public MirrorChannel {
public:
    explicit CountingChannel(MirrorChannel* inner) : inner(inner), pageRequests(0), pushes(0) {}
    RefPtr<Request> request(Message& message, const Callback& callback) override {
        if (message.getU32("sys-cmd", 0) == AMirror::commandGetAll)
            ++pageRequests;
        return inner->request(message, callback);
    }
    RefPtr<Request> addTypeHandler(uint32_t type, const Callback& callback) override {
        Callback forward = callback;
        size_t* counted = &pushes;
        return inner->addTypeHandler(type, [forward, counted](const Message& push) {
            ++*counted;
            forward(push);
        });
    }

    RefPtr<MirrorChannel> inner;
    size_t pageRequests;
    size_t pushes;
};

const uint32_t orderedType = 61;
const unsigned streamSeconds = 120;

// One load of an ordered type under a steady stream of random changes
// (ops: a JSON list of kinds), every intervalMs from the subscribe on; no
// stream with 0.
bool steadyLoad(uint32_t rows, unsigned intervalMs, const char* ops, const char* what) {
    std::string type = std::to_string(orderedType);
    std::string stream;
    if (intervalMs)
        stream = R"(, {"tableSteady": {"seed": 5, "intervalMs": )" + std::to_string(intervalMs) + R"(, "ops": )" +
                 ops + R"(, "durationMs": )" + std::to_string(streamSeconds * 1000) + "}}";
    std::string scenario = R"({"plugins": ["mirrortable.py"], "connections": 1,
  "onConnect": [{"table": {"type": )" + type + R"(, "ordered": true, "summary": {}}},
            {"tableFill": {"count": )" + std::to_string(rows) + R"(, "textBytes": 400, "record": false}}],
  "handlers": [
{"match": {"sys-cmd": 8, "sys-type": )" + type + R"(}, "actions": [{"reply": {}})" + stream + R"(]},
{"match": {"sys-cmd": 2, "sys-type": )" + type + R"(}, "actions": [{"tablePage": {"maxBytes": 61440}}]}
  ]})";
    BenchServer server(scenario, "mirrorload_winbench_ordered", 600);
    if (!server.port) {
        printf("the test server did not start\n");
        return false;
    }
    RefPtr<Medium> medium = new Medium;
    RefPtr<Connection> connection = createPlainConnection(medium);
    RefPtr<VeskMessenger> messenger = new VeskMessenger(connection);
    RefPtr<MessageSwitch> messageSwitch = new MessageSwitch(messenger);
    medium->connect(htonl(INADDR_LOOPBACK), server.port);
    RefPtr<CountingChannel> channel = new CountingChannel(new SwitchChannel(messageSwitch));
    RefPtr<TypedMirror<BenchOrderedRow>> mirror = new TypedMirror<BenchOrderedRow>(true);
    mirror->id = orderedType;
    double wallStart = wallSeconds();
    double cpuStart = cpuSeconds();
    mirror->attach(channel);
    bool done = runUntil([&] { return mirror->isLoaded() || mirror->loadFailed(); }, (streamSeconds + 180) * 1000);
    double wall = wallSeconds() - wallStart;
    double cpu = cpuSeconds() - cpuStart;
    size_t backwards = 0;
    for (BaseObject* object = mirror->prev(nullptr); object; object = mirror->prev(object))
        ++backwards;
    bool whole = done && mirror->isLoaded() && backwards == mirror->size();
    printf("%-30s %5u rows: %s in %6.2f s wall (%.2f s CPU), %u reads, %zu page requests, %zu pushes%s\n", what,
           rows, whole ? "loaded" : "NOT LOADED", wall, cpu, mirror->readCount(), channel->pageRequests,
           channel->pushes, wall > streamSeconds ? " (after the stream had stopped)" : "");
    mirror = nullptr;
    channel = nullptr;
    messageSwitch = nullptr;
    messenger = nullptr;
    connection = nullptr;
    medium = nullptr;
    return whole;
}


}  // namespace

int main() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    ProcessGlobals* globals = new ProcessGlobals;
    benchRowInterface();

    ServerProcess server;
    if (!server.port) {
        printf("the test server did not start\n");
        return 1;
    }
    RefPtr<Medium> medium = new Medium;
    RefPtr<Connection> connection = createPlainConnection(medium);
    RefPtr<VeskMessenger> messenger = new VeskMessenger(connection);
    RefPtr<MessageSwitch> messageSwitch = new MessageSwitch(messenger);
    medium->connect(htonl(INADDR_LOOPBACK), server.port);
    RefPtr<RecordingChannel> channel = new RecordingChannel(new SwitchChannel(messageSwitch));

    // The first load over the link.
    RefPtr<TypedMirror<BenchRow>> mirror = new TypedMirror<BenchRow>(false);
    mirror->id = rowType;
    double wallStart = wallSeconds();
    double cpuStart = cpuSeconds();
    mirror->attach(channel);
    if (!runUntil([&] { return mirror->isLoaded() || mirror->loadFailed(); }, 300000) || !mirror->isLoaded()) {
        printf("load failed: %zu objects\n", mirror->size());
        return 1;
    }
    double loadCpu = cpuSeconds() - cpuStart;
    double loadWall = wallSeconds() - wallStart;
    if (mirror->size() != objectCount) {
        printf("loaded %zu objects, not %u\n", mirror->size(), objectCount);
        return 1;
    }
    size_t largest = 0, bytes = 0;
    for (const string& page : channel->pages) {
        largest = page.size() > largest ? page.size() : largest;
        bytes += page.size();
    }

    // The burst: one request, answered after the pushes. This process
    // sleeps while it waits for the server, so its CPU time is its own work.
    size_t heard = 0;
    RefPtr<Subscription> listening =
        mirror->enumeration()->subscribe([&heard](ListChange, BaseObject*) { ++heard; });
    int replies = 0;
    Message burst;
    burst.setU32("sys-cmd", burstCommand);
    double burstWallStart = wallSeconds();
    double burstCpuStart = cpuSeconds();
    RefPtr<PendingReply> burstReply = messageSwitch->request(burst, [&replies](const Message&) { ++replies; });
    runUntil([&] { return replies >= 1; }, 300000);
    double burstCpu = cpuSeconds() - burstCpuStart;
    double burstWall = wallSeconds() - burstWallStart;

    // Lookups.
    std::mt19937 random(1);
    const int idLookups = 1000000;
    double start = cpuSeconds();
    size_t found = 0;
    for (int i = 0; i < idLookups; ++i)
        found += mirror->get(1 + random() % objectCount) != nullptr;
    double byId = cpuSeconds() - start;
    const int nameLookups = 200;
    start = cpuSeconds();
    for (int i = 0; i < nameLookups; ++i) {
        char name[32];
        snprintf(name, sizeof name, "item-%u", 1 + unsigned(random() % objectCount));
        found += mirror->findByName(name) != nullptr;
    }
    double byName = cpuSeconds() - start;
    sink = found;

    // The decode of the same pages: the page, then its nested objects.
    double decode = 1e9, nested = 1e9;
    std::vector<Message> decoded(channel->pages.size());
    for (int round = 0; round < 3; ++round) {
        start = cpuSeconds();
        for (size_t i = 0; i < channel->pages.size(); ++i)
            decoded[i].unflatten(channel->pages[i].c_str(), channel->pages[i].size());
        double took = cpuSeconds() - start;
        decode = took < decode ? took : decode;
        start = cpuSeconds();
        for (const Message& page : decoded)
            for (unsigned n = 0;; ++n) {
                Message object = page.getMessage(indexedKey("message", n));
                if (object.empty())
                    break;
                sink = object.size();
            }
        took = cpuSeconds() - start;
        nested = took < nested ? took : nested;
    }
    // The mirror's work on those decoded pages, in a fresh mirror, and on
    // the pushes of the burst.
    double replay = 1e9, pushReplay = 1e9;
    RefPtr<SilentChannel> silent = new SilentChannel;
    for (int round = 0; round < 3; ++round) {
        RefPtr<TypedMirror<BenchRow>> fresh = new TypedMirror<BenchRow>(false);
        fresh->id = rowType;
        fresh->attach(silent);
        Message subscribed;
        subscribed.setU32("sys-cmd", AMirror::commandReply);
        start = cpuSeconds();
        fresh->onSubscribed(subscribed);
        for (const Message& page : decoded)
            fresh->gotReply(page);
        double took = cpuSeconds() - start;
        replay = took < replay ? took : replay;
        if (!fresh->isLoaded() || fresh->size() != objectCount) {
            printf("replay failed\n");
            return 1;
        }
        size_t changes = 0;
        RefPtr<Subscription> counting =
            fresh->enumeration()->subscribe([&changes](ListChange, BaseObject*) { ++changes; });
        start = cpuSeconds();
        for (const Message& push : channel->pushes)
            fresh->onPush(push);
        took = cpuSeconds() - start;
        pushReplay = took < pushReplay ? took : pushReplay;
        sink = changes;
    }

    double fullDecode = decode + nested;
    double own = replay - nested;
    printf("pages: %zu (largest %zu bytes, %.1f MB), objects: %u\n", channel->pages.size(), largest,
           double(bytes) / 1e6, objectCount);
    printf("first load over the link:  %8.1f us CPU/object (%.2f s CPU, %.2f s wall with the Python server)\n",
           loadCpu * 1e6 / objectCount, loadCpu, loadWall);
    printf("decode of the pages:       %8.1f ns/object (page %.1f + nested objects %.1f)\n",
           fullDecode * 1e9 / objectCount, decode * 1e9 / objectCount, nested * 1e9 / objectCount);
    printf("mirror load (own share):   %8.1f ns/object (%.2fx decode; goal <= 2x)\n", own * 1e9 / objectCount,
           own / fullDecode);
    printf("change push burst:         %8.1f us CPU/push over the link (%u pushes, %zu heard; %.2f s wall)\n",
           burstCpu * 1e6 / pushCount, pushCount, heard, burstWall);
    printf("  of which the mirror:     %8.1f ns/push (decoded pushes replayed, one listener)\n",
           pushReplay * 1e9 / double(channel->pushes.size() ? channel->pushes.size() : 1));
    printf("lookup by id:              %8.1f ns\n", byId * 1e9 / idLookups);
    printf("lookup by name (walk):     %8.1f us\n", byName * 1e6 / nameLookups);
    size_t block = platform::heapBlockSize(mirror->get(1));

    // What the mirror holds is what its release gives back.
    listening = nullptr;
    burstReply = nullptr;
    size_t heapWith = heapInUse();
    mirror = nullptr;
    size_t heapPerObject = (heapWith - heapInUse()) / objectCount;
    printf("heap per loaded object:    %8zu bytes (object block %zu)\n", heapPerObject, block);

    channel = nullptr;
    messageSwitch = nullptr;
    messenger = nullptr;
    connection = nullptr;
    medium = nullptr;

    // Ordered loads under a steady stream of changes.
    benchOrderedRowInterface();
    const char* allKinds = R"(["add", "change", "remove", "move"])";
    bool ordered = steadyLoad(5000, 0, "", "ordered, quiet:");
    ordered = steadyLoad(5000, 100, R"(["move"])", "ordered, a move every 100 ms:") && ordered;
    ordered = steadyLoad(20000, 0, "", "ordered, quiet:") && ordered;
    ordered = steadyLoad(20000, 20, allKinds, "ordered, 50 changes a second:") && ordered;

    delete globals;
    WSACleanup();
    return found == 0 || !ordered;
}
