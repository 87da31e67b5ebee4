#include "common/routertypes.h"

#include "base/addressconvertors.h"
#include "base/addresstext.h"
#include "base/objectinterface.h"

#include <stddef.h>

ZorvanixObject::ZorvanixObject() : deviceID(0xFFFFFFFFu), oid(0xFFFFFFFFu), sessionID(0xFFFFFFFFu), flag(false) {}

void ZorvanixObject::describe(ObjectInterface* iface) {
    iface->addIdProperty("deviceID", &ZorvanixObject::deviceID, 55000);
    iface->addIdProperty("oid", &ZorvanixObject::oid, 0xFE0001);
    iface->addIdProperty("sessionID", &ZorvanixObject::sessionID, 55002);
}

ZorvanixFile::ZorvanixFile() : size(0), type(0), time(0), container(0) {}

void ZorvanixFile::fromNv(const nv::message& message) {
    BaseObject::fromNv(message);
    size_t slash = name.rfind('/');
    if (slash != string::npos)
        name = name.substr(slash + 1);
}

void ZorvanixFile::describe(ObjectInterface* iface) {
    iface->addProperty("name", &BaseObject::name, 1);
    iface->addProperty("size", &ZorvanixFile::size, 2);
    iface->addProperty("type", &ZorvanixFile::type, 3);
    iface->addProperty("time", &ZorvanixFile::time, 4);
    iface->addProperty("container", &ZorvanixFile::container, 5);
    iface->useCompactKeys();
}

ZorvanixPackage::ZorvanixPackage() : disabled(false), build(0), verID(0), bundle(0), scheduled(0) {}

void ZorvanixPackage::describe(ObjectInterface* iface) {
    iface->addProperty("name", &BaseObject::name, 1);
    iface->addProperty("disabled", &ZorvanixPackage::disabled, 0xFE000A);
    iface->addProperty("version", &ZorvanixPackage::version, 2);
    iface->addProperty("build", &ZorvanixPackage::build, 3);
    iface->addProperty("verID", &ZorvanixPackage::verID, 5);
    iface->addProperty("bundle", &ZorvanixPackage::bundle, 6);
    iface->addProperty("scheduled", &ZorvanixPackage::scheduled, 7);
    iface->useCompactKeys();
}

ZorvanixInterface::ZorvanixInterface()
    : type(0),
      mtu(0),
      disabled(false),
      running(false),
      dynamic(false),
      rate(0),
      speedBps(0),
      inOctets(0),
      outOctets(0),
      inPackets(0),
      outPackets(0),
      inDiscards(0),
      outDiscards(0),
      inErrors(0),
      outErrors(0),
      answRxP(0),
      answTxP(0),
      answRxB(0),
      answTxB(0) {}

void ZorvanixInterface::fromNv(const nv::message& message) {
    BaseObject::fromNv(message);
    switch (InterfaceRate(rate)) {
    case InterfaceRate::mbps10: speedBps = 10000000ull; break;
    case InterfaceRate::mbps100: speedBps = 100000000ull; break;
    case InterfaceRate::gbps1: speedBps = 1000000000ull; break;
    case InterfaceRate::gbps10: speedBps = 10000000000ull; break;
    default: break;
    }
}

void ZorvanixInterface::describe(ObjectInterface* iface) {
    iface->addProperty("name", &BaseObject::name, 0x10006);
    iface->addProperty("type", &ZorvanixInterface::type, 0x10001);
    iface->addProperty("mtu", &ZorvanixInterface::mtu, 0x10064);
    iface->addProperty("disabled", &ZorvanixInterface::disabled, 0xFE000A);
    iface->addProperty("running", &ZorvanixInterface::running, 0x1000E);
    iface->addProperty("dynamic", &ZorvanixInterface::dynamic, 0xFE0007);
    iface->addProperty("comment", &ZorvanixInterface::comment, 0xFE0009);
    iface->addProperty("rate", &ZorvanixInterface::rate, 1102);
    iface->addProperty("speedBps", &ZorvanixInterface::speedBps, 58007);
    iface->addProperty("hwaddr", &ZorvanixInterface::hwaddr, 1001);
    iface->addProperty("inOctets", &ZorvanixInterface::inOctets, 0x100FC);
    iface->addProperty("outOctets", &ZorvanixInterface::outOctets, 0x100FD);
    iface->addProperty("inPackets", &ZorvanixInterface::inPackets, 0x100FE);
    iface->addProperty("outPackets", &ZorvanixInterface::outPackets, 0x100FF);
    iface->addProperty("inDiscards", &ZorvanixInterface::inDiscards, 0x100F8);
    iface->addProperty("outDiscards", &ZorvanixInterface::outDiscards, 0x100F9);
    iface->addProperty("inErrors", &ZorvanixInterface::inErrors, 0x100FA);
    iface->addProperty("outErrors", &ZorvanixInterface::outErrors, 0x100FB);
    iface->addProperty("answRxP", &ZorvanixInterface::answRxP, 0x100CB);
    iface->addProperty("answTxP", &ZorvanixInterface::answTxP, 0x100CD);
    iface->addProperty("answRxB", &ZorvanixInterface::answRxB, 0x100D3);
    iface->addProperty("answTxB", &ZorvanixInterface::answTxB, 0x100D4);
    iface->useCompactKeys();
}

ZorvanixTraffic::ZorvanixTraffic()
    : inOctets(0),
      outOctets(0),
      inPackets(0),
      outPackets(0),
      inDiscards(0),
      outDiscards(0),
      inErrors(0),
      outErrors(0),
      answTime(0),
      answRxP(0),
      answRxB(0),
      answTxP(0),
      answTxB(0) {}

void ZorvanixTraffic::describe(ObjectInterface* iface) {
    iface->addProperty("inOctets", &ZorvanixTraffic::inOctets, 52);
    iface->addProperty("outOctets", &ZorvanixTraffic::outOctets, 53);
    iface->addProperty("inPackets", &ZorvanixTraffic::inPackets, 54);
    iface->addProperty("outPackets", &ZorvanixTraffic::outPackets, 55);
    iface->addProperty("inDiscards", &ZorvanixTraffic::inDiscards, 48);
    iface->addProperty("outDiscards", &ZorvanixTraffic::outDiscards, 49);
    iface->addProperty("inErrors", &ZorvanixTraffic::inErrors, 50);
    iface->addProperty("outErrors", &ZorvanixTraffic::outErrors, 51);
    iface->addProperty("answTime", &ZorvanixTraffic::answTime, 2);
    iface->addProperty("answRxP", &ZorvanixTraffic::answRxP, 3);
    iface->addProperty("answRxB", &ZorvanixTraffic::answRxB, 4);
    iface->addProperty("answTxP", &ZorvanixTraffic::answTxP, 5);
    iface->addProperty("answTxB", &ZorvanixTraffic::answTxB, 6);
    iface->useCompactKeys();
}

ZorvanixIP::ZorvanixIP()
    : address{0, 0},
      prefix(0),
      broad(0),
      device(0),
      configuredDevice(0),
      disabled(false),
      dynamic(false),
      invalid(false) {}

void ZorvanixIP::load(const Message& message, uint32_t mask) {
    BaseObject::load(message, mask);
    completeAddresses();
}

void ZorvanixIP::fromNv(const nv::message& message) {
    BaseObject::fromNv(message);
    completeAddresses();
}

void ZorvanixIP::completeAddresses() {
    if (prefix == 0)
        prefix = address.first & address.second;
    if (broad == 0)
        broad = ~address.second | address.first;
}

void ZorvanixIP::describe(ObjectInterface* iface) {
    iface->addAddressRangeEnds("address", &ZorvanixIP::address, 1, 3);
    iface->addAddressProperty("prefix", &ZorvanixIP::prefix, 2);
    iface->addAddressProperty("broad", &ZorvanixIP::broad, 4);
    iface->addProperty("device", &ZorvanixIP::device, 5);
    iface->addProperty("configuredDevice", &ZorvanixIP::configuredDevice, 10);
    iface->addProperty("disabled", &ZorvanixIP::disabled, 0xFE000A);
    iface->addProperty("dynamic", &ZorvanixIP::dynamic, 0xFE0007);
    iface->addProperty("invalid", &ZorvanixIP::invalid, 0xFE0008);
    iface->addProperty("comment", &ZorvanixIP::comment, 0xFE0009);
    iface->useCompactKeys();
}

ZorvanixResources::ZorvanixResources()
    : uptime(0), memTotal(0), memFree(0), cpuFreq(0), cpuLoad(0), hddSpaceTotal(0), hddSpaceFree(0) {}

void ZorvanixResources::describe(ObjectInterface* iface) {
    iface->addProperty("uptime", &ZorvanixResources::uptime, 1);
    iface->addProperty("memTotal", &ZorvanixResources::memTotal, 2);
    iface->addProperty("memFree", &ZorvanixResources::memFree, 3);
    iface->addProperty("cpuType", &ZorvanixResources::cpuType, 4);
    iface->addProperty("cpuFreq", &ZorvanixResources::cpuFreq, 5);
    iface->addProperty("cpuLoad", &ZorvanixResources::cpuLoad, 9);
    iface->addProperty("hddSpaceTotal", &ZorvanixResources::hddSpaceTotal, 10);
    iface->addProperty("hddSpaceFree", &ZorvanixResources::hddSpaceFree, 11);
    iface->addProperty("version", &ZorvanixResources::version, 22);
    iface->addProperty("boardName", &ZorvanixResources::boardName, 25);
    iface->addProperty("archName", &ZorvanixResources::archName, 26);
    iface->useCompactKeys();
}

ZorvanixTorch::ZorvanixTorch()
    : ethProto(0),
      ipProto(0),
      vlan(0),
      src(0),
      dst(0),
      sport(0),
      dport(0),
      dscp(0),
      cpu(0),
      txBytes(0),
      rxBytes(0),
      txPackets(0),
      rxPackets(0) {}

void ZorvanixTorch::describe(ObjectInterface* iface) {
    iface->addProperty("ethProto", &ZorvanixTorch::ethProto, 8);
    iface->addProperty("ipProto", &ZorvanixTorch::ipProto, 9);
    iface->addProperty("vlan", &ZorvanixTorch::vlan, 12);
    iface->addAddressProperty("src", &ZorvanixTorch::src, 2);
    iface->addAddressProperty("dst", &ZorvanixTorch::dst, 5);
    iface->addProperty("sport", &ZorvanixTorch::sport, 10);
    iface->addProperty("dport", &ZorvanixTorch::dport, 11);
    iface->addProperty("dscp", &ZorvanixTorch::dscp, 22);
    iface->addProperty("cpu", &ZorvanixTorch::cpu, 23);
    iface->addProperty("txBytes", &ZorvanixTorch::txBytes, 14);
    iface->addProperty("rxBytes", &ZorvanixTorch::rxBytes, 15);
    iface->addProperty("txPackets", &ZorvanixTorch::txPackets, 16);
    iface->addProperty("rxPackets", &ZorvanixTorch::rxPackets, 17);
    iface->useCompactKeys();
}

TorchRequest::TorchRequest()
    : dev(0),
      iface(0),
      hasEthProto(false),
      hasIpProto(false),
      hasVlan(false),
      hasSrcAddr(false),
      hasDstAddr(false),
      hasPort(false),
      hasDscp(false),
      hasCpu(false),
      ethProto(3u),
      ipProto(256u),
      vlan(65535u),
      srcAddr{0, 0},
      dstAddr{0, 0},
      port(0),
      dscp(255u),
      cpu(0xFFFFFFFFu),
      freezeFrameInterval(0) {}

void TorchRequest::describe(ObjectInterface* iface) {
    iface->addProperty("dev", &TorchRequest::dev, 63000);
    iface->addProperty("iface", &TorchRequest::iface, 1);
    iface->addProperty("hasEthProto", &TorchRequest::hasEthProto, 107);
    iface->addProperty("hasIpProto", &TorchRequest::hasIpProto, 102);
    iface->addProperty("hasVlan", &TorchRequest::hasVlan, 104);
    iface->addProperty("hasSrcAddr", &TorchRequest::hasSrcAddr, 100);
    iface->addProperty("hasDstAddr", &TorchRequest::hasDstAddr, 101);
    iface->addProperty("hasPort", &TorchRequest::hasPort, 103);
    iface->addProperty("hasDscp", &TorchRequest::hasDscp, 108);
    iface->addProperty("hasCpu", &TorchRequest::hasCpu, 109);
    iface->addProperty("ethProto", &TorchRequest::ethProto, 8);
    iface->addProperty("ipProto", &TorchRequest::ipProto, 9);
    iface->addProperty("vlan", &TorchRequest::vlan, 12);
    iface->addAddressRangeEnds("srcAddr", &TorchRequest::srcAddr, 2, 3);
    iface->addAddressRangeEnds("dstAddr", &TorchRequest::dstAddr, 5, 6);
    iface->addProperty("port", &TorchRequest::port, 10);
    iface->addProperty("dscp", &TorchRequest::dscp, 22);
    iface->addProperty("cpu", &TorchRequest::cpu, 23);
    iface->addProperty("freezeFrameInterval", &TorchRequest::freezeFrameInterval, 63020);
}

BtestRequest::BtestRequest()
    : devFromID(0xFFFFFFFFu),
      devToID(0xFFFFFFFFu),
      type(uint32_t(BtestProtocol::udp)),
      direction(uint32_t(BtestDirection::receive)),
      randomData(false),
      txSpeed(0),
      rxSpeed(0),
      txSizeFrom(1500u),
      txSizeTo(1500u),
      rxSizeFrom(1500u),
      rxSizeTo(1500u) {}

void BtestRequest::describe(ObjectInterface* iface) {
    iface->addIdProperty("devFromID", &BtestRequest::devFromID, 64000);
    iface->addIdProperty("devToID", &BtestRequest::devToID, 64001);
    iface->addProperty("type", &BtestRequest::type, 31);
    iface->addProperty("direction", &BtestRequest::direction, 32);
    iface->addProperty("randomData", &BtestRequest::randomData, 40);
    iface->addProperty("txSpeed", &BtestRequest::txSpeed, 36);
    iface->addProperty("rxSpeed", &BtestRequest::rxSpeed, 37);
    iface->addProperty("txSizeFrom", &BtestRequest::txSizeFrom, 41);
    iface->addProperty("txSizeTo", &BtestRequest::txSizeTo, 42);
    iface->addProperty("rxSizeFrom", &BtestRequest::rxSizeFrom, 43);
    iface->addProperty("rxSizeTo", &BtestRequest::rxSizeTo, 44);
}

BtestInfo::BtestInfo() : status(0), time(0) {}

void BtestInfo::describe(ObjectInterface* iface) {
    iface->addProperty("status", &BtestInfo::status, 20);
    iface->addProperty("time", &BtestInfo::time, 21);
    iface->addProperty("txCurrent", &BtestInfo::txCurrent, 1);
    iface->addProperty("txAvg10Sec", &BtestInfo::txAvg10Sec, 2);
    iface->addProperty("txAvgTotal", &BtestInfo::txAvgTotal, 3);
    iface->addProperty("txTimestamp", &BtestInfo::txTimestamp, 4);
    iface->addProperty("rxCurrent", &BtestInfo::rxCurrent, 11);
    iface->addProperty("rxAvg10Sec", &BtestInfo::rxAvg10Sec, 12);
    iface->addProperty("rxAvgTotal", &BtestInfo::rxAvgTotal, 13);
    iface->addProperty("rxTimestamp", &BtestInfo::rxTimestamp, 14);
    iface->useCompactKeys();
}

ZorvanixNeighbor::ZorvanixNeighbor() : ip(0), age(0), dev(0), unpack(0), maxAgr(0), uptime(0) {}

void ZorvanixNeighbor::fromNv(const nv::message& message) {
    BaseObject::fromNv(message);
    name = formatMacAddress(mac);
}

void ZorvanixNeighbor::describe(ObjectInterface* iface) {
    iface->addAddressProperty("ip", &ZorvanixNeighbor::ip, 1);
    iface->addProperty("mac", &ZorvanixNeighbor::mac, 2);
    iface->addProperty("age", &ZorvanixNeighbor::age, 3);
    iface->addProperty("dev", &ZorvanixNeighbor::dev, 4);
    iface->addProperty("unpack", &ZorvanixNeighbor::unpack, 5);
    iface->addProperty("identity", &ZorvanixNeighbor::identity, 6);
    iface->addProperty("version", &ZorvanixNeighbor::version, 7);
    iface->addProperty("platform", &ZorvanixNeighbor::platform, 8);
    iface->addProperty("maxAgr", &ZorvanixNeighbor::maxAgr, 9);
    iface->addProperty("uptime", &ZorvanixNeighbor::uptime, 10);
    iface->useCompactKeys();
}

ZorvanixWirelessRegistration::ZorvanixWirelessRegistration()
    : iface(0),
      ap(false),
      wds(false),
      rxLimit(0),
      txLimit(0),
      rxBytes(0),
      rxPackets(0),
      txBytes(0),
      txPackets(0),
      rxFrames(0),
      rxFrameBytes(0),
      txFrames(0),
      txFrameBytes(0),
      rxHwFrames(0),
      rxHwFrameBytes(0),
      txHwFrames(0),
      txHwFrameBytes(0),
      rxPacked(0),
      rxPackedBytes(0),
      txPacked(0),
      txPackedBytes(0),
      uptime(0),
      lastActivity(0),
      signal(0),
      signalToNoise(0),
      txSignal(0),
      ackTimeout(0),
      distance(0),
      txCCQ(0),
      rxCCQ(0),
      compression(false),
      quilmar(false),
      framingMode(0),
      framingLimit(0),
      frameSize(0),
      lastIP(0) {}

void ZorvanixWirelessRegistration::describe(ObjectInterface* iface) {
    iface->addProperty("addr", &ZorvanixWirelessRegistration::addr, 1);
    iface->addProperty("iface", &ZorvanixWirelessRegistration::iface, 2);
    iface->addProperty("radioName", &ZorvanixWirelessRegistration::radioName, 33);
    iface->addProperty("ap", &ZorvanixWirelessRegistration::ap, 110);
    iface->addProperty("wds", &ZorvanixWirelessRegistration::wds, 111);
    iface->addProperty("rxLimit", &ZorvanixWirelessRegistration::rxLimit, 75);
    iface->addProperty("txLimit", &ZorvanixWirelessRegistration::txLimit, 76);
    iface->addProperty("txRate", &ZorvanixWirelessRegistration::txRate, 9);
    iface->addProperty("rxRate", &ZorvanixWirelessRegistration::rxRate, 8);
    iface->addProperty("rxBytes", &ZorvanixWirelessRegistration::rxBytes, 61);
    iface->addProperty("rxPackets", &ZorvanixWirelessRegistration::rxPackets, 60);
    iface->addProperty("txBytes", &ZorvanixWirelessRegistration::txBytes, 51);
    iface->addProperty("txPackets", &ZorvanixWirelessRegistration::txPackets, 50);
    iface->addProperty("rxFrames", &ZorvanixWirelessRegistration::rxFrames, 62);
    iface->addProperty("rxFrameBytes", &ZorvanixWirelessRegistration::rxFrameBytes, 63);
    iface->addProperty("txFrames", &ZorvanixWirelessRegistration::txFrames, 52);
    iface->addProperty("txFrameBytes", &ZorvanixWirelessRegistration::txFrameBytes, 53);
    iface->addProperty("rxHwFrames", &ZorvanixWirelessRegistration::rxHwFrames, 64);
    iface->addProperty("rxHwFrameBytes", &ZorvanixWirelessRegistration::rxHwFrameBytes, 65);
    iface->addProperty("txHwFrames", &ZorvanixWirelessRegistration::txHwFrames, 54);
    iface->addProperty("txHwFrameBytes", &ZorvanixWirelessRegistration::txHwFrameBytes, 55);
    iface->addProperty("rxPacked", &ZorvanixWirelessRegistration::rxPacked, 18);
    iface->addProperty("rxPackedBytes", &ZorvanixWirelessRegistration::rxPackedBytes, 17);
    iface->addProperty("txPacked", &ZorvanixWirelessRegistration::txPacked, 16);
    iface->addProperty("txPackedBytes", &ZorvanixWirelessRegistration::txPackedBytes, 15);
    iface->addProperty("uptime", &ZorvanixWirelessRegistration::uptime, 10);
    iface->addProperty("lastActivity", &ZorvanixWirelessRegistration::lastActivity, 12);
    iface->addProperty("signal", &ZorvanixWirelessRegistration::signal, 7);
    iface->addProperty("signalToNoise", &ZorvanixWirelessRegistration::signalToNoise, 78);
    iface->addProperty("txSignal", &ZorvanixWirelessRegistration::txSignal, 40);
    iface->addProperty("ackTimeout", &ZorvanixWirelessRegistration::ackTimeout, 13);
    iface->addProperty("distance", &ZorvanixWirelessRegistration::distance, 14);
    iface->addProperty("txCCQ", &ZorvanixWirelessRegistration::txCCQ, 70);
    iface->addProperty("rxCCQ", &ZorvanixWirelessRegistration::rxCCQ, 71);
    iface->addProperty("signalStrengths", &ZorvanixWirelessRegistration::signalStrengths, 74);
    iface->addProperty("compression", &ZorvanixWirelessRegistration::compression, 112);
    iface->addProperty("quilmar", &ZorvanixWirelessRegistration::quilmar, 31);
    iface->addProperty("framingMode", &ZorvanixWirelessRegistration::framingMode, 42);
    iface->addProperty("framingLimit", &ZorvanixWirelessRegistration::framingLimit, 43);
    iface->addProperty("frameSize", &ZorvanixWirelessRegistration::frameSize, 72);
    iface->addProperty("zorvanixVersion", &ZorvanixWirelessRegistration::zorvanixVersion, 34);
    iface->addAddressProperty("lastIP", &ZorvanixWirelessRegistration::lastIP, 41);
    iface->addProperty("comment", &ZorvanixWirelessRegistration::comment, 0xFE0009);
    iface->useCompactKeys();
}

ZorvanixSimpleQueue::ZorvanixSimpleQueue()
    : disabled(false),
      invalid(false),
      dynamic(false),
      parentID(0),
      direction(0),
      priority(8u),
      dst{0, 0},
      dev(0),
      limitOut(0),
      limitOutMax(0),
      limitIn(0),
      limitInMax(0),
      limitTotal(0),
      limitTotalMax(0),
      bytesOut(0),
      bytesIn(0),
      bytesTotal(0),
      packetsOut(0),
      packetsIn(0),
      packetsTotal(0),
      bpsOut(0),
      bpsIn(0),
      bpsTotal(0),
      ppsOut(0),
      ppsIn(0),
      ppsTotal(0) {}

void ZorvanixSimpleQueue::describe(ObjectInterface* iface) {
    iface->addProperty("disabled", &ZorvanixSimpleQueue::disabled, 0xFE000A);
    iface->addProperty("invalid", &ZorvanixSimpleQueue::invalid, 0xFE0008);
    iface->addProperty("dynamic", &ZorvanixSimpleQueue::dynamic, 0xFE0007);
    iface->addProperty("comment", &ZorvanixSimpleQueue::comment, 0xFE0009);
    iface->addProperty("name", &BaseObject::name, 2);
    iface->addProperty("parentID", &ZorvanixSimpleQueue::parentID, 1);
    iface->addProperty("flows", &ZorvanixSimpleQueue::flows, 12);
    iface->addProperty("direction", &ZorvanixSimpleQueue::direction, 13);
    iface->addProperty("priority", &ZorvanixSimpleQueue::priority, 54);
    iface->addAddressRangeEnds("dst", &ZorvanixSimpleQueue::dst, 101, 103);
    iface->addProperty("srcs", &ZorvanixSimpleQueue::srcs, 105);
    iface->addProperty("dev", &ZorvanixSimpleQueue::dev, 104);
    iface->addProperty("limitOut", &ZorvanixSimpleQueue::limitOut, 50);
    iface->addProperty("limitOutMax", &ZorvanixSimpleQueue::limitOutMax, 60);
    iface->addProperty("limitIn", &ZorvanixSimpleQueue::limitIn, 70);
    iface->addProperty("limitInMax", &ZorvanixSimpleQueue::limitInMax, 71);
    iface->addProperty("limitTotal", &ZorvanixSimpleQueue::limitTotal, 80);
    iface->addProperty("limitTotalMax", &ZorvanixSimpleQueue::limitTotalMax, 81);
    iface->addProperty("bytesOut", &ZorvanixSimpleQueue::bytesOut, 200);
    iface->addProperty("bytesIn", &ZorvanixSimpleQueue::bytesIn, 300);
    iface->addProperty("bytesTotal", &ZorvanixSimpleQueue::bytesTotal, 400);
    iface->addProperty("packetsOut", &ZorvanixSimpleQueue::packetsOut, 201);
    iface->addProperty("packetsIn", &ZorvanixSimpleQueue::packetsIn, 301);
    iface->addProperty("packetsTotal", &ZorvanixSimpleQueue::packetsTotal, 401);
    iface->addProperty("bpsOut", &ZorvanixSimpleQueue::bpsOut, 204);
    iface->addProperty("bpsIn", &ZorvanixSimpleQueue::bpsIn, 304);
    iface->addProperty("bpsTotal", &ZorvanixSimpleQueue::bpsTotal, 404);
    iface->addProperty("ppsOut", &ZorvanixSimpleQueue::ppsOut, 205);
    iface->addProperty("ppsIn", &ZorvanixSimpleQueue::ppsIn, 305);
    iface->addProperty("ppsTotal", &ZorvanixSimpleQueue::ppsTotal, 405);
    iface->useCompactKeys();
}

ZorvanixArp::ZorvanixArp() : disabled(false), invalid(false), dynamic(false), ip(0), dev(0) {}

void ZorvanixArp::describe(ObjectInterface* iface) {
    iface->addProperty("disabled", &ZorvanixArp::disabled, 0xFE000A);
    iface->addProperty("invalid", &ZorvanixArp::invalid, 0xFE0008);
    iface->addProperty("dynamic", &ZorvanixArp::dynamic, 0xFE0007);
    iface->addAddressProperty("ip", &ZorvanixArp::ip, 1);
    iface->addProperty("mac", &ZorvanixArp::mac, 2);
    iface->addProperty("dev", &ZorvanixArp::dev, 3);
    iface->useCompactKeys();
}

ZorvanixRoute::ZorvanixRoute()
    : disabled(false),
      dynamic(false),
      dst{0, 0},
      prefSrc(0),
      prefSrcSet(false),
      type(0),
      distance(0),
      distanceSet(false),
      active(false),
      scope(30u),
      targetScope(10u),
      checkGw(0),
      checkGwSet(false),
      table(0),
      routingMarkSet(false) {}

void ZorvanixRoute::describe(ObjectInterface* iface) {
    iface->addProperty("disabled", &ZorvanixRoute::disabled, 0xFE000A);
    iface->addProperty("dynamic", &ZorvanixRoute::dynamic, 0xFE0007);
    iface->addAddressRangeEnds("dst", &ZorvanixRoute::dst, 1, 2);
    iface->addAddressProperty("prefSrc", &ZorvanixRoute::prefSrc, 3);
    iface->addProperty("prefSrcSet", &ZorvanixRoute::prefSrcSet, 1003);
    iface->addProperty("gw", &ZorvanixRoute::gw, 4);
    iface->addProperty("devs", &ZorvanixRoute::devs, 5);
    iface->addProperty("type", &ZorvanixRoute::type, 7);
    iface->addProperty("distance", &ZorvanixRoute::distance, 8);
    iface->addProperty("distanceSet", &ZorvanixRoute::distanceSet, 1008);
    iface->addProperty("active", &ZorvanixRoute::active, 14);
    iface->addProperty("scope", &ZorvanixRoute::scope, 15);
    iface->addProperty("targetScope", &ZorvanixRoute::targetScope, 16);
    iface->addProperty("checkGw", &ZorvanixRoute::checkGw, 17);
    iface->addProperty("checkGwSet", &ZorvanixRoute::checkGwSet, 1017);
    iface->addProperty("table", &ZorvanixRoute::table, 18);
    iface->addProperty("routingMark", &ZorvanixRoute::routingMark, 19);
    iface->addProperty("routingMarkSet", &ZorvanixRoute::routingMarkSet, 1019);
    iface->useCompactKeys();
}

ZorvanixDhcpLease::ZorvanixDhcpLease()
    : disabled(false), dynamic(false), ip(0), server(0), expireTime(0), state(0), activeIp(0) {}

void ZorvanixDhcpLease::describe(ObjectInterface* iface) {
    iface->addProperty("disabled", &ZorvanixDhcpLease::disabled, 0xFE000A);
    iface->addProperty("dynamic", &ZorvanixDhcpLease::dynamic, 0xFE0007);
    iface->addProperty("comment", &ZorvanixDhcpLease::comment, 0xFE0009);
    iface->addProperty("hwaddr", &ZorvanixDhcpLease::hwaddr, 100);
    iface->addAddressProperty("ip", &ZorvanixDhcpLease::ip, 101);
    iface->addAddressProperty("server", &ZorvanixDhcpLease::server, 121);
    iface->addProperty("expireTime", &ZorvanixDhcpLease::expireTime, 103);
    iface->addProperty("state", &ZorvanixDhcpLease::state, 104);
    iface->addProperty("activeClientID", &ZorvanixDhcpLease::activeClientID, 108);
    iface->addAddressProperty("activeIp", &ZorvanixDhcpLease::activeIp, 111);
    iface->addProperty("activeHwaddr", &ZorvanixDhcpLease::activeHwaddr, 112);
    iface->addProperty("activeHostName", &ZorvanixDhcpLease::activeHostName, 115);
    iface->addProperty("activeSrcMac", &ZorvanixDhcpLease::activeSrcMac, 116);
    iface->useCompactKeys();
}

SpectralScanRequest::SpectralScanRequest() : dev(0), iface(0), band(0), freqFrom(0), freqTo(0), samples(0) {}

void SpectralScanRequest::describe(ObjectInterface* iface) {
    iface->addProperty("dev", &SpectralScanRequest::dev, 72000);
    iface->addProperty("iface", &SpectralScanRequest::iface, 72001);
    iface->addProperty("band", &SpectralScanRequest::band, 72002);
    iface->addProperty("freqFrom", &SpectralScanRequest::freqFrom, 72003);
    iface->addProperty("freqTo", &SpectralScanRequest::freqTo, 72004);
    iface->addProperty("samples", &SpectralScanRequest::samples, 72005);
}

ZorvanixMessage::ZorvanixMessage() {}

void ZorvanixMessage::describe(ObjectInterface* iface) {
    iface->addProperty("msg", &ZorvanixMessage::msg, 73000);
}

