// The plain connection over a Framer on a real medium: frames out and in,
// frames of another protocol, and a connection released from inside its own
// data handler.

#include "linkharness.h"

#include "base/log.h"
#include "base/log_capture.h"
#include "net/framer.h"
#include "net/medium.h"
#include "net/plainconnection.h"

#include <string>
#include <vector>

namespace {

std::string bytes(std::initializer_list<unsigned> values) {
    std::string result;
    for (unsigned value : values)
        result += char(value);
    return result;
}

void feed(Connection* connection, const std::string& data) {
    connection->framer()->onData(reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

}  // namespace

TEST_CASE("A plain connection sends blocks as frames and passes received payloads through, 0xFF included") {
    LinkHarness harness;
    LoopbackPeer peer;
    RefPtr<Medium> medium = new Medium;
    RefPtr<Connection> connection = createPlainConnection(medium);
    std::vector<std::string> payloads;
    std::vector<std::string> closes;
    connection->setDataHandler([&](const unsigned char* data, size_t length) {
        payloads.push_back(std::string(reinterpret_cast<const char*>(data), length));
    });
    connection->setCloseHandler([&](const string& text) { closes.push_back(text.c_str()); });

    // Sent before the connect: it goes out when the connect completes.
    std::string block(600, 'x');
    connection->send(reinterpret_cast<const unsigned char*>(block.data()), block.size());
    connection->send(nullptr, 0);
    medium->connect(loopbackAddress(), peer.port);
    REQUIRE(harness.runUntil([&] {
        peer.accepted();
        peer.readAvailable();
        return peer.received.size() >= 606;
    }));
    harness.runFor(20);
    peer.readAvailable();
    REQUIRE(peer.received.size() == 606);
    CHECK(peer.received.substr(0, 2) == bytes({255, 1}));
    CHECK(peer.received.substr(257, 2) == bytes({255, 1}));
    CHECK(peer.received.substr(514, 2) == bytes({90, 1}));

    peer.sendAll(bytes({3, 1, 'a', 'b', 'c', 2, 0xFF, 'd', 'e', 0, 1}));
    REQUIRE(harness.runUntil([&] { return payloads.size() == 3; }));
    CHECK(payloads == std::vector<std::string>{"abc", "de", ""});

    peer.close();
    REQUIRE(harness.runUntil([&] { return !closes.empty(); }));
    harness.runFor(30);
    CHECK(closes == std::vector<std::string>{"connection closed"});
}

TEST_CASE("A frame of another protocol is logged with its protocol and length and dropped") {
    LinkHarness harness;
    RefPtr<Medium> medium = new Medium;
    RefPtr<Connection> connection = createPlainConnection(medium);
    std::vector<std::string> payloads;
    connection->setDataHandler([&](const unsigned char* data, size_t length) {
        payloads.push_back(std::string(reinterpret_cast<const char*>(data), length));
    });
    LogCapture log(debugLog());
    // The first frame says "same as before" with nothing before: 255.
    feed(connection, bytes({1, 0xFF, 'x', 2, 3, 'y', 'z', 1, 1, 'w'}));
    CHECK(payloads == std::vector<std::string>{"w"});
    char prefix[64];
    snprintf(prefix, sizeof prefix, "Connection(%p): ", static_cast<void*>(connection.get()));
    CHECK(log.text() ==
          std::string(prefix) + "ignore frame proto:255, len:1\n" + prefix + "ignore frame proto:3, len:2\n");
}

TEST_CASE("Frames still buffered are not delivered once the owner lets go of the connection in a handler") {
    LinkHarness harness;
    RefPtr<Medium> medium = new Medium;
    RefPtr<Connection> connection = createPlainConnection(medium);
    std::vector<std::string> payloads;
    connection->setDataHandler([&](const unsigned char* data, size_t length) {
        payloads.push_back(std::string(reinterpret_cast<const char*>(data), length));
        connection = nullptr;
    });
    Framer* framer = connection->framer();
    std::string two = bytes({1, 1, 'a', 1, 1, 'b'});
    framer->onData(reinterpret_cast<const unsigned char*>(two.data()), two.size());
    CHECK(payloads == std::vector<std::string>{"a"});
    CHECK(!connection);
    // The medium outlives the stack above it, which no longer listens.
    CHECK(medium->referenceCount() == 1);
}
