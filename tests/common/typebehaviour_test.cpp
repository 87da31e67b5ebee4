#include <doctest/doctest.h>

#include "base/clock.h"
#include "base/color.h"
#include "base/convertor.h"
#include "base/message.h"
#include "base/nvmessage.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/filetype.h"
#include "common/registertypes.h"
#include "common/routertypes.h"
#include "common/servicerow.h"
#include "common/snmprowtypes.h"
#include "common/torchrow.h"
#include "core/refptr.h"

#include <stdint.h>

namespace {

const uint32_t fixedNow = 1000000;

uint32_t fixedClock() {
    return fixedNow;
}

// Holds the wall clock at fixedNow while it lives.
struct FixedClock {
    ClockSource previous;
    FixedClock() : previous(setCurrentTimeSource(fixedClock)) {}
    ~FixedClock() { setCurrentTimeSource(previous); }
};

// Sends `from` the way the router does and reads it into `into`.
void passNv(BaseObject& from, BaseObject& into) {
    nv::message message;
    from.toNv(message);
    into.fromNv(message);
}

// Sends `from` as the server does (every property) and reads it into `into`.
void passMessage(BaseObject& from, BaseObject& into) {
    Message message;
    from.save(message, 0xFFFFFFFFu & ~0x30000000u);
    into.load(message, 0xFFFFFFFFu & ~0x30000000u);
}

uint32_t ipv4(unsigned a, unsigned b, unsigned c, unsigned d) {
    return uint32_t(a << 24 | b << 16 | c << 8 | d);
}

}  // namespace

TEST_CASE("a router file keeps only the last part of its path as the name") {
    registerTypes();
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"disk1/backups/daily.backup", "daily.backup"},
        {"flash/boot.npk", "boot.npk"},
        {"plain.rsc", "plain.rsc"},
        {"folder/", ""},
        {"/", ""},
        {"", ""},
    };
    for (const Case& test : cases) {
        CAPTURE(test.path);
        ZorvanixFile sent;
        sent.name = test.path;
        sent.size = 77;
        ZorvanixFile read;
        passNv(sent, read);
        CHECK(read.name == test.name);
        CHECK(read.size == 77u);
    }
}

TEST_CASE("a router interface's rate code sets its speed") {
    registerTypes();
    const uint64_t previous = 123456;
    struct Case {
        uint32_t rate;
        uint64_t speed;
    } cases[] = {
        {1, 10000000ull}, {2, 100000000ull}, {3, 1000000000ull}, {5, 10000000000ull},
        {0, previous},    {4, previous},     {6, previous},      {0xFFFFFFFFu, previous},
    };
    for (const Case& test : cases) {
        CAPTURE(test.rate);
        ZorvanixInterface sent;
        sent.rate = test.rate;
        sent.speedBps = previous;
        ZorvanixInterface read;
        passNv(sent, read);
        CHECK(read.rate == test.rate);
        CHECK(read.speedBps == test.speed);
    }
}

TEST_CASE("a router address fills in a missing network and broadcast address") {
    registerTypes();
    struct Case {
        uint32_t address, netmask, prefix, broad;
        uint32_t wantPrefix, wantBroad;
    } cases[] = {
        {ipv4(10, 1, 2, 3), ipv4(255, 255, 255, 0), 0, 0, ipv4(10, 1, 2, 0), ipv4(10, 1, 2, 255)},
        {ipv4(172, 16, 5, 9), ipv4(255, 255, 252, 0), 0, 0, ipv4(172, 16, 4, 0), ipv4(172, 16, 7, 255)},
        {ipv4(192, 168, 1, 1), ipv4(255, 255, 255, 255), 0, 0, ipv4(192, 168, 1, 1), ipv4(192, 168, 1, 1)},
        // Given values stay.
        {ipv4(10, 1, 2, 3), ipv4(255, 255, 255, 0), ipv4(10, 9, 9, 0), ipv4(10, 9, 9, 9), ipv4(10, 9, 9, 0),
         ipv4(10, 9, 9, 9)},
    };
    for (const Case& test : cases) {
        CAPTURE(test.address);
        for (int viaNv = 0; viaNv < 2; ++viaNv) {
            CAPTURE(viaNv);
            ZorvanixIP sent;
            sent.address.first = test.address;
            sent.address.second = test.netmask;
            sent.prefix = test.prefix;
            sent.broad = test.broad;
            ZorvanixIP read;
            if (viaNv)
                passNv(sent, read);
            else
                passMessage(sent, read);
            CHECK(read.address.first == test.address);
            CHECK(read.prefix == test.wantPrefix);
            CHECK(read.broad == test.wantBroad);
        }
    }
}

TEST_CASE("a router neighbour is named by its MAC address") {
    registerTypes();
    struct Case {
        vector<unsigned char> mac;
        const char* name;
    } cases[] = {
        {{0x00, 0x0C, 0x29, 0xAA, 0xBB, 0xCC}, "00:0C:29:AA:BB:CC"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "FF:FF:FF:FF:FF:FF"},
        {{0x01, 0x02}, "XX:XX:XX:XX:XX:XX"},
        {{}, "XX:XX:XX:XX:XX:XX"},
    };
    for (const Case& test : cases) {
        ZorvanixNeighbor sent;
        sent.name = "router name";
        sent.mac = test.mac;
        sent.identity = "core";
        ZorvanixNeighbor read;
        read.name = "old";
        passNv(sent, read);
        CHECK(read.name == test.name);
        CHECK(read.identity == "core");
    }
}

TEST_CASE("a service row works out its up and down times") {
    registerTypes();
    FixedClock clock;
    const uint32_t now = fixedNow;
    struct Case {
        uint32_t status, sinceChanged, prevUp, prevDown;
        uint32_t up, down;
    } cases[] = {
        {2, now - 100, now - 500, now - 900, 500, 800},   // down
        {3, now - 100, now - 500, now - 900, 500, 800},   // acked
        {1, now - 100, now - 500, now - 900, 400, 900},   // up
        {4, now - 100, now - 500, now - 900, 400, 900},   // unstable
        {0, now - 100, now - 500, now - 900, 500, 900},   // unknown
        {7, now - 100, now - 500, now - 900, 500, 900},
        // Time stamps after the time they are measured to (clock skew
        // between server and client) give 0, not a wrapped duration.
        {2, now - 100, now + 50, now, 0, 0},
        {1, now - 100, now, now + 50, 0, 0},
        {0, now, now + 1, now + 2, 0, 0},
    };
    for (const Case& test : cases) {
        CAPTURE(test.status);
        CAPTURE(test.prevUp);
        Service service;
        service.status = test.status;
        service.timeSinceChanged = test.sinceChanged;
        service.timePrevUp = test.prevUp;
        service.timePrevDown = test.prevDown;

        ServiceRow copied(service);
        CHECK(copied.timeUp == test.up);
        CHECK(copied.timeDown == test.down);

        ServiceRow loaded;
        passMessage(service, loaded);
        CHECK(loaded.status == test.status);
        CHECK(loaded.timeUp == test.up);
        CHECK(loaded.timeDown == test.down);
    }
}

TEST_CASE("a service row copy is a new object with fresh durations") {
    registerTypes();
    FixedClock clock;
    ServiceRow row;
    RefPtr<ServiceRow> held = new ServiceRow(row);
    held->status = 2;
    held->timePrevUp = fixedNow - 10;
    held->timeUp = 999;
    ServiceRow copy(*held);
    CHECK(copy.timeUp == 10u);
    RefPtr<ServiceRow> counted = new ServiceRow(copy);
    CHECK(counted->timeUp == 10u);
}

TEST_CASE("an SNMP interface is enabled exactly when its administrative status is up") {
    registerTypes();
    struct Case {
        uint32_t adminStatus;
        bool enabled;
    } cases[] = {{1, true}, {2, false}, {3, false}, {0, false}, {0xFFFFFFFFu, false}};
    for (const Case& test : cases) {
        CAPTURE(test.adminStatus);
        SnmpInterface row;
        row.adminStatus = test.adminStatus;
        CHECK(row.isEnabled() == test.enabled);
        row.setEnabled(!test.enabled);
        CHECK(row.adminStatus == test.adminStatus);
        CHECK(row.isEnabled() == test.enabled);
        CHECK(row.getTextColor() == Color(test.enabled ? Color::windowText : Color::grayText));
    }
}

TEST_CASE("a disabled router lease is shown greyed") {
    registerTypes();
    ZorvanixDhcpLease lease;
    CHECK(lease.isEnabled());
    lease.disabled = true;
    CHECK_FALSE(lease.isEnabled());
    CHECK(lease.getTextColor() == Color(Color::grayText));
    lease.setEnabled(true);
    CHECK_FALSE(lease.disabled);
}

TEST_CASE("a torch row totals both directions without wrapping") {
    registerTypes();
    struct Case {
        uint32_t txBytes, rxBytes, txPackets, rxPackets;
        uint64_t bytes, packets;
    } cases[] = {
        {100, 250, 3, 4, 350, 7},
        {0, 0, 0, 0, 0, 0},
        {0xFFFFFFFFu, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x100000000ull, 0x1FFFFFFFEull},
    };
    for (const Case& test : cases) {
        ZorvanixTorch sent;
        sent.txBytes = test.txBytes;
        sent.rxBytes = test.rxBytes;
        sent.txPackets = test.txPackets;
        sent.rxPackets = test.rxPackets;

        TorchRow copied(sent);
        CHECK(copied.totalBytes == test.bytes);
        CHECK(copied.totalPackets == test.packets);

        TorchRow viaMessage;
        passMessage(sent, viaMessage);
        CHECK(viaMessage.totalBytes == test.bytes);
        CHECK(viaMessage.totalPackets == test.packets);

        TorchRow viaNv;
        passNv(sent, viaNv);
        CHECK(viaNv.totalBytes == test.bytes);
        CHECK(viaNv.totalPackets == test.packets);
    }
}

TEST_CASE("copy-assignment copies the members but keeps the target's count and snapshot") {
    registerTypes();
    SUBCASE("service") {
        Service source;
        source.id = 5;
        source.name = "http";
        source.status = 2;
        source.notifyIDs.push_back(9);
        source.problemDescription = "timeout";
        RefPtr<Service> target = new Service;
        Message saved;
        target->save(saved, 0x20000000u | 0x1u);
        REQUIRE(target->changeSnapshot != nullptr);
        ChangeSnapshot* snapshot = target->changeSnapshot;
        *target = source;
        CHECK(target->id == 5u);
        CHECK(target->name == "http");
        CHECK(target->status == 2u);
        CHECK(target->notifyIDs.size() == 1u);
        CHECK(target->problemDescription == "timeout");
        CHECK(target->changeSnapshot == snapshot);
        CHECK(source.changeSnapshot == nullptr);
    }
    SUBCASE("snmp row") {
        SnmpInterface source;
        source.id = 8;
        source.name = "eth0";
        source.agentID = 3;
        source.addr = ipv4(10, 0, 0, 1);
        source.oid.push_back(1);
        source.updateTime = 77;
        source.adminStatus = 1;
        RefPtr<SnmpInterface> target = new SnmpInterface;
        *target = source;
        CHECK(target->id == 8u);
        CHECK(target->name == "eth0");
        CHECK(target->agentID == 3u);
        CHECK(target->addr == ipv4(10, 0, 0, 1));
        CHECK(target->oid.size() == 1u);
        CHECK(target->updateTime == 77u);
        CHECK(target->isEnabled());
    }
    SUBCASE("router object with its flag") {
        ZorvanixObject source;
        CHECK_FALSE(source.flag);
        source.id = 4;
        source.name = "ether1";
        source.deviceID = 10;
        source.oid = 11;
        source.sessionID = 12;
        source.flag = true;
        RefPtr<ZorvanixObject> target = new ZorvanixObject;
        RefPtr<ZorvanixObject> extra = target;
        *target = source;
        CHECK(target->id == 4u);
        CHECK(target->name == "ether1");
        CHECK(target->deviceID == 10u);
        CHECK(target->oid == 11u);
        CHECK(target->sessionID == 12u);
        CHECK(target->flag);
        extra = nullptr;  // the count was kept: the object is still alive
        CHECK(target->oid == 11u);
    }
}

TEST_CASE("the router object's flag is no property and does not travel") {
    registerTypes();
    ZorvanixObject sent;
    sent.flag = true;
    ZorvanixObject viaNv;
    passNv(sent, viaNv);
    CHECK_FALSE(viaNv.flag);
    ZorvanixObject viaMessage;
    passMessage(sent, viaMessage);
    CHECK_FALSE(viaMessage.flag);
}

TEST_CASE("a file's kind is named from the shared file-kind table") {
    registerTypes();
    ObjectInterface* iface = File::descriptor();
    REQUIRE(iface != nullptr);
    ObjectProperty* property = iface->findProperty("type");
    REQUIRE(property != nullptr);
    for (const MapEntry* row = fileTypeChoices; row->name; ++row) {
        uint32_t kind = uint32_t(row->id);
        CAPTURE(kind);
        CHECK(property->convertor->toString(&kind) == row->name);
    }
    uint32_t parsed = 0;
    property->convertor->fromString(&parsed, "mib");
    CHECK(parsed == FileType::mib);
}
