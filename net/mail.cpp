#include "net/mail.h"

#include "base/calltracer.h"
#include "base/formatstring.h"
#include "base/ipaddress.h"
#include "base/log.h"

namespace {

const char* const lineEnd = "\r\n";
const uint32_t unreadableCode = 0xFFFFFFFFu;

bool hasLineBreak(const string& text) {
    return text.find('\r') != string::npos || text.find('\n') != string::npos;
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

}  // namespace

string mailErrorText(uint32_t code) {
    switch (code) {
    case MAIL_CONNECTION: return "connection problem";
    case MAIL_NOT_READY: return "SMTP server not ready";
    case MAIL_PROTOCOL: return "error talking to server";
    case MAIL_BAD_FROM: return "invalid FROM address";
    case MAIL_BAD_TO: return "invalid TO address";
    case MAIL_BAD_BODY: return "invalid BODY";
    case MAIL_MISSING: return "something is missing";
    case MAIL_FILE: return "error handling file";
    case CALL_SUCCESS:
    case CALL_TIMEOUT:
    case CALL_FAILED: return errorText(code);
    default: return "unknown error";
    }
}

string envelopeAddress(const string& address) {
    size_t first = 0;
    size_t last = address.size();
    while (first < last && (address[first] == ' ' || address[first] == '\t'))
        ++first;
    while (last > first && (address[last - 1] == ' ' || address[last - 1] == '\t'))
        --last;
    string trimmed = address.substr(first, last - first);
    size_t open = trimmed.find('<');
    if (open == string::npos)
        return "<" + trimmed + ">";
    size_t close = trimmed.find('>', open);
    if (close == string::npos)
        return trimmed;
    return trimmed.substr(open, close - open + 1);
}

string dotStuffedText(const string& text) {
    string result;
    bool lineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        char character = text[i];
        if (character == '\r' || character == '\n') {
            if (character == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            result += lineEnd;
            lineStart = true;
            continue;
        }
        if (lineStart && character == '.')
            result.push_back('.');
        result.push_back(character);
        lineStart = false;
    }
    result += lineEnd;
    result += ".";
    return result;
}

string formatMailDate(unsigned year, unsigned month, unsigned day, unsigned weekday, unsigned hour, unsigned minute,
    unsigned second, int offsetMinutes) {
    static const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12 || weekday > 6 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 ||
        year > 9999 || offsetMinutes <= -24 * 60 || offsetMinutes >= 24 * 60)
        return string();
    unsigned offset = unsigned(offsetMinutes < 0 ? -offsetMinutes : offsetMinutes);
    return formatString("%s, %02u %s %04u %02u:%02u:%02u %c%02u%02u", weekdays[weekday], day, months[month - 1], year,
        hour, minute, second, offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
}

Mail::Mail(MailHandler* handler, MailCallRequest* request)
    : request(request),
      recipientIndex(0),
      lastCode(0),
      expecting(false),
      expectedCode(0),
      mismatchError(MAIL_PROTOCOL),
      step(0),
      nextStep(1),
      ended(false) {
    debugLog() << "server: " << ipToString(request->server) << ", from: " << request->from
               << ", to: " << request->to << ", subj: " << request->subject << ", text: '" << request->body << "'"
               << endl;
    hostName = handler->hostNameSource ? handler->hostNameSource() : string();
    if (hostName.empty())
        hostName = "vesk";
    if (handler->dateSource)
        date = handler->dateSource();
    connection = handler->streams ? handler->streams() : nullptr;
    if (!connection) {
        failLater(mailErrorText(MAIL_CONNECTION), MAIL_CONNECTION);
        ended = true;
        return;
    }
    // Every text that goes into a command or a header line must stay on
    // its line; nothing is sent when one does not.
    uint32_t refusal = 0;
    if (hasLineBreak(request->from))
        refusal = MAIL_BAD_FROM;
    else if (hasLineBreak(request->to))
        refusal = MAIL_BAD_TO;
    else if (hasLineBreak(request->subject) || hasLineBreak(hostName) || hasLineBreak(date))
        refusal = MAIL_BAD_BODY;
    for (size_t i = 0; refusal == 0 && i < request->cc.size(); ++i) {
        if (hasLineBreak(request->cc[i]))
            refusal = MAIL_BAD_TO;
    }
    if (refusal != 0) {
        debugLog() << "mail refused: line break in " << mailErrorText(refusal) << endl;
        failLater(mailErrorText(refusal), refusal);
        ended = true;
        return;
    }
    connection->open(request->server, handler->serverPort,
        [this](const unsigned char* bytes, size_t count) {
            // The connect report (no bytes) needs no answer: the greeting
            // comes on its own.
            if (count > 0)
                onData(bytes, (unsigned int)count);
        },
        [this]() { fail(MAIL_CONNECTION); });
}

Mail::~Mail() {
    if (connection)
        connection->detach();
}

void Mail::fail(uint32_t code) {
    CallTracer trace("void Mail::fail(unsigned int)");
    if (ended)
        return;
    ended = true;
    expecting = false;
    error = code;
    if (code != 0)
        errorString = mailErrorText(code);
    finish();
}

void Mail::onData(const unsigned char* bytes, unsigned int count) {
    CallTracer trace("void Mail::onData(const unsigned char*, unsigned int)");
    if (ended)
        return;
    // Held: the step may finish the call, whose callback may let it go.
    RefPtr<Mail> self(this);
    lineBuffer.append(reinterpret_cast<const char*>(bytes), count);
    size_t end;
    while (!ended && (end = lineBuffer.find(lineEnd)) != string::npos) {
        string line = lineBuffer.substr(0, end);
        lineBuffer.erase(0, end + 2);
        takeLine(line);
    }
}

bool Mail::takeLine(const string& line) {
    size_t digits = 0;
    while (digits < line.size() && isDigit(line[digits]))
        ++digits;
    if (digits == 3 && line.size() > 3 && line[3] == '-')
        return true;  // a continuation line: the reply goes on
    if (digits == 3 && (line.size() == 3 || line[3] == ' ')) {
        onReply(uint32_t(line[0] - '0') * 100 + uint32_t(line[1] - '0') * 10 + uint32_t(line[2] - '0'));
        return false;
    }
    debugLog() << "invalid line: '" << line << "'" << endl;
    onReply(unreadableCode);
    return false;
}

void Mail::onReply(uint32_t code) {
    if (expecting) {
        expecting = false;
        if (expectedCode != 0 && expectedCode != code) {
            lastCode = code;
            fail(mismatchError);
            return;
        }
    }
    lastCode = code;
    runStep();
}

void Mail::send(const string& line, uint32_t next, uint32_t expected, uint32_t mismatch) {
    expecting = true;
    nextStep = next;
    expectedCode = expected;
    mismatchError = mismatch;
    connection->write(line + lineEnd);
}

void Mail::sendMailFrom() {
    send("MAIL FROM: " + envelopeAddress(request->from), 4, 250, MAIL_BAD_FROM);
}

uint32_t Mail::recipientCount() const {
    return uint32_t(1 + request->cc.size());
}

string Mail::recipient(uint32_t index) const {
    return index == 0 ? request->to : request->cc[index - 1];
}

void Mail::runStep() {
    step = nextStep;
    switch (step) {
    case 1:
        if (lastCode != 220) {
            fail(MAIL_NOT_READY);
            return;
        }
        send("HELO " + hostName, 2, 0, 0);
        return;
    case 2:
        if (lastCode != 250) {
            if (lastCode % 100 == 5) {
                send("EHLO " + hostName, 3, 250, MAIL_PROTOCOL);
                return;
            }
            fail(MAIL_PROTOCOL);
            return;
        }
        step = 3;
        sendMailFrom();
        return;
    case 3:
        sendMailFrom();
        return;
    case 4: {
        string address = envelopeAddress(recipient(recipientIndex));
        ++recipientIndex;
        send("RCPT TO: " + address, recipientIndex < recipientCount() ? 4 : 5, 250, MAIL_BAD_TO);
        return;
    }
    case 5:
        send("DATA", 6, 354, MAIL_MISSING);
        return;
    case 6:
        send(messageText(), 7, 250, MAIL_BAD_BODY);
        return;
    case 7:
        send("QUIT", 8, 0, 0);
        return;
    case 8:
        fail(CALL_SUCCESS);
        return;
    default:
        fail(MAIL_PROTOCOL);
        return;
    }
}

string Mail::messageText() const {
    string text = "Date: " + date + lineEnd;
    text += "From: " + request->from + lineEnd;
    text += "Subject: " + request->subject + lineEnd;
    text += "To: " + request->to + lineEnd;
    if (!request->cc.empty()) {
        text += "Cc: ";
        for (size_t i = 0; i < request->cc.size(); ++i) {
            if (i > 0)
                text += ", ";
            text += request->cc[i];
        }
        text += lineEnd;
    }
    text += lineEnd;
    text += request->body;
    return dotStuffedText(text);
}

MailHandler::MailHandler(const StreamFactory& streams) : streams(streams), serverPort(25) {}

RefPtr<CallReply> MailHandler::call(CallRequest* request) {
    if (!request || request->requestType != CALL_MAIL)
        return nullptr;
    return new Mail(this, static_cast<MailCallRequest*>(request));
}

RefPtr<CallRequest> MailHandler::newRequest() {
    return new MailCallRequest;
}
