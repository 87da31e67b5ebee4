// Winelib only: the SNMP tool windows at work, from this client.
//
// 1. A full walk of a local snmpd's fixed view (tests/net/localsnmpagent.h:
//    some 600 variables that do not come and go) shown in the SNMP walk
//    window: from Start until the walk has ended, every row is built and
//    the list is painted; against net-snmp's snmpbulkwalk of the same
//    repetitions printing the same walk of the same agent into a file,
//    started as a process (its start counts). Equal variable counts are
//    checked; a pair whose counts differ is left out. Goal: at most 1.0.
//    (Against snmpbulkwalk less its start the comparison said nothing: on
//    a busy machine that start is as long as the whole walk. The walk on
//    the wire is snmpwalk_winbench's.) Also shown, in runs of their own (the 1 ms timer's
//    turns weigh on the walk's time): the longest gap between two turns of
//    the GUI thread's loop during the window's walk (a 1 ms timer re-armed
//    on each turn, which the platform fires 10 ms apart at best; timers
//    come after every other message, paints too; the gap up to the end
//    counts, and the turns are counted, and where the longest gap ended),
//    goal under 50 ms; the longest wait of a key typed into the window
//    meanwhile; and where the window's time goes: the same walk without a window (the I/O
//    thread's part) and the list's last paint. Each meter also gives the
//    most processor time the GUI thread ran in one turn of its loop (goal
//    at most 10 ms).
// 2. An interface table of 10,000 rows and 4 columns, served by an agent
//    of the benchmark's own on a thread of its own (it answers every
//    variable of a request, get-next and bulk alike), shown in the SNMP
//    table window: until the walk has ended and the table is painted;
//    against snmpbulkwalk of the table's subtree and snmptable of the
//    table (its columns from bench/mibs), both with the window's
//    repetitions and started as processes. Goals: at most 1.2 against
//    snmpbulkwalk; the same two meters of the GUI thread.
//
#include "gui/win32.h"

#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "benchcompare.h"
#include "benchlog.h"
#include "benchloop.h"
#include "loopmeters.h"
#include "client/framework/objecttable.h"
#include "client/tools/snmptablewindow.h"
#include "client/tools/snmpwalkwindow.h"
#include "common/amap.h"
#include "common/basetypes.h"
#include "common/registertypes.h"
#include "common/snmpwalkrows.h"
#include "gui/table.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "net/ber.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "net/snmpprofile.h"
#include "net/snmpwalk.h"
#include "tests/net/localsnmpagent.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The C library's own sockets for the agent's thread: winebuild binds the
// plain names to Winsock in a Winelib program, so they are looked up in
// libc (as core/platform/nativesockets_win32.cpp does), with the Linux
// layouts of the two structures they take.
namespace libc {
struct Address {
    uint16_t family;
    uint16_t port;  // network order
    uint32_t address;
    uint8_t zero[8];
};
struct Time {
    long seconds;
    long microseconds;
};
const int inet = 2, datagram = 2, socketLevel = 1, receiveTimeout = 20;
template <class F>
F find(const char* name) {
    static void* library = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return reinterpret_cast<F>(dlsym(library, name));
}
int socket() {
    return find<int (*)(int, int, int)>("socket")(inet, datagram, 0);
}
int bind(int fd, const Address& address) {
    return find<int (*)(int, const void*, unsigned)>("bind")(fd, &address, sizeof address);
}
uint16_t localPort(int fd) {
    Address address = {};
    unsigned length = sizeof address;
    find<int (*)(int, void*, unsigned*)>("getsockname")(fd, &address, &length);
    return uint16_t((address.port >> 8) | (address.port << 8));
}
void setReceiveTimeout(int fd, long microseconds) {
    Time time = {0, microseconds};
    find<int (*)(int, int, int, const void*, unsigned)>("setsockopt")(fd, socketLevel, receiveTimeout, &time,
        sizeof time);
}
long receiveFrom(int fd, void* buffer, size_t length, Address& from) {
    unsigned size = sizeof from;
    return find<long (*)(int, void*, size_t, int, void*, unsigned*)>("recvfrom")(fd, buffer, length, 0, &from, &size);
}
long sendTo(int fd, const void* data, size_t length, const Address& to) {
    return find<long (*)(int, const void*, size_t, int, const void*, unsigned)>("sendto")(fd, data, length, 0, &to,
        sizeof to);
}
Address loopbackAddress() {
    Address address = {};
    address.family = inet;
    address.address = 0x0100007F;
    return address;
}
}  // namespace libc

const int pairs = 7;
const int keyRuns = 5;
const uint32_t loopback = 0x0100007F;
const uint32_t tableRows = 10000;
const std::vector<uint32_t> ifEntry = {1, 3, 6, 1, 2, 1, 2, 2, 1};
const uint32_t columns[] = {1, 2, 3, 5};

// A UDP port nobody holds now.
unsigned freePort() {
    int fd = libc::socket();
    libc::bind(fd, libc::loopbackAddress());
    unsigned port = libc::localPort(fd);
    close(fd);
    return port;
}

// The interface table's agent, on a thread of its own: answers every
// variable of a get, get-next or bulk request of version 2c from its
// sorted variables (the table, then one variable past it), with
// endOfMibView past the last.
class TableAgent {
public:
    TableAgent() : fd(libc::socket()), running(true), agentPort(0) {
        for (uint32_t column : columns)
            for (uint32_t row = 1; row <= tableRows; ++row) {
                std::vector<uint32_t> oid = ifEntry;
                oid.push_back(column);
                oid.push_back(row);
                oids.push_back(oid);
            }
        oids.push_back({1, 3, 6, 1, 2, 1, 31, 1});
        libc::bind(fd, libc::loopbackAddress());
        agentPort = libc::localPort(fd);
        libc::setReceiveTimeout(fd, 50000);
        worker = std::thread([this] { serve(); });
    }
    ~TableAgent() {
        running = false;
        worker.join();
        close(fd);
    }
    unsigned port() const { return agentPort; }

private:
    // The variable at `at` (oids.size(): past the end, after `asked`).
    void putVariable(OutStream& out, size_t at, const vector<uint32_t>& asked) {
        out.openSequence();
        if (at >= oids.size()) {
            out.putOid(asked);
            out.putNull(BER_END_OF_MIB_VIEW);
        } else {
            const std::vector<uint32_t>& oid = oids[at];
            out.putOid(vector<uint32_t>(oid.data(), oid.data() + oid.size()));
            if (oid.size() != ifEntry.size() + 2) {
                out.putInt(0);
            } else {
                uint32_t column = oid[ifEntry.size()];
                uint32_t row = oid.back();
                if (column == 2)
                    out.putString(string("eth") + string(std::to_string(row).c_str()));
                else if (column == 5)
                    out.putUnsigned(1000000000u, BER_GAUGE32);
                else
                    out.putInt(int32_t(column == 1 ? row : 6));
            }
        }
        out.closeSequence();
    }

    // Where the variable after `asked` is (oids.size() for none).
    size_t after(const vector<uint32_t>& asked) const {
        std::vector<uint32_t> key(asked.begin(), asked.end());
        return size_t(std::upper_bound(oids.begin(), oids.end(), key) - oids.begin());
    }

    void serve() {
        std::vector<uint8_t> buffer(65536);
        while (running) {
            libc::Address from = {};
            long got = libc::receiveFrom(fd, buffer.data(), buffer.size(), from);
            if (got <= 0)
                continue;
            InStream in(buffer.data(), size_t(got));
            in.quiet = true;
            int32_t version = 0;
            string community;
            uint32_t id = 0, first = 0, second = 0;
            if (!in.enterSequence() || !in.getInt(version) || !in.getString(community))
                continue;
            int tag = in.peekTag();
            if (!in.enterSequence() || !in.getInt(id) || !in.getInt(first) || !in.getInt(second) ||
                !in.enterSequence())
                continue;
            std::vector<vector<uint32_t>> asked;
            while (in.peekTag() >= 0 && in.enterSequence()) {
                vector<uint32_t> oid;
                if (!in.getOid(oid))
                    break;
                in.exitSequence();
                asked.push_back(oid);
            }
            if (asked.empty())
                continue;
            OutStream out;
            out.quiet = true;
            out.openSequence();
            out.putInt(version);
            out.putString(community);
            out.openSequence(BER_RESPONSE);
            out.putInt(int32_t(id));
            out.putInt(0);
            out.putInt(0);
            out.openSequence();
            if (tag == BER_GET_BULK_REQUEST) {
                // The first `first` once, the others `second` times over,
                // each from where it got to.
                size_t once = std::min(size_t(first), asked.size());
                for (size_t i = 0; i < once; ++i)
                    putVariable(out, after(asked[i]), asked[i]);
                std::vector<size_t> at;
                std::vector<vector<uint32_t>> last;
                for (size_t i = once; i < asked.size(); ++i) {
                    at.push_back(after(asked[i]));
                    last.push_back(asked[i]);
                }
                for (uint32_t round = 0; round < second && !at.empty(); ++round) {
                    bool ended = true;
                    for (size_t i = 0; i < at.size(); ++i) {
                        bool past = at[i] >= oids.size();
                        putVariable(out, at[i], last[i]);
                        if (!past) {
                            last[i] = vector<uint32_t>(oids[at[i]].data(), oids[at[i]].data() + oids[at[i]].size());
                            ++at[i];
                        }
                        ended = ended && past;
                    }
                    if (ended)
                        break;
                }
            } else {
                for (const vector<uint32_t>& oid : asked) {
                    std::vector<uint32_t> key(oid.begin(), oid.end());
                    auto found = std::lower_bound(oids.begin(), oids.end(), key);
                    size_t at = tag == BER_GET_NEXT_REQUEST ? after(oid)
                                : found != oids.end() && *found == key ? size_t(found - oids.begin())
                                                                        : oids.size();
                    putVariable(out, at, oid);
                }
            }
            out.closeSequence();
            out.closeSequence();
            out.closeSequence();
            if (!out.failed())
                libc::sendTo(fd, out.bytes().data(), out.bytes().size(), from);
        }
    }

    int fd;
    std::atomic<bool> running;
    unsigned agentPort;
    std::vector<std::vector<uint32_t>> oids;
    std::thread worker;
};

// A reference tool as a process printing into a file: seconds, and the
// lines that `counts` takes. MIB files from `mibs` (a folder and the
// modules), else none.
double runTool(const std::vector<std::string>& arguments, bool (*counts)(const char*), size_t& lines,
    const char* mibFolder = nullptr, const char* mibModules = nullptr) {
    std::string out = "/tmp/vesk-snmpwalkwindow-bench-" + std::to_string(getpid());
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    setenv("MIBS", mibModules ? mibModules : "", 1);
    setenv("MIBDIRS", mibFolder ? mibFolder : "/nonexistent", 1);
    double start = wallSeconds();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ) != 0)
        return -1;
    waitpid(pid, &status, 0);
    double seconds = wallSeconds() - start;
    posix_spawn_file_actions_destroy(&actions);
    lines = 0;
    FILE* file = fopen(out.c_str(), "r");
    char line[8192];
    while (file && fgets(line, sizeof line, file))
        if (counts(line))
            ++lines;
    if (file)
        fclose(file);
    unlink(out.c_str());
    return status == 0 ? seconds : -1;
}

// A variable snmpbulkwalk printed (numeric OIDs); the last line of a walk
// that reaches the end of the view says so and is none.
bool isVariableLine(const char* line) {
    return strncmp(line, ".1.", 3) == 0 && !strstr(line, "No more variables left");
}

// A row snmptable printed (fields separated by commas, no headers).
bool isRowLine(const char* line) {
    return strchr(line, ',') != nullptr;
}

double runSnmpbulkwalk(const std::string& community, unsigned port, const char* from, size_t& lines) {
    return runTool({"snmpbulkwalk", "-v2c", "-Cr" + std::to_string(snmpBulkRepetitions), "-c", community, "-On",
                       "127.0.0.1:" + std::to_string(port), from},
        &isVariableLine, lines);
}

double runSnmptable(unsigned port, size_t& rows) {
    // Its -Cr takes the number as the next argument.
    return runTool({"snmptable", "-v2c", "-Cr", std::to_string(snmpBulkRepetitions), "-c", "public", "-Cf", ",",
                       "-CH", "127.0.0.1:" + std::to_string(port), "BENCH-TABLE-MIB::benchTable"},
        &isRowLine, rows, VESK_SOURCE_DIR "/bench/mibs", "BENCH-TABLE-MIB");
}

void paint(IWindow* window) {
    if (window) {
        RedrawWindow(window->getHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
    }
}

// What a walk of the window left for later (the paints of its status line
// and buttons, the last walk's rows freed in an idle turn) done before the
// next timed walk, as it is long before a person presses Start again: else
// it would weigh on whichever walk came next, the window's or the other.
void settle(SnmpWalkWindow* window) {
    RedrawWindow(window->getFrame()->getWindow()->getHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    runUntil([] { return !getHandleManager().hasIdleWork(); }, 5000);
}

RefPtr<SnmpProfile> profileFor(unsigned port, const char* community) {
    RefPtr<SnmpProfile> profile = new SnmpProfile;
    profile->version = 1;
    profile->community = community;
    profile->port = port;
    profile->tryCount = 3;
    profile->tryTimeout = 1000;
    return profile;
}

MibNode* addNode(AMap* nodes, uint32_t id, const char* name, uint32_t parent, uint32_t arc, uint32_t type,
    uint32_t access) {
    MibNode* node = new MibNode;
    node->id = id;
    node->name = name;
    node->parentID = parent;
    node->oid = arc;
    node->type = type;
    node->access = access;
    node->augments = BaseObject::noId;
    nodes->insertObj(node);
    if (parent != BaseObject::noId)
        static_cast<MibNode*>(nodes->find(parent))->childrenIDs.push_back(id);
    return node;
}

// The interface table's part of the MIB.
RefPtr<AMap> interfaceMib() {
    RefPtr<AMap> nodes = new AMap;
    const uint32_t none = BaseObject::noId;
    addNode(nodes, 1, "iso", none, 1, 0, 0);
    addNode(nodes, 2, "org", 1, 3, 0, 0);
    addNode(nodes, 3, "dod", 2, 6, 0, 0);
    addNode(nodes, 4, "internet", 3, 1, 0, 0);
    addNode(nodes, 5, "mgmt", 4, 2, 0, 0);
    addNode(nodes, 6, "mib-2", 5, 1, 0, 0);
    addNode(nodes, 7, "interfaces", 6, 2, 0, 0);
    addNode(nodes, 8, "ifTable", 7, 2, 0, 21);
    addNode(nodes, 9, "ifEntry", 8, 1, 0, 21)->indexes.push_back(10);
    addNode(nodes, 10, "ifIndex", 9, 1, 3, 1);
    addNode(nodes, 11, "ifDescr", 9, 2, 2, 1);
    addNode(nodes, 12, "ifType", 9, 3, 3, 1);
    addNode(nodes, 13, "ifSpeed", 9, 5, 7, 1);
    return nodes;
}

// The walk of the fixed view with no window, its variables handed to the
// GUI thread and only counted: its time, and in `variables` how many it read.
double walkWithoutWindow(SnmpProfile* profile, size_t& variables) {
    RefPtr<SnmpWalk> bare = new SnmpWalk;
    bare->setHandlers([](const vector<RefPtr<SnmpOidReply>>&) {}, [](uint32_t, const string&) {});
    RefPtr<SnmpCallRequest> request = new SnmpCallRequest;
    request->address = loopback;
    request->profile = profile;
    double start = wallSeconds();
    bare->start(request.get(), SnmpWalkType::all, vector<uint32_t>());
    runUntil([&] { return !bare->walking(); }, 60000);
    variables = bare->variableCount();
    return wallSeconds() - start;
}

// The window's walks and the same walk with no window taking turns, many
// times and no process between (a profile's run, and the window's own time
// measured finer than against snmpbulkwalk), each going first every other
// round: the medians of each and of the pairs' differences.
void windowWalksAlone(SnmpWalkWindow* window, SnmpProfile* profile) {
    const int rounds = 150;
    std::vector<double> shown, painted, bare, over;
    for (int round = -1; round < rounds; ++round) {
        double ours = 0;
        double paintTime = 0;
        auto walkShown = [&] {
            double start = wallSeconds();
            window->start();
            runUntil([&] { return !window->isWalking(); }, 60000);
            double painting = wallSeconds();
            paint(window->getTab(0)->getTable()->getWindow());
            ours = wallSeconds() - start;
            paintTime = wallSeconds() - painting;
            settle(window);
        };
        double theirs = 0;
        size_t aloneRead = 0;
        auto walkAlone = [&] { theirs = walkWithoutWindow(profile, aloneRead); };
        if (round % 2 == 0) {
            walkShown();
            walkAlone();
        } else {
            walkAlone();
            walkShown();
        }
        // The first round warms both up.
        if (round < 0 || aloneRead != window->getRows()->list()->size())
            continue;
        shown.push_back(ours);
        painted.push_back(paintTime);
        bare.push_back(theirs);
        over.push_back(ours - theirs);
    }
    printf("the window's walk alone, %zu of %d rounds (the others had unequal variable counts) taking turns with the "
           "same walk with no window: the full walk shown median %.2f ms, its last paint %.2f ms; no window %.2f ms; "
           "the window's own time (pair differences) median %.2f ms\n",
        shown.size(), rounds, benchMedian(shown) * 1000, benchMedian(painted) * 1000, benchMedian(bare) * 1000,
        benchMedian(over) * 1000);
    printf("load average at the end: ");
    fflush(stdout);
    system("cut -d' ' -f1-3 /proc/loadavg");
}

// The counts, in the order of the runs.
std::string countsText(const std::vector<unsigned>& counts) {
    std::string text;
    for (unsigned count : counts)
        text += (text.empty() ? "" : ", ") + std::to_string(count);
    return text;
}

}  // namespace

int main() {
    ProcessGlobals globals;
    HeldDebugLog quiet;
    registerTypes();
    registerCallTypes();
    NetState* state = createNetState();
    (void)state;
    if (system("command -v snmpbulkwalk >/dev/null 2>&1 && command -v snmptable >/dev/null 2>&1") != 0) {
        printf("snmpwalkwindow_winbench: snmpbulkwalk or snmptable is missing (package snmp, tools/setup)\n");
        return 1;
    }
    LocalSnmpAgent agent;
    for (int attempt = 0; attempt < 5 && !agent.running(); ++attempt)
        agent.start(freePort());
    if (!agent.running()) {
        printf("snmpwalkwindow_winbench: snmpd did not start\n");
        return 1;
    }
    printf("bulks of %u variables on both sides; load average at the start: ", unsigned(snmpBulkRepetitions));
    fflush(stdout);
    system("cut -d' ' -f1-3 /proc/loadavg");

    // One part alone: VESK_BENCH_ONLY=walk or table; walk-window for a
    // profile of the window's own time.
    const char* only = getenv("VESK_BENCH_ONLY");
    bool walkPart = !only || strcmp(only, "walk") == 0;
    bool tablePart = !only || strcmp(only, "table") == 0;

    // 1. The walk window against snmpbulkwalk.
    RefPtr<SnmpProfile> fixed = profileFor(agent.port(), LocalSnmpAgent::fixedCommunity());
    RefPtr<SnmpWalkWindow> window = new SnmpWalkWindow(nullptr, loopback, uint32_t(-1));
    window->setProfile(fixed);
    window->setAgent(0);
    if (only && strcmp(only, "walk-window") == 0) {
        windowWalksAlone(window.get(), fixed.get());
        window->close();
        destroyNetState();
        return 0;
    }
    PairedComparison walk("full walk shown", "snmpbulkwalk -v2c printing it (a process)");
    InputMeter typing;
    std::vector<double> stalls, keyWaits, lastPaints, bareWalks, turns;
    std::vector<unsigned> firings;
    // Each walk's longest gap: its length, where it ended and the whole walk (ms).
    std::string walkGaps;
    int keysLost = 0, keysTaken = 0;
    size_t walked = 0, printed = 0;
    for (int pair = -1; pair < (walkPart ? pairs : -1); ++pair) {
        double ours = 0, theirs = 0;
        for (int side = 0; side < 2; ++side) {
            bool oursTurn = (side == 0) == PairedComparison::oursFirst(pair < 0 ? 0 : pair);
            if (oursTurn) {
                double start = wallSeconds();
                window->start();
                runUntil([&] { return !window->isWalking(); }, 60000);
                double painting = wallSeconds();
                paint(window->getTab(0)->getTable()->getWindow());
                ours = wallSeconds() - start;
                walked = window->getRows()->list()->size();
                if (pair >= 0)
                    lastPaints.push_back(wallSeconds() - painting);
                settle(window);
            } else {
                theirs = runSnmpbulkwalk(LocalSnmpAgent::fixedCommunity(), agent.port(), ".1", printed);
            }
        }
        // The first pair warms both sides up.
        if (pair < 0)
            continue;
        if (theirs <= 0)
            walk.leaveOut("snmpbulkwalk's full walk failed");
        else if (walked != printed || walked == 0)
            walk.leaveOut("the window and snmpbulkwalk walked unequal numbers of variables");
        else
            walk.add(ours, theirs);
    }
    for (int run = 0; run < (walkPart ? pairs : 0); ++run) {
        StallMeter meter;
        meter.begin();
        window->start();
        runUntil([&] { return !window->isWalking(); }, 60000);
        paint(window->getTab(0)->getTable()->getWindow());
        meter.end();
        stalls.push_back(meter.longest);
        turns.push_back(meter.longestTurn);
        firings.push_back(meter.firings);
        walkGaps += (walkGaps.empty() ? "" : ", ") + meter.describe();
    }
    // The same walk with no window: its variables only counted.
    for (int run = 0; run < (walkPart ? pairs : 0); ++run) {
        size_t read = 0;
        double time = walkWithoutWindow(fixed.get(), read);
        if (read == walked)
            bareWalks.push_back(time);
    }
    // Typing has runs of its own: its keys are messages too, and would
    // weigh on the times and the timer meter.
    for (int run = 0; run < (walkPart ? keyRuns : 0); ++run) {
        typing.begin(window->getTab(0)->getTable()->getWindow()->getHandle());
        window->start();
        runUntil([&] { return !window->isWalking(); }, 60000);
        typing.end();
        keyWaits.push_back(typing.longestWait());
        keysLost += typing.lost();
        keysTaken += typing.keys();
    }
    if (walkPart) {
        printf("walk of the fixed view: %zu variables in the window, %zu printed by snmpbulkwalk\n", walked, printed);
        walk.report(1000, "ms", 1.0);
        printf("  of which the list's last paint: median %.1f ms; the same walk with no window (%zu of %d complete): "
               "median %.1f ms\n",
            benchMedian(lastPaints) * 1000, bareWalks.size(), pairs, benchMedian(bareWalks) * 1000);
        printf("  longest gap of the GUI thread's loop from Start to the painted list (%d more walks): median %.1f ms, "
               "most %.1f ms (goal under 50 ms); turns of the timer: %s\n",
            pairs, benchMedian(stalls) * 1000,
            stalls.empty() ? 0 : *std::max_element(stalls.begin(), stalls.end()) * 1000, countsText(firings).c_str());
        printf("  each walk's longest gap (the GUI thread's run and its wait for a processor in it), where it ended, "
               "the whole walk and the GUI thread's processor time in its longest turn: %s ms\n",
            walkGaps.c_str());
        printf("  the GUI thread's processor time in its longest turn, walk: median %.1f ms, most %.1f ms (goal at "
               "most 10 ms)\n",
            benchMedian(turns) * 1000, turns.empty() ? 0 : *std::max_element(turns.begin(), turns.end()) * 1000);
        printf("  longest wait of a key typed during the walk (%d more walks, %d keys): median %.1f ms, most %.1f "
               "ms; keys without an answer: %d\n",
            keyRuns, keysTaken, benchMedian(keyWaits) * 1000,
            keyWaits.empty() ? 0 : *std::max_element(keyWaits.begin(), keyWaits.end()) * 1000, keysLost);
    }
    window->close();
    if (!tablePart) {
        destroyNetState();
        return 0;
    }

    // 2. The table window against snmpbulkwalk of the table and snmptable.
    TableAgent tableAgent;
    RefPtr<AMap> mib = interfaceMib();
    RefPtr<SnmpProfile> tableProfile = profileFor(tableAgent.port(), "public");
    PairedComparison table("10,000-row table shown", "snmpbulkwalk -v2c of the table (a process)");
    PairedComparison tabled("10,000-row table shown", "snmptable -v2c of the table (a process)");
    std::vector<double> tableStalls, tableKeyWaits, tableTurns;
    std::vector<unsigned> tableFirings;
    // Each fill's longest gap: its length, where it ended and the whole fill (ms).
    std::string tableGaps;
    int tableKeysLost = 0, tableKeysTaken = 0;
    double longestShown = 0;
    size_t shownRows = 0, bulkLines = 0, tableLines = 0;
    for (int pair = -1; pair < pairs; ++pair) {
        double ours = 0, theirs = 0, snmptable = 0;
        // Three sides taking turns: vesk first, second or third.
        int ourPlace = (pair < 0 ? 0 : pair) % 3;
        for (int side = 0; side < 3; ++side) {
            if (side == ourPlace) {
                StallMeter meter;
                double start = wallSeconds();
                RefPtr<SnmpTableWindow> shown = new SnmpTableWindow(nullptr, mib, tableProfile, loopback, 0, 9);
                // The walk is under way: from here on the loop must keep turning.
                meter.begin();
                runUntil([&] { return !shown->isWalking(); }, 60000);
                paint(shown->getTable()->getTable()->getWindow());
                meter.end();
                ours = wallSeconds() - start;
                shownRows = shown->getRows()->size();
                if (pair >= 0) {
                    tableStalls.push_back(meter.longest);
                    tableTurns.push_back(meter.longestTurn);
                    tableFirings.push_back(meter.firings);
                    char load[32];
                    snprintf(load, sizeof load, ", load %.1f", benchLoadAverage());
                    tableGaps += (tableGaps.empty() ? "" : "; ") + meter.describe() + load;
                    longestShown = std::max(longestShown, ours);
                }
                if (IWindow* frame = shown->getFrame()->getWindow())
                    frame->destroy();
            } else if (side == (ourPlace + 1) % 3) {
                theirs = runSnmpbulkwalk("public", tableAgent.port(), ".1.3.6.1.2.1.2.2", bulkLines);
            } else {
                snmptable = runSnmptable(tableAgent.port(), tableLines);
            }
        }
        if (pair < 0)
            continue;
        double shownTime = shownRows == tableRows ? ours : -1;
        table.add(shownTime, bulkLines == tableRows * 4 ? theirs : -1);
        tabled.add(shownTime, tableLines == tableRows ? snmptable : -1);
    }
    // The same walk with no window.
    std::vector<double> bareTables;
    for (int run = 0; run < pairs; ++run) {
        RefPtr<SnmpWalk> bare = new SnmpWalk;
        bare->setHandlers([](const vector<RefPtr<SnmpOidReply>>&) {}, [](uint32_t, const string&) {});
        RefPtr<SnmpCallRequest> request = new SnmpCallRequest;
        request->address = loopback;
        request->profile = tableProfile;
        double start = wallSeconds();
        bare->start(request.get(), SnmpWalkType::subtree, vector<uint32_t>{1, 3, 6, 1, 2, 1, 2, 2});
        runUntil([&] { return !bare->walking(); }, 60000);
        if (bare->variableCount() == tableRows * 4)
            bareTables.push_back(wallSeconds() - start);
    }
    for (int run = 0; run < keyRuns; ++run) {
        RefPtr<SnmpTableWindow> shown = new SnmpTableWindow(nullptr, mib, tableProfile, loopback, 0, 9);
        typing.begin(shown->getTable()->getTable()->getWindow()->getHandle());
        runUntil([&] { return !shown->isWalking(); }, 60000);
        typing.end();
        tableKeyWaits.push_back(typing.longestWait());
        tableKeysLost += typing.lost();
        tableKeysTaken += typing.keys();
        if (IWindow* frame = shown->getFrame()->getWindow())
            frame->destroy();
    }
    printf("table of %u rows: %zu rows in the window, %zu variables printed by snmpbulkwalk, %zu rows by snmptable\n",
        tableRows, shownRows, bulkLines, tableLines);
    table.report(1000, "ms", 1.2);
    tabled.report(1000, "ms", 0);
    printf("  the same walk with no window (%zu of %d complete): median %.1f ms\n", bareTables.size(), pairs,
        benchMedian(bareTables) * 1000);
    double worstStall = tableStalls.empty() ? 0 : *std::max_element(tableStalls.begin(), tableStalls.end());
    double worstTurn = tableTurns.empty() ? 0 : *std::max_element(tableTurns.begin(), tableTurns.end());
    printf("  the table shown in at most %.2f s; longest gap of the GUI thread's loop from the window's making to "
           "the painted table: median %.1f ms, most %.1f ms (goal under 50 ms in every fill%s); turns of the timer: "
           "%s\n",
        longestShown, benchMedian(tableStalls) * 1000, worstStall * 1000, worstStall < 0.05 ? ", met" : ", NOT met",
        countsText(tableFirings).c_str());
    printf("  each fill's longest gap (the GUI thread's run and its wait for a processor in it), where it ended, "
           "the whole fill and the GUI thread's processor time in its longest turn: %s ms\n",
        tableGaps.c_str());
    printf("  the GUI thread's processor time in its longest turn, table: median %.1f ms, most %.1f ms (goal at most "
           "10 ms in every fill%s)\n",
        benchMedian(tableTurns) * 1000, worstTurn * 1000, worstTurn <= 0.010 ? ", met" : ", NOT met");
    printf("  longest wait of a key typed while the table fills (%d more fills, %d keys): median %.1f ms, most %.1f "
           "ms; keys without an answer: %d\n",
        keyRuns, tableKeysTaken, benchMedian(tableKeyWaits) * 1000,
        tableKeyWaits.empty() ? 0 : *std::max_element(tableKeyWaits.begin(), tableKeyWaits.end()) * 1000,
        tableKeysLost);
    printf("  load average at the end: %.2f\n", benchLoadAverage());
    destroyNetState();
    return 0;
}
