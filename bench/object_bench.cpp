// Speed of the object layer against the Message codec under it: 50,000
// device-sized objects (the 40 properties of a Device and a time) saved into
// messages and loaded back with masks 0x1 and 0x3, and a changed-only diff
// of all of them, beside the wire encode (flatten) and decode (unflatten)
// of the same messages. The goal: the object layer costs at most what the
// codec costs. Saving builds the same Message that decoding builds (one heap
// block per value), so save and load are set against decode; the round trip
// save + load is shown against encode + decode too.
// Run from an optimised build: tools/bench object_bench.

#include "base/baseobjecttype.h"
#include "base/message.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "common/timeconvertors.h"
#include "refptr.h"

#include <stdint.h>
#include <stdio.h>

#include <chrono>
#include <vector>

namespace {

const size_t objectCount = 50000;
volatile size_t sink;

ObjectInterface* benchDeviceInterface();

// The members of a Device, in its order and of its kinds.
class BenchDevice : public BaseObject {
public:
    BenchDevice()
        : lookup(0),
          lookupInterval(60),
          macLookup(1),
          user("admin"),
          secureMode(false),
          zorvanix(false),
          veskServer(false),
          typeID(noId),
          agentID(noId),
          snmpProfileID(noId),
          probeEnabled(true),
          probeInterval(0),
          probeTimeout(0),
          probeDownCount(0),
          notifyUse(false),
          status(0),
          servicesCount(0),
          servicesUnknown(0),
          servicesUp(0),
          servicesUnstable(0),
          servicesDown(0),
          servicesAcked(0),
          zorConnected(false),
          zorVersion(0),
          zorArch(noId),
          lastSeen(0) {}
    const char* getTypeName() const override { return "Bench Device"; }
    ObjectInterface* getObjectInterface() const override { return benchDeviceInterface(); }

    vector<uint32_t> addresses;
    vector<string> dnsNames;
    uint32_t lookup;
    uint32_t lookupInterval;
    vector<unsigned char> macs;
    uint32_t macLookup;
    string user;
    string pwd;
    string passwordCopy;
    bool secureMode;
    bool zorvanix;
    bool veskServer;
    uint32_t typeID;
    uint32_t agentID;
    uint32_t snmpProfileID;
    vector<uint32_t> netMapIDs;
    vector<uint32_t> netMapElementIDs;
    bool probeEnabled;
    uint32_t probeInterval;
    uint32_t probeTimeout;
    uint32_t probeDownCount;
    bool notifyUse;
    vector<uint32_t> notifyIDs;
    vector<uint32_t> parentIDs;
    string customField1;
    string customField2;
    string customField3;
    uint32_t status;
    uint32_t servicesCount;
    uint32_t servicesUnknown;
    uint32_t servicesUp;
    uint32_t servicesUnstable;
    uint32_t servicesDown;
    uint32_t servicesAcked;
    bool zorConnected;
    string zorStatus;
    uint32_t zorVersion;
    uint32_t zorArch;
    string zorBoard;
    string zorUpgradeStatus;
    uint32_t lastSeen;
};

BaseObject* createBenchDevice() {
    return new BenchDevice;
}

ObjectInterface* benchDeviceInterface() {
    static ObjectInterface* iface = nullptr;
    if (iface)
        return iface;
    typedef BenchDevice D;
    ObjectInterface* i = new ObjectInterface(createBenchDevice, registerBaseObjectType());
    i->addAddressListProperty("addresses", &D::addresses, 8000);
    i->addProperty("dnsNames", &D::dnsNames, 8001);
    i->addProperty("lookup", &D::lookup, 8002);
    i->addProperty("lookupInterval", &D::lookupInterval, 8003);
    i->addProperty("macs", &D::macs, 8004);
    i->addProperty("macLookup", &D::macLookup, 8005);
    i->addProperty("user", &D::user, 8006);
    i->addProperty("pwd", &D::pwd, 8007);
    i->addProperty("passwordCopy", &D::passwordCopy, 8008, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("secureMode", &D::secureMode, 8009);
    i->addProperty("zorvanix", &D::zorvanix, 8010);
    i->addProperty("veskServer", &D::veskServer, 8011);
    i->addIdProperty("typeID", &D::typeID, 8012);
    i->addIdProperty("agentID", &D::agentID, 8013);
    i->addIdProperty("snmpProfileID", &D::snmpProfileID, 8014);
    i->addProperty("netMapIDs", &D::netMapIDs, 8015, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("netMapElementIDs", &D::netMapElementIDs, 8016, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("probeEnabled", &D::probeEnabled, 8017);
    i->addProperty("probeInterval", &D::probeInterval, 8018);
    i->addProperty("probeTimeout", &D::probeTimeout, 8019);
    i->addProperty("probeDownCount", &D::probeDownCount, 8020);
    i->addProperty("notifyUse", &D::notifyUse, 8021);
    i->addProperty("notifyIDs", &D::notifyIDs, 8022);
    i->addProperty("parentIDs", &D::parentIDs, 8023);
    i->addProperty("customField1", &D::customField1, 8024);
    i->addProperty("customField2", &D::customField2, 8025);
    i->addProperty("customField3", &D::customField3, 8026);
    i->addProperty("status", &D::status, 8027, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("servicesCount", &D::servicesCount, 8028, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("servicesUnknown", &D::servicesUnknown, 8029, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("servicesUp", &D::servicesUp, 8030, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("servicesUnstable", &D::servicesUnstable, 8031, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("servicesDown", &D::servicesDown, 8032, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("servicesAcked", &D::servicesAcked, 8033, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("zorConnected", &D::zorConnected, 8034, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("zorStatus", &D::zorStatus, 8035, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("zorVersion", &D::zorVersion, 8036, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("zorArch", &D::zorArch, 8037, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("zorBoard", &D::zorBoard, 8038, -1, nullptr, nullptr, MASK_STATE);
    i->addProperty("zorUpgradeStatus", &D::zorUpgradeStatus, 8039, -1, nullptr, nullptr, MASK_STATE);
    // Named here, not left to the default, for the Winelib link: it scans
    // the libraries once in layer order, and the date convertor's file (with
    // the timers it reaches) must be pulled in before the base layer is.
    i->addProperty("lastSeen", &D::lastSeen, 8040, PROP_TIME, createPlainDateConvertor(), nullptr, MASK_STATE);
    iface = i;
    return iface;
}

// A device as a network of them looks: addresses, names, a few maps.
RefPtr<BenchDevice> makeDevice(uint32_t id) {
    RefPtr<BenchDevice> device = new BenchDevice;
    device->id = id;
    char name[32];
    snprintf(name, sizeof name, "switch-%u.site-%u", id, id % 97);
    device->name = name;
    device->addresses.push_back(0x0A000000u | id);
    device->dnsNames.push_back(name);
    device->macs = vector<unsigned char>{0x00, 0x0C, 0x42, uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id)};
    device->pwd = "secret";
    device->typeID = 3 + id % 5;
    device->snmpProfileID = 1;
    device->netMapIDs = vector<uint32_t>{1, 2 + id % 10};
    device->netMapElementIDs = vector<uint32_t>{100000 + id, 200000 + id};
    device->probeInterval = 30;
    device->parentIDs.push_back(id / 50);
    device->customField1 = "rack 4";
    device->status = 1 + id % 3;
    device->servicesCount = 4;
    device->servicesUp = 4;
    device->zorStatus = "connected";
    device->zorVersion = 0x07010000;
    device->zorBoard = "board-7";
    device->lastSeen = 1700000000 + id;
    return device;
}

typedef std::chrono::steady_clock Clock;

// Best of five runs of the whole pass, in nanoseconds per object.
template <class Setup, class Pass>
double nanosecondsPerObject(Setup setup, Pass pass) {
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        setup();
        Clock::time_point start = Clock::now();
        pass();
        double elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        if (elapsed < best)
            best = elapsed;
    }
    return best / double(objectCount);
}

void line(const char* what, double nanoseconds) {
    printf("  %-52s %8.0f ns/object %10.0f objects/s\n", what, nanoseconds, 1e9 / nanoseconds);
}

void measureMask(const std::vector<RefPtr<BenchDevice>>& devices, uint32_t mask) {
    std::vector<Message> messages(objectCount);
    std::vector<string> wires(objectCount);
    std::vector<RefPtr<BenchDevice>> targets(objectCount);
    auto nothing = [] {};

    double save = nanosecondsPerObject([&] { messages.assign(objectCount, Message()); },
        [&] {
            for (size_t i = 0; i < objectCount; ++i)
                devices[i]->save(messages[i], mask);
        });
    size_t bytes = 0;
    for (size_t i = 0; i < objectCount; ++i) {
        messages[i].flatten(wires[i]);
        bytes += wires[i].size();
    }
    std::vector<unsigned char> buffer(65536);
    double encode = nanosecondsPerObject(nothing, [&] {
        size_t total = 0;
        for (size_t i = 0; i < objectCount; ++i)
            total += size_t(messages[i].flatten(buffer.data(), buffer.size()));
        sink = total;
    });
    std::vector<Message> decoded(objectCount);
    double decode = nanosecondsPerObject([&] { decoded.assign(objectCount, Message()); },
        [&] {
            for (size_t i = 0; i < objectCount; ++i)
                decoded[i].unflatten(wires[i].begin(), wires[i].size());
        });
    double load = nanosecondsPerObject(
        [&] {
            for (size_t i = 0; i < objectCount; ++i)
                targets[i] = new BenchDevice;
        },
        [&] {
            for (size_t i = 0; i < objectCount; ++i)
                targets[i]->load(decoded[i], mask);
        });
    for (size_t i = 0; i < objectCount; i += 997)
        if (targets[i]->name != devices[i]->name || targets[i]->netMapIDs.size() != (mask & 2 ? 2u : 0u))
            printf("  LOAD MISMATCH at %zu\n", i);

    printf("mask 0x%x: %zu fields per message, %zu wire bytes per object\n", unsigned(mask), messages[0].size(),
        bytes / objectCount);
    line("save (object -> Message)", save);
    line("load (Message -> object)", load);
    line("codec: wire encode (flatten)", encode);
    line("codec: wire decode (unflatten)", decode);
    // Saving builds the same Message that decoding builds (one heap block
    // per value), so decode is the codec step it is measured against.
    printf("  save %.2f x decode (both build the Message), load %.2f x decode, save+load %.2f x encode+decode\n\n",
        save / decode, load / decode, (save + load) / (encode + decode));
}

void measureDiff(const std::vector<RefPtr<BenchDevice>>& devices) {
    std::vector<Message> messages(objectCount);
    double fullSave = nanosecondsPerObject([&] { messages.assign(objectCount, Message()); },
        [&] {
            for (size_t i = 0; i < objectCount; ++i)
                devices[i]->save(messages[i], MASK_CONFIG | MASK_STATE);
        });
    messages.assign(objectCount, Message());
    // Every object has its snapshot; each pass changes one setting and one
    // state value of every object and saves what changed.
    for (size_t i = 0; i < objectCount; ++i)
        devices[i]->save(messages[i], SAVE_CHANGED | MASK_CONFIG | MASK_STATE);
    uint32_t round = 0;
    double diff = nanosecondsPerObject(
        [&] {
            ++round;
            messages.assign(objectCount, Message());
            for (size_t i = 0; i < objectCount; ++i) {
                devices[i]->probeInterval = 30 + round;
                devices[i]->servicesUp = round;
            }
        },
        [&] {
            for (size_t i = 0; i < objectCount; ++i)
                devices[i]->save(messages[i], SAVE_CHANGED | MASK_CONFIG | MASK_STATE);
        });
    std::vector<unsigned char> buffer(65536);
    double encode = nanosecondsPerObject([] {},
        [&] {
            size_t total = 0;
            for (size_t i = 0; i < objectCount; ++i)
                total += size_t(messages[i].flatten(buffer.data(), buffer.size()));
            sink = total;
        });
    printf("changed-only diff (mask 0x20000003, 2 changed values): %zu fields per message\n", messages[0].size());
    line("changed-only save of every object", diff);
    line("codec: wire encode of the diff", encode);
    printf("  the diff %.2f x a full save of the same objects\n\n", diff / fullSave);
}

}  // namespace

int main() {
    printf("%zu objects of %zu properties\n\n", objectCount, benchDeviceInterface()->properties.size());
    std::vector<RefPtr<BenchDevice>> devices;
    devices.reserve(objectCount);
    for (uint32_t id = 0; id < objectCount; ++id)
        devices.push_back(makeDevice(id + 1));
    measureMask(devices, MASK_CONFIG);
    measureMask(devices, MASK_CONFIG | MASK_STATE);
    measureDiff(devices);
    return 0;
}
