// Winelib only: line charts of a month of values served by the protocol
// test server: source 1 30 days of 10-second values (259,200) of a day's
// curve with noise (a band some ten pixels high at 800 x 300), source 2
// the curve alone, sources 3 to 6 30 days of one value a minute (43,200
// each) of noisy curves a quarter of a day apart, shown as four lines of
// one chart (the case users have: several routers' ping times).
//   - load of source 1: from the series' creation until its levels are
//     read (the raw table in 68 pages, the coarser ones empty); goal under
//     3 s, and the rows held at most twice their 16 record bytes each;
//   - a whole repaint at 800 x 300 pixels written as a PNG file, for the
//     noisy month, the smooth curve and the four lines, against rrdtool
//     graph drawing the same values (from RRDs of the same points, one a
//     source) into a PNG file of the same size, in its pipe mode so that
//     neither side's start-up counts; vesk's side as its export does it
//     (the drawing into an image, then the image written through the
//     program's own PNG writer), its two parts reported apart; goal at
//     most 1.0;
//   - a whole repaint of source 1 against drawing every sample (the
//     undecimated path);
//   - one pushed value applied and the chart repainted (its lines drawn
//     again from the column before the value); goal under 5 ms.
// Pairs take turns at going first; medians. The debug log goes to a sink.
// Run: tools/bench chart_winbench.

#include <winsock2.h>
#include <windows.h>

#include "base/functionlistener.h"
#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "client/charts/chartvaluequery.h"
#include "client/charts/dbchartdata.h"
#include "client/charts/dblinechartdrawer.h"
#include "client/charts/linestyle.h"
#include "client/framework/fontmanager.h"
#include "client/framework/imagesurface.h"
#include "common/dbhelper.h"
#include "common/dbmirror.h"
#include "common/registertypes.h"
#include "common/serverentry.h"
#include "common/session.h"

#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "benchcompare.h"
#include "benchlog.h"
#include "benchloop.h"
#include "benchserver.h"
#include "chartwave.h"

extern char** environ;

namespace {

const uint32_t firstTime = 1700000000;
const int width = 800;
const int height = 300;

// A data source of the scenario: its values, one every `step` seconds.
struct Source {
    uint32_t id;
    uint32_t count;
    uint32_t step;
    double noise;
    uint32_t phase;
    uint32_t lastTime() const { return firstTime + (count - 1) * step; }
    double value(uint32_t time) const { return chartWave(time, noise, phase); }
};

// Source 1: a day's curve with noise of up to 2 (a band some ten pixels
// high at this size); source 2: the curve alone; sources 3 to 6: noisy
// curves a quarter of a day apart, a value a minute.
const Source sources[] = {
    {1, 259200, 10, 2, 0},      {2, 259200, 10, 0, 0},      {3, 43200, 60, 2, 0},
    {4, 43200, 60, 2, 21600},   {5, 43200, 60, 2, 43200},   {6, 43200, 60, 2, 64800},
};
const Source& source(uint32_t id) { return sources[id - 1]; }

// What one chart shows.
struct Case {
    const char* name;
    std::vector<uint32_t> shown;
};

// Colours of the lines (0xBBGGRR) and the same as rrdtool's #RRGGBB.
const uint32_t lineColors[] = {0xC06020, 0x2020C0, 0x20A020, 0x808000};
std::string rrdColor(uint32_t color) {
    char text[8];
    snprintf(text, sizeof text, "%02X%02X%02X", color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
    return text;
}

std::string serverScenario() {
    std::string generators;
    for (const Source& one : sources)
        generators += std::string(one.id > 1 ? ", " : "") + "{\"kind\": \"chart\", \"count\": " +
                      std::to_string(one.count) + ", \"source\": " + std::to_string(one.id) + ", \"start\": " +
                      std::to_string(firstTime) + ", \"step\": " + std::to_string(one.step) + ", \"wave\": " +
                      std::to_string(one.noise) + ", \"phase\": " + std::to_string(one.phase) + "}";
    std::string tables = "{\"dbTable\": {\"type\": 69, \"recordSize\": 16, \"paging\": \"cursor\", \"generate\": [" +
                         generators + "]}}";
    std::string handlers;
    for (int type = 69; type <= 72; ++type) {
        std::string kind = std::to_string(type);
        handlers += "{\"match\": {\"sys-cmd\": 8, \"sys-type\": " + kind +
                    "}, \"actions\": [{\"dbSubscribe\": {}}]},"
                    "{\"match\": {\"sys-cmd\": 2, \"sys-type\": " +
                    kind +
                    "}, \"actions\": [{\"dbPage\": {}}]},"
                    "{\"match\": {\"sys-cmd\": 9, \"sys-type\": " +
                    kind + "}, \"actions\": [{\"dbUnsubscribe\": {}}]},";
    }
    return "{\"plugins\": [\"sessionserver.py\", \"databaseserver.py\"], \"connections\": 1, \"onConnect\": [" +
           tables + "], \"handlers\": [" + handlers +
           "{\"match\": {\"sys-cmd\": 12}, \"actions\": [{\"login\": {\"username\": \"admin\", \"password\": \"\", "
           "\"rootType\": 1}}]},"
           "{\"match\": {\"sys-cmd\": 8}, \"actions\": [{\"reply\": {}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 1}, \"actions\": [{\"rootList\": {\"types\": "
           "[[\"Object List\", 1], [\"Server Configuration\", 2]]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"c\"}]}}]}]}";
}

// Resident memory of the process, bytes.
size_t residentBytes() {
    FILE* file = fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    unsigned long pages = 0, resident = 0;
    int read = fscanf(file, "%lu %lu", &pages, &resident);
    fclose(file);
    return read == 2 ? size_t(resident) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

long fileBytes(const char* path) {
    struct stat status;
    return stat(path, &status) == 0 ? long(status.st_size) : -1;
}

// rrdtool in its pipe mode: one process, commands on its standard input,
// "OK ..." or "ERROR: ..." after each.
class RrdTool {
public:
    RrdTool() : pid(0), in(nullptr), out(nullptr) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        char program[] = "rrdtool";
        char dash[] = "-";
        char* arguments[] = {program, dash, nullptr};
        if (posix_spawnp(&pid, "rrdtool", &actions, nullptr, arguments, environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        in = fdopen(toChild[1], "w");
        out = fdopen(fromChild[0], "r");
    }
    ~RrdTool() {
        if (in)
            fclose(in);
        if (out)
            fclose(out);
        if (pid)
            waitpid(pid, nullptr, 0);
    }
    bool running() const { return pid != 0 && in && out; }
    // Runs the command; false on an error answer or a lost process.
    bool run(const std::string& command) {
        if (!running())
            return false;
        fputs(command.c_str(), in);
        fputc('\n', in);
        fflush(in);
        char line[4096];
        while (fgets(line, sizeof line, out)) {
            if (strncmp(line, "OK", 2) == 0)
                return true;
            if (strncmp(line, "ERROR", 5) == 0) {
                fprintf(stderr, "rrdtool: %s", line);
                return false;
            }
        }
        return false;
    }

private:
    pid_t pid;
    FILE* in;
    FILE* out;
};

std::string rrdPath(uint32_t id) { return "chart_winbench-" + std::to_string(id) + ".rrd"; }

// An RRD of the source's points: one step per value, kept raw.
bool makeRrd(RrdTool& rrd, const Source& one) {
    std::string path = rrdPath(one.id);
    if (!rrd.run("create " + path + " --start " + std::to_string(firstTime - one.step) + " --step " +
                 std::to_string(one.step) + " DS:v:GAUGE:" + std::to_string(2 * one.step) + ":U:U RRA:AVERAGE:0.5:1:" +
                 std::to_string(one.count)))
        return false;
    std::string batch;
    int inBatch = 0;
    for (uint32_t i = 0; i < one.count; ++i) {
        uint32_t time = firstTime + i * one.step;
        char value[64];
        snprintf(value, sizeof value, " %u:%.6f", time, one.value(time));
        batch += value;
        if (++inBatch == 2000 || i + 1 == one.count) {
            if (!rrd.run("update " + path + batch))
                return false;
            batch.clear();
            inBatch = 0;
        }
    }
    return true;
}

// rrdtool's picture of the case: each source's area and line in its
// colour, at the opacities of vesk's generated styles (20 % and 50 %).
std::string rrdGraph(const Case& shown) {
    uint32_t last = 0;
    for (uint32_t id : shown.shown)
        last = source(id).lastTime() > last ? source(id).lastTime() : last;
    std::string graph = "graph chart_winbench-rrd.png --start " + std::to_string(firstTime) + " --end " +
                        std::to_string(last) + " -w " + std::to_string(width) + " -h " + std::to_string(height) +
                        " --full-size-mode";
    for (size_t i = 0; i < shown.shown.size(); ++i) {
        std::string name = "v" + std::to_string(i);
        std::string color = rrdColor(lineColors[i % 4]);
        graph += " DEF:" + name + "=" + rrdPath(shown.shown[i]) + ":v:AVERAGE AREA:" + name + "#" + color +
                 "33 LINE1:" + name + "#" + color + "80:s" + std::to_string(shown.shown[i]);
    }
    return graph;
}

// One whole repaint written as a PNG file, as the chart's export does it:
// the drawing into an image of the size, then the program's PNG writer.
// Seconds of each part; false when a part failed.
bool repaintToPng(DrawContext* chart, const char* path, double& drawing, double& writing) {
    double start = wallSeconds();
    RefPtr<ImageSurface> image = new ImageSurface(Point(width, height));
    cairo_t* cr = image->getCairoSurface() ? createDrawingContext(image->getCairoSurface()) : nullptr;
    if (!cr)
        return false;
    chart->renderFrame(cr, Point(width, height));
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(image->getCairoSurface());
    double drawn = wallSeconds();
    ok = ok && image->saveToFile(path, ImageFormat::png);
    double end = wallSeconds();
    drawing = drawn - start;
    writing = end - drawn;
    return ok;
}

double repaint(DrawContext* chart) {
    double start = wallSeconds();
    chart->renderOffscreen(Point(width, height));
    return wallSeconds() - start;
}

}  // namespace
int main() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    setenv("FONTCONFIG_FILE", VESK_SOURCE_DIR "/tests/fonts/fonts.conf", 0);
    ProcessGlobals* globals = new ProcessGlobals;
    registerTypes();
    HeldDebugLog quiet;

    BenchServer server(serverScenario(), "chart_winbench", 900);
    if (!server.port) {
        printf("the test server did not start\n");
        return 1;
    }
    RefPtr<Session> session = new Session;
    connectPlain(session, server.port);
    if (!runUntil([&] { return session->state() == SessionConnected; }, 30000)) {
        printf("no session\n");
        return 1;
    }

    // Load: five series one after another, each read whole.
    const Source& noisy = source(1);
    printf("chart of %u raw values (%u s apart), %d x %d pixels\n", noisy.count, noisy.step, width, height);
    std::vector<double> loads;
    RefPtr<DBChartData> series;
    size_t rowBytes = 0, resident = 0;
    auto loaded = [](DBChartData* data, uint32_t count) {
        return data->levelsRead() == 4 && data->levelLoaded(3) && data->levelQuery(0)->rows().size() == count;
    };
    for (int round = 0; round < 5; ++round) {
        series = nullptr;
        size_t before = residentBytes();
        double start = wallSeconds();
        series = DBChartData::create(session, 1);
        bool done = runUntil([&] { return loaded(series, noisy.count); }, 120000);
        double took = wallSeconds() - start;
        if (!done) {
            printf("load failed: %zu values\n", series->levelQuery(0) ? series->levelQuery(0)->rows().size() : 0);
            return 1;
        }
        loads.push_back(took);
        rowBytes = series->memoryBytes();
        size_t after = residentBytes();
        resident = after > before ? after - before : 0;
    }
    size_t recordBytes = size_t(noisy.count) * ChartRecord::size;
    printf("  load: median %.3f s (%.3f-%.3f, 5 loads; goal under 3 s, %s)\n", benchMedian(loads),
           *std::min_element(loads.begin(), loads.end()), *std::max_element(loads.begin(), loads.end()),
           benchMedian(loads) < 3 ? "met" : "NOT met");
    printf("  memory: rows held %.2f MB for %.2f MB of records (%.2fx; goal at most 2x, %s); resident growth of the "
           "last load %.2f MB (%.2fx)\n",
           rowBytes / 1e6, recordBytes / 1e6, double(rowBytes) / recordBytes,
           rowBytes <= 2 * recordBytes ? "met" : "NOT met", resident / 1e6, double(resident) / recordBytes);

    // The other sources, read whole.
    std::vector<RefPtr<DBChartData>> shownData = {series};
    for (const Source& one : sources) {
        if (one.id == 1)
            continue;
        RefPtr<DBChartData> more = DBChartData::create(session, one.id);
        if (!runUntil([&] { return loaded(more, one.count); }, 120000)) {
            printf("load of source %u failed\n", one.id);
            return 1;
        }
        shownData.push_back(more);
    }

    RefPtr<FontManager> fonts = new FontManager();
    std::vector<RefPtr<LineStyle>> styles;
    for (uint32_t color : lineColors)
        styles.push_back(RefPtr<LineStyle>(createChartColorStyle(color)));
    // A whole repaint: a chart that has drawn nothing yet (a chart that has
    // draws its lines again only where values changed).
    auto freshChart = [&](const std::vector<uint32_t>& shown, bool reduced) {
        RefPtr<DBLineChartDrawer> fresh = new DBLineChartDrawer(session, fonts);
        for (size_t i = 0; i < shown.size(); ++i)
            fresh->addSeries(shownData[shown[i] - 1], styles[i % styles.size()]);
        fresh->setReduced(reduced);
        return fresh;
    };
    RrdTool rrd;
    if (!rrd.running())
        printf("  rrdtool did not start (Debian package rrdtool)\n");
    bool rrds = rrd.running();
    for (const Source& one : sources)
        rrds = rrds && makeRrd(rrd, one);
    const Case cases[] = {
        {"a noisy month", {1}},
        {"a smooth curve", {2}},
        {"four lines, a value a minute", {3, 4, 5, 6}},
    };
    for (const Case& shown : cases) {
        RefPtr<DBLineChartDrawer> first = freshChart(shown.shown, true);
        repaint(first);
        size_t values = 0;
        for (uint32_t id : shown.shown)
            values += shownData[id - 1]->levelQuery(0)->rows().size();
        printf("  %s: a repaint hands cairo %zu points for %zu values\n", shown.name, first->lastPointCount(), values);
        std::string graph = rrdGraph(shown);
        std::string name = std::string("repaint 800x300 into a PNG, ") + shown.name;
        PairedComparison toRrd(name, "rrdtool graph");
        std::vector<double> drawings, writings;
        if (rrds && rrd.run(graph)) {
            for (int pair = 0; pair < 15; ++pair) {
                double ours = 0, theirs = 0;
                for (int turn = 0; turn < 2; ++turn) {
                    if ((turn == 0) == PairedComparison::oursFirst(pair)) {
                        double drawing = 0, writing = 0;
                        if (repaintToPng(freshChart(shown.shown, true).get(), "chart_winbench.png", drawing, writing)) {
                            ours = drawing + writing;
                            drawings.push_back(drawing);
                            writings.push_back(writing);
                        }
                    } else {
                        double start = wallSeconds();
                        theirs = rrd.run(graph) ? wallSeconds() - start : 0;
                    }
                }
                toRrd.add(ours, theirs);
            }
            printf("  %s: vesk's drawing median %.2f ms, its PNG writing %.2f ms (%ld bytes; rrdtool's PNG %ld "
                   "bytes)\n",
                   shown.name, benchMedian(drawings) * 1e3, benchMedian(writings) * 1e3,
                   fileBytes("chart_winbench.png"), fileBytes("chart_winbench-rrd.png"));
            toRrd.report(1e3, "ms", 1.0);
        }
    }
    for (const Source& one : sources)
        remove(rrdPath(one.id).c_str());

    // Against every sample drawn: slow, so few pairs (none with
    // VESK_BENCH_QUICK, for profiling the rest).
    PairedComparison toEvery("repaint 800x300", "every sample drawn");
    for (int pair = 0; pair < (getenv("VESK_BENCH_QUICK") ? 0 : 3); ++pair) {
        double ours = 0, theirs = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == PairedComparison::oursFirst(pair))
                ours = repaint(freshChart({1}, true).get());
            else
                theirs = repaint(freshChart({1}, false).get());
        }
        toEvery.add(ours, theirs);
    }
    toEvery.report(1e3, "ms", 0);

    RefPtr<DBLineChartDrawer> chart = freshChart({1}, true);
    repaint(chart);
    // One pushed value through the database helper, then the repaint.
    DBMirror* mirror = series->levelMirror(0);
    runUntil([&] { return mirror->subscription() != DBMirror::noSubscription; }, 10000);
    DBHelper* helper = session->dbHelper();
    std::vector<double> pushes;
    for (uint32_t i = 1; i <= 41; ++i) {
        uint32_t time = noisy.lastTime() + i * noisy.step;
        ChartRecord row = {1, time, noisy.value(time)};
        unsigned char bytes[16];
        uint64_t words[2] = {row.key(), 0};
        memcpy(&words[1], &row.value, sizeof row.value);
        for (int w = 0; w < 2; ++w)
            for (int b = 0; b < 8; ++b)
                bytes[w * 8 + b] = (unsigned char)(words[w] >> (56 - 8 * b));
        Message push;
        push.setU32("sys-type", 69);
        push.setU32("sys-cmd", 3);
        push.setU32("subscriptionID", mirror->subscription());
        push.set("data", string(reinterpret_cast<const char*>(bytes), sizeof bytes));
        double start = wallSeconds();
        helper->dispatch(69, push);
        chart->renderOffscreen(Point(width, height));
        double took = wallSeconds() - start;
        if (i > 1)
            pushes.push_back(took);
    }
    printf("  one push applied and the chart repainted: median %.2f ms (%.2f-%.2f, %zu pushes; goal under 5 ms, %s)\n",
           benchMedian(pushes) * 1e3, *std::min_element(pushes.begin(), pushes.end()) * 1e3,
           *std::max_element(pushes.begin(), pushes.end()) * 1e3, pushes.size(),
           benchMedian(pushes) < 0.005 ? "met" : "NOT met");
    printf("ratio push and repaint: %.2f of the 5 ms goal\n", benchMedian(pushes) / 0.005);

    chart = nullptr;
    series = nullptr;
    session->disconnect();
    session = nullptr;
    delete globals;
    return 0;
}
