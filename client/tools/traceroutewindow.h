#pragma once
// The traceroute window: echo requests to one host with a time-to-live of
// 1, 2, 3 ... up to 255, one at a time, each a ping call on the server, in
// this client or on an agent, and a row for whoever answered each step.
// The trace ends when the host answers, when a step reports the network
// or host unreachable or the probe filtered, after the step with TTL 255,
// or on Stop; a silent step gets its error row and the next TTL is tried.

#include "client/framework/deviceactions.h"
#include "client/tools/probewindow.h"
#include "common/typedmap.h"
#include "net/call.h"

#include <stdint.h>

class PingCallRequest;

class HopRow : public BaseObject {
public:
    uint32_t hop = 0;
    uint32_t host = 0;
    // The time, or the error.
    string text;
};

class TracerouteWindow : public ProbeWindow {
public:
    enum : uint32_t { lastHop = 255, defaultRowLimit = 10000 };

    TracerouteWindow(ClientSession* session, uint32_t address);
    ~TracerouteWindow() override;

    void start() override;
    void stop() override;

    // -1 when idle.
    int32_t currentHop() const { return hop; }
    TypedMap<HopRow>* getRows() const { return rows.get(); }

private:
    void nextStep();
    void onReply(CallReply* reply);
    void addRow(uint32_t address, const string& text);
    void finish();

    RefPtr<PingCallRequest> request;
    RefPtr<TypedMap<HopRow>> rows;
    RefPtr<CallReply> outstanding;
    uint32_t timeout = 10000;
    int32_t hop = -1;
};

// Brings the open traceroute of the address forward, or opens one (which
// starts at once unless the address is 0.0.0.0); an agent in the arguments
// is where its calls run ("From").
void openTracerouteWindow(ClientSession* session, uint32_t address, const ToolRunArgs& args = ToolRunArgs());
