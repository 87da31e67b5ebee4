#include "gui/win32.h"

#include "client/tools/spectralscanwindow.h"

#include "base/enum.h"
#include "base/log.h"
#include "base/nvmessage.h"
#include "base/numbertext.h"
#include "base/subscriptionlist.h"
#include "client/framework/numberaxislabellayout.h"
#include "client/charts/canvaswindow.h"
#include "client/charts/colorscale.h"
#include "client/charts/densitypanel.h"
#include "client/charts/linechartdrawer.h"
#include "client/charts/linestyle.h"
#include "client/charts/timebanddrawer.h"
#include "client/charts/waterfallpanel.h"
#include "client/framework/formfields.h"
#include "client/framework/objectchoiceview.h"
#include "client/framework/objectform.h"
#include "client/framework/sessionservices.h"
#include "client/framework/splitpane.h"
#include "client/framework/switchview.h"
#include "client/session/clientsession.h"
#include "client/tools/routerobjects.h"
#include "client/tools/spectralscanfeed.h"
#include "client/tools/toolframe.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/filteredenum.h"
#include "common/mirrorregistry.h"
#include "common/objectfilter.h"
#include "common/quantityconvertors.h"
#include "common/routertypes.h"
#include "gui/displaytext.h"
#include "gui/buttonbar.h"
#include "gui/choiceview.h"
#include "gui/dialogkeys.h"
#include "gui/infoview.h"
#include "gui/interfacenumbers.h"
#include "gui/panes.h"
#include "gui/statusbar.h"
#include "gui/tabbedpane.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "core/ostream.h"

namespace {

ColorScale levelColors() {
    ColorScale scale;
    const double levels[] = {-90, -80, -70, -60, -50, -40};
    const uint32_t colors[] = {0xFFFFFFFF, 0xFF4040FF, 0xFF00C0C0, 0xFF40FF40, 0xFFFFFF00, 0xFFFF0000};
    for (size_t i = 0; i < 6; ++i)
        scale.addStop(levels[i], colors[i]);
    return scale;
}

ColorScale densityColors() {
    ColorScale scale;
    const uint32_t colors[] = {0xFFFFFFFF, 0xFF4040FF, 0xFF00C0C0, 0xFF40FF40, 0xFFFFFF00, 0xFFFF0000};
    for (size_t i = 0; i < 6; ++i)
        scale.addStop(double(i * 3), colors[i]);
    return scale;
}

}  // namespace

SpectralScanSettings::SpectralScanSettings()
    : dev(noId), iface(noId), band(uint32_t(SpectralScanBand::ghz5)),
      range24{2182000000.0, 2549000000.0, 2400000000.0, 2500000000.0, 1000000.0},
      range5{4800000000.0, 6000000000.0, 4800000000.0, 6000000000.0, 1000000.0}, sampleTime(10), peakHoldTime(10),
      memoryUsage(0), memoryUsageLimit(100) {}

SpectralScanWindow::SpectralScanWindow(ClientSession* session, uint32_t deviceId, uint32_t interfaceId)
    : RouterJobWindow(session, commandStop), request(new SpectralScanRequest), settings(new SpectralScanSettings),
      feed(new SpectralScanFeed), emptySpectrum(new Spectrum("", "hz", "dbm")) {
    cursor = new CursorSpectrum(emptySpectrum);
    AMirror* tools = session ? getMirror<Tool>(session->registry()) : nullptr;
    setJob(tools ? tools->id : 0, request.get());
    setPolls(commandPoll, 0);
    setPollTimeout(pollTimeout);
    request->dev = deviceId;
    request->iface = interfaceId;
    settings->dev = deviceId;
    settings->iface = interfaceId;
    interfaces = new RouterInterfaceChoices(session, uint32_t(RouterInterfaceType::wireless));

    // Titled for its router from the first, not only once a scan starts.
    createFrame("Spectral Scan");
    frame->getWindow()->setText(titleText());
    RefPtr<BorderPane> top = createBorderPane(frame.get());
    frame->setTop(top.get());
    top->setRight(createButtons(top.get()));
    buildForms(top.get());
    buildViews(frame.get());
    createStatusLine();

    if (WaterfallPanel* all = waterfalls[0].get())
        if (all->waterfall())
            subscriptions->subscribe(all->waterfall()->getCursorEvent(), this, &SpectralScanWindow::onCursorMoved);
    scanForm->load();
    limitsForm->load();
    onDeviceChanged(nullptr);
    showFrame();
    if (interfaceId != BaseObject::noId)
        start(true);
}

string SpectralScanWindow::titleText() const {
    return string("Spectral Scan") + " " + isolatedName(deviceNameOf(session, request->dev));
}

void SpectralScanWindow::buildForms(IBase* parent) {
    AMirror* devices = session ? getMirror<Device>(session->registry()) : nullptr;
    RefPtr<GridPane> grid = createGridPane(parent, GridPaneArgs().gaps(6, 6));
    grid->setColumns(2);
    static_cast<BorderPane*>(parent)->setCenter(grid.get());

    scanForm = createObjectForm(grid.get(), settings.get(), false);
    RefPtr<View> device =
        createObjectChoiceView("Device", &settings->dev, session, devices, RefPtr<IEnum>(routerDevices(session)));
    scanForm->addView(device.get());
    scanForm->addView(createComboView("Interface", &settings->iface, interfaces.get()));
    RefPtr<View> band = createRadioView("Band", &settings->band, RefPtr<IEnum>(getEnum(spectralScanBandChoices)), true);
    scanForm->addView(band.get());
    SwitchView* ranges = scanForm->addChoiceSwitch(band.get());
    ranges->addPage(uint32_t(SpectralScanBand::ghz2_4));
    ranges->addView(createRangeTrackField("Range", &settings->range24,
                                          RefPtr<AxisLabelLayout>(new NumberAxisLabelLayout("hz")),
                                          session));
    ranges->addPage(uint32_t(SpectralScanBand::ghz5));
    ranges->addView(createRangeTrackField("Range", &settings->range5,
                                          RefPtr<AxisLabelLayout>(new NumberAxisLabelLayout("hz")),
                                          session));
    ranges->addPage(uint32_t(SpectralScanBand::currentChannel));
    deviceChoice = queryInterface<IChoiceView>(device);
    if (deviceChoice)
        subscriptions->subscribe(deviceChoice->getChangeEvent(), this, &SpectralScanWindow::onDeviceChanged);

    limitsForm = createObjectForm(grid.get(), settings.get(), false);
    limitsForm->addView(createNumberSelectField("Sample Time", &settings->sampleTime, session, 1, 20, false, {}), "ms");
    limitsForm->addView(createIntervalSelectField("Peak Hold Time", &settings->peakHoldTime, session, 0, 60, false));
    limitsForm->addView(
        createNumberSelectField("Memory Usage Limit", &settings->memoryUsageLimit, session, 1, 4000, false, {}), "MB");
    limitsForm->addView(createInfoView("Memory Usage", &settings->memoryUsage,
                                       RefPtr<Convertor>(createBytesConvertor()), 0, 0));
}

void SpectralScanWindow::buildViews(IBase* parent) {
    FontManager* fonts = getSessionFonts(session);
    tabs = createTabbedPane(parent, false);
    frame->setCenter(tabs.get());
    IWindow* page = tabs->getWindow();

    // The graph: peak, current max and average, the spectrum under the
    // waterfall's cursor, with the interferers as bands.
    auto graph = [&](IBase* graphParent, int index) {
        RefPtr<LineChartDrawer> lines = new LineChartDrawer(session, fonts);
        lines->addSeries(feed->peak(), RefPtr<LineStyle>(new FixedLineStyle(0x000000, 80, 0x323232)));
        lines->addSeries(feed->currentMax(), RefPtr<LineStyle>(new FixedLineStyle(0xFFFFFF, 50, 0xC0C0C0)));
        lines->addSeries(feed->currentAverage(), RefPtr<LineStyle>(new FixedLineStyle(0xDCDCDC, 100, 0xDCDCDC)));
        lines->addSeries(cursor, RefPtr<LineStyle>(new FixedLineStyle(0x2626BF, 100, 0x2626BF)));
        RefPtr<TimeBandDrawer> bands = new TimeBandDrawer(session, fonts, lines);
        bands->addBands(feed->interferers(), RefPtr<LineStyle>(new FixedLineStyle(0xC09B5C, 30, 0xFFFFFF)));
        graphs[index] = make<CanvasWindow>(graphParent, bands,
                                           DrawerCanvasArgs(Point(200, 120)).tabStop().cursorTarget(bands.get()));
        // Its lines change with every spectrum, as the waterfall does.
        graphs[index]->paceRepaints(spectrumRepaintInterval);
    };

    RefPtr<SplitPane> all = createSplitPane(page);
    waterfalls[0] = new WaterfallPanel(session, fonts, all->getWindow());
    RefPtr<SplitPane> lower = createSplitPane(all.get());
    densities[0] = new DensityPanel(session, fonts, lower->getWindow());
    graph(lower.get(), 0);
    all->setSplit(false, 0.6);
    // The density's row of controls is the widest part: it takes the more.
    lower->setSplit(true, 0.6);
    tabs->addTab("All", all->getWindow());

    waterfalls[1] = new WaterfallPanel(session, fonts, page);
    tabs->addTab("Waterfall", contentWindow(waterfalls[1].get()));
    densities[1] = new DensityPanel(session, fonts, page);
    tabs->addTab("Density", contentWindow(densities[1].get()));
    RefPtr<BorderPane> graphPage = createBorderPane(page);
    graph(graphPage.get(), 1);
    if (graphs[1] && graphs[1]->getWindow())
        graphPage->setCenter(graphs[1].get());
    tabs->addTab("Graph", graphPage->getWindow());

    for (RefPtr<WaterfallPanel>& panel : waterfalls)
        if (panel->waterfall())
            panel->waterfall()->setColorScale(levelColors());
    for (RefPtr<DensityPanel>& panel : densities)
        if (panel->density())
            panel->density()->setColorScale(densityColors());
}

SpectralScanWindow::~SpectralScanWindow() {}

void SpectralScanWindow::loadState(const Message& state) {
    settings->band = state.getU32("band", settings->band);
    if (settings->band > uint32_t(SpectralScanBand::currentChannel))
        settings->band = uint32_t(SpectralScanBand::ghz5);
    auto loadRange = [&](vector<double>& range, const char* fromKey, const char* toKey) {
        double from = state.getDouble(fromKey, range[2]);
        double to = state.getDouble(toKey, range[3]);
        // Within the band, in order; otherwise the range stays.
        if (from >= range[0] && to <= range[1] && from < to) {
            range[2] = from;
            range[3] = to;
        }
    };
    loadRange(settings->range24, "range24From", "range24To");
    loadRange(settings->range5, "range5From", "range5To");
    uint32_t limit = state.getU32("memoryUsageLimit", settings->memoryUsageLimit);
    settings->memoryUsageLimit = limit < 1 ? 1 : limit > 4000 ? 4000 : limit;
    uint32_t sample = state.getU32("sampleTime", settings->sampleTime);
    settings->sampleTime = sample < 1 ? 1 : sample > 20 ? 20 : sample;
    uint32_t hold = state.getU32("peakHoldTime", settings->peakHoldTime);
    settings->peakHoldTime = hold > 60 ? 60 : hold;
    scanForm->load();
    limitsForm->load();
    tabs->loadState(state);
}

void SpectralScanWindow::saveState(Message& state) {
    state.setU32("band", settings->band);
    state.setDouble("range24From", settings->range24[2]);
    state.setDouble("range24To", settings->range24[3]);
    state.setDouble("range5From", settings->range5[2]);
    state.setDouble("range5To", settings->range5[3]);
    state.setU32("memoryUsageLimit", settings->memoryUsageLimit);
    state.setU32("sampleTime", settings->sampleTime);
    state.setU32("peakHoldTime", settings->peakHoldTime);
    tabs->saveState(state);
}

void SpectralScanWindow::start(bool forced) {
    if (isDestroyed())
        return;
    RefPtr<SpectralScanWindow> hold(this);
    stop();
    if (!forced && (!scanForm->apply(false) || !limitsForm->apply(false)))
        return;
    feed->begin(settings->peakHoldTime, settings->memoryUsageLimit);
    for (RefPtr<WaterfallPanel>& panel : waterfalls)
        if (panel->waterfall())
            panel->waterfall()->setSource(feed->store());
    for (RefPtr<DensityPanel>& panel : densities)
        if (panel->density())
            panel->density()->setSource(feed->histogram());
    settings->memoryUsage = 0;
    limitsForm->refresh();
    beginRun();
    setStatus(string());
    request->dev = settings->dev;
    request->iface = settings->iface;
    debugLog() << "spectral start " << formatNumber(request->iface, 10) << "\n";
    const vector<double>* range = nullptr;
    if (settings->band == SpectralScanBand::ghz2_4) {
        range = &settings->range24;
        debugLog() << "24G range: ";
    } else if (settings->band == SpectralScanBand::ghz5) {
        range = &settings->range5;
        debugLog() << "5G range: ";
    }
    if (range) {
        request->band = uint32_t(SpectralScanRequestBand::range);
        request->freqFrom = uint32_t((*range)[2] / 1000000);
        request->freqTo = uint32_t((*range)[3] / 1000000);
        debugLog() << formatNumber(request->freqFrom, 10) << "-" << formatNumber(request->freqTo, 10) << "\n";
    } else {
        request->band = uint32_t(SpectralScanRequestBand::currentChannel);
    }
    request->samples = settings->sampleTime * 250;
    frame->getWindow()->setText(titleText());
    sendStart(requestMessage(commandStart));
}

void SpectralScanWindow::onStarted(const Message&) {
    poll();
}

void SpectralScanWindow::onPolled(const Message& reply) {
    RefPtr<ZorvanixMessage> holder = new ZorvanixMessage;
    holder->load(reply, 1);
    nv::message message(holder->msg.begin(), holder->msg.size());
    vector<nv::message> records = message.getMessageArray(spectrumArrayKey);
    for (const nv::message& each : records) {
        SpectrumRecord record;
        if (!each.valid() || !readSpectrumRecord(each, record))
            continue;
        SpectralScanFeed::Outcome outcome = feed->add(record);
        if (outcome.storeStarted)
            for (RefPtr<WaterfallPanel>& panel : waterfalls)
                panel->setScale(outcome.scale);
    }
    uint64_t usage = feed->memoryUsage();
    settings->memoryUsage = usage > UINT32_MAX ? UINT32_MAX : uint32_t(usage);
    if (!isDestroyed())
        limitsForm->refresh();
}

IBase* SpectralScanWindow::firstForm() {
    return scanForm.get();
}

void SpectralScanWindow::onDeviceChanged(IEvent*) {
    interfaces->setDevice(deviceChoice ? deviceChoice->getValue() : settings->dev);
}

void SpectralScanWindow::onCursorMoved(IEvent*) {
    WaterfallPanel* all = waterfalls[0].get();
    double time = all && all->waterfall() ? all->waterfall()->getCursorTime() : 0;
    RefPtr<ChartData> target = emptySpectrum.get();
    if (time != 0) {
        SpectrumStore* store = feed->store();
        store->find(time, 0);
        TimedSpectrum found = store->getNext();
        if (found.spectrum)
            target = found.spectrum;
    }
    cursor->setTarget(target);
}

void openSpectralScan(ClientSession* session, Device* device, uint32_t interfaceId) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (!windows || !device)
        return;
    RefPtr<SpectralScanWindow> window = new SpectralScanWindow(session, device->id, interfaceId);
    windows->addWindow(window.get(), "spectral scan", int(device->id), 0);
}
