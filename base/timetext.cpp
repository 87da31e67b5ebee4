#include "base/timetext.h"

#include "base/numbertext.h"
#include "base/utctime.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

namespace {

const char* const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads decimal digits at the cursor: at least `fewest`, at most `most`
// (0: any number). False when too few digits or the number passes u64.
struct Cursor {
    const char* at;
    const char* last;

    bool atEnd() const { return at == last; }
    bool take(char c) {
        if (at < last && *at == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool number(uint64_t& value, size_t most = 0) {
        const char* start = at;
        value = 0;
        while (at < last && *at >= '0' && *at <= '9' && (most == 0 || size_t(at - start) < most)) {
            if (value > (UINT64_MAX - 9) / 10)
                return false;
            value = value * 10 + uint64_t(*at - '0');
            ++at;
        }
        return at != start;
    }
    bool blanks() {
        const char* start = at;
        while (at < last && *at == ' ')
            ++at;
        return at != start;
    }
};

}  // namespace

string formatDateTime(uint32_t time, uint32_t reference) {
    tm broken;
    if (!toUtcTm(time, &broken))
        return string();
    char buffer[64];
    tm now;
    if (reference != 0 && toUtcTm(reference, &now) && now.tm_year == broken.tm_year) {
        if (now.tm_mon == broken.tm_mon && now.tm_mday == broken.tm_mday)
            snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", broken.tm_hour, broken.tm_min, broken.tm_sec);
        else
            snprintf(buffer, sizeof buffer, "%s/%02d %02d:%02d:%02d", monthNames[broken.tm_mon], broken.tm_mday,
                     broken.tm_hour, broken.tm_min, broken.tm_sec);
        return buffer;
    }
    snprintf(buffer, sizeof buffer, "%s/%02d/%d %02d:%02d:%02d", monthNames[broken.tm_mon], broken.tm_mday,
             broken.tm_year + 1900, broken.tm_hour, broken.tm_min, broken.tm_sec);
    return buffer;
}

bool parseDateTime(const string& text, uint32_t& time) {
    Cursor cursor{text.begin(), text.end()};
    uint64_t month = 0;
    for (int i = 0; i < 12 && month == 0; ++i)
        if (size_t(cursor.last - cursor.at) >= 3 && strncmp(cursor.at, monthNames[i], 3) == 0) {
            month = uint64_t(i) + 1;
            cursor.at += 3;
        }
    uint64_t day, year, hour, minute, second;
    if ((month == 0 && !cursor.number(month, 2)) || !cursor.take('/') || !cursor.number(day, 2) ||
        !cursor.take('/') || !cursor.number(year, 4) || !cursor.blanks() || !cursor.number(hour, 2) ||
        !cursor.take(':') || !cursor.number(minute, 2) || !cursor.take(':') || !cursor.number(second, 2) ||
        !cursor.atEnd())
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1970 || hour > 23 || minute > 59 || second > 59)
        return false;
    tm broken;
    memset(&broken, 0, sizeof broken);
    broken.tm_year = int(year) - 1900;
    broken.tm_mon = int(month) - 1;
    broken.tm_mday = int(day);
    broken.tm_hour = int(hour);
    broken.tm_min = int(minute);
    broken.tm_sec = int(second);
    int64_t seconds = fromUtcTm(broken);
    if (seconds < 0 || seconds > int64_t(UINT32_MAX))
        return false;
    // 2/30 would carry over into March.
    tm check;
    if (!toUtcTm(seconds, &check) || check.tm_mday != int(day) || check.tm_mon != int(month) - 1)
        return false;
    time = uint32_t(seconds);
    return true;
}

string formatTimeInterval(uint32_t value, uint32_t unitsPerSecond) {
    uint32_t fraction = 0;
    uint32_t seconds = value;
    if (unitsPerSecond >= 2) {
        fraction = value % unitsPerSecond;
        seconds = value / unitsPerSecond;
    }
    uint32_t days = seconds / 86400;
    uint32_t hours = seconds / 3600 % 24;
    uint32_t minutes = seconds / 60 % 60;
    uint32_t secs = seconds % 60;
    if (days == 1 && hours == 0 && minutes == 0 && secs == 0) {
        days = 0;
        hours = 24;
    }
    char buffer[64];
    string text;
    if (days) {
        snprintf(buffer, sizeof buffer, "%ud ", days);
        text = buffer;
    }
    snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", hours, minutes, secs);
    text += buffer;
    if (fraction) {
        string fixed = formatFixedPoint(fraction, unitsPerSecond);
        text.append(fixed.c_str() + fixed.find('.'));
    }
    return text;
}

string formatSignedTimeInterval(int32_t value, uint32_t unitsPerSecond) {
    if (value < 0)
        return "-" + formatTimeInterval(uint32_t(0) - uint32_t(value), unitsPerSecond);
    return formatTimeInterval(uint32_t(value), unitsPerSecond);
}

namespace {

// Whole seconds, and with units below the second an optional fraction;
// `units` gets the fraction in units.
bool readSeconds(Cursor& cursor, uint32_t unitsPerSecond, uint64_t& seconds, uint64_t& units) {
    units = 0;
    if (!cursor.number(seconds))
        return false;
    if (!cursor.take('.'))
        return true;
    if (unitsPerSecond < 2)
        return false;
    string fraction("0.");
    fraction.append(cursor.at, size_t(cursor.last - cursor.at));
    cursor.at = cursor.last;
    int32_t fixed;
    if (fraction.size() == 2 || !parseFixedPoint(fraction, unitsPerSecond, fixed))
        return false;
    units = uint64_t(fixed);
    return true;
}

}  // namespace

bool parseTimeInterval(const string& text, uint32_t unitsPerSecond, uint32_t& value) {
    if (unitsPerSecond == 0)
        unitsPerSecond = 1;
    Cursor cursor{text.begin(), text.end()};
    uint64_t days = 0;
    size_t split = text.find_first_of("d ");
    if (split != string::npos) {
        Cursor dayPart{text.begin(), text.begin() + split};
        if (!dayPart.number(days) || !dayPart.atEnd())
            return false;
        cursor.at = text.begin() + split;
        cursor.blanks();
        cursor.take('d');
        cursor.blanks();
    }
    uint64_t hours = 0, minutes = 0, seconds = 0, units = 0;
    if (string(cursor.at, cursor.last).find(':') == string::npos) {
        if (!readSeconds(cursor, unitsPerSecond, seconds, units))
            return false;
    } else {
        if (!cursor.number(hours) || !cursor.take(':') || !cursor.number(minutes) || !cursor.take(':') ||
            !readSeconds(cursor, unitsPerSecond, seconds, units) || minutes > 59 || seconds > 59)
            return false;
    }
    if (!cursor.atEnd())
        return false;
    const uint64_t limit = UINT32_MAX;
    if (days > limit || hours > limit || seconds > limit)
        return false;
    uint64_t total = days * 86400 + hours * 3600 + minutes * 60 + seconds;
    if (total > limit)
        return false;
    uint64_t result = total * (unitsPerSecond >= 2 ? unitsPerSecond : 1) + units;
    if (result > limit)
        return false;
    value = uint32_t(result);
    return true;
}

string formatAge(uint32_t seconds) {
    char buffer[64];
    string text;
    if (seconds > 86399) {
        snprintf(buffer, sizeof buffer, "%ud ", seconds / 86400);
        text = buffer;
    }
    snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text + buffer;
}

string formatTimeticks(uint32_t ticks) {
    char buffer[64];
    string text;
    if (ticks > 8639999) {
        snprintf(buffer, sizeof buffer, "%ud ", ticks / 8640000);
        text = buffer;
    }
    snprintf(buffer, sizeof buffer, "%02u:%02u:%02u.%02u", ticks / 360000 % 24, ticks / 6000 % 60, ticks / 100 % 60,
             ticks % 100);
    return text + buffer;
}

bool parseTimeticks(const string& text, uint32_t& ticks) {
    Cursor cursor{text.begin(), text.end()};
    uint64_t days = 0;
    if (text.find('d') != string::npos) {
        if (!cursor.number(days) || !cursor.take('d') || !cursor.blanks())
            return false;
    }
    uint64_t hours, minutes, seconds, hundredths;
    if (!cursor.number(hours, 2) || !cursor.take(':') || !cursor.number(minutes, 2) || !cursor.take(':') ||
        !cursor.number(seconds, 2) || !cursor.take('.') || !cursor.number(hundredths, 2) || !cursor.atEnd())
        return false;
    if (days > UINT32_MAX)
        return false;
    uint64_t total = days * 8640000 + hours * 360000 + minutes * 6000 + seconds * 100 + hundredths;
    if (total > UINT32_MAX)
        return false;
    ticks = uint32_t(total);
    return true;
}
