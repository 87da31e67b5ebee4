#include "gui/win32.h"

#include "client/tools/torchwindow.h"

#include "base/addressconvertors.h"
#include "base/enum.h"
#include "base/numberconvertors.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "client/charts/pieview.h"
#include "client/framework/clientcells.h"
#include "client/framework/formfields.h"
#include "client/framework/objectchoiceview.h"
#include "client/framework/objectform.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionservices.h"
#include "client/session/clientsession.h"
#include "client/tools/routerobjects.h"
#include "client/tools/toolframe.h"
#include "client/tools/torchflows.h"
#include "common/amirror.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/filteredenum.h"
#include "common/mirrorregistry.h"
#include "common/objectfilter.h"
#include "common/quantityconvertors.h"
#include "common/routertypes.h"
#include "gui/displaytext.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/choiceview.h"
#include "gui/dialogkeys.h"
#include "gui/fieldview.h"
#include "gui/groupbox.h"
#include "gui/interfacenumbers.h"
#include "gui/panes.h"
#include "gui/statusbar.h"
#include "gui/tabbedpane.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "net/ethernettypes.h"
#include "net/ipprotocolnames.h"
#include "net/pendingreply.h"
#include "net/portnames.h"

namespace {

// Numbers of no name shown empty when 0.
const MapEntry zeroEmpty[] = {{0, ""}, {0, nullptr}};

RefPtr<Convertor> plainNumbers(uint32_t maximum) {
    return createEnumNumberConvertor(RefPtr<IEnum>(getEnum(zeroEmpty)), 10, 0, maximum);
}

struct Filter {
    const char* caption;
    bool TorchRequest::*ticked;
    uint32_t TorchRequest::*value;
    IEnum* (*names)();
    uint32_t any;
    uint32_t maximum;
};

const Filter filters[] = {
    {"Eth Protocol", &TorchRequest::hasEthProto, &TorchRequest::ethProto, &ethernetTypeNames, 3, 0xFFFF},
    {"Vlan ID", &TorchRequest::hasVlan, &TorchRequest::vlan, nullptr, 0xFFFF, 4095},
    {"IP Protocol", &TorchRequest::hasIpProto, &TorchRequest::ipProto, &ipProtocolNames, 256, 255},
    {"Src Address", &TorchRequest::hasSrcAddr, nullptr, nullptr, 0, 0},
    {"Dst Address", &TorchRequest::hasDstAddr, nullptr, nullptr, 0, 0},
    {"Port", &TorchRequest::hasPort, &TorchRequest::port, &portNames, 0, 0xFFFF},
    {"Dscp", &TorchRequest::hasDscp, &TorchRequest::dscp, nullptr, 255, 63},
    {"Cpu", &TorchRequest::hasCpu, &TorchRequest::cpu, nullptr, 0xFFFFFFFFu, 0xFFFFFFFFu},
};

}  // namespace

TorchWindow::TorchWindow(ClientSession* session, uint32_t deviceId, uint32_t interfaceId)
    : RouterJobWindow(session, commandStop), request(new TorchRequest) {
    AMirror* torches = session ? getMirror<ZorvanixTorch>(session->registry()) : nullptr;
    setJob(torches ? torches->id : 0, request.get());
    flows = new TorchFlows(torches);
    interfaces = new RouterInterfaceChoices(session, BaseObject::noId);
    request->dev = deviceId;
    request->iface = interfaceId;
    // The breakdown the window starts with; the values are "any".
    request->hasEthProto = request->hasIpProto = request->hasVlan = true;
    request->hasSrcAddr = request->hasDstAddr = request->hasPort = true;
    request->freezeFrameInterval = 10;

    createFrame("Torch");
    RefPtr<BorderPane> top = createBorderPane(frame.get());
    frame->setTop(top.get());
    top->setRight(createButtons(top.get()));
    buildForms(top.get());

    tabs = createTabbedPane(frame.get(), false);
    frame->setCenter(tabs.get());
    buildTable();
    piePages = createTabbedPane(tabs->getWindow(), false);
    tabs->addTab("Pie", piePages->getWindow());
    barPages = createTabbedPane(tabs->getWindow(), false);
    tabs->addTab("Bar", barPages->getWindow());
    createStatusLine();

    generalForm->load();
    filterForm->load();
    onDeviceChanged(nullptr);
    showFrame();
    if (interfaceId != BaseObject::noId)
        start(true);
}

void TorchWindow::buildForms(IBase* parent) {
    AMirror* devices = session ? getMirror<Device>(session->registry()) : nullptr;
    RefPtr<GridPane> grid = createGridPane(parent, GridPaneArgs().gaps(6, 6));
    grid->setColumns(2);
    static_cast<BorderPane*>(parent)->setCenter(grid.get());

    RefPtr<TitledPane> general = createTitledPane(grid.get(), "General");
    generalForm = createObjectForm(general.get(), request.get(), false);
    RefPtr<View> from =
        createObjectChoiceView("From", &request->dev, session, devices, RefPtr<IEnum>(routerDevices(session)));
    generalForm->addView(from.get());
    deviceChoice = queryInterface<IChoiceView>(from);
    if (deviceChoice)
        subscriptions->subscribe(deviceChoice->getChangeEvent(), this, &TorchWindow::onDeviceChanged);
    generalForm->addView(createComboView("Interface", &request->iface, interfaces.get()));
    generalForm->addView(createIntervalSelectField("Average", &request->freezeFrameInterval, session, 1, 60, false));

    RefPtr<TitledPane> filter = createTitledPane(grid.get(), "Filter");
    filterForm = createObjectForm(filter.get(), request.get(), false);
    for (const Filter& row : filters) {
        RefPtr<View> value;
        if (!row.value) {
            AddressRange TorchRequest::*member = row.ticked == &TorchRequest::hasSrcAddr ? &TorchRequest::srcAddr
                                                                                            : &TorchRequest::dstAddr;
            value = createNetworkFieldView(row.caption, &(request.get()->*member), AddressArgs().zeroAllowed());
        } else {
            RefPtr<IEnum> names = row.names ? row.names() : getEmptyEnum();
            RefPtr<IEnum> choices = prependEnumItem(names, int32_t(row.any), "any");
            RefPtr<Convertor> convertor = createEnumNumberConvertor(choices, 10, 0, row.maximum);
            value = createEditComboView(row.caption, &(request.get()->*row.value), convertor, choices);
        }
        filterForm->addOptionalView(&(request.get()->*row.ticked), value.get(), nullptr);
    }
}

void TorchWindow::buildTable() {
    table = new ObjectTable(tabs->getWindow(), session, flows.get(), "Torch");
    RefPtr<Convertor> ethernet = createEnumNumberConvertor(RefPtr<IEnum>(ethernetTypeNames()), 10, 0, 0xFFFF);
    RefPtr<Convertor> protocols = createEnumNumberConvertor(
        RefPtr<IEnum>(prependEnumItem(RefPtr<IEnum>(ipProtocolNames()), 0, "")), 10, 0, 255);
    RefPtr<Convertor> ports = createEnumNumberConvertor(RefPtr<IEnum>(portNames()), 10, 0, 0xFFFF);
    RefPtr<Convertor> bitrate = createBitrateConvertor();
    RefPtr<Convertor> number = createNumberConvertor();
    auto column = [&](size_t offset, const RefPtr<Convertor>& convertor, const char* title, int width) {
        table->addColumn(createMemberCell(uint32_t(offset), convertor), title, ColumnArgs(width));
    };
    column(memberOffset(&ZorvanixTorch::ethProto), ethernet, "Eth Proto", 50);
    column(memberOffset(&ZorvanixTorch::ipProto), protocols, "IP Proto", 40);
    column(memberOffset(&ZorvanixTorch::vlan), RefPtr<Convertor>(plainNumbers(0xFFFF)), "Vlan ID", 40);
    table->addColumn(createIpAddressCell(uint32_t(memberOffset(&ZorvanixTorch::src)), session), "Src Address",
                     ColumnArgs(90));
    column(memberOffset(&ZorvanixTorch::sport), ports, "Src Port", 85);
    table->addColumn(createIpAddressCell(uint32_t(memberOffset(&ZorvanixTorch::dst)), session), "Dst Address",
                     ColumnArgs(90));
    column(memberOffset(&ZorvanixTorch::dport), ports, "Dst Port", 85);
    column(memberOffset(&ZorvanixTorch::dscp), RefPtr<Convertor>(plainNumbers(0xFF)), "Dscp", 40);
    column(memberOffset(&ZorvanixTorch::cpu), RefPtr<Convertor>(plainNumbers(0xFFFFFFFFu)), "Cpu", 40);
    column(memberOffset(&ZorvanixTorch::txBytes), bitrate, "Tx Bps", 55);
    column(memberOffset(&ZorvanixTorch::rxBytes), bitrate, "Rx Bps", 55);
    column(memberOffset(&ZorvanixTorch::txPackets), number, "Tx Pps", 55);
    column(memberOffset(&ZorvanixTorch::rxPackets), number, "Rx Pps", 55);
    table->addAddressMember(memberOffset(&ZorvanixTorch::src));
    table->addAddressMember(memberOffset(&ZorvanixTorch::dst));
    tabs->addTab("Table", table->getBody()->getWindow());
}

void TorchWindow::buildCharts() {
    piePages->removeAll();
    barPages->removeAll();
    for (RefPtr<GridPane>& page : pages)
        if (IWindow* window = page->getWindow())
            window->destroy();
    pages.clear();
    pies.clear();
    bars.clear();
    pageTitles.clear();
    RefPtr<Convertor> ethernet = createEnumNumberConvertor(RefPtr<IEnum>(ethernetTypeNames()), 16, 0, 0xFFFF);
    RefPtr<Convertor> protocols = createEnumNumberConvertor(RefPtr<IEnum>(ipProtocolNames()), 10, 0, 255);
    RefPtr<Convertor> decimal = createNumberConvertor();
    RefPtr<Convertor> address = createIpAddressConvertor(true);
    RefPtr<Convertor> ports = createEnumNumberConvertor(RefPtr<IEnum>(portNames()), 10, 0, 0xFFFF);
    if (request->hasEthProto)
        addGrouping("Eth Protocol", memberOffset(&ZorvanixTorch::ethProto), ethernet);
    if (request->hasIpProto)
        addGrouping("Ip Protocol", memberOffset(&ZorvanixTorch::ipProto), protocols);
    if (request->hasVlan)
        addGrouping("Vlan ID", memberOffset(&ZorvanixTorch::vlan), decimal);
    if (request->hasSrcAddr)
        addGrouping("Src Address", memberOffset(&ZorvanixTorch::src), address);
    if (request->hasPort)
        addGrouping("Src Port", memberOffset(&ZorvanixTorch::sport), ports);
    if (request->hasDstAddr)
        addGrouping("Dst Address", memberOffset(&ZorvanixTorch::dst), address);
    if (request->hasPort)
        addGrouping("Dst Port", memberOffset(&ZorvanixTorch::dport), ports);
    if (request->hasDscp)
        addGrouping("Dscp", memberOffset(&ZorvanixTorch::dscp), decimal);
    if (request->hasCpu)
        addGrouping("Cpu", memberOffset(&ZorvanixTorch::cpu), decimal);
    tabs->setActive(0);
}

void TorchWindow::addGrouping(const string& title, size_t labelOffset, Convertor* labels) {
    FontManager* fonts = getSessionFonts(session);
    size_t bytes = memberOffset(&TorchFlow::chartBytes);
    size_t packets = memberOffset(&TorchFlow::chartPackets);
    size_t rxBytes = memberOffset(&ZorvanixTorch::rxBytes);
    size_t txBytes = memberOffset(&ZorvanixTorch::txBytes);
    size_t rxPackets = memberOffset(&ZorvanixTorch::rxPackets);
    size_t txPackets = memberOffset(&ZorvanixTorch::txPackets);

    RefPtr<GridPane> piePage = createGridPane(piePages->getWindow());
    piePage->setColumns(3);
    const struct {
        size_t value;
        const char* title;
    } slices[] = {{bytes, "Total Bytes"}, {rxBytes, "Rx Bytes"}, {txBytes, "Tx Bytes"},
                  {packets, "Total Packets"}, {rxPackets, "Rx Packets"}, {txPackets, "Tx Packets"}};
    for (const auto& slice : slices) {
        RefPtr<PieView> pie = make<PieView>(session, fonts, piePage.get());
        pie->setSource(slice.value, labelOffset, labels);
        pie->setTitle(slice.title);
        pies.push_back(pie);
    }
    piePages->addTab(title.c_str(), piePage->getWindow());
    pages.push_back(piePage);

    RefPtr<GridPane> barPage = createGridPane(barPages->getWindow());
    barPage->setColumns(1);
    const struct {
        const char* title;
        size_t total;
        size_t rx;
        size_t tx;
    } series[] = {{"Bytes", bytes, rxBytes, txBytes}, {"Packets", packets, rxPackets, txPackets}};
    for (const auto& each : series) {
        RefPtr<BarView> bar = make<BarView>(session, fonts, barPage.get());
        bar->setLabelSource(labelOffset, labels);
        bar->setTitle(each.title);
        bar->addSeries(each.total, "Total", 0x808080);
        bar->addSeries(each.rx, "Rx", 0x0000FF);
        bar->addSeries(each.tx, "Tx", 0xFF0000);
        bars.push_back(bar);
    }
    barPages->addTab(title.c_str(), barPage->getWindow());
    pages.push_back(barPage);
    pageTitles.push_back(title);
}

TorchWindow::~TorchWindow() {
}

void TorchWindow::loadState(const Message& state) {
    tabs->loadState(state);
}

void TorchWindow::saveState(Message& state) {
    tabs->saveState(state);
}

void TorchWindow::start(bool forced) {
    if (isDestroyed())
        return;
    RefPtr<TorchWindow> hold(this);
    stop();
    if (!forced && (!generalForm->apply(false) || !filterForm->apply(false)))
        return;
    beginRun();
    setStatus(string());
    frame->getWindow()->setText(string("Torch") + " " + isolatedName(deviceNameOf(session, request->dev)));
    request->id = BaseObject::noId;
    sendStart(requestMessage(commandStart));
    buildCharts();
}

Message TorchWindow::lateStopMessage(const Message& reply) {
    // The torch is known by the id its start reply gave.
    return requestMessageWithId(commandStop, reply.getU32("sys-id", BaseObject::noId));
}

void TorchWindow::onStarted(const Message& reply) {
    request->id = reply.getU32("sys-id", BaseObject::noId);
    flows->bind(request->dev, request->id);
    for (RefPtr<PieView>& pie : pies)
        pie->setObjects(flows.get());
    for (RefPtr<BarView>& bar : bars)
        bar->setObjects(flows.get());
    refresh();
}

void TorchWindow::refresh() {
    if (!isRunning())
        return;
    AMirror* torches = session ? getMirror<ZorvanixTorch>(session->registry()) : nullptr;
    requestZorvanixObjects(session, torches, request->dev, 5, 0, request->id);
    flows->prune();
    refreshTimer.start(refreshDelay, [this] {
        RefPtr<TorchWindow> hold(this);
        refresh();
    });
}

void TorchWindow::onStopped() {
    refreshTimer.stop();
}

IBase* TorchWindow::firstForm() {
    return generalForm.get();
}

void TorchWindow::onDeviceChanged(IEvent*) {
    interfaces->setDevice(deviceChoice ? deviceChoice->getValue() : request->dev);
}

void openTorch(ClientSession* session, Device* device, uint32_t interfaceId) {
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (!windows || !device)
        return;
    if (windows->activate("torch", int(device->id), true))
        return;
    RefPtr<TorchWindow> window = new TorchWindow(session, device->id, interfaceId);
    windows->addWindow(window.get(), "torch", int(device->id), 0);
}
