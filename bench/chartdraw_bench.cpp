// The repaint of a line chart at 800 x 300 pixels, natively, in its parts:
// 30 days of 10-second raw values (259,200 values, the test server's
// "wave": a day's curve, with and without noise), and four lines of 30 days
// at a value a minute (43,200 values each, noisy curves a quarter of a day
// apart). For each: the time span and value range (the value range from
// the row store's block summaries), a whole drawing, the same drawing with
// the lines' layer kept (the frame around the lines: background, legend,
// axes, grid) and with every sample drawn; then one newer value added and
// the chart drawn again (the lines drawn again from the column before it).
// The values are handed to the series as the server's pages would be. No
// reference: the comparison with rrdtool runs with the data from the test
// server (chart_winbench); this one shows where a repaint's time goes. Run
// from an optimised build: tools/bench chartdraw_bench.

#include "client/charts/chartvaluequery.h"
#include "client/charts/leveledchartdata.h"
#include "client/charts/linechartdrawer.h"
#include "client/charts/linestyle.h"
#include "client/framework/fontmanager.h"
#include "core/platform/heaptuning.h"

#include <cairo.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "benchcompare.h"
#include "chartwave.h"

namespace {

const uint32_t valueCount = 259200;
const uint32_t step = 10;
const uint32_t firstTime = 1700000000;
const uint32_t lastTime = firstTime + (valueCount - 1) * step;

void putRow(std::string& bytes, uint32_t time, double value) {
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    for (uint64_t word : {uint64_t(1) << 32 | time, bits})
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes.push_back(char(word >> shift));
}

// One data source: `count` values `every` seconds apart up to lastTime.
RefPtr<LeveledChartData> makeSeries(double noiseScale, uint32_t count = valueCount, uint32_t every = step,
                                    uint32_t phase = 0) {
    RefPtr<LeveledChartData> data = new LeveledChartData(1);
    data->start();
    ChartValueQuery* raw = data->levelQuery(0);
    // Pages of 3,840 rows, newest first.
    std::string page;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t time = lastTime - i * every;
        putRow(page, time, chartWave(time, noiseScale, phase));
        if (page.size() == 61440 || i + 1 == count) {
            raw->onData(reinterpret_cast<const unsigned char*>(page.data()), page.size());
            page.clear();
        }
    }
    raw->onFetchDone();
    // The coarser tables are empty.
    for (uint32_t level = 1; level < LeveledChartData::levelCount; ++level)
        if (ChartValueQuery* query = data->levelQuery(level))
            query->onFetchDone();
    return data;
}

template <class Work>
double medianOf(int runs, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double start = benchWallSeconds();
        work();
        times.push_back(benchWallSeconds() - start);
    }
    return benchMedian(times);
}

}  // namespace

int main() {
    // As the program's process globals do.
    platform::tuneHeap();
    setenv("FONTCONFIG_FILE", VESK_SOURCE_DIR "/tests/fonts/fonts.conf", 0);
    RefPtr<FontManager> fonts = new FontManager();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 300);
    cairo_t* cr = cairo_create(surface);
    const uint32_t colors[] = {0xC06020, 0x2020C0, 0x20A020, 0x808000};
    struct Case {
        const char* name;
        double noise;
        int lines;
    };
    const Case cases[] = {{"the curve alone", 0, 1}, {"the curve with noise", 2, 1},
                          {"four noisy lines, a value a minute", 2, 4}};
    for (const Case& shown : cases) {
        std::vector<RefPtr<LeveledChartData>> lines;
        for (int i = 0; i < shown.lines; ++i)
            lines.push_back(shown.lines == 1 ? makeSeries(shown.noise)
                                             : makeSeries(shown.noise, valueCount / 6, 6 * step, uint32_t(i) * 21600));
        RefPtr<LeveledChartData> data = lines[0];
        std::vector<RefPtr<LineStyle>> styles;
        for (int i = 0; i < shown.lines; ++i)
            styles.push_back(RefPtr<LineStyle>(createChartColorStyle(colors[i])));
        // A whole repaint: a chart that has drawn nothing yet.
        RefPtr<LineChartDrawer> chart;
        auto fresh = [&](bool reduced) {
            chart = new LineChartDrawer(nullptr, fonts);
            for (int i = 0; i < shown.lines; ++i)
                chart->addSeries(lines[size_t(i)], styles[size_t(i)]);
            chart->setReduced(reduced);
            cairo_identity_matrix(cr);
            chart->draw(cr, Point(800, 300));
        };
        auto draw = [&] {
            cairo_identity_matrix(cr);
            chart->draw(cr, Point(800, 300));
        };
        fresh(true);
        printf("%s (%zu points to cairo):\n", shown.name, chart->lastPointCount());
        printf("  time span %.3f ms, value range %.3f ms, whole repaint %.3f ms, the frame around the lines (their "
               "layer kept) %.3f ms\n",
               medianOf(21, [&] { data->getTimeSpan(); }) * 1e3,
               medianOf(21, [&] { data->getValueRange(firstTime, lastTime); }) * 1e3,
               medianOf(21, [&] { fresh(true); }) * 1e3, medianOf(21, draw) * 1e3);
        // VESK_BENCH_QUICK leaves out the slow drawing of every sample (for
        // profiling the rest).
        if (!getenv("VESK_BENCH_QUICK"))
            printf("  every sample drawn %.1f ms\n", medianOf(1, [&] { fresh(false); }) * 1e3);
        fresh(true);
        uint32_t newest = lastTime;
        uint32_t every = shown.lines == 1 ? step : 6 * step;
        double pushed = medianOf(21, [&] {
            newest += every;
            std::string row;
            putRow(row, newest, chartWave(newest, shown.noise));
            data->levelQuery(0)->onAdd(reinterpret_cast<const unsigned char*>(row.data()), row.size());
            draw();
        });
        printf("  one value added and the chart drawn again %.3f ms\n", pushed * 1e3);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}
