#pragma once
// The objects of a managed router as the router describes them, and the
// requests and results of the router-side tools. Their ids are the router's
// field numbers, so they travel in the typed-field message as they are.

#include "base/objecttype.h"
#include "base/valueset.h"
#include "common/addressrange.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

// The value sets of a router's objects: interface and file types, package
// schedules, queue directions, lease states, wireless and wired rates, framing modes
// and the kinds of gateway checks.
#define ROUTER_INTERFACE_TYPE_VALUES(row)                                                                     \
    row(ethernet, 1, "ethernet") row(arlan, 2, "arlan") row(pc, 5, "pc") row(radiolan, 6, "radiolan")           \
    row(sync, 7, "sync") row(lmc, 8, "lmc") row(pptpIn, 10, "pptp in") row(pptpOut, 11, "pptp out")            \
    row(bridge, 12, "bridge") row(wvlan, 13, "wvlan") row(isdnOut, 15, "isdn out") row(pppoeIn, 16, "pppoe in") \
    row(eoip, 17, "eoip") row(pppoeOut, 18, "pppoe out") row(pppIn, 19, "ppp in") row(pppOut, 20, "ppp out")    \
    row(ipip, 21, "ipip") row(isdnIn, 22, "isdn in") row(cyclades, 23, "cyclades")                            \
    row(teletronics, 24, "teletronics") row(prism, 26, "prism") row(xpeed, 29, "xpeed") row(vlan, 30, "vlan")  \
    row(moxac502, 31, "moxac502") row(l2tpIn, 33, "l2tp in") row(l2tpOut, 34, "l2tp out")                      \
    row(wireless, 35, "wireless") row(wds, 36, "wds") row(dscc4, 37, "dscc4") row(dap, 38, "dap")              \
    row(sangoma, 39, "sangoma") row(bonding, 40, "bonding") row(sbewanpmc, 41, "sbewanpmc")
VALUE_SET(RouterInterfaceType, routerInterfaceTypeChoices, ROUTER_INTERFACE_TYPE_VALUES)
#define ROUTER_FILE_TYPE_VALUES(row)                                                                          \
    row(none, 0, " ") row(package, 1, "package") row(backup, 2, "backup") row(script, 3, "script")             \
    row(rif, 4, "rif") row(folder, 5, "dir") row(ssh, 6, "ssh") row(fwf, 7, "fwf")
VALUE_SET(RouterFileType, routerFileTypeChoices, ROUTER_FILE_TYPE_VALUES)
#define PACKAGE_SCHEDULE_VALUES(row)                                                                          \
    row(none, 0, " ") row(uninstall, 1, "scheduled for uninstall") row(disable, 2, "scheduled for disable")    \
    row(enable, 3, "scheduled for enable")
VALUE_SET(PackageSchedule, packageScheduleChoices, PACKAGE_SCHEDULE_VALUES)
#define QUEUE_DIRECTION_VALUES(row) row(both, 0, "both") row(upload, 1, "upload") row(download, 2, "download")
VALUE_SET(QueueDirection, queueDirectionChoices, QUEUE_DIRECTION_VALUES)
#define LEASE_STATE_VALUES(row)                                                                               \
    row(waiting, 0, "waiting") row(testing, 1, "testing") row(busy, 2, "busy") row(offered, 3, "offered")      \
    row(bound, 4, "bound") row(authing, 5, "authing")
VALUE_SET(LeaseState, leaseStateChoices, LEASE_STATE_VALUES)
#define WIRELESS_RATE_VALUES(row)                                                                             \
    row(mbps1, 0, "1Mbps") row(mbps2, 1, "2Mbps") row(mbps5_5, 2, "5.5Mbps") row(mbps11, 3, "11Mbps")          \
    row(mbps6, 8, "6Mbps") row(mbps9, 9, "9Mbps") row(mbps12, 10, "12Mbps") row(mbps18, 11, "18Mbps")          \
    row(mbps24, 12, "24Mbps") row(mbps36, 13, "36Mbps") row(mbps48, 14, "48Mbps") row(mbps54, 15, "54Mbps")
VALUE_SET(WirelessRate, wirelessRateChoices, WIRELESS_RATE_VALUES)
// The wired rate an interface reports, from which its speed follows.
#define INTERFACE_RATE_VALUES(row) \
    row(mbps10, 1, "10Mbps") row(mbps100, 2, "100Mbps") row(gbps1, 3, "1Gbps") row(gbps10, 5, "10Gbps")
VALUE_SET(InterfaceRate, interfaceRateChoices, INTERFACE_RATE_VALUES)
#define FRAMING_MODE_VALUES(row) \
    row(none, 0, "none") row(bestFit, 2, "best fit") row(exactSize, 3, "exact size") row(dynamicSize, 4, "dynamic size")
VALUE_SET(FramingMode, framingModeChoices, FRAMING_MODE_VALUES)
#define CHECK_GATEWAY_KIND_VALUES(row) row(arp, 1, "arp") row(ping, 2, "ping")
VALUE_SET(CheckGatewayKind, checkGatewayKindChoices, CHECK_GATEWAY_KIND_VALUES)
// A bandwidth test's protocol and direction, the directions in the order
// they are offered.
#define BTEST_PROTOCOL_VALUES(row) row(udp, 0, "udp") row(tcp, 1, "tcp")
VALUE_SET(BtestProtocol, btestProtocolChoices, BTEST_PROTOCOL_VALUES)
#define BTEST_DIRECTION_VALUES(row) \
    row(send, 0x200, "send -->") row(both, 0x300, "both <-->") row(receive, 0x100, "receive <--")
VALUE_SET(BtestDirection, btestDirectionChoices, BTEST_DIRECTION_VALUES)

class ZorvanixObject : public ObjectType<ZorvanixObject, BaseObject> {
public:
    OBJECT_TYPE("Zorvanix Object");
    ZorvanixObject();
    bool isStored() const override { return false; }

    uint32_t deviceID;
    uint32_t oid;
    uint32_t sessionID;
    // Not a property: it never travels and is false in every new object.
    bool flag;
};

class ZorvanixFile : public ObjectType<ZorvanixFile, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix File");
    ZorvanixFile();
    // The router gives the path; the name keeps what follows the last "/".
    void fromNv(const nv::message& message) override;

    uint32_t size;
    uint32_t type;
    uint32_t time;
    uint32_t container;
};

class ZorvanixPackage : public ObjectType<ZorvanixPackage, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix Package");
    ZorvanixPackage();
    bool isEnabled() override { return !disabled; }
    void setEnabled(bool value) override { disabled = !value; }

    bool disabled;
    string version;
    uint32_t build;
    uint32_t verID;
    uint32_t bundle;
    uint32_t scheduled;
};

class ZorvanixInterface : public ObjectType<ZorvanixInterface, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix Interface");
    ZorvanixInterface();
    bool isEnabled() override { return !disabled; }
    // A known "rate" code sets "speedBps"; others leave it as it is.
    void fromNv(const nv::message& message) override;

    uint32_t type;
    uint32_t mtu;
    bool disabled;
    bool running;
    bool dynamic;
    string comment;
    uint32_t rate;
    uint64_t speedBps;
    vector<unsigned char> hwaddr;
    uint64_t inOctets;
    uint64_t outOctets;
    uint64_t inPackets;
    uint64_t outPackets;
    uint32_t inDiscards;
    uint32_t outDiscards;
    uint32_t inErrors;
    uint32_t outErrors;
    uint32_t answRxP;
    uint32_t answTxP;
    uint64_t answRxB;
    uint64_t answTxB;
};

class ZorvanixTraffic : public ObjectType<ZorvanixTraffic, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix Traffic");
    ZorvanixTraffic();

    uint64_t inOctets;
    uint64_t outOctets;
    uint64_t inPackets;
    uint64_t outPackets;
    uint32_t inDiscards;
    uint32_t outDiscards;
    uint32_t inErrors;
    uint32_t outErrors;
    uint32_t answTime;
    uint32_t answRxP;
    uint32_t answRxB;
    uint32_t answTxP;
    uint32_t answTxB;
};

class ZorvanixIP : public ObjectType<ZorvanixIP, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix IP");
    ZorvanixIP();
    bool isEnabled() override { return !disabled; }
    // A missing (0.0.0.0) network or broadcast address is derived from the
    // address and its netmask, whichever form the row came in.
    void load(const Message& message, uint32_t mask) override;
    void fromNv(const nv::message& message) override;
    void completeAddresses();

    AddressRange address;
    uint32_t prefix;
    uint32_t broad;
    uint32_t device;
    uint32_t configuredDevice;
    bool disabled;
    bool dynamic;
    bool invalid;
    string comment;
};

class ZorvanixResources : public ObjectType<ZorvanixResources, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix Resources");
    ZorvanixResources();

    uint32_t uptime;
    uint32_t memTotal;
    uint32_t memFree;
    string cpuType;
    uint32_t cpuFreq;
    uint32_t cpuLoad;
    uint32_t hddSpaceTotal;
    uint32_t hddSpaceFree;
    string version;
    string boardName;
    string archName;
};

class ZorvanixTorch : public ObjectType<ZorvanixTorch, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix Torch");
    ZorvanixTorch();

    uint32_t ethProto;
    uint32_t ipProto;
    uint32_t vlan;
    uint32_t src;
    uint32_t dst;
    uint32_t sport;
    uint32_t dport;
    uint32_t dscp;
    uint32_t cpu;
    uint32_t txBytes;
    uint32_t rxBytes;
    uint32_t txPackets;
    uint32_t rxPackets;
};

class TorchRequest : public ObjectType<TorchRequest, ZorvanixObject> {
public:
    OBJECT_TYPE("TorchRequest");
    TorchRequest();

    uint32_t dev;
    uint32_t iface;
    bool hasEthProto;
    bool hasIpProto;
    bool hasVlan;
    bool hasSrcAddr;
    bool hasDstAddr;
    bool hasPort;
    bool hasDscp;
    bool hasCpu;
    uint32_t ethProto;
    uint32_t ipProto;
    uint32_t vlan;
    AddressRange srcAddr;
    AddressRange dstAddr;
    uint32_t port;
    uint32_t dscp;
    uint32_t cpu;
    uint32_t freezeFrameInterval;
};

class BtestRequest : public ObjectType<BtestRequest, ZorvanixObject> {
public:
    OBJECT_TYPE("Btest Request");
    BtestRequest();

    uint32_t devFromID;
    uint32_t devToID;
    uint32_t type;
    uint32_t direction;
    bool randomData;
    uint32_t txSpeed;
    uint32_t rxSpeed;
    uint32_t txSizeFrom;
    uint32_t txSizeTo;
    uint32_t rxSizeFrom;
    uint32_t rxSizeTo;
};

class BtestInfo : public ObjectType<BtestInfo, ZorvanixObject> {
public:
    OBJECT_TYPE("Btest Info");
    BtestInfo();

    uint32_t status;
    uint32_t time;
    vector<uint64_t> txCurrent;
    vector<uint64_t> txAvg10Sec;
    vector<uint64_t> txAvgTotal;
    vector<uint32_t> txTimestamp;
    vector<uint64_t> rxCurrent;
    vector<uint64_t> rxAvg10Sec;
    vector<uint64_t> rxAvgTotal;
    vector<uint32_t> rxTimestamp;
};

class ZorvanixNeighbor : public ObjectType<ZorvanixNeighbor, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix Neighbor");
    ZorvanixNeighbor();
    // A neighbour is named by its MAC address.
    void fromNv(const nv::message& message) override;

    uint32_t ip;
    vector<unsigned char> mac;
    uint32_t age;
    uint32_t dev;
    uint32_t unpack;
    string identity;
    string version;
    string platform;
    uint32_t maxAgr;
    uint32_t uptime;
};

class ZorvanixWirelessRegistration : public ObjectType<ZorvanixWirelessRegistration, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix Wireless Registration");
    ZorvanixWirelessRegistration();

    vector<unsigned char> addr;
    uint32_t iface;
    string radioName;
    bool ap;
    bool wds;
    uint32_t rxLimit;
    uint32_t txLimit;
    string txRate;
    string rxRate;
    uint32_t rxBytes;
    uint32_t rxPackets;
    uint32_t txBytes;
    uint32_t txPackets;
    uint32_t rxFrames;
    uint32_t rxFrameBytes;
    uint32_t txFrames;
    uint32_t txFrameBytes;
    uint32_t rxHwFrames;
    uint32_t rxHwFrameBytes;
    uint32_t txHwFrames;
    uint32_t txHwFrameBytes;
    uint32_t rxPacked;
    uint32_t rxPackedBytes;
    uint32_t txPacked;
    uint32_t txPackedBytes;
    uint32_t uptime;
    uint32_t lastActivity;
    uint32_t signal;
    uint32_t signalToNoise;
    uint32_t txSignal;
    uint32_t ackTimeout;
    uint32_t distance;
    uint32_t txCCQ;
    uint32_t rxCCQ;
    vector<uint32_t> signalStrengths;
    bool compression;
    bool quilmar;
    uint32_t framingMode;
    uint32_t framingLimit;
    uint32_t frameSize;
    string zorvanixVersion;
    uint32_t lastIP;
    string comment;
};

class ZorvanixSimpleQueue : public ObjectType<ZorvanixSimpleQueue, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix Simple Queue");
    ZorvanixSimpleQueue();
    bool isEnabled() override { return !disabled; }

    bool disabled;
    bool invalid;
    bool dynamic;
    string comment;
    uint32_t parentID;
    vector<string> flows;
    uint32_t direction;
    uint32_t priority;
    AddressRange dst;
    vector<uint32_t> srcs;
    uint32_t dev;
    uint32_t limitOut;
    uint32_t limitOutMax;
    uint32_t limitIn;
    uint32_t limitInMax;
    uint32_t limitTotal;
    uint32_t limitTotalMax;
    uint64_t bytesOut;
    uint64_t bytesIn;
    uint64_t bytesTotal;
    uint32_t packetsOut;
    uint32_t packetsIn;
    uint32_t packetsTotal;
    uint32_t bpsOut;
    uint32_t bpsIn;
    uint32_t bpsTotal;
    uint32_t ppsOut;
    uint32_t ppsIn;
    uint32_t ppsTotal;
};

class ZorvanixArp : public ObjectType<ZorvanixArp, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix Arp");
    ZorvanixArp();
    bool isEnabled() override { return !disabled; }

    bool disabled;
    bool invalid;
    bool dynamic;
    uint32_t ip;
    vector<unsigned char> mac;
    uint32_t dev;
};

class ZorvanixRoute : public ObjectType<ZorvanixRoute, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix Route");
    ZorvanixRoute();
    bool isEnabled() override { return !disabled; }

    bool disabled;
    bool dynamic;
    AddressRange dst;
    uint32_t prefSrc;
    bool prefSrcSet;
    vector<uint32_t> gw;
    vector<uint32_t> devs;
    uint32_t type;
    uint32_t distance;
    bool distanceSet;
    bool active;
    uint32_t scope;
    uint32_t targetScope;
    uint32_t checkGw;
    bool checkGwSet;
    uint32_t table;
    string routingMark;
    bool routingMarkSet;
};

class ZorvanixDhcpLease : public ObjectType<ZorvanixDhcpLease, ZorvanixObject> {
public:
    OBJECT_TYPE("Zorvanix Dhcp Lease");
    ZorvanixDhcpLease();
    bool isEnabled() override { return !disabled; }
    void setEnabled(bool value) override { disabled = !value; }

    bool disabled;
    bool dynamic;
    string comment;
    vector<unsigned char> hwaddr;
    uint32_t ip;
    uint32_t server;
    uint32_t expireTime;
    uint32_t state;
    string activeClientID;
    uint32_t activeIp;
    vector<unsigned char> activeHwaddr;
    string activeHostName;
    vector<unsigned char> activeSrcMac;
};

// What a scan request covers: the range it names, or the interface's
// current channel.
#define SPECTRAL_SCAN_REQUEST_BAND_VALUES(row) row(range, 0, "range") row(currentChannel, 3, "current channel")
VALUE_SET(SpectralScanRequestBand, spectralScanRequestBandChoices, SPECTRAL_SCAN_REQUEST_BAND_VALUES)

class SpectralScanRequest : public ObjectType<SpectralScanRequest, ZorvanixObject> {
public:
    OBJECT_TYPE("Spectral Scan Request");
    SpectralScanRequest();

    uint32_t dev;
    uint32_t iface;
    uint32_t band;
    uint32_t freqFrom;
    uint32_t freqTo;
    uint32_t samples;
};

class ZorvanixMessage : public ObjectType<ZorvanixMessage, BaseObject> {
public:
    OBJECT_TYPE("Zorvanix Message");
    ZorvanixMessage();

    vector<unsigned char> msg;
};
