// Address texts and convertors: IPv4 addresses, netmasks, networks and
// ranges, MAC and physical addresses and their vendor forms.

#include "base/addressconvertors.h"
#include "base/addresstext.h"
#include "base/configview.h"
#include "base/macvendornames.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <doctest/doctest.h>

#include <stdint.h>
#include <string.h>

namespace {

uint32_t ip(unsigned a, unsigned b, unsigned c, unsigned d) {
    unsigned char bytes[4] = {(unsigned char)a, (unsigned char)b, (unsigned char)c, (unsigned char)d};
    uint32_t address;
    memcpy(&address, bytes, 4);
    return address;
}

class FixedConfig : public ConfigView {
public:
    bool resolve = true;
    uint32_t getServerTime() override { return 0; }
    uint32_t getServerLocalTime() override { return 0; }
    uint32_t toServerLocalTime(uint32_t utc) override { return utc; }
    uint32_t fromServerLocalTime(uint32_t local) override { return local; }
    bool resolveMacAddressManufacturer() override { return resolve; }
};

string vendors(uint32_t prefix) {
    if (prefix == 0x000001)
        return "XEROX CORPORATION";
    if (prefix == 0x00000C)
        return "Cisco Systems, Inc";
    if (prefix == 0x000002)
        return "   ";
    return string();
}

// Installs the vendor table for one test.
struct VendorTable {
    MacVendorLookup old;
    VendorTable() : old(setMacVendorLookup(&vendors)) {}
    ~VendorTable() { setMacVendorLookup(old); }
};

}  // namespace

TEST_CASE("reading IPv4 addresses") {
    struct Case {
        const char* text;
        bool valid;
        uint32_t address;
    } cases[] = {
        {"10.0.0.1", true, ip(10, 0, 0, 1)},
        {"10.1", true, ip(10, 0, 0, 1)},
        {"10.1.2", true, ip(10, 1, 0, 2)},
        {"7", true, ip(0, 0, 0, 7)},
        {"0x0a.0.0.1", true, ip(10, 0, 0, 1)},
        {"017.0.0.1", true, ip(15, 0, 0, 1)},
        {"255.255.255.255", true, ip(255, 255, 255, 255)},
        {"1.2.3.4.5", false, 0},
        {"1.2.3.", false, 0},
        {".1.2.3", false, 0},
        {"1..3", false, 0},
        {"256.1.1.1", false, 0},
        {"", false, 0},
        {"-1.2.3.4", false, 0},
        {"1.2.3.4 ", false, 0},
        {"08.1.1.1", false, 0},
        {"0x.1.1.1", false, 0},
        {"1.2.3.99999999999", false, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        uint32_t address = 77;
        CHECK(parseIpAddress(c.text, address) == c.valid);
        CHECK(address == (c.valid ? c.address : 77u));
    }
    CHECK(ipToHostOrder(ip(10, 0, 0, 1)) == 0x0A000001u);
    CHECK(ipToNetworkOrder(0x0A000001u) == ip(10, 0, 0, 1));
}

TEST_CASE("address convertors order by host order") {
    RefPtr<Convertor> convertor = createIpAddressConvertor(true);
    uint32_t nine = ip(9, 0, 0, 0), ten = ip(10, 0, 0, 0), small = ip(9, 255, 255, 255);
    CHECK(convertor->less(&nine, &ten));
    CHECK(convertor->less(&small, &ten));
    CHECK_FALSE(convertor->less(&ten, &nine));
    CHECK(convertor->describe() == "ip address");

    RefPtr<Convertor> nonZero = createIpAddressConvertor(false);
    CHECK_FALSE(nonZero->isValid("0.0.0.0"));
    CHECK(nonZero->isValid("0.0.0.1"));
    CHECK(nonZero->describe() == "non zero ip address");
    uint32_t address = ip(1, 2, 3, 4);
    nonZero->fromString(&address, "1.2.3");
    CHECK(address == ip(1, 2, 0, 3));
    nonZero->fromString(&address, "1.2.3.4.5");
    CHECK(address == ip(1, 2, 0, 3));
}

TEST_CASE("netmasks") {
    CHECK(formatNetmask(ip(255, 255, 255, 0)) == "24");
    CHECK(formatNetmask(ip(255, 255, 255, 255)) == "32");
    CHECK(formatNetmask(0) == "0");
    CHECK(formatNetmask(ip(255, 0, 255, 0)) == "");
    uint32_t mask = 0;
    CHECK(parseNetmask("24", mask));
    CHECK(mask == ip(255, 255, 255, 0));
    CHECK(parseNetmask("255.255.255.0", mask));
    CHECK(mask == ip(255, 255, 255, 0));
    CHECK(parseNetmask("0", mask));
    CHECK(mask == 0);
    // A mask that could not be shown again is refused: "33" would be the
    // dotted 0.0.0.33, whose text is empty.
    mask = 5;
    CHECK_FALSE(parseNetmask("33", mask));
    CHECK_FALSE(parseNetmask("255.0.255.0", mask));
    CHECK_FALSE(parseNetmask("", mask));
    CHECK(mask == 5);

    RefPtr<Convertor> convertor = createNetmaskConvertor(false);
    CHECK_FALSE(convertor->isValid("0"));
    CHECK(convertor->isValid("8"));
    CHECK(convertor->describe() == "netmask");
}

TEST_CASE("networks") {
    RefPtr<Convertor> convertor = createNetworkAddressConvertor(AddressArgs().exact());
    CHECK(convertor->isValid("192.168.1.0/24"));
    CHECK(convertor->isValid("192.168.1.0/255.255.255.0"));
    CHECK_FALSE(convertor->isValid("192.168.1.0/"));
    CHECK_FALSE(convertor->isValid("192.168.1.0"));
    CHECK_FALSE(convertor->isValid("/24"));
    CHECK_FALSE(convertor->isValid("192.168.1.5/24"));  // host bits with exact
    CHECK_FALSE(convertor->isValid("0.0.0.0/0"));       // zero without allowZero
    RefPtr<Convertor> loose = createNetworkAddressConvertor(AddressArgs().zeroAllowed());
    CHECK(loose->isValid("192.168.1.5/24"));
    CHECK(loose->isValid("0.0.0.0/0"));
    uint32_t network[2] = {0, 0};
    loose->fromString(network, "192.168.1.5/24");
    CHECK((network[0] == ip(192, 168, 1, 5) && network[1] == ip(255, 255, 255, 0)));
    CHECK(loose->toString(network) == "192.168.1.5/24");
    CHECK(loose->describe() == "network address");
}

TEST_CASE("address ranges") {
    uint32_t first = 0, last = 0;
    struct Shown {
        uint32_t first;
        uint32_t last;
        const char* text;
    } shown[] = {
        {ip(10, 0, 0, 0), ip(10, 0, 0, 255), "10.0.0.0/24"},
        {ip(10, 0, 0, 1), ip(10, 0, 0, 255), "10.0.0.1-10.0.0.255"},
        {ip(0, 0, 0, 0), ip(255, 255, 255, 255), "0.0.0.0/0"},
        {ip(10, 0, 0, 4), ip(10, 0, 0, 5), "10.0.0.4/31"},
        {ip(10, 0, 0, 5), ip(10, 0, 0, 5), "10.0.0.5"},
        {ip(10, 0, 0, 9), ip(10, 0, 0, 1), "10.0.0.9-10.0.0.1"},
    };
    for (const Shown& s : shown) {
        CAPTURE(s.text);
        CHECK(formatIpRange(s.first, s.last) == s.text);
    }
    CHECK_FALSE(parseIpRange("10.0.0.5/24", true, first, last));
    CHECK(parseIpRange("10.0.0.5/24", false, first, last));
    CHECK((first == ip(10, 0, 0, 0) && last == ip(10, 0, 0, 255)));
    CHECK(parseIpRange("10.0.0.9-10.0.0.1", true, first, last));
    CHECK((first == ip(10, 0, 0, 9) && last == ip(10, 0, 0, 1)));
    CHECK_FALSE(parseIpRange("10.0.0.9-", true, first, last));
    CHECK_FALSE(parseIpRange("-10.0.0.9", true, first, last));
    CHECK_FALSE(parseIpRange("10.0.0.1-10.0.0.2-10.0.0.3", true, first, last));

    RefPtr<Convertor> nonZero = createIpRangeConvertor(AddressArgs().exact());
    CHECK_FALSE(nonZero->isValid("0.0.0.0/0"));
    CHECK_FALSE(nonZero->isValid("0.0.0.0-10.0.0.1"));
    CHECK(nonZero->isValid("0.0.0.1-10.0.0.1"));
    uint32_t range[2] = {0, 0};
    CHECK_FALSE(nonZero->isSet(range));
    RefPtr<Convertor> withZero = createIpRangeConvertor(AddressArgs().zeroAllowed().exact());
    CHECK(withZero->isSet(range));
    CHECK(withZero->describe() == "ip address range");
    uint32_t a[2] = {ip(10, 0, 0, 1), ip(10, 0, 0, 9)};
    uint32_t b[2] = {ip(10, 0, 0, 1), ip(10, 0, 0, 10)};
    CHECK(withZero->less(a, b));
}

TEST_CASE("address and port") {
    RefPtr<Convertor> convertor = createIpPortConvertor();
    uint32_t pair[2] = {ip(10, 0, 0, 1), 0};
    CHECK(convertor->toString(pair) == "10.0.0.1");
    pair[1] = 8080;
    CHECK(convertor->toString(pair) == "10.0.0.1:8080");
    CHECK_FALSE(convertor->isValid("10.0.0.1:8080"));
    uint32_t none[2] = {0, 0};
    CHECK_FALSE(convertor->isSet(none));
}

TEST_CASE("MAC addresses") {
    vector<unsigned char> expected{0x00, 0x0c, 0x29, 0xaa, 0xbb, 0xcc};
    for (const char* text : {"00:0c:29:aa:bb:cc", "0:c:29:aa:bb:cc", "000c29aabbcc", "00 0c 29 aa bb cc",
                             "00:0C:29:AA:BB:CC"}) {
        CAPTURE(text);
        vector<unsigned char> bytes;
        CHECK(parseMacAddress(text, bytes));
        CHECK(bytes == expected);
    }
    for (const char* text : {"00:0c:29:aa:bb", ":00:0c:29:aa:bb:cc", "00::0c:29:aa:bb:cc", "00:0c:29:aa:bb:cc:dd",
                             "00-0c-29-aa-bb-cc", "0g:0c:29:aa:bb:cc"}) {
        CAPTURE(text);
        vector<unsigned char> bytes{1};
        CHECK_FALSE(parseMacAddress(text, bytes));
        CHECK(bytes.size() == 1);
    }
    vector<unsigned char> zeros;
    CHECK(parseMacAddress("", zeros));
    CHECK(zeros == vector<unsigned char>(6, 0));

    RefPtr<Convertor> convertor = createMacAddressConvertor();
    CHECK(convertor->toString(&expected) == "00:0C:29:AA:BB:CC");
    vector<unsigned char> five{1, 2, 3, 4, 5};
    CHECK(convertor->toString(&five) == "XX:XX:XX:XX:XX:XX");
    CHECK(convertor->isSet(&expected));
    convertor->reset(&five);
    CHECK(five == vector<unsigned char>(6, 0));
    CHECK_FALSE(convertor->isSet(&five));
    CHECK(convertor->describe() == "MAC address");
}

TEST_CASE("physical addresses") {
    vector<unsigned char> bytes;
    CHECK(parsePhysAddress("00:0C:29", bytes));
    CHECK(bytes == vector<unsigned char>{0x00, 0x0c, 0x29});
    CHECK(formatPhysAddress(bytes) == "00:0C:29");
    CHECK(parsePhysAddress("", bytes));  // the text of no bytes
    CHECK(bytes.empty());
    for (const char* text : {"0", "00:", "00:0", "000C", "00::0C", "x0", "0x"}) {
        CAPTURE(text);
        CHECK_FALSE(parsePhysAddress(text, bytes));
    }
    CHECK(stripSpaces(" a b  c ") == "abc");
}

TEST_CASE("vendor forms of MAC addresses") {
    VendorTable table;
    RefPtr<FixedConfig> config = new FixedConfig;
    vector<unsigned char> xerox{0x00, 0x00, 0x01, 0xaa, 0xbb, 0xcc};
    vector<unsigned char> unknown{0x12, 0x34, 0x56, 0x01, 0x02, 0x03};
    vector<unsigned char> blank{0x00, 0x00, 0x02, 0x01, 0x02, 0x03};
    vector<unsigned char> shortValue{0x00, 0x00, 0x01};

    CHECK(formatMacWithManufacturer(xerox) == "XEROXCORPO:AA:BB:CC");
    CHECK(formatMacWithManufacturer(unknown) == "12:34:56:01:02:03");
    CHECK(formatMacWithManufacturer(blank) == "00:00:02:01:02:03");
    CHECK(formatMacWithManufacturer(shortValue) == "unknown");

    RefPtr<Convertor> mac = createMacManufacturerConvertor(config);
    CHECK(mac->toString(&xerox) == "XEROXCORPO:AA:BB:CC");
    CHECK(mac->isSet(&xerox));
    CHECK_FALSE(mac->isSet(&shortValue));
    config->resolve = false;  // read at every text
    CHECK(mac->toString(&xerox) == "00:00:01:AA:BB:CC");
    config->resolve = true;

    RefPtr<Convertor> phys = createPhysAddressManufacturerConvertor(config);
    CHECK(phys->toString(&xerox) == "XEROXCORPO:AA:BB:CC");
    CHECK(phys->toString(&unknown) == "12:34:56:01:02:03");
    CHECK(phys->toString(&shortValue) == "00:00:01");
    CHECK(phys->isValid("00:00:01"));

    RefPtr<Convertor> manufacturer = createManufacturerConvertor();
    CHECK(manufacturer->toString(&xerox) == "XEROX CORPORATION");
    CHECK(manufacturer->toString(&unknown) == "");
    CHECK(manufacturer->toString(&shortValue) == "");
    CHECK(manufacturer->describe() == "manufacturer");
    RefPtr<Convertor> name = createManufacturerNameConvertor();
    CHECK(name->toString(&shortValue) == "unknown");
    vector<unsigned char> cisco{0x00, 0x00, 0x0C, 0x10, 0x20, 0x30};
    CHECK(name->toString(&cisco) == "Cisco Systems, Inc");
}
