// The name tables of ports, IP protocols, Ethernet types and MAC vendors:
// the order and uniqueness their enumerations and the binary search rely
// on, lookups both ways, and (natively) the vendor table against the
// installed IEEE registry and against what its generator makes of it now.

#include "base/macvendornames.h"
#include "net/ethernettypes.h"
#include "net/ipprotocolnames.h"
#include "net/macvendors.h"
#include "net/portnames.h"

#include <doctest/doctest.h>

#include <stdint.h>
#include <string.h>

#ifdef VESK_NATIVE
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#endif

namespace {

const uint32_t none = 0xFFFFFFFFu;

struct Table {
    const char* title;
    const MapEntry* rows;
    IEnum* (*names)();
    size_t count;
};

vector<Table> allTables() {
    vector<Table> tables;
    tables.push_back({"ports", portTable, portNames, 232});
    tables.push_back({"ip protocols", ipProtocolTable, ipProtocolNames, 24});
    tables.push_back({"ethernet types", ethernetTypeTable, ethernetTypeNames, 9});
    tables.push_back({"mac vendors", macVendorTable, macVendorNames, macVendorCount});
    return tables;
}

// The id of the first item with that name in the enumeration's order.
uint32_t idOfName(IEnum* names, const char* name) {
    for (BaseObject* item = names->next(nullptr); item; item = names->next(item)) {
        if (names->getName(item) == name)
            return item->getId();
    }
    return none;
}

bool isUtf8(const char* text) {
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    while (*at) {
        unsigned char lead = *at++;
        int more = lead < 0x80             ? 0
                   : (lead & 0xE0) == 0xC0 ? 1
                   : (lead & 0xF0) == 0xE0 ? 2
                   : (lead & 0xF8) == 0xF0 ? 3
                                           : -1;
        if (more < 0 || (more == 1 && lead < 0xC2))
            return false;
        for (; more > 0; --more) {
            if ((*at++ & 0xC0) != 0x80)
                return false;
        }
    }
    return true;
}

}  // namespace

TEST_CASE("name tables are sorted, without repeated ids, and enumerated whole") {
    vector<Table> tables = allTables();
    for (const Table& table : tables) {
        CAPTURE(table.title);
        size_t rows = 0;
        bool sorted = true;
        bool named = true;
        for (; table.rows[rows].name; ++rows) {
            uint32_t id = static_cast<uint32_t>(table.rows[rows].id);
            if (rows > 0 && static_cast<uint32_t>(table.rows[rows - 1].id) >= id)
                sorted = false;
            if (!*table.rows[rows].name || !isUtf8(table.rows[rows].name))
                named = false;
        }
        CHECK(rows == table.count);
        CHECK(sorted);
        CHECK(named);

        IEnum* names = table.names();
        REQUIRE(names);
        CHECK(names == table.names());
        size_t items = 0;
        uint32_t previous = 0;
        for (BaseObject* item = names->next(nullptr); item; item = names->next(item)) {
            CHECK(item->getId() == static_cast<uint32_t>(table.rows[items].id));
            CHECK(names->getName(item) == table.rows[items].name);
            CHECK((items == 0 || item->getId() > previous));
            previous = item->getId();
            ++items;
        }
        CHECK(items == rows);
    }
}

TEST_CASE("names by number") {
    struct Case {
        IEnum* (*names)();
        uint32_t id;
        const char* name;  // empty: none
    } cases[] = {
        {portNames, 1, "tcpmux"},
        {portNames, 22, "ssh"},
        {portNames, 443, "https"},
        {portNames, 6665, "ircu"},
        {portNames, 6667, "ircu"},
        {portNames, 6669, "ircu"},
        {portNames, 3986, "quorbe"},
        {portNames, 3987, "quorbe-tls"},
        {portNames, 8291, "quorbe"},
        {portNames, 27960, "quake3"},
        {portNames, 0, ""},
        {portNames, 6670, ""},
        {portNames, 65535, ""},
        {ipProtocolNames, 1, "icmp"},
        {ipProtocolNames, 6, "tcp"},
        {ipProtocolNames, 17, "udp"},
        {ipProtocolNames, 98, "encap"},
        {ipProtocolNames, 0, ""},
        {ipProtocolNames, 7, ""},
        {ethernetTypeNames, 0x0000, "ip"},
        {ethernetTypeNames, 0x0800, "ip"},
        {ethernetTypeNames, 0x0806, "arp"},
        {ethernetTypeNames, 0x86DD, "ipv6"},
        {ethernetTypeNames, 0x8137, "ipx"},
        {ethernetTypeNames, 0x88CC, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        CHECK(c.names()->nameOf(c.id) == c.name);
    }
}

TEST_CASE("numbers by name") {
    struct Case {
        IEnum* (*names)();
        const char* name;
        uint32_t id;
    } cases[] = {
        {portNames, "https", 443},
        {portNames, "ircu", 6665},
        {portNames, "sql-net", 66},
        {portNames, "quorbe", 3986},
        {portNames, "z39.50", 210},
        {portNames, "HTTPS", none},
        {portNames, "", none},
        {ipProtocolNames, "gre", 47},
        {ipProtocolNames, "ipsec-ah", 51},
        {ipProtocolNames, "ipv6", none},
        {ethernetTypeNames, "vlan", 0x8100},
        {ethernetTypeNames, "rarp", 0x8035},
        {ethernetTypeNames, "802.2", 0x0004},
        {ethernetTypeNames, "ip", 0x0000},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        CHECK(idOfName(c.names(), c.name) == c.id);
    }
}

TEST_CASE("ethernet type 0x8100 is VLAN and RARP is 0x8035") {
    CHECK(ethernetTypeNames()->nameOf(0x8100) == "vlan");
    CHECK(ethernetTypeNames()->nameOf(0x8035) == "rarp");
    CHECK(idOfName(ethernetTypeNames(), "rarp") == 0x8035);
}

TEST_CASE("mac vendor search agrees with the table and misses unregistered prefixes") {
    REQUIRE(macVendorCount > 10000);
    size_t gaps = 0;
    for (size_t i = 0; i < macVendorCount; ++i) {
        uint32_t prefix = static_cast<uint32_t>(macVendorTable[i].id);
        if (findMacVendor(prefix) != macVendorTable[i].name) {
            FAIL_CHECK("prefix " << prefix << " not found");
            break;
        }
        // A prefix just after an entry and before the next one is not registered.
        uint32_t next = i + 1 < macVendorCount ? static_cast<uint32_t>(macVendorTable[i + 1].id) : 0x1000000u;
        if (prefix + 1 < next) {
            CHECK(findMacVendor(prefix + 1) == nullptr);
            ++gaps;
        }
    }
    CHECK(gaps > 0);
    CHECK(string(findMacVendor(0x000000)) == "XEROX CORPORATION");
    CHECK(findMacVendor(0x1000000u) == nullptr);
    CHECK(findMacVendor(0xFFFFFFFFu) == nullptr);
    CHECK(macVendorNames()->nameOf(0x000000) == "XEROX CORPORATION");
}

TEST_CASE("mac vendor text as the address display's lookup") {
    MacVendorLookup old = setMacVendorLookup(macVendorText);
    const unsigned char xerox[6] = {0x00, 0x00, 0x00, 0x12, 0x34, 0x56};
    CHECK(macManufacturer(xerox, 6) == "XEROX CORPORATION");
    uint32_t unregistered = 0;
    while (findMacVendor(unregistered))
        ++unregistered;
    CHECK(macVendorText(unregistered) == "");
    CHECK(macVendorText(0x000000) == "XEROX CORPORATION");
    setMacVendorLookup(old);
}

#ifdef VESK_NATIVE
namespace {

const char* const registryPath = "/usr/share/ieee-data/oui.txt";

bool haveRegistry() {
    std::ifstream file(registryPath);
    if (file)
        return true;
    MESSAGE("skipped: ", registryPath, " is missing (Debian package ieee-data, see tools/setup)");
    return false;
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The repository root, from where this file is compiled.
std::string repositoryRoot() {
    std::string source = __FILE__;
    return source.substr(0, source.rfind("tests/net/"));
}

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

TEST_CASE("mac vendors against the installed IEEE registry") {
    if (!haveRegistry())
        return;
    // Prefix -> name as first listed, read here independently of the generator.
    std::ifstream file(registryPath);
    std::string line;
    std::set<uint32_t> listed;
    struct Known {
        uint32_t prefix;
        const char* hex;
        std::string name;
    } known[] = {
        {0x000000, "000000", ""},  // the first prefix
        {0x0001C8, "0001C8", ""},  // listed twice
        {0x080030, "080030", ""},  // listed three times
        {0x00264F, "00264F", ""},  // a name with non-ASCII letters
        {0xACDE48, "ACDE48", ""},
        {0x002272, "002272", ""},
    };
    while (std::getline(file, line)) {
        if (line.find_first_not_of("0123456789ABCDEFabcdef") != 6)
            continue;
        size_t mark = line.find("(base 16)", 6);
        if (mark == std::string::npos || !trimmed(line.substr(6, mark - 6)).empty())
            continue;
        uint32_t prefix = static_cast<uint32_t>(strtoul(line.substr(0, 6).c_str(), nullptr, 16));
        listed.insert(prefix);
        for (Known& k : known) {
            if (k.prefix == prefix && k.name.empty())
                k.name = trimmed(line.substr(mark + 9));
        }
    }
    CHECK(listed.size() == macVendorCount);
    for (const Known& k : known) {
        CAPTURE(k.hex);
        REQUIRE(!k.name.empty());
        REQUIRE(findMacVendor(k.prefix));
        CHECK(std::string(findMacVendor(k.prefix)) == k.name);
    }
    int unregistered = 0;
    for (uint32_t prefix = 0x000000; prefix < 0x001000 && unregistered < 5; ++prefix) {
        if (!listed.count(prefix)) {
            CHECK(findMacVendor(prefix) == nullptr);
            ++unregistered;
        }
    }
    CHECK(unregistered == 5);
}

TEST_CASE("the mac vendor table is generated into the build tree from the installed registry") {
    std::string root = repositoryRoot();
    // The repository keeps the generator, not what it makes.
    CHECK_FALSE(std::ifstream(root + "net/macvendortable.cpp"));
    CHECK(std::ifstream(root + "tools/generate-macvendors"));
#ifdef VESK_MACVENDOR_TABLE
    if (!haveRegistry())
        return;
    std::string output = "macvendortable-now.cpp";
    std::string command = VESK_PYTHON " " + root + "tools/generate-macvendors --output " + output + " >/dev/null";
    REQUIRE(system(command.c_str()) == 0);
    std::string now = fileText(output);
    REQUIRE(!now.empty());
    bool same = now == fileText(VESK_MACVENDOR_TABLE);
    CHECK_MESSAGE(same, "the table built in differs from what tools/generate-macvendors makes now");
    remove(output.c_str());
#else
    FAIL("the build does not generate the table");
#endif
}
#endif
