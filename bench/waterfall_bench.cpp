// A waterfall 1,000 frequency bins wide fed 50 spectra a second for a
// simulated minute (3,000 spectra, each a Spectrum of whole dBm a bin as the
// scan's store makes them), natively: each spectrum's cost (the rows it
// fills), the repaints at most one per 30 ms of that minute (the window's
// paints coalesce the invalidations between them) following the newest
// spectrum at 800 x 400 pixels, each repaint's time on the clock and in the
// thread's processor time (the difference is the wait for a core on a
// loaded machine), and the process's resident memory once the source's ring
// of the last 12 seconds is full, every 300 spectra after and at the end.
// The heap allocations of each repaint are counted too (in the optimised
// native build only). The targets: each repaint under 5 ms, memory flat
// after the ring fills.
// No reference tool draws waterfalls: the figures stand alone. Run from an
// optimised build: tools/bench waterfall_bench.

#include "client/charts/colorscale.h"
#include "client/charts/spectrum.h"
#include "client/charts/spectrumsources.h"
#include "client/charts/waterfalldrawer.h"
#include "client/charts/waterfallscroll.h"
#include "client/framework/fontmanager.h"

#include <cairo.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "benchallocations.h"
#include "benchcompare.h"
#include "benchlog.h"

namespace {

const int binCount = 1000;
const double spectraPerSecond = 50;
const size_t ringSize = 600;

// The last spectra in a ring, as a scan keeps them.
class SpectrumRing : public SpectrumSeries {
public:
    SpectrumRing() : event(new Dependee), cursor(0) {}
    Dependee* getDependee() override { return event; }
    ChartRange getTimeSpan() override {
        return spectra.empty() ? ChartRange{0, 0} : ChartRange{spectra.front().time, spectra.back().time};
    }
    void find(double time, double) override {
        auto at = std::lower_bound(spectra.begin(), spectra.end(), time,
                                   [](const TimedSpectrum& one, double t) { return one.time < t; });
        cursor = size_t(at - spectra.begin());
        if (cursor == spectra.size() && cursor > 0)
            --cursor;
    }
    TimedSpectrum getNext() override {
        if (cursor >= spectra.size())
            return TimedSpectrum{0, nullptr};
        return spectra[cursor++];
    }
    void add(double time, ChartData* spectrum) {
        spectra.push_back(TimedSpectrum{time, spectrum});
        if (spectra.size() > ringSize)
            spectra.pop_front();
        event->fire(nullptr);
    }

    RefPtr<Dependee> event;
    std::deque<TimedSpectrum> spectra;
    size_t cursor;
};

// The processor time of this thread: what a repaint itself costs, apart
// from the time the machine's load keeps it waiting for a core.
double threadCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

long residentKilobytes() {
    FILE* file = fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (file) {
        if (fscanf(file, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        fclose(file);
    }
    return resident * 4;
}

}  // namespace

int main() {
    setenv("FONTCONFIG_FILE", VESK_SOURCE_DIR "/tests/fonts/fonts.conf", 0);
    RefPtr<FontManager> fonts = new FontManager();
    const int width = 800, height = 400;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    RefPtr<WaterfallDrawer> drawer = new WaterfallDrawer(nullptr, fonts);
    ColorScale colors;
    colors.addStop(-100, 0xFF000040);
    colors.addStop(-75, 0xFF0080FF);
    colors.addStop(-50, 0xFFFFFF00);
    colors.addStop(-25, 0xFFFF0000);
    drawer->setColorScale(colors);
    RefPtr<SpectrumRing> ring = new SpectrumRing;
    drawer->setSource(ring);
    drawer->setScale(0.02);
    WaterfallScroll scroll;

    // Each drawing logs the rows it fills: held back, as the program's
    // log would not run into the figures.
    HeldDebugLog quiet;
    std::vector<double> spectrumTimes, repaintTimes, updateTimes, repaintCpuTimes, repaintAllocations;
    double lastRepaint = -1;
    long filledMemory = 0;
    std::vector<long> memoryAfterFill;
    const double first = 1700000000;
    const int total = int(60 * spectraPerSecond);
    SpectrumLevels levels;
    levels.resize(binCount, 0);
    for (int i = 0; i < total; ++i) {
        double time = first + i / spectraPerSecond;
        // As the scan's store keeps them: whole dBm a bin, one block each.
        for (int bin = 0; bin < binCount; ++bin) {
            double carrier = 300 + 200 * sin(i / 400.0);
            double level = -95 + 60 * exp(-(bin - carrier) * (bin - carrier) / 400.0) + (rand() % 100) / 20.0;
            levels[size_t(bin)] = int8_t(lround(level));
        }
        RefPtr<Spectrum> spectrum = new Spectrum("max", "Hz", "dBm");
        spectrum->setSpan(2400e6, 2400e6 + binCount * 80e3);
        spectrum->setData(levels);
        double started = benchWallSeconds();
        ring->add(time, spectrum);
        spectrumTimes.push_back(benchWallSeconds() - started);
        if (time - lastRepaint >= 0.030) {
            lastRepaint = time;
            started = benchWallSeconds();
            double cpuStarted = threadCpuSeconds();
            unsigned long allocationsBefore = benchAllocations();
            scroll.update(*drawer, height);
            double updated = benchWallSeconds();
            cairo_identity_matrix(cr);
            drawer->draw(cr, Point(width, height));
            repaintTimes.push_back(benchWallSeconds() - started);
            repaintAllocations.push_back(double(benchAllocations() - allocationsBefore));
            repaintCpuTimes.push_back(threadCpuSeconds() - cpuStarted);
            updateTimes.push_back(updated - started);
        }
        if (size_t(i + 1) == ringSize)
            filledMemory = residentKilobytes();
        if (size_t(i + 1) >= ringSize && (i + 1) % 300 == 0)
            memoryAfterFill.push_back(residentKilobytes());
    }
    std::vector<double> sorted = repaintTimes;
    std::sort(sorted.begin(), sorted.end());
    printf("waterfall of %d bins, %d spectra at %.0f a second:\n", binCount, total, spectraPerSecond);
    printf("  a spectrum added (its rows filled): median %.3f ms, largest %.3f ms\n",
           benchMedian(spectrumTimes) * 1e3, *std::max_element(spectrumTimes.begin(), spectrumTimes.end()) * 1e3);
    printf("  %zu repaints (at most one per 30 ms): median %.3f ms, 99th percentile %.3f ms, largest %.3f ms "
           "(target under 5 ms)\n",
           repaintTimes.size(), benchMedian(repaintTimes) * 1e3, sorted[sorted.size() * 99 / 100] * 1e3,
           sorted.back() * 1e3);
    std::vector<double> cpuSorted = repaintCpuTimes;
    std::sort(cpuSorted.begin(), cpuSorted.end());
    size_t costliest =
        size_t(std::max_element(repaintCpuTimes.begin(), repaintCpuTimes.end()) - repaintCpuTimes.begin());
    printf("  the same repaints in processor time of the thread: median %.3f ms, 99th percentile %.3f ms, "
           "largest %.3f ms (repaint %zu, the first fills the whole picture)\n",
           benchMedian(repaintCpuTimes) * 1e3, cpuSorted[cpuSorted.size() * 99 / 100] * 1e3, cpuSorted.back() * 1e3,
           costliest + 1);
    printf("  of which the scroll state (following the newest spectrum): median %.3f ms\n",
           benchMedian(updateTimes) * 1e3);
    if (benchAllocationsCounted()) {
        std::vector<double> allocationsSorted = repaintAllocations;
        std::sort(allocationsSorted.begin(), allocationsSorted.end());
        printf("  heap allocations a repaint: median %.0f, 99th percentile %.0f, largest %.0f (the first: %.0f)\n",
               benchMedian(repaintAllocations), allocationsSorted[allocationsSorted.size() * 99 / 100],
               allocationsSorted.back(), repaintAllocations.front());
    }
    printf("  resident memory: %ld KiB when the ring of %zu spectra filled, %ld KiB at the end\n", filledMemory,
           ringSize, residentKilobytes());
    printf("  resident memory every 300 spectra from the fill (KiB):");
    for (long each : memoryAfterFill)
        printf(" %ld", each);
    printf("\n");
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}
