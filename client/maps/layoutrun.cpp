#include "client/maps/layoutrun.h"

namespace {

// The first step of the coarsest level, of a finer one (which starts from
// a drawing that is nearly right) and of a graph with fixed nodes, in K.
const float firstCoarsest = 1.0f;
const float firstFiner = 0.2f;
const float firstAnchored = 0.5f;
// A level settles once its step is below this share of K over the quality
// (0.01 at the default 20), at most the largest; the coarse ones, cheap and
// deciding the drawing's shape, go further (0.003 at 20), with more steps.
const float settledTimesQuality = 0.2f;
const float largestSettledShare = 0.05f;
const float coarseSettledFactor = 0.3f;
const uint32_t coarseStepsFactor = 4;
// Levels with fewer than this share of the finest level's nodes push with
// a force that falls with the distance (the graph's shape from afar); the
// finer ones with its square (even edges nearby).
const size_t farReachShare = 10;
// Rounds of parting overlapping boxes, at most (what still overlaps then
// moves to free space), and the sweeps of each.
const uint32_t spacingLimit = 50;
const uint32_t spacingSweeps = 10;
// The pieces the untangling looks at between two readings of the clock.
const size_t piecesPerPart = 256;

}  // namespace

uint32_t LayoutRun::clampSetting(uint32_t value) {
    if (value < settingMin)
        return settingMin;
    if (value > settingMax)
        return settingMax;
    return value;
}

float LayoutRun::edgeLengthFor(uint32_t density) { return 60.0f + 2.5f * float(clampSetting(density)); }

void LayoutRun::configure(Layouter& layouter, uint32_t density) { layouter.setEdgeLength(edgeLengthFor(density)); }

uint32_t LayoutRun::stepsFor(uint32_t quality) { return 50 + 10 * clampSetting(quality); }

float LayoutRun::settledShareFor(uint32_t quality) {
    float share = settledTimesQuality / float(clampSetting(quality));
    return share < largestSettledShare ? share : largestSettledShare;
}

LayoutRun::LayoutRun(const RefPtr<Layouter>& finest, uint32_t quality)
    : finestLevel(finest), perLevel(stepsFor(quality)), settledShare(settledShareFor(quality)),
      anchored(finest->fixedCount() > 0), phase(Phase::forces),
      current(0), workDone(0), workAll(0), rounds(0) {
    // Moved nodes take the spacing of a denser map's fixed ones.
    if (anchored)
        finest->fitLengthToFixed();
    levels.push_back(finest);
    for (;;) {
        RefPtr<Layouter> coarser = levels.back()->coarsen();
        if (!coarser)
            break;
        levels.push_back(coarser);
    }
    levelTotal = uint32_t(levels.size());
    for (size_t at = 0; at < levels.size(); ++at) {
        levelWork.push_back(double(levels[at]->nodeCount()) * stepLimit(at));
        workAll += levelWork.back();
    }
    // The untangling and the spacing, about as much as a tenth of the
    // finest level's steps.
    finishWork = double(finest->nodeCount()) * perLevel / 10 + 1;
    workAll += finishWork;
    current = levels.size() - 1;
    startLevel();
}

bool LayoutRun::farReaching(size_t level) const {
    return level > 0 && levels[level]->nodeCount() * farReachShare < finestLevel->nodeCount();
}

uint32_t LayoutRun::stepLimit(size_t level) const {
    return farReaching(level) ? perLevel * coarseStepsFactor : perLevel;
}

void LayoutRun::startLevel() {
    Layouter* level = levels[current].get();
    bool coarsest = current + 1 == levelTotal;
    float first = anchored ? firstAnchored : coarsest ? firstCoarsest : firstFiner;
    if (coarsest && !anchored)
        level->scatter();
    bool far = farReaching(current);
    level->setRepulsionPower(far ? 1 : 2);
    level->startLayout(stepLimit(current), far ? settledShare * coarseSettledFactor : settledShare, first);
}

void LayoutRun::levelDone() {
    workDone += levelWork[current];
    if (current > 0) {
        --current;
        levels[current]->placeFrom(*levels[current + 1]);
        // The coarser level is done with.
        levels.pop_back();
        startLevel();
        return;
    }
    levels.clear();
    phase = Phase::untangle;
    finestLevel->startUntangle();
}

void LayoutRun::stepPart() {
    switch (phase) {
    case Phase::forces: {
        Layouter* level = levels[current].get();
        if (level->stepSome(nodesPerPart) && level->settled())
            levelDone();
        return;
    }
    case Phase::untangle:
        if (!finestLevel->untangleSome(piecesPerPart))
            return;
        phase = Phase::spacing;
        finestLevel->startSpacing();
        return;
    case Phase::spacing:
        if (rounds < spacingLimit && finestLevel->spacingRound(spacingSweeps) > 0) {
            ++rounds;
            return;
        }
        finestLevel->finish();
        phase = Phase::done;
        return;
    case Phase::done:
        return;
    }
}

bool LayoutRun::tick(uint32_t budgetMillis, Clock clock) {
    uint32_t start = clock();
    while (!finished()) {
        stepPart();
        if (uint32_t(clock() - start) >= budgetMillis)
            break;
    }
    return finished();
}

uint32_t LayoutRun::progress() const {
    if (finished())
        return 100;
    double done = workDone;
    if (phase == Phase::forces)
        done += double(levels[current]->nodeCount()) * levels[current]->steps();
    else
        done += finishWork * (phase == Phase::spacing ? 0.5 + 0.5 * rounds / spacingLimit : 0);
    uint32_t percent = uint32_t(done * 100 / workAll);
    return percent > 99 ? 99 : percent;
}
