#include "base/utctime.h"

#include <limits.h>

namespace {

const int64_t secondsPerDay = 86400;

// Floor division, for days and months before the epoch.
int64_t floorDivide(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

// Days from 1970-01-01 to the given date (month 1-12), in 400-year eras of
// 146,097 days each starting on 1 March.
int64_t daysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2;
    int64_t era = floorDivide(year, 400);
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool isLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

bool toUtcTm(int64_t seconds, tm* broken) {
    // Far beyond any year that tm_year holds; keeps the day arithmetic below
    // from overflowing.
    const int64_t limit = int64_t(INT_MAX) * 366 * secondsPerDay;
    if (seconds > limit || seconds < -limit)
        return false;
    int64_t days = floorDivide(seconds, secondsPerDay);
    int64_t secondOfDay = seconds - days * secondsPerDay;

    // The civil date of the day number (the inverse of daysFromCivil).
    int64_t shifted = days + 719468;
    int64_t era = floorDivide(shifted, 146097);
    int64_t dayOfEra = shifted - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t monthIndex = (5 * dayOfYear + 2) / 153;  // 0 is March
    int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    int64_t year = yearOfEra + era * 400 + (month <= 2);
    if (year - 1900 < INT_MIN || year - 1900 > INT_MAX)
        return false;

    static const int daysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    broken->tm_sec = int(secondOfDay % 60);
    broken->tm_min = int(secondOfDay / 60 % 60);
    broken->tm_hour = int(secondOfDay / 3600);
    broken->tm_mday = day;
    broken->tm_mon = month - 1;
    broken->tm_year = int(year - 1900);
    broken->tm_wday = int(days - floorDivide(days + 4, 7) * 7 + 4);  // 1970-01-01 was a Thursday
    broken->tm_yday = daysBeforeMonth[month - 1] + day - 1 + (month > 2 && isLeapYear(year));
    broken->tm_isdst = 0;
    return true;
}

int64_t fromUtcTm(const tm& broken) {
    int64_t monthCount = int64_t(broken.tm_year) * 12 + broken.tm_mon;
    int64_t yearsFrom1900 = floorDivide(monthCount, 12);
    int month = int(monthCount - yearsFrom1900 * 12) + 1;
    int64_t days = daysFromCivil(1900 + yearsFrom1900, month, 1) + int64_t(broken.tm_mday) - 1;
    return days * secondsPerDay + int64_t(broken.tm_hour) * 3600 + int64_t(broken.tm_min) * 60 + broken.tm_sec;
}
