// Charts of the server's values, against the protocol test server: a data
// source read only as far back and as coarse as the window asks, kept
// current by the pushes of its tables (added, changed, removed, reset), and
// the binders that keep a chart's series in step with "Chart Line" objects
// and group a list's sources by unit.

#include "../common/sessionharness.h"

#include "base/functionlistener.h"
#include "base/objectinterface.h"
#include "client/charts/chartbinders.h"
#include "client/charts/chartgroupwatcher.h"
#include "client/charts/chartlinestyle.h"
#include "client/charts/chartstack.h"
#include "client/charts/chartvaluequery.h"
#include "client/charts/dbchartdata.h"
#include "client/charts/dblinechartdrawer.h"
#include "client/framework/fontmanager.h"
#include "common/basetypes.h"
#include "common/dbmirror.h"
#include "common/mirrorregistry.h"

#include <float.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace {

const uint32_t scriptCommand = 0x10001;
// Raw values every 10 seconds from this time on.
const uint32_t firstTime = 1600000000;
const uint32_t rawCount = 20000;
const uint32_t lastTime = firstTime + (rawCount - 1) * 10;

std::string number(uint64_t value) { return std::to_string(value); }

std::string hexRow(uint32_t source, uint32_t time, double value) {
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    char text[40];
    snprintf(text, sizeof text, "%08x%08x%016llx", source, time, static_cast<unsigned long long>(bits));
    return text;
}

// Value tables 69 to 72: raw values of source 7 every 10 seconds, averages
// of source 7 over 10 minutes, 2 hours and a day reaching further back.
std::string valueTables() {
    std::string text;
    const uint32_t steps[] = {10, 600, 7200, 86400};
    const uint32_t counts[] = {rawCount, 2000, 400, 60};
    for (uint32_t level = 0; level < 4; ++level) {
        uint32_t start = lastTime - (counts[level] - 1) * steps[level];
        start -= start % (steps[level] > 10 ? steps[level] : 1);
        text += ", {\"dbTable\": {\"type\": " + number(69 + level) +
                ", \"recordSize\": 16, \"paging\": \"cursor\", \"generate\": {\"kind\": \"chart\", \"count\": " +
                number(counts[level]) + ", \"source\": 7, \"start\": " + number(start) + ", \"step\": " +
                number(steps[level]) + ", \"wave\": true}}}";
    }
    return text;
}

std::string valueHandlers() {
    std::string text;
    for (uint32_t type = 69; type <= 72; ++type) {
        text += "{\"match\": {\"sys-cmd\": 8, \"sys-type\": " + number(type) +
                "}, \"actions\": [{\"dbSubscribe\": {}}]},"
                "{\"match\": {\"sys-cmd\": 2, \"sys-type\": " +
                number(type) +
                "}, \"actions\": [{\"dbPage\": {}}]},"
                "{\"match\": {\"sys-cmd\": 9, \"sys-type\": " +
                number(type) + "}, \"actions\": [{\"dbUnsubscribe\": {}}]},";
    }
    return text;
}

// A step of the server's script: the actions, then the reply.
std::string step(int index, const std::string& actions) {
    return "{\"match\": {\"sys-cmd\": 65537, \"step\": " + number(index) + "}, \"actions\": [" + actions +
           ", {\"reply\": {}}]},";
}

// An object push of a type: "sys-cmd" (3 added, 4 changed, 5 removed) with
// the fields (JSON, without braces).
std::string objectPush(uint32_t type, uint32_t command, const std::string& fields) {
    return "{\"push\": {\"sys-cmd\": " + number(command) + ", \"sys-type\": " + number(type) + ", " + fields + "}}";
}

const uint32_t dataSourceType = 27;
const uint32_t chartType = 29;
const uint32_t chartLineType = 30;

// The objects: data sources 7 (bps), 8 (%), 9 (bps), 10 (bps); chart 500
// with lines 601 (source 7, no line) and 602 (source 8); chart 501 with
// line 603 (source 9); the configuration's line colours.
std::string objectHandlers(const std::string& lines) {
    return "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 27}, \"actions\": [{\"pages\": {\"objects\": ["
           "{\"sys-id\": 7, \"sys-name\": \"rx\", \"unit\": \"bps\"}, {\"sys-id\": 8, \"sys-name\": \"cpu\", "
           "\"unit\": \"%\"}, {\"sys-id\": 9, \"sys-name\": \"tx\", \"unit\": \"bps\"}, {\"sys-id\": 10, "
           "\"sys-name\": \"drops\", \"unit\": \"bps\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 29}, \"actions\": [{\"pages\": {\"objects\": ["
           "{\"sys-id\": 500, \"sys-name\": \"links\"}, {\"sys-id\": 501, \"sys-name\": \"other\"}]}}]},"
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 30}, \"actions\": [{\"pages\": {\"objects\": [" +
           lines + "]}}]},";
}

const char* defaultLines =
    "{\"sys-id\": 601, \"sys-nextID\": 602, \"chartID\": 500, \"sourceID\": 7, \"lineStyle\": 0, \"lineColor\": 255, "
    "\"lineOpacity\": 50, \"fillColor\": 65280, \"fillOpacity\": 40},"
    "{\"sys-id\": 602, \"sys-nextID\": 603, \"chartID\": 500, \"sourceID\": 8, \"lineStyle\": 2, \"lineColor\": "
    "16711680, \"lineOpacity\": 70, \"fillColor\": 16711680, \"fillOpacity\": 10},"
    "{\"sys-id\": 603, \"sys-nextID\": 4294967295, \"chartID\": 501, \"sourceID\": 9, \"lineStyle\": 1, "
    "\"lineColor\": 128, \"lineOpacity\": 50, \"fillColor\": 128, \"fillOpacity\": 20}";

std::string chartDataScenario(const std::string& handlers, const std::string& lines = defaultLines,
                     const std::string& configFields = "") {
    return "{\"plugins\": [\"sessionserver.py\", \"databaseserver.py\"], \"connections\": 1,"
           " \"onConnect\": [{\"sleep\": 0}" + valueTables() + "], \"handlers\": [" + handlers + valueHandlers() +
           objectHandlers(lines) +
           "{\"match\": {\"sys-cmd\": 2, \"sys-type\": 2}, \"actions\": [{\"pages\": {\"objects\": "
           "[{\"sys-id\": 1, \"sys-name\": \"config\"" + configFields + "}]}}]}," +
           loginHandlers("", ", [\"Data Source\", 27], [\"Chart\", 29], [\"Chart Line\", 30, true]") + "]}";
}

struct ChartServer {
    explicit ChartServer(const std::string& text) : server(text) {
        session = connectSession(harness, server.port);
        fonts = new FontManager();
    }
    ~ChartServer() {
        session->disconnect();
        session = nullptr;
    }
    void runStep(int index) {
        Message message;
        message.setU32("sys-cmd", scriptCommand);
        message.setU32("sys-type", 1);
        message.setU32("step", uint32_t(index));
        bool replied = false;
        RefPtr<PendingReply> handle = session->request(message, [&](const Message&) { replied = true; });
        REQUIRE(harness.runUntil([&] { return replied; }));
        // The pushes went before the reply; let them be applied.
        harness.runFor(100);
    }
    // The table types and parameters of the page reads the server answered,
    // as "type:[a,b]".
    std::vector<std::string> pages() {
        std::vector<std::string> result;
        for (const std::string& line : server.records("dbPage")) {
            size_t params = line.find("\"params\":[") + 9;
            size_t type = line.find("\"type\":") + 7;
            result.push_back(line.substr(type, line.find_first_of(",}", type) - type) + ":" +
                             line.substr(params, line.find(']', params) + 1 - params));
        }
        return result;
    }
    std::vector<std::string> subscribedTypes() {
        std::vector<std::string> result;
        for (const std::string& line : server.records("dbSubscribe")) {
            size_t type = line.find("\"type\":") + 7;
            result.push_back(line.substr(type, line.find_first_of(",}", type) - type));
        }
        return result;
    }

    LinkHarness harness;
    TestServerProcess server;
    RefPtr<Session> session;
    RefPtr<FontManager> fonts;
};

std::string pageAt(uint32_t type, uint64_t position) {
    return number(type) + ":[7," + number(position) + "]";
}

}  // namespace

TEST_CASE("A data source reads the raw values back to the window's left edge only, and coarser levels only when the "
          "raw values do not reach back that far") {
    ChartServer f(chartDataScenario(""));
    RefPtr<DBChartData> data = DBChartData::create(f.session, 7);
    // The last hour: the first page (3,840 values, 10.7 hours) reaches it.
    data->setWantedRange(lastTime - 3600, lastTime);
    REQUIRE(f.harness.runUntil([&] { return data->levelLoaded(0); }, 20000));
    f.harness.runFor(200);
    CHECK(f.pages() == std::vector<std::string>{pageAt(69, 0x100000000ull)});
    CHECK(f.subscribedTypes() == std::vector<std::string>{"69"});
    CHECK(data->levelsRead() == 1);
    CHECK(data->getTimeSpan() == ChartRange{double(lastTime - 3839 * 10), double(lastTime)});
    CHECK(std::string(data->getName().c_str()) == "rx");
    CHECK(std::string(data->getUnit().c_str()) == "bps");

    // Two days back: the raw level reads on from below its oldest value.
    data->setWantedRange(lastTime - 2 * 86400, lastTime);
    REQUIRE(f.harness.runUntil([&] { return f.pages().size() == 5; }, 20000));
    f.harness.runFor(300);
    CHECK(f.pages() == std::vector<std::string>{pageAt(69, 0x100000000ull), pageAt(69, lastTime - 3839 * 10),
                                                pageAt(69, lastTime - 2 * 3840 * 10 + 10),
                                                pageAt(69, lastTime - 3 * 3840 * 10 + 10),
                                                pageAt(69, lastTime - 4 * 3840 * 10 + 10)});
    CHECK(data->levelsRead() == 1);
    CHECK(data->getTimeSpan().low <= lastTime - 2 * 86400);

    // Everything: the rest of the raw values, then each coarser level.
    data->setWantedRange(-DBL_MAX, DBL_MAX);
    REQUIRE(f.harness.runUntil([&] { return data->levelsRead() == 4 && data->levelLoaded(3); }, 30000));
    CHECK(f.subscribedTypes() == std::vector<std::string>{"69", "70", "71", "72"});
    CHECK(data->levelQuery(0)->rows().size() == rawCount);
    CHECK(data->levelQuery(0)->complete());
    // The day averages reach furthest back and are used before the others.
    CHECK(data->levelStart(3) != LeveledChartData::unused);
    CHECK(data->getTimeSpan().low < firstTime - 30 * 86400);
    CHECK(data->getTimeSpan().high == lastTime);
}

TEST_CASE("Pushes of added, changed and removed values and a reset keep the series current and repaint its chart") {
    std::string newer = hexRow(7, lastTime + 10, 99);
    std::string changed = hexRow(7, lastTime - 10, -5);
    std::string oldest = hexRow(7, lastTime - 3839 * 10, 0);
    std::string unknown = hexRow(7, lastTime - 15, 1234);
    std::string script =
        step(1, "{\"dbPush\": {\"type\": 69, \"cmd\": 3, \"row\": \"" + newer + "\", \"apply\": true}}") +
        step(2, "{\"dbPush\": {\"type\": 69, \"cmd\": 4, \"row\": \"" + changed + "\", \"apply\": true}}") +
        step(3, "{\"dbPush\": {\"type\": 69, \"cmd\": 5, \"row\": \"" + oldest + "\", \"apply\": true}}") +
        // A change and a removal of a key the table does not hold.
        step(4, "{\"dbPush\": {\"type\": 69, \"cmd\": 4, \"row\": \"" + unknown + "\"}}, {\"dbPush\": {\"type\": 69, "
                "\"cmd\": 5, \"row\": \"" + unknown + "\"}}") +
        step(5, "{\"dbPush\": {\"type\": 69, \"cmd\": 19, \"table\": {\"recordSize\": 16, \"paging\": \"cursor\", "
                "\"rows\": [\"" + hexRow(7, 2000000000, 1) + "\", \"" + hexRow(7, 2000000010, 3) + "\"]}}}");
    ChartServer f(chartDataScenario(script));
    RefPtr<DBLineChartDrawer> chart = new DBLineChartDrawer(f.session, f.fonts);
    RefPtr<DBChartData> data = DBChartData::create(f.session, 7);
    RefPtr<LineStyle> style = createChartColorStyle(0xFF0000);
    chart->addSeries(data, style);
    chart->setTimeRange(lastTime - 3600, lastTime + 60);
    // The first drawing tells the series its window.
    chart->renderOffscreen(Point(400, 200));
    REQUIRE(f.harness.runUntil([&] { return data->levelLoaded(0) && data->getName() == "rx"; }, 20000));
    size_t rows = data->levelQuery(0)->rows().size();
    CHECK(rows == 3840);

    int repaints = 0;
    RefPtr<EventListener> counter = new FunctionListener([&](IEvent*) { ++repaints; });
    RefPtr<Subscription> subscription = subscribe(chart->changeEvent(), counter);
    f.runStep(1);
    CHECK(repaints == 1);
    CHECK(data->getTimeSpan().high == lastTime + 10);
    CHECK(data->getValueAt(lastTime + 10) == 99);
    f.runStep(2);
    CHECK(repaints == 2);
    CHECK(data->getValueAt(lastTime - 10) == -5);
    f.runStep(3);
    CHECK(repaints == 3);
    CHECK(data->levelQuery(0)->rows().size() == rows);
    CHECK(data->getTimeSpan().low == lastTime - 3838 * 10);
    // Keys it does not hold change nothing and repaint nothing.
    f.runStep(4);
    CHECK(repaints == 3);
    CHECK(data->levelQuery(0)->rows().size() == rows);
    CHECK(data->getValueAt(lastTime - 20) != 1234);
    // A reset reads the table again.
    f.runStep(5);
    REQUIRE(f.harness.runUntil([&] { return data->levelQuery(0)->rows().size() == 2; }, 10000));
    CHECK(repaints >= 4);
    CHECK(data->levelQuery(0)->rows().oldest().time == 2000000000);
    CHECK(data->getTimeSpan().high == 2000000010);
}

TEST_CASE("A chart object's series follow its lines: each in the line's own style, a new source replaced in place, "
          "a colour change repainted") {
    std::string script =
        step(1, objectPush(chartLineType, 4, "\"sys-id\": 602, \"sourceID\": 10")) +
        step(2, objectPush(chartLineType, 4, "\"sys-id\": 602, \"lineColor\": 4660")) +
        step(3, objectPush(chartLineType, 3, "\"sys-id\": 604, \"sys-nextID\": 4294967295, \"chartID\": 500, "
                                               "\"sourceID\": 9, \"lineStyle\": 3")) +
        step(4, objectPush(chartLineType, 5, "\"sys-id\": 601"));
    ChartServer f(chartDataScenario(script));
    RefPtr<DBLineChartDrawer> chart = new DBLineChartDrawer(f.session, f.fonts);
    RefPtr<ChartObjectBinder> binder = new ChartObjectBinder(f.session, chart, 500);
    REQUIRE(f.harness.runUntil([&] { return chart->seriesCount() == 2; }, 10000));
    CHECK(binder->chartObject());
    // A line of "none" draws only its area, in the line's opacities.
    LineStyle* first = chart->seriesStyle(0);
    CHECK(first->getLineWidth() == 0);
    CHECK(first->getFillColor() == 65280);
    CHECK(first->getFillOpacity() == 40);
    CHECK(first->getLegendColor() == 255);
    CHECK(chart->seriesStyle(1)->getLineWidth() == 2);
    CHECK(binder->sourceOf(601) == 7);
    CHECK(binder->sourceOf(602) == 8);
    CHECK(binder->sourceOf(603) == BaseObject::noId);

    int repaints = 0;
    RefPtr<EventListener> counter = new FunctionListener([&](IEvent*) { ++repaints; });
    RefPtr<Subscription> subscription = subscribe(chart->changeEvent(), counter);
    LineStyle* secondStyle = chart->seriesStyle(1);
    f.runStep(1);
    CHECK(binder->sourceOf(602) == 10);
    REQUIRE(chart->seriesCount() == 2);
    CHECK(static_cast<DBChartData*>(chart->seriesData(1))->sourceId() == 10);
    // The same style: its colours stay.
    CHECK(chart->seriesStyle(1) == secondStyle);
    repaints = 0;
    f.runStep(2);
    CHECK(repaints >= 1);
    CHECK(secondStyle->getLineColor() == 4660);
    f.runStep(3);
    CHECK(chart->seriesCount() == 3);
    CHECK(chart->seriesStyle(2)->getLineWidth() == 3);
    f.runStep(4);
    CHECK(chart->seriesCount() == 2);
    CHECK(binder->sourceOf(601) == BaseObject::noId);
}

TEST_CASE("A list of objects on sources of units bps, % and bps gives two stacked charts; objects without a source "
          "or with a missing one are left out") {
    std::string lines =
        "{\"sys-id\": 601, \"sys-nextID\": 602, \"chartID\": 1, \"sourceID\": 7},"
        "{\"sys-id\": 602, \"sys-nextID\": 603, \"chartID\": 1, \"sourceID\": 8},"
        "{\"sys-id\": 603, \"sys-nextID\": 604, \"chartID\": 1, \"sourceID\": 9},"
        "{\"sys-id\": 604, \"sys-nextID\": 605, \"chartID\": 1, \"sourceID\": 4294967295},"
        "{\"sys-id\": 605, \"sys-nextID\": 4294967295, \"chartID\": 1, \"sourceID\": 77}";
    std::string script = step(1, objectPush(chartLineType, 4, "\"sys-id\": 605, \"sourceID\": 10"));
    ChartServer f(chartDataScenario(script, lines));
    AMirror* mirror = getMirror<ChartLine>(f.session->registry());
    REQUIRE(mirror);
    REQUIRE(f.harness.runUntil([&] { return mirror->isLoaded(); }, 10000));
    RefPtr<ChartStack> stack = new ChartStack(f.session);
    RefPtr<ChartGroupWatcher> watcher = new ChartGroupWatcher(f.session, f.fonts, stack);
    watcher->setObjects(mirror->enumeration(), memberOffset(&ChartLine::sourceID));
    REQUIRE(f.harness.runUntil([&] { return watcher->groupCount() == 2; }, 10000));
    REQUIRE(stack->chartCount() == 2);
    CHECK(stack->chart(0) == watcher->chartOf("bps"));
    CHECK(watcher->chartOf("bps")->seriesCount() == 2);
    CHECK(watcher->chartOf("%")->seriesCount() == 1);
    CHECK(watcher->binderOf("bps")->sourceOf(601) == 7);
    CHECK(watcher->binderOf("bps")->sourceOf(603) == 9);
    // Once the missing source is one of bps, the object joins that chart.
    f.runStep(1);
    CHECK(watcher->groupCount() == 2);
    CHECK(watcher->chartOf("bps")->seriesCount() == 3);
}

TEST_CASE("Generated colours follow the configuration's line colours in order, then random ones") {
    ChartServer f(chartDataScenario("", defaultLines, ", \"chartLineColors\": {\"u32s\": [17, 34]}"));
    AMirror* sources = getMirror<DataSource>(f.session->registry());
    REQUIRE(sources);
    REQUIRE(f.harness.runUntil([&] { return sources->isLoaded(); }, 10000));
    RefPtr<DBLineChartDrawer> chart = new DBLineChartDrawer(f.session, f.fonts);
    RefPtr<SourceChartBinder> binder = new SourceChartBinder(f.session, chart);
    for (uint32_t source : {7u, 8u, 9u})
        binder->addSource(source);
    REQUIRE(chart->seriesCount() == 3);
    CHECK(chart->seriesStyle(0)->getLineColor() == 17);
    CHECK(chart->seriesStyle(1)->getLineColor() == 34);
    CHECK(chart->seriesStyle(1)->getLineOpacity() == 50);
    CHECK(chart->seriesStyle(1)->getFillOpacity() == 20);
    CHECK(chart->seriesStyle(2)->getLineColor() <= 0xFFFFFFu);
    // The combined event follows every series.
    int heard = 0;
    RefPtr<EventListener> counter = new FunctionListener([&](IEvent*) { ++heard; });
    RefPtr<Subscription> subscription = subscribe(binder->changeEvent(), counter);
    REQUIRE(f.harness.runUntil([&] { return heard >= 3; }, 10000));
}
