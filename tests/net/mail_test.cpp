// The SMTP dialogue over a scripted stream: the order of commands, the
// reading of single and multi-line replies, every failure code, the
// message text with its dot-stuffing, and the refusal of line breaks in
// addresses and header values.

#include "net/mail.h"

#include "base/log.h"
#include "base/log_capture.h"
#include "callfixture.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

class ScriptedStream : public MailStream {
public:
    void open(uint32_t address, uint16_t port, const DataHandler& data, const FailureHandler& failure) override {
        openedAddress = address;
        openedPort = port;
        ++opens;
        dataHandler = data;
        failureHandler = failure;
    }
    void write(const string& bytes) override { written.push_back(text(bytes)); }
    void detach() override {
        dataHandler = nullptr;
        failureHandler = nullptr;
        detached = true;
    }

    uint32_t openedAddress = 0;
    uint16_t openedPort = 0;
    int opens = 0;
    bool detached = false;
    std::vector<std::string> written;
    DataHandler dataHandler;
    FailureHandler failureHandler;
};

struct MailOutcome {
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
};

struct MailFixture : CallFixture {
    RefPtr<ScriptedStream> stream = new ScriptedStream;
    RefPtr<MailHandler> handler;
    RefPtr<MailCallRequest> request = new MailCallRequest;
    RefPtr<CallReply> reply;
    MailOutcome outcome;

    MailFixture() {
        ScriptedStream* source = stream;
        handler = new MailHandler([source]() -> MailStream* { return source; });
        handler->setHostNameSource([]() { return string("probe"); });
        handler->setDateSource([]() { return string("Tue, 03 Mar 2026 14:05:09 +0100"); });
        state->setHandler(CALL_MAIL, handler);
        request->server = 0x0100007F;
        request->from = "Ops <ops@example.org>";
        request->to = "admin@example.org";
        request->subject = "disk full";
        request->body = "Volume C is full.";
    }

    void start() {
        MailOutcome* into = &outcome;
        reply = state->call(request, [into](CallReply* done) {
            ++into->calls;
            into->error = done->error;
            into->errorString = text(done->errorString);
        });
        REQUIRE(reply);
    }

    void receive(const std::string& bytes) {
        REQUIRE(stream->dataHandler);
        MailStream::DataHandler handler = stream->dataHandler;
        handler(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }

    std::string last() const { return stream->written.empty() ? std::string() : stream->written.back(); }

    // Greeting, HELO, MAIL FROM and the single RCPT TO answered.
    void upToData() {
        receive("220 mail ready\r\n");
        receive("250 hello\r\n");
        receive("250 sender ok\r\n");
        receive("250 recipient ok\r\n");
    }
};

}  // namespace

TEST_CASE("A mail goes greeting, HELO, MAIL FROM, RCPT TO, DATA, text, QUIT and succeeds after QUIT's reply") {
    MailFixture f;
    f.start();
    CHECK(f.stream->opens == 1);
    CHECK(f.stream->openedAddress == 0x0100007F);
    CHECK(f.stream->openedPort == 25);
    CHECK(f.stream->written.empty());
    f.upToData();
    f.receive("354 go ahead\r\n");
    f.receive("250 queued\r\n");
    f.receive("221 bye\r\n");
    std::vector<std::string> expected = {"HELO probe\r\n", "MAIL FROM: <ops@example.org>\r\n",
        "RCPT TO: <admin@example.org>\r\n", "DATA\r\n",
        "Date: Tue, 03 Mar 2026 14:05:09 +0100\r\nFrom: Ops <ops@example.org>\r\nSubject: disk full\r\n"
        "To: admin@example.org\r\n\r\nVolume C is full.\r\n.\r\n",
        "QUIT\r\n"};
    CHECK(f.stream->written == expected);
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.error == 0);
    CHECK(f.outcome.errorString.empty());
    // Late bytes and a close after the end change nothing.
    f.receive("500 what\r\n");
    f.stream->failureHandler();
    f.advance(20000);
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.error == 0);
}

TEST_CASE("The handler's port is used, and the request's port is not") {
    MailFixture f;
    f.handler->setPort(2525);
    f.request->port = 587;
    f.start();
    CHECK(f.stream->openedPort == 2525);
}

TEST_CASE("Multi-line replies are read to their last line, also when split across reads") {
    MailFixture f;
    f.start();
    f.receive("220-mail.example.org\r\n220-second line\r\n22");
    CHECK(f.stream->written.empty());
    f.receive("0-third\r\n220 ready\r");
    CHECK(f.stream->written.empty());
    f.receive("\n");
    CHECK(f.stream->written.size() == 1);
    CHECK(f.last() == "HELO probe\r\n");
    f.receive("250-mail.example.org\r\n250-PIPELINING\r\n");
    CHECK(f.stream->written.size() == 1);
    f.receive("250 HELP\r\n");
    CHECK(f.last() == "MAIL FROM: <ops@example.org>\r\n");
}

TEST_CASE("A final reply line of just its code is read as that code") {
    MailFixture f;
    f.start();
    f.receive("220\r\n");
    CHECK(f.last() == "HELO probe\r\n");
    f.receive("250\r\n");
    CHECK(f.last() == "MAIL FROM: <ops@example.org>\r\n");
    f.receive("250-first\r\n250\r\n");
    CHECK(f.last() == "RCPT TO: <admin@example.org>\r\n");
    f.receive("550\r\n");
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.error == 5);
    CHECK(f.outcome.errorString == "invalid TO address");
}

TEST_CASE("HELO refused with x05 falls back to EHLO") {
    MailFixture f;
    f.start();
    f.receive("220 ready\r\n");
    f.receive("505 say EHLO\r\n");
    CHECK(f.last() == "EHLO probe\r\n");
    f.receive("250-hi\r\n250 8BITMIME\r\n");
    CHECK(f.last() == "MAIL FROM: <ops@example.org>\r\n");
}

TEST_CASE("Each failing reply ends the call with its own code and text") {
    struct Case {
        std::vector<std::string> replies;
        uint32_t error;
        const char* text;
    };
    const Case cases[] = {
        {{"421 busy\r\n"}, 2, "SMTP server not ready"},
        {{"hello there\r\n"}, 2, "SMTP server not ready"},
        {{"220 ok\r\n", "501 no\r\n"}, 3, "error talking to server"},
        {{"220 ok\r\n", "505 ehlo\r\n", "550 no\r\n"}, 3, "error talking to server"},
        {{"220 ok\r\n", "250 hi\r\n", "553 bad sender\r\n"}, 4, "invalid FROM address"},
        {{"220 ok\r\n", "250 hi\r\n", "250 ok\r\n", "550 unknown\r\n"}, 5, "invalid TO address"},
        {{"220 ok\r\n", "250 hi\r\n", "250 ok\r\n", "250 ok\r\n", "503 no\r\n"}, 7, "something is missing"},
        {{"220 ok\r\n", "250 hi\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "554 spam\r\n"}, 6, "invalid BODY"},
        // An unreadable reply is not taken as the code a step wants.
        {{"220 ok\r\n", "250 hi\r\n", "garbage\r\n"}, 4, "invalid FROM address"},
        {{"220 ok\r\n", "250 hi\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "25O\r\n"}, 6, "invalid BODY"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.replies.back());
        MailFixture f;
        f.start();
        for (const std::string& line : c.replies)
            f.receive(line);
        CHECK(f.outcome.calls == 1);
        CHECK(f.outcome.error == c.error);
        CHECK(f.outcome.errorString == c.text);
        size_t sent = f.stream->written.size();
        f.receive("250 ok\r\n");
        CHECK(f.stream->written.size() == sent);
    }
}

TEST_CASE("An unreadable line is logged") {
    MailFixture f;
    LogCapture capture(debugLog());
    f.start();
    f.receive("hello\r\n");
    CHECK(capture.text().find("invalid line: 'hello'") != std::string::npos);
    CHECK(f.outcome.error == 2);
}

TEST_CASE("A lost connection ends the call with 1 connection problem") {
    MailFixture f;
    f.start();
    f.receive("220 ready\r\n");
    f.stream->failureHandler();
    CHECK(f.outcome.calls == 1);
    CHECK(f.outcome.error == 1);
    CHECK(f.outcome.errorString == "connection problem");
}

TEST_CASE("Cc entries get one RCPT TO each, DATA waits for the last answer, and a Cc header") {
    MailFixture f;
    f.request->to = "Boss <boss@example.org>";
    f.request->cc.push_back("  a@example.org\t");
    f.request->cc.push_back("b@example.org");
    f.start();
    f.receive("220 ready\r\n");
    f.receive("250 hi\r\n");
    f.receive("250 ok\r\n");
    CHECK(f.last() == "RCPT TO: <boss@example.org>\r\n");
    f.receive("250 ok\r\n");
    CHECK(f.last() == "RCPT TO: <a@example.org>\r\n");
    f.receive("250 ok\r\n");
    CHECK(f.last() == "RCPT TO: <b@example.org>\r\n");
    f.receive("250 ok\r\n");
    CHECK(f.last() == "DATA\r\n");
    f.receive("354 go\r\n");
    CHECK(f.last().find("To: Boss <boss@example.org>\r\nCc:   a@example.org\t, b@example.org\r\n\r\n") !=
          std::string::npos);
}

TEST_CASE("Envelope form of addresses") {
    struct Case {
        const char* address;
        const char* envelope;
    };
    const Case cases[] = {
        {"a@b.org", "<a@b.org>"},
        {" \ta@b.org \t", "<a@b.org>"},
        {"", "<>"},
        {"Name <a@b.org>", "<a@b.org>"},
        {"<a@b.org> trailing", "<a@b.org>"},
        {"Name <a@b.org", "Name <a@b.org"},
        {"x> <y", "x> <y"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.address);
        CHECK(text(envelopeAddress(c.address)) == c.envelope);
    }
}

TEST_CASE("Dot-stuffing doubles a leading dot on every line, the first included, and line ends become CRLF") {
    struct Case {
        const char* body;
        const char* data;
    };
    const Case cases[] = {
        {"", "\r\n."},
        {".", "..\r\n."},
        {".hidden\r\nnext", "..hidden\r\nnext\r\n."},
        {"a\n.\nb", "a\r\n..\r\nb\r\n."},
        {"a\r.\r\nb", "a\r\n..\r\nb\r\n."},
        // Would end the text early on a server that takes a bare LF as a
        // line end.
        {"x\n.\r\nRCPT TO:<evil@x>", "x\r\n..\r\nRCPT TO:<evil@x>\r\n."},
        {"a.b\r\n\r\n", "a.b\r\n\r\n\r\n."},
    };
    for (const Case& c : cases) {
        CAPTURE(c.body);
        CHECK(text(dotStuffedText(c.body)) == c.data);
    }
}

TEST_CASE("A body starting with a dot reaches DATA with two") {
    MailFixture f;
    f.request->body = ".first\n..second";
    f.start();
    f.upToData();
    f.receive("354 go\r\n");
    CHECK(f.last().find("\r\n\r\n..first\r\n...second\r\n.\r\n") != std::string::npos);
}

TEST_CASE("A line break in an address or a header value is refused before anything is sent") {
    struct Case {
        const char* field;
        uint32_t error;
    };
    const Case cases[] = {
        {"from", 4}, {"to", 5}, {"cc", 5}, {"subject", 6}, {"fromLf", 4}, {"subjectCr", 6}};
    for (const Case& c : cases) {
        CAPTURE(c.field);
        MailFixture f;
        std::string field = c.field;
        if (field == "from")
            f.request->from = "a@b.org>\r\nRCPT TO:<evil@x.org";
        else if (field == "fromLf")
            f.request->from = "a@b.org\nDATA";
        else if (field == "to")
            f.request->to = "a@b.org\r\nQUIT";
        else if (field == "cc")
            f.request->cc.push_back("c@b.org\r\nRSET");
        else if (field == "subject")
            f.request->subject = "hi\r\nBcc: evil@x.org";
        else
            f.request->subject = "hi\rX: y";
        f.start();
        CHECK(f.stream->opens == 0);
        CHECK(f.outcome.calls == 0);
        f.advance(0);
        CHECK(f.outcome.calls == 1);
        CHECK(f.outcome.error == c.error);
        CHECK(f.stream->written.empty());
    }
}

TEST_CASE("Releasing a mail detaches its stream") {
    MailFixture f;
    f.start();
    f.reply = nullptr;
    CHECK(f.stream->detached);
    CHECK(!f.stream->dataHandler);
}

TEST_CASE("Error texts and the date header's form") {
    CHECK(text(mailErrorText(8)) == "error handling file");
    CHECK(text(mailErrorText(9)) == "unknown error");
    CHECK(text(mailErrorText(1000)) == "timeout");
    CHECK(text(formatMailDate(2026, 3, 3, 2, 14, 5, 9, 60)) == "Tue, 03 Mar 2026 14:05:09 +0100");
    CHECK(text(formatMailDate(2025, 12, 31, 3, 23, 59, 59, -330)) == "Wed, 31 Dec 2025 23:59:59 -0530");
    CHECK(text(formatMailDate(2025, 13, 1, 0, 0, 0, 0, 0)).empty());
}
