// The update download's request and reply: the server's version is checked
// before it reaches the request line; a reply is a package only with status
// 200 and a length above zero and within the limit (in any letter case);
// the body is handed on as it comes and ends at its length however the
// bytes arrive, and progress is 64-bit.

#include "client/shell/updatedownload.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// A reply whose body is collected, with a limit on its length.
struct Reader {
    explicit Reader(uint64_t limit = UINT64_MAX)
        : reply([this](const char* bytes, size_t size) {
              body.append(bytes, size);
              return size <= room;
          },
                limit) {}
    std::string body;
    size_t room = size_t(-1);
    UpdateReply reply;
};

UpdateReply::State feedAll(UpdateReply& reply, const std::string& bytes, size_t step) {
    UpdateReply::State state = reply.state();
    for (size_t at = 0; at < bytes.size(); at += step) {
        std::string piece = bytes.substr(at, step);
        state = reply.feed((const unsigned char*)piece.data(), piece.size());
    }
    return state;
}

}  // namespace

TEST_CASE("update download: the server's version is checked before it is used") {
    struct Case {
        const char* version;
        bool good;
    };
    const Case cases[] = {
        {"7.12", true},
        {"7.12-beta3", true},
        {"12345678901234567890123456789012", true},
        {"123456789012345678901234567890123", false},
        {"", false},
        {"7.12 HTTP/1.1\r\nHost: x", false},
        {"../../etc", false},
        {"7/12", false},
        {"7_12", false},
        {"7.12%20", false},
        {"7.12\\x", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        CHECK(isUpdateVersion(c.version) == c.good);
    }
    CHECK(std::string(updateRequest("update.example", "7.12").c_str()) ==
          "GET /zorvanix/7.12/vesk-7.12.tgz HTTP/1.1\r\nHost: update.example\r\nUser-Agent: Vesk\r\n\r\n");
}

TEST_CASE("update download: a reply with status 200 and a length is read to that length in any pieces") {
    std::string body(10000, 'b');
    body += "tail";
    std::string reply = "HTTP/1.1 200 OK\r\nServer: x\r\nCONTENT-LENGTH: 10004\r\n\r\n" + body;
    for (size_t step : {size_t(1), size_t(7), size_t(4096), reply.size()}) {
        CAPTURE(step);
        Reader reader;
        CHECK(feedAll(reader.reply, reply, step) == UpdateReply::complete);
        CHECK(reader.reply.contentLength() == 10004);
        CHECK(reader.body == body);
        CHECK(reader.reply.received() == 10004);
        CHECK(reader.reply.percent() == 100);
        CHECK(std::string(reader.reply.header().c_str()).find("content-length: 10004") != std::string::npos);
    }
    // Bytes past the length (a server that sends more) are not part of the body.
    Reader longer;
    CHECK(feedAll(longer.reply, "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", 2) == UpdateReply::complete);
    CHECK(longer.body == "abc");
    // The body is handed on as it comes, with its progress.
    Reader partial;
    CHECK(feedAll(partial.reply, "HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\n" + std::string(100, 'x'), 50) ==
          UpdateReply::readingBody);
    CHECK(partial.body == std::string(100, 'x'));
    CHECK(partial.reply.percent() == 25);
    // An output that refuses (a full disk) stops the reply.
    Reader refusing;
    refusing.room = 10;
    CHECK(feedAll(refusing.reply, "HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\n" + std::string(100, 'x'), 50) ==
          UpdateReply::stopped);
    CHECK(refusing.reply.state() == UpdateReply::stopped);
}

TEST_CASE("update download: replies that are no package") {
    struct Case {
        const char* reply;
        const char* reason;
    };
    const Case cases[] = {
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", "the reply's status is not 200"},
        {"HTTP/1.1 2000 OK\r\nContent-Length: 9\r\n\r\nnot found", "the reply's status is not 200"},
        {"HTTP/1.1 206 Partial\r\nContent-Length: 9\r\n\r\n123456789", "the reply's status is not 200"},
        {"SSH-2.0-OpenSSH\r\n\r\n", "the reply is not HTTP"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello", "the reply has no length"},
        {"HTTP/1.1 200 OK\r\nX-Content-Length: 5\r\n\r\nhello", "the reply has no length"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", "the reply's length is 0"},
        {"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n", "the reply's length is not a number"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\n", "the reply's length is not a number"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551616\r\n\r\n", "the reply's length is too large"},
        // Above the limit of the reader (1,000,000): not taken, however it ends.
        {"HTTP/1.1 200 OK\r\nContent-Length: 1000001\r\n\r\nxyz", "the reply's length is above the limit"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551615\r\n\r\nxyz",
         "the reply's length is above the limit"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.reply);
        Reader reader(1000000);
        CHECK(feedAll(reader.reply, c.reply, 3) == UpdateReply::unusable);
        CHECK(std::string(reader.reply.reason().c_str()) == c.reason);
        CHECK(reader.body.empty());
    }
    Reader endless;
    CHECK(feedAll(endless.reply, "HTTP/1.1 200 OK\r\n" + std::string(70000, 'h'), 1000) == UpdateReply::unusable);
}

TEST_CASE("update download: lengths beyond 32 bits and their progress") {
    Reader big;
    CHECK(feedAll(big.reply, "HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\n\r\n" + std::string(1000, 'x'), 100) ==
          UpdateReply::readingBody);
    CHECK(big.reply.contentLength() == 5000000000ull);
    CHECK(big.reply.percent() == 0);
    CHECK(percentOf(2500000000ull, 5000000000ull) == 50);
    CHECK(percentOf(UINT64_MAX / 2, UINT64_MAX) == 49);
    CHECK(percentOf(UINT64_MAX - 1, UINT64_MAX) == 99);
    CHECK(percentOf(UINT64_MAX, UINT64_MAX) == 100);
    CHECK(percentOf(5, 0) == 0);
}
