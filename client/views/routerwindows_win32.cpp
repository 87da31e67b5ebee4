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
    RefCounted* subscribe(const EnumCallback& callback) override { return listeners->connect(callback); }

private:
    vector<RefPtr<Row>> rows;
    RefPtr<CallbackList> listeners;
};

namespace {

const uint32_t noId = 0xFFFFFFFFu;
const uint32_t unbounded = 0xFFFFFFFFu;

View* nameInfo(const char* caption, const uint32_t* member, IEnum* names) {
    RefPtr<Convertor> convertor = createSelectionConvertor(names);
    return createInfoView(caption, member, convertor.get(), 100, 1);
}

View* signedInfo(const char* caption, const uint32_t* member) {
    return createIntegerInfoView(caption, reinterpret_cast<const int32_t*>(member));
}

View* pairInfo(const char* caption, const uint32_t* transmit, const uint32_t* receive, const char* between) {
    RefPtr<View> first = createNumberInfoView(caption, transmit, 10);
    RefPtr<View> second = createNumberInfoView("", receive, 10);
    return createPairView(first.get(), second.get(), between);
}

View* textPairInfo(const char* caption, const string* transmit, const string* receive) {
    RefPtr<View> first = createTextInfoView(caption, transmit);
    RefPtr<View> second = createTextInfoView("", receive);
    return createPairView(first.get(), second.get(), "/");
}

template <class T>
T* working(ObjectWindow* window) {
    return static_cast<T*>(window->getEdit()->getWorkingCopy());
}

IBase* fileWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    ZorvanixRouterWindow* window = new ZorvanixRouterWindow(session, owner, mirror, objects, false);
    window->setReadOnly();
    ZorvanixFile* file = working<ZorvanixFile>(window);
    window->addMemberView(createTextInfoView("Name", &file->name), memberOffset(&BaseObject::name));
    window->addMemberView(nameInfo("Type", &file->type, getEnum(routerFileTypes)), memberOffset(&ZorvanixFile::type));
    window->addMemberView(createNumberInfoView("Size", &file->size, 10), memberOffset(&ZorvanixFile::size), "b");
    window->addMemberView(createDateInfoView("Creation Time", &file->time, session),
                          memberOffset(&ZorvanixFile::time));
    window->load();
    return window;
}

IBase* interfaceWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    ZorvanixRouterWindow* window = new ZorvanixRouterWindow(session, owner, mirror, objects, false);
    ZorvanixInterface* row = working<ZorvanixInterface>(window);
    window->addMemberView(createTextFieldView("Name", &row->name, 0, 255), memberOffset(&BaseObject::name));
    window->addMemberView(nameInfo("Type", &row->type, getEnum(routerInterfaceTypes)),
                          memberOffset(&ZorvanixInterface::type));
    window->addMemberView(createNumberFieldView("MTU", &row->mtu, 10, 64, 65535), memberOffset(&ZorvanixInterface::mtu));
    window->load();
    return window;
}

class QueueWindow : public ZorvanixRouterWindow {
public:
    QueueWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects)
        : ZorvanixRouterWindow(session, owner, mirror, objects, true) {
        typedef ZorvanixSimpleQueue Q;
        Q* row = working<Q>(this);
        ObjectForm* form = getForm();
        form->addPage("General", 1);
        addMemberView(createTextFieldView("Name", &row->name, 0, 255), memberOffset(&BaseObject::name));
        addMemberView(createTextFieldView("Comment", &row->comment, 0, 255), memberOffset(&Q::comment));
        addMemberView(createNetworkListView("Target", &row->srcs), memberOffset(&Q::srcs));
        const struct {
            const char* caption;
            uint32_t* member;
            size_t offset;
        } limits[] = {
            {"Rx Limit Max", &row->limitOutMax, memberOffset(&Q::limitOutMax)},
            {"Tx Limit Max", &row->limitInMax, memberOffset(&Q::limitInMax)},
            {"Total Limit Max", &row->limitTotalMax, memberOffset(&Q::limitTotalMax)},
            {"Rx Limit", &row->limitOut, memberOffset(&Q::limitOut)},
            {"Tx Limit", &row->limitIn, memberOffset(&Q::limitIn)},
            {"Total Limit", &row->limitTotal, memberOffset(&Q::limitTotal)},
        };
        for (const auto& limit : limits)
            addMemberView(createNumberFieldView(limit.caption, limit.member, 10, 0, unbounded), limit.offset);
        form->addPage("Advanced", 1);
        RefPtr<ListAccessor> texts = createStringListAccessor();
        RefPtr<Convertor> mark = createTextConvertor(1, 255);
        addMemberView(createMultiTextView("Packet Marks", &row->flows, texts.get(), mark.get(), 0, 30),
                      memberOffset(&Q::flows));
        addMemberView(createComboView("Direction", &row->direction, getEnum(queueDirections), false),
                      memberOffset(&Q::direction));
        addMemberView(createNumberFieldView("Priority", &row->priority, 10, 0, unbounded), memberOffset(&Q::priority));
        addMemberView(createNetworkFieldView("Destination", &row->dst, true, false), memberOffset(&Q::dst));
        load();
    }
};

IBase* queueWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    return new QueueWindow(session, owner, mirror, objects);
}

class IpWindow : public ZorvanixRouterWindow {
public:
    IpWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects)
        : ZorvanixRouterWindow(session, owner, mirror, objects, false) {
        ZorvanixIP* row = working<ZorvanixIP>(this);
        if (row->dynamic) {
            setReadOnly();
            addMemberView(createNetworkInfoView("Address", &row->address), memberOffset(&ZorvanixIP::address));
            addMemberView(createIpInfoView("Network", &row->prefix), memberOffset(&ZorvanixIP::prefix));
            addMemberView(createIpInfoView("Broadcast", &row->broad), memberOffset(&ZorvanixIP::broad));
            addMemberView(nameInfo("Interface", &row->configuredDevice, interfaces()),
                          memberOffset(&ZorvanixIP::configuredDevice));
        } else {
            addMemberView(createNetworkFieldView("Address", &row->address, false, false),
                          memberOffset(&ZorvanixIP::address));
            addMemberView(createAddressActionView("Network", &row->prefix, session, true),
                          memberOffset(&ZorvanixIP::prefix));
            addMemberView(createAddressActionView("Broadcast", &row->broad, session, true),
                          memberOffset(&ZorvanixIP::broad));
            addMemberView(createComboView("Interface", &row->configuredDevice, interfaces(), true),
                          memberOffset(&ZorvanixIP::configuredDevice));
        }
        load();
    }
};

IBase* ipWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    return new IpWindow(session, owner, mirror, objects);
}

class ArpWindow : public ZorvanixRouterWindow {
public:
    ArpWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects)
        : ZorvanixRouterWindow(session, owner, mirror, objects, false) {
        ZorvanixArp* row = working<ZorvanixArp>(this);
        if (row->dynamic) {
            setReadOnly();
            addMemberView(createReadOnlyAddressActionView("IP", &row->ip, session), memberOffset(&ZorvanixArp::ip));
            addMemberView(createPhysAddressInfoView("MAC", &row->mac), memberOffset(&ZorvanixArp::mac));
            addMemberView(nameInfo("Interface", &row->dev, interfaces()), memberOffset(&ZorvanixArp::dev));
        } else {
            addMemberView(createAddressActionView("IP", &row->ip, session, true), memberOffset(&ZorvanixArp::ip));
            addMemberView(createMacFieldView("MAC", &row->mac), memberOffset(&ZorvanixArp::mac));
            addMemberView(createComboView("Interface", &row->dev, interfaces(), true), memberOffset(&ZorvanixArp::dev));
        }
        load();
    }
};

IBase* arpWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    return new ArpWindow(session, owner, mirror, objects);
}

class RouteWindow : public ZorvanixRouterWindow {
public:
    RouteWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects)
        : ZorvanixRouterWindow(session, owner, mirror, objects, false) {
        typedef ZorvanixRoute R;
        R* row = working<R>(this);
        addMemberView(createNetworkFieldView("Destination", &row->dst, true, false), memberOffset(&R::dst));
        RefPtr<ListAccessor> addresses = createU32ListAccessor();
        addMemberView(createMultiView("Gateway", &row->gw, addresses.get(),
                                      [session](const string& name, void* element) -> View* {
                                          return createAddressActionView(name, static_cast<uint32_t*>(element),
                                                                         session, true);
                                      },
                                      0, 30),
                      memberOffset(&R::gw));
        addOptionalMemberView(&row->checkGwSet, memberOffset(&R::checkGwSet),
                              createComboView("Check Gateway", &row->checkGw, getEnum(checkGatewayKinds), false),
                              {memberOffset(&R::checkGw)});
        addOptionalMemberView(&row->distanceSet, memberOffset(&R::distanceSet),
                              createNumberFieldView("Distance", &row->distance, 10, 0, unbounded),
                              {memberOffset(&R::distance)});
        addMemberView(createNumberFieldView("Scope", &row->scope, 10, 0, 255), memberOffset(&R::scope));
        addMemberView(createNumberFieldView("Target Scope", &row->targetScope, 10, 0, 255),
                      memberOffset(&R::targetScope));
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

IBase* routeWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    return new RouteWindow(session, owner, mirror, objects);
}

IBase* neighborWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    return new ZorvanixNeighborWindow(session, owner, mirror, objects);
}

IBase* registrationWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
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

ZorvanixRouterWindow::ZorvanixRouterWindow(ClientSession* session, IBase* owner, AMirror* mirror,
                                           ObjectArray* objects, bool tabbed)
    : ObjectWindow(owner, mirror, session->confirmer(), objects, tabbed, false, false), session(session) {
    setTracker(session->windowSettings());
}

IEnum* ZorvanixRouterWindow::interfaces() {
    if (!interfaceNames) {
        uint32_t device = static_cast<ZorvanixObject*>(getEdit()->getWorkingCopy())->deviceID;
        interfaceNames = getDeviceInterfaceEnum(session.get(), device, noId);
    }
    return interfaceNames.get();
}

ZorvanixNeighborWindow::ZorvanixNeighborWindow(ClientSession* session, IBase* owner, AMirror* mirror,
                                               ObjectArray* objects)
    : ZorvanixRouterWindow(session, owner, mirror, objects, false), buttonSubscriptions(createSubscriptionList()) {
    setReadOnly();
    ZorvanixNeighbor* row = working<ZorvanixNeighbor>(this);
    ButtonBar* bar = getButtons();
    bar->addItem(buttonTools, "Tools", nullptr, nullptr, "");
    bar->setItemDropDown(buttonTools, true);
    buttonSubscriptions->subscribe(bar->getClickEvent(buttonTools), this, &ZorvanixNeighborWindow::onButton);
    addMemberView(createReadOnlyAddressActionView("IP", &row->ip, session), memberOffset(&ZorvanixNeighbor::ip));
    addMemberView(createPhysAddressInfoView("MAC", &row->mac), memberOffset(&ZorvanixNeighbor::mac));
    addMemberView(createTextInfoView("Identity", &row->identity), memberOffset(&ZorvanixNeighbor::identity));
    addMemberView(createTextInfoView("Version", &row->version), memberOffset(&ZorvanixNeighbor::version));
    addMemberView(createTextInfoView("Platform", &row->platform), memberOffset(&ZorvanixNeighbor::platform));
    addMemberView(nameInfo("Interface", &row->dev, interfaces()), memberOffset(&ZorvanixNeighbor::dev));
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
    ZorvanixNeighbor* row = working<ZorvanixNeighbor>(this);
    RefPtr<Device> device = findOrMakeDeviceByAddress(getSession(), row->ip);
    if (device)
        actions->runTool(getSession(), device.get(), toolId);
}

ZorvanixRegistrationWindow::ZorvanixRegistrationWindow(ClientSession* session, IBase* owner, AMirror* mirror,
                                                       ObjectArray* objects)
    : ZorvanixRouterWindow(session, owner, mirror, objects, true), signals(new SignalRows) {
    setReadOnly();
    typedef ZorvanixWirelessRegistration R;
    R* row = working<R>(this);
    ObjectForm* form = getForm();
    form->addPage("General", 1);
    addMemberView(createTextInfoView("Radio Name", &row->radioName), memberOffset(&R::radioName));
    addMemberView(createTextInfoView("Comment", &row->comment), memberOffset(&R::comment));
    addMemberView(createPhysAddressInfoView("MAC Address", &row->addr), memberOffset(&R::addr));
    addMemberView(nameInfo("Interface", &row->iface, interfaces()), memberOffset(&R::iface));
    addMemberView(createTimeInfoView("Uptime", &row->uptime, 1), memberOffset(&R::uptime));
    addMemberView(createNumberInfoView("Ack. Timeout", &row->ackTimeout, 10), memberOffset(&R::ackTimeout), "us");
    addMemberView(createTextInfoView("Zorvanix Version", &row->zorvanixVersion), memberOffset(&R::zorvanixVersion));
    addMemberView(createNumberInfoView("AP Tx Limit", &row->rxLimit, 10), memberOffset(&R::rxLimit));
    addMemberView(createNumberInfoView("Client Tx Limit", &row->txLimit, 10), memberOffset(&R::txLimit));
    addMemberView(createIpInfoView("Last IP", &row->lastIP), memberOffset(&R::lastIP));
    addMemberView(createFlagView("AP", &row->ap), memberOffset(&R::ap));
    addMemberView(createFlagView("WDS", &row->wds), memberOffset(&R::wds));

    form->addPage("Signal", 1);
    addMemberView(createNumberInfoView("Last Activity", &row->lastActivity, 10), memberOffset(&R::lastActivity),
                  "s");
    addMemberView(signedInfo("Signal Strength", &row->signal), memberOffset(&R::signal), "dBm");
    addMemberView(signedInfo("Tx Signal Strength", &row->txSignal), memberOffset(&R::txSignal), "dBm");
    addMemberView(signedInfo("Signal To Noise", &row->signalToNoise), memberOffset(&R::signalToNoise), "dB");
    addMemberView(pairInfo("Tx/Rx CCQ", &row->txCCQ, &row->rxCCQ, "/"), memberOffset(&R::txCCQ), "%");
    if (FormPane* pane = form->getFormPane()) {
        RefPtr<Table> table = createTable(pane);
        RefPtr<Convertor> rates = createSelectionConvertor(getEnum(wirelessRates));
        table->addColumn(createMemberCell(uint32_t(memberOffset(&SignalRows::Row::rate)), rates.get(), nullptr, true),
                         "Rate", 45, true);
        table->addColumn(createBarCell(uint32_t(memberOffset(&SignalRows::Row::strength)), 1, 0, 100), "Strength",
                         120, true);
        table->setSource(signals.get());
        IWindowOwner* widget = table.get();
        RefPtr<View> caption = createCaptionView("Signal Strengths", widget);
        form->addView(caption.get());
        form->addWidget(widget);
    }

    form->addPage("Quilmar", 1);
    addMemberView(nameInfo("Framing Mode", &row->framingMode, getEnum(framingModes)), memberOffset(&R::framingMode));
    addMemberView(createNumberInfoView("Framing Limit", &row->framingLimit, 10), memberOffset(&R::framingLimit));
    addMemberView(createNumberInfoView("Framing Current Size", &row->frameSize, 10), memberOffset(&R::frameSize));
    addMemberView(createFlagView("Quilmar", &row->quilmar), memberOffset(&R::quilmar));

    form->addPage("Statistics", 1);
    addMemberView(textPairInfo("Tx/Rx Rate", &row->txRate, &row->rxRate), memberOffset(&R::txRate));
    const struct {
        const char* caption;
        const uint32_t* transmit;
        const uint32_t* receive;
        size_t offset;
    } pairs[] = {
        {"Tx/Rx Packets", &row->txPackets, &row->rxPackets, memberOffset(&R::txPackets)},
        {"Tx/Rx Bytes", &row->txBytes, &row->rxBytes, memberOffset(&R::txBytes)},
        {"Tx/Rx Frames", &row->txFrames, &row->rxFrames, memberOffset(&R::txFrames)},
        {"Tx/Rx Frame Bytes", &row->txFrameBytes, &row->rxFrameBytes, memberOffset(&R::txFrameBytes)},
        {"Tx/Rx Hw Frames", &row->txHwFrames, &row->rxHwFrames, memberOffset(&R::txHwFrames)},
        {"Tx/Rx Hw. Frame Bytes", &row->txHwFrameBytes, &row->rxHwFrameBytes, memberOffset(&R::txHwFrameBytes)},
    };
    for (const auto& pair : pairs)
        addMemberView(pairInfo(pair.caption, pair.transmit, pair.receive, "/"), pair.offset);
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
