#pragma once
// The protocol test server (tests/server/testserver.py) for a benchmark:
// writes the scenario to a file named after the benchmark, starts the server
// and reads the port it listens on (0 when it did not start); stops it and
// removes the file when it goes. connectPlain starts a session's connection
// to it.

#include "common/serverentry.h"
#include "common/session.h"
#include "core/refptr.h"

#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

// The scenario of tests/server/mapserver.py serving the network (its
// mapNetwork argument as JSON) to any number of connections.
inline std::string mapScenario(const std::string& network) {
    std::string here = __FILE__;
    std::string plugin = here.substr(0, here.rfind("/bench/")) + "/tests/server/mapserver.py";
    FILE* pipe = popen((VESK_PYTHON " " + plugin + " '" + network + "' 0").c_str(), "r");
    std::string text;
    char block[4096];
    size_t count;
    while (pipe && (count = fread(block, 1, sizeof block, pipe)) > 0)
        text.append(block, count);
    if (pipe)
        pclose(pipe);
    return text;
}

struct BenchServer {
    BenchServer(const std::string& scenario, const char* name, unsigned timeoutSeconds)
        : pipe(nullptr), pid(0), port(0) {
        path = std::string(name) + "-" + std::to_string(getpid()) + ".json";
        FILE* out = fopen(path.c_str(), "w");
        if (!out)
            return;
        fputs(scenario.c_str(), out);
        fclose(out);
        std::string here = __FILE__;
        std::string server = here.substr(0, here.rfind("/bench/")) + "/tests/server/testserver.py";
        std::string command = VESK_PYTHON " " + server + " --scenario " + path + " --timeout " +
                              std::to_string(timeoutSeconds);
        pipe = popen(command.c_str(), "r");
        char line[128] = {};
        unsigned number = 0;
        if (pipe && fgets(line, sizeof line, pipe) && sscanf(line, "port %u pid %d", &number, &pid) == 2)
            port = uint16_t(number);
    }
    ~BenchServer() {
        if (pid)
            kill(pid, SIGTERM);
        if (pipe)
            pclose(pipe);
        remove(path.c_str());
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    FILE* pipe;
    int pid;
    uint16_t port;
    std::string path;
};

// Starts the session's plain connection to the server on loopback at the
// port; the caller waits for the state it needs.
inline void connectPlain(Session* session, uint16_t port) {
    RefPtr<ServerEntry> entry = new ServerEntry;
    entry->mode = int32_t(ServerMode::plain);
    entry->address = "127.0.0.1";
    entry->port = port;
    session->connect(entry, [](SessionState) {});
}
