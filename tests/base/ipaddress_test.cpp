// IP address text: the dotted IPv4 reader against a table of good and bad
// texts, and the IPv6 writer against the C library's inet_ntop on every
// placement of zero runs and on random addresses.

#include "base/ipaddress.h"

#include "core/stringstream.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <string.h>

#include <random>
#include <string>

namespace {

std::string fromGroups(const unsigned (&groups)[8]) {
    uint8_t bytes[16];
    for (int i = 0; i < 8; ++i) {
        bytes[2 * i] = uint8_t(groups[i] >> 8);
        bytes[2 * i + 1] = uint8_t(groups[i]);
    }
    return text(ipv6ToString(bytes));
}

// glibc's inet_ntop. In the Winelib build the name is bound to Winsock's
// (another implementation, other address family numbers), so the oracle is
// taken from the C library itself.
typedef const char* (*InetNtop)(int, const void*, char*, socklen_t);
InetNtop glibcInetNtop() {
    static InetNtop function = [] {
        void* library = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
        return library ? reinterpret_cast<InetNtop>(dlsym(library, "inet_ntop")) : nullptr;
    }();
    return function;
}

std::string oracle(const uint8_t bytes[16]) {
    char buffer[INET6_ADDRSTRLEN];
    InetNtop format = glibcInetNtop();
    REQUIRE(bool(format));
    REQUIRE(format(AF_INET6, bytes, buffer, sizeof buffer) != nullptr);
    return buffer;
}

uint32_t networkOrder(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    uint8_t bytes[4] = {a, b, c, d};
    uint32_t value;
    memcpy(&value, bytes, 4);
    return value;
}

}  // namespace

TEST_CASE("IPv4 text is the bytes in memory order") {
    CHECK(text(ipToString(networkOrder(192, 168, 1, 20))) == "192.168.1.20");
    CHECK(text(ipToString(0)) == "0.0.0.0");
    CHECK(text(ipToString(0xFFFFFFFFu)) == "255.255.255.255");
    const uint8_t bytes[4] = {10, 0, 255, 7};
    CHECK(text(ipBytesToString(bytes)) == "10.0.255.7");
    CHECK(byteSwap32(0x01020304u) == 0x04030201u);
    CHECK(byteSwap32(byteSwap32(0xDEADBEEFu)) == 0xDEADBEEFu);
}

TEST_CASE("dotted IPv4 addresses are read strictly") {
    struct Good {
        const char* text;
        uint32_t address;
    } good[] = {
        {"1.2.3.4", networkOrder(1, 2, 3, 4)},
        {"0.0.0.0", 0},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"10.1", networkOrder(10, 0, 0, 1)},
        {"10.1.2", networkOrder(10, 1, 0, 2)},
        {"192.168.100.254", networkOrder(192, 168, 100, 254)},
        {"100.0.10.9", networkOrder(100, 0, 10, 9)},
    };
    for (const Good& g : good) {
        CAPTURE(g.text);
        uint32_t address = 0x12345678;
        CHECK(parseDottedIpv4(g.text, strlen(g.text), address));
        CHECK(address == g.address);
    }
    const char* bad[] = {"256.1.1.1", "1.2.3.256", "01.2.3.4", "1.2.3.00", "1.2.3.4.5", "1..2", "1.2.3.",
                         ".1.2.3",    "1.2.3.1000", "",        "7",        "1.2.3.4 ", " 1.2.3.4", "1.2.3.-4",
                         "1.2.a.4",   "1,2,3,4",    "999.1"};
    for (const char* b : bad) {
        CAPTURE(b);
        uint32_t address = 0x12345678;
        CHECK_FALSE(parseDottedIpv4(b, strlen(b), address));
        CHECK(address == 0x12345678);
    }
}

TEST_CASE("the dotted text ends at its length or at a NUL") {
    uint32_t address = 0;
    CHECK(parseDottedIpv4("1.2.3.4garbage", 7, address));
    CHECK(address == networkOrder(1, 2, 3, 4));
    CHECK(parseDottedIpv4("1.2.3.45", 7, address));
    CHECK(address == networkOrder(1, 2, 3, 4));
    CHECK(parseDottedIpv4("1.2\0.3.4", 8, address));
    CHECK(address == networkOrder(1, 0, 0, 2));
    CHECK_FALSE(parseDottedIpv4("1.2.3.4", 4, address));  // "1.2." ends in a dot
}

TEST_CASE("IPv6 text: zero runs, the IPv4 forms") {
    struct Case {
        unsigned groups[8];
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 1}, "::1"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, "::"},
        {{1, 0, 0, 0, 0, 0, 0, 0}, "1::"},
        {{1, 0, 0, 1, 0, 0, 0, 1}, "1:0:0:1::1"},
        {{1, 0, 0, 1, 0, 0, 1, 1}, "1::1:0:0:1:1"},
        {{1, 2, 3, 0, 5, 6, 7, 8}, "1:2:3:0:5:6:7:8"},
        {{0, 0, 0, 0, 0, 0xFFFF, 0xC000, 0x0280}, "::ffff:192.0.2.128"},
        {{0, 0, 0, 0, 0, 0, 0x0A00, 0x0001}, "::10.0.0.1"},
        {{0, 0, 0, 0, 0, 0xFFFE, 0xC000, 0x0280}, "::fffe:c000:280"},
        {{0x2001, 0xDB8, 0, 0, 0, 0, 0xABCD, 0xEF}, "2001:db8::abcd:ef"},
        {{0xFE80, 0, 0, 0, 0x1FF, 0xFE23, 0x4567, 0x890A}, "fe80::1ff:fe23:4567:890a"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(fromGroups(c.groups) == c.text);
    }
}

TEST_CASE("IPv6 text matches inet_ntop for every zero run and for random addresses") {
    std::mt19937 random(1126);
    auto nonZeroGroup = [&]() {
        unsigned group;
        do
            group = random() % 4 == 0 ? unsigned(random() % 16) : unsigned(random() & 0xFFFF);
        while (group == 0);
        return group;
    };
    uint8_t bytes[16];
    auto setGroup = [&](int index, unsigned group) {
        bytes[2 * index] = uint8_t(group >> 8);
        bytes[2 * index + 1] = uint8_t(group);
    };
    int compared = 0;
    // One run of zeros at every start and length, the rest non-zero; and
    // with a second run placed anywhere else.
    for (int start = 0; start < 8; ++start) {
        for (int length = 1; start + length <= 8; ++length) {
            for (int second = -1; second < 8; ++second) {
                for (int repeat = 0; repeat < 8; ++repeat) {
                    for (int index = 0; index < 8; ++index)
                        setGroup(index, index >= start && index < start + length ? 0 : nonZeroGroup());
                    if (second >= 0) {
                        int secondLength = 1 + int(random() % 4);
                        for (int index = second; index < 8 && index < second + secondLength; ++index)
                            setGroup(index, 0);
                    }
                    if (repeat == 1 && start == 0 && length == 5 && second < 0)
                        setGroup(5, 0xFFFF);  // the IPv4-mapped form
                    CAPTURE(oracle(bytes));
                    CHECK(text(ipv6ToString(bytes)) == oracle(bytes));
                    ++compared;
                }
            }
        }
    }
    for (int repeat = 0; repeat < 20000; ++repeat) {
        for (int index = 0; index < 8; ++index)
            setGroup(index, random() % 2 ? 0 : nonZeroGroup());
        CAPTURE(oracle(bytes));
        CHECK(text(ipv6ToString(bytes)) == oracle(bytes));
        ++compared;
    }
    CHECK(compared > 20000);
}

TEST_CASE("addresses on a stream: one padded write") {
    Ipv4Address v4{{127, 0, 0, 1}};
    Ipv6Address v6{{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}};
    ostringstream stream;
    stream << "[";
    stream.width(12);
    stream << v4 << "][";
    stream.setf(ios::left, ios::adjustfield);
    stream.fill('_');
    stream.width(14);
    stream << v6 << "]" << v4;
    string result = stream.str();
    CHECK(text(result) == "[   127.0.0.1][2001:db8::1___]127.0.0.1");
}
