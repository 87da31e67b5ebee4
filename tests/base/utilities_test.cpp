// The small helpers: formatted texts, error texts, the Internet checksum,
// rounding, the list look-up with a default, hex byte runs, indentation and
// the call tracer.

#include "base/calltracer.h"
#include "base/checksum.h"
#include "base/debugindent.h"
#include "base/errortext.h"
#include "base/formatstring.h"
#include "base/hexbytes.h"
#include "base/log.h"
#include "core/platform/platform.h"
#include "base/rounding.h"
#include "base/valueor.h"
#include "log_capture.h"
#include "core/stringstream.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <math.h>
#include <string.h>

#include <string>

namespace {

std::string hexOf(const HexBytes& run) {
    ostringstream stream;
    stream << run;
    return text(stream.str());
}

}  // namespace

TEST_CASE("formatString formats into a string of at most 1,023 bytes") {
    CHECK(text(formatString("DBMirror(%u %s): ", 7u, "alarms")) == "DBMirror(7 alarms): ");
    CHECK(text(formatString("%s", "")) == "");
    std::string longText(3000, 'x');
    string cut = formatString("<%s>", longText.c_str());
    CHECK(cut.size() == 1023);
    CHECK(text(cut) == "<" + std::string(1022, 'x'));
}

TEST_CASE("error texts are the code, a colon and the system's message") {
    // The code 0 reads the last error.
    platform::setLastError(2);
    string last = getLastErrorText(0);
    string direct = getLastErrorText(2);
    CHECK(text(last) == text(direct));
    CHECK(text(direct).rfind("2:", 0) == 0);
    CHECK(direct.size() > 2);  // the system has a message for it
    char expected[512];
    size_t length = platform::errorText(2, expected, sizeof expected);
    CHECK(text(direct) == "2:" + std::string(expected, length));

    string socketText = getSocketErrorText(13);
    CHECK(text(socketText).rfind("13:", 0) == 0);
    char socketExpected[512];
    length = platform::errorText(13, socketExpected, sizeof socketExpected);
    CHECK(text(socketText) == "13:" + std::string(socketExpected, length));
}

TEST_CASE("checksumAdd sums big-endian words with the carry folded back") {
    struct Case {
        uint16_t start;
        std::string bytes;
        uint16_t sum;
    } cases[] = {
        {0, std::string("\x45\x00\x00\x1C", 4), 0x451C},
        {0, std::string("\x01", 1), 0x0100},
        {0, std::string("\xFF\xFF\x00\x01", 4), 0x0001},
        {0xFFFF, std::string("\x00\x01", 2), 0x0001},
        {0x1234, std::string(), 0x1234},
        {0, std::string("\x00\x01\xF2\x03\xF4\xF5\xF6\xF7", 8), 0xDDF2},  // RFC 1071's example
    };
    for (const Case& c : cases) {
        CAPTURE(c.sum);
        CHECK(checksumAdd(c.start, c.bytes.data(), c.bytes.size()) == c.sum);
    }
    // Continuing from a partial sum over an even split is summing the whole.
    const char* data = "\x45\x00\x00\x54\xA6\xF2\x40\x00\x40\x01\x00\x00\xC0\xA8\x00\x01";
    uint16_t whole = checksumAdd(0, data, 16);
    CHECK(checksumAdd(checksumAdd(0, data, 6), data + 6, 10) == whole);
}

TEST_CASE("roundToInt rounds half away from zero and stays in range") {
    struct Case {
        double value;
        int32_t rounded;
    } cases[] = {
        {2.5, 3},   {-2.5, -3}, {2.4999, 2}, {-2.4999, -2}, {0.5, 1},           {-0.5, -1},
        {0.0, 0},   {1e12, INT32_MAX},       {-1e12, INT32_MIN},                {2147483646.6, INT32_MAX},
        {-2147483648.4, INT32_MIN},          {HUGE_VAL, INT32_MAX},             {-HUGE_VAL, INT32_MIN},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CHECK(roundToInt(c.value) == c.rounded);
    }
    CHECK(roundToInt(NAN) == 0);
}

TEST_CASE("valueOr: the default past the end and for -1") {
    vector<int32_t> list{5, -1, 0, -2};
    CHECK(valueOr(list, 0, 9) == 5);
    CHECK(valueOr(list, 1, 9) == 9);
    CHECK(valueOr(list, 2, 9) == 0);
    CHECK(valueOr(list, 3, 9) == -2);
    CHECK(valueOr(list, 4, 9) == 9);
    CHECK(valueOr(vector<int32_t>(), 0, 7) == 7);
}

TEST_CASE("hex byte runs: pairs of digits, groups and lines") {
    const uint8_t bytes[] = {0x00, 0x0A, 0xFF, 0x10, 0x7E, 0x80, 0x01};
    const uint8_t* end = bytes + sizeof bytes;
    CHECK(hexOf(HexBytes{' ', 0, 0, bytes, end}) == "000aff107e8001");
    CHECK(hexOf(HexBytes{' ', 2, 0, bytes, end}) == "000a ff10 7e80 01");
    CHECK(hexOf(HexBytes{':', 1, 4, bytes, end}) == "00:0a:ff:10\n7e:80:01");
    CHECK(hexOf(HexBytes{' ', 2, 2, bytes, end}) == "000a\nff10\n7e80\n01");
    CHECK(hexOf(HexBytes{' ', 2, 0, bytes, bytes}) == "");

    // Flags and fill stay as they were; a width set before is used up.
    ostringstream stream;
    stream << hex << showbase;
    stream.fill('*');
    stream.width(10);
    stream << HexBytes{' ', 0, 0, bytes + 1, bytes + 3};
    stream.width(5);
    stream << 255u;
    CHECK(text(stream.str()) == "0aff*0xff");
}

TEST_CASE("a long hex run, flushed along the way, comes out whole") {
    uint8_t bytes[1000];
    for (size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = uint8_t(i * 7);
    LogCapture capture(debugLog());
    debugLog() << HexBytes{' ', 0, 0, bytes, bytes + sizeof bytes} << endl;
    std::string expected;
    char pair[3];
    for (uint8_t byte : bytes) {
        snprintf(pair, sizeof pair, "%02x", byte);
        expected += pair;
    }
    CHECK(capture.text() == expected + "\n");
}

TEST_CASE("writeIndented puts units of four blanks after the text") {
    ostringstream stream;
    writeIndented(stream, "a", 2);
    writeIndented(stream, "b", 0);
    CHECK(text(stream.str()) == "a        b");
}

TEST_CASE("the call tracer writes entry and exit lines at one depth") {
    LogCapture capture(debugLog());
    int before = debugIndent();
    {
        CallTracer outer("smtp");
        CHECK(debugIndent() == before + 4);
        {
            CallTracer inner("helo");
            CHECK(debugIndent() == before + 8);
            debugLog() << "reply" << endl;
        }
    }
    CHECK(debugIndent() == before);
    std::string pad(size_t(before), ' ');
    CHECK(capture.text() == pad + "    ->smtp\n" + pad + "        ->helo\nreply\n" + pad + "        <-helo\n" + pad +
                                "    <-smtp\n");
}
