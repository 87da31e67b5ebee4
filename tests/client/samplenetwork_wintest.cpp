// The sample network that tools/run serves: a client session logs in to it,
// loads its mirrors, gets its panel, and sees the status changes it pushes;
// its devices offer their tools, and the server answers them.

#include "../common/sessionharness.h"
#include "../gui/guiharness.h"
#include "../gui/terminalscreen.h"

#include "base/functionlistener.h"
#include "base/widestring.h"
#include "client/charts/chartbinders.h"
#include "client/charts/chartvaluequery.h"
#include "client/charts/dbchartdata.h"
#include "client/charts/dblinechartdrawer.h"
#include "client/session/clientsession.h"
#include "common/basetypes.h"
#include "client/shell/shellsessionwindows.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "client/framework/deviceactions.h"
#include "client/framework/devicelookup.h"
#include "client/tools/pingwindow.h"
#include "client/tools/snmpwalkwindow.h"
#include "common/snmpwalkrows.h"
#include "client/tools/terminalsession.h"
#include "client/tools/toolactions.h"
#include "client/tools/traceroutewindow.h"
#include "common/basetypes.h"
#include "gui/terminalview.h"
#include "gui/windowsettings.h"
#include "gui/displaytext.h"

#include <stdio.h>

namespace {

std::string sampleNetworkSampleScenario() {
    std::string here = __FILE__;
    std::string plugin = here.substr(0, here.rfind("/tests/")) + "/tests/server/samplenetwork.py";
    std::string command = VESK_PYTHON " " + plugin + " --write-scenario -";
    FILE* pipe = popen(command.c_str(), "r");
    REQUIRE(pipe);
    std::string text;
    char block[4096];
    size_t count;
    while ((count = fread(block, 1, sizeof block, pipe)) > 0)
        text.append(block, count);
    pclose(pipe);
    return text;
}

// A session of the windows connected to the sample network's server.
RefPtr<ClientSession> connectSample(LinkHarness& harness, TestServerProcess& server, SessionWindows* windows) {
    registerTypesOnce();
    RefPtr<ClientSession> session = new ClientSession(windows);
    RefPtr<ServerEntry> entry = new ServerEntry;
    entry->mode = int32_t(ServerMode::plain);
    entry->address = "127.0.0.1";
    entry->port = server.port;
    session->connect(entry, [](SessionState) {});
    REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }, 20000));
    return session;
}

}  // namespace

TEST_CASE("the sample network: a live network a client session connects to") {
    LinkHarness harness;
    std::string scenario = sampleNetworkSampleScenario();
    REQUIRE(scenario.find("sampleNetwork") != std::string::npos);
    TestServerProcess server(scenario);
    string shownPanel;
    RefPtr<ShellSessionWindows> windows =
        new ShellSessionWindows([&](BaseObject* panel, bool shown) {
            if (shown)
                shownPanel = panel ? panel->name : string("none");
        });
    RefPtr<ClientSession> session = connectSample(harness, server, windows);
    CHECK(shownPanel == "Main");
    // The framework's services of the session, and the font files, which
    // come after the login (none on this server).
    CHECK(windows->fontManager());
    CHECK(windows->pictureCache());
    REQUIRE(windows->fontFiles());
    CHECK(harness.runUntil([&] { return windows->fontFiles()->readyEvent()->fired(); }));
    AMirror* devices = getMirror<Device>(session->registry());
    AMirror* services = getMirror<Service>(session->registry());
    AMirror* maps = getMirror<NetworkMap>(session->registry());
    REQUIRE(devices);
    REQUIRE(services);
    REQUIRE(maps);
    CHECK(devices->size() == 36);
    CHECK(services->size() >= 72);
    CHECK(maps->size() == 5);
    CHECK(getMirror<Network>(session->registry())->size() == 4);
    // Statuses change every few seconds and come as pushes.
    uint32_t changes = 0;
    RefPtr<Subscription> subscription =
        services->enumeration()->subscribe([&](ListChange code, BaseObject*) { changes += code == ListChange::changed; });
    REQUIRE(harness.runUntil([&] { return changes >= 1; }, 10000));
    subscription = nullptr;
    session->disconnect();
    CHECK(!windows->fontManager());
}

TEST_CASE("the sample server: a tool added in a batch appears as a tool, and undo and redo take it back and again") {
    LinkHarness harness;
    TestServerProcess server(sampleNetworkSampleScenario());
    RefPtr<ShellSessionWindows> windows = new ShellSessionWindows;
    RefPtr<ClientSession> session = connectSample(harness, server, windows);
    AMirror* tools = getMirror<Tool>(session->registry());
    REQUIRE(tools);
    auto named = [&](const char* name) {
        for (BaseObject* at = tools->next(nullptr); at; at = tools->next(at))
            if (at->name == name)
                return true;
        return false;
    };
    RefPtr<Tool> tool = static_cast<Tool*>(tools->createObject().get());
    tool->name = "web console";
    tool->type = 0;
    tool->command = "http://[Device.FirstAddress]/";
    Confirmer* confirmer = session->confirmer();
    bool answered = false, taken = false;
    confirmer->begin(nullptr, [&](const Message& reply) {
        answered = true;
        taken = !reply.hasError();
    });
    confirmer->add(tools, Confirmer::commandAdd, tool, BaseObject::noId);
    confirmer->commitNow();
    REQUIRE(harness.runUntil([&] { return answered; }, 10000));
    REQUIRE(taken);
    CHECK(harness.runUntil([&] { return named("web console"); }, 5000));
    confirmer->undo();
    CHECK(harness.runUntil([&] { return !named("web console"); }, 5000));
    confirmer->redo();
    CHECK(harness.runUntil([&] { return named("web console"); }, 5000));
    session->disconnect();
}

TEST_CASE("the sample network's devices offer their tools, which the sample server answers") {
    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server(sampleNetworkSampleScenario());
    RefPtr<ShellSessionWindows> windows = new ShellSessionWindows();
    windows->setDeviceActions(RefPtr<DeviceActions>(createToolActions()));
    RefPtr<ClientSession> session = connectSample(harness, server, windows);
    AMirror* devices = getMirror<Device>(session->registry());
    Device* router = nullptr;
    Device* workstation = nullptr;
    for (BaseObject* object = devices->next(nullptr); object; object = devices->next(object)) {
        if (object->name == "gw-office")
            router = static_cast<Device*>(object);
        if (object->name == "pc-anna")
            workstation = static_cast<Device*>(object);
    }
    REQUIRE(router);
    REQUIRE(workstation);
    CHECK(router->zorvanix);
    CHECK_FALSE(workstation->zorvanix);
    // The tools every device's menu offers.
    RefPtr<IEnum> tools = getToolsForDevice(session, workstation);
    REQUIRE(tools);
    std::vector<std::string> names;
    uint32_t ping = 0;
    uint32_t traceroute = 0;
    uint32_t terminal = 0;
    uint32_t walk = 0;
    for (BaseObject* tool = tools->next(nullptr); tool; tool = tools->next(tool)) {
        names.push_back(tool->name.c_str());
        uint32_t type = static_cast<Tool*>(tool)->type;
        (type == 0 ? ping : type == 1 ? traceroute : type == 3 ? walk : type == 5 ? terminal : type) = tool->id;
    }
    CHECK(names == std::vector<std::string>{"ping", "traceroute", "snmpwalk", "terminal", "bandwidth test", "scan",
                                            "traffic monitor", "spectral scan", "remote connection"});
    // Run as the menus run them: the windows open, titled with the address.
    DeviceActions* actions = windows->deviceActions();
    actions->runTool(session, workstation, ping);
    actions->runTool(session, workstation, traceroute);
    actions->runTool(session, router, terminal);
    CHECK(session->windowSettings()->windowCount() == 3);
    CHECK(pumpUntil([] { return FindWindowW(nullptr, L"Ping 10.1.0.4") != nullptr; }));
    CHECK(pumpUntil([] { return FindWindowW(nullptr, L"Traceroute 10.1.0.4") != nullptr; }));
    WideString terminalCaption("gw-office Terminal");
    CHECK(pumpUntil([&] { return FindWindowW(nullptr, (LPCWSTR)terminalCaption.text) != nullptr; }));
    // The sample server answers: a device in a few milliseconds through its
    // network's router, the router's console with its banner.
    RefPtr<PingWindow> pinging = new PingWindow(session, workstation->addresses[0]);
    session->windowSettings()->addWindow(pinging.get(), "ping", 1, 0);
    pinging->start();
    REQUIRE(pumpUntil([&] { return pinging->getStatistics().received >= 1; }));
    RefPtr<TracerouteWindow> tracing = new TracerouteWindow(session, workstation->addresses[0]);
    session->windowSettings()->addWindow(tracing.get(), "traceroute", 1, 0);
    tracing->start();
    REQUIRE(pumpUntil([&] { return tracing->getStatusText() == "done"; }));
    CHECK(tracing->getRows()->size() == 2);
    // The walk, through the server: the device's system group and
    // interface table.
    actions->runTool(session, workstation, walk);
    IBase* walking = session->windowSettings()->findOwner("snmpwalk", int(workstation->addresses[0]));
    REQUIRE(walking);
    RefPtr<SnmpWalkWindow> walked = static_cast<SnmpWalkWindow*>(walking);
    REQUIRE(pumpUntil([&] { return !walked->isWalking(); }, 15000));
    CHECK(std::string(walked->getStatusText().c_str()) == "end of mib");
    std::vector<std::string> values;
    for (BaseObject* row = walked->getRows()->list()->next(nullptr); row; row = walked->getRows()->list()->next(row))
        values.push_back(static_cast<SnmpWalkRow*>(row)->valueText.c_str());
    REQUIRE(values.size() == 13);
    CHECK(values[4] == "pc-anna");
    CHECK(values[8] == "eth0");
    RefPtr<TerminalSession> console = openTerminalSession(session, router, TerminalKind::console, "", "", "");
    REQUIRE(pumpUntil([&] {
        return terminal_test::screenText(*console->getView()->getEmulator()).find("Sample router console") !=
               std::string::npos;
    }));
    session->windowSettings()->closeAll();
    session->disconnect();
}

TEST_CASE("the sample network's chart: a line for each router's ping times, three days read page by page, the newest "
          "values pushed every 10 seconds") {
    LinkHarness harness;
    TestServerProcess server(sampleNetworkSampleScenario());
    RefPtr<ShellSessionWindows> windows = new ShellSessionWindows();
    RefPtr<ClientSession> session = connectSample(harness, server, windows);
    AMirror* charts = getMirror<Chart>(session->registry());
    REQUIRE(charts);
    REQUIRE(harness.runUntil([&] { return charts->isLoaded(); }, 10000));
    REQUIRE(charts->size() == 1);
    BaseObject* chart = charts->next(nullptr);
    CHECK(std::string(chart->name.c_str()) == "Router ping");
    RefPtr<DBLineChartDrawer> drawer = new DBLineChartDrawer(session, windows->fontManager());
    RefPtr<ChartObjectBinder> binder = new ChartObjectBinder(session, drawer, chart->id);
    REQUIRE(harness.runUntil([&] { return drawer->seriesCount() == 4; }, 10000));
    // The newest three days: 25,920 raw values of the first router, in
    // seven pages.
    DBChartData* first = static_cast<DBChartData*>(drawer->seriesData(0));
    REQUIRE(harness.runUntil([&] { return first->levelLoaded(0); }, 20000));
    CHECK(first->levelQuery(0)->rows().size() >= 25900);
    CHECK(std::string(first->getUnit().c_str()) == "ms");
    ChartRange span = first->getTimeSpan();
    CHECK(span.high - span.low >= 3 * 86400 - 60);
    // A pushed value changes the series from its time on (the removals of
    // values older than three days, pushed too, change it from theirs).
    double from = 0;
    RefPtr<EventListener> listener = eventFunction<ChartChange>([&](ChartChange* event) {
        if (event && event->from > from)
            from = event->from;
    });
    RefPtr<Subscription> subscription = subscribe(first->getDependee(), listener);
    REQUIRE(harness.runUntil([&] { return from != 0; }, 20000));
    CHECK(harness.runUntil([&] { return from >= span.high; }, 20000));
    subscription = nullptr;
    binder = nullptr;
    drawer = nullptr;
    session->disconnect();
}
