// Output formatting: number texts must be the same in every build, the
// padded write must apply width, fill and adjustment once, and a failed
// stream must stay silent.

#include "core/ostream.h"

#include "core/stringstream.h"
#include "core/text.h"
#include "stdtext.h"

#include <doctest/doctest.h>

#include <limits.h>
#include <stdint.h>

#include <functional>
#include <string>

namespace {

std::string formatted(const std::function<void(ostream&)>& write) {
    ostringstream out;
    write(out);
    CHECK(out.good());
    return text(out.str());
}

// Counts what reaches it and can be told to refuse everything.
class RecordingBuffer : public streambuf {
public:
    explicit RecordingBuffer(bool refuse = false) : refuse(refuse) { setPutArea(area, area + sizeof area); }
    int overflow(int byte) override {
        ++overflows;
        if (refuse)
            return endOfData;
        drain();
        if (byte != endOfData)
            *pptr++ = char(byte);
        return byte == endOfData ? 0 : byte;
    }
    int sync() override {
        ++syncs;
        if (refuse)
            return -1;
        drain();
        return 0;
    }
    size_t pending() const { return size_t(pptr - pbase); }
    void drain() {
        received.append(pbase, size_t(pptr - pbase));
        pptr = pbase;
    }
    bool refuse;
    int overflows = 0;
    int syncs = 0;
    std::string received;
    char area[8];
};

}  // namespace

TEST_CASE("integers are formatted alike in every build") {
    struct Case {
        const char* name;
        std::function<void(ostream&)> write;
        const char* expected;
    } cases[] = {
        {"unsigned decimal", [](ostream& o) { o << 4294967295u; }, "4294967295"},
        {"hex", [](ostream& o) { o << hex << 255u; }, "ff"},
        {"hex with showbase", [](ostream& o) { o << hex << showbase << 255u; }, "0xff"},
        {"zero with showbase", [](ostream& o) { o << hex << showbase << 0u; }, "0x0"},
        {"octal",
         [](ostream& o) {
             o.setf(ios::oct, ios::basefield);
             o << 8u;
         },
         "10"},
        {"octal with showbase",
         [](ostream& o) {
             o.setf(ios::oct | ios::showbase, ios::basefield | ios::showbase);
             o << 8u;
         },
         "010"},
        {"signed decimal", [](ostream& o) { o << -5; }, "-5"},
        {"signed minimum", [](ostream& o) { o << INT_MIN; }, "-2147483648"},
        {"signed in hex is two's complement", [](ostream& o) { o << hex << -1; }, "ffffffff"},
        {"minus five in hex", [](ostream& o) { o << hex << -5; }, "fffffffb"},
        {"back to decimal", [](ostream& o) { o << hex << 10 << dec << 10; }, "a10"},
        {"64-bit maximum", [](ostream& o) { o << UINT64_MAX; }, "18446744073709551615"},
        {"64-bit hex", [](ostream& o) { o << hex << showbase << uint64_t(0x123456789abcdefULL); }, "0x123456789abcdef"},
        {"64-bit minimum", [](ostream& o) { o << INT64_MIN; }, "-9223372036854775808"},
        {"64-bit signed in hex", [](ostream& o) { o << hex << int64_t(-1); }, "ffffffffffffffff"},
        {"size_t beyond 32 bits", [](ostream& o) { o << (size_t(1) << 40); }, "1099511627776"},
        {"long long", [](ostream& o) { o << -1234567890123LL; }, "-1234567890123"},
        {"short promotes", [](ostream& o) { o << short(-7); }, "-7"},
        {"bools", [](ostream& o) { o << true << false; }, "10"},
        {"bools with boolalpha",
         [](ostream& o) {
             o.setf(ios::boolalpha);
             o << true << false;
         },
         "truefalse"},
        {"character", [](ostream& o) { o << 'x'; }, "x"},
        {"text", [](ostream& o) { o << "abc" << static_cast<const char*>(nullptr) << "d"; }, "abcd"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        CHECK(formatted(c.write) == c.expected);
    }
}

TEST_CASE("pointers are 0x and lower-case hex, whatever the flags, and leave them alone") {
    CHECK(formatted([](ostream& o) { o << static_cast<const void*>(nullptr); }) == "0x0");
    CHECK(formatted([](ostream& o) { o << reinterpret_cast<void*>(uintptr_t(0xDEADBEEF)); }) == "0xdeadbeef");
    if (sizeof(void*) == 8) {
        uintptr_t high = uintptr_t(0x7FFF12345678ULL);
        CHECK(formatted([&](ostream& o) { o << reinterpret_cast<void*>(high); }) == "0x7fff12345678");
    }
    ostringstream out;
    unsigned before = out.flags() & (ios::basefield | ios::showbase);
    out << static_cast<const void*>(&out);
    CHECK((out.flags() & (ios::basefield | ios::showbase)) == before);
    out.str("");
    out << 255u;
    CHECK(text(out.str()) == "255");
}

TEST_CASE("doubles use the precision, six by default") {
    struct Case {
        const char* name;
        std::function<void(ostream&)> write;
        const char* expected;
    } cases[] = {
        {"default precision", [](ostream& o) { o << 1.5; }, "1.500000"},
        {"zero", [](ostream& o) { o << 0.0; }, "0.000000"},
        {"negative", [](ostream& o) { o << -0.25; }, "-0.250000"},
        {"precision 2", [](ostream& o) { o.precision(2); o << 3.14159; }, "3.14"},
        {"precision 0 rounds half to even", [](ostream& o) { o.precision(0); o << 2.5; }, "2"},
        {"float promotes", [](ostream& o) { o << 0.5f; }, "0.500000"},
        {"scientific", [](ostream& o) { o.setf(ios::scientific); o << 1234.5; }, "1.234500e+03"},
        {"small scientific", [](ostream& o) { o.setf(ios::scientific); o.precision(2); o << 0.000123; }, "1.23e-04"},
        {"largest fixed that fits", [](ostream& o) { o << 1e22; }, "10000000000000000000000.000000"},
        {"not a number", [](ostream& o) { o << __builtin_nan(""); }, "nan"},
        {"infinity", [](ostream& o) { o << __builtin_inf(); }, "inf"},
        {"minus infinity", [](ostream& o) { o << -__builtin_inf(); }, "-inf"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        CHECK(formatted(c.write) == c.expected);
    }
}

TEST_CASE("a double too long for the fixed form is written whole in exponent form") {
    // 26 digits, the point and 6 decimals: 33 characters would not fit in 31.
    CHECK(formatted([](ostream& o) { o << 1e25; }) == "1.000000e+25");
    CHECK(formatted([](ostream& o) { o << -1e24; }) == "-1.000000e+24");
    CHECK(formatted([](ostream& o) { o << 1e300; }) == "1.000000e+300");
    CHECK(formatted([](ostream& o) { o.precision(30); o << 0.5; }) == "5.000000000000000000000000000000e-01");

    // Even the exponent form is long with a large precision; nothing is cut.
    std::string text = formatted([](ostream& o) { o.setf(ios::scientific); o.precision(60); o << 1.0; });
    CHECK(text == "1." + std::string(60, '0') + "e+00");

    // The padded write still applies.
    CHECK(formatted([](ostream& o) { o.width(16); o << 1e25; }) == "    1.000000e+25");
}

TEST_CASE("the padded write applies width, fill and adjustment to one write") {
    struct Case {
        const char* name;
        std::function<void(ostream&)> write;
        const char* expected;
    } cases[] = {
        {"pads before",
         [](ostream& o) {
             o.width(5);
             o << "ab";
         },
         "   ab"},
        {"pads after with left",
         [](ostream& o) {
             o.width(5);
             o.setf(ios::left, ios::adjustfield);
             o << "ab";
         },
         "ab   "},
        {"only the next write",
         [](ostream& o) {
             o.width(5);
             o << "ab"
               << "cd";
         },
         "   abcd"},
        {"left only once",
         [](ostream& o) {
             o.setf(ios::left, ios::adjustfield);
             o.width(4);
             o << "a";
             o.width(4);
             o << "b";
         },
         "a      b"},
        {"fill",
         [](ostream& o) {
             o.fill('*');
             o.width(6);
             o << 42;
         },
         "****42"},
        {"longer text unchanged",
         [](ostream& o) {
             o.width(2);
             o << "abcdef";
         },
         "abcdef"},
        {"exact width",
         [](ostream& o) {
             o.width(3);
             o << "abc";
         },
         "abc"},
        {"numbers",
         [](ostream& o) {
             o.width(6);
             o << hex << showbase << 255u;
         },
         "  0xff"},
        {"character",
         [](ostream& o) {
             o.width(3);
             o << 'x';
         },
         "  x"},
        {"bool",
         [](ostream& o) {
             o.width(2);
             o << true;
         },
         " 1"},
        {"pointer",
         [](ostream& o) {
             o.width(5);
             o << static_cast<const void*>(nullptr);
         },
         "  0x0"},
        {"double",
         [](ostream& o) {
             o.width(10);
             o.setf(ios::left, ios::adjustfield);
             o << 1.5;
         },
         "1.500000  "},
        {"write is not padded",
         [](ostream& o) {
             o.width(5);
             o.write("ab", 2);
             o << "c";
         },
         "ab    c"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        CHECK(formatted(c.write) == c.expected);
    }

    ostringstream out;
    out.setf(ios::left, ios::adjustfield);
    out.width(150);
    out << "x";
    CHECK(text(out.str()) == "x" + std::string(149, ' '));
    CHECK(out.width() == 0);
    CHECK((out.flags() & ios::adjustfield) == ios::right);
}

TEST_CASE("a string is written with all its bytes, NUL included") {
    ostringstream out;
    out.width(5);
    out << string("a\0b", 3) << string();
    CHECK(text(out.str()) == std::string("  a\0b", 5));
}

TEST_CASE("endl puts a line break and syncs; flush syncs") {
    RecordingBuffer buffer;
    ostream out(&buffer);
    out << "abc" << endl;
    CHECK(buffer.received == "abc\n");
    CHECK(buffer.syncs == 1);
    out << "d" << flush;
    CHECK(buffer.received == "abc\nd");
    out.put('e').flush();
    CHECK(buffer.received == "abc\nde");
    CHECK(buffer.syncs == 3);
    CHECK(out.good());

    // Past the area, bytes go on through overflow.
    out << "0123456789abcdef" << flush;
    CHECK(buffer.received == "abc\nde0123456789abcdef");
}

TEST_CASE("a failed stream stays bad and makes no more calls") {
    SUBCASE("refused flush") {
        RecordingBuffer buffer(true);
        ostream out(&buffer);
        out << "abc" << endl;
        CHECK(out.bad());
        CHECK(buffer.syncs == 1);
        out << "more" << 12 << 1.5 << endl << flush;
        out.put('x').write("yz", 2);
        CHECK(buffer.syncs == 1);
        CHECK(buffer.overflows == 0);
        CHECK(buffer.pending() == 4);
    }
    SUBCASE("refused overflow") {
        RecordingBuffer buffer(true);
        ostream out(&buffer);
        out.write("0123456789", 10);
        CHECK(out.bad());
        int overflows = buffer.overflows;
        CHECK(overflows >= 1);
        out << "x";
        out.put('y');
        CHECK(buffer.overflows == overflows);
    }
    SUBCASE("no buffer") {
        ostream out(nullptr);
        CHECK(out.bad());
        out << "x" << 1 << endl;
        CHECK(out.bad());
        ostringstream text;
        streambuf* own = text.rdbuf(nullptr);
        CHECK(text.bad());
        text.setstate(ios::eofbit);
        CHECK(text.bad());
        text.rdbuf(own);
        CHECK(text.good());
    }
}
