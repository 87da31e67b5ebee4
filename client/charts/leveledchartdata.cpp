#include "client/charts/leveledchartdata.h"

#include "base/functionlistener.h"
#include "client/charts/chartvaluequery.h"

#include <math.h>

namespace {

const uint32_t steps[LeveledChartData::levelCount] = {0, 600, 7200, 86400};

// A time in whole seconds of the tables: 0 below 1970 (and for NaN), the
// largest time at or beyond it.
uint32_t tableTime(double time) {
    if (!(time > 0))
        return 0;
    if (time >= 4294967295.0)
        return 0xFFFFFFFFu;
    return uint32_t(time);
}

}  // namespace

uint32_t LeveledChartData::step(uint32_t level) { return level < levelCount ? steps[level] : 0; }

LeveledChartData::LeveledChartData(uint32_t sourceId)
    : source(sourceId),
      wantedFrom(0),
      cursorLevel(-1),
      cursorRows(nullptr),
      cursorHalf(0),
      switchTime(DBL_MAX),
      lastTime(-DBL_MAX) {
    for (Level& level : levels) {
        level.loaded = false;
        level.start = unused;
    }
}

LeveledChartData::~LeveledChartData() {
    for (Level& level : levels) {
        level.subscription = nullptr;
        level.query = nullptr;
    }
}

void LeveledChartData::start() { openLevel(0); }

string LeveledChartData::getName() { return string(); }

string LeveledChartData::getUnit() { return string(); }

void LeveledChartData::readLevel(uint32_t, ChartValueQuery*) {}

bool LeveledChartData::readMore(uint32_t) { return false; }

bool LeveledChartData::isReading(uint32_t) { return false; }

ChartValueQuery* LeveledChartData::levelQuery(uint32_t level) const {
    return level < levelCount ? levels[level].query.get() : nullptr;
}

uint32_t LeveledChartData::levelsRead() const {
    uint32_t open = 0;
    for (const Level& level : levels)
        open += level.query ? 1 : 0;
    return open;
}

size_t LeveledChartData::memoryBytes() const {
    size_t bytes = 0;
    for (const Level& level : levels)
        bytes += level.query ? level.query->rows().memoryBytes() : 0;
    return bytes;
}

void LeveledChartData::openLevel(uint32_t index) {
    Level& level = levels[index];
    if (level.query)
        return;
    level.query = new ChartValueQuery(source);
    level.query->setWantedTime(wantedTimeFor(index));
    RefPtr<EventListener> listener =
        new FunctionListener([this, index](IEvent* event) { onLevelChanged(index, event); });
    level.subscription = subscribe(level.query->changeEvent(), listener);
    readLevel(index, level.query);
}

uint32_t LeveledChartData::wantedTimeFor(uint32_t level) const {
    uint32_t half = step(level) / 2;
    return wantedFrom > half ? wantedFrom - half : 0;
}

void LeveledChartData::setWantedRange(double t0, double) {
    uint32_t from = t0 == -DBL_MAX ? 0 : tableTime(t0);
    if (from == wantedFrom)
        return;
    wantedFrom = from;
    for (uint32_t index = 0; index < levelCount; ++index) {
        if (levels[index].query)
            levels[index].query->setWantedTime(wantedTimeFor(index));
    }
    readAsWanted();
}

// Finest first: a coarser level is opened only when every finer one has
// been read to its oldest row and still starts after the wanted time.
void LeveledChartData::readAsWanted() {
    for (uint32_t index = 0; index < levelCount; ++index) {
        Level& level = levels[index];
        if (!level.query) {
            if (index > 0 || levels[0].subscription)
                openLevel(index);
            return;
        }
        if (level.query->loading() || isReading(index))
            return;
        const ChartRows& rows = level.query->rows();
        if (wantedFrom != 0 && !rows.empty() && uint64_t(rows.oldest().time) + step(index) / 2 <= wantedFrom)
            return;
        if (!level.query->complete()) {
            readMore(index);
            return;
        }
    }
}

void LeveledChartData::computeStarts() {
    int64_t previous = unused;
    for (uint32_t index = 0; index < levelCount; ++index) {
        Level& level = levels[index];
        level.start = unused;
        if (!level.query || level.query->rows().empty())
            continue;
        int64_t candidate = int64_t(level.query->rows().oldest().time) + step(index) / 2;
        if (candidate >= int64_t(unused))
            continue;
        if (index == 0 || previous - int64_t(step(index)) >= candidate) {
            level.start = uint32_t(candidate);
            previous = candidate;
        }
    }
}

void LeveledChartData::onLevelChanged(uint32_t index, IEvent* event) {
    RefPtr<LeveledChartData> self(this);
    for (Level& level : levels) {
        if (level.query && !level.query->loading())
            level.loaded = true;
    }
    uint32_t starts[levelCount];
    for (uint32_t i = 0; i < levelCount; ++i)
        starts[i] = levels[i].start;
    enterLevel(-1);
    computeStarts();
    readAsWanted();
    // A pushed row changes the series from its time on, unless the levels'
    // seams moved with it.
    const ChartValueQuery::RowEvent* told = static_cast<const ChartValueQuery::RowEvent*>(event);
    double from = -DBL_MAX;
    if (told && told->row && told->kind != ChartValueQuery::reloaded) {
        from = double(uint64_t(told->row->time) + step(index) / 2);
        for (uint32_t i = 0; i < levelCount; ++i)
            if (starts[i] != levels[i].start)
                from = -DBL_MAX;
    }
    fireChanged(from);
}

void LeveledChartData::find(double time) {
    lastTime = -DBL_MAX;
    uint32_t at = time == DBL_MAX ? 0xFFFFFFFFu : tableTime(time);
    for (uint32_t index = 0; index < levelCount; ++index) {
        const Level& level = levels[index];
        if (level.start == unused || level.start > at)
            continue;
        const ChartRows& rows = level.query->rows();
        uint64_t middle = at - step(index) / 2;
        cursor = rows.atOrBelow(uint64_t(source) << 32 | middle);
        enterLevel(int(index));
        if (cursor == rows.end())
            cursorToOldest(int(index));
        return;
    }
    for (int index = int(levelCount) - 1; index >= 0; --index) {
        if (levels[index].start != unused) {
            cursorToOldest(index);
            return;
        }
    }
    enterLevel(-1);
}

void LeveledChartData::cursorToOldest(int index) {
    for (; index >= 0; --index) {
        const Level& level = levels[index];
        if (level.query && !level.query->rows().empty()) {
            enterLevel(index);
            cursor = level.query->rows().begin();
            return;
        }
    }
    enterLevel(-1);
}

void LeveledChartData::cursorAfter(int index, double time) {
    for (; index >= 0; --index) {
        const Level& level = levels[index];
        if (!level.query || level.query->rows().empty())
            continue;
        const ChartRows& rows = level.query->rows();
        uint32_t half = step(uint32_t(index)) / 2;
        double skip = time - half;
        ChartRows::Position at = rows.begin();
        if (skip >= 0) {
            // Past every row whose interval middle is at or before the time.
            at = rows.atOrBelow(uint64_t(source) << 32 | tableTime(floor(skip)));
            if (at == rows.end())
                at = rows.begin();
            while (at != rows.end() && double(uint64_t(rows.at(at).time) + half) <= time)
                rows.next(at);
        }
        if (at != rows.end()) {
            enterLevel(index);
            cursor = at;
            return;
        }
    }
    enterLevel(-1);
}

void LeveledChartData::enterLevel(int level) {
    cursorLevel = level;
    cursorRows = level >= 0 ? &levels[level].query->rows() : nullptr;
    cursorHalf = level >= 0 ? step(uint32_t(level)) / 2 : 0;
    // Where the nearest finer used level takes over.
    switchTime = DBL_MAX;
    for (int finer = level - 1; finer >= 0; --finer) {
        if (levels[finer].start != unused) {
            switchTime = double(levels[finer].start);
            break;
        }
    }
}

inline bool LeveledChartData::next(ChartSample& sample) {
    // Each pass either returns a sample or moves to a finer level, so it
    // ends after at most levelCount passes.
    while (cursorLevel >= 0) {
        const ChartRecord& row = cursorRows->at(cursor);
        double time = double(uint64_t(row.time) + cursorHalf);
        // The nearest finer used level takes over where it starts: a sample
        // of this level at or after that start is not returned, and the
        // finer level goes on after the last sample returned.
        if (time >= switchTime) {
            int finer = cursorLevel - 1;
            while (finer >= 0 && levels[finer].start == unused)
                --finer;
            cursorAfter(finer, lastTime);
            continue;
        }
        sample.time = time;
        sample.value = row.value;
        cursorRows->next(cursor);
        // On to the next finer level with rows when this one ends, past what
        // this sample covered, so that time never runs back.
        if (cursor == cursorRows->end())
            cursorAfter(cursorLevel - 1, time);
        lastTime = time;
        return true;
    }
    return false;
}

ChartSample LeveledChartData::getNext() {
    ChartSample sample;
    return next(sample) ? sample : chartEnd;
}

size_t LeveledChartData::getSamples(ChartSample* samples, size_t count) {
    size_t read = 0;
    while (read < count) {
        // The rows of the cursor's block but its newest, in one loop, as far
        // as the finer level takes over; next() steps over blocks and levels.
        const ChartRecord* rows = nullptr;
        uint32_t run = cursorLevel >= 0 ? cursorRows->runFrom(cursor, rows) : 0;
        size_t copied = 0, most = run > 1 ? run - 1 : 0;
        if (most > count - read)
            most = count - read;
        for (; copied < most; ++copied) {
            double time = double(uint64_t(rows[copied].time) + cursorHalf);
            if (time >= switchTime)
                break;
            samples[read + copied] = ChartSample{time, rows[copied].value};
        }
        if (copied) {
            cursor.slot += uint32_t(copied);
            read += copied;
            lastTime = samples[read - 1].time;
            continue;
        }
        if (!next(samples[read]))
            break;
        ++read;
    }
    return read;
}

bool LeveledChartData::skipInside(double limit, double& minimum, double& maximum, bool& lastWasGap) {
    if (cursorLevel < 0)
        return false;
    double stop = limit < switchTime ? limit : switchTime;
    // The first row whose time (interval middle) is at or after the stop.
    double from = ceil(stop - cursorHalf);
    ChartRows::Position end = cursorRows->end();
    if (from <= 0xFFFFFFFFu) {
        uint32_t time = from > 0 ? uint32_t(from) : 0;
        end = cursorRows->atOrAbove(uint64_t(source) << 32 | time);
    }
    if (end == cursor || (end.block < cursor.block || (end.block == cursor.block && end.slot < cursor.slot)))
        return false;
    double low, high;
    cursorRows->valueRange(cursor, end, low, high);
    if (low < minimum)
        minimum = low;
    if (high > maximum)
        maximum = high;
    ChartRows::Position before = end;
    cursorRows->previous(before);
    const ChartRecord& last = cursorRows->at(before);
    lastWasGap = last.value == DBL_MAX;
    lastTime = double(uint64_t(last.time) + cursorHalf);
    cursor = end;
    if (cursor == cursorRows->end())
        cursorAfter(cursorLevel - 1, lastTime);
    return true;
}
