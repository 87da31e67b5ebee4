// The client's cells over members of test rows: addresses that show nothing
// while unset, device ids shown as names, and sorting by the member.

#include "client/framework/clientcells.h"

#include "base/configview.h"
#include "base/ipaddress.h"
#include "base/macvendornames.h"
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

namespace {

class FixedConfig : public ConfigView {
public:
    bool resolve = true;
    uint32_t getServerTime() override { return 0; }
    uint32_t getServerLocalTime() override { return 0; }
    uint32_t toServerLocalTime(uint32_t utc) override { return utc; }
    uint32_t fromServerLocalTime(uint32_t local) override { return local; }
    bool resolveMacAddressManufacturer() override { return resolve; }
};

string xeroxOnly(uint32_t prefix) {
    return prefix == 0x000001 ? string("XEROX CORPORATION") : string();
}

struct VendorTable {
    MacVendorLookup old;
    VendorTable() : old(setMacVendorLookup(&xeroxOnly)) {}
    ~VendorTable() { setMacVendorLookup(old); }
};

struct AddressRow : TestItem {
    AddressRow() : TestItem(1, "row") {}
    vector<unsigned char> mac;
    vector<unsigned char> phys;
    vector<uint32_t> addresses;
    string pattern;
};

template <class Member>
uint32_t offsetIn(Member AddressRow::*member) {
    static AddressRow probe;
    return uint32_t(reinterpret_cast<char*>(&(probe.*member)) - reinterpret_cast<char*>(&probe));
}

vector<unsigned char> bytes(std::initializer_list<unsigned char> list) {
    vector<unsigned char> result;
    for (unsigned char byte : list)
        result.push_back(byte);
    return result;
}

}  // namespace

TEST_CASE("Client cells: MAC and physical addresses with their maker, as the configuration asks") {
    VendorTable table;
    RefPtr<FixedConfig> config = new FixedConfig;
    RefPtr<ICellRenderer> macCell = createMacAddressCell(offsetIn(&AddressRow::mac), config.get());
    RefPtr<ICellRenderer> physCell = createPhysAddressCell(offsetIn(&AddressRow::phys), config.get());
    struct Case {
        vector<unsigned char> value;
        bool resolve;
        const char* physText;
        const char* physTooltip;
    } cases[] = {
        {bytes({0x00, 0x00, 0x01, 0xAA, 0xBB, 0xCC}), true, "XEROXCORPO:AA:BB:CC",
         "00:00:01:AA:BB:CC - XEROX CORPORATION"},
        {bytes({0x00, 0x00, 0x01, 0xAA, 0xBB, 0xCC}), false, "00:00:01:AA:BB:CC",
         "00:00:01:AA:BB:CC - XEROX CORPORATION"},
        // A maker nobody knows, and an address that is not six bytes long.
        {bytes({0x00, 0x0C, 0x29, 0x01, 0x02, 0x03}), true, "00:0C:29:01:02:03", "00:0C:29:01:02:03 - "},
        {bytes({0x00, 0x00, 0x01}), true, "00:00:01", "00:00:01 - "},
    };
    for (const Case& c : cases) {
        CAPTURE(c.physText);
        config->resolve = c.resolve;
        RefPtr<AddressRow> row = new AddressRow;
        row->phys = c.value;
        CHECK(physCell->getText(row.get()) == c.physText);
        CHECK(physCell->getTooltipText(row.get()) == c.physTooltip);
        if (c.value.size() == 6) {
            row->mac = c.value;
            CHECK(macCell->getTooltipText(row.get()) == c.physTooltip);
        }
    }
    // Unset: nothing shown.
    RefPtr<AddressRow> empty = new AddressRow;
    CHECK(physCell->getText(empty.get()).empty());
    CHECK(physCell->getMemberOffset() == offsetIn(&AddressRow::phys));
}

TEST_CASE("Client cells: address lists joined by commas, regular expressions as written") {
    RefPtr<ICellRenderer> listCell = createIpListCell(offsetIn(&AddressRow::addresses));
    RefPtr<ICellRenderer> regexCell = createRegexCell(offsetIn(&AddressRow::pattern));
    RefPtr<AddressRow> two = new AddressRow;
    two->addresses.push_back(ip("10.0.0.1"));
    two->addresses.push_back(ip("192.168.88.1"));
    two->pattern = "^eth[0-9]+$";
    RefPtr<AddressRow> one = new AddressRow;
    one->addresses.push_back(ip("10.0.0.2"));
    RefPtr<AddressRow> none = new AddressRow;
    CHECK(listCell->getText(two.get()) == "10.0.0.1, 192.168.88.1");
    CHECK(listCell->getTooltipText(two.get()) == "10.0.0.1, 192.168.88.1");
    CHECK(listCell->getText(none.get()).empty());
    CHECK(listCell->less(two.get(), one.get()));
    CHECK(regexCell->getText(two.get()) == "^eth[0-9]+$");
    CHECK(regexCell->getText(none.get()).empty());
}
