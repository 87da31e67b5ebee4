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
// id comes, so no torch is left running after its window closes
// (client/tools/routerjobwindow.h).

#include "base/event.h"
#include "base/message.h"
#include "base/timerslot.h"
#include "client/tools/routerjobwindow.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

class BarView;
class ClientSession;
class Convertor;
class Device;
class GridPane;
class IChoiceView;
class ObjectForm;
class ObjectTable;
class PieView;
class RouterInterfaceChoices;
class TabbedPane;
class TorchFlows;
class TorchRequest;

class TorchWindow : public RouterJobWindow {
public:
    enum : uint32_t { commandStart = 0x80000001u, commandStop = 0x80000002u };
    enum : uint32_t { refreshDelay = 1000 };

    // With an interface other than -1 the torch starts at once.
    TorchWindow(ClientSession* session, uint32_t deviceId, uint32_t interfaceId);
    ~TorchWindow() override;

    // The tab state only.
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    void start(bool forced);

    TorchRequest* getRequest() const { return request.get(); }
    TorchFlows* getFlows() const { return flows.get(); }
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
    void refresh();
    void onDeviceChanged(IEvent* event);

    void onStartButton() override { start(false); }
    void onStarted(const Message& reply) override;
    Message lateStopMessage(const Message& reply) override;
    void onStopped() override;
    IBase* firstForm() override;

    RefPtr<TorchRequest> request;
    RefPtr<TorchFlows> flows;
    RefPtr<RouterInterfaceChoices> interfaces;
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
    TimerSlot refreshTimer;
};

// Brings the device's traffic monitor forward, or opens one.
void openTorch(ClientSession* session, Device* device, uint32_t interfaceId);
