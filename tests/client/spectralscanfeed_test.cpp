// What the spectral scan keeps of a router's records: their reading from
// the typed-field message (records without two levels or without a span
// are skipped, narrow interferer bands widened without wrapping), the
// memory estimate and its limit, and the store starting with the third
// spectrum.

#include "base/timerharness.h"

#include "base/clock.h"
#include "base/nvmessage.h"
#include "client/tools/spectralscanfeed.h"

#include <doctest/doctest.h>

#include <float.h>

#include <initializer_list>
#include <vector>

namespace {

nv::bytes bytesOf(std::initializer_list<int> values) {
    nv::bytes out;
    for (int value : values)
        out.push_back((unsigned char)(int8_t(value)));
    return out;
}

nv::message recordMessage(uint64_t micros, uint32_t from, uint32_t to, const nv::bytes& maximum) {
    nv::message record;
    record.setU64(spectrumTimeKey, micros);
    record.setRaw(spectrumAverageKey, maximum);
    record.setRaw(spectrumMaximumKey, maximum);
    record.setU32(spectrumFromKey, from);
    record.setU32(spectrumToKey, to);
    return record;
}

SpectrumRecord recordOf(uint64_t micros, uint32_t from, uint32_t to, const nv::bytes& maximum) {
    SpectrumRecord record;
    REQUIRE(readSpectrumRecord(recordMessage(micros, from, to, maximum), record));
    return record;
}

uint32_t wall() { return 1700000000; }

}  // namespace

TEST_CASE("Records without two maximum levels or without a span are skipped") {
    struct Case {
        uint32_t from;
        uint32_t to;
        nv::bytes maximum;
        bool taken;
    };
    const Case cases[] = {
        {2400, 2500, bytesOf({-50, -60}), true},
        {2400, 2500, bytesOf({-50}), false},
        {2400, 2500, nv::bytes(), false},
        {2500, 2500, bytesOf({-50, -60}), false},
        {2500, 2400, bytesOf({-50, -60}), false},
    };
    timer_harness::Harness timers;
    SpectralScanFeed feed(&timers.manager);
    feed.begin(10, 100);
    for (const Case& c : cases) {
        CAPTURE(c.to);
        SpectrumRecord record;
        CHECK(readSpectrumRecord(recordMessage(1, c.from, c.to, c.maximum), record) == c.taken);
        CHECK(feed.add(record).taken == c.taken);
    }
    CHECK(feed.memoryUsage() == spectrumMemoryEstimate(2));
}

TEST_CASE(
    "Interferer bands: narrow ones widened to 5 MHz about their middle, never past 0; the shortest array counts") {
    struct Case {
        uint32_t from;
        uint32_t to;
        uint32_t widenedFrom;
        uint32_t widenedTo;
    };
    const Case cases[] = {
        {2412000, 2414000, 2410500, 2415500},
        {2400000, 2420000, 2400000, 2420000},
        {2400000, 2404999, 2400000, 2404999},
        {1000, 2000, 0, 4000},
        {UINT32_MAX - 1000, UINT32_MAX, UINT32_MAX - 3000, UINT32_MAX},
    };
    for (const Case& c : cases) {
        CAPTURE(c.from);
        Interferer band{6, 1, c.from, c.to};
        widenInterferer(band);
        CHECK(band.from == c.widenedFrom);
        CHECK(band.to == c.widenedTo);
    }
    nv::message message = recordMessage(1, 2400, 2500, bytesOf({-50, -60}));
    message.setU32Array(interfererClassKey, {6, 3});
    message.setU32Array(interfererValueKey, {3, 1});
    message.setU32Array(interfererFromKey, {2412000, 2450000});
    message.setU32Array(interfererToKey, {2414000});
    SpectrumRecord record;
    REQUIRE(readSpectrumRecord(message, record));
    REQUIRE(record.interferers.size() == 1);
    CHECK(record.interferers[0].from == 2410500);
    CHECK(record.interferers[0].to == 2415500);

    timer_harness::Harness timers;
    SpectralScanFeed feed(&timers.manager);
    feed.begin(10, 100);
    feed.add(record);
    feed.interferers()->rewind();
    feed.interferers()->next();
    CHECK(feed.interferers()->getLabel() == "WiFi (3)");
    // A record without the arrays leaves the bands.
    feed.add(recordOf(2, 2400, 2500, bytesOf({-50, -60})));
    CHECK(feed.interferers()->getRecords().size() == 1);
}

TEST_CASE("Memory: 1,639 bytes a spectrum of 1,000 bins; a 1 MB limit is reached with the 640th, then drop-oldest") {
    CHECK(spectrumMemoryEstimate(1000) == 1639);
    ClockSource old = setCurrentTimeSource(&wall);
    timer_harness::Harness timers;
    SpectralScanFeed feed(&timers.manager);
    feed.begin(10, 1);
    nv::bytes levels(1000, (unsigned char)(-70));
    for (int n = 1; n <= 639; ++n)
        feed.add(recordOf(uint64_t(n) * 20000, 2400, 2500, levels));
    CHECK(feed.memoryUsage() == 639u * 1639);
    CHECK_FALSE(feed.store()->dropsOldest());
    feed.add(recordOf(640 * 20000, 2400, 2500, levels));
    CHECK(feed.store()->dropsOldest());
    CHECK(feed.memoryUsage() == 1048576);
    CHECK(feed.store()->level(0)->size() == 639);
    setCurrentTimeSource(old);
}

TEST_CASE("The first two spectra reach the lines only; the third starts the store with all three and the scale") {
    ClockSource old = setCurrentTimeSource(&wall);
    timer_harness::Harness timers;
    SpectralScanFeed feed(&timers.manager);
    feed.begin(15, 100);
    CHECK(feed.peak()->getName() == "15 second peak");
    CHECK(feed.add(recordOf(1000000, 2400, 2500, bytesOf({-50, -60, -70, -80}))).taken);
    SpectralScanFeed::Outcome second = feed.add(recordOf(1500000, 2400, 2500, bytesOf({-40, -60, -70, -80})));
    CHECK_FALSE(second.storeStarted);
    CHECK(feed.store()->level(0)->size() == 0);
    CHECK(feed.currentMax()->getTimeSpan() == ChartRange{2400e6, 2500e6});
    CHECK(feed.currentMax()->getLevels().size() == 4);
    CHECK(feed.peak()->getLevels()[0] == -40);
    SpectralScanFeed::Outcome third = feed.add(recordOf(2000000, 2400, 2500, bytesOf({-50, -60, -70, -30})));
    CHECK(third.storeStarted);
    CHECK(third.scale == doctest::Approx(0.5));
    CHECK(feed.store()->level(0)->size() == 3);
    CHECK(feed.histogram()->getSize().columns == 4);
    feed.add(recordOf(2500000, 2400, 2500, bytesOf({-50, -60, -70, -30})));
    CHECK(feed.store()->level(0)->size() == 4);
    // A new run starts over: the store waits for three spectra again.
    feed.begin(10, 100);
    CHECK(feed.store()->level(0)->size() == 0);
    CHECK(feed.memoryUsage() == 0);
    CHECK(feed.currentMax()->getLevels().empty());
    setCurrentTimeSource(old);
}
