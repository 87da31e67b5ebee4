#pragma once
// One automatic layout of a map, cut into timer ticks: the layouter of the
// map coarsened into its levels, the coarsest laid out first, each finer one
// placed from it, then the boxes around the nodes pushed apart and the parts
// put in place, with the progress of the whole. A tick runs until its time is
// up (at least one part of a step), so that a window stays responsive
// whatever the graph; the steps and with them the result do not depend on
// how the work was cut, only on the graph and the seed.

#include "base/clock.h"
#include "client/maps/layouter.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class LayoutRun : public RefCounted {
public:
    // Density and quality are 1..100; what a map holds outside is taken to
    // the nearer end.
    static const uint32_t settingMin = 1;
    static const uint32_t settingMax = 100;
    static uint32_t clampSetting(uint32_t value);
    // The natural edge length of a map's layout for its density (clamped):
    // from "dense" to "sparse".
    static float edgeLengthFor(uint32_t density);
    static void configure(Layouter& layouter, uint32_t density);
    // The most force steps a fine level runs for a quality (clamped); a
    // level settles sooner when its step has become small.
    static uint32_t stepsFor(uint32_t quality);
    // The share of the edge length below which a level's step has become
    // small enough for a quality (clamped): higher qualities go further.
    static float settledShareFor(uint32_t quality);

    // Coarsens `finest` into its levels.
    LayoutRun(const RefPtr<Layouter>& finest, uint32_t quality);

    typedef uint32_t (*Clock)();
    // The forces of this many nodes are computed between two readings of
    // the clock.
    static const size_t nodesPerPart = 512;

    // Runs until `budgetMillis` have passed by the clock; true once the
    // layout is done (then the finest layouter holds the result).
    bool tick(uint32_t budgetMillis, Clock clock = &getTickMillis);

    bool finished() const { return phase == Phase::done; }
    // 0..100: the work done of the work a run of every level to its last
    // step would do.
    uint32_t progress() const;
    uint32_t levelCount() const { return levelTotal; }
    uint32_t stepsPerLevel() const { return perLevel; }
    Layouter* finest() const { return finestLevel.get(); }

private:
    enum class Phase { forces, untangle, spacing, done };
    // A part of the work: of a force step, of the untangling or a round of
    // spacing, and the move to what follows when that was the last.
    void stepPart();
    void startLevel();
    // The current level settled: the next finer one, or the untangling.
    void levelDone();
    // Whether a level pushes with a force that falls with the distance
    // (coarse ones) rather than its square, and the most steps it runs.
    bool farReaching(size_t level) const;
    uint32_t stepLimit(size_t level) const;

    RefPtr<Layouter> finestLevel;
    vector<RefPtr<Layouter>> levels;  // finest first, up to the current one
    vector<double> levelWork;  // per level, finest first
    uint32_t levelTotal;
    uint32_t perLevel;
    float settledShare;
    bool anchored;  // some node is fixed
    Phase phase;
    size_t current;  // the level that runs
    double workDone;  // of the levels finished
    double workAll;
    double finishWork;  // the untangling and the spacing
    uint32_t rounds;
};
