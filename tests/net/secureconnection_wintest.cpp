// The TLS connection against an OpenSSL server of its own in this process
// (a worker thread on a loopback socket, TLS records in protocol-3 frames),
// limited to one suite at a time: the two that older servers speak and an
// AES one of newer servers.

#include "linkharness.h"

#include "base/thread.h"
#include "net/medium.h"
#include "net/secureconnection.h"
#include "net/tlscontext.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// Accepts one connection and speaks TLS over frames with one suite. In
// echo mode it sends back every piece of plaintext at once; otherwise it
// answers "got N" once it has N bytes, or sends `garbage` records as soon
// as the handshake is done.
class TlsServer {
public:
    enum Mode { echo, countThenReply, garbageAfterHandshake };

    TlsServer(const char* suite, Mode mode, size_t expected = 0)
        : handshakeDone(false), suite(suite), mode(mode), expected(expected) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 1);
        int length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker = new Thread([this](unsigned) { return run(); });
    }
    ~TlsServer() {
        worker = nullptr;
        closesocket(listener);
    }

    uint16_t port;
    std::string cipher;
    std::atomic<bool> handshakeDone;

private:
    int run() {
        SOCKET peer = accept(listener, nullptr, nullptr);
        if (peer == INVALID_SOCKET)
            return 1;
        DWORD limit = 10000;
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit), sizeof limit);
        SSL_CTX* context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_set_security_level(context, 0);
        SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION);
        SSL_CTX_set_cipher_list(context, suite);
        SSL_CTX_set_dh_auto(context, 1);
        SSL* ssl = SSL_new(context);
        BIO* inner = nullptr;
        BIO* network = nullptr;
        BIO_new_bio_pair(&inner, 0, &network, 0);
        SSL_set_bio(ssl, inner, inner);
        SSL_set_accept_state(ssl);

        // Frames by hand, apart from the client's codec.
        std::string pendingFrames;
        size_t received = 0;
        bool answered = false;
        char buffer[16384];
        for (;;) {
            int count = recv(peer, buffer, sizeof buffer, 0);
            if (count <= 0)
                break;
            pendingFrames.append(buffer, size_t(count));
            size_t at = 0;
            while (pendingFrames.size() - at >= 2 &&
                   pendingFrames.size() - at >= 2 + size_t(static_cast<unsigned char>(pendingFrames[at]))) {
                size_t length = static_cast<unsigned char>(pendingFrames[at]);
                BIO_write(network, pendingFrames.data() + at + 2, int(length));
                at += 2 + length;
            }
            pendingFrames.erase(0, at);
            std::string reply;
            for (;;) {
                int got = SSL_read(ssl, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                received += size_t(got);
                if (mode == echo)
                    reply.append(buffer, size_t(got));
            }
            if (SSL_is_init_finished(ssl) && !handshakeDone) {
                cipher = SSL_get_cipher_name(ssl);
                handshakeDone = true;
                if (mode == garbageAfterHandshake) {
                    std::string junk(300, '\x17');
                    BIO_write(network, junk.data(), int(junk.size()));
                }
            }
            if (mode == countThenReply && !answered && received >= expected) {
                reply = "got " + std::to_string(received);
                answered = true;
            }
            if (!reply.empty())
                SSL_write(ssl, reply.data(), int(reply.size()));
            std::string out;
            int pending;
            while ((pending = BIO_read(network, buffer, sizeof buffer)) > 0) {
                for (int at = 0; at < pending; at += 255) {
                    int length = pending - at < 255 ? pending - at : 255;
                    out += char(length);
                    out += char(3);
                    out.append(buffer + at, size_t(length));
                }
            }
            for (size_t at = 0; at < out.size();) {
                int sent = send(peer, out.data() + at, int(out.size() - at), 0);
                if (sent <= 0)
                    break;
                at += size_t(sent);
            }
        }
        SSL_free(ssl);
        BIO_free(network);
        SSL_CTX_free(context);
        ERR_clear_error();
        closesocket(peer);
        return 0;
    }

    const char* suite;
    Mode mode;
    size_t expected;
    SOCKET listener;
    RefPtr<Thread> worker;
};

struct Client {
    Client(uint16_t port) {
        medium = new Medium;
        connection = createSecureConnection(medium);
        connection->setDataHandler([this](const unsigned char* data, size_t length) {
            received.append(reinterpret_cast<const char*>(data), length);
        });
        connection->setCloseHandler([this](const string& text) { closes.push_back(text.c_str()); });
        medium->connect(loopbackAddress(), port);
    }
    void send(const std::string& text) {
        connection->send(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }

    RefPtr<Medium> medium;
    RefPtr<SecureConnection> connection;
    std::string received;
    std::vector<std::string> closes;
};

}  // namespace

TEST_CASE("The client handshakes with a server limited to any one of the suites it offers") {
    LinkHarness harness;
    // The legacy provider is loaded with the context, before the servers
    // make theirs.
    REQUIRE(getTlsContext());
    for (const char* suite : {"ADH-RC4-MD5", "ADH-DES-CBC3-SHA", "ADH-AES256-GCM-SHA384", "ADH-AES128-SHA"}) {
        CAPTURE(suite);
        TlsServer server(suite, TlsServer::echo);
        Client client(server.port);
        client.send("hello over ");
        client.send(suite);
        std::string expected = std::string("hello over ") + suite;
        REQUIRE(harness.runUntil([&] { return client.received.size() >= expected.size() || !client.closes.empty(); }));
        CHECK_MESSAGE(client.closes.empty(), "closed: ", (client.closes.empty() ? "" : client.closes.front()));
        CHECK(client.received == expected);
        CHECK(client.connection->handshakeDone());
        CHECK(std::string(client.connection->cipherName()) == suite);
        CHECK(server.cipher == suite);
    }
}

TEST_CASE("A block much larger than the BIO pair goes out whole without any other event") {
    LinkHarness harness;
    REQUIRE(getTlsContext());
    const size_t size = 300000;
    TlsServer server("ADH-AES128-SHA", TlsServer::countThenReply, size);
    Client client(server.port);
    std::string block(size, 'b');
    client.send(block);
    REQUIRE(harness.runUntil([&] { return !client.received.empty() || !client.closes.empty(); }, 10000));
    CHECK(client.received == "got " + std::to_string(size));
    CHECK(client.closes.empty());
}

TEST_CASE("Records that are not TLS end the connection with one report from a timer") {
    LinkHarness harness;
    REQUIRE(getTlsContext());
    TlsServer server("ADH-AES128-SHA", TlsServer::garbageAfterHandshake);
    Client client(server.port);
    client.send("x");
    REQUIRE(harness.runUntil([&] { return !client.closes.empty(); }));
    harness.runFor(50);
    REQUIRE(client.closes.size() == 1);
    CHECK(client.closes[0].rfind("SSL_read: error:", 0) == 0);
    // The stack below is gone: nothing more goes out or comes in.
    CHECK(client.connection->framer() == nullptr);
    client.send("more");
}
