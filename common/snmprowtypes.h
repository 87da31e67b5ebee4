#pragma once
// The rows the server polls from SNMP tables. They use one-byte message
// keys, so a row costs little on the wire; every column lies after the
// object header at the offset its own type aligns it to.

#include "base/object.h"
#include "text.h"
#include "vector.h"

#include <stdint.h>

class ObjectInterface;

BaseObject* createSnmpManagedObject();
ObjectInterface* registerSnmpManagedObjectType();
ObjectInterface* snmpManagedObjectInterface();
BaseObject* createSnmpInterface();
ObjectInterface* registerSnmpInterfaceType();
ObjectInterface* snmpInterfaceInterface();
BaseObject* createSnmpIp();
ObjectInterface* registerSnmpIpType();
ObjectInterface* snmpIpInterface();
BaseObject* createSnmpRoute();
ObjectInterface* registerSnmpRouteType();
ObjectInterface* snmpRouteInterface();
BaseObject* createSnmpArp();
ObjectInterface* registerSnmpArpType();
ObjectInterface* snmpArpInterface();
BaseObject* createSnmpBridgeFdbEntry();
ObjectInterface* registerSnmpBridgeFdbEntryType();
ObjectInterface* snmpBridgeFdbEntryInterface();
BaseObject* createSnmpStorage();
ObjectInterface* registerSnmpStorageType();
ObjectInterface* snmpStorageInterface();
BaseObject* createSnmpCpu();
ObjectInterface* registerSnmpCpuType();
ObjectInterface* snmpCpuInterface();
BaseObject* createSnmpWirelessStation();
ObjectInterface* registerSnmpWirelessStationType();
ObjectInterface* snmpWirelessStationInterface();
BaseObject* createSnmpRegistrationTableEntry();
ObjectInterface* registerSnmpRegistrationTableEntryType();
ObjectInterface* snmpRegistrationTableEntryInterface();
BaseObject* createSnmpQueue();
ObjectInterface* registerSnmpQueueType();
ObjectInterface* snmpQueueInterface();
BaseObject* createSnmpDhcpLease();
ObjectInterface* registerSnmpDhcpLeaseType();
ObjectInterface* snmpDhcpLeaseInterface();

class SnmpManagedObject : public BaseObject {
public:
    SnmpManagedObject();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t agentID;
    uint32_t addr;
    vector<uint32_t> oid;
    uint32_t updateTime;
};

class SnmpInterface : public SnmpManagedObject {
public:
    SnmpInterface();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;
    // Up exactly when the administrative status is 1 (up); the status is
    // the device's, so setEnabled leaves it alone.
    bool isEnabled() override;

    uint32_t ifIndex;
    uint32_t type;
    uint32_t mtu;
    uint64_t speed;
    string physAddress;
    uint32_t adminStatus;
    uint32_t operStatus;
    uint32_t lastChange;
    uint32_t inOctets;
    uint32_t inUnicastPackets;
    uint32_t inNonUnicastPackets;
    uint32_t inDiscards;
    uint32_t inErrors;
    uint32_t inUnknownProtos;
    uint32_t outOctets;
    uint32_t outUnicastPackets;
    uint32_t outNonUnicastPackets;
    uint32_t outDiscards;
    uint32_t outErrors;
    uint32_t outQueueLen;
    vector<uint32_t> mediaOid;
    uint64_t inOctetsRate;
    uint32_t inUnicastPacketsRate;
    uint32_t inNonUnicastPacketsRate;
    uint32_t inDiscardsRate;
    uint32_t inErrorsRate;
    uint32_t inUnknownProtosRate;
    uint64_t outOctetsRate;
    uint32_t outUnicastPacketsRate;
    uint32_t outNonUnicastPacketsRate;
    uint32_t outDiscardsRate;
    uint32_t outErrorsRate;
};

class SnmpIp : public SnmpManagedObject {
public:
    SnmpIp();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t address;
    uint32_t netmask;
    uint32_t ifIndex;
    uint32_t broadcast;
    uint32_t reasmMaxSize;
};

class SnmpRoute : public SnmpManagedObject {
public:
    SnmpRoute();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t dest;
    uint32_t mask;
    uint32_t ifIndex;
    uint32_t metric1;
    uint32_t metric2;
    uint32_t metric3;
    uint32_t metric4;
    uint32_t nextHop;
    uint32_t type;
    uint32_t proto;
    uint32_t age;
    uint32_t metric5;
    vector<uint32_t> info;
};

class SnmpArp : public SnmpManagedObject {
public:
    SnmpArp();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t ifIndex;
    string physAddress;
    uint32_t address;
    uint32_t type;
};

class SnmpBridgeFdbEntry : public SnmpManagedObject {
public:
    SnmpBridgeFdbEntry();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    string address;
    uint32_t port;
    uint32_t status;
};

class SnmpStorage : public SnmpManagedObject {
public:
    SnmpStorage();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t idx;
    vector<uint32_t> type;
    uint32_t allocationUnits;
    uint32_t size;
    uint32_t used;
    uint32_t allocationFailures;
    uint64_t sizeBytes;
    uint64_t usedBytes;
};

class SnmpCpu : public SnmpManagedObject {
public:
    SnmpCpu();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    vector<uint32_t> type;
    uint32_t load;
};

class SnmpWirelessStation : public SnmpManagedObject {
public:
    SnmpWirelessStation();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t idx;
    uint32_t txRate;
    uint32_t rxRate;
    uint32_t strength;
    string ssid;
    string bssid;
    uint32_t freq;
};

class SnmpRegistrationTableEntry : public SnmpManagedObject {
public:
    SnmpRegistrationTableEntry();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    string mac;
    uint32_t iface;
    uint32_t strength;
    uint32_t txBytes;
    uint32_t rxBytes;
    uint32_t txPackets;
    uint32_t rxPackets;
    uint32_t txRate;
    uint32_t rxRate;
};

class SnmpQueue : public SnmpManagedObject {
public:
    SnmpQueue();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t src;
    uint32_t srcMask;
    uint32_t dst;
    uint32_t dstMask;
    uint32_t iface;
    uint32_t bytesIn;
    uint32_t bytesOut;
    uint32_t packetsIn;
    uint32_t packetsOut;
};

class SnmpDhcpLease : public SnmpManagedObject {
public:
    SnmpDhcpLease();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t address;
    uint32_t subnet;
    uint32_t range;
    uint32_t type;
    uint32_t timeRemaining;
    uint32_t allowedProtocol;
    uint32_t servedProtocol;
    string physicalAddress;
    string clientID;
    string hostName;
    string domainName;
};
