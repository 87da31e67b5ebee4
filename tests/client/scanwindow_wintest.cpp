// The address scan from this client against a namespace of the test's own
// (tests/client/scannetwork.h): the rows of the answering hosts only, in
// address order, with their times and the names dnsmasq, snmpd and nmbd
// give them (or what became of each question), each asked once, with the
// bound of this Start's form; the SNMP profile chosen; the status line
// through the sweep and the names; Stop halfway and while names come;
// ranges refused with their reason; the tools of a row's menu run from
// where the scan ran; and a /16 swept with the GUI loop kept responsive.
// Through the test server: pings refused or failed, names refused, a
// hostile agent's name, the form remembered.

#include "toolfixture.h"
#include "filedialoginput.h"
#include "scannetwork.h"

#include "../../bench/loopmeters.h"
#include "../gui/menuinput.h"
#include "../net/hostilesnmpagent.h"

#include "base/ipaddress.h"
#include "client/framework/csvwriter.h"
#include "client/framework/objecttable.h"
#include "client/tools/pingwindow.h"
#include "client/tools/probestatistics.h"
#include "client/tools/scanwindow.h"
#include "common/clientcontext.h"
#include "common/config.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "net/netbios.h"
#include "net/pinger.h"
#include "net/resolver.h"
#include "net/snmpclient.h"
#include "net/snmpprofile.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <sstream>

using namespace toolfixture;

namespace {

// This client's handlers of the calls a scan makes, the resolver asking the
// namespace's dnsmasq, and the program's default SNMP profile.
struct LocalScanCalls {
    explicit LocalScanCalls(uint32_t nameServer) {
        made = getNetState() == nullptr;
        state = made ? createNetState() : getNetState();
        resolver->setServerOverride(nameServer, 53);
        state->setHandler(CALL_PING, pinger);
        state->setHandler(CALL_DNS, resolver);
        state->setHandler(CALL_SNMP, snmp);
        state->setHandler(CALL_NETBIOS, netbios);
    }
    ~LocalScanCalls() {
        for (uint32_t type : {CALL_PING, CALL_DNS, CALL_SNMP, CALL_NETBIOS})
            state->setHandler(type, nullptr);
        if (made)
            destroyNetState();
    }
    // Calls the handlers still wait on.
    size_t pending() const {
        return pinger->pendingCount() + resolver->pendingCount() + snmp->pendingCount() + netbios->pendingCount();
    }

    ClientContext context;
    bool made = false;
    NetState* state = nullptr;
    RefPtr<Pinger> pinger = createPinger();
    RefPtr<Resolver> resolver = createResolver();
    RefPtr<Snmp> snmp = createSnmp();
    RefPtr<MyNetbios> netbios = createMyNetbios();
};

// The namespace, a client session on the test server and this client's
// handlers, for a test that scans from here.
struct ScanPeers {
    explicit ScanPeers(unsigned answering, bool nameServers = true, const std::vector<ToolRow>& tools = {},
                       const ServerTools& server = ServerTools())
        : network(answering, nameServers), client({}, tools, server), calls(network.nameServer()) {}

    ScanNetwork network;
    ToolClient client;
    LocalScanCalls calls;
};

// The session's profiles and configuration, once loaded.
void waitForProfiles(ToolClient& client) {
    AMirror* profiles = getMirror<SnmpProfile>(client.session->registry());
    AMirror* configs = getMirror<Config>(client.session->registry());
    REQUIRE(profiles);
    REQUIRE(configs);
    REQUIRE(client.harness.runUntil([&] { return profiles->isLoaded() && configs->isLoaded(); }));
    const Config* config = static_cast<const Config*>(configs->next(nullptr));
    REQUIRE(config);
    REQUIRE(config->snmpProfileID == 40);
    REQUIRE(profiles->find(40));
}

// Whether the namespace could not be built: the test says so and ends.
bool scanNetworkSkipped(const ScanPeers& peers) {
    if (peers.network.ready())
        return false;
    MESSAGE(scanNetworkMissing);
    return true;
}

// The profiles of a session whose default one (the configuration's) has no
// community: its SNMP names go unanswered; "printers" asks as snmpd answers.
ServerTools profilesServer(unsigned port = 161) {
    ServerTools server;
    std::string rest = ", \"version\": 1, \"port\": " + std::to_string(port) + ", \"tryCount\": 1, \"tryTimeout\": 500}";
    server.extras.push_back({"Snmp Profile", 30,
                             {"{\"sys-id\": 40, \"sys-name\": \"sample default\", \"community\": \"\"" + rest,
                              "{\"sys-id\": 41, \"sys-name\": \"printers\", \"community\": \"kobalt\"" + rest}});
    server.config = R"({"sys-id": 1, "sys-name": "config", "snmpProfileID": 40})";
    return server;
}

struct Form {
    std::u16string first;
    std::u16string last;
    std::u16string timeout = u"300";
    std::u16string atOnce = u"64";
    // "From": this client, or the server (the first choice).
    bool local = true;
    // Downs from "default" in the SNMP Profile list.
    int profile = 0;
};


std::u16string utf16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// A scan window filled in as a person does: "From", the range, the
// time-out and the pings at once; then Start, unless not asked to.
RefPtr<ScanWindow> scan(ToolClient& client, const Form& form, bool start = true) {
    RefPtr<ScanWindow> window = new ScanWindow(client.session, 0);
    client.session->windowSettings()->addWindow(window.get(), "scan", 0, 0);
    HWND frame = window->getFrame()->getWindow()->getHandle();
    std::vector<HWND> combos = childWindows(frame, L"ComboBox");
    // From, SNMP Profile, Timeout, Packet Size, At Once.
    REQUIRE(combos.size() == 5);
    // From the top of the list: the window remembers the last one.
    clickChild(combos[0]);
    pressKey(VK_HOME);
    if (form.local)
        pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    GuiTestSession::settleWindows();
    if (form.profile) {
        clickChild(combos[1]);
        pressKey(VK_HOME);
        for (int down = 0; down < form.profile; ++down)
            pressKey(VK_DOWN);
        pressKey(VK_RETURN);
        GuiTestSession::settleWindows();
    }
    std::vector<HWND> edits = childWindows(frame, L"Edit");
    REQUIRE(edits.size() >= 2);
    replaceEditText(edits[0], form.first);
    replaceEditText(edits[1], form.last);
    replaceEditText(combos[2], form.timeout);
    replaceEditText(combos[4], form.atOnce);
    if (start)
        clickItem(window->getButtons(), ProbeWindow::buttonStart);
    return window;
}

struct Row {
    uint32_t address;
    std::string dns;
    std::string snmp;
    std::string netbios;
};

// A line a row: "address [dns|snmp|netbios]".
std::string rowsText(const std::vector<Row>& rows) {
    std::string text;
    for (const Row& row : rows)
        text += std::string(ipToString(row.address).c_str()) + " [" + row.dns + "|" + row.snmp + "|" + row.netbios +
                "]\n";
    return text;
}

// The rows as the table shows them, top to bottom.
std::vector<Row> shownRows(ScanWindow* window) {
    std::vector<Row> rows;
    IEnum* shown = window->getTable()->getShownRows();
    for (BaseObject* at = shown->next(nullptr); at; at = shown->next(at)) {
        ScanRow* row = static_cast<ScanRow*>(at);
        rows.push_back({row->address, row->dnsName.c_str(), row->snmpName.c_str(), row->netbiosName.c_str()});
    }
    return rows;
}

// How often dnsmasq was asked for the address's name.
unsigned ptrQueries(const ScanNetwork& network, unsigned d) {
    std::ifstream log(network.folder() + "/dns.log");
    std::string line;
    std::string asked =
        "query[PTR] " + std::to_string(d) + ".2." + std::to_string(network.second()) + ".10.in-addr.arpa";
    unsigned count = 0;
    while (std::getline(log, line))
        count += line.find(asked) != std::string::npos;
    return count;
}

// A UDP port free now: the system's pick, let go again.
unsigned freeUdpPort() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    int length = sizeof at;
    unsigned port = 0;
    if (probe != INVALID_SOCKET && bind(probe, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&at), &length) == 0)
        port = ntohs(at.sin_port);
    if (probe != INVALID_SOCKET)
        closesocket(probe);
    WSACleanup();
    return port;
}

size_t residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return size_t(atol(line.c_str() + 6));
    return 0;
}

}  // namespace

TEST_CASE("Scan from this client: a row an answering host, in order, with its time and names; counts exact") {
    ScanPeers peers(5);
    if (scanNetworkSkipped(peers))
        return;
    ScanNetwork& network = peers.network;
    ToolClient& client = peers.client;
    LocalScanCalls& calls = peers.calls;
    // The network 10.S.2.0/27 (its 30 hosts), 8 pings at once: .10 to .14
    // answer, the rest are silent.
    RefPtr<ScanWindow> window = scan(client, {utf16(network.text(2, 0) + "/27"), u"", u"300", u"8"});
    CHECK(filedialoginput::windowText(window->getFrame()->getWindow()->getHandle()) ==
          "Scan " + network.text(2, 1) + "-" + network.text(2, 30));
    REQUIRE(pumpUntil([&] { return window->isSwept(); }, 20000));
    CHECK(window->getSweep().sentCount() == 30);
    // The names that nobody answers end with their time-outs: until then
    // the line says the sweep is over and names are still asked, and the
    // cells that they are pending.
    std::string swept = window->getStatusText().c_str();
    CHECK(swept.rfind("Swept: 5 of 30 answered in ", 0) == 0);
    CHECK(swept.find("; asking the names of ") != std::string::npos);
    REQUIRE(pumpUntil([&] { return window->getRows()->size() == 5; }));
    CHECK(shownRows(window)[0].netbios == "(pending)");
    REQUIRE(pumpUntil([&] { return !window->isRunning(); }, 60000));
    std::string done = window->getStatusText().c_str();
    CHECK(done.rfind("Done: 5 of 30 answered in ", 0) == 0);
    CHECK(done.find("; names in ") != std::string::npos);
    std::vector<Row> expected;
    for (unsigned d = 10; d <= 14; ++d)
        expected.push_back({network.at(2, uint8_t(d)), "host" + std::to_string(d) + ".scan.test",
                            d == 11 ? "scan-printer" : "(no answer)", d == 12 ? "SCANFILES" : "(no answer)"});
    CHECK(rowsText(shownRows(window)) == rowsText(expected));
    for (BaseObject* at = window->getRows()->next(nullptr); at; at = window->getRows()->next(at)) {
        ScanRow* row = static_cast<ScanRow*>(at);
        CHECK(row->time < 300);
        // As the ping window writes it: "<1 ms" below a millisecond.
        CHECK(std::string(row->timeText.c_str()) == (row->time ? std::to_string(row->time) + " ms" : "<1 ms"));
    }
    for (unsigned d = 10; d <= 14; ++d) {
        CAPTURE(d);
        CHECK(ptrQueries(network, d) == 1);
    }
    CHECK(ptrQueries(network, 20) == 0);
    CHECK(window->outstandingCount() == 0);
    CHECK(calls.pending() == 0);

    // Export writes the table as shown.
    std::string path = network.folder() + "/scan.csv";
    REQUIRE(window->getTable()->exportCsv(path.c_str()));
    std::ifstream csv(path);
    std::string line;
    std::getline(csv, line);
    CHECK(line == "Address,Time,DNS,SNMP,Netbios\r");
    for (const Row& row : expected) {
        REQUIRE(std::getline(csv, line));
        std::string address = ipToString(row.address).c_str();
        CHECK(line.compare(0, address.size() + 1, address + ",") == 0);
        CHECK(line.substr(line.find(',', address.size() + 1)) ==
              "," + row.dns + "," + row.snmp + "," + row.netbios + "\r");
    }

    // A second Start clears the table and scans again: the names are asked
    // again, once.
    clickItem(window->getButtons(), ProbeWindow::buttonStart);
    CHECK(window->getRows()->size() < 5);
    REQUIRE(pumpUntil([&] { return !window->isRunning(); }, 60000));
    CHECK(rowsText(shownRows(window)) == rowsText(expected));
    CHECK(ptrQueries(network, 10) == 2);
}

TEST_CASE("Scan: Stop halfway lets go of every ping and look-up; no row comes after it") {
    ScanPeers peers(5);
    if (scanNetworkSkipped(peers))
        return;
    ScanNetwork& network = peers.network;
    ToolClient& client = peers.client;
    LocalScanCalls& calls = peers.calls;
    // 16 at once with a long time-out: the silent ones hold the sweep while
    // the answering ones have their rows and their names asked.
    RefPtr<ScanWindow> window =
        scan(client, {utf16(network.text(2, 1)), utf16(network.text(2, 254)), u"2000", u"16"});
    REQUIRE(pumpUntil([&] { return window->getRows()->size() == 5; }, 10000));
    REQUIRE(pumpUntil([&] { return shownRows(window)[0].dns == "host10.scan.test"; }, 10000));
    // The NetBIOS question to .10 (no nmbd there) is still out.
    REQUIRE(calls.netbios->pendingCount() > 0);
    REQUIRE(calls.pinger->pendingCount() > 0);
    clickItem(window->getButtons(), ProbeWindow::buttonStop);
    CHECK_FALSE(window->isRunning());
    CHECK(window->outstandingCount() == 0);
    CHECK(calls.pending() == 0);
    // The answered ones made room for as many more.
    uint64_t sent = window->getSweep().sentCount();
    CHECK(sent >= 21);
    std::string stopped = window->getStatusText().c_str();
    CHECK(stopped.rfind("Stopped: " + std::to_string(sent) + " of 254 sent, 5 answered in ", 0) == 0);
    // A name that will not come says so.
    CHECK(shownRows(window)[0].netbios == "(stopped)");
    std::string before = rowsText(shownRows(window));
    // Past the pings' time-out: nothing arrives.
    client.harness.runFor(2500);
    CHECK(rowsText(shownRows(window)) == before);
    CHECK(window->getStatusText().c_str() == stopped);
    CHECK(window->getSweep().sentCount() == sent);
}

TEST_CASE("Scan: Stop while the names come says they were cut, not that the scan is done") {
    ScanPeers peers(5);
    if (scanNetworkSkipped(peers))
        return;
    ScanNetwork& network = peers.network;
    LocalScanCalls& calls = peers.calls;
    RefPtr<ScanWindow> window =
        scan(peers.client, {utf16(network.text(2, 1)), utf16(network.text(2, 30)), u"300", u"64"});
    REQUIRE(pumpUntil([&] { return window->isSwept() && window->getRows()->size() == 5; }, 20000));
    REQUIRE(window->isRunning());
    REQUIRE(calls.netbios->pendingCount() > 0);
    clickItem(window->getButtons(), ProbeWindow::buttonStop);
    std::string stopped = window->getStatusText().c_str();
    CHECK(stopped.rfind("Stopped: 5 of 30 answered in ", 0) == 0);
    CHECK(stopped.find("; the names of ") != std::string::npos);
    CHECK(stopped.find(" not asked or not answered") != std::string::npos);
    for (const Row& row : shownRows(window))
        if (row.address != network.at(2, 12))
            CHECK(row.netbios == "(stopped)");
    CHECK(calls.pending() == 0);
}

TEST_CASE("Scan: the names are asked with this Start's At Once, whatever the last Start's was") {
    ScanPeers peers(5);
    if (scanNetworkSkipped(peers))
        return;
    ScanNetwork& network = peers.network;
    ToolClient& client = peers.client;
    RefPtr<ScanWindow> window =
        scan(client, {utf16(network.text(2, 9)), utf16(network.text(2, 14)), u"300", u"1"});
    REQUIRE(pumpUntil([&] { return window->isSwept(); }, 20000));
    HWND frame = window->getFrame()->getWindow()->getHandle();
    struct Case {
        const char16_t* atOnce;
        uint32_t most;
    };
    // Five hosts answer: all five are asked at once at 8, one at a time at 1.
    for (const Case& c : {Case{u"8", 5}, Case{u"1", 1}}) {
        CAPTURE(std::string(c.atOnce, c.atOnce + 1));
        replaceEditText(childWindows(frame, L"ComboBox")[4], c.atOnce);
        clickItem(window->getButtons(), ProbeWindow::buttonStart);
        uint32_t most = 0;
        REQUIRE(pumpUntil(
            [&] {
                most = std::max(most, window->namesInFlight());
                return window->isSwept() && window->getRows()->size() == 5;
            },
            20000));
        // The names of the last answers go out after the sweep.
        client.harness.runFor(300);
        most = std::max(most, window->namesInFlight());
        CHECK(most == c.most);
    }
}

TEST_CASE("Scan: the SNMP names are asked with the profile chosen, the default one named") {
    ScanPeers peers(3, true, {}, profilesServer());
    if (scanNetworkSkipped(peers))
        return;
    ScanNetwork& network = peers.network;
    waitForProfiles(peers.client);
    RefPtr<ScanWindow> window = scan(peers.client, {utf16(network.text(2, 11)), u"", u"300", u"8"});
    HWND profiles = childWindows(window->getFrame()->getWindow()->getHandle(), L"ComboBox")[1];
    // The session's default profile, which has no community, is named.
    CHECK(filedialoginput::windowText(profiles) == "server default (sample default)");
    REQUIRE(pumpUntil([&] { return !window->isRunning(); }, 20000));
    REQUIRE(window->getRows()->size() == 1);
    CHECK(shownRows(window)[0].snmp == "(no answer)");
    window->close();

    // The profile that asks as the agent answers.
    window = scan(peers.client, {utf16(network.text(2, 11)), u"", u"300", u"8", true, 2});
    CHECK(filedialoginput::windowText(profiles = childWindows(window->getFrame()->getWindow()->getHandle(), L"ComboBox")[1]) ==
          "printers");
    REQUIRE(pumpUntil([&] { return !window->isRunning(); }, 20000));
    REQUIRE(window->getRows()->size() == 1);
    CHECK(shownRows(window)[0].snmp == "scan-printer");
}

TEST_CASE("Scan: the tools of a row's menu run from where the scan ran") {
    ScanPeers peers(1, false, {{301, "ping it", 0}});
    if (scanNetworkSkipped(peers))
        return;
    ScanNetwork& network = peers.network;
    ToolClient& client = peers.client;
    RefPtr<ScanWindow> window = scan(client, {utf16(network.text(2, 10)), u"", u"300", u"8"});
    REQUIRE(pumpUntil([&] { return !window->isRunning(); }, 20000));
    REQUIRE(window->getRows()->size() == 1);
    REQUIRE(window->getScanFrom() == 0);
    // Afterwards the form says "server": the scan ran here all the same.
    window->setFrom(uint32_t(-1));
    Table* table = window->getTable()->getTable();
    SetForegroundWindow(window->getFrame()->getWindow()->getHandle());
    // "Add Device", "Tools" and its one tool.
    RefPtr<MenuTyping> typing = typeInMenu({VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN});
    Rect row = table->rowRect(table->firstRow());
    clickWindow(table->getWindow(), Point(40, (row.top + row.bottom) / 2), MouseButton::right);
    REQUIRE(pumpUntil([&] { return typing->typed(); }));
    REQUIRE(pumpUntil([&] { return client.session->windowSettings()->findOwner("ping", int(network.at(2, 10))); }));
    PingWindow* ping =
        static_cast<PingWindow*>(client.session->windowSettings()->findOwner("ping", int(network.at(2, 10))));
    CHECK(ping->getFrom() == 0);
    // It pings the host from here, which answers.
    REQUIRE(pumpUntil([&] { return ping->getStatistics().received > 0; }, 10000));
    ping->close();
}

TEST_CASE("Scan through the server: the same ping calls, one at a time in address order; answered ones only") {
    // The server answers every third probe; it never puts them on a
    // network, so the addresses are only data here.
    ServerTools server;
    server.agentCalls = R"({"ping": [{"error": 0, "duration": 3}, {"error": 1000, "text": "timeout"},
                                     {"error": 1000, "text": "timeout"}], "cycle": true})";
    ToolClient client({{21, "printer", {ip(127, 0, 9, 4)}}}, {}, server);
    Form form{u"127.0.9.1", u"127.0.9.9", u"1000", u"1"};
    form.local = false;
    RefPtr<ScanWindow> window = scan(client, form);
    REQUIRE(pumpUntil([&] { return !window->isRunning(); }, 10000));
    CHECK(std::string(window->getStatusText().c_str()).rfind("Done: 3 of 9 answered in ", 0) == 0);
    std::vector<std::string> pings = client.records("ping");
    REQUIRE(pings.size() == 9);
    for (size_t at = 0; at < pings.size(); ++at) {
        CHECK(recordValue(pings[at], "host") == "\"127.0.9." + std::to_string(at + 1) + "\"");
        // The server's own record sends 0: the server runs the call itself.
        CHECK(recordValue(pings[at], "agent") == "0");
    }
    std::vector<uint32_t> rows;
    for (BaseObject* at = window->getRows()->next(nullptr); at; at = window->getRows()->next(at)) {
        CHECK(static_cast<ScanRow*>(at)->time == 3);
        rows.push_back(static_cast<ScanRow*>(at)->address);
    }
    CHECK(rows == std::vector<uint32_t>{ip(127, 0, 9, 1), ip(127, 0, 9, 4), ip(127, 0, 9, 7)});
    // This server refuses the name calls, and the session has no SNMP
    // profile: each cell says so.
    const std::string refused = "(failed: test server: no such call)";
    CHECK(rowsText(shownRows(window)).find("127.0.9.1 [" + refused + "|(failed: no SNMP profile)|" + refused +
                                           "]") != std::string::npos);
    // A row's menu is the menu of the device with its address, if any.
    ObjectTable* table = window->getTable();
    for (int column = 0; column < 5; ++column) {
        CHECK(table->findRowDevice(window->getRows()->next(nullptr), column) == BaseObject::noId);
        CHECK(table->findRowDevice(window->getRows()->get(3), column) == 21);
    }
}

TEST_CASE("Scan through a server that refuses pings: the failures counted with their reason, no sweep claimed") {
    struct Case {
        const char* pings;
        unsigned rows;
        // The status line's start, then what it holds.
        std::string start;
        std::string holds;
        bool box;
    };
    const std::string reason = "\xE2\x81\xA8ping is not allowed here\xE2\x81\xA9";
    const Case cases[] = {
        {R"([{"refused": "ping is not allowed here"}])", 0, "Failed: all 9 pings failed in ", ": " + reason, true},
        {R"([{"error": 0, "duration": 3}, {"refused": "ping is not allowed here"}, {"error": 1000}])", 3,
         "Done: 3 of 9 answered in ", "; 3 failed (" + reason + ")", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pings);
        ServerTools server;
        server.agentCalls = std::string(R"({"ping": )") + c.pings + R"(, "cycle": true})";
        ToolClient client({}, {}, server);
        Form form{u"127.0.9.1", u"127.0.9.9", u"1000", u"64"};
        form.local = false;
        RefPtr<ScanWindow> window = scan(client, form);
        REQUIRE(pumpUntil([&] { return !window->isRunning(); }, 10000));
        std::string status = window->getStatusText().c_str();
        CHECK(status.rfind(c.start, 0) == 0);
        CHECK(status.find(c.holds) != std::string::npos);
        CHECK(window->getRows()->size() == c.rows);
        CHECK(window->getSweep().failedCount() == (c.box ? 9u : 3u));
        // A scan that pinged nothing says so in a message of its window.
        if (c.box) {
            REQUIRE(pumpUntil([&] { return shownBox(L"Scan") != nullptr; }));
            CHECK(GetWindow(shownBox(L"Scan"), GW_OWNER) == window->getFrame()->getWindow()->getHandle());
            dismissBox(shownBox(L"Scan"));
        } else {
            client.harness.runFor(100);
            CHECK(shownBox(L"Scan") == nullptr);
        }
        window->close();
    }
}

TEST_CASE("Scan: a hostile agent's name is kept to a bound, shown and exported as the other tables do") {
    // The session's profiles name the agent's port, which the agent binds
    // once the session's I/O loop runs.
    unsigned port = freeUdpPort();
    REQUIRE(port != 0);
    ToolClient client({}, {}, profilesServer(port));
    waitForProfiles(client);
    LocalScanCalls calls(ip(127, 0, 0, 1));
    HostileSnmpAgent agent(port);
    REQUIRE(agent.port() == port);
    // A formula, a bell, a right-to-left override and 5,000 bytes more.
    const std::string hostile = "=HYPERLINK(\"http://x\")\x07\xE2\x80\xAEgpj.exe" + std::string(5000, 'A');
    agent.setScript([&](const vector<uint32_t>&, bool, HostileSnmpAgent::Answer& answer) {
        static const uint32_t sysName[] = {1, 3, 6, 1, 2, 1, 1, 5, 0};
        for (uint32_t arc : sysName)
            answer.oid.push_back(arc);
        answer.text = hostile;
        return true;
    });
    // From here, the profile "printers" at the agent's port.
    RefPtr<ScanWindow> window = scan(client, {u"127.0.0.1", u"", u"300", u"8", true, 2});
    REQUIRE(pumpUntil([&] { return !window->isRunning(); }, 20000));
    REQUIRE(window->getRows()->size() == 1);
    std::string name = shownRows(window)[0].snmp;
    CAPTURE(name);
    CHECK(name.size() <= 255);
    CHECK(name.compare(0, 30, hostile, 0, 30) == 0);
    CHECK(name.compare(name.size() - 3, 3, "...") == 0);
    // The export guards the formula as every export does.
    char folder[] = "/tmp/vesk-scan-export-XXXXXX";
    REQUIRE(mkdtemp(folder));
    std::string path = std::string(folder) + "/scan.csv";
    REQUIRE(window->getTable()->exportCsv(path.c_str()));
    std::ifstream csv(path);
    std::string line;
    std::getline(csv, line);
    REQUIRE(std::getline(csv, line));
    CHECK(line.find("," + std::string(CsvWriter::formatField(name.c_str(), true).c_str()) + ",") !=
          std::string::npos);
    CHECK(line.find("'=HYPERLINK") != std::string::npos);
    unlink(path.c_str());
    rmdir(folder);
}

TEST_CASE("Scan: a range that is not one is refused at Start with its reason, nothing sent, nothing left shown") {
    ScanPeers peers(1, false);
    if (scanNetworkSkipped(peers))
        return;
    ScanNetwork& network = peers.network;
    ToolClient& client = peers.client;
    LocalScanCalls& calls = peers.calls;
    struct Case {
        std::string first;
        std::string last;
        std::string message;
    };
    const std::string next = "10." + std::to_string(network.second() + 1) + ".0.0";
    const Case refused[] = {
        {network.text(0, 0), next,
         "The range " + network.text(0, 0) + "-" + next +
             " holds 65,537 addresses; a scan takes at most 65,536 (a /16)."},
        {network.text(2, 30), network.text(2, 1),
         "Last " + network.text(2, 1) + " comes before First " + network.text(2, 30) + "."},
        {network.text(2, 1) + "x", network.text(2, 30),
         "First \"" + network.text(2, 1) + "x\" is neither an IPv4 address nor a network such as 10.0.0.0/24."},
        {network.text(2, 1), "printer",
         "Last \"printer\" is not an IPv4 address; a network such as 10.0.0.0/24 goes in First, with Last empty."},
        {network.text(2, 0) + "/24", network.text(2, 9),
         "First \"" + network.text(2, 0) +
             "/24\" is a network: leave Last empty to scan it, or give First and Last as two addresses."},
    };
    for (const Case& c : refused) {
        CAPTURE(c.message);
        RefPtr<ScanWindow> window = scan(client, {utf16(c.first), utf16(c.last)});
        REQUIRE(pumpUntil([&] { return shownBox(L"Scan") != nullptr; }));
        CHECK(std::string(window->getRefusal().c_str()) == c.message);
        CHECK_FALSE(window->isRunning());
        CHECK(window->getSweep().sentCount() == 0);
        CHECK(window->getStatusText() == "");
        dismissBox(shownBox(L"Scan"));
        window->close();
    }
    CHECK(calls.pending() == 0);

    // After a scan, a refused Start leaves nothing of it under the new range.
    RefPtr<ScanWindow> window = scan(client, {utf16(network.text(2, 10)), u"", u"300", u"8"});
    REQUIRE(pumpUntil([&] { return !window->isRunning(); }, 20000));
    REQUIRE(window->getRows()->size() == 1);
    HWND frame = window->getFrame()->getWindow()->getHandle();
    replaceEditText(childWindows(frame, L"Edit")[0], u"printer");
    clickItem(window->getButtons(), ProbeWindow::buttonStart);
    REQUIRE(pumpUntil([&] { return shownBox(L"Scan") != nullptr; }));
    CHECK(filedialoginput::windowText(frame) == "Scan");
    CHECK(window->getRows()->size() == 0);
    CHECK(window->getStatusText() == "");
    dismissBox(shownBox(L"Scan"));
}

TEST_CASE("Scan: the window opens with the From, SNMP profile, Timeout and At Once it was last started with") {
    ToolClient client({}, {}, profilesServer());
    waitForProfiles(client);
    // Started (and refused: no range) from here with the "printers" profile,
    // 300 ms and 8 at once.
    RefPtr<ScanWindow> window = scan(client, {u"", u"", u"300", u"8", true, 2});
    REQUIRE(pumpUntil([&] { return shownBox(L"Scan") != nullptr; }));
    dismissBox(shownBox(L"Scan"));
    window->close();
    REQUIRE(pumpUntil([&] { return window->isDestroyed(); }));
    auto shown = [&](uint32_t address) {
        ScanWindow* opened = static_cast<ScanWindow*>(client.session->windowSettings()->findOwner("scan", int(address)));
        REQUIRE(opened);
        std::vector<HWND> combos = childWindows(opened->getFrame()->getWindow()->getHandle(), L"ComboBox");
        std::string text;
        for (size_t at : {size_t(0), size_t(1), size_t(2), size_t(4)})
            text += filedialoginput::windowText(combos[at]) + "|";
        opened->close();
        return text;
    };
    openScanWindow(client.session, ip(10, 1, 2, 3), ToolRunArgs());
    CHECK(shown(ip(10, 1, 2, 3)) == "local|printers|300|8|");
    // A tool opened from where another ran runs from there.
    openScanWindow(client.session, ip(10, 1, 2, 4), ToolRunArgs().from(uint32_t(-1)));
    CHECK(shown(ip(10, 1, 2, 4)) == "server|printers|300|8|");
}

TEST_CASE("Scan: a /16 is swept with the GUI loop turning all along and little memory") {
    ScanPeers peers(5, false);
    if (scanNetworkSkipped(peers))
        return;
    ScanNetwork& network = peers.network;
    ToolClient& client = peers.client;
    LocalScanCalls& calls = peers.calls;
    size_t before = residentKilobytes();
    RefPtr<ScanWindow> window =
        scan(client, {utf16(network.text(0, 0)), utf16(network.text(255, 255)), u"100", u"512"}, false);
    StallMeter meter;
    meter.begin();
    clickItem(window->getButtons(), ProbeWindow::buttonStart);
    size_t mostPending = 0;
    REQUIRE(pumpUntil(
        [&] {
            mostPending = std::max(mostPending, calls.pinger->pendingCount());
            return window->isSwept();
        },
        120000));
    meter.end();
    MESSAGE("longest gap " << meter.longest * 1000 << " ms, ending " << meter.longestEnd * 1000
                           << " ms after the click, " << meter.firings << " turns, resident "
                           << (residentKilobytes() - before) / 1024 << " MiB more");
    CHECK(window->getSweep().sentCount() == 65536);
    CHECK(mostPending <= 512);
    CHECK(window->getRows()->size() == window->getSweep().answeredCount());
    CHECK(window->getRows()->size() >= 5);
    // The loop kept turning all along: no burst of sends or answers held it.
    // (Its longest gap under load is the benchmark's: bench/scan_winbench.cpp.)
    CHECK(meter.longest < 0.25);
    CHECK(residentKilobytes() < before + 64 * 1024);
    clickItem(window->getButtons(), ProbeWindow::buttonClose);
    REQUIRE(pumpUntil([&] { return window->isDestroyed(); }));
    CHECK(window->outstandingCount() == 0);
    CHECK(calls.pending() == 0);
}
