#include "gui/win32.h"

#include "client/views/snmppanel.h"

#include "base/configview.h"
#include "base/convertor.h"
#include "base/enum.h"
#include "base/membercallback.h"
#include "base/objectinterface.h"
#include "client/framework/clientcells.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/sessionconfig.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/views/rowcells.h"
#include "common/namesbykey.h"
#include "base/timeconvertors.h"
#include "common/basetypes.h"
#include "common/choiceconvertors.h"
#include "common/mibtree.h"
#include "common/mibview.h"
#include "common/quantityconvertors.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/filteredenum.h"
#include "common/mirrorregistry.h"
#include "common/objectfilter.h"
#include "common/snmprowtypes.h"
#include "common/session.h"
#include "net/pendingreply.h"
#include "gui/buttonbar.h"
#include "gui/cellfactories.h"
#include "gui/table.h"

namespace {

Device* findDevice(ClientSession* session, uint32_t deviceId) {
    AMirror* devices = getMirror<Device>(session->registry());
    return devices ? static_cast<Device*>(devices->find(deviceId)) : nullptr;
}

class DeviceSnmpFilter : public ObjectFilter {
public:
    DeviceSnmpFilter(ClientSession* session, uint32_t deviceId) : session(session), deviceId(deviceId) {}
    bool matches(BaseObject* object) override {
        return isDeviceSnmpObject(findDevice(session, deviceId), session->getConfig(), object);
    }

private:
    // Not counted: the session outlives its lists.
    ClientSession* session;
    uint32_t deviceId;
};

class PairFilter : public ObjectFilter {
public:
    PairFilter(uint32_t agent, uint32_t address) : agent(agent), address(address) {}
    bool matches(BaseObject* object) override {
        SnmpManagedObject* row = static_cast<SnmpManagedObject*>(object);
        return row->agentID == agent && row->addr == address;
    }

private:
    uint32_t agent, address;
};

uint32_t ifIndexOf(BaseObject* row) {
    return static_cast<SnmpInterface*>(row)->ifIndex;
}

RefPtr<IEnum> interfaceNames(ClientSession* session, ObjectFilter* filter) {
    RefPtr<ObjectFilter> held(filter);
    AMirror* interfaces = getMirror<SnmpInterface>(session->registry());
    if (!interfaces)
        return getEmptyEnum();
    RefPtr<IEnum> rows = filterEnum(interfaces->enumeration(), filter);
    return new NamesByKey(rows.get(), &ifIndexOf);
}

template <class Row>
AMirror* mirrorOf(ClientSession* session) {
    return getMirror<Row>(session->registry());
}

RefPtr<ICellRenderer> shownBy(size_t offset, const RefPtr<Convertor>& convertor) {
    return createMemberCell(cellAt(offset), convertor, MemberCellArgs().rightAligned());
}

// A lease's time left: "infinite" for 4294967295.
class LeaseTimeConvertor : public Convertor {
public:
    LeaseTimeConvertor() : interval(createTimeIntervalConvertor(0, 0xFFFFFFFEu, 1)) {}
    string toString(const void* value) override {
        return *static_cast<const uint32_t*>(value) == 0xFFFFFFFFu ? string("infinite") : interval->toString(value);
    }

private:
    RefPtr<Convertor> interval;
};

}  // namespace

bool isDeviceSnmpObject(Device* device, Config* config, BaseObject* object) {
    if (!device || device->addresses.empty() || !object)
        return false;
    SnmpManagedObject* row = static_cast<SnmpManagedObject*>(object);
    uint32_t agent = device->agentID;
    if (agent == BaseObject::noId)
        agent = config ? config->agentID : 0;
    return row->agentID == agent && row->addr == device->addresses[0];
}

bool requestSnmpTable(ClientSession* session, AMirror* mirror, uint32_t deviceId) {
    Device* device = session && mirror ? findDevice(session, deviceId) : nullptr;
    if (!device || device->addresses.empty())
        return false;
    Message request;
    request.setU32("sys-cmd", snmpTableRefreshCommand);
    request.setU32("sys-type", mirror->id);
    request.setU32("agentID", device->agentID);
    request.setU32("addr", device->addresses[0]);
    request.setU32("profileID", device->snmpProfileID);
    // The rows come back as pushes; the reply says nothing more.
    sendUnanswered(session->request(request, nullptr));
    return true;
}

RefPtr<IEnum> getSnmpInterfaceEnum(ClientSession* session, uint32_t deviceId) {
    requestSnmpTable(session, getMirror<SnmpInterface>(session->registry()), deviceId);
    RefPtr<ObjectFilter> filter = new DeviceSnmpFilter(session, deviceId);
    return interfaceNames(session, filter.get());
}

RefPtr<IEnum> getSnmpInterfaceEnum(ClientSession* session, uint32_t agentId, uint32_t address) {
    RefPtr<ObjectFilter> filter = new PairFilter(agentId, address);
    return interfaceNames(session, filter.get());
}

SnmpTableList::SnmpTableList(ClientSession* session, IWindow* parent, AMirror* mirror, const char* title,
                             uint32_t deviceId)
    : TypeListWindow(parent, mirror, session->confirmer(), session->registry()->rootView(),
                     getObjectOpener(session), title, TypeListWindow::ClipboardReader(), session),
      session(session),
      table(mirror),
      device(deviceId) {
    addToolbar();
    ObjectTable* objects = getTable();
    ButtonBar* bar = objects->getMainBar();
    RefPtr<EventListener> pressed = listenerOf(this, &SnmpTableList::onRefresh);
    if (bar) {
        bar->addSpacer(commandSeparator);
        bar->addItem(commandRefresh, "Refresh", nullptr, nullptr, "Refresh (F5)");
        subscriptions.push_back(subscribe(bar->getClickEvent(commandRefresh), pressed));
    }
    if (Table* rows = objects->getTable()) {
        subscriptions.push_back(subscribe(rows->getKeyEvent(VK_F5, commandRefresh), pressed));
        subscriptions.push_back(subscribe(rows->getKeyEvent('R', commandRefresh), pressed));
    }
    if (deviceId != BaseObject::noId) {
        RefPtr<ObjectFilter> filter = new DeviceSnmpFilter(session, deviceId);
        objects->setBaseFilter(filter.get());
    }
    RefPtr<ConfigView> config = createSessionConfigView(session);
    objects->addColumn(createAgeCell(cellAt(memberOffset(&SnmpManagedObject::updateTime)), config.get()), "Updated Before",
                       ColumnArgs(70).hidden());
}

SnmpTableList::~SnmpTableList() {
    subscriptions.clear();
}

void SnmpTableList::refresh() {
    requestSnmpTable(session.get(), table.get(), device);
}

void SnmpTableList::onRefresh(IEvent*) {
    refresh();
}

SnmpPanel::SnmpPanel(ClientSession* session, IWindow* parent, uint32_t deviceId) : TabbedPanel(parent) {
    IWindow* inside = tabs()->getWindow();
    // One name list for every tab: the Interface tab's own refresh brings
    // its rows.
    RefPtr<ObjectFilter> filter = new DeviceSnmpFilter(session, deviceId);
    interfaces = deviceId == BaseObject::noId ? RefPtr<IEnum>(getEmptyEnum()) : interfaceNames(session, filter.get());
    IEnum* names = interfaces.get();
    auto add = [&](const char* tab, AMirror* mirror, const char* title) -> ObjectTable* {
        if (!mirror)
            return nullptr;
        RefPtr<SnmpTableList> list = new SnmpTableList(session, inside, mirror, title, deviceId);
        lists.push_back(list.get());
        addTab(tab, list.get());
        return list->getTable();
    };
    if (ObjectTable* t = add("Interface", mirrorOf<SnmpInterface>(session), "Snmp Interfaces")) {
        t->addColumn(createTextCell(cellAt(memberOffset(&BaseObject::name))), "Name", ColumnArgs(95).takesFreeWidth());
        t->addColumn(namedCell(memberOffset(&SnmpInterface::type), getEnum(snmpInterfaceTypeChoices)), "Type",
                     ColumnArgs(85));
        t->addColumn(createNumberCell(cellAt(memberOffset(&SnmpInterface::mtu)), 10), "MTU", ColumnArgs(50));
        t->addColumn(shownBy(memberOffset(&SnmpInterface::outOctetsRate), createBitrate64Convertor()), "Tx Rate",
                     ColumnArgs(70));
        t->addColumn(shownBy(memberOffset(&SnmpInterface::inOctetsRate), createBitrate64Convertor()), "Rx Rate",
                     ColumnArgs(70));
    }
    if (ObjectTable* t = add("Ip", mirrorOf<SnmpIp>(session), "Snmp Ips")) {
        t->addMemberFilter("Interface", memberOffset(&SnmpIp::ifIndex), names, false);
        t->addColumn(createNetworkAddressCell(cellAt(memberOffset(&SnmpIp::address))), "Address", ColumnArgs(105));
        t->addColumn(namedCell(memberOffset(&SnmpIp::ifIndex), names), "Interface", ColumnArgs(60));
        t->addColumn(createIpAddressCell(cellAt(memberOffset(&SnmpIp::netmask))), "Netmask", ColumnArgs(95));
        t->addColumn(createIpAddressCell(cellAt(memberOffset(&SnmpIp::broadcast))), "Broadcast", ColumnArgs(80).hidden());
        t->addColumn(createNumberCell(cellAt(memberOffset(&SnmpIp::reasmMaxSize)), 10), "Reasm Max Size",
                     ColumnArgs(80).hidden());
        t->addAddressMember(memberOffset(&SnmpIp::address));
    }
    if (ObjectTable* t = add("Route", mirrorOf<SnmpRoute>(session), "Snmp Routes")) {
        t->addMemberFilter("Interface", memberOffset(&SnmpRoute::ifIndex), names, false);
        t->addColumn(createNetworkAddressCell(cellAt(memberOffset(&SnmpRoute::dest))), "Destination", ColumnArgs(110));
        t->addColumn(createIpAddressCell(cellAt(memberOffset(&SnmpRoute::nextHop))), "Next Hop", ColumnArgs(80));
        t->addColumn(namedCell(memberOffset(&SnmpRoute::ifIndex), names), "Interface", ColumnArgs(90));
        t->addAddressMember(memberOffset(&SnmpRoute::nextHop));
    }
    if (ObjectTable* t = add("Arp", mirrorOf<SnmpArp>(session), "Snmp Arps")) {
        t->addMemberFilter("Interface", memberOffset(&SnmpArp::ifIndex), names, false);
        t->addColumn(createIpAddressCell(cellAt(memberOffset(&SnmpArp::address))), "IP", ColumnArgs(95));
        t->addColumn(createTextCell(cellAt(memberOffset(&SnmpArp::physAddress))), "MAC", ColumnArgs(100));
        t->addColumn(namedCell(memberOffset(&SnmpArp::ifIndex), names), "Interface", ColumnArgs(80));
        t->addColumn(namedCell(memberOffset(&SnmpArp::type), getEnum(snmpArpTypeChoices)), "Type", ColumnArgs(80));
        t->addAddressMember(memberOffset(&SnmpArp::address));
    }
    if (ObjectTable* t = add("Bridge Fdb", mirrorOf<SnmpBridgeFdbEntry>(session), "Snmp Bridges")) {
        t->addMemberFilter("Port", memberOffset(&SnmpBridgeFdbEntry::port), names, false);
        t->addColumn(createTextCell(cellAt(memberOffset(&SnmpBridgeFdbEntry::address))), "MAC", ColumnArgs(100));
        t->addColumn(namedCell(memberOffset(&SnmpBridgeFdbEntry::port), names), "Port", ColumnArgs(80));
        t->addColumn(namedCell(memberOffset(&SnmpBridgeFdbEntry::status), getEnum(snmpBridgeStatusChoices)), "Status",
                     ColumnArgs(80));
    }
    if (ObjectTable* t = add("Storage", mirrorOf<SnmpStorage>(session), "Snmp Storages")) {
        t->addColumn(createTextCell(cellAt(memberOffset(&BaseObject::name))), "Description",
                     ColumnArgs(95).takesFreeWidth());
        t->addColumn(shownBy(memberOffset(&SnmpStorage::sizeBytes), createBytes64Convertor()), "Size", ColumnArgs(90));
        t->addColumn(shownBy(memberOffset(&SnmpStorage::usedBytes), createBytes64Convertor()), "Used", ColumnArgs(90));
    }
    if (ObjectTable* t = add("Cpu", mirrorOf<SnmpCpu>(session), "Snmp Cpus")) {
        AMirror* nodes = getMirror<MibNode>(session->registry());
        if (nodes) {
            RefPtr<MibTree> tree = new MibTree(nodes, MibTree::Shape::full);
            mib = createMibTreeSource(tree.get());
        }
        t->addColumn(createOidCell(cellAt(memberOffset(&SnmpCpu::type)), mib.get()), "Type",
                     ColumnArgs(95).takesFreeWidth());
        t->addColumn(createNumberCell(cellAt(memberOffset(&SnmpCpu::load)), 10), "Used", ColumnArgs(90));
    }
    if (ObjectTable* t = add("Wireless Station", mirrorOf<SnmpWirelessStation>(session), "Snmp Wireless Stations")) {
        t->addColumn(namedCell(memberOffset(&SnmpWirelessStation::idx), names), "Interface", ColumnArgs(80));
        t->addColumn(createIntegerCell(cellAt(memberOffset(&SnmpWirelessStation::strength))), "Strength", ColumnArgs(50));
        t->addColumn(createTextCell(cellAt(memberOffset(&SnmpWirelessStation::ssid))), "SSID",
                     ColumnArgs(70).takesFreeWidth());
        t->addColumn(createNumberCell(cellAt(memberOffset(&SnmpWirelessStation::freq)), 10), "Frequency", ColumnArgs(60));
    }
    if (ObjectTable* t = add("Registration Table", mirrorOf<SnmpRegistrationTableEntry>(session),
                             "Snmp Wireless Registration Table")) {
        t->addMemberFilter("Interface", memberOffset(&SnmpRegistrationTableEntry::iface), names, false);
        t->addColumn(createTextCell(cellAt(memberOffset(&SnmpRegistrationTableEntry::mac))), "MAC", ColumnArgs(110));
        t->addColumn(namedCell(memberOffset(&SnmpRegistrationTableEntry::iface), names), "Interface", ColumnArgs(80));
        t->addColumn(createIntegerCell(cellAt(memberOffset(&SnmpRegistrationTableEntry::strength))), "Signal Strength",
                     ColumnArgs(50));
    }
    if (ObjectTable* t = add("Simple Queue", mirrorOf<SnmpQueue>(session), "Snmp Queues")) {
        t->addColumn(createTextCell(cellAt(memberOffset(&BaseObject::name))), "Name", ColumnArgs(95).takesFreeWidth());
        t->addColumn(createNetworkAddressCell(cellAt(memberOffset(&SnmpQueue::src))), "Target", ColumnArgs(105));
        t->addColumn(createNetworkAddressCell(cellAt(memberOffset(&SnmpQueue::dst))), "Destination", ColumnArgs(105));
    }
    if (ObjectTable* t = add("Dhcp Lease", mirrorOf<SnmpDhcpLease>(session), "Snmp Dhcp Leases")) {
        t->addColumn(createIpAddressCell(cellAt(memberOffset(&SnmpDhcpLease::address))), "Address", ColumnArgs(105));
        t->addColumn(createIpAddressCell(cellAt(memberOffset(&SnmpDhcpLease::subnet))), "Subnet", ColumnArgs(105).hidden());
        t->addColumn(createIpAddressCell(cellAt(memberOffset(&SnmpDhcpLease::range))), "Range", ColumnArgs(105).hidden());
        t->addColumn(namedCell(memberOffset(&SnmpDhcpLease::type), getEnum(snmpLeaseTypeChoices)), "Type", ColumnArgs(60));
        t->addColumn(shownBy(memberOffset(&SnmpDhcpLease::timeRemaining), new LeaseTimeConvertor), "Time Remaining",
                     ColumnArgs(80));
        t->addColumn(namedCell(memberOffset(&SnmpDhcpLease::allowedProtocol), getEnum(snmpDhcpProtocolChoices)),
                     "Allowed Protocol", ColumnArgs(60).hidden());
        t->addColumn(namedCell(memberOffset(&SnmpDhcpLease::servedProtocol), getEnum(snmpDhcpProtocolChoices)),
                     "Served Protocol", ColumnArgs(60));
        t->addColumn(createTextCell(cellAt(memberOffset(&SnmpDhcpLease::physicalAddress))), "MAC", ColumnArgs(100));
        t->addColumn(createTextCell(cellAt(memberOffset(&SnmpDhcpLease::clientID))), "Client", ColumnArgs(95));
        t->addColumn(createTextCell(cellAt(memberOffset(&SnmpDhcpLease::hostName))), "Host Name",
                     ColumnArgs(95).takesFreeWidth());
        t->addColumn(createTextCell(cellAt(memberOffset(&SnmpDhcpLease::domainName))), "Domain Name", ColumnArgs(95));
    }
    for (SnmpTableList* list : lists) {
        list->addNotesColumn();
        list->refresh();
    }
}

SnmpPanel::~SnmpPanel() {
    interfaces = nullptr;
    mib = nullptr;
}

RefPtr<IPaneContent> createSnmpPanel(ClientSession* session, IWindow* parent, uint32_t deviceId) {
    return new SnmpPanel(session, parent, deviceId);
}
