#pragma once
// The bandwidth test window: the "From" router runs a bandwidth test
// against the "To" router over UDP or TCP, one way or both, with the sizes
// and speeds chosen; the window asks the server to start it, then polls it
// once a second, shows the latest two rates and the run as rate curves.
// Requests go on the "Tool" type: 0x10008 start (its reply's "sys-id" is
// the test's id), 0x10009 poll, 0x1000A stop, each with the request's
// properties.
//
// A Stop before the start reply came stops the test on the router too: the
// stop goes out as soon as the start reply gives the test's id
// (client/tools/routerjobwindow.h).

#include "base/event.h"
#include "base/object.h"
#include "client/tools/btestprogress.h"
#include "client/tools/routerjobwindow.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class BtestRequest;
class ClientSession;
class Device;
class ObjectForm;
class RateChart;
class WindowOwner;

// The two "Rate" rows' object: the latest rates, bits per second.
class BtestRates : public BaseObject {
public:
    uint64_t tx = 0;
    uint64_t rx = 0;
};

class BtestWindow : public RouterJobWindow {
public:
    enum : uint32_t { commandStart = 0x10008, commandPoll = 0x10009, commandStop = 0x1000A };
    enum : uint32_t { pollDelay = 1000 };

    BtestWindow(ClientSession* session, uint32_t fromId, uint32_t toId);
    ~BtestWindow() override;

    // "protocol", "direction", "randomData" and the chart's interval.
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    void start();

    BtestRequest* getRequest() const { return request.get(); }
    BtestRates* getRates() const { return rates.get(); }
    RateChart* getChart() const { return chart.get(); }
    const BtestRun& getRun() const { return run; }

private:
    void onStartButton() override { start(); }
    // A Stop of a running test says so.
    void onStopButton() override;
    void onStarted(const Message& reply) override;
    void onPolled(const Message& reply) override;
    Message lateStopMessage(const Message& reply) override;
    IBase* firstForm() override;

    RefPtr<BtestRequest> request;
    RefPtr<BtestRates> rates;
    RefPtr<ObjectForm> fromForm;
    RefPtr<ObjectForm> toForm;
    RefPtr<ObjectForm> txForm;
    RefPtr<ObjectForm> rxForm;
    RefPtr<RateChart> chart;
    RefPtr<WindowOwner> chartView;
    BtestRun run;
};

// Brings the open bandwidth test of the device forward, or opens one with
// the device as "From" and the given "To" (-1 for none).
void openBtest(ClientSession* session, Device* device, uint32_t toId);
