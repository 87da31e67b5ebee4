#include "common/snmprowtypes.h"

#include "base/addressconvertors.h"
#include "base/baseobjecttype.h"
#include "base/objectinterface.h"

#include <stddef.h>

namespace {

ObjectInterface* snmpManagedObjectDescriptor = nullptr;
ObjectInterface* snmpInterfaceDescriptor = nullptr;
ObjectInterface* snmpIpDescriptor = nullptr;
ObjectInterface* snmpRouteDescriptor = nullptr;
ObjectInterface* snmpArpDescriptor = nullptr;
ObjectInterface* snmpBridgeFdbEntryDescriptor = nullptr;
ObjectInterface* snmpStorageDescriptor = nullptr;
ObjectInterface* snmpCpuDescriptor = nullptr;
ObjectInterface* snmpWirelessStationDescriptor = nullptr;
ObjectInterface* snmpRegistrationTableEntryDescriptor = nullptr;
ObjectInterface* snmpQueueDescriptor = nullptr;
ObjectInterface* snmpDhcpLeaseDescriptor = nullptr;

}  // namespace

SnmpManagedObject::SnmpManagedObject() : agentID(0xFFFFFFFFu), addr(0), updateTime(0) {}

const char* SnmpManagedObject::getTypeName() const {
    return "Snmp Managed Object";
}

ObjectInterface* SnmpManagedObject::getObjectInterface() const {
    return snmpManagedObjectDescriptor;
}

bool SnmpManagedObject::isStored() const {
    return false;
}

BaseObject* createSnmpManagedObject() {
    return new SnmpManagedObject;
}

ObjectInterface* registerSnmpManagedObjectType() {
    if (snmpManagedObjectDescriptor) return snmpManagedObjectDescriptor;
    ObjectInterface* iface = new ObjectInterface(createSnmpManagedObject, baseObjectInterface());
    snmpManagedObjectDescriptor = iface;
    iface->addIdProperty("agentID", &SnmpManagedObject::agentID, 33000);
    iface->addAddressProperty("addr", &SnmpManagedObject::addr, 33001);
    iface->addProperty("oid", &SnmpManagedObject::oid, 33002);
    iface->addProperty("updateTime", &SnmpManagedObject::updateTime, 33003);
    iface->useCompactKeys();
    return iface;
}

ObjectInterface* snmpManagedObjectInterface() {
    return snmpManagedObjectDescriptor;
}

SnmpInterface::SnmpInterface()
    : ifIndex(0xFFFFFFFFu),
      type(0),
      mtu(0),
      speed(0),
      adminStatus(0),
      operStatus(0),
      lastChange(0),
      inOctets(0),
      inUnicastPackets(0),
      inNonUnicastPackets(0),
      inDiscards(0),
      inErrors(0),
      inUnknownProtos(0),
      outOctets(0),
      outUnicastPackets(0),
      outNonUnicastPackets(0),
      outDiscards(0),
      outErrors(0),
      outQueueLen(0),
      inOctetsRate(0),
      inUnicastPacketsRate(0),
      inNonUnicastPacketsRate(0),
      inDiscardsRate(0),
      inErrorsRate(0),
      inUnknownProtosRate(0),
      outOctetsRate(0),
      outUnicastPacketsRate(0),
      outNonUnicastPacketsRate(0),
      outDiscardsRate(0),
      outErrorsRate(0) {}

const char* SnmpInterface::getTypeName() const {
    return "Snmp Interface";
}

ObjectInterface* SnmpInterface::getObjectInterface() const {
    return snmpInterfaceDescriptor;
}

bool SnmpInterface::isStored() const {
    return false;
}

bool SnmpInterface::isEnabled() {
    return adminStatus == 1;
}

BaseObject* createSnmpInterface() {
    return new SnmpInterface;
}

ObjectInterface* registerSnmpInterfaceType() {
    if (snmpInterfaceDescriptor) return snmpInterfaceDescriptor;
    ObjectInterface* iface = new ObjectInterface(createSnmpInterface, snmpManagedObjectInterface());
    snmpInterfaceDescriptor = iface;
    iface->addProperty("ifIndex", &SnmpInterface::ifIndex, 34000);
    iface->addProperty("type", &SnmpInterface::type, 34001);
    iface->addProperty("mtu", &SnmpInterface::mtu, 34002);
    iface->addProperty("speed", &SnmpInterface::speed, 34003);
    iface->addProperty("physAddress", &SnmpInterface::physAddress, 34004);
    iface->addProperty("adminStatus", &SnmpInterface::adminStatus, 34005);
    iface->addProperty("operStatus", &SnmpInterface::operStatus, 34006);
    iface->addProperty("lastChange", &SnmpInterface::lastChange, 34007);
    iface->addProperty("inOctets", &SnmpInterface::inOctets, 34008);
    iface->addProperty("inUnicastPackets", &SnmpInterface::inUnicastPackets, 34009);
    iface->addProperty("inNonUnicastPackets", &SnmpInterface::inNonUnicastPackets, 34010);
    iface->addProperty("inDiscards", &SnmpInterface::inDiscards, 34011);
    iface->addProperty("inErrors", &SnmpInterface::inErrors, 34012);
    iface->addProperty("inUnknownProtos", &SnmpInterface::inUnknownProtos, 34013);
    iface->addProperty("outOctets", &SnmpInterface::outOctets, 34014);
    iface->addProperty("outUnicastPackets", &SnmpInterface::outUnicastPackets, 34015);
    iface->addProperty("outNonUnicastPackets", &SnmpInterface::outNonUnicastPackets, 34016);
    iface->addProperty("outDiscards", &SnmpInterface::outDiscards, 34017);
    iface->addProperty("outErrors", &SnmpInterface::outErrors, 34018);
    iface->addProperty("outQueueLen", &SnmpInterface::outQueueLen, 34019);
    iface->addProperty("mediaOid", &SnmpInterface::mediaOid, 34020);
    iface->addProperty("inOctetsRate", &SnmpInterface::inOctetsRate, 34021);
    iface->addProperty("inUnicastPacketsRate", &SnmpInterface::inUnicastPacketsRate, 34022);
    iface->addProperty("inNonUnicastPacketsRate", &SnmpInterface::inNonUnicastPacketsRate, 34023);
    iface->addProperty("inDiscardsRate", &SnmpInterface::inDiscardsRate, 34024);
    iface->addProperty("inErrorsRate", &SnmpInterface::inErrorsRate, 34025);
    iface->addProperty("inUnknownProtosRate", &SnmpInterface::inUnknownProtosRate, 34026);
    iface->addProperty("outOctetsRate", &SnmpInterface::outOctetsRate, 34027);
    iface->addProperty("outUnicastPacketsRate", &SnmpInterface::outUnicastPacketsRate, 34028);
    iface->addProperty("outNonUnicastPacketsRate", &SnmpInterface::outNonUnicastPacketsRate, 34029);
    iface->addProperty("outDiscardsRate", &SnmpInterface::outDiscardsRate, 34030);
    iface->addProperty("outErrorsRate", &SnmpInterface::outErrorsRate, 34031);
    iface->useCompactKeys();
    return iface;
}

ObjectInterface* snmpInterfaceInterface() {
    return snmpInterfaceDescriptor;
}

SnmpIp::SnmpIp() : address(0), netmask(0), ifIndex(0xFFFFFFFFu), broadcast(0), reasmMaxSize(0) {}

const char* SnmpIp::getTypeName() const {
    return "Snmp Ip";
}

ObjectInterface* SnmpIp::getObjectInterface() const {
    return snmpIpDescriptor;
}

bool SnmpIp::isStored() const {
    return false;
}

BaseObject* createSnmpIp() {
    return new SnmpIp;
}

ObjectInterface* registerSnmpIpType() {
    if (snmpIpDescriptor) return snmpIpDescriptor;
    ObjectInterface* iface = new ObjectInterface(createSnmpIp, snmpManagedObjectInterface());
    snmpIpDescriptor = iface;
    iface->addAddressProperty("address", &SnmpIp::address, 35000);
    iface->addAddressProperty("netmask", &SnmpIp::netmask, 35001);
    iface->addProperty("ifIndex", &SnmpIp::ifIndex, 35002);
    iface->addAddressProperty("broadcast", &SnmpIp::broadcast, 35003);
    iface->addProperty("reasmMaxSize", &SnmpIp::reasmMaxSize, 35004);
    iface->useCompactKeys();
    return iface;
}

ObjectInterface* snmpIpInterface() {
    return snmpIpDescriptor;
}

SnmpRoute::SnmpRoute()
    : dest(0),
      mask(0),
      ifIndex(0xFFFFFFFFu),
      metric1(0),
      metric2(0),
      metric3(0),
      metric4(0),
      nextHop(0),
      type(0),
      proto(0),
      age(0),
      metric5(0) {}

const char* SnmpRoute::getTypeName() const {
    return "Snmp Route";
}

ObjectInterface* SnmpRoute::getObjectInterface() const {
    return snmpRouteDescriptor;
}

bool SnmpRoute::isStored() const {
    return false;
}

BaseObject* createSnmpRoute() {
    return new SnmpRoute;
}

ObjectInterface* registerSnmpRouteType() {
    if (snmpRouteDescriptor) return snmpRouteDescriptor;
    ObjectInterface* iface = new ObjectInterface(createSnmpRoute, snmpManagedObjectInterface());
    snmpRouteDescriptor = iface;
    iface->addAddressProperty("dest", &SnmpRoute::dest, 36000);
    iface->addAddressProperty("mask", &SnmpRoute::mask, 36001);
    iface->addProperty("ifIndex", &SnmpRoute::ifIndex, 36002);
    iface->addProperty("metric1", &SnmpRoute::metric1, 36003);
    iface->addProperty("metric2", &SnmpRoute::metric2, 36004);
    iface->addProperty("metric3", &SnmpRoute::metric3, 36005);
    iface->addProperty("metric4", &SnmpRoute::metric4, 36006);
    iface->addAddressProperty("nextHop", &SnmpRoute::nextHop, 36007);
    iface->addProperty("type", &SnmpRoute::type, 36008);
    iface->addProperty("proto", &SnmpRoute::proto, 36009);
    iface->addProperty("age", &SnmpRoute::age, 36010);
    iface->addProperty("metric5", &SnmpRoute::metric5, 36011);
    iface->addProperty("info", &SnmpRoute::info, 36012);
    iface->useCompactKeys();
    return iface;
}

ObjectInterface* snmpRouteInterface() {
    return snmpRouteDescriptor;
}

SnmpArp::SnmpArp() : ifIndex(0xFFFFFFFFu), address(0), type(0) {}

const char* SnmpArp::getTypeName() const {
    return "Snmp Arp";
}

ObjectInterface* SnmpArp::getObjectInterface() const {
    return snmpArpDescriptor;
}

bool SnmpArp::isStored() const {
    return false;
}

BaseObject* createSnmpArp() {
    return new SnmpArp;
}

ObjectInterface* registerSnmpArpType() {
    if (snmpArpDescriptor) return snmpArpDescriptor;
    ObjectInterface* iface = new ObjectInterface(createSnmpArp, snmpManagedObjectInterface());
    snmpArpDescriptor = iface;
    iface->addProperty("ifIndex", &SnmpArp::ifIndex, 37000);
    iface->addProperty("physAddress", &SnmpArp::physAddress, 37001);
    iface->addAddressProperty("address", &SnmpArp::address, 37002);
    iface->addProperty("type", &SnmpArp::type, 37003);
    iface->useCompactKeys();
    return iface;
}

ObjectInterface* snmpArpInterface() {
    return snmpArpDescriptor;
}

SnmpBridgeFdbEntry::SnmpBridgeFdbEntry() : port(0), status(0) {}

const char* SnmpBridgeFdbEntry::getTypeName() const {
    return "Snmp Bridge Fdb Entry";
}

ObjectInterface* SnmpBridgeFdbEntry::getObjectInterface() const {
    return snmpBridgeFdbEntryDescriptor;
}

bool SnmpBridgeFdbEntry::isStored() const {
    return false;
}

BaseObject* createSnmpBridgeFdbEntry() {
    return new SnmpBridgeFdbEntry;
}

ObjectInterface* registerSnmpBridgeFdbEntryType() {
    if (snmpBridgeFdbEntryDescriptor) return snmpBridgeFdbEntryDescriptor;
    ObjectInterface* iface = new ObjectInterface(createSnmpBridgeFdbEntry, snmpManagedObjectInterface());
    snmpBridgeFdbEntryDescriptor = iface;
    iface->addProperty("address", &SnmpBridgeFdbEntry::address, 38000);
    iface->addProperty("port", &SnmpBridgeFdbEntry::port, 38001);
    iface->addProperty("status", &SnmpBridgeFdbEntry::status, 38002);
    iface->useCompactKeys();
    return iface;
}

ObjectInterface* snmpBridgeFdbEntryInterface() {
    return snmpBridgeFdbEntryDescriptor;
}

SnmpStorage::SnmpStorage()
    : idx(0xFFFFFFFFu), allocationUnits(0), size(0), used(0), allocationFailures(0), sizeBytes(0), usedBytes(0) {}

const char* SnmpStorage::getTypeName() const {
    return "Snmp Storage";
}

ObjectInterface* SnmpStorage::getObjectInterface() const {
    return snmpStorageDescriptor;
}

bool SnmpStorage::isStored() const {
    return false;
}

BaseObject* createSnmpStorage() {
    return new SnmpStorage;
}

ObjectInterface* registerSnmpStorageType() {
    if (snmpStorageDescriptor) return snmpStorageDescriptor;
    ObjectInterface* iface = new ObjectInterface(createSnmpStorage, snmpManagedObjectInterface());
    snmpStorageDescriptor = iface;
    iface->addProperty("idx", &SnmpStorage::idx, 39000);
    iface->addProperty("type", &SnmpStorage::type, 39001);
    iface->addProperty("allocationUnits", &SnmpStorage::allocationUnits, 39002);
    iface->addProperty("size", &SnmpStorage::size, 39003);
    iface->addProperty("used", &SnmpStorage::used, 39004);
    iface->addProperty("allocationFailures", &SnmpStorage::allocationFailures, 39005);
    iface->addProperty("sizeBytes", &SnmpStorage::sizeBytes, 39006);
    iface->addProperty("usedBytes", &SnmpStorage::usedBytes, 39007);
    iface->useCompactKeys();
    return iface;
}

ObjectInterface* snmpStorageInterface() {
    return snmpStorageDescriptor;
}

SnmpCpu::SnmpCpu() : load(0) {}

const char* SnmpCpu::getTypeName() const {
    return "Snmp Cpu";
}

ObjectInterface* SnmpCpu::getObjectInterface() const {
    return snmpCpuDescriptor;
}

bool SnmpCpu::isStored() const {
    return false;
}

BaseObject* createSnmpCpu() {
    return new SnmpCpu;
}

ObjectInterface* registerSnmpCpuType() {
    if (snmpCpuDescriptor) return snmpCpuDescriptor;
    ObjectInterface* iface = new ObjectInterface(createSnmpCpu, snmpManagedObjectInterface());
    snmpCpuDescriptor = iface;
    iface->addProperty("type", &SnmpCpu::type, 40000);
    iface->addProperty("load", &SnmpCpu::load, 40001);
    iface->useCompactKeys();
    return iface;
}

ObjectInterface* snmpCpuInterface() {
    return snmpCpuDescriptor;
}

SnmpWirelessStation::SnmpWirelessStation() : idx(0xFFFFFFFFu), txRate(0), rxRate(0), strength(0), freq(0) {}

const char* SnmpWirelessStation::getTypeName() const {
    return "Snmp Wireless Station";
}

ObjectInterface* SnmpWirelessStation::getObjectInterface() const {
    return snmpWirelessStationDescriptor;
}

bool SnmpWirelessStation::isStored() const {
    return false;
}

BaseObject* createSnmpWirelessStation() {
    return new SnmpWirelessStation;
}

ObjectInterface* registerSnmpWirelessStationType() {
    if (snmpWirelessStationDescriptor) return snmpWirelessStationDescriptor;
    ObjectInterface* iface = new ObjectInterface(createSnmpWirelessStation, snmpManagedObjectInterface());
    snmpWirelessStationDescriptor = iface;
    iface->addProperty("idx", &SnmpWirelessStation::idx, 41000);
    iface->addProperty("txRate", &SnmpWirelessStation::txRate, 41001);
    iface->addProperty("rxRate", &SnmpWirelessStation::rxRate, 41002);
    iface->addProperty("strength", &SnmpWirelessStation::strength, 41003);
    iface->addProperty("ssid", &SnmpWirelessStation::ssid, 41004);
    iface->addProperty("bssid", &SnmpWirelessStation::bssid, 41005);
    iface->addProperty("freq", &SnmpWirelessStation::freq, 41006);
    iface->useCompactKeys();
    return iface;
}

ObjectInterface* snmpWirelessStationInterface() {
    return snmpWirelessStationDescriptor;
}

SnmpRegistrationTableEntry::SnmpRegistrationTableEntry()
    : iface(0), strength(0), txBytes(0), rxBytes(0), txPackets(0), rxPackets(0), txRate(0), rxRate(0) {}

const char* SnmpRegistrationTableEntry::getTypeName() const {
    return "Snmp Registration Table Entry";
}

ObjectInterface* SnmpRegistrationTableEntry::getObjectInterface() const {
    return snmpRegistrationTableEntryDescriptor;
}

bool SnmpRegistrationTableEntry::isStored() const {
    return false;
}

BaseObject* createSnmpRegistrationTableEntry() {
    return new SnmpRegistrationTableEntry;
}

ObjectInterface* registerSnmpRegistrationTableEntryType() {
    if (snmpRegistrationTableEntryDescriptor) return snmpRegistrationTableEntryDescriptor;
    ObjectInterface* iface = new ObjectInterface(createSnmpRegistrationTableEntry, snmpManagedObjectInterface());
    snmpRegistrationTableEntryDescriptor = iface;
    iface->addProperty("mac", &SnmpRegistrationTableEntry::mac, 42000);
    iface->addProperty("iface", &SnmpRegistrationTableEntry::iface, 42001);
    iface->addProperty("strength", &SnmpRegistrationTableEntry::strength, 42002);
    iface->addProperty("txBytes", &SnmpRegistrationTableEntry::txBytes, 42003);
    iface->addProperty("rxBytes", &SnmpRegistrationTableEntry::rxBytes, 42004);
    iface->addProperty("txPackets", &SnmpRegistrationTableEntry::txPackets, 42005);
    iface->addProperty("rxPackets", &SnmpRegistrationTableEntry::rxPackets, 42006);
    iface->addProperty("txRate", &SnmpRegistrationTableEntry::txRate, 42007);
    iface->addProperty("rxRate", &SnmpRegistrationTableEntry::rxRate, 42008);
    iface->useCompactKeys();
    return iface;
}

ObjectInterface* snmpRegistrationTableEntryInterface() {
    return snmpRegistrationTableEntryDescriptor;
}

SnmpQueue::SnmpQueue()
    : src(0), srcMask(0), dst(0), dstMask(0), iface(0), bytesIn(0), bytesOut(0), packetsIn(0), packetsOut(0) {}

const char* SnmpQueue::getTypeName() const {
    return "Snmp Queue";
}

ObjectInterface* SnmpQueue::getObjectInterface() const {
    return snmpQueueDescriptor;
}

bool SnmpQueue::isStored() const {
    return false;
}

BaseObject* createSnmpQueue() {
    return new SnmpQueue;
}

ObjectInterface* registerSnmpQueueType() {
    if (snmpQueueDescriptor) return snmpQueueDescriptor;
    ObjectInterface* iface = new ObjectInterface(createSnmpQueue, snmpManagedObjectInterface());
    snmpQueueDescriptor = iface;
    iface->addAddressProperty("src", &SnmpQueue::src, 43000);
    iface->addAddressProperty("srcMask", &SnmpQueue::srcMask, 43001);
    iface->addAddressProperty("dst", &SnmpQueue::dst, 43002);
    iface->addAddressProperty("dstMask", &SnmpQueue::dstMask, 43003);
    iface->addProperty("iface", &SnmpQueue::iface, 43004);
    iface->addProperty("bytesIn", &SnmpQueue::bytesIn, 43005);
    iface->addProperty("bytesOut", &SnmpQueue::bytesOut, 43006);
    iface->addProperty("packetsIn", &SnmpQueue::packetsIn, 43007);
    iface->addProperty("packetsOut", &SnmpQueue::packetsOut, 43008);
    iface->useCompactKeys();
    return iface;
}

ObjectInterface* snmpQueueInterface() {
    return snmpQueueDescriptor;
}

SnmpDhcpLease::SnmpDhcpLease()
    : address(0), subnet(0), range(0), type(0), timeRemaining(0), allowedProtocol(0), servedProtocol(0) {}

const char* SnmpDhcpLease::getTypeName() const {
    return "Snmp Dhcp Lease";
}

ObjectInterface* SnmpDhcpLease::getObjectInterface() const {
    return snmpDhcpLeaseDescriptor;
}

bool SnmpDhcpLease::isStored() const {
    return false;
}

BaseObject* createSnmpDhcpLease() {
    return new SnmpDhcpLease;
}

ObjectInterface* registerSnmpDhcpLeaseType() {
    if (snmpDhcpLeaseDescriptor) return snmpDhcpLeaseDescriptor;
    ObjectInterface* iface = new ObjectInterface(createSnmpDhcpLease, snmpManagedObjectInterface());
    snmpDhcpLeaseDescriptor = iface;
    iface->addAddressProperty("address", &SnmpDhcpLease::address, 44000);
    iface->addAddressProperty("subnet", &SnmpDhcpLease::subnet, 44001);
    iface->addProperty("range", &SnmpDhcpLease::range, 44002);
    iface->addProperty("type", &SnmpDhcpLease::type, 44003);
    iface->addProperty("timeRemaining", &SnmpDhcpLease::timeRemaining, 44004);
    iface->addProperty("allowedProtocol", &SnmpDhcpLease::allowedProtocol, 44005);
    iface->addProperty("servedProtocol", &SnmpDhcpLease::servedProtocol, 44006);
    iface->addProperty("physicalAddress", &SnmpDhcpLease::physicalAddress, 44007);
    iface->addProperty("clientID", &SnmpDhcpLease::clientID, 44008);
    iface->addProperty("hostName", &SnmpDhcpLease::hostName, 44009);
    iface->addProperty("domainName", &SnmpDhcpLease::domainName, 44010);
    iface->useCompactKeys();
    return iface;
}

ObjectInterface* snmpDhcpLeaseInterface() {
    return snmpDhcpLeaseDescriptor;
}
