#pragma once
// The ping window: ICMP echo requests to one host at a fixed interval, run
// on the server, in this client or on an agent ("From"), one network call
// per probe, and a row for every answer with the statistics in the status
// line. The session's window tracker keeps one window an address.
//
// Each probe waits for its own time-out (at least a second), not the
// interval, so that fast pings of a slow host are not all timed out; the
// table keeps the newest rows up to its limit (10,000 unless the window's
// remembered "rowLimit" says otherwise), so a day of pings stays bounded.

#include "base/timerslot.h"
#include "client/tools/probestatistics.h"
#include "client/framework/deviceactions.h"
#include "client/tools/probewindow.h"
#include "common/typedmap.h"
#include "net/call.h"

#include <stdint.h>

class PingCallRequest;

// One answer (or failure) of a probe.
class PingRow : public BaseObject {
public:
    uint32_t host = 0;
    string time;
    // The reply's time in ms, by which the Time column sorts; a failure
    // sorts after every reply.
    uint32_t duration = 0xFFFFFFFFu;
    uint32_t size = 0;
    uint32_t ttl = 0;
    string status;
};

class PingWindow : public ProbeWindow {
public:
    enum : uint32_t { defaultRowLimit = 10000, minimumTimeout = 1000 };

    PingWindow(ClientSession* session, uint32_t address);
    ~PingWindow() override;

    void start() override;
    void stop() override;
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    bool isRunning() const { return running; }
    const PingStatistics& getStatistics() const { return statistics; }
    TypedMap<PingRow>* getRows() const { return rows.get(); }
    size_t outstandingCount() const { return outstanding.size(); }

private:
    void sendProbe();
    void onReply(CallReply* reply);
    void addRow(PingRow* row);
    void showStatistics();

    RefPtr<PingCallRequest> request;
    RefPtr<TypedMap<PingRow>> rows;
    TimerSlot intervalTimer;
    vector<RefPtr<CallReply>> outstanding;
    PingStatistics statistics;
    bool running = false;
    uint32_t interval = 1000;
    uint32_t timeout = minimumTimeout;
    uint32_t rowLimit = defaultRowLimit;
};

// Brings the open ping window of the address forward, or opens one (which
// starts at once unless the address is 0.0.0.0); an agent in the arguments
// is where its calls run ("From").
void openPingWindow(ClientSession* session, uint32_t address, const ToolRunArgs& args = ToolRunArgs());
