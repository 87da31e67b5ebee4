#pragma once
// `Mail`: the handler of mail calls sends one plain-text e-mail through an
// SMTP server with a fixed dialogue (greeting, HELO or EHLO, MAIL FROM, one
// RCPT TO per recipient, DATA, QUIT), without authentication or TLS.
//
// The dialogue is pure code over a small byte stream (`MailStream`); the
// Win32 build puts a TCP stream of the native I/O loop under it
// (createMailHandler).
//
// Addresses and header values holding a CR or LF are refused before any
// connection is made, and the message text has every line end made CRLF
// and every line starting with "." doubled, so that nothing the caller
// gives can end the text early or smuggle in a command.

#include "base/function.h"
#include "net/call.h"
#include "net/calltypes.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

// Error codes of mail calls.
enum MailError : uint32_t {
    MAIL_CONNECTION = 1,
    MAIL_NOT_READY = 2,
    MAIL_PROTOCOL = 3,
    MAIL_BAD_FROM = 4,
    MAIL_BAD_TO = 5,
    MAIL_BAD_BODY = 6,
    MAIL_MISSING = 7,
    MAIL_FILE = 8,
};

// The text of a mail error code; the shared texts for 0, 1000 and -1.
string mailErrorText(uint32_t code);

// The address as the envelope carries it: trimmed of blanks; wrapped in
// "<>" when it has no "<"; the part from "<" to ">" when it has both.
string envelopeAddress(const string& address);

// The DATA text: CR, LF and CRLF all become CRLF, a line starting with "."
// gets another one, and the end mark "\r\n." is appended (the command send
// adds the last CRLF).
string dotStuffedText(const string& text);

// "Tue, 03 Mar 2026 14:05:09 +0100": weekday 0 is Sunday, month 1 January;
// the offset is minutes east of UTC. Empty when a field is out of range.
string formatMailDate(unsigned year, unsigned month, unsigned day, unsigned weekday, unsigned hour, unsigned minute,
    unsigned second, int offsetMinutes);

// The byte stream a mail dialogue runs over.
class MailStream : public RefCounted {
public:
    typedef function<void(const unsigned char*, size_t)> DataHandler;
    typedef function<void()> FailureHandler;

    // Connects to the IPv4 address (network order) and port; received bytes
    // and one failure (connect failed or connection lost) come through the
    // handlers, never from inside this call.
    virtual void open(uint32_t address, uint16_t port, const DataHandler& data, const FailureHandler& failure) = 0;
    virtual void write(const string& bytes) = 0;
    // Drops the handlers: nothing more is reported.
    virtual void detach() = 0;
};

class MailHandler;

// One mail being sent: the call's reply and its state.
class Mail : public CallReply {
public:
    Mail(MailHandler* handler, MailCallRequest* request);
    ~Mail() override;

    // Ends the call with the code; 0 is the successful end.
    void fail(uint32_t code);
    // The stream's data.
    void onData(const unsigned char* bytes, unsigned int count);

    // The text sent after DATA, end mark included.
    string messageText() const;

private:
    void send(const string& line, uint32_t nextStep, uint32_t expectedCode, uint32_t mismatchError);
    // One complete line of a reply (without its CRLF); false when the reply
    // ended and its step ran.
    bool takeLine(const string& line);
    void onReply(uint32_t code);
    void runStep();
    void sendMailFrom();
    string recipient(uint32_t index) const;
    uint32_t recipientCount() const;

    RefPtr<MailCallRequest> request;
    RefPtr<MailStream> connection;
    string hostName;
    string date;
    uint32_t recipientIndex;
    string lineBuffer;
    uint32_t lastCode;
    bool expecting;
    uint32_t expectedCode;
    uint32_t mismatchError;
    uint32_t step;
    uint32_t nextStep;
    bool ended;
};

class MailHandler : public CallHandler {
public:
    typedef function<MailStream*()> StreamFactory;

    explicit MailHandler(const StreamFactory& streams);

    RefPtr<CallReply> call(CallRequest* request) override;
    // A MailCallRequest with its defaults.
    RefPtr<CallRequest> newRequest() override;

    // The server port, 25 unless set (tests run a server elsewhere).
    void setPort(uint16_t value) { serverPort = value; }
    uint16_t port() const { return serverPort; }
    // The name given in HELO/EHLO; "vesk" when the source gives none.
    void setHostNameSource(const function<string()>& source) { hostNameSource = source; }
    // The "Date:" header's value; empty when the source gives none.
    void setDateSource(const function<string()>& source) { dateSource = source; }

private:
    friend class Mail;

    StreamFactory streams;
    function<string()> hostNameSource;
    function<string()> dateSource;
    uint16_t serverPort;
};

// A handler over TCP media, with the system's host name and local time
// (Win32 only).
RefPtr<MailHandler> createMailHandler();
