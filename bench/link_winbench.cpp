// Winelib only: messages through the whole client stack of the server link
// (switch, messenger, plain or TLS connection, frames, medium) on loopback:
//   - to the protocol test server (tests/server, Python) and back: each
//     request is answered with its payload, 64 requests in flight;
//   - to an echo peer in this process (a worker thread that returns the
//     bytes as they come, so the requests come back as pushes), which shows
//     what the client side alone can carry, plain only.
// Reports round trips per second and MB/s of payload (both directions).

#include <winsock2.h>
#include <windows.h>

#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "base/thread.h"
#include "base/timer.h"
#include "net/medium.h"
#include "net/messageswitch.h"
#include "net/plainconnection.h"
#include "net/secureconnection.h"
#include "net/tlscontext.h"
#include "net/veskmessenger.h"

#include <signal.h>
#include <stdio.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

#include "benchserver.h"

namespace {

double secondsSince(LARGE_INTEGER start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

struct Stack {
    Stack(uint16_t port, bool secure) {
        medium = new Medium;
        connection = secure ? RefPtr<Connection>(createSecureConnection(medium))
                            : RefPtr<Connection>(createPlainConnection(medium));
        connection->setCloseHandler([this](const string& text) {
            failure = text.c_str();
        });
        messenger = new VeskMessenger(connection);
        messageSwitch = new MessageSwitch(messenger);
        medium->connect(htonl(INADDR_LOOPBACK), port);
    }
    RefPtr<Medium> medium;
    RefPtr<Connection> connection;
    RefPtr<VeskMessenger> messenger;
    RefPtr<MessageSwitch> messageSwitch;
    std::string failure;
};

// Runs `total` round trips of `size`-byte payloads with `window` in flight;
// answers the seconds taken, or a negative number on failure.
double roundTrips(Stack& stack, size_t size, long total, long window, bool pushes) {
    string payload(size, 'p');
    long sent = 0, done = 0;
    bool refilling = false;
    function<void()> sendOne;
    // Each answer lets another request go once the measured part runs.
    function<void(const Message&)> answered = [&](const Message&) {
        ++done;
        if (refilling && sent < total)
            sendOne();
    };
    sendOne = [&] {
        Message request;
        request.setU32("sys-cmd", 1);
        request.setU32("sys-type", 99);
        request.setString("data", payload);
        if (pushes)
            stack.messenger->send(request);
        else
            stack.messageSwitch->request(request, answered);
        ++sent;
    };
    RefPtr<PendingReply> pushHandler;
    if (pushes)
        pushHandler = stack.messageSwitch->addTypeHandler(99, answered);
    // One round trip first: the connect (and handshake) is not measured.
    sendOne();
    getHandleManager().runModalLoop([&] { return done == 1 || !stack.failure.empty(); });
    sent = done = 0;
    refilling = true;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    while (sent < window && sent < total)
        sendOne();
    getHandleManager().runModalLoop([&] { return done >= total || !stack.failure.empty(); });
    if (!stack.failure.empty()) {
        printf("  link failed: %s\n", stack.failure.c_str());
        return -1;
    }
    return secondsSince(start);
}

void report(const char* what, size_t size, long total, double seconds) {
    if (seconds <= 0)
        return;
    printf("  %-40s %6zu B  %10.0f round trips/s  %8.2f MB/s\n", what, size, double(total) / seconds,
           2.0 * double(size) * double(total) / seconds / 1e6);
}

std::string serverScenario(bool secure) {
    std::string scenario = std::string("{\"tls\": ") + (secure ? "true" : "false") +
                           ", \"connections\": 1, \"handlers\": [{\"match\": {}, \"actions\": "
                           "[{\"reply\": {\"data\": {\"echo\": \"data\"}}}]}]}";
    return scenario;
}

struct ServerProcess : BenchServer {
    explicit ServerProcess(bool secure) : BenchServer(serverScenario(secure), "link_winbench", 300) {}
};

// Returns every byte it receives on one accepted connection.
struct EchoPeer {
    EchoPeer() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 1);
        int length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker = new Thread([this](unsigned) {
            SOCKET peer = accept(listener, nullptr, nullptr);
            static char buffer[65536];
            int count;
            while ((count = recv(peer, buffer, sizeof buffer, 0)) > 0) {
                int at = 0;
                while (at < count) {
                    int sent = send(peer, buffer + at, count - at, 0);
                    if (sent <= 0)
                        break;
                    at += sent;
                }
            }
            closesocket(peer);
            return 0;
        });
    }
    ~EchoPeer() {
        closesocket(listener);
        worker = nullptr;
    }
    SOCKET listener;
    uint16_t port;
    RefPtr<Thread> worker;
};

}  // namespace

int main() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    ProcessGlobals* globals = new ProcessGlobals;
    getTlsContext();
    const size_t sizes[] = {64, 1024, 16384, 60000};

    printf("link to the protocol test server and back (64 in flight):\n");
    for (bool secure : {false, true}) {
        for (size_t size : sizes) {
            ServerProcess server(secure);
            if (!server.port) {
                printf("  the test server did not start\n");
                return 1;
            }
            Stack stack(server.port, secure);
            long total = size >= 16384 ? 1000 : 5000;
            report(secure ? "TLS" : "plain", size, total, roundTrips(stack, size, total, 64, false));
        }
    }

    printf("link to an echo peer in this process (64 in flight):\n");
    for (size_t size : sizes) {
        EchoPeer peer;
        {
            Stack stack(peer.port, false);
            long total = size >= 16384 ? 5000 : 50000;
            report("plain", size, total, roundTrips(stack, size, total, 64, true));
        }
    }
    delete globals;
    WSACleanup();
    return 0;
}
