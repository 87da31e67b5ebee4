// The address scan from this client against a namespace of the test's own
// (tests/client/scannetwork.h): the rows of the answering hosts only, in
// address order, with their times and the names dnsmasq, snmpd and nmbd
// give them, each asked once; the counts; Stop halfway; ranges refused with
// their reason; and a /16 swept with the GUI loop kept responsive.

#include "toolfixture.h"
#include "scannetwork.h"

#include "../../bench/loopmeters.h"

#include "base/ipaddress.h"
#include "client/framework/objecttable.h"
#include "client/tools/scanwindow.h"
#include "common/clientcontext.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "net/netbios.h"
#include "net/pinger.h"
#include "net/resolver.h"
#include "net/snmpclient.h"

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
    explicit ScanPeers(unsigned answering, bool nameServers = true)
        : network(answering, nameServers), calls(network.nameServer()) {}

    ScanNetwork network;
    ToolClient client{{}, {}};
    LocalScanCalls calls;
};

struct Form {
    std::u16string first;
    std::u16string last;
    std::u16string timeout = u"300";
    std::u16string atOnce = u"64";
    // "From": this client, or the server (the first choice).
    bool local = true;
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
    // From, Timeout, Packet Size, At Once.
    REQUIRE(combos.size() == 4);
    if (form.local) {
        clickChild(combos[0]);
        pressKey(VK_DOWN);
        pressKey(VK_RETURN);
        GuiTestSession::settleWindows();
    }
    std::vector<HWND> edits = childWindows(frame, L"Edit");
    REQUIRE(edits.size() >= 2);
    replaceEditText(edits[0], form.first);
    replaceEditText(edits[1], form.last);
    replaceEditText(combos[1], form.timeout);
    replaceEditText(combos[3], form.atOnce);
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
    if (!peers.network.ready()) {
        MESSAGE(scanNetworkMissing);
        return;
    }
    ScanNetwork& network = peers.network;
    ToolClient& client = peers.client;
    LocalScanCalls& calls = peers.calls;
    // 30 addresses, 8 pings at once: .10 to .14 answer, the rest are silent.
    RefPtr<ScanWindow> window = scan(client, {utf16(network.text(2, 1)), utf16(network.text(2, 30)), u"300", u"8"});
    REQUIRE(pumpUntil([&] { return window->isSwept(); }, 20000));
    CHECK(std::string(window->getStatusText().c_str()).rfind("Done: 5 of 30 answered in ", 0) == 0);
    CHECK(window->getSweep().sentCount() == 30);
    // The names come after the rows; the look-ups that nobody answers end
    // with their time-outs.
    REQUIRE(pumpUntil([&] { return !window->isRunning(); }, 60000));
    std::vector<Row> expected;
    for (unsigned d = 10; d <= 14; ++d)
        expected.push_back({network.at(2, uint8_t(d)), "host" + std::to_string(d) + ".scan.test",
                            d == 11 ? "scan-printer" : "", d == 12 ? "SCANFILES" : ""});
    CHECK(rowsText(shownRows(window)) == rowsText(expected));
    for (BaseObject* at = window->getRows()->next(nullptr); at; at = window->getRows()->next(at))
        CHECK(static_cast<ScanRow*>(at)->time < 300);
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
    if (!peers.network.ready()) {
        MESSAGE(scanNetworkMissing);
        return;
    }
    ScanNetwork& network = peers.network;
    ToolClient& client = peers.client;
    LocalScanCalls& calls = peers.calls;
    // 16 at once with a long time-out: the silent ones hold the sweep while
    // the answering ones have their rows and their names asked.
    RefPtr<ScanWindow> window =
        scan(client, {utf16(network.text(2, 1)), utf16(network.text(2, 254)), u"2000", u"16"});
    REQUIRE(pumpUntil([&] { return window->getRows()->size() == 5; }, 10000));
    REQUIRE(pumpUntil([&] { return !shownRows(window)[0].dns.empty(); }, 10000));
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
    std::string before = rowsText(shownRows(window));
    // Past the pings' time-out: nothing arrives.
    client.harness.runFor(2500);
    CHECK(rowsText(shownRows(window)) == before);
    CHECK(window->getStatusText().c_str() == stopped);
    CHECK(window->getSweep().sentCount() == sent);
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
    REQUIRE(pumpUntil([&] { return window->isSwept(); }, 10000));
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
    // A row's menu is the menu of the device with its address, if any.
    ObjectTable* table = window->getTable();
    for (int column = 0; column < 5; ++column) {
        CHECK(table->findRowDevice(window->getRows()->next(nullptr), column) == BaseObject::noId);
        CHECK(table->findRowDevice(window->getRows()->get(3), column) == 21);
    }
}

TEST_CASE("Scan: a range that is not one is refused at Start with its reason, nothing sent") {
    ScanPeers peers(1, false);
    if (!peers.network.ready()) {
        MESSAGE(scanNetworkMissing);
        return;
    }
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
         "The range " + network.text(0, 0) + "-" + next + " holds 65,537 addresses; a scan takes at most 65,536."},
        {network.text(2, 30), network.text(2, 1),
         "The last address " + network.text(2, 1) + " comes before the first " + network.text(2, 30) + "."},
        {network.text(2, 1) + "x", network.text(2, 30),
         "The first address \"" + network.text(2, 1) + "x\" is not an IPv4 address."},
        {network.text(2, 1), "printer", "The last address \"printer\" is not an IPv4 address."},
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
}

TEST_CASE("Scan: a /16 is swept with the GUI loop turning all along and little memory") {
    ScanPeers peers(5, false);
    if (!peers.network.ready()) {
        MESSAGE(scanNetworkMissing);
        return;
    }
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
