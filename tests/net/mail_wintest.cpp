// The mail handler over a real TCP medium against an aiosmtpd server on a
// loopback port: what the server receives (envelope, headers, body with
// its dot-stuffing undone), multi-line and code-only replies, a refused
// recipient and a refused connection.

#include <winsock2.h>
#include <windows.h>

#include "net/mail.h"

#include "base/handlemanager.h"
#include "base/processglobals.h"
#include "base/timer.h"
#include "localsmtpserver.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "core/stdtext.h"

#include <doctest/doctest.h>

#include <string>

namespace {

struct Outcome {
    int calls = 0;
    uint32_t error = 0;
    std::string errorString;
};

struct Winsock {
    Winsock() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~Winsock() { WSACleanup(); }
};

struct SmtpFixture {
    Winsock winsock;
    ProcessGlobals globals;
    HandleManager loop;
    NetState* state = createNetState();
    RefPtr<MailHandler> handler = createMailHandler();
    LocalSmtpServer server;

    SmtpFixture() {
        registerCallTypes();
        state->setHandler(CALL_MAIL, handler);
        REQUIRE_MESSAGE(server.start(), "the SMTP sink did not start (package python3-aiosmtpd, tools/setup)");
        handler->setPort(uint16_t(server.port()));
    }
    ~SmtpFixture() { destroyNetState(); }

    bool runUntil(const function<bool()>& condition, uint32_t limit = 8000) {
        bool expired = false;
        RefPtr<Timer> guard = new Timer(limit, [&] { expired = true; });
        loop.runModalLoop([&] { return expired || condition(); });
        return condition();
    }

    RefPtr<MailCallRequest> request() {
        RefPtr<MailCallRequest> mail = new MailCallRequest;
        mail->server = htonl(INADDR_LOOPBACK);
        mail->from = "Vesk Monitor <monitor@example.org>";
        mail->to = "admin@example.org";
        mail->subject = "router down";
        mail->body = "The router stopped answering.";
        return mail;
    }

    Outcome send(const RefPtr<MailCallRequest>& mail) {
        Outcome outcome;
        RefPtr<CallReply> reply = state->call(mail, [&outcome](CallReply* done) {
            ++outcome.calls;
            outcome.error = done->error;
            outcome.errorString = text(done->errorString);
        });
        REQUIRE(reply);
        REQUIRE(runUntil([&] { return outcome.calls > 0; }));
        return outcome;
    }
};

bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

}  // namespace

TEST_CASE("aiosmtpd: a mail with two Cc entries arrives with its envelope, headers and body") {
    SmtpFixture f;
    RefPtr<MailCallRequest> mail = f.request();
    mail->cc.push_back("Ops <ops@example.org>");
    mail->cc.push_back("noc@example.org");
    Outcome outcome = f.send(mail);
    CHECK(outcome.error == 0);
    CHECK(outcome.errorString.empty());
    std::string message = f.server.message(1);
    CHECK(message.rfind("FROM monitor@example.org\nTO admin@example.org\nTO ops@example.org\nTO noc@example.org\n\n",
              0) == 0);
    CHECK(contains(message, "\r\nFrom: Vesk Monitor <monitor@example.org>\r\nSubject: router down\r\n"
                            "To: admin@example.org\r\nCc: Ops <ops@example.org>, noc@example.org\r\n\r\n"
                            "The router stopped answering.\r\n"));
    CHECK(contains(message, "Date: "));
}

TEST_CASE("aiosmtpd: lines starting with a dot arrive as written, the first body line included") {
    SmtpFixture f;
    RefPtr<MailCallRequest> mail = f.request();
    mail->body = ".first\n.\n..two\r\nlast";
    Outcome outcome = f.send(mail);
    CHECK(outcome.error == 0);
    CHECK(contains(f.server.message(1), "\r\n\r\n.first\r\n.\r\n..two\r\nlast\r\n"));
}

TEST_CASE("aiosmtpd: multi-line and code-only replies are read; a refused recipient fails with 5") {
    SmtpFixture f;
    RefPtr<MailCallRequest> mail = f.request();
    mail->to = "multiline@example.org";
    mail->cc.push_back("bare@example.org");
    Outcome outcome = f.send(mail);
    CHECK(outcome.error == 0);
    CHECK(contains(f.server.message(1), "TO multiline@example.org\nTO bare@example.org\n"));

    RefPtr<MailCallRequest> refused = f.request();
    refused->cc.push_back("refused@example.org");
    Outcome failure = f.send(refused);
    CHECK(failure.error == 5);
    CHECK(failure.errorString == "invalid TO address");
    CHECK(f.server.message(2).empty());
}

TEST_CASE("aiosmtpd: a header value with a line break is refused and nothing arrives") {
    SmtpFixture f;
    RefPtr<MailCallRequest> mail = f.request();
    mail->subject = "hi\r\nBcc: evil@example.org";
    Outcome outcome = f.send(mail);
    CHECK(outcome.error == 6);
    CHECK(outcome.errorString == "invalid BODY");
    CHECK(f.server.message(1).empty());
}

TEST_CASE("A server port nobody listens on gives 1 connection problem") {
    SmtpFixture f;
    f.server.stop();
    Outcome outcome = f.send(f.request());
    CHECK(outcome.error == 1);
    CHECK(outcome.errorString == "connection problem");
}
