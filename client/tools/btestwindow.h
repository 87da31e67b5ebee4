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
// stop goes out as soon as the start reply gives the test's id.

#include "base/event.h"
#include "base/object.h"
#include "client/tools/btestprogress.h"
#include "gui/persistent.h"
#include "refcounted.h"
#include "refptr.h"
#include "text.h"

#include <stdint.h>

class BtestRequest;
class ButtonBar;
class ButtonBarClick;
class ClientSession;
class Device;
class ObjectForm;
class PendingReply;
class PersistentDependence;
class RateChart;
class StatusBar;
class SubscriptionList;
class Timer;
class TopWindow;
class WindowOwner;

// The two "Rate" rows' object: the latest rates, bits per second.
class BtestRates : public BaseObject {
public:
    uint64_t tx = 0;
    uint64_t rx = 0;
};

class BtestWindow : public RefCounted, public IPersistent {
public:
    // The buttons (client/tools/toolframe.h).
    enum : int { buttonStart = 0, buttonStop = 1, buttonClose = 2 };
    enum : uint32_t { commandStart = 0x10008, commandPoll = 0x10009, commandStop = 0x1000A };
    enum : uint32_t { pollDelay = 1000 };

    BtestWindow(ClientSession* session, uint32_t fromId, uint32_t toId);
    ~BtestWindow() override;

    IBase* getIface(uint32_t number) override;
    // "protocol", "direction", "randomData" and the chart's interval.
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    void start();
    void stop();

    bool isRunning() const { return running; }
    BtestRequest* getRequest() const { return request.get(); }
    BtestRates* getRates() const { return rates.get(); }
    RateChart* getChart() const { return chart.get(); }
    const BtestRun& getRun() const { return run; }
    const string& getStatusText() const { return statusText; }
    TopWindow* getFrame() const { return frame.get(); }
    ButtonBar* getButtons() const { return buttons.get(); }
    ObjectForm* getFromForm() const { return fromForm.get(); }
    ObjectForm* getToForm() const { return toForm.get(); }

private:
    void onStartReply(const Message& reply, uint32_t started);
    void poll();
    void onPollReply(const Message& reply);
    void sendStop();
    Message requestMessage(uint32_t command);
    void setStatus(const string& text);
    void onButton(ButtonBarClick* click);
    void onDestroyed(IEvent* event);
    void onFocus(IEvent* event);

    RefPtr<ClientSession> session;
    uint32_t toolType = 0;
    RefPtr<BtestRequest> request;
    RefPtr<BtestRates> rates;
    RefPtr<TopWindow> frame;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<PersistentDependence> persistence;
    RefPtr<ButtonBar> buttons;
    RefPtr<ObjectForm> fromForm;
    RefPtr<ObjectForm> toForm;
    RefPtr<ObjectForm> txForm;
    RefPtr<ObjectForm> rxForm;
    RefPtr<RateChart> chart;
    RefPtr<WindowOwner> chartView;
    RefPtr<StatusBar> status;
    RefPtr<Timer> pollTimer;
    RefPtr<PendingReply> pendingStart;
    RefPtr<PendingReply> pendingPoll;
    // Counts the starts, so that a start reply knows whether it is the
    // current run's.
    uint32_t runs = 0;
    BtestRun run;
    bool running = false;
    bool destroyed = false;
    string statusText;
};

// Brings the open bandwidth test of the device forward, or opens one with
// the device as "From" and the given "To" (-1 for none).
void openBtest(ClientSession* session, Device* device, uint32_t toId);
