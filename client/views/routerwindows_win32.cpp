#include "gui/win32.h"

#include "client/views/routerwindows.h"

#include "base/addressconvertors.h"
#include "base/callbacklist.h"
#include "base/convertor.h"
#include "base/enum.h"
#include "base/listaccessor.h"
#include "base/objectinterface.h"
#include "base/subscriptionlist.h"
#include "base/textconvertors.h"
#include "client/framework/addressactionview.h"
#include "client/framework/captionview.h"
#include "client/framework/convertorviews.h"
#include "client/framework/deviceactions.h"
#include "client/framework/devicelookup.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/routernames.h"
#include "client/views/devicewindow.h"
#include "client/views/routerpanel.h"
#include "client/views/rowcells.h"
#include "common/choiceconvertors.h"
#include "common/devicetypes.h"
#include "common/routertypes.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/fieldview.h"
#include "gui/formpane.h"
#include "gui/infoview.h"
#include "gui/menu.h"
#include "gui/multiview.h"
#include "gui/optview.h"
#include "gui/table.h"
#include "gui/topwindow.h"

// The signal strength table's rows: (rate, strength) items of their own,
// made again from the registration on every reload.
class SignalRows : public IEnum {
public:
    class Row : public BaseObject {
    public:
        Row(uint32_t id, const SignalStrengthRow& values)
            : BaseObject(id, string()), rate(values.rate), strength(values.strength) {}
        uint32_t rate;
        uint32_t strength;
    };

    SignalRows() { CallbackList::create(listeners); }
    void set(const vector<SignalStrengthRow>& values) {
        rows.clear();
        for (size_t index = 0; index < values.size(); ++index)
            rows.push_back(new Row(uint32_t(index), values[index]));
        RefPtr<CallbackList> held = listeners;
        held->emit(ListChange::reset, nullptr);
    }
    size_t size() const { return rows.size(); }
    BaseObject* get(uint32_t id) override { return id < rows.size() ? rows[id].get() : nullptr; }
    BaseObject* next(BaseObject* item) override {
        if (!item)
            return rows.empty() ? nullptr : rows[0].get();
        uint32_t following = item->getId() + 1;
        return following < rows.size() ? rows[following].get() : nullptr;
    }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return listeners->connect(callback); }

private:
    vector<RefPtr<Row>> rows;
    RefPtr<CallbackList> listeners;
};

namespace {

const uint32_t unbounded = 0xFFFFFFFFu;

RefPtr<View> nameInfo(const char* caption, const uint32_t* member, IEnum* names) {
    RefPtr<Convertor> convertor = createSelectionConvertor(names);
    return createInfoView(caption, member, convertor.get(), 100, 1);
}

RefPtr<View> pairInfo(const char* caption, const uint32_t* transmit, const uint32_t* receive, const char* between) {
    RefPtr<View> first = createNumberInfoView(caption, transmit, 10);
    RefPtr<View> second = createNumberInfoView("", receive, 10);
    return createPairView(first.get(), second.get(), between);
}

RefPtr<View> textPairInfo(const char* caption, const string* transmit, const string* receive) {
    RefPtr<View> first = createTextInfoView(caption, transmit);
    RefPtr<View> second = createTextInfoView("", receive);
    return createPairView(first.get(), second.get(), "/");
}

// A queue's limit or priority: any number.
RefPtr<View> limit(const char* caption, uint32_t* member) {
    return createNumberFieldView(caption, member, 10, 0, unbounded);
}

RefPtr<IBase> fileWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    ZorvanixRouterWindow* window = new ZorvanixRouterWindow(session, owner, mirror, objects, false);
    window->setReadOnly();
    ZorvanixFile* file = workingRow<ZorvanixFile>(window);
    window->addMemberViews({
        {createTextInfoView("Name", &file->name), memberOffset(&BaseObject::name)},
        {nameInfo("Type", &file->type, getEnum(routerFileTypeChoices)), memberOffset(&ZorvanixFile::type)},
        {createNumberInfoView("Size", &file->size, 10), memberOffset(&ZorvanixFile::size), "b"},
        {createDateInfoView("Creation Time", &file->time, session), memberOffset(&ZorvanixFile::time)},
    });
    window->load();
    return window;
}

RefPtr<IBase> interfaceWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    ZorvanixRouterWindow* window = new ZorvanixRouterWindow(session, owner, mirror, objects, false);
    typedef ZorvanixInterface R;
    R* row = workingRow<R>(window);
    window->addMemberViews({
        {createTextFieldView("Name", &row->name, 0, 255), memberOffset(&BaseObject::name)},
        {nameInfo("Type", &row->type, getEnum(routerInterfaceTypeChoices)), memberOffset(&R::type)},
        {createNumberFieldView("MTU", &row->mtu, 10, 64, 65535), memberOffset(&R::mtu)},
    });
    window->load();
    return window;
}

class QueueWindow : public ZorvanixRouterWindow {
public:
    QueueWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects)
        : ZorvanixRouterWindow(session, owner, mirror, objects, true) {
        typedef ZorvanixSimpleQueue Q;
        Q* row = workingRow<Q>(this);
        ObjectForm* form = getForm();
        form->addPage("General", 1);
        addMemberViews({
            {createTextFieldView("Name", &row->name, 0, 255), memberOffset(&BaseObject::name)},
            {createTextFieldView("Comment", &row->comment, 0, 255), memberOffset(&Q::comment)},
            {createNetworkListView("Target", &row->srcs), memberOffset(&Q::srcs)},
            {limit("Rx Limit Max", &row->limitOutMax), memberOffset(&Q::limitOutMax)},
            {limit("Tx Limit Max", &row->limitInMax), memberOffset(&Q::limitInMax)},
            {limit("Total Limit Max", &row->limitTotalMax), memberOffset(&Q::limitTotalMax)},
            {limit("Rx Limit", &row->limitOut), memberOffset(&Q::limitOut)},
            {limit("Tx Limit", &row->limitIn), memberOffset(&Q::limitIn)},
            {limit("Total Limit", &row->limitTotal), memberOffset(&Q::limitTotal)},
        });
        form->addPage("Advanced", 1);
        RefPtr<ListAccessor> texts = createStringListAccessor();
        RefPtr<Convertor> mark = createTextConvertor(1, 255);
        addMemberViews({
            {createMultiTextView("Packet Marks", &row->flows, texts.get(), mark.get(), 0, 30), memberOffset(&Q::flows)},
            {createComboView("Direction", &row->direction, getEnum(queueDirectionChoices)),
             memberOffset(&Q::direction)},
            {limit("Priority", &row->priority), memberOffset(&Q::priority)},
            {createNetworkFieldView("Destination", &row->dst, AddressArgs().zeroAllowed()),
             memberOffset(&Q::dst)},
        });
        load();
    }
};

RefPtr<IBase> queueWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    return new QueueWindow(session, owner, mirror, objects);
}

class IpWindow : public ZorvanixRouterWindow {
public:
    IpWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects)
        : ZorvanixRouterWindow(session, owner, mirror, objects, false) {
        typedef ZorvanixIP R;
        R* row = workingRow<R>(this);
        if (row->dynamic) {
            setReadOnly();
            addMemberViews({
                {createNetworkInfoView("Address", &row->address), memberOffset(&R::address)},
                {createIpInfoView("Network", &row->prefix), memberOffset(&R::prefix)},
                {createIpInfoView("Broadcast", &row->broad), memberOffset(&R::broad)},
                {nameInfo("Interface", &row->configuredDevice, interfaces()), memberOffset(&R::configuredDevice)},
            });
        } else {
            addMemberViews({
                {createNetworkFieldView("Address", &row->address), memberOffset(&R::address)},
                {createAddressActionView("Network", &row->prefix, session, true), memberOffset(&R::prefix)},
                {createAddressActionView("Broadcast", &row->broad, session, true), memberOffset(&R::broad)},
                {createComboView("Interface", &row->configuredDevice, interfaces(), ComboViewArgs().sortedByName()),
                 memberOffset(&R::configuredDevice)},
            });
        }
        load();
    }
};

RefPtr<IBase> ipWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    return new IpWindow(session, owner, mirror, objects);
}

class ArpWindow : public ZorvanixRouterWindow {
public:
    ArpWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects)
        : ZorvanixRouterWindow(session, owner, mirror, objects, false) {
        typedef ZorvanixArp R;
        R* row = workingRow<R>(this);
        if (row->dynamic) {
            setReadOnly();
            addMemberViews({
                {createReadOnlyAddressActionView("IP", &row->ip, session), memberOffset(&R::ip)},
                {createPhysAddressInfoView("MAC", &row->mac), memberOffset(&R::mac)},
                {nameInfo("Interface", &row->dev, interfaces()), memberOffset(&R::dev)},
            });
        } else {
            addMemberViews({
                {createAddressActionView("IP", &row->ip, session, true), memberOffset(&R::ip)},
                {createMacFieldView("MAC", &row->mac), memberOffset(&R::mac)},
                {createComboView("Interface", &row->dev, interfaces(), ComboViewArgs().sortedByName()), memberOffset(&R::dev)},
            });
        }
        load();
    }
};

RefPtr<IBase> arpWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    return new ArpWindow(session, owner, mirror, objects);
}

class RouteWindow : public ZorvanixRouterWindow {
public:
    RouteWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects)
        : ZorvanixRouterWindow(session, owner, mirror, objects, false) {
        typedef ZorvanixRoute R;
        R* row = workingRow<R>(this);
        addMemberView(createNetworkFieldView("Destination", &row->dst, AddressArgs().zeroAllowed()),
                      memberOffset(&R::dst));
        RefPtr<ListAccessor> addresses = createU32ListAccessor();
        addMemberView(createMultiView("Gateway", &row->gw, addresses.get(),
                                      [session](const string& name, void* element) -> RefPtr<View> {
                                          return createAddressActionView(name, static_cast<uint32_t*>(element),
                                                                         session, true);
                                      },
                                      0, 30),
                      memberOffset(&R::gw));
        addOptionalMemberView(&row->checkGwSet, memberOffset(&R::checkGwSet),
                              createComboView("Check Gateway", &row->checkGw, getEnum(checkGatewayKindChoices)),
                              {memberOffset(&R::checkGw)});
        addOptionalMemberView(&row->distanceSet, memberOffset(&R::distanceSet),
                              createNumberFieldView("Distance", &row->distance, 10, 0, unbounded),
                              {memberOffset(&R::distance)});
        addMemberViews({
            {createNumberFieldView("Scope", &row->scope, 10, 0, 255), memberOffset(&R::scope)},
            {createNumberFieldView("Target Scope", &row->targetScope, 10, 0, 255), memberOffset(&R::targetScope)},
        });
        addOptionalMemberView(&row->routingMarkSet, memberOffset(&R::routingMarkSet),
                              createTextFieldView("Routing Mark", &row->routingMark, 0, 255),
                              {memberOffset(&R::routingMark)});
        addOptionalMemberView(&row->prefSrcSet, memberOffset(&R::prefSrcSet),
                              createAddressActionView("Pref. Source", &row->prefSrc, session, true),
                              {memberOffset(&R::prefSrc)});
        addMemberView(createComboListView("Interface", &row->devs, interfaces(), 0, 30), memberOffset(&R::devs));
        load();
    }
};

RefPtr<IBase> routeWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    return new RouteWindow(session, owner, mirror, objects);
}

RefPtr<IBase> neighborWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    return new ZorvanixNeighborWindow(session, owner, mirror, objects);
}

RefPtr<IBase> registrationWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    return new ZorvanixRegistrationWindow(session, owner, mirror, objects);
}

const struct {
    const char* type;
    EditorFactory factory;
} routerWindows[] = {
    {"Zorvanix File", &fileWindow},
    {"Zorvanix Interface", &interfaceWindow},
    {"Zorvanix Simple Queue", &queueWindow},
    {"Zorvanix IP", &ipWindow},
    {"Zorvanix Neighbor", &neighborWindow},
    {"Zorvanix Wireless Registration", &registrationWindow},
    {"Zorvanix Arp", &arpWindow},
    {"Zorvanix Route", &routeWindow},
};

}  // namespace

ZorvanixRouterWindow::ZorvanixRouterWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects,
                                           bool tabbed)
    : ObjectWindow(owner, ObjectWindowArgs(mirror, session->confirmer(), objects).tabbed(tabbed)), session(session) {
    setTracker(session->windowSettings());
}

IEnum* ZorvanixRouterWindow::interfaces() {
    if (!interfaceNames) {
        uint32_t device = static_cast<ZorvanixObject*>(getEdit()->getWorkingCopy())->deviceID;
        interfaceNames = getDeviceInterfaceEnum(session.get(), device, BaseObject::noId);
    }
    return interfaceNames.get();
}

ZorvanixNeighborWindow::ZorvanixNeighborWindow(ClientSession* session, IBase* owner, AMirror* mirror,
                                               ObjectArray* objects)
    : ZorvanixRouterWindow(session, owner, mirror, objects, false), buttonSubscriptions(createSubscriptionList()) {
    setReadOnly();
    typedef ZorvanixNeighbor R;
    R* row = workingRow<R>(this);
    ButtonBar* bar = getButtons();
    bar->addItem(buttonTools, "Tools", nullptr, nullptr, "");
    bar->setItemDropDown(buttonTools, true);
    buttonSubscriptions->subscribe(bar->getClickEvent(buttonTools), this, &ZorvanixNeighborWindow::onButton);
    addMemberViews({
        {createReadOnlyAddressActionView("IP", &row->ip, session), memberOffset(&R::ip)},
        {createPhysAddressInfoView("MAC", &row->mac), memberOffset(&R::mac)},
        {createTextInfoView("Identity", &row->identity), memberOffset(&R::identity)},
        {createTextInfoView("Version", &row->version), memberOffset(&R::version)},
        {createTextInfoView("Platform", &row->platform), memberOffset(&R::platform)},
        {nameInfo("Interface", &row->dev, interfaces()), memberOffset(&R::dev)},
    });
    load();
}

ZorvanixNeighborWindow::~ZorvanixNeighborWindow() {
    buttonSubscriptions = nullptr;
    shownMenu = nullptr;
    toolsMenu = nullptr;
}

void ZorvanixNeighborWindow::onButton(ButtonBarClick* click) {
    showToolsMenu(click->getPoint());
}

void ZorvanixNeighborWindow::showToolsMenu(Point screen) {
    toolsMenu = createDeviceToolsMenu(getSession(), nullptr);
    shownMenu = nullptr;
    shownMenu = showPopupMenu(toolsMenu, listenerOf(this, &ZorvanixNeighborWindow::onToolChosen), screen, 0);
}

void ZorvanixNeighborWindow::onToolChosen(MenuChoice* choice) {
    RefPtr<ZorvanixNeighborWindow> self(this);
    shownMenu = nullptr;
    int id = choice ? choice->getId() : 0;
    if (id > 0)
        runTool(uint32_t(id));
}

void ZorvanixNeighborWindow::runTool(uint32_t toolId) {
    SessionWindows* windows = getSession()->windows();
    DeviceActions* actions = windows ? windows->deviceActions() : nullptr;
    if (!actions)
        return;
    ZorvanixNeighbor* row = workingRow<ZorvanixNeighbor>(this);
    RefPtr<Device> device = findOrMakeDeviceByAddress(getSession(), row->ip);
    if (device)
        actions->runTool(getSession(), device.get(), toolId, ToolRunArgs().over(getTopWindow()->getWindow()));
}

ZorvanixRegistrationWindow::ZorvanixRegistrationWindow(ClientSession* session, IBase* owner, AMirror* mirror,
                                                       ObjectArray* objects)
    : ZorvanixRouterWindow(session, owner, mirror, objects, true), signals(new SignalRows) {
    setReadOnly();
    typedef ZorvanixWirelessRegistration R;
    R* row = workingRow<R>(this);
    ObjectForm* form = getForm();
    form->addPage("General", 1);
    addMemberViews({
        {createTextInfoView("Radio Name", &row->radioName), memberOffset(&R::radioName)},
        {createTextInfoView("Comment", &row->comment), memberOffset(&R::comment)},
        {createPhysAddressInfoView("MAC Address", &row->addr), memberOffset(&R::addr)},
        {nameInfo("Interface", &row->iface, interfaces()), memberOffset(&R::iface)},
        {createTimeInfoView("Uptime", &row->uptime, 1), memberOffset(&R::uptime)},
        {createNumberInfoView("Ack. Timeout", &row->ackTimeout, 10), memberOffset(&R::ackTimeout), "us"},
        {createTextInfoView("Zorvanix Version", &row->zorvanixVersion), memberOffset(&R::zorvanixVersion)},
        {createNumberInfoView("AP Tx Limit", &row->rxLimit, 10), memberOffset(&R::rxLimit)},
        {createNumberInfoView("Client Tx Limit", &row->txLimit, 10), memberOffset(&R::txLimit)},
        {createIpInfoView("Last IP", &row->lastIP), memberOffset(&R::lastIP)},
        {createFlagView("AP", &row->ap), memberOffset(&R::ap)},
        {createFlagView("WDS", &row->wds), memberOffset(&R::wds)},
    });

    form->addPage("Signal", 1);
    addMemberViews({
        {createNumberInfoView("Last Activity", &row->lastActivity, 10), memberOffset(&R::lastActivity), "s"},
        {signedInfoView("Signal Strength", &row->signal), memberOffset(&R::signal), "dBm"},
        {signedInfoView("Tx Signal Strength", &row->txSignal), memberOffset(&R::txSignal), "dBm"},
        {signedInfoView("Signal To Noise", &row->signalToNoise), memberOffset(&R::signalToNoise), "dB"},
        {pairInfo("Tx/Rx CCQ", &row->txCCQ, &row->rxCCQ, "/"), memberOffset(&R::txCCQ), "%"},
    });
    if (FormPane* pane = form->getFormPane()) {
        RefPtr<Table> table = createTable(pane);
        RefPtr<Convertor> rates = createSelectionConvertor(getEnum(wirelessRateChoices));
        table->addColumn(createMemberCell(uint32_t(memberOffset(&SignalRows::Row::rate)), rates.get()),
                         "Rate", ColumnArgs(45));
        table->addColumn(createBarCell(uint32_t(memberOffset(&SignalRows::Row::strength)), 1, 0, 100), "Strength",
                         ColumnArgs(120));
        table->setSource(signals.get());
        IWindowOwner* widget = table.get();
        RefPtr<View> caption = createCaptionView("Signal Strengths", widget);
        form->addView(caption.get());
        form->addWidget(widget);
    }

    form->addPage("Quilmar", 1);
    addMemberViews({
        {nameInfo("Framing Mode", &row->framingMode, getEnum(framingModeChoices)), memberOffset(&R::framingMode)},
        {createNumberInfoView("Framing Limit", &row->framingLimit, 10), memberOffset(&R::framingLimit)},
        {createNumberInfoView("Framing Current Size", &row->frameSize, 10), memberOffset(&R::frameSize)},
        {createFlagView("Quilmar", &row->quilmar), memberOffset(&R::quilmar)},
    });

    form->addPage("Statistics", 1);
    addMemberViews({
        {textPairInfo("Tx/Rx Rate", &row->txRate, &row->rxRate), memberOffset(&R::txRate)},
        {pairInfo("Tx/Rx Packets", &row->txPackets, &row->rxPackets, "/"), memberOffset(&R::txPackets)},
        {pairInfo("Tx/Rx Bytes", &row->txBytes, &row->rxBytes, "/"), memberOffset(&R::txBytes)},
        {pairInfo("Tx/Rx Frames", &row->txFrames, &row->rxFrames, "/"), memberOffset(&R::txFrames)},
        {pairInfo("Tx/Rx Frame Bytes", &row->txFrameBytes, &row->rxFrameBytes, "/"), memberOffset(&R::txFrameBytes)},
        {pairInfo("Tx/Rx Hw Frames", &row->txHwFrames, &row->rxHwFrames, "/"), memberOffset(&R::txHwFrames)},
        {pairInfo("Tx/Rx Hw. Frame Bytes", &row->txHwFrameBytes, &row->rxHwFrameBytes, "/"),
         memberOffset(&R::txHwFrameBytes)},
    });
    load();
    fillSignals();
}

ZorvanixRegistrationWindow::~ZorvanixRegistrationWindow() {
    signals = nullptr;
}

size_t ZorvanixRegistrationWindow::signalRowCount() const {
    return signals ? signals->size() : 0;
}

void ZorvanixRegistrationWindow::objectChanged(BaseObject*) {
    fillSignals();
}

void ZorvanixRegistrationWindow::fillSignals() {
    // The object as the server last sent it: the rows are not the user's.
    ObjectArray* objects = getEdit()->getObjects();
    BaseObject* shown = objects->size() ? objects->at(0) : getEdit()->getWorkingCopy();
    signals->set(signalStrengthRows(static_cast<ZorvanixWirelessRegistration*>(shown)->signalStrengths));
}

void registerRouterWindows() {
    for (const auto& each : routerWindows)
        registerObjectEditor(each.type, each.factory);
}

void unregisterRouterWindows() {
    for (const auto& each : routerWindows)
        registerObjectEditor(each.type, nullptr);
}
