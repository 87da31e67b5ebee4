#include "gui/win32.h"

#include "client/views/snmpwindows.h"

#include "base/enum.h"
#include "base/objectinterface.h"
#include "client/framework/addressactionview.h"
#include "client/framework/convertorviews.h"
#include "client/framework/objectform.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/snmpnames.h"
#include "client/views/snmppanel.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/mibtree.h"
#include "common/mibview.h"
#include "common/mirrorregistry.h"
#include "common/quantityconvertors.h"
#include "common/snmpconvertors.h"
#include "common/snmprowtypes.h"
#include "gui/infoview.h"
#include "gui/optview.h"

namespace {

// Between the transmit and the receive value of a pair row.
const char* const receiveText = " rx:";

View* info(const char* caption, const void* member, Convertor* convertor) {
    RefPtr<Convertor> held(convertor);
    return createInfoView(caption, member, convertor, 0, 1);
}

View* named(const char* caption, const uint32_t* member, IEnum* names) {
    return info(caption, member, createSelectionConvertor(names));
}

View* signedInfo(const char* caption, const uint32_t* member) {
    return createIntegerInfoView(caption, reinterpret_cast<const int32_t*>(member));
}

View* pair(View* transmit, View* receive) {
    RefPtr<View> first(transmit), second(receive);
    return createPairView(first.get(), second.get(), receiveText);
}

template <class Value>
View* pairOf(const char* caption, const Value* transmit, const Value* receive, Convertor* (*make)()) {
    return pair(info(caption, transmit, make()), info("", receive, make()));
}

View* numbers(const char* caption, const uint32_t* transmit, const uint32_t* receive) {
    return pair(createNumberInfoView(caption, transmit, 10), createNumberInfoView("", receive, 10));
}

// An interface number by its name, "all" for 0.
class AllInterfacesConvertor : public Convertor {
public:
    explicit AllInterfacesConvertor(IEnum* names) : names(createSelectionConvertor(names)) {}
    string toString(const void* value) override {
        return *static_cast<const uint32_t*>(value) == 0 ? string("all") : names->toString(value);
    }
    Dependee* getDependee() override { return names->getDependee(); }

private:
    RefPtr<Convertor> names;
};

template <class Row>
Row* working(ObjectWindow* window) {
    return static_cast<Row*>(window->getEdit()->getWorkingCopy());
}

template <class Row>
void addAge(SnmpRowWindow* window, Row* row) {
    window->addMemberView(createAgeInfoView("Updated Before", &row->updateTime, window->getSession()),
                          memberOffset(&SnmpManagedObject::updateTime));
}

IBase* interfaceWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    typedef SnmpInterface R;
    SnmpRowWindow* window = new SnmpRowWindow(session, owner, mirror, objects, true);
    R* row = working<R>(window);
    ObjectForm* form = window->getForm();
    form->addPage("General", 1);
    addAge(window, row);
    window->addMemberView(createTextInfoView("Name", &row->name), memberOffset(&BaseObject::name));
    window->addMemberView(createNumberInfoView("Index", &row->ifIndex, 10), memberOffset(&R::ifIndex));
    window->addMemberView(named("Type", &row->type, getEnum(snmpInterfaceTypes)), memberOffset(&R::type));
    window->addMemberView(createNumberInfoView("MTU", &row->mtu, 10), memberOffset(&R::mtu));
    window->addMemberView(createU64InfoView("Speed", &row->speed), memberOffset(&R::speed));
    window->addMemberView(createTextInfoView("Phys Address", &row->physAddress), memberOffset(&R::physAddress));
    window->addMemberView(named("Admin Status", &row->adminStatus, getEnum(snmpInterfaceStates)),
                          memberOffset(&R::adminStatus));
    window->addMemberView(named("Oper Status", &row->operStatus, getEnum(snmpInterfaceStates)),
                          memberOffset(&R::operStatus));
    window->addMemberView(createTimeticksInfoView("Last Change", &row->lastChange), memberOffset(&R::lastChange));
    window->addMemberView(info("Media Oid", &row->mediaOid, createSnmpOidConvertor(window->mib())),
                          memberOffset(&R::mediaOid));

    form->addPage("Stats", 1);
    window->addMemberView(pairOf("Octets tx", &row->outOctets, &row->inOctets, &createBytesConvertor),
                          memberOffset(&R::outOctets));
    const struct {
        const char* caption;
        const uint32_t* transmit;
        const uint32_t* receive;
        size_t offset;
    } counters[] = {
        {"Unicast Packets tx", &row->outUnicastPackets, &row->inUnicastPackets, memberOffset(&R::outUnicastPackets)},
        {"Non Unicast Packets tx", &row->outNonUnicastPackets, &row->inNonUnicastPackets,
         memberOffset(&R::outNonUnicastPackets)},
        {"Discards tx", &row->outDiscards, &row->inDiscards, memberOffset(&R::outDiscards)},
        {"Errors tx", &row->outErrors, &row->inErrors, memberOffset(&R::outErrors)},
    };
    for (const auto& each : counters)
        window->addMemberView(numbers(each.caption, each.transmit, each.receive), each.offset);
    window->addMemberView(createNumberInfoView("Rx Unknown Protos", &row->inUnknownProtos, 10),
                          memberOffset(&R::inUnknownProtos));
    window->addMemberView(createNumberInfoView("Tx Queue Len", &row->outQueueLen, 10), memberOffset(&R::outQueueLen));

    form->addPage("Rates", 1);
    window->addMemberView(pairOf("Rate tx", &row->outOctetsRate, &row->inOctetsRate, &createBitrate64Convertor),
                          memberOffset(&R::outOctetsRate));
    const struct {
        const char* caption;
        const uint32_t* transmit;
        const uint32_t* receive;
        size_t offset;
    } rates[] = {
        {"Unicast Packets tx", &row->outUnicastPacketsRate, &row->inUnicastPacketsRate,
         memberOffset(&R::outUnicastPacketsRate)},
        {"Non Unicast Packets tx", &row->outNonUnicastPacketsRate, &row->inNonUnicastPacketsRate,
         memberOffset(&R::outNonUnicastPacketsRate)},
        {"Discards tx", &row->outDiscardsRate, &row->inDiscardsRate, memberOffset(&R::outDiscardsRate)},
        {"Errors tx", &row->outErrorsRate, &row->inErrorsRate, memberOffset(&R::outErrorsRate)},
    };
    for (const auto& each : rates)
        window->addMemberView(numbers(each.caption, each.transmit, each.receive), each.offset);
    window->addMemberView(createNumberInfoView("Rx Unknown Protos", &row->inUnknownProtosRate, 10),
                          memberOffset(&R::inUnknownProtosRate));
    window->load();
    return window;
}

IBase* storageWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    typedef SnmpStorage R;
    SnmpRowWindow* window = new SnmpRowWindow(session, owner, mirror, objects, false);
    R* row = working<R>(window);
    addAge(window, row);
    window->addMemberView(createNumberInfoView("Index", &row->idx, 10), memberOffset(&R::idx));
    window->addMemberView(info("Type", &row->type, createSnmpOidConvertor(window->mib())), memberOffset(&R::type));
    window->addMemberView(createTextInfoView("Description", &row->name), memberOffset(&BaseObject::name));
    window->addMemberView(createNumberInfoView("Allocation Units", &row->allocationUnits, 10),
                          memberOffset(&R::allocationUnits));
    window->addMemberView(createNumberInfoView("Size", &row->size, 10), memberOffset(&R::size));
    window->addMemberView(createNumberInfoView("Used", &row->used, 10), memberOffset(&R::used));
    window->addMemberView(createNumberInfoView("Allocation Failures", &row->allocationFailures, 10),
                          memberOffset(&R::allocationFailures));
    window->load();
    return window;
}

IBase* routeWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    typedef SnmpRoute R;
    SnmpRowWindow* window = new SnmpRowWindow(session, owner, mirror, objects, false);
    R* row = working<R>(window);
    addAge(window, row);
    window->addMemberView(createNetworkInfoView("Destination", &row->dest), memberOffset(&R::dest));
    RefPtr<View> nextHop = new AddressActionView("Next Hop", &row->nextHop, session, true, true);
    window->addMemberView(nextHop.get(), memberOffset(&R::nextHop));
    window->addMemberView(named("Interface", &row->ifIndex, window->interfaces()), memberOffset(&R::ifIndex));
    window->addMemberView(named("Type", &row->type, getEnum(snmpRouteTypes)), memberOffset(&R::type));
    window->addMemberView(createNumberInfoView("Proto", &row->proto, 10), memberOffset(&R::proto));
    window->addMemberView(createNumberInfoView("Age", &row->age, 10), memberOffset(&R::age));
    const struct {
        const char* caption;
        const uint32_t* member;
        size_t offset;
    } metrics[] = {
        {"Metric 1", &row->metric1, memberOffset(&R::metric1)}, {"Metric 2", &row->metric2, memberOffset(&R::metric2)},
        {"Metric 3", &row->metric3, memberOffset(&R::metric3)}, {"Metric 4", &row->metric4, memberOffset(&R::metric4)},
        {"Metric 5", &row->metric5, memberOffset(&R::metric5)},
    };
    for (const auto& each : metrics)
        window->addMemberView(signedInfo(each.caption, each.member), each.offset);
    window->addMemberView(info("Info", &row->info, createSnmpOidConvertor(window->mib())), memberOffset(&R::info));
    window->load();
    return window;
}

IBase* stationWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    typedef SnmpWirelessStation R;
    SnmpRowWindow* window = new SnmpRowWindow(session, owner, mirror, objects, false);
    R* row = working<R>(window);
    addAge(window, row);
    window->addMemberView(named("Interface", &row->idx, window->interfaces()), memberOffset(&R::idx));
    window->addMemberView(pairOf("Rate tx", &row->txRate, &row->rxRate, &createBitrateConvertor),
                          memberOffset(&R::txRate));
    window->addMemberView(signedInfo("Signal Strength", &row->strength), memberOffset(&R::strength));
    window->addMemberView(createTextInfoView("SSID", &row->ssid), memberOffset(&R::ssid));
    window->addMemberView(createTextInfoView("BSSID", &row->bssid), memberOffset(&R::bssid));
    window->addMemberView(createNumberInfoView("Frequency", &row->freq, 10), memberOffset(&R::freq));
    window->load();
    return window;
}

IBase* registrationWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    typedef SnmpRegistrationTableEntry R;
    SnmpRowWindow* window = new SnmpRowWindow(session, owner, mirror, objects, false);
    R* row = working<R>(window);
    addAge(window, row);
    window->addMemberView(createTextInfoView("MAC", &row->mac), memberOffset(&R::mac));
    window->addMemberView(named("Interface", &row->iface, window->interfaces()), memberOffset(&R::iface));
    window->addMemberView(signedInfo("Signal Strength", &row->strength), memberOffset(&R::strength));
    window->addMemberView(numbers("Bytes tx", &row->txBytes, &row->rxBytes), memberOffset(&R::txBytes));
    window->addMemberView(numbers("Packets tx", &row->txPackets, &row->rxPackets), memberOffset(&R::txPackets));
    window->addMemberView(numbers("Rate tx", &row->txRate, &row->rxRate), memberOffset(&R::txRate));
    window->load();
    return window;
}

IBase* queueWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    typedef SnmpQueue R;
    SnmpRowWindow* window = new SnmpRowWindow(session, owner, mirror, objects, false);
    R* row = working<R>(window);
    addAge(window, row);
    window->addMemberView(createNetworkInfoView("Target Address", &row->src), memberOffset(&R::src));
    window->addMemberView(createNetworkInfoView("Destination", &row->dst), memberOffset(&R::dst));
    window->addMemberView(info("Interface", &row->iface, new AllInterfacesConvertor(window->interfaces())),
                          memberOffset(&R::iface));
    window->addMemberView(numbers("Bytes tx", &row->bytesOut, &row->bytesIn), memberOffset(&R::bytesOut));
    window->addMemberView(numbers("Packets tx", &row->packetsOut, &row->packetsIn), memberOffset(&R::packetsOut));
    window->load();
    return window;
}

const struct {
    const char* type;
    EditorFactory factory;
} snmpWindows[] = {
    {"Snmp Interface", &interfaceWindow},
    {"Snmp Storage", &storageWindow},
    {"Snmp Route", &routeWindow},
    {"Snmp Wireless Station", &stationWindow},
    {"Snmp Registration Table Entry", &registrationWindow},
    {"Snmp Queue", &queueWindow},
};

}  // namespace

SnmpRowWindow::SnmpRowWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects,
                             bool tabbed)
    : ObjectWindow(owner, mirror, session->confirmer(), objects, tabbed, false, false), session(session) {
    setTracker(session->windowSettings());
}

SnmpRowWindow::~SnmpRowWindow() = default;

IEnum* SnmpRowWindow::interfaces() {
    if (!interfaceNames) {
        SnmpManagedObject* row = static_cast<SnmpManagedObject*>(getEdit()->getWorkingCopy());
        interfaceNames = getSnmpInterfaceEnum(session.get(), row->agentID, row->addr);
    }
    return interfaceNames.get();
}

MibSource* SnmpRowWindow::mib() {
    if (!mibNames) {
        AMirror* nodes = getMirror<MibNode>(session->registry());
        if (!nodes)
            return nullptr;
        RefPtr<MibTree> tree = new MibTree(nodes, MibTree::Shape::full);
        mibNames = createMibTreeSource(tree.get());
    }
    return mibNames.get();
}

void registerSnmpWindows() {
    for (const auto& each : snmpWindows)
        registerObjectEditor(each.type, each.factory);
}

void unregisterSnmpWindows() {
    for (const auto& each : snmpWindows)
        registerObjectEditor(each.type, nullptr);
}
