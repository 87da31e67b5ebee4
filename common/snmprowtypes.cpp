#include "common/snmprowtypes.h"

#include "base/addressconvertors.h"
#include "base/objectinterface.h"

#include <stddef.h>

SnmpManagedObject::SnmpManagedObject() : agentID(0xFFFFFFFFu), addr(0), updateTime(0) {}

void SnmpManagedObject::describe(ObjectInterface* iface) {
    iface->addIdProperty("agentID", &SnmpManagedObject::agentID, 33000);
    iface->addAddressProperty("addr", &SnmpManagedObject::addr, 33001);
    iface->addProperty("oid", &SnmpManagedObject::oid, 33002);
    iface->addProperty("updateTime", &SnmpManagedObject::updateTime, 33003);
    iface->useCompactKeys();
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

void SnmpInterface::describe(ObjectInterface* iface) {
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
}

SnmpIp::SnmpIp() : address(0), netmask(0), ifIndex(0xFFFFFFFFu), broadcast(0), reasmMaxSize(0) {}

void SnmpIp::describe(ObjectInterface* iface) {
    iface->addAddressProperty("address", &SnmpIp::address, 35000);
    iface->addAddressProperty("netmask", &SnmpIp::netmask, 35001);
    iface->addProperty("ifIndex", &SnmpIp::ifIndex, 35002);
    iface->addAddressProperty("broadcast", &SnmpIp::broadcast, 35003);
    iface->addProperty("reasmMaxSize", &SnmpIp::reasmMaxSize, 35004);
    iface->useCompactKeys();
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

void SnmpRoute::describe(ObjectInterface* iface) {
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
}

SnmpArp::SnmpArp() : ifIndex(0xFFFFFFFFu), address(0), type(0) {}

void SnmpArp::describe(ObjectInterface* iface) {
    iface->addProperty("ifIndex", &SnmpArp::ifIndex, 37000);
    iface->addProperty("physAddress", &SnmpArp::physAddress, 37001);
    iface->addAddressProperty("address", &SnmpArp::address, 37002);
    iface->addProperty("type", &SnmpArp::type, 37003);
    iface->useCompactKeys();
}

SnmpBridgeFdbEntry::SnmpBridgeFdbEntry() : port(0), status(0) {}

void SnmpBridgeFdbEntry::describe(ObjectInterface* iface) {
    iface->addProperty("address", &SnmpBridgeFdbEntry::address, 38000);
    iface->addProperty("port", &SnmpBridgeFdbEntry::port, 38001);
    iface->addProperty("status", &SnmpBridgeFdbEntry::status, 38002);
    iface->useCompactKeys();
}

SnmpStorage::SnmpStorage()
    : idx(0xFFFFFFFFu), allocationUnits(0), size(0), used(0), allocationFailures(0), sizeBytes(0), usedBytes(0) {}

void SnmpStorage::describe(ObjectInterface* iface) {
    iface->addProperty("idx", &SnmpStorage::idx, 39000);
    iface->addProperty("type", &SnmpStorage::type, 39001);
    iface->addProperty("allocationUnits", &SnmpStorage::allocationUnits, 39002);
    iface->addProperty("size", &SnmpStorage::size, 39003);
    iface->addProperty("used", &SnmpStorage::used, 39004);
    iface->addProperty("allocationFailures", &SnmpStorage::allocationFailures, 39005);
    iface->addProperty("sizeBytes", &SnmpStorage::sizeBytes, 39006);
    iface->addProperty("usedBytes", &SnmpStorage::usedBytes, 39007);
    iface->useCompactKeys();
}

SnmpCpu::SnmpCpu() : load(0) {}

void SnmpCpu::describe(ObjectInterface* iface) {
    iface->addProperty("type", &SnmpCpu::type, 40000);
    iface->addProperty("load", &SnmpCpu::load, 40001);
    iface->useCompactKeys();
}

SnmpWirelessStation::SnmpWirelessStation() : idx(0xFFFFFFFFu), txRate(0), rxRate(0), strength(0), freq(0) {}

void SnmpWirelessStation::describe(ObjectInterface* iface) {
    iface->addProperty("idx", &SnmpWirelessStation::idx, 41000);
    iface->addProperty("txRate", &SnmpWirelessStation::txRate, 41001);
    iface->addProperty("rxRate", &SnmpWirelessStation::rxRate, 41002);
    iface->addProperty("strength", &SnmpWirelessStation::strength, 41003);
    iface->addProperty("ssid", &SnmpWirelessStation::ssid, 41004);
    iface->addProperty("bssid", &SnmpWirelessStation::bssid, 41005);
    iface->addProperty("freq", &SnmpWirelessStation::freq, 41006);
    iface->useCompactKeys();
}

SnmpRegistrationTableEntry::SnmpRegistrationTableEntry()
    : iface(0), strength(0), txBytes(0), rxBytes(0), txPackets(0), rxPackets(0), txRate(0), rxRate(0) {}

void SnmpRegistrationTableEntry::describe(ObjectInterface* iface) {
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
}

SnmpQueue::SnmpQueue()
    : src(0), srcMask(0), dst(0), dstMask(0), iface(0), bytesIn(0), bytesOut(0), packetsIn(0), packetsOut(0) {}

void SnmpQueue::describe(ObjectInterface* iface) {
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
}

SnmpDhcpLease::SnmpDhcpLease()
    : address(0), subnet(0), range(0), type(0), timeRemaining(0), allowedProtocol(0), servedProtocol(0) {}

void SnmpDhcpLease::describe(ObjectInterface* iface) {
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
}

