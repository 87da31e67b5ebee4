// The start modes as a table of command lines: the mode, the exit code of
// the modes that end without the main loop, and what "--connect" asks for.

#include "client/shell/startcommandline.h"

#include <doctest/doctest.h>

namespace {

struct ModeCase {
    const char* commandLine;
    StartMode mode;
    int exitCode;
    bool finishUpdate;
};

}  // namespace

TEST_CASE("start modes and exit codes by command line") {
    const ModeCase cases[] = {
        {"", startClient, -1, false},
        {"--quorbe y 10.0.0.1 admin", startConfigTool, -1, false},
        {"--crashed", startCrashReport, 0, false},
        {"--crashed --quorbe", startConfigTool, -1, false},
        {"--do-update", startFirstUpdateStep, 0, false},
        {"--do-update --crashed", startCrashReport, 0, false},
        {"--finish-update", startClient, -1, true},
        {"--server", startEndAtOnce, 0, false},
        {"--stop-server", startEndAtOnce, 0, false},
        // Both present: the end-at-once options are not looked at.
        {"--connect 10.0.0.1 --server", startClient, -1, false},
        // Options match whole tokens only.
        {"--connect 10.0.0.1 x--do-update", startClient, -1, false},
        {"--connect 10.0.0.1 name--crashed", startClient, -1, false},
        {"--servers", startClient, -1, false},
        {"--connect 10.0.0.1 \"my --quorbe\"", startClient, -1, false},
        {"\t--finish-update\t--stop-server ", startEndAtOnce, 0, true},
    };
    for (const ModeCase& item : cases) {
        CAPTURE(item.commandLine);
        StartCommandLine start = readStartCommandLine(item.commandLine);
        CHECK(start.mode == item.mode);
        CHECK(immediateExitCode(start.mode) == item.exitCode);
        CHECK(start.finishUpdate == item.finishUpdate);
    }
}

TEST_CASE("tokens: blanks and tabs split, quotes group and vanish") {
    vector<string> tokens = commandLineTokens("  a\t\"\" \"b c\" d\"e\"f  ");
    REQUIRE(tokens.size() == 4);
    CHECK(tokens[0] == "a");
    CHECK(tokens[1] == "");
    CHECK(tokens[2] == "b c");
    CHECK(tokens[3] == "def");
    CHECK(commandLineTokens("").empty());
    CHECK(commandLineTokens(" \t ").empty());
}

namespace {

struct ConnectCase {
    const char* commandLine;
    bool valid;
    bool secure;
    const char* address;
    unsigned port;
    const char* user;
    bool passwordIgnored;
    const char* problem;
};

}  // namespace

TEST_CASE("the connection request of --connect") {
    const ConnectCase cases[] = {
        {"--connect 10.0.0.1", true, false, "10.0.0.1", 2210, "", false, ""},
        {"--connect 10.0.0.1:2300 alice", true, false, "10.0.0.1", 2300, "alice", false, ""},
        // Without a port, the mode's own.
        {"--secure --connect 10.0.0.1 alice", true, true, "10.0.0.1", 2211, "alice", false, ""},
        {"--connect 10.0.0.1 alice --secure", true, true, "10.0.0.1", 2211, "alice", false, ""},
        {"--connect 10.0.0.1:2300 alice --secure", true, true, "10.0.0.1", 2300, "alice", false, ""},
        // Wherever it stands, also after the values that are dropped.
        {"--connect 10.0.0.1 alice a b c d e f g h i --secure", true, true, "10.0.0.1", 2211, "alice", true, ""},
        {"--vesk --connect --vesk 10.0.0.1 bob", true, false, "10.0.0.1", 2210, "bob", false, ""},
        // An empty user name stands as two quotes.
        {"--connect 10.0.0.1 \"\"", true, false, "10.0.0.1", 2210, "", false, ""},
        // A password on the command line is never taken.
        {"--connect 10.0.0.1 alice secret", true, false, "10.0.0.1", 2210, "alice", true, ""},
        {"--connect 10.0.0.1 \"\" secret", true, false, "10.0.0.1", 2210, "", true, ""},
        {"--connect 10.0.0.1:0", false, false, "", 2210, "", false, "invalid port: 0"},
        {"--connect 10.0.0.1:65536", false, false, "", 2210, "", false, "invalid port: 65536"},
        {"--connect 10.0.0.1:80x", false, false, "", 2210, "", false, "invalid port: 80x"},
        {"--connect 10.0.0.1:", false, false, "", 2210, "", false, "invalid port: "},
        {"--connect 10.0.0.1:65535", true, false, "10.0.0.1", 65535, "", false, ""},
        // A host name is kept for the look-up, never turned into 255.255.255.255.
        {"--connect monitor.example.net:2210 admin", true, false, "monitor.example.net", 2210, "admin", false, ""},
        {"--connect localhost", true, false, "localhost", 2210, "", false, ""},
        {"--connect bad_name", false, false, "", 2210, "", false, "invalid address: bad_name"},
        {"--connect", false, false, "", 2210, "", false, "invalid address: "},
        {"--connect -host", false, false, "", 2210, "", false, "invalid address: -host"},
    };
    for (const ConnectCase& item : cases) {
        CAPTURE(item.commandLine);
        StartCommandLine start = readStartCommandLine(item.commandLine);
        CHECK(start.mode == startClient);
        const ConnectRequest& request = start.connect;
        CHECK(request.given);
        CHECK(request.valid == item.valid);
        CHECK(request.problem == item.problem);
        if (!item.valid)
            continue;
        CHECK(request.secure == item.secure);
        CHECK(request.address == item.address);
        CHECK(request.port == item.port);
        CHECK(request.user == item.user);
        CHECK(request.passwordIgnored == item.passwordIgnored);
    }
}

TEST_CASE("what the user is told of a --connect that is not taken as given") {
    struct Case {
        const char* commandLine;
        const char* told;
    };
    const Case cases[] = {
        {"", ""},
        {"--connect 10.0.0.1 alice", ""},
        {"--connect 10.0.0.1:80x",
         "The server after --connect is not used (invalid port: 80x); the saved settings are."},
        {"--connect bad_name alice",
         "The server after --connect is not used (invalid address: bad_name); the saved settings are."},
        {"--connect 10.0.0.1 alice secret", "A password on the command line is ignored: give it on standard input."},
        {"--connect 10.0.0.1:0 alice secret",
         "The server after --connect is not used (invalid port: 0); the saved settings are.\r\n"
         "A password on the command line is ignored: give it on standard input."},
    };
    for (const Case& c : cases) {
        CAPTURE(c.commandLine);
        CHECK(describeConnectProblem(readStartCommandLine(c.commandLine).connect) == c.told);
    }
}

TEST_CASE("--connect values are cut to 127 bytes and at most eight are read") {
    string longName(300, 'u');
    StartCommandLine start = readStartCommandLine("--connect 10.0.0.1 " + longName);
    CHECK(start.connect.user.size() == connectValueLimit);
    CHECK(!readStartCommandLine("--connect 10.0.0.1").connect.passwordIgnored);
}

TEST_CASE("host names") {
    CHECK(isHostName("a"));
    CHECK(isHostName("a-b.c1.example"));
    CHECK(!isHostName(""));
    CHECK(!isHostName("a..b"));
    CHECK(!isHostName(".a"));
    CHECK(!isHostName("a-"));
    CHECK(!isHostName("a-.b"));
    CHECK(!isHostName("a b"));
    CHECK(!isHostName(string(64, 'a')));
    CHECK(isHostName(string(63, 'a')));
    CHECK(!isHostName("10.0.0.1:80"));
}
