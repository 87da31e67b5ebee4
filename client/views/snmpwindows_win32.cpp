#include "gui/win32.h"

#include "client/views/snmpwindows.h"

#include "base/enum.h"
#include "base/objectinterface.h"
#include "client/framework/addressactionview.h"
#include "client/framework/convertorviews.h"
#include "client/framework/objectform.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/rowcells.h"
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

RefPtr<View> info(const char* caption, const void* member, const RefPtr<Convertor>& convertor) {
    return createInfoView(caption, member, convertor, 0, 1);
}

RefPtr<View> named(const char* caption, const uint32_t* member, IEnum* names) {
    return info(caption, member, createSelectionConvertor(names));
}

RefPtr<View> pair(const RefPtr<View>& transmit, const RefPtr<View>& receive) {
    return createPairView(transmit, receive, receiveText);
}

template <class Value>
RefPtr<View> pairOf(const char* caption, const Value* transmit, const Value* receive, RefPtr<Convertor> (*make)()) {
    return pair(info(caption, transmit, make()), info("", receive, make()));
}

RefPtr<View> numbers(const char* caption, const uint32_t* transmit, const uint32_t* receive) {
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

// The age row every window starts with.
ObjectWindow::MemberViewRow age(SnmpRowWindow* window, SnmpManagedObject* row) {
    return {createAgeInfoView("Updated Before", &row->updateTime, window->getSession()),
            memberOffset(&SnmpManagedObject::updateTime)};
}

RefPtr<IBase> snmpInterfaceWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    typedef SnmpInterface R;
    SnmpRowWindow* window = new SnmpRowWindow(session, owner, mirror, objects, true);
    R* row = workingRow<R>(window);
    ObjectForm* form = window->getForm();
    form->addPage("General", 1);
    window->addMemberViews({
        age(window, row),
        {createTextInfoView("Name", &row->name), memberOffset(&BaseObject::name)},
        {createNumberInfoView("Index", &row->ifIndex, 10), memberOffset(&R::ifIndex)},
        {named("Type", &row->type, getEnum(snmpInterfaceTypeChoices)), memberOffset(&R::type)},
        {createNumberInfoView("MTU", &row->mtu, 10), memberOffset(&R::mtu)},
        {createU64InfoView("Speed", &row->speed), memberOffset(&R::speed)},
        {createTextInfoView("Phys Address", &row->physAddress), memberOffset(&R::physAddress)},
        {named("Admin Status", &row->adminStatus, getEnum(snmpInterfaceStatusChoices)), memberOffset(&R::adminStatus)},
        {named("Oper Status", &row->operStatus, getEnum(snmpInterfaceStatusChoices)), memberOffset(&R::operStatus)},
        {createTimeticksInfoView("Last Change", &row->lastChange), memberOffset(&R::lastChange)},
        {info("Media Oid", &row->mediaOid, createSnmpOidConvertor(window->mib())), memberOffset(&R::mediaOid)},
    });

    form->addPage("Stats", 1);
    window->addMemberViews({
        {pairOf("Octets tx", &row->outOctets, &row->inOctets, &createBytesConvertor), memberOffset(&R::outOctets)},
        {numbers("Unicast Packets tx", &row->outUnicastPackets, &row->inUnicastPackets),
         memberOffset(&R::outUnicastPackets)},
        {numbers("Non Unicast Packets tx", &row->outNonUnicastPackets, &row->inNonUnicastPackets),
         memberOffset(&R::outNonUnicastPackets)},
        {numbers("Discards tx", &row->outDiscards, &row->inDiscards), memberOffset(&R::outDiscards)},
        {numbers("Errors tx", &row->outErrors, &row->inErrors), memberOffset(&R::outErrors)},
        {createNumberInfoView("Rx Unknown Protos", &row->inUnknownProtos, 10), memberOffset(&R::inUnknownProtos)},
        {createNumberInfoView("Tx Queue Len", &row->outQueueLen, 10), memberOffset(&R::outQueueLen)},
    });

    form->addPage("Rates", 1);
    window->addMemberViews({
        {pairOf("Rate tx", &row->outOctetsRate, &row->inOctetsRate, &createBitrate64Convertor),
         memberOffset(&R::outOctetsRate)},
        {numbers("Unicast Packets tx", &row->outUnicastPacketsRate, &row->inUnicastPacketsRate),
         memberOffset(&R::outUnicastPacketsRate)},
        {numbers("Non Unicast Packets tx", &row->outNonUnicastPacketsRate, &row->inNonUnicastPacketsRate),
         memberOffset(&R::outNonUnicastPacketsRate)},
        {numbers("Discards tx", &row->outDiscardsRate, &row->inDiscardsRate), memberOffset(&R::outDiscardsRate)},
        {numbers("Errors tx", &row->outErrorsRate, &row->inErrorsRate), memberOffset(&R::outErrorsRate)},
        {createNumberInfoView("Rx Unknown Protos", &row->inUnknownProtosRate, 10),
         memberOffset(&R::inUnknownProtosRate)},
    });
    window->load();
    return window;
}

RefPtr<IBase> storageWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    typedef SnmpStorage R;
    SnmpRowWindow* window = new SnmpRowWindow(session, owner, mirror, objects, false);
    R* row = workingRow<R>(window);
    window->addMemberViews({
        age(window, row),
        {createNumberInfoView("Index", &row->idx, 10), memberOffset(&R::idx)},
        {info("Type", &row->type, createSnmpOidConvertor(window->mib())), memberOffset(&R::type)},
        {createTextInfoView("Description", &row->name), memberOffset(&BaseObject::name)},
        {createNumberInfoView("Allocation Units", &row->allocationUnits, 10), memberOffset(&R::allocationUnits)},
        {createNumberInfoView("Size", &row->size, 10), memberOffset(&R::size)},
        {createNumberInfoView("Used", &row->used, 10), memberOffset(&R::used)},
        {createNumberInfoView("Allocation Failures", &row->allocationFailures, 10),
         memberOffset(&R::allocationFailures)},
    });
    window->load();
    return window;
}

RefPtr<IBase> snmpRouteWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    typedef SnmpRoute R;
    SnmpRowWindow* window = new SnmpRowWindow(session, owner, mirror, objects, false);
    R* row = workingRow<R>(window);
    window->addMemberViews({
        age(window, row),
        {createNetworkInfoView("Destination", &row->dest), memberOffset(&R::dest)},
        {createReadOnlyAddressActionView("Next Hop", &row->nextHop, session), memberOffset(&R::nextHop)},
        {named("Interface", &row->ifIndex, window->interfaces()), memberOffset(&R::ifIndex)},
        {named("Type", &row->type, getEnum(snmpRouteTypeChoices)), memberOffset(&R::type)},
        {createNumberInfoView("Proto", &row->proto, 10), memberOffset(&R::proto)},
        {createNumberInfoView("Age", &row->age, 10), memberOffset(&R::age)},
        {signedInfoView("Metric 1", &row->metric1), memberOffset(&R::metric1)},
        {signedInfoView("Metric 2", &row->metric2), memberOffset(&R::metric2)},
        {signedInfoView("Metric 3", &row->metric3), memberOffset(&R::metric3)},
        {signedInfoView("Metric 4", &row->metric4), memberOffset(&R::metric4)},
        {signedInfoView("Metric 5", &row->metric5), memberOffset(&R::metric5)},
        {info("Info", &row->info, createSnmpOidConvertor(window->mib())), memberOffset(&R::info)},
    });
    window->load();
    return window;
}

RefPtr<IBase> stationWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    typedef SnmpWirelessStation R;
    SnmpRowWindow* window = new SnmpRowWindow(session, owner, mirror, objects, false);
    R* row = workingRow<R>(window);
    window->addMemberViews({
        age(window, row),
        {named("Interface", &row->idx, window->interfaces()), memberOffset(&R::idx)},
        {pairOf("Rate tx", &row->txRate, &row->rxRate, &createBitrateConvertor), memberOffset(&R::txRate)},
        {signedInfoView("Signal Strength", &row->strength), memberOffset(&R::strength)},
        {createTextInfoView("SSID", &row->ssid), memberOffset(&R::ssid)},
        {createTextInfoView("BSSID", &row->bssid), memberOffset(&R::bssid)},
        {createNumberInfoView("Frequency", &row->freq, 10), memberOffset(&R::freq)},
    });
    window->load();
    return window;
}

RefPtr<IBase> snmpRegistrationWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    typedef SnmpRegistrationTableEntry R;
    SnmpRowWindow* window = new SnmpRowWindow(session, owner, mirror, objects, false);
    R* row = workingRow<R>(window);
    window->addMemberViews({
        age(window, row),
        {createTextInfoView("MAC", &row->mac), memberOffset(&R::mac)},
        {named("Interface", &row->iface, window->interfaces()), memberOffset(&R::iface)},
        {signedInfoView("Signal Strength", &row->strength), memberOffset(&R::strength)},
        {numbers("Bytes tx", &row->txBytes, &row->rxBytes), memberOffset(&R::txBytes)},
        {numbers("Packets tx", &row->txPackets, &row->rxPackets), memberOffset(&R::txPackets)},
        {numbers("Rate tx", &row->txRate, &row->rxRate), memberOffset(&R::txRate)},
    });
    window->load();
    return window;
}

RefPtr<IBase> snmpQueueWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects) {
    typedef SnmpQueue R;
    SnmpRowWindow* window = new SnmpRowWindow(session, owner, mirror, objects, false);
    R* row = workingRow<R>(window);
    window->addMemberViews({
        age(window, row),
        {createNetworkInfoView("Target Address", &row->src), memberOffset(&R::src)},
        {createNetworkInfoView("Destination", &row->dst), memberOffset(&R::dst)},
        {info("Interface", &row->iface, new AllInterfacesConvertor(window->interfaces())), memberOffset(&R::iface)},
        {numbers("Bytes tx", &row->bytesOut, &row->bytesIn), memberOffset(&R::bytesOut)},
        {numbers("Packets tx", &row->packetsOut, &row->packetsIn), memberOffset(&R::packetsOut)},
    });
    window->load();
    return window;
}

const struct {
    const char* type;
    EditorFactory factory;
} snmpWindows[] = {
    {"Snmp Interface", &snmpInterfaceWindow},
    {"Snmp Storage", &storageWindow},
    {"Snmp Route", &snmpRouteWindow},
    {"Snmp Wireless Station", &stationWindow},
    {"Snmp Registration Table Entry", &snmpRegistrationWindow},
    {"Snmp Queue", &snmpQueueWindow},
};

}  // namespace

SnmpRowWindow::SnmpRowWindow(ClientSession* session, IBase* owner, AMirror* mirror, ObjectArray* objects, bool tabbed)
    : ObjectWindow(owner, ObjectWindowArgs(mirror, session->confirmer(), objects).tabbed(tabbed)), session(session) {
    setTracker(session->windowSettings());
    setReadOnly();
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
