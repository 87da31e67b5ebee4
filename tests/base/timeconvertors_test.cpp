// Time texts and convertors: dates with and without a reference,
// durations (no digit is dropped, no overflow wraps), ages against the
// server's clock and their ticking, and SNMP time ticks.

#include "base/configview.h"
#include "base/event.h"
#include "base/functionlistener.h"
#include "base/timeconvertors.h"
#include "base/timetext.h"
#include "core/refptr.h"

#include "base/timerharness.h"

#include <doctest/doctest.h>

#include <stdint.h>

namespace {

// 5 January 2009 10:00:00 UTC.
const uint32_t jan5 = 1231149600u;

class ShiftedConfig : public ConfigView {
public:
    uint32_t now = jan5;
    int32_t offset = 3600;
    uint32_t getServerTime() override { return now; }
    uint32_t getServerLocalTime() override { return now + uint32_t(offset); }
    uint32_t toServerLocalTime(uint32_t utc) override { return utc + uint32_t(offset); }
    uint32_t fromServerLocalTime(uint32_t local) override { return local - uint32_t(offset); }
    bool resolveMacAddressManufacturer() override { return false; }
};

}  // namespace

TEST_CASE("dates and times") {
    CHECK(formatDateTime(jan5, 0) == "Jan/05/2009 10:00:00");
    CHECK(formatDateTime(0, 0) == "Jan/01/1970 00:00:00");
    CHECK(formatDateTime(jan5, jan5 + 3600) == "10:00:00");
    CHECK(formatDateTime(jan5, jan5 + 86400) == "Jan/05 10:00:00");
    CHECK(formatDateTime(jan5, jan5 + 365 * 86400) == "Jan/05/2009 10:00:00");
    CHECK(formatDateTime(0xFFFFFFFFu, 0) == "Feb/07/2106 06:28:15");

    struct Case {
        const char* text;
        bool valid;
        uint32_t time;
    } cases[] = {
        {"1/5/2009 10:00:00", true, jan5},
        {"01/05/2009 10:00:00", true, jan5},
        {"Jan/05/2009 10:00:00", true, jan5},  // what formatDateTime writes reads back
        {"1/5/2009  10:00:00", true, jan5},
        {"1/1/1970 00:00:00", true, 0},
        {"2/7/2106 06:28:15", true, 0xFFFFFFFFu},
        {"2/7/2106 06:28:16", false, 0},
        {"12/31/1969 23:59:59", false, 0},
        {"13/1/2009 00:00:00", false, 0},
        {"2/30/2009 00:00:00", false, 0},
        {"1/5/2009 24:00:00", false, 0},
        {"1/5/2009 10:60:00", false, 0},
        {"1/5/2009 10:00", false, 0},
        {"1/5/2009 10:00:00x", false, 0},
        {"1/5/2009T10:00:00", false, 0},
        {"jan/05/2009 10:00:00", false, 0},
        {"1/5/09 10:00:00", false, 0},
        {"-1/5/2009 10:00:00", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        uint32_t time = 77;
        CHECK(parseDateTime(c.text, time) == c.valid);
        CHECK(time == (c.valid ? c.time : 77u));
    }
}

TEST_CASE("durations are written") {
    struct Case {
        uint32_t value;
        uint32_t unitsPerSecond;
        const char* text;
    } cases[] = {
        {59, 1, "00:00:59"},
        {3600, 1, "01:00:00"},
        {86400, 1, "24:00:00"},
        {86401, 1, "1d 00:00:01"},
        {90000, 1, "1d 01:00:00"},
        {172800, 1, "2d 00:00:00"},
        {1500, 1000, "00:00:01.500"},
        {1000, 1000, "00:00:01"},
        {1, 1000, "00:00:00.001"},
        {150, 100, "00:00:01.50"},
        {15, 10, "00:00:01.5"},
        {7, 0, "00:00:07"},
        {0xFFFFFFFFu, 1, "49710d 06:28:15"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CHECK(formatTimeInterval(c.value, c.unitsPerSecond) == c.text);
    }
    CHECK(formatSignedTimeInterval(-90, 1) == "-00:01:30");
    CHECK(formatSignedTimeInterval(INT32_MIN, 1) == "-24855d 03:14:08");
}

TEST_CASE("durations are read") {
    struct Case {
        const char* text;
        uint32_t unitsPerSecond;
        bool valid;
        uint32_t value;
    } cases[] = {
        {"90", 1, true, 90},
        {"1:30:00", 1, true, 5400},
        {"2d 01:00:00", 1, true, 176400},
        {"2d 30", 1, true, 172830},
        {"2d30", 1, true, 172830},  // the digit after "d" is kept
        {"2 30", 1, true, 172830},
        {"2d 1:00:00", 1, true, 176400},
        {"24:00:00", 1, true, 86400},
        {"100:00:00", 1, true, 360000},
        {"1:60:00", 1, false, 0},
        {"1:00:60", 1, false, 0},
        {"1:30", 1, false, 0},
        {"1:2:3:4", 1, false, 0},
        {"", 1, false, 0},
        {"d 5", 1, false, 0},
        {"2d", 1, false, 0},
        {"x", 1, false, 0},
        {"-5", 1, false, 0},
        {"5 ", 1, false, 0},
        {"4294967295", 1, true, 0xFFFFFFFFu},
        {"4294967296", 1, false, 0},
        {"49710d 06:28:16", 1, false, 0},
        {"99999999999999999999d 0", 1, false, 0},
        {"4294967295", 1000, false, 0},  // the units overflow, not the seconds
        {"00:00:01.500", 1000, true, 1500},
        {"00:00:01.5", 1000, true, 1500},
        {"1.5", 1000, true, 1500},
        {"00:00:01.50", 100, true, 150},
        {"00:00:01.", 1000, false, 0},
        {"00:00:01.5", 1, false, 0},
        {"2d 00:00:00.001", 1000, true, 172800001},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        uint32_t value = 77;
        CHECK(parseTimeInterval(c.text, c.unitsPerSecond, value) == c.valid);
        CHECK(value == (c.valid ? c.value : 77u));
    }
}

TEST_CASE("duration convertor range and description") {
    RefPtr<Convertor> convertor = createTimeIntervalConvertor(10, 3600, 1);
    CHECK_FALSE(convertor->isValid("5"));
    CHECK_FALSE(convertor->isValid("2:00:00"));
    CHECK(convertor->isValid("00:05:00"));
    CHECK(convertor->describe() == "time interval in range [00:00:10;01:00:00]");
    uint32_t value = 300;
    convertor->fromString(&value, "x");
    CHECK(value == 300);
    CHECK(convertor->isSet(&value));
    convertor->reset(&value);
    CHECK(value == 0);
}

TEST_CASE("a duration that may also be 0 takes 0 and the range, nothing between") {
    RefPtr<Convertor> convertor = createZeroOrTimeIntervalConvertor(600, 0xFFFFFFFFu, 1);
    const struct {
        const char* text;
        bool valid;
    } cases[] = {{"0", true}, {"00:00:00", true}, {"1", false}, {"599", false}, {"600", true}, {"2d 00:00:00", true},
                 {"", false}, {"x", false}};
    for (const auto& c : cases) {
        CAPTURE(c.text);
        CHECK(convertor->isValid(c.text) == c.valid);
    }
    CHECK(convertor->describe() == "0 or time interval in range [00:10:00;49710d 06:28:15]");
}

TEST_CASE("server-local dates") {
    RefPtr<ShiftedConfig> config = new ShiftedConfig;
    RefPtr<Convertor> today = createDateConvertor(config, false);
    RefPtr<Convertor> full = createDateConvertor(config, true);
    uint32_t time = jan5;
    CHECK(today->toString(&time) == "11:00:00");
    CHECK(full->toString(&time) == "Jan/05/2009 11:00:00");
    time = jan5 - 86400;
    CHECK(today->toString(&time) == "Jan/04 11:00:00");
    CHECK_FALSE(today->isValid("1/5/2009 11:00:00"));
    today->fromString(&time, "1/5/2009 11:00:00");
    CHECK(time == jan5);
    CHECK(today->describe() == "date");

    RefPtr<Convertor> plain = createPlainDateConvertor();
    CHECK(plain->toString(&time) == "Jan/05/2009 10:00:00");
    CHECK(plain->describe() == "date");
}

TEST_CASE("a time never set (0) shows no text, not the first second of 1970") {
    RefPtr<ShiftedConfig> config = new ShiftedConfig;
    const struct {
        const char* name;
        RefPtr<Convertor> convertor;
    } cases[] = {
        {"plain date", createPlainDateConvertor()},
        {"server-local date", createDateConvertor(config, false)},
        {"full server-local date", createDateConvertor(config, true)},
        {"date without a configuration", createDateConvertor(nullptr, true)},
        {"age", createAgeConvertor(config)},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        uint32_t never = 0;
        CHECK(c.convertor->toString(&never) == "");
        uint32_t second = 1;
        CHECK(c.convertor->toString(&second) != "");
    }
    // No text reads back as no time where a date is read.
    for (RefPtr<Convertor> date : {createPlainDateConvertor(), createDateConvertor(config, false)}) {
        uint32_t time = jan5;
        date->fromString(&time, "");
        CHECK(time == 0);
    }
    CHECK(createPlainDateConvertor()->isValid(""));
}

TEST_CASE("ages") {
    RefPtr<ShiftedConfig> config = new ShiftedConfig;
    RefPtr<Convertor> convertor = createAgeConvertor(config);
    uint32_t none = 0xFFFFFFFFu;
    CHECK(convertor->toString(&none) == "");
    CHECK_FALSE(convertor->isSet(&none));
    uint32_t ahead = jan5 + 90;
    CHECK(convertor->toString(&ahead) == "00:01:30");
    uint32_t behind = jan5 - 90061;
    CHECK(convertor->toString(&behind) == "1d 01:01:01");
    CHECK(formatAge(86399) == "23:59:59");
    CHECK(formatAge(86400) == "1d 00:00:00");
    CHECK(convertor->describe() == "age");
    CHECK_FALSE(convertor->isValid("00:01:30"));
}

TEST_CASE("an age ticks while someone listens") {
    timer_harness::Harness harness;
    RefPtr<Convertor> convertor = createAgeConvertor(nullptr, &harness.manager);
    int fired = 0;
    RefPtr<Dependee> source = convertor->getDependee();
    RefPtr<EventListener> listener = new FunctionListener([&fired](IEvent*) { ++fired; });
    RefPtr<Subscription> subscription = subscribe(source, listener);

    harness.advance(0);
    CHECK(fired == 1);  // at once
    harness.advance(999);
    CHECK(fired == 1);
    harness.advance(1);
    CHECK(fired == 2);
    harness.advance(3000);
    CHECK(fired == 5);

    // Nobody listens: the next tick is the last.
    subscription = nullptr;
    harness.advance(5000);
    CHECK(fired == 5);
    CHECK(harness.manager.pendingCount() == 0);

    // Asking again starts it again.
    subscription = subscribe(convertor->getDependee(), listener);
    harness.advance(0);
    CHECK(fired == 6);

    // Releasing the convertor cancels its timer.
    subscription = nullptr;
    convertor = nullptr;
    CHECK(harness.manager.pendingCount() == 0);
}

TEST_CASE("time ticks") {
    CHECK(formatTimeticks(8640000) == "1d 00:00:00.00");
    CHECK(formatTimeticks(123456) == "00:20:34.56");
    CHECK(formatTimeticks(0) == "00:00:00.00");
    uint32_t ticks = 0;
    CHECK(parseTimeticks("00:20:34.56", ticks));
    CHECK(ticks == 123456);
    CHECK(parseTimeticks("1d 00:00:00.00", ticks));
    CHECK(ticks == 8640000);
    CHECK(parseTimeticks("0:99:0.0", ticks));  // fields are not range-checked
    CHECK(ticks == 99 * 6000);
    for (const char* text : {"", "00:20:34", "00:20:34.567", "1d00:00:00.00", "00:20:34.56 ", "497d 02:27:52.96",
                             "-1:00:00.00"}) {
        CAPTURE(text);
        ticks = 5;
        CHECK_FALSE(parseTimeticks(text, ticks));
        CHECK(ticks == 5);
    }
    CHECK(parseTimeticks("497d 02:27:52.95", ticks));
    CHECK(ticks == 0xFFFFFFFFu);
    RefPtr<Convertor> convertor = createTimeticksConvertor();
    CHECK(convertor->describe() == "timeticks");
    uint32_t zero = 0;
    CHECK(convertor->isSet(&zero));
}
