// The SNMP walk window and the SNMP table window against a snmpd of the
// test's own on loopback, walked from this client: the list's rows equal
// what snmpwalk -On reads from the same agent, row for row; the tree
// follows the session's MIB; the table window's rows equal the same table
// as snmpwalk reads it, column by column; the row menu's commands.

#include "toolfixture.h"
#include "windowchecks.h"

#include "../net/hostilesnmpagent.h"
#include "../net/localsnmpagent.h"
#include "../gui/menuinput.h"
#include "../gui/screenshot.h"

#include "base/convertor.h"
#include "base/handlemanager.h"
#include "base/objectproperty.h"
#include "client/framework/clipboard.h"
#include "client/framework/objecttable.h"
#include "client/tools/snmptablewindow.h"
#include "client/tools/snmpwalkwindow.h"
#include "client/tools/toollauncher.h"
#include "common/snmptablefill.h"
#include "common/snmpwalkrows.h"
#include "gui/buttonbar.h"
#include "gui/statusbar.h"
#include "gui/tabbedpane.h"
#include "gui/table.h"
#include "gui/tablerow.h"
#include "gui/topwindow.h"
#include "net/oid.h"
#include "net/snmpprofile.h"
#include "net/udpsocket.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace toolfixture;

namespace {

const uint32_t loopback = ip(127, 0, 0, 1);
const uint32_t profileId = 900;
const uint32_t sysOREntry = 62;
const uint32_t none = 0xFFFFFFFFu;

// A high port that differs between the test programs running at once;
// the agent's start fails on a taken one and the next is tried.
unsigned freePort() {
    static unsigned attempt = 0;
    return 20000 + (unsigned(getpid()) * 7919u + 131u * attempt++) % 30000u;
}

std::string u32s(const std::vector<uint32_t>& values) {
    std::string list;
    for (uint32_t value : values)
        list += (list.empty() ? "" : ", ") + std::to_string(value);
    return "{\"u32s\": [" + list + "]}";
}

// Counts the messages of one kind (paints, the I/O loop's wake-ups) to one
// window, or to every window. The loop keeps its filter beyond the test, so
// the count is shared and nothing is counted once the counter is let go of.
class MessageCounter {
public:
    explicit MessageCounter(UINT kind) : state(std::make_shared<State>()) {
        state->kind = kind;
        std::shared_ptr<State> counted = state;
        getHandleManager().addFilter([counted](MSG* message) {
            if (message->message == counted->kind && message->hwnd &&
                (counted->everyWindow || message->hwnd == counted->window))
                ++counted->count;
            return false;
        });
    }
    ~MessageCounter() {
        state->window = nullptr;
        state->everyWindow = false;
    }
    void watch(HWND window) { state->window = window; }
    void watchEveryWindow() { state->everyWindow = true; }
    unsigned count() const { return state->count; }

private:
    struct State {
        UINT kind = 0;
        HWND window = nullptr;
        bool everyWindow = false;
        unsigned count = 0;
    };
    std::shared_ptr<State> state;
};

// A "Mib Node" as the server sends it, under the type's compact keys.
struct Node {
    uint32_t id;
    const char* name;
    uint32_t parent;
    uint32_t arc;
    uint32_t type;
    uint32_t access;
    std::vector<uint32_t> indexes;
    // The enumeration's names, for the values 1, 2...
    std::vector<std::string> enums = {};
};

std::string enumFields(const std::vector<std::string>& names) {
    if (names.empty())
        return "";
    std::vector<uint32_t> values;
    std::string texts;
    for (const std::string& name : names) {
        values.push_back(uint32_t(values.size() + 1));
        texts += (texts.empty() ? "" : ", ") + quoted(name);
    }
    return ", \"\\u0009\": " + u32s(values) + ", \"\\u000a\": {\"strs\": [" + texts + "]}";
}

std::vector<std::string> mibObjects(const std::vector<Node>& nodes) {
    std::vector<std::string> objects;
    for (const Node& node : nodes) {
        std::vector<uint32_t> children;
        for (const Node& other : nodes)
            if (other.parent == node.id)
                children.push_back(other.id);
        objects.push_back("{\"sys-id\": " + std::to_string(node.id) + ", \"sys-name\": " + quoted(node.name) +
                          ", \"\\u0000\": " + std::to_string(node.parent) + ", \"\\u0001\": " + u32s(children) +
                          ", \"\\u0004\": " + std::to_string(node.arc) + ", \"\\u0005\": " + u32s({1}) +
                          ", \"\\u0006\": " + std::to_string(node.type) + ", \"\\u0007\": " +
                          std::to_string(node.access) + ", \"\\u000c\": " + u32s(node.indexes) +
                          ", \"\\u000d\": " + std::to_string(none) + enumFields(node.enums) + "}");
    }
    return objects;
}

// iso.org.dod.internet.mgmt.mib-2.system, with sysORTable.
const std::vector<Node> systemMib = {
    {50, "iso", none, 1, 0, 0, {}},
    {51, "org", 50, 3, 0, 0, {}},
    {52, "dod", 51, 6, 0, 0, {}},
    {53, "internet", 52, 1, 0, 0, {}},
    {54, "mgmt", 53, 2, 0, 0, {}},
    {55, "mib-2", 54, 1, 0, 0, {}},
    {56, "system", 55, 1, 0, 0, {}},
    {57, "sysDescr", 56, 1, 2, 1, {}},
    {58, "sysObjectID", 56, 2, 1, 1, {}},
    {59, "sysUpTime", 56, 3, 8, 1, {}},
    {60, "sysName", 56, 5, 2, 1, {}},
    {61, "sysORTable", 56, 9, 0, 21, {}},
    {sysOREntry, "sysOREntry", 61, 1, 0, 21, {63}},
    {63, "sysORIndex", sysOREntry, 1, 3, 21, {}},
    {64, "sysORID", sysOREntry, 2, 1, 1, {}},
    {65, "sysORDescr", sysOREntry, 3, 2, 1, {}},
    {66, "sysORUpTime", sysOREntry, 4, 8, 1, {}},
};

ServerTools snmpServer(unsigned port, const char* community, const std::vector<Node>& mib = systemMib) {
    ServerTools server;
    server.extras.push_back({"Snmp Profile", 30,
        {"{\"sys-id\": " + std::to_string(profileId) +
         ", \"sys-name\": \"loopback \\\"agent\\\"\", \"version\": 1, \"community\": " + quoted(community) +
         ", \"port\": " + std::to_string(port) + ", \"tryCount\": 3, \"tryTimeout\": 1000}"}});
    server.extras.push_back({"Mib Module", 31, {"{\"sys-id\": 1, \"sys-name\": \"SNMPv2-MIB\"}"}});
    server.extras.push_back({"Mib Node", 32, mibObjects(mib)});
    return server;
}

struct WalkWindowFixture {
    LocalSnmpAgent agent;
    bool started = false;
    WalkWindowFixture() {
        for (int attempt = 0; attempt < 5 && !agent.running(); ++attempt)
            agent.start(freePort());
        started = agent.running();
    }
};

// The lines snmpwalk -On -Oq prints: OID and value.
std::vector<std::pair<std::string, std::string>> snmpwalk(const std::string& options, unsigned port,
    const std::string& from) {
    std::string command = "MIBS= MIBDIRS=/nonexistent snmpwalk -On -Oq -Oe -Ot " + options + " 127.0.0.1:" +
                          std::to_string(port) + " " + from + " 2>/dev/null";
    std::vector<std::pair<std::string, std::string>> lines;
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return lines;
    char line[8192];
    while (fgets(line, sizeof line, output)) {
        if (strncmp(line, ".1.", 3) != 0 || strstr(line, "No more variables left"))
            continue;
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        size_t blank = text.find(' ');
        std::string value = blank == std::string::npos ? "" : text.substr(blank + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        lines.push_back({text.substr(0, blank), value});
    }
    pclose(output);
    return lines;
}

template <class T>
std::vector<T*> rowsOf(AMap* map) {
    std::vector<T*> rows;
    for (BaseObject* at = map->next(nullptr); at; at = map->next(at))
        rows.push_back(static_cast<T*>(at));
    return rows;
}

// Version 2c, "public", two tries: for an agent of the test's own.
// A bulk's answer from a sorted list of OIDs: those after the one asked, up
// to the repetitions, each with the text of its last arc; past the last,
// endOfMibView.
void answerBulk(const std::vector<std::vector<uint32_t>>& walked, const vector<uint32_t>& asked,
                uint32_t repetitions, std::vector<HostileSnmpAgent::Answer>& answers,
                const std::function<std::string(uint32_t)>& text) {
    std::vector<uint32_t> key(asked.begin(), asked.end());
    auto next = std::upper_bound(walked.begin(), walked.end(), key);
    for (; next != walked.end() && answers.size() < repetitions; ++next) {
        HostileSnmpAgent::Answer answer;
        answer.oid = vector<uint32_t>(next->data(), next->data() + next->size());
        answer.text = text(next->back());
        answers.push_back(answer);
    }
    if (answers.empty()) {
        HostileSnmpAgent::Answer end;
        end.oid = vector<uint32_t>(asked);
        end.endOfMibView = true;
        answers.push_back(end);
    }
}

RefPtr<SnmpProfile> hostileProfile(unsigned port, uint32_t tryTimeout) {
    RefPtr<SnmpProfile> profile = new SnmpProfile;
    profile->version = 1;
    profile->community = "public";
    profile->port = port;
    profile->tryCount = 2;
    profile->tryTimeout = tryTimeout;
    return profile;
}

// The OIDs of a table column of `count` rows, in walk order.
std::vector<std::vector<uint32_t>> walkWindowTableOids(uint32_t count) {
    std::vector<std::vector<uint32_t>> walked;
    for (uint32_t row = 1; row <= count; ++row)
        walked.push_back({1, 3, 6, 1, 2, 1, 1, 9, 1, 3, row});
    return walked;
}

// A walk window on loopback that has walked the system group from this
// client, to its end.
RefPtr<SnmpWalkWindow> walkSystemGroup(ToolClient& client) {
    RefPtr<SnmpWalkWindow> window = new SnmpWalkWindow(client.session, loopback, profileId);
    client.session->windowSettings()->addWindow(window.get(), "snmpwalk", int(loopback), 0);
    window->setAgent(0);
    REQUIRE(window->setWalk(SnmpWalkType::subtree, "iso.org.dod.internet.mgmt.mib-2.system"));
    window->start();
    REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 15000));
    return window;
}

// A walk window on loopback that walks the given agent of the test's own.
RefPtr<SnmpWalkWindow> walkWindowOnAgent(ToolClient& client, HostileSnmpAgent& agent) {
    RefPtr<SnmpWalkWindow> window = new SnmpWalkWindow(client.session, loopback, profileId);
    client.session->windowSettings()->addWindow(window.get(), "snmpwalk", int(loopback), 0);
    window->setProfile(hostileProfile(agent.port(), 1000));
    window->setAgent(0);
    return window;
}

}  // namespace

TEST_CASE("The walk window from this client lists what snmpwalk reads, row for row") {
    WalkWindowFixture f;
    REQUIRE(f.started);
    ToolClient client({}, {}, snmpServer(f.agent.port(), "public"));
    AMirror* nodes = getMirror<MibNode>(client.session->registry());
    AMirror* profiles = getMirror<SnmpProfile>(client.session->registry());
    REQUIRE(nodes);
    REQUIRE(profiles);
    REQUIRE(client.harness.runUntil([&] { return nodes->isLoaded() && profiles->isLoaded(); }));
    REQUIRE(nodes->size() == systemMib.size());

    RefPtr<SnmpWalkWindow> window = walkSystemGroup(client);
    CHECK(text(window->getStatusText()) == "done");
    CHECK(window->getFrame()->getWindow()->getText() == "Snmp Walk 127.0.0.1");

    std::vector<std::pair<std::string, std::string>> reference = snmpwalk("-v2c -c public", f.agent.port(),
        ".1.3.6.1.2.1.1");
    REQUIRE(reference.size() > 10);
    std::vector<SnmpWalkRow*> rows = rowsOf<SnmpWalkRow>(window->getRows()->list());
    REQUIRE(rows.size() == reference.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        CAPTURE(i);
        CHECK(text(oidToString(rows[i]->oid)) == reference[i].first);
        // Strings and plain numbers as snmpwalk prints them.
        if (rows[i]->valueType == 4 || rows[i]->valueType == 2 || rows[i]->valueType == 66)
            CHECK(text(rows[i]->valueText) == reference[i].second);
    }
    CHECK(text(rows[0]->getName()).rfind("sysDescr.0 = ", 0) == 0);

    // The tree along the MIB, and the one table met.
    std::vector<SnmpWalkRow*> tree = rowsOf<SnmpWalkRow>(window->getRows()->tree());
    REQUIRE(tree.size() > 8);
    CHECK(text(tree[0]->label) == "iso - 1");
    CHECK(text(tree[6]->label) == "system - 1");
    CHECK(text(tree[7]->label) == "sysDescr - 1");
    CHECK(tree[7]->parentRow == tree[6]->id);
    std::vector<SnmpWalkTableRow*> tables = rowsOf<SnmpWalkTableRow>(window->getRows()->tables());
    REQUIRE(tables.size() == 1);
    CHECK(text(tables[0]->name) == "sysOR");
    CHECK(window->getTab(2)->getTable()->getEmptyText().empty());

    // The row menu's copies.
    window->runCommand(SnmpWalkWindow::commandCopyOid, rows[0]);
    CHECK(text(getClipboard()->getText()) == "1.3.6.1.2.1.1.1.0");
    window->runCommand(SnmpWalkWindow::commandCopyValue, rows[0]);
    CHECK(text(getClipboard()->getText()) == reference[0].second);

    // Maximised, the Value column takes the width (it kept 100 pixels of
    // 1,280, every value cut).
    HWND frame = window->getFrame()->getWindow()->getHandle();
    ShowWindow(frame, SW_MAXIMIZE);
    GuiTestSession::settleWindows();
    CHECK(windowSizesCheckColumns(frame) >= 1);
}

TEST_CASE("The walk window reads a whole view as snmpwalk does, and a hostile agent ends it cleanly") {
    WalkWindowFixture f;
    REQUIRE(f.started);
    SUBCASE("the agent's fixed view") {
        ToolClient client({}, {}, snmpServer(f.agent.port(), LocalSnmpAgent::fixedCommunity()));
        AMirror* profiles = getMirror<SnmpProfile>(client.session->registry());
        REQUIRE(client.harness.runUntil([&] { return profiles->isLoaded(); }));
        RefPtr<SnmpWalkWindow> window = new SnmpWalkWindow(client.session, loopback, profileId);
        client.session->windowSettings()->addWindow(window.get(), "snmpwalk", int(loopback), 0);
        window->setAgent(0);
        window->start();
        REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 30000));
        CHECK(text(window->getStatusText()) == "end of mib");
        std::vector<std::pair<std::string, std::string>> reference =
            snmpwalk("-v2c -c fixed", f.agent.port(), ".1");
        std::vector<SnmpWalkRow*> rows = rowsOf<SnmpWalkRow>(window->getRows()->list());
        REQUIRE(reference.size() > 100);
        size_t same = 0;
        while (same < rows.size() && same < reference.size() &&
               text(oidToString(rows[same]->oid)) == reference[same].first)
            ++same;
        CHECK(same == reference.size());
        CHECK(rows.size() == reference.size());
    }
    SUBCASE("an agent that goes back") {
        ToolClient client({}, {}, snmpServer(f.agent.port(), "public"));
        // Its socket needs the client's I/O loop.
        HostileSnmpAgent hostile;
        const vector<uint32_t> a{1, 3, 6, 1, 2, 1, 1, 3, 0}, b{1, 3, 6, 1, 2, 1, 1, 1, 0};
        hostile.setScript(HostileSnmpAgent::steps({a, b, a}));
        RefPtr<SnmpProfile> profile = hostileProfile(hostile.port(), 500);
        RefPtr<SnmpWalkWindow> window = new SnmpWalkWindow(client.session, loopback, profileId);
        client.session->windowSettings()->addWindow(window.get(), "snmpwalk", int(loopback), 0);
        window->setProfile(profile);
        window->setAgent(0);
        window->start();
        REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 10000));
        CHECK(text(window->getStatusText()) == "oid not increasing: .1.3.6.1.2.1.1.1.0 after .1.3.6.1.2.1.1.3.0");
        CHECK(window->getRows()->list()->size() == 1);
        // Nothing else went out after the end.
        unsigned asked = hostile.requestCount();
        pumpFor(300);
        CHECK(hostile.requestCount() == asked);
    }
}

TEST_CASE("The table window shows a table's rows as snmpwalk reads its columns") {
    WalkWindowFixture f;
    REQUIRE(f.started);
    ToolClient client({}, {}, snmpServer(f.agent.port(), "public"));
    AMirror* nodes = getMirror<MibNode>(client.session->registry());
    AMirror* profiles = getMirror<SnmpProfile>(client.session->registry());
    REQUIRE(client.harness.runUntil([&] { return nodes->isLoaded() && profiles->isLoaded(); }));

    openSnmpTableWindow(client.session, loopback, profileId, 0, sysOREntry);
    WindowSettings* windows = client.session->windowSettings();
    IBase* opened = windows->findOwner("snmptable sysOREntry", int(loopback));
    REQUIRE(opened);
    RefPtr<SnmpTableWindow> window = static_cast<SnmpTableWindow*>(opened);
    CHECK(window->getFrame()->getWindow()->getText() == "sysOREntry Table 127.0.0.1");
    REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 15000));
    CHECK(text(window->getStatusText()) == "done");

    // The reference: column arc -> index -> value.
    std::map<std::string, std::map<uint32_t, std::string>> columns;
    std::vector<uint32_t> indexes;
    for (const auto& line : snmpwalk("-v2c -c public", f.agent.port(), ".1.3.6.1.2.1.1.9.1")) {
        std::string rest = line.first.substr(strlen(".1.3.6.1.2.1.1.9.1."));
        size_t dot = rest.find('.');
        uint32_t index = uint32_t(std::stoul(rest.substr(dot + 1)));
        std::string column = rest.substr(0, dot);
        if (columns.empty() || columns.begin()->first == column)
            indexes.push_back(index);
        columns[column][index] = line.second;
    }
    REQUIRE(indexes.size() > 2);
    std::vector<SnmpTableObject*> rows = rowsOf<SnmpTableObject>(window->getRows());
    REQUIRE(rows.size() == indexes.size());
    SnmpTableType* type = window->getFill()->type();
    ObjectProperty* index = type->iface.findProperty("sysORIndex");
    ObjectProperty* descr = type->iface.findProperty("sysORDescr");
    REQUIRE(index);
    REQUIRE(descr);
    for (size_t i = 0; i < rows.size(); ++i) {
        CAPTURE(i);
        CHECK(rows[i]->index == vector<uint32_t>{indexes[i]});
        CHECK(*static_cast<uint32_t*>(index->memberOf(*rows[i])) == indexes[i]);
        CHECK(text(*static_cast<string*>(descr->memberOf(*rows[i]))) == columns["3"][indexes[i]]);
    }
    vector<string> headers = snmpColumnHeaders(*type);
    REQUIRE(headers.size() == 4);
    CHECK(text(headers[0]) == "Index");
    CHECK(text(headers[1]) == "ID");
    CHECK(text(headers[2]) == "Descr");
    CHECK(text(headers[3]) == "UpTime");

    // Again for the same address brings the same window forward.
    openSnmpTableWindow(client.session, loopback, profileId, 0, sysOREntry);
    CHECK(windows->findOwner("snmptable sysOREntry", int(loopback)) == opened);
}

TEST_CASE("The table window shows rows while a slow walk goes on, takes them over and paints about ten times a "
          "second, and has every row once it ends") {
    ToolClient client({}, {}, snmpServer(161, "public"));
    AMirror* nodes = getMirror<MibNode>(client.session->registry());
    REQUIRE(client.harness.runUntil([&] { return nodes->isLoaded(); }));
    // sysORTable's index and description columns, 40 rows, then a variable
    // past the table; each answer a few ms after its request.
    std::vector<std::vector<uint32_t>> table;
    for (uint32_t column : {1u, 3u})
        for (uint32_t row = 1; row <= 40; ++row)
            table.push_back({1, 3, 6, 1, 2, 1, 1, 9, 1, column, row});
    table.push_back({1, 3, 6, 1, 2, 1, 2, 1, 0});
    HostileSnmpAgent agent;
    agent.setDelay(4);
    agent.setScript([&](const vector<uint32_t>& asked, bool, HostileSnmpAgent::Answer& answer) {
        std::vector<uint32_t> key(asked.begin(), asked.end());
        auto next = std::upper_bound(table.begin(), table.end(), key);
        if (next == table.end())
            return false;
        answer.oid = vector<uint32_t>(next->data(), next->data() + next->size());
        if ((*next)[9] == 3)
            answer.text = "module " + std::to_string(next->back());
        else
            answer.number = int32_t(next->back());
        return true;
    });
    RefPtr<SnmpProfile> profile = hostileProfile(agent.port(), 1000);
    // The table's paints.
    MessageCounter paints(WM_PAINT);
    DWORD began = GetTickCount();
    RefPtr<SnmpTableWindow> window = new SnmpTableWindow(client.session, nodes, profile, loopback, 0, sysOREntry);
    paints.watch(window->getTable()->getTable()->getWindow()->getHandle());
    // The walk's hand-overs and the agent's requests (its socket is on the
    // same loop): the I/O loop wakes the GUI thread for each.
    MessageCounter handOvers(WM_APP);
    handOvers.watchEveryWindow();

    // Rows come as the walk goes, not all at its end.
    size_t firstSeen = 0;
    REQUIRE(pumpUntil([&] {
        if (window->isWalking() && firstSeen == 0)
            firstSeen = window->getRows()->size();
        return !window->isWalking();
    }, 15000));
    DWORD walked = GetTickCount() - began;
    CHECK(firstSeen > 0);
    // The first rows come with the walk's first hand-over (10 ms, a few
    // answers), not with the later ones' longer wait.
    CHECK(firstSeen <= 4);
    // A batch of the walk comes every 10 ms or so; a paint for each would
    // leave the loop no turn of its own (paints go before timers). The
    // first show and the end add a few.
    unsigned painted = paints.count();
    CAPTURE(walked);
    CAPTURE(painted);
    CHECK(painted <= walked / 100 + 4);
    // Each hand-over is a turn of the loop and some wineserver calls, each
    // of which may wait for a processor on a busy machine: the rows come
    // over as often as they are built, not with every batch of the loop's
    // thread (10 ms).
    unsigned handed = handOvers.count() - std::min(handOvers.count(), agent.requestCount());
    CAPTURE(handed);
    CHECK(handed <= walked / 100 + 4);
    CHECK(text(window->getStatusText()) == "done");
    std::vector<SnmpTableObject*> rows = rowsOf<SnmpTableObject>(window->getRows());
    REQUIRE(rows.size() == 40);
    ObjectProperty* descr = window->getFill()->type()->iface.findProperty("sysORDescr");
    REQUIRE(descr);
    for (size_t i = 0; i < rows.size(); ++i) {
        CAPTURE(i);
        CHECK(text(*static_cast<string*>(descr->memberOf(*rows[i]))) == "module " + std::to_string(i + 1));
    }
    window->getFrame()->getWindow()->destroy();
}

namespace {

// Answers each bulk of the rows, each value as `value` names the row's
// number; nothing while `silent` (when given) holds.
void walkWindowTableAgent(HostileSnmpAgent& agent, const std::vector<std::vector<uint32_t>>& walked,
                          const std::function<std::string(uint32_t)>& value, const bool* silent = nullptr) {
    agent.setBulkScript([&walked, value, silent](const vector<uint32_t>& asked, uint32_t repetitions,
                                                 std::vector<HostileSnmpAgent::Answer>& answers,
                                                 int32_t& errorStatus) {
        if (silent && *silent)
            return false;
        errorStatus = 0;
        answerBulk(walked, asked, repetitions, answers, value);
        return true;
    });
}

// Answers each bulk of the rows 4 ms after its request, each value the
// prefix and the row's number.
void walkWindowSlowAgent(HostileSnmpAgent& agent, const std::vector<std::vector<uint32_t>>& walked,
                         const std::string& prefix) {
    agent.setDelay(4);
    walkWindowTableAgent(agent, walked, [prefix](uint32_t row) { return prefix + std::to_string(row); });
}

}  // namespace

TEST_CASE("The walk window shows rows while a slow walk goes on, paints its list about ten times a second, and has "
          "every row once it ends") {
    ToolClient client({}, {}, snmpServer(161, "public"));
    // 400 variables, each bulk answered a few ms after its request.
    const uint32_t count = 400;
    std::vector<std::vector<uint32_t>> walked = walkWindowTableOids(count);
    HostileSnmpAgent agent;
    walkWindowSlowAgent(agent, walked, "module ");
    // The list's paints.
    MessageCounter paints(WM_PAINT);
    RefPtr<SnmpWalkWindow> window = walkWindowOnAgent(client, agent);
    paints.watch(window->getTab(0)->getTable()->getWindow()->getHandle());
    DWORD began = GetTickCount();
    window->start();

    // Rows come as the walk goes, not all at its end; the status line says
    // so meanwhile.
    size_t firstSeen = 0;
    bool saidWalking = false;
    REQUIRE(pumpUntil([&] {
        if (window->isWalking() && firstSeen == 0)
            firstSeen = window->getRows()->list()->size();
        saidWalking = saidWalking || (window->isWalking() && text(window->getStatusText()) == "walking...");
        return !window->isWalking();
    }, 15000));
    CHECK(saidWalking);
    CHECK(text(window->getStatusText()) != "walking...");
    DWORD took = GetTickCount() - began;
    CHECK(firstSeen > 0);
    CHECK(firstSeen < count);
    // A bulk comes every 10 ms or so; a paint for each costs more than its
    // rows. The first show and the end add a few.
    pumpFor(50);
    unsigned painted = paints.count();
    CAPTURE(took);
    CAPTURE(painted);
    CHECK(painted <= took / 100 + 4);
    std::vector<SnmpWalkRow*> rows = rowsOf<SnmpWalkRow>(window->getRows()->list());
    REQUIRE(rows.size() == count);
    for (size_t i = 0; i < rows.size(); ++i) {
        CAPTURE(i);
        CHECK(text(rows[i]->valueText) == "module " + std::to_string(i + 1));
    }
    window->getFrame()->getWindow()->destroy();
}

TEST_CASE("A walk stopped while its rows are being made shows every row it read, in order, and no more come") {
    ToolClient client({}, {}, snmpServer(161, "public"));
    const uint32_t count = 400;
    std::vector<std::vector<uint32_t>> walked = walkWindowTableOids(count);
    HostileSnmpAgent agent;
    walkWindowSlowAgent(agent, walked, "row ");
    RefPtr<SnmpWalkWindow> window = walkWindowOnAgent(client, agent);
    SnmpWalkRows* rows = window->getRows();
    window->start();
    // Stopped once the first answer has come, made into rows or shown.
    REQUIRE(pumpUntil([&] { return rows->madeCount() > 0 || rows->list()->size() > 0; }, 15000));
    window->stop();
    CHECK_FALSE(window->isWalking());
    CHECK(text(window->getStatusText()) == "stopped");
    CHECK(rows->madeCount() == 0);
    std::vector<SnmpWalkRow*> shown = rowsOf<SnmpWalkRow>(rows->list());
    REQUIRE(shown.size() > 0);
    CHECK(shown.size() < count);
    for (size_t i = 0; i < shown.size(); ++i) {
        CAPTURE(i);
        CHECK(text(shown[i]->valueText) == "row " + std::to_string(i + 1));
    }
    size_t stoppedAt = shown.size();
    pumpFor(100);
    CHECK(rows->list()->size() == stoppedAt);
    window->getFrame()->getWindow()->destroy();
}

TEST_CASE("A new walk shows the last walk's rows until its own come, so its list is never painted empty between, "
          "and the last rows go when the new walk brings none") {
    ToolClient client({}, {}, snmpServer(161, "public"));
    // Four pages of rows, each walk's values its own.
    const uint32_t count = 40;
    std::vector<std::vector<uint32_t>> walked = walkWindowTableOids(count);
    int walkNumber = 1;
    bool silent = false;
    HostileSnmpAgent agent;
    walkWindowTableAgent(agent, walked, [&walkNumber](uint32_t row) {
        return "walk " + std::to_string(walkNumber) + " row " + std::to_string(row);
    }, &silent);
    RefPtr<SnmpWalkWindow> window = walkWindowOnAgent(client, agent);
    TypedMap<SnmpWalkRow>* list = window->getRows()->list();
    window->start();
    REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 15000));
    REQUIRE(list->size() == count);
    pumpFor(50);

    // The list's paints during the second walk, and those of an empty list.
    HWND listWindow = window->getTab(0)->getTable()->getWindow()->getHandle();
    auto counts = std::make_shared<std::pair<unsigned, unsigned>>(0, 0);
    auto watched = std::make_shared<HWND>(listWindow);
    getHandleManager().addFilter([counts, watched, list](MSG* message) {
        if (message->message == WM_PAINT && *watched && message->hwnd == *watched) {
            ++counts->first;
            if (list->size() == 0)
                ++counts->second;
        }
        return false;
    });
    walkNumber = 2;
    window->start();
    CHECK(list->size() == count);
    REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 15000));
    pumpFor(50);
    CAPTURE(counts->first);
    CHECK(counts->first > 0);
    CHECK(counts->second == 0);
    std::vector<SnmpWalkRow*> rows = rowsOf<SnmpWalkRow>(list);
    REQUIRE(rows.size() == count);
    CHECK(text(rows.front()->valueText) == "walk 2 row 1");
    CHECK(text(rows.back()->valueText) == "walk 2 row 40");

    // An agent that does not answer: the walk goes on, its list empties.
    silent = true;
    window->start();
    CHECK(list->size() == count);
    CHECK(pumpUntil([&] { return list->size() == 0; }, 1500));
    CHECK(window->isWalking());
    *watched = nullptr;
    window->stop();
    window->getFrame()->getWindow()->destroy();
}

namespace {

// Keeps the loop from ever being idle, as a flood of pushes would: a posted
// message that posts itself again each time the loop takes it, until the
// condition holds at one of its turns or 20 s have passed. The loop keeps
// its filter beyond the test, so the state is shared and let go of here.
class WalkWindowBusyLoop {
public:
    WalkWindowBusyLoop() : state(std::make_shared<State>()) {
        state->number = RegisterWindowMessageW(L"vesk snmp walk window test: busy");
        std::shared_ptr<State> busy = state;
        getHandleManager().addFilter([busy](MSG* message) {
            if (message->hwnd || message->message != busy->number)
                return false;
            if (!busy->running)
                return true;
            if (busy->condition && busy->condition()) {
                busy->metWhileBusy = true;
                busy->running = false;
            } else if (GetTickCount() - busy->began > 20000) {
                busy->running = false;
            } else {
                PostThreadMessageW(GetCurrentThreadId(), busy->number, 0, 0);
            }
            return true;
        });
    }
    ~WalkWindowBusyLoop() {
        state->running = false;
        state->condition = nullptr;
    }
    void start(const std::function<bool()>& condition) {
        state->condition = condition;
        state->running = true;
        state->began = GetTickCount();
        PostThreadMessageW(GetCurrentThreadId(), state->number, 0, 0);
    }
    bool running() const { return state->running; }
    // The condition held while the loop had no idle turn.
    bool metWhileBusy() const { return state->metWhileBusy; }

private:
    struct State {
        UINT number = 0;
        bool running = false;
        bool metWhileBusy = false;
        DWORD began = 0;
        std::function<bool()> condition;
    };
    std::shared_ptr<State> state;
};

}  // namespace

TEST_CASE("A walk's end shows its rows in the turn that brings it, not after the loop's next idle turn") {
    ToolClient client({}, {}, snmpServer(161, "public"));
    // Fewer than a build batch: the end's turn builds them all, however
    // long it takes on a busy machine.
    const uint32_t count = 12;
    std::vector<std::vector<uint32_t>> walked = walkWindowTableOids(count);
    HostileSnmpAgent agent;
    walkWindowTableAgent(agent, walked, [](uint32_t row) { return "row " + std::to_string(row); });
    RefPtr<SnmpWalkWindow> window = walkWindowOnAgent(client, agent);

    // Other work keeps the loop busy from Start on: no turn of it is idle.
    WalkWindowBusyLoop busy;
    window->start();
    busy.start([&] { return !window->isWalking(); });
    REQUIRE(pumpUntil([&] { return !busy.running(); }, 30000));
    CHECK(busy.metWhileBusy());
    REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 15000));
    CHECK(text(window->getStatusText()) == "end of mib");
    std::vector<SnmpWalkRow*> rows = rowsOf<SnmpWalkRow>(window->getRows()->list());
    REQUIRE(rows.size() == count);
    CHECK(text(rows.back()->valueText) == "row 12");
    window->getFrame()->getWindow()->destroy();
}

TEST_CASE("Start's status and buttons are painted with the first rows or the end, and hold at once") {
    ToolClient client({}, {}, snmpServer(161, "public"));
    const uint32_t count = 12;
    std::vector<std::vector<uint32_t>> walked = walkWindowTableOids(count);
    bool silent = false;
    HostileSnmpAgent agent;
    walkWindowTableAgent(agent, walked, [](uint32_t row) { return "row " + std::to_string(row); }, &silent);
    RefPtr<SnmpWalkWindow> window = walkWindowOnAgent(client, agent);
    // A silent agent's walk lasts long past the hold, however busy the
    // machine.
    window->setProfile(hostileProfile(agent.port(), 10000));
    HWND status = window->getStatusBar()->getWindow()->getHandle();
    HWND buttons = window->getButtons()->getWindow()->getHandle();
    MessageCounter statusPaints(WM_PAINT), buttonPaints(WM_PAINT);
    statusPaints.watch(status);
    buttonPaints.watch(buttons);
    pumpFor(50);

    struct Case {
        const char* name;
        bool silent;
    };
    for (const Case& walkCase : {Case{"a walk that ends", false}, Case{"a walk that goes on", true}}) {
        std::string name = walkCase.name;
        CAPTURE(name);
        silent = walkCase.silent;
        window->start();
        CHECK(text(window->getStatusText()) == "walking...");
        CHECK_FALSE(GetUpdateRect(status, nullptr, FALSE));
        CHECK_FALSE(GetUpdateRect(buttons, nullptr, FALSE));
        unsigned statusBefore = statusPaints.count(), buttonsBefore = buttonPaints.count();
        REQUIRE(pumpUntil([&] {
            return statusPaints.count() > statusBefore && buttonPaints.count() > buttonsBefore;
        }, 15000));
        if (!walkCase.silent) {
            REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 15000));
            CHECK(text(window->getStatusText()) == "end of mib");
            continue;
        }
        CHECK(window->isWalking());
        // Enter (in the list: in a field of the form it starts again)
        // presses Stop from Start on.
        window->start();
        window->getTab(0)->getTable()->getWindow()->setFocus();
        window->getButtons()->pressDefault();
        CHECK_FALSE(window->isWalking());
        CHECK(text(window->getStatusText()) == "stopped");
        REQUIRE(pumpUntil([&] { return !GetUpdateRect(status, nullptr, FALSE); }, 15000));
    }
    window->getFrame()->getWindow()->destroy();
}

namespace {

// What the test server answers for the system subtree, and one variable
// past it.
const char* scriptedSystem =
    R"({"snmp": {"variables": [)"
    R"({"oid": "1.3.6.1.2.1.1.1.0", "type": 4, "value": "scripted \"box\""},)"
    R"({"oid": "1.3.6.1.2.1.1.2.0", "type": 6, "value": "1.3.6.1.4.1.8072.3.2.10"},)"
    R"({"oid": "1.3.6.1.2.1.1.3.0", "type": 67, "value": 4200},)"
    R"({"oid": "1.3.6.1.2.1.1.5.0", "type": 4, "value": "edge"},)"
    R"({"oid": "1.3.6.1.2.1.2.1.0", "type": 2, "value": 3}],)"
    R"("errors": {"1.3.6.1.2.1.1.4.0": {"error": 5, "text": "agent unreachable"}}}})";

struct StepCase {
    const char* name;
    uint32_t from;  // as the window's "From" holds it
    const char* agent;  // as the server sees it: 0 is the server itself
};

}  // namespace

TEST_CASE("A walk through the server or an agent sends one call a step and lists the replies") {
    const StepCase cases[] = {{"the server", uint32_t(-1), "0"}, {"an agent", 71, "71"}};
    for (const StepCase& step : cases) {
        CAPTURE(step.name);
        ServerTools server = snmpServer(161, "secret");
        server.agents = {R"({"sys-id": 71, "sys-name": "branch agent"})"};
        server.agentCalls = scriptedSystem;
        ToolClient client({}, {}, server);
        AMirror* nodes = getMirror<MibNode>(client.session->registry());
        AMirror* profiles = getMirror<SnmpProfile>(client.session->registry());
        REQUIRE(client.harness.runUntil([&] { return nodes->isLoaded() && profiles->isLoaded(); }));
        const uint32_t host = ip(10, 0, 0, 7);

        RefPtr<SnmpWalkWindow> window = new SnmpWalkWindow(client.session, host, profileId);
        client.session->windowSettings()->addWindow(window.get(), "snmpwalk", int(host), 0);
        window->setAgent(step.from);
        REQUIRE(window->setWalk(SnmpWalkType::subtree, "1.3.6.1.2.1.1"));
        window->start();
        REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 15000));
        CHECK(text(window->getStatusText()) == "done");

        // The variable past the subtree ends the walk and is not listed.
        std::vector<SnmpWalkRow*> rows = rowsOf<SnmpWalkRow>(window->getRows()->list());
        REQUIRE(rows.size() == 4);
        CHECK(text(rows[0]->valueText) == "scripted \"box\"");
        CHECK(text(oidToString(rows[3]->oid)) == ".1.3.6.1.2.1.1.5.0");
        CHECK(text(rows[3]->getName()) == "sysName.0 = edge");
        if (step.from == uint32_t(-1)) {
            // The tree with its pictures: branches, and the values below them
            // in the order of their arcs, not of their names.
            window->getTabs()->setActive(1);
            Table* shown = window->getTab(1)->getTable();
            shown->reloadIfNeeded();
            std::vector<std::string> order;
            for (uint32_t i = 0; i < shown->getRowCount(); ++i)
                order.push_back(text(static_cast<SnmpWalkRow*>(shown->rowAtIndex(i)->object.get())->label));
            REQUIRE(order.size() >= 4);
            CHECK(std::vector<std::string>(order.end() - 4, order.end()) ==
                  std::vector<std::string>{"sysDescr - 1", "sysObjectID - 2", "sysUpTime - 3", "sysName - 5"});
            SetCursorPos(0, 0);
            CHECK_SCREENSHOT_WITHOUT_CARET(window->getFrame()->getWindow(), "snmpwalk-tree");
        }

        // Each step asked for the OID the last answer gave, one at a time.
        std::vector<std::string> calls = client.records("snmp");
        const char* asked[] = {"1.3.6.1.2.1.1", "1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.3.0",
                               "1.3.6.1.2.1.1.5.0"};
        REQUIRE(calls.size() == 5);
        for (size_t i = 0; i < calls.size(); ++i) {
            CAPTURE(i);
            CHECK(recordValue(calls[i], "oid") == "\"" + std::string(asked[i]) + "\"");
            CHECK(recordValue(calls[i], "oidCount") == "1");
            CHECK(recordValue(calls[i], "getNext") == "true");
            CHECK(recordValue(calls[i], "agent") == step.agent);
            CHECK(recordValue(calls[i], "address") == "\"10.0.0.7\"");
            CHECK(recordValue(calls[i], "tries") == "3");
            CHECK(recordValue(calls[i], "tryTimeout") == "3000");
            CHECK(recordValue(calls[i], "timeout") == "9000");
            CHECK(recordValue(calls[i], "community") == "\"secret\"");
        }

        // One get for a specific OID; the server's error ends the walk with its text.
        REQUIRE(window->setWalk(SnmpWalkType::specific, "iso.org.dod.internet.mgmt.mib-2.system.sysUpTime.0"));
        window->start();
        REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 15000));
        CHECK(text(window->getStatusText()) == "done");
        calls = client.records("snmp");
        REQUIRE(calls.size() == 6);
        CHECK(recordValue(calls[5], "oid") == "\"1.3.6.1.2.1.1.3.0\"");
        CHECK(recordValue(calls[5], "getNext") == "false");
        REQUIRE(window->getRows()->list()->size() == 1);
        CHECK(text(rowsOf<SnmpWalkRow>(window->getRows()->list())[0]->valueText) != "");

        REQUIRE(window->setWalk(SnmpWalkType::specific, "1.3.6.1.2.1.1.4.0"));
        window->start();
        REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 15000));
        CHECK(text(window->getStatusText()) == "agent unreachable");
        CHECK(window->getRows()->list()->size() == 0);
    }
}

TEST_CASE("A walk that meets no table the MIB names says so in its Table tab; the profiles read apart") {
    ServerTools server = snmpServer(161, "secret");
    server.agentCalls = scriptedSystem;
    ToolClient client({}, {}, server);
    AMirror* nodes = getMirror<MibNode>(client.session->registry());
    AMirror* profiles = getMirror<SnmpProfile>(client.session->registry());
    REQUIRE(client.harness.runUntil([&] { return nodes->isLoaded() && profiles->isLoaded(); }));
    const uint32_t host = ip(10, 0, 0, 7);
    RefPtr<SnmpWalkWindow> window = new SnmpWalkWindow(client.session, host, profileId);
    client.session->windowSettings()->addWindow(window.get(), "snmpwalk", int(host), 0);

    // The second list of the form is Profile's: the server's default
    // apart from every profile, whatever their names.
    std::vector<HWND> combos = childWindows(window->getFrame()->getWindow()->getHandle(), L"ComboBox");
    REQUIRE(combos.size() >= 2);
    std::vector<std::string> choices;
    for (int at = 0; at < int(SendMessageW(combos[1], CB_GETCOUNT, 0, 0)); ++at) {
        wchar_t shown[128] = {};
        SendMessageW(combos[1], CB_GETLBTEXT, WPARAM(at), LPARAM(shown));
        std::string name;
        for (const wchar_t* c = shown; *c; ++c)
            name += char(*c);
        choices.push_back(name);
    }
    REQUIRE(choices.size() == 2);
    CHECK(choices[0].rfind("server default", 0) == 0);
    CHECK(choices[1] == "loopback \"agent\"");

    window->setAgent(uint32_t(-1));
    REQUIRE(window->setWalk(SnmpWalkType::subtree, "1.3.6.1.2.1.1"));
    // Nothing said before a walk.
    Table* tables = window->getTab(2)->getTable();
    CHECK(tables->getEmptyText().empty());
    window->start();
    REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 15000));
    REQUIRE(window->getRows()->list()->size() == 4);
    CHECK(window->getRows()->tables()->size() == 0);
    CHECK(text(tables->getEmptyText()) == "The session's MIB names no table in this walk");
    window->getTabs()->setActive(2);
    SetCursorPos(0, 0);
    CHECK_SCREENSHOT_WITHOUT_CARET(window->getFrame()->getWindow(), "snmpwalk-no-table");
    // A walk that brings nothing says nothing of tables.
    REQUIRE(window->setWalk(SnmpWalkType::specific, "1.3.6.1.2.1.1.4.0"));
    window->start();
    REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 15000));
    CHECK(tables->getEmptyText().empty());
}

TEST_CASE("The table window through the server fills its rows from the replies and filters by enumeration") {
    std::vector<Node> mib(systemMib.begin(), systemMib.begin() + 7);
    const uint32_t ifEntry = 72;
    mib.push_back({70, "interfaces", 55, 2, 0, 0, {}});
    mib.push_back({71, "ifTable", 70, 2, 0, 21, {}});
    mib.push_back({ifEntry, "ifEntry", 71, 1, 0, 21, {73}});
    mib.push_back({73, "ifIndex", ifEntry, 1, 3, 1, {}});
    mib.push_back({74, "ifDescr", ifEntry, 2, 2, 1, {}});
    mib.push_back({75, "ifOperStatus", ifEntry, 8, 3, 1, {}, {"up", "down"}});
    ServerTools server = snmpServer(161, "public", mib);
    server.agentCalls = R"({"snmp": {"variables": [)"
        R"({"oid": "1.3.6.1.2.1.2.2.1.1.1", "type": 2, "value": 1},)"
        R"({"oid": "1.3.6.1.2.1.2.2.1.1.2", "type": 2, "value": 2},)"
        R"({"oid": "1.3.6.1.2.1.2.2.1.1.3", "type": 2, "value": 3},)"
        R"({"oid": "1.3.6.1.2.1.2.2.1.2.1", "type": 4, "value": "lo"},)"
        R"({"oid": "1.3.6.1.2.1.2.2.1.2.2", "type": 4, "value": "eth0"},)"
        R"({"oid": "1.3.6.1.2.1.2.2.1.2.3", "type": 4, "value": "eth1"},)"
        R"({"oid": "1.3.6.1.2.1.2.2.1.2.9", "type": 4, "value": "no such row"},)"
        R"({"oid": "1.3.6.1.2.1.2.2.1.8.1", "type": 2, "value": 1},)"
        R"({"oid": "1.3.6.1.2.1.2.2.1.8.2", "type": 2, "value": 2},)"
        R"({"oid": "1.3.6.1.2.1.2.2.1.8.3", "type": 2, "value": 1},)"
        R"({"oid": "1.3.6.1.2.1.4.1.0", "type": 2, "value": 2}]}})";
    ToolClient client({}, {}, server);
    AMirror* nodes = getMirror<MibNode>(client.session->registry());
    AMirror* profiles = getMirror<SnmpProfile>(client.session->registry());
    REQUIRE(client.harness.runUntil([&] { return nodes->isLoaded() && profiles->isLoaded(); }));
    const uint32_t host = ip(10, 0, 0, 9);

    openSnmpTableWindow(client.session, host, profileId, uint32_t(-1), ifEntry);
    IBase* opened = client.session->windowSettings()->findOwner("snmptable ifEntry", int(host));
    REQUIRE(opened);
    RefPtr<SnmpTableWindow> window = static_cast<SnmpTableWindow*>(opened);
    CHECK(window->getFrame()->getWindow()->getText() == "ifEntry Table 10.0.0.9");
    REQUIRE(pumpUntil([&] { return !window->isWalking(); }, 15000));
    CHECK(text(window->getStatusText()) == "done");

    // One get-next a step from the table's OID, through the server.
    std::vector<std::string> calls = client.records("snmp");
    REQUIRE(calls.size() == 11);
    CHECK(recordValue(calls[0], "oid") == "\"1.3.6.1.2.1.2.2\"");
    CHECK(recordValue(calls[7], "oid") == "\"1.3.6.1.2.1.2.2.1.2.9\"");
    for (const std::string& call : calls) {
        CHECK(recordValue(call, "getNext") == "true");
        CHECK(recordValue(call, "agent") == "0");
        CHECK(recordValue(call, "address") == "\"10.0.0.9\"");
    }

    // The row the first column never made is dropped.
    std::vector<SnmpTableObject*> rows = rowsOf<SnmpTableObject>(window->getRows());
    REQUIRE(rows.size() == 3);
    SnmpTableType* type = window->getFill()->type();
    ObjectProperty* descr = type->iface.findProperty("ifDescr");
    REQUIRE(descr);
    CHECK(text(*static_cast<string*>(descr->memberOf(*rows[1]))) == "eth0");

    // The enumeration column's filter: its values by name, the rows that hold one.
    ObjectTable* table = window->getTable();
    REQUIRE(table->getFilterBox(0));
    table->selectFilterValue(0, 2);
    std::vector<BaseObject*> shown;
    for (BaseObject* at = table->getShownRows()->next(nullptr); at; at = table->getShownRows()->next(at))
        shown.push_back(at);
    REQUIRE(shown.size() == 1);
    CHECK(text(*static_cast<string*>(descr->memberOf(*shown[0]))) == "eth0");
    CHECK_SCREENSHOT_WITHOUT_CARET(window->getFrame()->getWindow(), "snmptable-filtered");
    table->selectFilterValue(0, uint32_t(-1));
    size_t all = 0;
    for (BaseObject* at = table->getShownRows()->next(nullptr); at; at = table->getShownRows()->next(at))
        ++all;
    CHECK(all == 3);
}

TEST_CASE("Ctrl+C in the walk list copies the selected rows' values, Ctrl+Shift+C their OIDs, as the row menu does") {
    WalkWindowFixture f;
    REQUIRE(f.started);
    ToolClient client({}, {}, snmpServer(f.agent.port(), "public"));
    AMirror* nodes = getMirror<MibNode>(client.session->registry());
    REQUIRE(nodes);
    REQUIRE(client.harness.runUntil([&] { return nodes->isLoaded(); }));
    RefPtr<SnmpWalkWindow> window = walkSystemGroup(client);
    HWND frame = window->getFrame()->getWindow()->getHandle();
    SetForegroundWindow(frame);
    REQUIRE(pumpUntil([&] { return GetActiveWindow() == frame; }));
    Table* list = window->getTab(0)->getTable();
    list->reloadIfNeeded();
    GuiTestSession::settleWindows();
    auto rowPoint = [&](uint32_t index) {
        TableRow* row = list->rowAtIndex(index);
        REQUIRE(row);
        Rect rect = list->rowRect(row);
        return list->getWindow()->clientToScreen(Point(40, (rect.top + rect.bottom) / 2));
    };
    auto rowAt = [&](uint32_t index) { return static_cast<SnmpWalkRow*>(list->rowAtIndex(index)->object.get()); };
    // Three rows: the first clicked, the third with Shift.
    clickAt(rowPoint(0));
    clickWithKeys(rowPoint(2), {VK_SHIFT});
    std::string values = text(rowAt(0)->valueText) + "\r\n" + text(rowAt(1)->valueText) + "\r\n" +
                         text(rowAt(2)->valueText);
    std::string oids = text(oidToDotted(rowAt(0)->oid)) + "\r\n" + text(oidToDotted(rowAt(1)->oid)) + "\r\n" +
                       text(oidToDotted(rowAt(2)->oid));
    getClipboard()->setText("old");
    pressKey('C', {VK_CONTROL});
    CHECK(text(getClipboard()->getText()) == values);
    pressKey('C', {VK_CONTROL, VK_SHIFT});
    CHECK(text(getClipboard()->getText()) == oids);

    // The menu of a row among the three: Copy Value copies all three.
    getClipboard()->setText("old");
    RefPtr<MenuTyping> keys = typeInMenu({VK_DOWN, VK_DOWN, VK_RETURN}, 40);
    clickAt(rowPoint(1), MouseButton::right);
    REQUIRE(pumpUntil([&] { return keys->typed() && text(getClipboard()->getText()) != "old"; }));
    REQUIRE(keys->entry("Copy Value\tCtrl+C"));
    CHECK(text(getClipboard()->getText()) == values);
    // A row outside the selection: its own value alone.
    keys = typeInMenu({VK_DOWN, VK_DOWN, VK_RETURN}, 40);
    pumpFor(GetDoubleClickTime() + 50);
    clickAt(rowPoint(4), MouseButton::right);
    REQUIRE(pumpUntil([&] { return keys->typed() && text(getClipboard()->getText()) != values; }));
    CHECK(text(getClipboard()->getText()) == text(rowAt(4)->valueText));
}
