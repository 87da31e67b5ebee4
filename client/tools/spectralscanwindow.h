#pragma once
// The spectral scan window: a wireless interface of a managed router scans
// the radio spectrum; the window asks the server to start the scan, then
// polls back to back (one poll outstanding, 30 s each at most) and shows
// the spectra as a waterfall, a density picture and a graph of the
// current, average and peak levels with the interferers the router
// recognised. Requests go on the "Tool" type: 0x1000C start, 0x1000D poll,
// 0x1000E stop, each with the request's properties.
//
// A Stop before the start reply came stops the scan on the router too: the
// stop goes out when the reply comes (client/tools/routerjobwindow.h).

#include "base/event.h"
#include "base/message.h"
#include "base/object.h"
#include "base/valueset.h"
#include "client/tools/routerjobwindow.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

// The band a scan looks at, as the window offers it.
#define SPECTRAL_SCAN_BAND_VALUES(row) \
    row(ghz2_4, 0, "2.4ghz") row(ghz5, 1, "5ghz") row(currentChannel, 2, "current channel")
VALUE_SET(SpectralScanBand, spectralScanBandChoices, SPECTRAL_SCAN_BAND_VALUES)

class CanvasWindow;
class ClientSession;
class Device;
class DensityPanel;
class IChoiceView;
class ObjectForm;
class RouterInterfaceChoices;
class SpectralScanFeed;
class SpectralScanRequest;
class CursorSpectrum;
class Spectrum;
class TabbedPane;
class WaterfallPanel;

// What the forms show and the settings keep.
class SpectralScanSettings : public BaseObject {
public:
    SpectralScanSettings();

    uint32_t dev;
    uint32_t iface;
    // A SpectralScanBand.
    uint32_t band;
    // {lowest, highest, from, to, step} in Hz.
    vector<double> range24;
    vector<double> range5;
    // Milliseconds.
    uint32_t sampleTime;
    // Seconds.
    uint32_t peakHoldTime;
    uint32_t memoryUsage;
    // MB.
    uint32_t memoryUsageLimit;
};

class SpectralScanWindow : public RouterJobWindow {
public:
    enum : uint32_t { commandStart = 0x1000C, commandPoll = 0x1000D, commandStop = 0x1000E };
    enum : uint32_t { pollTimeout = 30000 };

    // With an interface other than -1 the scan starts at once.
    SpectralScanWindow(ClientSession* session, uint32_t deviceId, uint32_t interfaceId);
    ~SpectralScanWindow() override;

    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    // Unless forced, the forms must validate first.
    void start(bool forced);

    SpectralScanRequest* getRequest() const { return request.get(); }
    SpectralScanSettings* getSettings() const { return settings.get(); }
    SpectralScanFeed* getFeed() const { return feed; }
    CursorSpectrum* getCursorSpectrum() const { return cursor.get(); }
    TabbedPane* getTabs() const { return tabs.get(); }
    // 0 the "All" tab's, 1 the "Waterfall" tab's.
    WaterfallPanel* getWaterfall(int index) const { return waterfalls[index].get(); }
    DensityPanel* getDensity(int index) const { return densities[index].get(); }
    CanvasWindow* getGraph(int index) const { return graphs[index].get(); }
    RouterInterfaceChoices* getInterfaces() const { return interfaces.get(); }

private:
    void onDeviceChanged(IEvent* event);
    void onCursorMoved(IEvent* event);
    // "Spectral Scan" and the router's name.
    string titleText() const;
    void buildForms(IBase* parent);
    void buildViews(IBase* parent);

    void onStartButton() override { start(false); }
    void onStarted(const Message& reply) override;
    void onPolled(const Message& reply) override;
    IBase* firstForm() override;

    RefPtr<SpectralScanRequest> request;
    RefPtr<SpectralScanSettings> settings;
    RefPtr<SpectralScanFeed> feed;
    RefPtr<Spectrum> emptySpectrum;
    RefPtr<CursorSpectrum> cursor;
    RefPtr<RouterInterfaceChoices> interfaces;
    RefPtr<ObjectForm> scanForm;
    // The "Device" row's choice, which lives as long as the form.
    IChoiceView* deviceChoice = nullptr;
    RefPtr<ObjectForm> limitsForm;
    RefPtr<TabbedPane> tabs;
    RefPtr<WaterfallPanel> waterfalls[2];
    RefPtr<DensityPanel> densities[2];
    RefPtr<CanvasWindow> graphs[2];
};

// A new spectral scan window for the device (every call opens another).
void openSpectralScan(ClientSession* session, Device* device, uint32_t interfaceId);
