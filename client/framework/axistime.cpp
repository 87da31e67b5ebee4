#include "client/framework/axistime.h"

#include "base/configview.h"
#include "base/log.h"
#include "base/utctime.h"

#include <stdio.h>
#include <time.h>

const uint32_t timeAxisSteps[timeAxisStepCount] = {
    1,       2,       5,       10,      15,      30,       60,       120,      300,       600,
    900,     1800,    3600,    7200,    10800,   21600,    43200,    86400,    172800,    345600,
    604800,  2419200, 4838400, 7257600, 9676800, 14515200, 29030400, 58060800, 145152000};

namespace {

const char* const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const int64_t secondsPerDay = 86400;

// The conversions of the configuration take 32-bit times.
bool isConfigTime(int64_t time) {
    return time >= 0 && time <= int64_t(UINT32_MAX);
}

}  // namespace

string formatTime(int64_t time, uint32_t step, ConfigView* config) {
    if (!config || !isConfigTime(time))
        return string();
    tm now;
    if (!toUtcTm(config->getServerLocalTime(), &now))
        return string();
    int64_t local = config->toServerLocalTime(uint32_t(time));
    tm at;
    if (!toUtcTm(local, &at)) {
        debugLog() << "formatTime: gmtime failed " << int32_t(time) << "->" << int32_t(local) << endl;
        return string();
    }
    bool sameYear = at.tm_year == now.tm_year;
    bool sameDay = sameYear && at.tm_mon == now.tm_mon && at.tm_mday == now.tm_mday;
    int year = at.tm_year + 1900;
    const char* month = monthNames[at.tm_mon];
    char buffer[64];
    if (step < 86400) {
        char timeOfDay[16];
        if (step < 60)
            snprintf(timeOfDay, sizeof timeOfDay, "%02d:%02d:%02d", at.tm_hour, at.tm_min, at.tm_sec);
        else
            snprintf(timeOfDay, sizeof timeOfDay, "%02d:%02d", at.tm_hour, at.tm_min);
        if (sameDay)
            snprintf(buffer, sizeof buffer, "%s", timeOfDay);
        else if (sameYear)
            snprintf(buffer, sizeof buffer, "%s/%02d %s", month, at.tm_mday, timeOfDay);
        else
            snprintf(buffer, sizeof buffer, "%d/%s/%02d %s", year, month, at.tm_mday, timeOfDay);
    } else if (step < 2419200) {
        if (sameYear)
            snprintf(buffer, sizeof buffer, "%s/%02d", month, at.tm_mday);
        else
            snprintf(buffer, sizeof buffer, "%d/%s/%02d", year, month, at.tm_mday);
    } else if (step < 29030400) {
        if (sameYear)
            snprintf(buffer, sizeof buffer, "%s", month);
        else
            snprintf(buffer, sizeof buffer, "%d/%s", year, month);
    } else {
        snprintf(buffer, sizeof buffer, "%d", year);
    }
    return string(buffer);
}

bool previousTimeTick(uint32_t step, int64_t time, int64_t& tick) {
    tm at;
    if (!toUtcTm(time - 1, &at))
        return false;
    if (step != 0)
        at.tm_sec = step % 60 == 0 ? 0 : at.tm_sec - at.tm_sec % int(step % 60);
    uint32_t minutes = step / 60;
    if (minutes != 0)
        at.tm_min = minutes % 60 == 0 ? 0 : at.tm_min - at.tm_min % int(minutes % 60);
    uint32_t hours = minutes / 60;
    if (hours != 0)
        at.tm_hour = hours % 24 == 0 ? 0 : at.tm_hour - at.tm_hour % int(hours % 24);
    uint32_t days = hours / 24;
    uint32_t months = days / 28;
    if (months != 0) {
        at.tm_mday = 1;
        at.tm_mon = months % 12 == 0 ? 0 : at.tm_mon - at.tm_mon % int(months % 12);
        uint32_t years = months / 12;
        if (years != 0) {
            at.tm_mon = 0;
            at.tm_year = at.tm_year + 1 - int(years);
        }
    }
    tick = fromUtcTm(at);
    return true;
}

bool isDayStep(uint32_t step) {
    return step % secondsPerDay == 0 && step / secondsPerDay >= 1 && step / secondsPerDay <= 27;
}
