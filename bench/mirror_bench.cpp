// Cost of a mirror on the client: the first load of 100,000 objects in
// pages of at most 61,440 bytes of wire form, a burst of 10,000 change
// pushes, and lookups by id and by name; set against the Message decode
// (unflatten) of the same pages, which the mirror needs anyway. The goal:
// the mirror adds at most twice the decode cost. Memory per object is the
// heap that the loaded mirror holds, divided by the objects.
// Run from an optimised build: tools/bench mirror_bench.

#include "base/baseobjecttype.h"
#include "base/message.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "common/mirrorchannel.h"
#include "common/typedmirror.h"
#include "core/indexedkey.h"
#include "core/refptr.h"

#include <stdint.h>
#include <stdio.h>

#include <chrono>
#include <random>
#include <vector>

#if defined(__GLIBC__) && !defined(_WIN32)
#include <malloc.h>
#define BENCH_HEAP 1
#endif

namespace {

const uint32_t objectCount = 100000;
const size_t pageBytes = 61440;
const uint32_t pushCount = 10000;
volatile size_t sink;

ObjectInterface* benchItemInterface();

// A small object type of the kind the mirrors hold in numbers.
class BenchItem : public BaseObject {
public:
    BenchItem() : address(0), enabled(true), status(0), parentID(noId) {}
    const char* getTypeName() const override { return "Bench Mirror Item"; }
    ObjectInterface* getObjectInterface() const override { return benchItemInterface(); }

    uint32_t address;
    bool enabled;
    uint32_t status;
    uint32_t parentID;
    string note;
};

RefPtr<BaseObject> createBenchItem() {
    return new BenchItem;
}

ObjectInterface* benchItemInterface() {
    static ObjectInterface* iface = nullptr;
    if (iface)
        return iface;
    iface = new ObjectInterface(createBenchItem, registerBaseObjectType());
    iface->addAddressProperty("address", &BenchItem::address, 95000);
    iface->addProperty("enabled", &BenchItem::enabled, 95001);
    iface->addProperty("status", &BenchItem::status, 95002, -1, nullptr, nullptr, 0x2);
    iface->addIdProperty("parentID", &BenchItem::parentID, 95003);
    iface->addProperty("note", &BenchItem::note, 95004);
    return iface;
}

// Answers nothing: the bench hands the replies to the mirror itself.
class SilentChannel : public MirrorChannel {
public:
    RefPtr<Request> request(Message&, const Callback&) override { return new Request; }
    RefPtr<Request> addTypeHandler(uint32_t, const Callback&) override { return new Request; }
};

Message objectMessage(uint32_t id, uint32_t status) {
    Message message;
    message.setU32("sys-id", id);
    char name[32];
    snprintf(name, sizeof name, "router-%u", id);
    message.setString("sys-name", name);
    message.setU32("address", 0x0A000000u + id);
    message.setBool("enabled", id % 7 != 0);
    message.setU32("status", status);
    message.setU32("parentID", id / 100);
    message.setString("note", id % 3 == 0 ? "edge" : "");
    return message;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t heapInUse() {
#ifdef BENCH_HEAP
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

}  // namespace

int main() {
    benchItemInterface();
    const uint32_t type = 77;

    // The pages, in wire form, as the server would send them.
    std::vector<string> pages;
    {
        Message page;
        size_t used = 64;
        unsigned n = 0;
        for (uint32_t id = 1; id <= objectCount; ++id) {
            string bytes;
            objectMessage(id, 1).flatten(bytes);
            size_t field = Message::wireFieldSize(indexedKey("message", n), bytes);
            if (used + field > pageBytes) {
                page.setU32("sys-nextID", id);
                string wire;
                page.flatten(wire);
                pages.push_back(wire);
                page = Message();
                used = 64;
                n = 0;
            }
            page.setMessage(indexedKey("message", n), objectMessage(id, 1));
            used += Message::wireFieldSize(indexedKey("message", n), bytes);
            ++n;
        }
        page.setU32("sys-nextID", BaseObject::noId);
        string wire;
        page.flatten(wire);
        pages.push_back(wire);
    }
    size_t largest = 0;
    for (const string& page : pages)
        largest = page.size() > largest ? page.size() : largest;

    // Decode alone.
    double decode = 1e9;
    for (int round = 0; round < 3; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (const string& page : pages) {
            Message decoded;
            decoded.unflatten(page.c_str(), page.size());
            sink = decoded.size();
        }
        double took = secondsSince(start);
        decode = took < decode ? took : decode;
    }

    // The mirror's own work on the decoded pages: nested messages, objects,
    // index.
    std::vector<Message> decoded(pages.size());
    for (size_t i = 0; i < pages.size(); ++i)
        decoded[i].unflatten(pages[i].c_str(), pages[i].size());
    // The nested object messages alone, as the mirror reads them.
    double nested = 1e9;
    for (int round = 0; round < 3; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (const Message& page : decoded)
            for (unsigned n = 0;; ++n) {
                Message object = page.getMessage(indexedKey("message", n));
                if (object.empty())
                    break;
                sink = object.size();
            }
        double took = secondsSince(start);
        nested = took < nested ? took : nested;
    }
    // Objects loaded from those messages, without the mirror.
    double loadOnly = 1e9;
    {
        std::vector<Message> objects;
        for (const Message& page : decoded)
            for (unsigned n = 0;; ++n) {
                Message object = page.getMessage(indexedKey("message", n));
                if (object.empty())
                    break;
                objects.push_back(object);
            }
        for (int round = 0; round < 3; ++round) {
            std::vector<RefPtr<BenchItem>> made;
            made.reserve(objects.size());
            auto start = std::chrono::steady_clock::now();
            for (const Message& object : objects) {
                RefPtr<BenchItem> item = new BenchItem;
                item->load(object, 3);
                made.push_back(item);
            }
            double took = secondsSince(start);
            loadOnly = took < loadOnly ? took : loadOnly;
        }
    }
    double load = 1e9;
    size_t heapPerObject = 0;
    RefPtr<TypedMirror<BenchItem>> mirror;
    RefPtr<SilentChannel> channel = new SilentChannel;
    for (int round = 0; round < 3; ++round) {
        mirror = nullptr;
        size_t heapBefore = heapInUse();
        mirror = new TypedMirror<BenchItem>(false);
        mirror->id = type;
        mirror->attach(channel);
        Message subscribed;
        subscribed.setU32("sys-cmd", 7);
        auto start = std::chrono::steady_clock::now();
        mirror->onSubscribed(subscribed);
        for (const Message& page : decoded)
            mirror->gotReply(page);
        double took = secondsSince(start);
        load = took < load ? took : load;
        heapPerObject = (heapInUse() - heapBefore) / objectCount;
    }
    if (!mirror->isLoaded() || mirror->size() != objectCount) {
        printf("load failed: %zu objects\n", mirror->size());
        return 1;
    }

    // A burst of change pushes, with one listener connected.
    std::mt19937 random(1);
    std::vector<Message> pushes;
    for (uint32_t i = 0; i < pushCount; ++i) {
        Message push = objectMessage(1 + random() % objectCount, 2);
        push.setU32("sys-cmd", 4);
        push.setU32("sys-type", type);
        string wire;
        push.flatten(wire);
        Message received;
        received.unflatten(wire.c_str(), wire.size());
        pushes.push_back(received);
    }
    size_t heard = 0;
    RefPtr<Subscription> connection = mirror->enumeration()->subscribe([&heard](ListChange, BaseObject*) { ++heard; });
    auto start = std::chrono::steady_clock::now();
    for (const Message& push : pushes)
        mirror->onPush(push);
    double burst = secondsSince(start);

    // Lookups.
    const int idLookups = 1000000;
    start = std::chrono::steady_clock::now();
    size_t found = 0;
    for (int i = 0; i < idLookups; ++i)
        found += mirror->get(1 + random() % objectCount) != nullptr;
    double byId = secondsSince(start);
    const int nameLookups = 200;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < nameLookups; ++i) {
        char name[32];
        snprintf(name, sizeof name, "router-%u", 1 + unsigned(random() % objectCount));
        found += mirror->findByName(name) != nullptr;
    }
    double byName = secondsSince(start);
    sink = found;

    printf("pages: %zu (largest %zu bytes), objects: %u\n", pages.size(), largest, objectCount);
    // The baseline is the whole decode of the pages: the page itself and
    // the nested object messages, which any reader of the pages must
    // decode. The mirror's own share is the rest of its load.
    double fullDecode = decode + nested;
    double own = load - nested;
    printf("decode of the pages:      %8.1f ns/object (page %.1f + nested objects %.1f)\n",
           fullDecode * 1e9 / objectCount, decode * 1e9 / objectCount, nested * 1e9 / objectCount);
    printf("mirror load (own share):  %8.1f ns/object (%.2fx decode; goal <= 2x)\n", own * 1e9 / objectCount,
           own / fullDecode);
    printf("  of which object load:   %8.1f ns/object (BaseObject::load, mask 3)\n", loadOnly * 1e9 / objectCount);
    printf("change push burst:        %8.1f ns/push (%u pushes, %zu heard)\n", burst * 1e9 / pushCount, pushCount,
           heard);
    printf("lookup by id:             %8.1f ns\n", byId * 1e9 / idLookups);
    printf("lookup by name (walk):    %8.1f us\n", byName * 1e6 / nameLookups);
#ifdef BENCH_HEAP
    printf("heap per loaded object:   %8zu bytes (object block %zu)\n", heapPerObject,
           platform::heapBlockSize(mirror->get(1)));
#endif
    (void)heapPerObject;
    return found == 0;
}
