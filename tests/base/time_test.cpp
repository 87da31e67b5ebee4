// Clocks and UTC conversion: the replaceable tick and wall clock, the tick's
// microseconds past the 32-bit wrap, and both conversions against the C
// library's timegm and gmtime_r on random dates.

#include "base/clock.h"
#include "base/utctime.h"

#include <doctest/doctest.h>

#include <time.h>

#include <random>

namespace {

uint32_t fixedTick = 0;
uint32_t readFixedTick() { return fixedTick; }
uint32_t readFixedTime() { return 1234567890u; }

tm brokenDown(int year, int month, int day, int hour, int minute, int second) {
    tm value = {};
    value.tm_year = year - 1900;
    value.tm_mon = month - 1;
    value.tm_mday = day;
    value.tm_hour = hour;
    value.tm_min = minute;
    value.tm_sec = second;
    return value;
}

}  // namespace

TEST_CASE("the tick source can be replaced, and microseconds do not wrap with 32 bits") {
    ClockSource old = setTickSource(&readFixedTick);
    CHECK((old == nullptr));
    fixedTick = 0xFFFFFFF0u;
    CHECK(getTickMillis() == 0xFFFFFFF0u);
    CHECK(getTickMicros() == 0xFFFFFFF0ull * 1000);
    fixedTick += 0x20;  // the tick wraps
    CHECK(getTickMillis() == 0x10u);
    CHECK(getTickMicros() == 16000u);
    CHECK((setTickSource(old) == &readFixedTick));
}

TEST_CASE("the platform's clocks") {
    ClockSource oldTime = setCurrentTimeSource(&readFixedTime);
    CHECK(getCurrentTime() == 1234567890u);
    setCurrentTimeSource(oldTime);

    uint32_t now = getCurrentTime();
    uint32_t reference = uint32_t(time(nullptr));
    CHECK(now + 2 >= reference);
    CHECK(now <= reference + 2);

    // The tick moves forward in milliseconds.
    uint32_t start = getTickMillis();
    time_t giveUp = time(nullptr) + 5;
    uint32_t later = start;
    while (later == start && time(nullptr) < giveUp)
        later = getTickMillis();
    CHECK(later != start);
    CHECK(uint32_t(later - start) < 1000u);
}

TEST_CASE("fromUtcTm reads month and day of month, not the year day") {
    struct Case {
        tm value;
        int64_t seconds;
    } cases[] = {
        {brokenDown(1970, 1, 1, 0, 0, 0), 0},
        {brokenDown(2000, 2, 29, 12, 0, 0), 951825600},
        {brokenDown(2038, 1, 19, 3, 14, 8), 2147483648LL},  // past the signed 32-bit end
        {brokenDown(2106, 2, 7, 6, 28, 16), 4294967296LL},  // past the unsigned 32-bit end
        {brokenDown(1969, 12, 31, 23, 59, 59), -1},
    };
    for (Case& c : cases) {
        CAPTURE(c.seconds);
        c.value.tm_yday = 300;  // stale: must not count
        c.value.tm_wday = 5;
        CHECK(fromUtcTm(c.value) == c.seconds);
    }
}

TEST_CASE("UTC conversions match timegm and gmtime_r on random dates 1970-2105") {
    std::mt19937_64 random(1148);
    for (int repeat = 0; repeat < 20000; ++repeat) {
        tm value = brokenDown(1970 + int(random() % 136), 1 + int(random() % 12), 1 + int(random() % 28),
                              int(random() % 24), int(random() % 60), int(random() % 60));
        if (repeat % 4 == 0)
            value.tm_mday = 29 + int(random() % 3);  // the month ends, carried over where too long
        tm copy = value;
        int64_t expected = int64_t(timegm(&copy));
        CAPTURE(value.tm_year);
        CAPTURE(value.tm_mon);
        CAPTURE(value.tm_mday);
        CHECK(fromUtcTm(value) == expected);

        tm back;
        REQUIRE(toUtcTm(expected, &back));
        CHECK(back.tm_year == copy.tm_year);
        CHECK(back.tm_mon == copy.tm_mon);
        CHECK(back.tm_mday == copy.tm_mday);
        CHECK(back.tm_hour == copy.tm_hour);
        CHECK(back.tm_min == copy.tm_min);
        CHECK(back.tm_sec == copy.tm_sec);
        CHECK(back.tm_wday == copy.tm_wday);
        CHECK(back.tm_yday == copy.tm_yday);
        CHECK(back.tm_isdst == 0);
    }
}

TEST_CASE("fields out of range carry over as in timegm; times before 1970 stay negative") {
    std::mt19937 random(2034);
    for (int repeat = 0; repeat < 5000; ++repeat) {
        tm value = {};
        value.tm_year = int(random() % 300) - 100;  // 1800 to 2099
        value.tm_mon = int(random() % 40) - 14;
        value.tm_mday = int(random() % 80) - 20;
        value.tm_hour = int(random() % 60) - 10;
        value.tm_min = int(random() % 200) - 50;
        value.tm_sec = int(random() % 200) - 50;
        tm copy = value;
        CAPTURE(value.tm_year);
        CAPTURE(value.tm_mon);
        CAPTURE(value.tm_mday);
        CHECK(fromUtcTm(value) == int64_t(timegm(&copy)));
    }
    for (int64_t seconds : {-1LL, -86400LL, -86401LL, -2208988800LL, 253402300799LL}) {
        CAPTURE(seconds);
        time_t clock = time_t(seconds);
        tm expected, actual;
        REQUIRE(gmtime_r(&clock, &expected) != nullptr);
        REQUIRE(toUtcTm(seconds, &actual));
        CHECK(actual.tm_year == expected.tm_year);
        CHECK(actual.tm_mon == expected.tm_mon);
        CHECK(actual.tm_mday == expected.tm_mday);
        CHECK(actual.tm_hour == expected.tm_hour);
        CHECK(actual.tm_min == expected.tm_min);
        CHECK(actual.tm_sec == expected.tm_sec);
        CHECK(actual.tm_wday == expected.tm_wday);
        CHECK(actual.tm_yday == expected.tm_yday);
        CHECK(fromUtcTm(actual) == seconds);
    }
}

TEST_CASE("toUtcTm refuses a year beyond tm_year and leaves the output alone") {
    tm value = brokenDown(2000, 1, 1, 0, 0, 0);
    CHECK_FALSE(toUtcTm(INT64_MAX, &value));
    CHECK(value.tm_year == 100);
    CHECK_FALSE(toUtcTm(INT64_MIN, &value));
    CHECK(value.tm_year == 100);
}
