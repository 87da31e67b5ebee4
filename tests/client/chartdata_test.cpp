// Chart data sources: the cursor, ranges and interpolation of a series held
// in memory, and the merge of a data source's four resolution levels into
// one series (level starts, the walk from old to new across the seams, the
// levels read only as far back as the viewer shows). The levels are fed by
// hand here; tests/client/chartdata_wintest.cpp reads them from the test
// server.

#include "client/charts/chartvaluequery.h"
#include "client/charts/leveledchartdata.h"
#include "client/charts/localchartdata.h"

#include "base/functionlistener.h"
#include "base/log.h"

#include "../base/log_capture.h"

#include <doctest/doctest.h>

#include <float.h>
#include <math.h>
#include <string.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<double, double>> Samples;

// Every sample from the cursor's place to the end.
Samples walk(ChartData& data, double from) {
    Samples samples;
    data.find(from);
    for (int guard = 0; guard < 100000; ++guard) {
        ChartSample sample = data.getNext();
        if (sample.isEnd())
            break;
        samples.push_back({sample.time, sample.value});
    }
    return samples;
}

std::string rowBytes(uint32_t source, uint32_t time, double value) {
    std::string bytes;
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    for (uint64_t word : {uint64_t(source) << 32 | time, bits})
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes.push_back(char(word >> shift));
    return bytes;
}

// Reads the rows (time, value) into the level as one complete read: the
// server's order, newest first.
void feed(LeveledChartData& data, uint32_t level, std::vector<std::pair<uint32_t, double>> rows) {
    ChartValueQuery* query = data.levelQuery(level);
    REQUIRE(query);
    std::string page;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        page += rowBytes(data.sourceId(), it->first, it->second);
    query->onData(reinterpret_cast<const unsigned char*>(page.data()), page.size());
    query->onFetchDone();
}

// Rows from `first` to `last` (inclusive) every `step` seconds, value
// `value` (or the time when value is negative).
std::vector<std::pair<uint32_t, double>> every(uint32_t first, uint32_t last, uint32_t step, double value) {
    std::vector<std::pair<uint32_t, double>> rows;
    for (uint32_t time = first; time <= last; time += step)
        rows.push_back({time, value < 0 ? double(time) : value});
    return rows;
}

}  // namespace

TEST_CASE("A local series: the cursor lands on the first sample at or after the time, else on the last") {
    RefPtr<LocalChartData> data = new LocalChartData("rx", "bps", -DBL_MAX, -DBL_MAX);
    CHECK(std::string(data->getName().c_str()) == "rx (bps)");
    CHECK(std::string(data->getTimeUnit().c_str()) == "s");
    CHECK(data->getTimeSpan().isNone());
    data->find(0);
    CHECK(data->getNext().isEnd());
    data->add(10, 1);
    data->add(20, 5);
    data->add(30, 9);
    struct Case {
        double find;
        double first;
    };
    for (Case c : {Case{15, 20}, Case{40, 30}, Case{-DBL_MAX, 10}, Case{20, 20}, Case{NAN, 10}, Case{DBL_MAX, 30}}) {
        CAPTURE(c.find);
        data->find(c.find);
        CHECK(data->getNext().time == c.first);
    }
    CHECK(data->getTimeSpan() == ChartRange{10, 30});
    CHECK(walk(*data, 30) == Samples{{30, 9}});
    data->find(30);
    data->getNext();
    CHECK(data->getNext().isEnd());
}

TEST_CASE("A value range counts the sample that leaves the window on the right, unless it follows a gap") {
    RefPtr<LocalChartData> data = new LocalChartData("v", "", -DBL_MAX, -DBL_MAX);
    data->add(10, 1);
    data->add(20, 5);
    data->add(30, 9);
    data->add(40, 2);
    CHECK(data->getValueRange(15, 25) == ChartRange{5, 9});
    CHECK(data->getValueRange(0, 100) == ChartRange{1, 9});
    CHECK(data->getValueRange(45, 50) == ChartRange{2, 2});

    // A gap after 40; a sample at 50 follows it directly.
    data->addGap();
    data->addGap();
    CHECK(data->size() == 5);
    data->add(50, 100);
    CHECK(data->getValueRange(35, 45) == ChartRange{2, 2});
    CHECK(data->getValueRange(35, 100) == ChartRange{2, 100});
    CHECK(data->getValueRange(0, 100).high == 100);
    // No number and no time are not taken; an infinite reading is one.
    data->add(60, NAN);
    data->add(INFINITY, 1);
    data->add(NAN, 1);
    CHECK(data->size() == 6);
    data->add(70, -INFINITY);
    CHECK(data->size() == 7);
    CHECK(data->getValueRange(65, 75).low == -INFINITY);

    // A preset range is always included.
    RefPtr<LocalChartData> preset = new LocalChartData("v", "", 0, 10);
    CHECK(preset->getValueRange(0, 1) == ChartRange{0, 10});
    preset->add(5, 20);
    CHECK(preset->getValueRange(0, 10) == ChartRange{0, 20});
}

TEST_CASE("A value at a time is interpolated between the samples around it, never beyond them") {
    RefPtr<LocalChartData> data = new LocalChartData("v", "", -DBL_MAX, -DBL_MAX);
    data->add(10, 1);
    data->add(20, 5);
    data->add(30, 9);
    data->addGap();
    data->add(40, 0);
    CHECK(data->getValueAt(20) == 5);
    CHECK(data->getValueAt(15) == 3);
    CHECK(data->getValueAt(27.5) == doctest::Approx(8));
    CHECK(data->getValueAt(5) == DBL_MAX);
    CHECK(data->getValueAt(35) == DBL_MAX);
    CHECK(data->getValueAt(45) == DBL_MAX);

    // The database source through the same operation.
    RefPtr<LeveledChartData> db = new LeveledChartData(7);
    db->start();
    feed(*db, 0, {{100, 1}, {110, 2}, {130, 6}});
    CHECK(db->getValueAt(110) == 2);
    CHECK(db->getValueAt(120) == 4);
    CHECK(db->getValueAt(105) == 1.5);
    CHECK(db->getValueAt(90) == DBL_MAX);
    CHECK(db->getValueAt(140) == DBL_MAX);
}

TEST_CASE("Level starts: a coarser level is used only one of its own steps before the next finer used level") {
    struct Case {
        const char* what;
        uint32_t oldest[4];  // 0: no rows
        uint32_t starts[4];
    };
    const uint32_t no = LeveledChartData::unused;
    const Case cases[] = {
        {"raw only", {1000, 0, 0, 0}, {1000, no, no, no}},
        {"10 minutes just early enough", {1000, 100, 0, 0}, {1000, 400, no, no}},
        {"10 minutes too late, the 2 hours compared with the raw start", {1000, 101, 0, 0}, {1000, no, no, no}},
        {"the levels in a staircase", {1000000, 990000, 900000, 100000}, {1000000, 990300, 903600, 143200}},
        {"2 hours too late for the 10 minutes, the day level used", {1000000, 990000, 986000, 800000},
         {1000000, 990300, no, 843200}},
        {"no raw values: the coarser levels alone", {0, 5000, 0, 1000}, {no, 5300, no, no}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        RefPtr<LeveledChartData> data = new LeveledChartData(7);
    data->start();
        // Open every level: nothing covers an unbounded window.
        for (uint32_t level = 0; level < 4; ++level) {
            feed(*data, level,
                 c.oldest[level] ? std::vector<std::pair<uint32_t, double>>{{c.oldest[level], 1.0}, {2000000, 1.0}}
                                 : std::vector<std::pair<uint32_t, double>>{});
        }
        REQUIRE(data->levelsRead() == 4);
        for (uint32_t level = 0; level < 4; ++level) {
            CAPTURE(level);
            CHECK(data->levelStart(level) == c.starts[level]);
            CHECK(data->levelLoaded(level));
        }
    }
}

TEST_CASE("The merged series runs over the coarsest data first and continues with finer data as it begins, "
          "exactly at each seam") {
    RefPtr<LeveledChartData> data = new LeveledChartData(7);
    data->start();
    // Raw values every 100 s from 20000, 10-minute averages from 16200, 2-hour
    // averages from 0 (value = the start of the interval, so each sample says
    // where it came from), day averages from 0 too.
    feed(*data, 0, every(20000, 20500, 100, -1));
    feed(*data, 1, every(16200, 20400, 600, -1));
    feed(*data, 2, every(0, 14400, 7200, -1));
    feed(*data, 3, every(0, 0, 86400, -1));
    CHECK(data->levelStart(0) == 20000);
    CHECK(data->levelStart(1) == 16500);
    CHECK(data->levelStart(2) == 3600);
    CHECK(data->levelStart(3) == LeveledChartData::unused);
    // 2 hours: middles 3600 and 10800 (the one at 18000 lies after the
    // 10-minute start); 10 minutes: middles 16500 ... 19500; then raw.
    Samples expected = {{3600, 0}, {10800, 7200}};
    for (uint32_t start = 16200; start <= 19200; start += 600)
        expected.push_back({start + 300.0, double(start)});
    for (uint32_t time = 20000; time <= 20500; time += 100)
        expected.push_back({double(time), double(time)});
    CHECK(walk(*data, -DBL_MAX) == expected);
    // A 2-hour record starting at 7200 is the sample at 10800.
    data->find(10800);
    ChartSample sample = data->getNext();
    CHECK(sample.time == 10800);
    CHECK(sample.value == 7200);
    // find lands on the newest sample at or before the time, of the finest
    // level that has started.
    struct Case {
        double find;
        double first;
    };
    for (Case c : {Case{16500, 16500}, Case{16499, 10800}, Case{19999, 19500}, Case{20000, 20000},
                   Case{20050, 20000}, Case{DBL_MAX, 20500}, Case{0, 3600}, Case{-DBL_MAX, 3600}}) {
        CAPTURE(c.find);
        data->find(c.find);
        CHECK(data->getNext().time == c.first);
    }
    CHECK(data->getTimeSpan() == ChartRange{3600, 20500});
}

TEST_CASE("Samples read in batches are those of the walk one at a time, across blocks, gaps and seams") {
    RefPtr<LeveledChartData> data = new LeveledChartData(7);
    data->start();
    // Raw values every 10 s from 200000, in three blocks and more, with
    // gaps; 10-minute averages from 100000 past the raw start, 2-hour
    // averages from 0.
    std::vector<std::pair<uint32_t, double>> raw = every(200000, 300000, 10, -1);
    for (size_t i = 0; i < raw.size(); i += 997)
        raw[i].second = DBL_MAX;
    feed(*data, 0, raw);
    feed(*data, 1, every(100000, 210000, 600, -1));
    feed(*data, 2, every(0, 200000, 7200, -1));
    feed(*data, 3, {});
    for (double from : {-DBL_MAX, 150000.0, 205000.0, 299995.0}) {
        Samples one = walk(*data, from);
        REQUIRE(one.size() > (from < 200000 ? 10001u : 0u));
        for (size_t batch : {size_t(1), size_t(3), size_t(256), size_t(5000)}) {
            CAPTURE(from);
            CAPTURE(batch);
            data->find(from);
            Samples batched;
            std::vector<ChartSample> buffer(batch);
            while (size_t read = data->getSamples(buffer.data(), batch))
                for (size_t i = 0; i < read; ++i)
                    batched.push_back({buffer[i].time, buffer[i].value});
            CHECK(batched == one);
        }
    }
}

TEST_CASE("When a coarser level ends before the finer one starts, the walk goes on without running back in time") {
    RefPtr<LeveledChartData> data = new LeveledChartData(7);
    data->start();
    feed(*data, 0, every(100000, 100300, 100, -1));
    // 10-minute rows from 90000 (start 90300), but only until 92400; the
    // 2-hour level lies before it and holds rows up to 99000.
    feed(*data, 1, every(90000, 92400, 600, -1));
    feed(*data, 2, every(72000, 86400, 7200, -1));
    feed(*data, 3, {});
    Samples samples = walk(*data, -DBL_MAX);
    REQUIRE(!samples.empty());
    bool ascending = true;
    for (size_t i = 1; i < samples.size(); ++i)
        ascending = ascending && samples[i].first > samples[i - 1].first;
    CHECK(ascending);
    CHECK(samples.front().first == 75600);
    CHECK(samples.back().first == 100300);
}

TEST_CASE("Raw values that reach back to the window are all that is read; coarser levels open only when the finer "
          "ones are read to their oldest row and still start after the window's left edge") {
    RefPtr<LeveledChartData> data = new LeveledChartData(7);
    data->start();
    int changes = 0;
    RefPtr<EventListener> counter = new FunctionListener([&](IEvent*) { ++changes; });
    RefPtr<Subscription> subscription = subscribe(data->getDependee(), counter);
    CHECK(data->levelsRead() == 1);
    data->setWantedRange(5000, 9000);
    CHECK(data->levelQuery(0)->wantedTime() == 5000);

    // The raw values reach back to 4000: nothing coarser is asked for.
    feed(*data, 0, every(4000, 9000, 10, 1));
    CHECK(changes == 1);
    CHECK(data->levelsRead() == 1);
    // A window further back than the raw values go: the 10-minute level is
    // read, wanting rows whose middle lies at or before the left edge.
    data->setWantedRange(1000, 9000);
    CHECK(data->levelsRead() == 2);
    CHECK(data->levelQuery(1)->wantedTime() == 700);
    feed(*data, 1, every(600, 9000, 600, 2));
    CHECK(data->levelsRead() == 2);
    CHECK(data->levelStart(1) == 900);
    // Everything: the remaining levels, one after another.
    data->setWantedRange(-DBL_MAX, DBL_MAX);
    CHECK(data->levelsRead() == 3);
    feed(*data, 2, {});
    CHECK(data->levelsRead() == 4);
    CHECK(data->levelQuery(3)->wantedTime() == 0);
}

TEST_CASE("A level whose read stopped at the window does not open the coarser ones") {
    RefPtr<LeveledChartData> data = new LeveledChartData(7);
    data->start();
    data->setWantedRange(9500, 10000);
    ChartValueQuery* raw = data->levelQuery(0);
    std::string page;
    for (uint32_t time = 10000; time > 10000 - 3840; --time)
        page += rowBytes(7, time, 1);
    raw->onData(reinterpret_cast<const unsigned char*>(page.data()), page.size());
    CHECK_FALSE(raw->wantsNextPage());
    raw->onFetchDone();
    CHECK_FALSE(raw->complete());
    CHECK(data->levelsRead() == 1);
    CHECK(data->levelStart(0) == 10000 - 3839);
    // Further back: the raw level reads on first (here without a server,
    // nothing comes), the coarser ones stay closed.
    data->setWantedRange(1000, 10000);
    CHECK(raw->wantedTime() == 1000);
    CHECK(data->levelsRead() == 1);
}

TEST_CASE("Value ranges read from block summaries are those of every sample read, across seams, gaps and pushes") {
    // The ranges as every sample read through the cursor gives them.
    auto sampleBySample = [](ChartData& data, double t0, double t1) {
        double minimum = DBL_MAX, maximum = -DBL_MAX;
        bool lastWasGap = true;
        auto extend = [&](double value) {
            if (value == DBL_MAX) {
                lastWasGap = true;
                return;
            }
            minimum = value < minimum ? value : minimum;
            maximum = value > maximum ? value : maximum;
            lastWasGap = false;
        };
        data.find(t0);
        ChartSample first = data.getNext();
        bool more = !first.isEnd();
        if (more && first.time >= t0) {
            extend(first.value);
        } else if (more) {
            ChartSample second = data.getNext();
            if (second.isEnd()) {
                extend(first.value);
                more = false;
            } else if (second.value != DBL_MAX) {
                extend(first.value);
                extend(second.value);
                more = second.time < t1;
            } else {
                lastWasGap = true;
            }
        }
        while (more) {
            ChartSample sample = data.getNext();
            if (sample.isEnd() || (lastWasGap && sample.time >= t1))
                break;
            extend(sample.value);
            if (sample.time >= t1)
                break;
        }
        return minimum == DBL_MAX && maximum == -DBL_MAX ? noChartRange : ChartRange{minimum, maximum};
    };
    std::mt19937 random(46);
    RefPtr<LeveledChartData> data = new LeveledChartData(7);
    data->start();
    // Raw rows over 30,000 seconds every 3, with gaps; coarser levels
    // further back.
    std::vector<std::pair<uint32_t, double>> raw;
    for (uint32_t time = 1000000; time < 1030000; time += 3)
        raw.push_back({time, random() % 50 == 0 ? DBL_MAX : double(random() % 1000) - 500});
    feed(*data, 0, raw);
    feed(*data, 1, every(900000, 1029000, 600, -1));
    feed(*data, 2, every(500000, 1020000, 7200, -1));
    feed(*data, 3, {});
    for (int probe = 0; probe < 400; ++probe) {
        double t0 = 400000 + double(random() % 700000), t1 = t0 + double(random() % 60000);
        CAPTURE(t0);
        CAPTURE(t1);
        CHECK(data->getValueRange(t0, t1) == sampleBySample(*data, t0, t1));
        if (probe % 50 == 0) {
            // A push between two rows: the block's summary is made again.
            std::string row = rowBytes(7, 1000000 + uint32_t(random() % 30000) * 3 + 1, double(random() % 5000));
            data->levelQuery(0)->onAdd(reinterpret_cast<const unsigned char*>(row.data()), row.size());
        }
    }
}

TEST_CASE("A local series logs what is added, not the steps of its cursor: a chart's walk writes nothing") {
    RefPtr<LocalChartData> data = new LocalChartData("rx", "bps", -DBL_MAX, -DBL_MAX);
    {
        LogCapture log(debugLog());
        data->add(10, 1);
        data->add(20, 2);
        std::string written = log.text();
        CHECK(written.find("LocalChartData(rx:bps): add 10") != std::string::npos);
        CHECK(written.find("add 20") != std::string::npos);
    }
    LogCapture log(debugLog());
    for (int round = 0; round < 100; ++round) {
        CHECK(walk(*data, -DBL_MAX).size() == 2);
        data->getValueRange(0, 30);
        data->getTimeSpan();
    }
    CHECK(log.text().empty());
}
