// Outage rows as the server's outage table holds them: six big-endian
// 32-bit numbers, read one row at a time.

#include "common/outagerecord.h"

#include <doctest/doctest.h>

TEST_CASE("An outage row is read big-endian in member order, and a short rest changes nothing") {
    const unsigned char bytes[] = {
        0x00, 0x00, 0x00, 0x07,  // serviceID
        0x00, 0x00, 0x01, 0x02,  // deviceID
        0xFF, 0xFF, 0xFF, 0xFF,  // mapID
        0x5F, 0x5E, 0x10, 0x00,  // time
        0x00, 0x00, 0x00, 0x01,  // status
        0x80, 0x00, 0x00, 0x2A,  // duration
        0x00, 0x00, 0x00, 0x09,  // the start of a second row
    };
    OutageRecord fresh;
    CHECK(fresh.id == BaseObject::noId);
    CHECK(fresh.serviceID == 0xFFFFFFFFu);
    CHECK(fresh.deviceID == 0xFFFFFFFFu);
    CHECK(fresh.mapID == 0xFFFFFFFFu);
    CHECK(fresh.time == 0);

    OutageRecord row;
    CHECK(row.decode(bytes, sizeof bytes) == 24);
    CHECK(row.serviceID == 7);
    CHECK(row.deviceID == 0x102);
    CHECK(row.mapID == 0xFFFFFFFFu);
    CHECK(row.time == 0x5F5E1000u);
    CHECK(row.status == 1);
    CHECK(row.duration == 0x8000002Au);

    // 23 bytes left (and 4, and none): nothing read, nothing changed.
    for (size_t left : {size_t(23), size_t(4), size_t(0)}) {
        CAPTURE(left);
        OutageRecord kept = row;
        CHECK(kept.decode(bytes + 1, left) == 0);
        CHECK(kept.serviceID == 7);
        CHECK(kept.deviceID == 0x102);
        CHECK(kept.duration == 0x8000002Au);
    }

    // Walking a page: one row, then the rest is too short.
    size_t at = 0;
    unsigned rows = 0;
    while (size_t used = row.decode(bytes + at, sizeof bytes - at)) {
        at += used;
        ++rows;
    }
    CHECK(rows == 1);
    CHECK(at == 24);
}
