#pragma once
// The traffic monitor ("torch"): one interface of a managed router breaks
// its traffic down into flows by the ticked fields (each value narrowing
// them unless it is "any"); the window starts the torch through the server
// ("Zorvanix Torch" 0x80000001 start, whose reply's "sys-id" is the torch's
// id, 0x80000002 stop), asks for its flows once a second (the router object
// fetch with "stdid" the id) and shows them in a table and, per ticked
// field, six pies and two bar charts.
//
// A Stop before the start reply came stops the torch on the router once its
// id comes, so no torch is left running after its window closes.

#include "base/event.h"
#include "base/message.h"
#include "gui/persistent.h"
#include "refcounted.h"
#include "refptr.h"
#include "text.h"
#include "vector.h"

#include <stddef.h>
#include <stdint.h>

class BarView;
class ButtonBar;
class ButtonBarClick;
class ClientSession;
class Convertor;
class Device;
class GridPane;
class IChoiceView;
class ObjectForm;
class ObjectTable;
class PendingReply;
class PersistentDependence;
class PieView;
class RouterInterfaceChoices;
class StatusBar;
class SubscriptionList;
class TabbedPane;
class Timer;
class TopWindow;
class TorchFlows;
class TorchRequest;

class TorchWindow : public RefCounted, public IPersistent {
public:
    enum : int { buttonStart = 0, buttonStop = 1, buttonClose = 2 };
    enum : uint32_t { commandStart = 0x80000001u, commandStop = 0x80000002u };
    enum : uint32_t { refreshDelay = 1000 };

    // With an interface other than -1 the torch starts at once.
    TorchWindow(ClientSession* session, uint32_t deviceId, uint32_t interfaceId);
    ~TorchWindow() override;

    IBase* getIface(uint32_t number) override;
    // The tab state only.
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    void start(bool forced);
    void stop();

    bool isRunning() const { return running; }
    TorchRequest* getRequest() const { return request.get(); }
    TorchFlows* getFlows() const { return flows.get(); }
    const string& getStatusText() const { return statusText; }
    TopWindow* getFrame() const { return frame.get(); }
    ButtonBar* getButtons() const { return buttons.get(); }
    TabbedPane* getTabs() const { return tabs.get(); }
    TabbedPane* getPiePages() const { return piePages.get(); }
    TabbedPane* getBarPages() const { return barPages.get(); }
    ObjectTable* getTable() const { return table.get(); }
    const vector<RefPtr<PieView>>& getPies() const { return pies; }
    const vector<RefPtr<BarView>>& getBars() const { return bars; }
    // The titles of the chart pages, in their order.
    const vector<string>& getPageTitles() const { return pageTitles; }

private:
    void buildForms(IBase* parent);
    void buildTable();
    void buildCharts();
    void addGrouping(const string& title, size_t labelOffset, Convertor* labels);
    void onStartReply(const Message& reply, uint32_t started);
    void refresh();
    Message requestMessage(uint32_t command);
    void setStatus(const string& text);
    void onButton(ButtonBarClick* click);
    void onDestroyed(IEvent* event);
    void onFocus(IEvent* event);
    void onDeviceChanged(IEvent* event);

    RefPtr<ClientSession> session;
    uint32_t torchType = 0;
    RefPtr<TorchRequest> request;
    RefPtr<TorchFlows> flows;
    RefPtr<RouterInterfaceChoices> interfaces;
    RefPtr<TopWindow> frame;
    RefPtr<SubscriptionList> subscriptions;
    RefPtr<PersistentDependence> persistence;
    RefPtr<ButtonBar> buttons;
    RefPtr<ObjectForm> generalForm;
    RefPtr<ObjectForm> filterForm;
    IChoiceView* deviceChoice = nullptr;
    RefPtr<TabbedPane> tabs;
    RefPtr<ObjectTable> table;
    RefPtr<TabbedPane> piePages;
    RefPtr<TabbedPane> barPages;
    vector<RefPtr<GridPane>> pages;
    vector<RefPtr<PieView>> pies;
    vector<RefPtr<BarView>> bars;
    vector<string> pageTitles;
    RefPtr<StatusBar> status;
    RefPtr<Timer> refreshTimer;
    RefPtr<PendingReply> pendingStart;
    RefPtr<PendingReply> pendingStop;
    uint32_t runs = 0;
    bool running = false;
    bool destroyed = false;
    string statusText;
};

// Brings the device's traffic monitor forward, or opens one.
void openTorch(ClientSession* session, Device* device, uint32_t interfaceId);
