#pragma once
// What the tests of the server link share under Wine: Winsock, the process
// globals and the main loop for the length of one test, a loopback peer the
// test drives itself, and the protocol test server (tests/server) started as
// a separate process.

#include <winsock2.h>
#include <windows.h>

#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "base/timer.h"

#include <doctest/doctest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

class LinkHarness {
public:
    LinkHarness() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        globals = new ProcessGlobals;
    }
    ~LinkHarness() {
        delete globals;
        WSACleanup();
    }

    // Runs the main loop until the condition holds or the time is up;
    // answers the condition. The bound is for an event that never comes
    // (a loaded machine stretches what takes a moment on a quiet one).
    bool runUntil(const std::function<bool()>& condition, unsigned milliseconds = 30000) {
        DWORD start = GetTickCount();
        bool expired = false;
        RefPtr<Timer> poll;
        std::function<void()> arm = [&] {
            poll = new Timer(5, [&] {
                if (GetTickCount() - start >= milliseconds)
                    expired = true;
                arm();
            });
        };
        arm();
        getHandleManager().runModalLoop([&] { return condition() || expired; });
        poll = nullptr;
        return condition();
    }
    void runFor(unsigned milliseconds) {
        runUntil([] { return false; }, milliseconds);
    }

private:
    ProcessGlobals* globals;
};

inline uint32_t loopbackAddress() {
    return htonl(INADDR_LOOPBACK);
}

// A listening socket on a free loopback port and the one connection it
// accepts, both non-blocking, driven by the test.
class LoopbackPeer {
public:
    explicit LoopbackPeer(int backlog = 4) : listener(INVALID_SOCKET), peer(INVALID_SOCKET), port(0) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        REQUIRE(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        REQUIRE(listen(listener, backlog) == 0);
        int length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        u_long on = 1;
        ioctlsocket(listener, FIONBIO, &on);
    }
    ~LoopbackPeer() {
        close();
        if (listener != INVALID_SOCKET)
            closesocket(listener);
    }

    bool accepted() {
        if (peer != INVALID_SOCKET)
            return true;
        peer = accept(listener, nullptr, nullptr);
        if (peer == INVALID_SOCKET)
            return false;
        u_long on = 1;
        ioctlsocket(peer, FIONBIO, &on);
        return true;
    }
    void sendAll(const std::string& bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            int sent = send(peer, bytes.data() + at, int(bytes.size() - at), 0);
            if (sent > 0)
                at += size_t(sent);
            else
                Sleep(1);
        }
    }
    // Reads what is there now into `received`; false once the other side
    // has closed.
    bool readAvailable() {
        char buffer[65536];
        for (;;) {
            int count = recv(peer, buffer, sizeof buffer, 0);
            if (count > 0) {
                received.append(buffer, size_t(count));
                continue;
            }
            return count < 0 && WSAGetLastError() == WSAEWOULDBLOCK;
        }
    }
    void close() {
        if (peer != INVALID_SOCKET)
            closesocket(peer);
        peer = INVALID_SOCKET;
    }
    // An abortive close: the other side sees a reset.
    void reset() {
        linger abort = {1, 0};
        setsockopt(peer, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort);
        close();
    }

    SOCKET listener;
    SOCKET peer;
    uint16_t port;
    std::string received;
};

// The protocol test server (tests/server/testserver.py) with a scenario,
// on a free loopback port (or the one given) of 127.0.0.1 (or the loopback
// address given); stopped when the object goes.
class TestServerProcess {
public:
    // The server ends by itself after `seconds`, or once this process is
    // gone: only a server left behind by a test that died waits that long,
    // so the limit is far beyond what a test takes on a loaded machine
    // (at 60 s a long test lost its server halfway and its windows with it).
    explicit TestServerProcess(const std::string& scenario, uint16_t wantedPort = 0, unsigned seconds = 600,
                               const char* host = nullptr)
        : pipe(nullptr), port(0), pid(0) {
        static int serial = 0;
        std::string stem = "linktest-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
        scenarioPath = stem + ".json";
        recordPath = stem + ".jsonl";
        FILE* out = fopen(scenarioPath.c_str(), "w");
        REQUIRE(out);
        fputs(scenario.c_str(), out);
        fclose(out);
        std::string here = __FILE__;
        std::string server = here.substr(0, here.rfind("/tests/")) + "/tests/server/testserver.py";
        // -S: the server needs nothing beyond the standard library, and the
        // site packages' look-up was a tenth of its start.
        std::string command = VESK_PYTHON " -S " + server + " --scenario " + scenarioPath + " --record " +
                              recordPath + " --timeout " + std::to_string(seconds) +
                              (wantedPort ? " --port " + std::to_string(wantedPort) : std::string()) +
                              (host ? std::string(" --host ") + host : std::string());
        pipe = popen(command.c_str(), "r");
        REQUIRE(pipe);
        char line[128] = {};
        REQUIRE(fgets(line, sizeof line, pipe));
        unsigned portNumber = 0;
        REQUIRE(sscanf(line, "port %u pid %d", &portNumber, &pid) == 2);
        port = uint16_t(portNumber);
    }
    ~TestServerProcess() {
        stop();
        remove(scenarioPath.c_str());
        remove(recordPath.c_str());
    }

    void stop() {
        if (!pipe)
            return;
        kill(pid, SIGTERM);
        pclose(pipe);
        pipe = nullptr;
    }

    // The record's lines, or those of one event.
    std::vector<std::string> records(const char* event = nullptr) const {
        std::vector<std::string> lines;
        FILE* in = fopen(recordPath.c_str(), "r");
        if (!in)
            return lines;
        char buffer[70000];
        std::string wanted = event ? std::string("\"event\":\"") + event + "\"" : std::string();
        while (fgets(buffer, sizeof buffer, in)) {
            std::string line = buffer;
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            if (wanted.empty() || line.find(wanted) != std::string::npos)
                lines.push_back(line);
        }
        fclose(in);
        return lines;
    }

    FILE* pipe;
    uint16_t port;
    int pid;
    std::string scenarioPath;
    std::string recordPath;
};

// A file the test server waits for before it answers ("startWhenFile"): the
// test opens the gate once what must come first has happened, so the order
// holds whatever the load (a delay did not: a click took longer than 3 s).
class ServerGate {
public:
    ServerGate() {
        static int serial = 0;
        path = "gate-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    }
    ~ServerGate() { remove(path.c_str()); }
    void open() const {
        FILE* out = fopen(path.c_str(), "w");
        REQUIRE(out);
        REQUIRE(fclose(out) == 0);
    }
    // The scenario's "startWhenFile" member.
    std::string member() const { return "\"startWhenFile\": \"" + path + "\""; }

    std::string path;
};

// The text after "key": in a record line, up to the next , or } (strings
// keep their quotes).
inline std::string recordValue(const std::string& line, const std::string& key) {
    std::string marker = "\"" + key + "\":";
    size_t at = line.find(marker);
    if (at == std::string::npos)
        return std::string();
    at += marker.size();
    size_t end = line[at] == '"' ? line.find('"', at + 1) + 1 : line.find_first_of(",}", at);
    return line.substr(at, end - at);
}

// The client's stack over one medium: connection, messenger and switch.
#include "net/medium.h"
#include "net/messageswitch.h"
#include "net/plainconnection.h"
#include "net/secureconnection.h"
#include "net/veskmessenger.h"

struct ClientLink {
    ClientLink(uint16_t port, bool secure) {
        medium = new Medium;
        connection = secure ? RefPtr<Connection>(createSecureConnection(medium))
                            : RefPtr<Connection>(createPlainConnection(medium));
        connection->setCloseHandler([this](const string& text) { closes.push_back(text.c_str()); });
        messenger = new VeskMessenger(connection);
        messageSwitch = new MessageSwitch(messenger);
        medium->connect(loopbackAddress(), port);
    }

    RefPtr<Medium> medium;
    RefPtr<Connection> connection;
    RefPtr<VeskMessenger> messenger;
    RefPtr<MessageSwitch> messageSwitch;
    std::vector<std::string> closes;
};
