// What the device views decide apart from their windows: the password that
// goes to the server, where the "Vesk" tab connects, when the router lists
// fetch again, the versions the upgrade menus offer, the service times and
// the device's history groups.

#include "client/views/chartslots.h"
#include "client/views/clientobjects.h"
#include "client/views/devicetabs.h"
#include "client/views/servicetimes.h"
#include "client/framework/versionchoices.h"
#include "common/amap.h"
#include "common/basetypes.h"
#include "common/registertypes.h"
#include "common/serverentry.h"

#include "base/message.h"
#include "base/propertytype.h"

#include <doctest/doctest.h>

namespace {

// What the device window sends when Ok or Apply stores the form.
Message sent(ClientDevice& device) {
    Message message;
    device.save(message, MASK_CONFIG);
    return message;
}

Message fromServer(const char* password) {
    ClientDevice server;
    server.name = "router";
    server.pwd = password;
    Message message;
    server.Device::save(message, MASK_CONFIG | MASK_STATE | MASK_SERVER);
    return message;
}

}  // namespace

TEST_CASE("a device password travels only when the user typed one") {
    registerTypes();
    ClientDevice device;
    CHECK(device.passwordCopy == "hidden-entry-x");
    device.load(fromServer("s3cret"), MASK_CONFIG | MASK_STATE | MASK_SERVER);
    CHECK(device.passwordCopy == "hidden-entry-x");

    SUBCASE("an untouched field sends no pwd at all") {
        Message message = sent(device);
        CHECK_FALSE(message.find("pwd") != nullptr);
        CHECK(message.getString("sys-name") == "router");
        // The placeholder is the field's, never a property the server sees.
        CHECK_FALSE(message.find("passwordCopy") != nullptr);
    }
    SUBCASE("a typed password is sent once, and the field shows the placeholder again") {
        device.passwordCopy = "n3w";
        device.passwordTyped = true;
        CHECK(sent(device).getString("pwd") == "n3w");
        CHECK(device.passwordCopy == "hidden-entry-x");
        CHECK_FALSE(device.passwordTyped);
        CHECK_FALSE(sent(device).find("pwd") != nullptr);
    }
    SUBCASE("a password that reads like the placeholder is a password too") {
        device.passwordCopy = "hidden-entry-x";
        device.passwordTyped = true;
        CHECK(sent(device).getString("pwd") == "hidden-entry-x");
    }
    SUBCASE("an emptied field sets an empty password") {
        device.passwordCopy = "";
        device.passwordTyped = true;
        Message message = sent(device);
        REQUIRE(message.find("pwd") != nullptr);
        CHECK(message.getString("pwd") == "");
    }
    SUBCASE("a load drops a typed password that was not sent") {
        device.passwordCopy = "typed";
        device.passwordTyped = true;
        device.load(fromServer("s3cret"), MASK_CONFIG | MASK_STATE | MASK_SERVER);
        CHECK(device.passwordCopy == "hidden-entry-x");
        CHECK_FALSE(sent(device).find("pwd") != nullptr);
    }
}

TEST_CASE("the Vesk tab connects only to a device marked as a server that has an address, securely") {
    Device device;
    device.user = "ops";
    device.pwd = "pw";
    device.addresses.push_back(0x0200007F);  // 127.0.0.2
    CHECK_FALSE(embeddedServerOf(device).wanted);
    device.veskServer = true;
    EmbeddedServer server = embeddedServerOf(device);
    CHECK(server.wanted);
    RefPtr<ServerEntry> entry = createEmbeddedServerEntry(server);
    CHECK(entry->address == "127.0.0.2");
    CHECK(entry->mode == ServerMode::secure);
    CHECK(entry->port == 2210);
    CHECK(entry->portSecure == 2211);
    CHECK(entry->username == "ops");
    CHECK(entry->password == "pw");
    CHECK_FALSE(entry->rememberPassword);

    // 0.0.0.0 would reach this machine's own server.
    device.addresses.clear();
    CHECK_FALSE(embeddedServerOf(device).wanted);
    device.addresses.push_back(0);
    CHECK_FALSE(embeddedServerOf(device).wanted);
}

TEST_CASE("a status push neither reconnects the Vesk tab nor refetches the router objects") {
    Device before;
    before.zorvanix = true;
    before.zorConnected = true;
    before.veskServer = true;
    before.addresses.push_back(0x0100000A);
    before.user = "admin";

    struct Case {
        const char* what;
        void (*change)(Device&);
        bool reconnect;
        bool refetch;
    };
    const Case cases[] = {
        {"status and counts", [](Device& d) { d.status = 3; d.servicesDown = 2; d.zorStatus = "busy"; }, false, false},
        {"name and custom field", [](Device& d) { d.name = "other"; d.customField1 = "x"; }, false, false},
        {"connection lost", [](Device& d) { d.zorConnected = false; }, false, false},
        {"address", [](Device& d) { d.addresses[0] = 0x0200000A; }, true, true},
        {"user", [](Device& d) { d.user = "root"; }, true, true},
        {"password", [](Device& d) { d.pwd = "changed"; }, true, true},
        {"secure mode", [](Device& d) { d.secureMode = true; }, false, true},
        {"no longer a router", [](Device& d) { d.zorvanix = false; }, false, false},
    };
    for (const Case& each : cases) {
        CAPTURE(each.what);
        Device after = before;
        each.change(after);
        CHECK((embeddedServerOf(before) != embeddedServerOf(after)) == each.reconnect);
        CHECK(routerObjectsStale(before, after) == each.refetch);
    }
    // A device that becomes a router, or whose connection comes up, fetches.
    Device plain = before;
    plain.zorvanix = false;
    CHECK(routerObjectsStale(plain, before));
    Device down = before;
    down.zorConnected = false;
    CHECK(routerObjectsStale(down, before));
}

TEST_CASE("the upgrade menus list each verID once and name it by its first version") {
    registerTypes();
    RefPtr<AMap> versions = new AMap;
    struct Row {
        uint32_t id;
        const char* name;
        uint32_t verID;
        uint32_t arch;
    };
    const Row rows[] = {{1, "6.48.6", 0x06300600, 10},
                        {2, "7.11.2", 0x070B0200, 10},
                        {3, "7.11.2 (mips)", 0x070B0200, 11},
                        {4, "7.12", 0x070C0000, 11}};
    for (const Row& row : rows) {
        RefPtr<Version> version = new Version;
        version->id = row.id;
        version->name = row.name;
        version->verID = row.verID;
        version->arch = row.arch;
        versions->insertObj(version);
    }
    vector<VersionChoice> all = versionChoices(versions->enumeration());
    REQUIRE(all.size() == 3);
    CHECK(all[1].verID == 0x070B0200);
    CHECK(all[1].name == "7.11.2");
    vector<VersionChoice> mips = versionChoices(versions->enumeration(), 11);
    REQUIRE(mips.size() == 2);
    CHECK(mips[0].name == "7.11.2 (mips)");
    CHECK(mips[1].verID == 0x070C0000);
    CHECK(versionChoices(versions->enumeration(), 12).empty());
    // The upgrade goes by the verID; an object id is not one.
    CHECK(hasVersion(versions->enumeration(), 0x070C0000));
    CHECK_FALSE(hasVersion(versions->enumeration(), 4));
    CHECK(versionChoices(nullptr).empty());
    versions->clear();
}

TEST_CASE("Time Up and Time Down show an age or a date by the service's status") {
    struct Case {
        uint32_t status;
        uint32_t Service::*up;
        bool upAge;
        uint32_t Service::*down;
        bool downAge;
    };
    const Case cases[] = {
        {0, &Service::timePrevUp, false, &Service::timePrevDown, false},
        {1, &Service::timeSinceChanged, true, &Service::timePrevDown, false},
        {2, &Service::timePrevUp, false, &Service::timeSinceChanged, true},
        {3, &Service::timePrevUp, false, &Service::timeSinceChanged, true},
        {4, &Service::timeSinceChanged, true, &Service::timePrevDown, false},
    };
    for (const Case& each : cases) {
        CAPTURE(each.status);
        CHECK(serviceTimeUp(each.status).member == each.up);
        CHECK(serviceTimeUp(each.status).age == each.upAge);
        CHECK(serviceTimeDown(each.status).member == each.down);
        CHECK(serviceTimeDown(each.status).age == each.downAge);
    }
}

TEST_CASE("a device's history has one group per unit of its services' data sources") {
    registerTypes();
    RefPtr<AMap> sources = new AMap;
    RefPtr<AMap> services = new AMap;
    const char* units[] = {"ms", "%", "ms"};
    for (uint32_t index = 0; index < 3; ++index) {
        RefPtr<DataSource> source = new DataSource;
        source->id = 100 + index;
        source->unit = units[index];
        sources->insertObj(source);
    }
    struct Row {
        uint32_t device;
        uint32_t source;
    };
    // Another device's, one without a source, a source used twice, one not
    // in the mirror.
    const Row rows[] = {{1, 100}, {2, 101}, {1, 0xFFFFFFFF}, {1, 101}, {1, 102}, {1, 100}, {1, 999}};
    uint32_t id = 1;
    for (const Row& row : rows) {
        RefPtr<Service> service = new Service;
        service->id = id++;
        service->deviceID = row.device;
        service->dataSourceID = row.source;
        services->insertObj(service);
    }
    vector<HistoryGroup> groups = deviceHistoryGroups(services->enumeration(), sources->enumeration(), 1);
    REQUIRE(groups.size() == 2);
    CHECK(groups[0].unit == "ms");
    CHECK(groups[0].sourceIds == vector<uint32_t>{100, 102});
    CHECK(groups[1].unit == "%");
    CHECK(groups[1].sourceIds == vector<uint32_t>{101});
    CHECK(deviceHistoryGroups(services->enumeration(), sources->enumeration(), 7).empty());
    services->clear();
    sources->clear();
}
