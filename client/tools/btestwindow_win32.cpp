#include "gui/win32.h"

#include "client/tools/btestwindow.h"

#include "base/enum.h"
#include "base/functionlistener.h"
#include "base/membercallback.h"
#include "base/numberconvertors.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "client/framework/captionview.h"
#include "client/framework/drawcontext.h"
#include "client/framework/formfields.h"
#include "client/framework/objectchoiceview.h"
#include "client/framework/objectform.h"
#include "client/session/clientsession.h"
#include "client/tools/ratechart.h"
#include "client/tools/speedconvertor.h"
#include "client/tools/toolframe.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/filteredenum.h"
#include "common/mirrorregistry.h"
#include "common/objectfilter.h"
#include "common/quantityconvertors.h"
#include "common/routertypes.h"
#include "gui/displaytext.h"
#include "gui/buttonbar.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/dc.h"
#include "gui/dialogkeys.h"
#include "gui/infoview.h"
#include "gui/inputwindowowner.h"
#include "gui/panes.h"
#include "gui/statusbar.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

namespace {

// The directions in the order of their rows (a shared choice list would
// sort them by number).
IEnum* directionChoices() {
    FixedItemsEnum* choices = new FixedItemsEnum;
    for (const MapEntry* row = btestDirectionChoices; row->name; ++row)
        choices->add(new BaseObject(uint32_t(row->id), row->name));
    return choices;
}

const char* const sizePresets[] = {"64", "256", "512", "1024", "1500", "64-512", "64-1500", "1024-1500", nullptr};

// The chart in a window of its own, painted whole.
class ChartView : public InputWindowOwner {
public:
    explicit ChartView(RateChart* chart) : InputWindowOwner(true), chart(chart), drawing(new Drawing(chart)) {}
    bool create(IBase* parent) {
        window = createCanvasWindow(parent, this,
                                    CanvasWindowArgs(WS_CHILD | WS_VISIBLE).exStyle(WS_EX_STATICEDGE).arrowCursor());
        return window != nullptr;
    }
    void onPaint(HDC given) override {
        RefPtr<IWindow> target = window;
        if (!target)
            return;
        RefPtr<DC> dc = createPaintOrPrintDC(target, given);
        if (dc)
            drawing->paintTo(*dc, target->getClientRect().size());
    }
    Point getPreferredSize(int, int) override { return Point(400, 160); }

private:
    class Drawing : public DrawContext {
    public:
        explicit Drawing(RateChart* chart) : chart(chart) {}
        void draw(cairo_t* cr, const Point& size) override { chart->draw(cr, size); }

    private:
        RefPtr<RateChart> chart;
    };

    RefPtr<RateChart> chart;
    RefPtr<Drawing> drawing;
};

RefPtr<IEnum> routerChoices(ClientSession* session) {
    return prependEnumItem(RefPtr<IEnum>(routerDevices(session)), -1, "none");
}

// The first router that is not `from`, the test's other end until the user
// picks one; -1 when there is none.
uint32_t otherRouter(ClientSession* session, uint32_t from) {
    RefPtr<IEnum> routers = routerDevices(session);
    for (BaseObject* router = routers->next(nullptr); router; router = routers->next(router))
        if (router->getId() != from)
            return router->getId();
    return BaseObject::noId;
}

}  // namespace

BtestWindow::BtestWindow(ClientSession* session, uint32_t fromId, uint32_t toId)
    : RouterJobWindow(session, commandStop), request(new BtestRequest), rates(new BtestRates),
      chart(new RateChart) {
    AMirror* tools = session ? getMirror<Tool>(session->registry()) : nullptr;
    setJob(tools ? tools->id : 0, request.get());
    setPolls(commandPoll, pollDelay);
    AMirror* devices = session ? getMirror<Device>(session->registry()) : nullptr;
    request->devFromID = fromId;
    request->devToID = toId == BaseObject::noId ? otherRouter(session, fromId) : toId;

    createFrame("Bandwidth Test");
    frame->setRight(createButtons(frame.get()));
    createStatusLine();
    RefPtr<BorderPane> body = createBorderPane(frame.get());
    body->setMargins(Rect(2, 2, 2, 2));
    frame->setCenter(body.get());

    RefPtr<GridPane> top = createGridPane(body.get(), GridPaneArgs().gaps(6, 6));
    top->setColumns(2);
    body->setTop(top.get());
    RefPtr<Convertor> sizes = createRangeConvertor(10, 28, 65535);
    RefPtr<IEnum> sizeChoices = getEnum(sizePresets);
    vector<uint32_t> speeds = {0, 64000, 128000, 256000, 512000, 1000000, 2000000, 5000000, 10000000,
                               20000000, 50000000, 100000000};
    RefPtr<Convertor> speed = createSpeedConvertor();
    RefPtr<IEnum> protocolChoices = getEnum(btestProtocolChoices);
    RefPtr<IEnum> directions = directionChoices();

    fromForm = createObjectForm(top.get(), request.get(), false);
    fromForm->addView(createCaptionView("From", nullptr));
    fromForm->addView(createObjectChoiceView("Device", &request->devFromID, session, devices,
                                             RefPtr<IEnum>(routerChoices(session))));
    fromForm->addView(createEditComboView("Tx Size", &request->txSizeFrom, sizes, sizeChoices));
    fromForm->addView(createConvertorSelectField("Tx Speed", &request->txSpeed, session, speed, false, speeds));
    fromForm->addView(createCaptionView("", nullptr));
    fromForm->addView(createRadioView("Protocol", &request->type, protocolChoices, true));
    fromForm->addView(createRadioView("Direction", &request->direction, directions, true));

    toForm = createObjectForm(top.get(), request.get(), false);
    toForm->addView(createCaptionView("To", nullptr));
    toForm->addView(createObjectChoiceView("Device", &request->devToID, session, devices,
                                           RefPtr<IEnum>(routerChoices(session))));
    toForm->addView(createEditComboView("Tx Size", &request->rxSizeFrom, sizes, sizeChoices));
    toForm->addView(createConvertorSelectField("Tx Speed", &request->rxSpeed, session, speed, false, speeds));
    toForm->addView(createCaptionView("", nullptr));
    toForm->addView(createCheckView("Random Data", &request->randomData));

    RefPtr<ChartView> view = new ChartView(chart.get());
    if (view->create(body.get()))
        body->setCenter(view.get());
    chartView = view;

    RefPtr<GridPane> bottom = createGridPane(body.get(), GridPaneArgs().gaps(6, 6));
    bottom->setColumns(2);
    body->setBottom(bottom.get());
    RefPtr<Convertor> bitrate = createBitrate64Convertor();
    txForm = createObjectForm(bottom.get(), rates.get(), false);
    txForm->addView(createInfoView("Rate", &rates->tx, bitrate, 0, false));
    rxForm = createObjectForm(bottom.get(), rates.get(), false);
    rxForm->addView(createInfoView("Rate", &rates->rx, bitrate, 0, false));

    for (ObjectForm* form : {fromForm.get(), toForm.get(), txForm.get(), rxForm.get()})
        form->load();
    showFrame();
}

BtestWindow::~BtestWindow() {}

void BtestWindow::loadState(const Message& state) {
    request->type = state.getU32("protocol", request->type);
    request->direction = state.getU32("direction", request->direction);
    request->randomData = state.getBool("randomData", request->randomData);
    fromForm->load();
    toForm->load();
}

void BtestWindow::saveState(Message& state) {
    state.setU32("protocol", request->type);
    state.setU32("direction", request->direction);
    state.setBool("randomData", request->randomData);
}

void BtestWindow::start() {
    if (isRunning() || isDestroyed())
        return;
    RefPtr<BtestWindow> hold(this);
    if (!fromForm->apply(false) || !toForm->apply(false))
        return;
    // A test runs between two routers.
    if (request->devFromID == BaseObject::noId || request->devToID == BaseObject::noId) {
        setStatus(request->devFromID == BaseObject::noId ? "choose the router to test from"
                                                         : "choose the router to test against");
        return;
    }
    beginRun();
    uint32_t seconds = 0;
    uint32_t milliseconds = 0;
    AMirror* configs = session ? getMirror<Config>(session->registry()) : nullptr;
    if (Config* config = configs ? static_cast<Config*>(configs->next(nullptr)) : nullptr)
        config->getServerTime(seconds, milliseconds);
    run.begin(seconds);
    frame->getWindow()->setText(string("Bandwidth Test") + " " +
                                isolatedName(deviceNameOf(session, request->devFromID)) + " - " +
                                isolatedName(deviceNameOf(session, request->devToID)));
    request->id = BaseObject::noId;
    sendStart(requestMessage(commandStart));
    chart->addGap();
}

Message BtestWindow::lateStopMessage(const Message& reply) {
    // The test is known by the id its start reply gave.
    return requestMessageWithId(commandStop, reply.getU32("sys-id", 0));
}

void BtestWindow::onStarted(const Message& reply) {
    request->id = reply.getU32("sys-id", 0);
    poll();
}

void BtestWindow::onPolled(const Message& reply) {
    RefPtr<BtestInfo> info = new BtestInfo;
    info->load(reply, 1);
    setStatus(btestStatusText(info->status));
    if (!btestGoesOn(info->status)) {
        stop();
        return;
    }
    if (!info->txCurrent.empty())
        rates->tx = info->txCurrent.back();
    if (!info->rxCurrent.empty())
        rates->rx = info->rxCurrent.back();
    txForm->refresh();
    rxForm->refresh();
    RefPtr<RateChart> curves = chart;
    run.add(info->txCurrent, info->rxCurrent, [curves](double time, double value) { curves->tx().add(time, value); },
            [curves](double time, double value) { curves->rx().add(time, value); });
    if (chartView && chartView->getWindow())
        chartView->getWindow()->invalidate(false);
}

void BtestWindow::onStopButton() {
    if (isRunning())
        setStatus("stopped");
    stop();
}

IBase* BtestWindow::firstForm() {
    return fromForm.get();
}

void openBtest(ClientSession* session, Device* device, uint32_t toId) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (!windows || !device)
        return;
    if (windows->activate("btest", int(device->id), true))
        return;
    RefPtr<BtestWindow> window = new BtestWindow(session, device->id, toId);
    windows->addWindow(window.get(), "btest", int(device->id), 0);
    if (device->id != BaseObject::noId && toId != BaseObject::noId)
        window->start();
}
