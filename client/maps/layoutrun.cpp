#include "client/maps/layoutrun.h"

uint32_t LayoutRun::clampSetting(uint32_t value) {
    if (value < settingMin)
        return settingMin;
    if (value > settingMax)
        return settingMax;
    return value;
}

void LayoutRun::configure(Layouter& layouter, uint32_t density) {
    uint32_t range = clampSetting(density) * 10;
    layouter.setGravity(30);
    layouter.setRepulsion(100, range);
    layouter.setAttraction(200, range);
}

LayoutRun::LayoutRun(const RefPtr<Layouter>& finest, uint32_t quality)
    : finestLevel(finest), levelTotal(1), perLevel(clampSetting(quality) * 100), currentLevel(0), done(0), inStep(false) {
    levels.push_back(finest);
    for (;;) {
        RefPtr<Layouter> coarser = levels.back()->coarsen();
        if (!coarser)
            break;
        levels.push_back(coarser);
        ++levelTotal;
    }
}

void LayoutRun::stepPart() {
    // Each step is a run of its own: the centroid follows the nodes from
    // step to step.
    Layouter* level = levels.back().get();
    if (!inStep) {
        level->startRun();
        inStep = true;
    }
    if (!level->stepSome(nodesPerPart))
        return;
    level->finishRun();
    inStep = false;
    if (++done < perLevel)
        return;
    RefPtr<Layouter> finishedLevel = levels.back();
    levels.pop_back();
    ++currentLevel;
    done = 0;
    if (!levels.empty())
        levels.back()->placeFrom(*finishedLevel);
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
    uint64_t all = uint64_t(perLevel) * levelTotal;
    uint64_t passed = uint64_t(currentLevel) * perLevel + done;
    return uint32_t(passed * 100 / all);
}
