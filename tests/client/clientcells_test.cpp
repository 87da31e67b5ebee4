// The client's cells over members of test rows: addresses that show nothing
// while unset, device ids shown as names, and sorting by the member.

#include "client/framework/clientcells.h"

#include "base/ipaddress.h"
#include "common/mutableenum.h"

#include <doctest/doctest.h>

#include <string.h>

namespace {

struct Row : TestItem {
    Row(uint32_t id, uint32_t address, uint32_t device) : TestItem(id, "row"), address(address), device(device) {}
    uint32_t address;
    uint32_t device;
    uint32_t range[2] = {0, 0};
};

uint32_t addressOffset() {
    static Row probe(0, 0, 0);
    return uint32_t(reinterpret_cast<char*>(&probe.address) - reinterpret_cast<char*>(&probe));
}
uint32_t deviceOffset() {
    static Row probe(0, 0, 0);
    return uint32_t(reinterpret_cast<char*>(&probe.device) - reinterpret_cast<char*>(&probe));
}

uint32_t ip(const char* text) {
    uint32_t value = 0;
    REQUIRE(parseDottedIpv4(text, strlen(text), value));
    return value;
}

}  // namespace

TEST_CASE("Client cells: addresses show nothing while unset and sort by address") {
    RefPtr<ICellRenderer> cell = createIpAddressCell(addressOffset());
    RefPtr<Row> set = new Row(1, ip("10.0.0.9"), 0);
    RefPtr<Row> low = new Row(2, ip("9.255.0.1"), 0);
    RefPtr<Row> unset = new Row(3, 0, 0);
    CHECK(cell->getText(set.get()) == "10.0.0.9");
    CHECK(cell->getText(unset.get()).empty());
    CHECK(cell->less(low.get(), set.get()));
    CHECK_FALSE(cell->less(set.get(), low.get()));
    CHECK(cell->getMemberOffset() == addressOffset());
}

TEST_CASE("Client cells: a device id shows the device's name, an unknown id nothing") {
    RefPtr<MutableEnum> devices = new MutableEnum;
    devices->add(new TestItem(7, "core-router"));
    RefPtr<ICellRenderer> cell = createDeviceCell(deviceOffset(), devices.get());
    RefPtr<Row> known = new Row(1, 0, 7);
    RefPtr<Row> unknown = new Row(2, 0, BaseObject::noId);
    CHECK(cell->getText(known.get()) == "core-router");
    CHECK(cell->getText(unknown.get()).empty());
}
