// The mail handler's ties to the system: a TCP stream of the native I/O
// loop under the dialogue, the host name and the local time with its
// offset from UTC.

#include <winsock2.h>
#include <windows.h>

#include "net/mail.h"

#include "base/log.h"
#include "net/tcpstream.h"

namespace {

class NativeMailStream : public MailStream {
public:
    NativeMailStream() : stream(new TcpStream) {}
    ~NativeMailStream() override { detach(); }

    void open(uint32_t address, uint16_t port, const DataHandler& data, const FailureHandler& failure) override {
        dataHandler = data;
        failureHandler = failure;
        stream->setDataHandler([this](const unsigned char* bytes, size_t count) {
            if (dataHandler) {
                DataHandler handler = dataHandler;
                handler(bytes, count);
            }
        });
        stream->setCloseHandler([this](const string& text) {
            debugLog() << "mail connection: " << text << endl;
            if (failureHandler) {
                FailureHandler handler = failureHandler;
                handler();
            }
        });
        stream->connect(address, port);
    }

    void write(const string& bytes) override { stream->send(bytes.c_str(), bytes.size()); }

    void detach() override {
        dataHandler = nullptr;
        failureHandler = nullptr;
        // The stream copies a handler before calling it, so one may be
        // dropped from inside itself.
        stream->setDataHandler(nullptr);
        stream->setCloseHandler(nullptr);
    }

private:
    RefPtr<TcpStream> stream;
    DataHandler dataHandler;
    FailureHandler failureHandler;
};

string localHostName() {
    char name[256] = {};
    DWORD size = sizeof name;
    if (!GetComputerNameExA(ComputerNameDnsHostname, name, &size))
        return string();
    return string(name, size);
}

string localDate() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    TIME_ZONE_INFORMATION zone;
    DWORD kind = GetTimeZoneInformation(&zone);
    if (kind == TIME_ZONE_ID_INVALID)
        return string();
    // Bias is minutes west of UTC.
    LONG bias = zone.Bias;
    if (kind == TIME_ZONE_ID_DAYLIGHT)
        bias += zone.DaylightBias;
    else if (kind == TIME_ZONE_ID_STANDARD)
        bias += zone.StandardBias;
    return formatMailDate(now.wYear, now.wMonth, now.wDay, now.wDayOfWeek, now.wHour, now.wMinute, now.wSecond,
        int(-bias));
}

MailStream* newNativeMailStream() {
    return new NativeMailStream;
}

}  // namespace

RefPtr<MailHandler> createMailHandler() {
    MailHandler* handler = new MailHandler(&newNativeMailStream);
    handler->setHostNameSource(&localHostName);
    handler->setDateSource(&localDate);
    return handler;
}
