// The storage estimate of a data source's keep times: one raw value every
// 10 seconds, a record for each 10 minutes, 2 hours and day kept, 25 bytes
// each; a keep time of 0 is the server's default only where defaults apply.

#include "client/views/storageestimate.h"

#include <doctest/doctest.h>

TEST_CASE("the records and bytes of keep times, with and without the server's defaults") {
    const KeepTimes defaults = {{7200, 172800, 2592000, 31536000}};
    struct Case {
        KeepTimes kept;
        bool useDefaults;
        uint64_t records;
        uint32_t bytes;
    };
    const Case cases[] = {
        // A day raw, a week of 10 minutes, 30 days of 2 hours, a year of days.
        {{{86400, 604800, 2592000, 31536000}}, true, 8640 + 1008 + 360 + 365, 259325},
        {{{86400, 604800, 2592000, 31536000}}, false, 10373, 259325},
        // 0 is the default (720 + 288 + 360 + 365) or nothing.
        {{{0, 0, 0, 0}}, true, 1733, 43325},
        {{{0, 0, 0, 0}}, false, 0, 0},
        {{{0, 600, 0, 86400}}, true, 720 + 1 + 360 + 1, 1082 * 25},
        {{{0, 600, 0, 86400}}, false, 2, 50},
        // Parts of a period count nothing.
        {{{19, 1199, 14399, 172799}}, false, 1 + 1 + 1 + 1, 100},
        // The largest keep times: the size stops at the top of a u32.
        {{{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}}, false,
         429496729ull + 7158278 + 596523 + 49710, 0xFFFFFFFFu},
    };
    for (const Case& each : cases) {
        CAPTURE(each.kept.level[0]);
        CAPTURE(each.useDefaults);
        CHECK(storageRecords(each.kept, defaults, each.useDefaults) == each.records);
        CHECK(storageBytes(each.kept, defaults, each.useDefaults) == each.bytes);
    }
}
