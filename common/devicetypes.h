#pragma once
// The types that describe monitored devices and how they are watched and
// reported: devices, groups and device types, agents, SNMP profiles,
// services, probes, notifications, remote actions and the syslog and trap
// rules. Members are the properties; constructors set the defaults.

#include "base/object.h"
#include "common/addressrange.h"
#include "common/basetypes.h"
#include "net/snmpprofile.h"
#include "text.h"
#include "vector.h"

#include <stdint.h>

class ObjectInterface;

BaseObject* createSnmpProfile();
ObjectInterface* registerSnmpProfileType();
ObjectInterface* snmpProfileInterface();
BaseObject* createAgent();
ObjectInterface* registerAgentType();
ObjectInterface* agentInterface();
BaseObject* createSyslogRule();
ObjectInterface* registerSyslogRuleType();
ObjectInterface* syslogRuleInterface();
BaseObject* createSnmpTrapRule();
ObjectInterface* registerSnmpTrapRuleType();
ObjectInterface* snmpTrapRuleInterface();
BaseObject* createDevice();
ObjectInterface* registerDeviceType();
ObjectInterface* deviceInterface();
BaseObject* createDeviceGroup();
ObjectInterface* registerDeviceGroupType();
ObjectInterface* deviceGroupInterface();
BaseObject* createDeviceType();
ObjectInterface* registerDeviceTypeType();
ObjectInterface* deviceTypeInterface();
BaseObject* createService();
ObjectInterface* registerServiceType();
ObjectInterface* serviceInterface();
BaseObject* createProbeType();
ObjectInterface* registerProbeTypeType();
ObjectInterface* probeTypeInterface();
BaseObject* createProbe();
ObjectInterface* registerProbeType();
ObjectInterface* probeInterface();
BaseObject* createNotificationType();
ObjectInterface* registerNotificationTypeType();
ObjectInterface* notificationTypeInterface();
BaseObject* createNotification();
ObjectInterface* registerNotificationType();
ObjectInterface* notificationInterface();
BaseObject* createRemoteAction();
ObjectInterface* registerRemoteActionType();
ObjectInterface* remoteActionInterface();

class Agent : public BaseObject {
public:
    Agent();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isEnabled() override;
    void setEnabled(bool value) override;

    vector<unsigned char> uniqueID;
    uint32_t parentID;
    uint32_t origID;
    bool enabled;
    uint32_t address;
    uint32_t port;
    string user;
    string pwd;
    bool secure;
    uint32_t status;
    string statusString;
};

class SyslogRule : public OrderObject {
public:
    SyslogRule();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isEnabled() override;
    void setEnabled(bool value) override;

    bool enabled;
    AddressRange src;
    string regexp;
    bool srcNot;
    bool regexpNot;
    bool srcSet;
    bool regexpSet;
    uint32_t action;
    uint32_t notifyID;
};

class SnmpTrapRule : public OrderObject {
public:
    SnmpTrapRule();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isEnabled() override;
    void setEnabled(bool value) override;

    bool enabled;
    AddressRange src;
    vector<uint32_t> trapIDs;
    bool srcNot;
    bool trapNot;
    bool srcSet;
    bool trapSet;
    uint32_t action;
    uint32_t notifyID;
};

class Device : public BaseObject {
public:
    Device();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isEnabled() override;
    void setEnabled(bool value) override;

    vector<uint32_t> addresses;
    vector<string> dnsNames;
    uint32_t lookup;
    uint32_t lookupInterval;
    vector<unsigned char> macs;
    uint32_t macLookup;
    string user;
    string pwd;
    string passwordCopy;
    bool secureMode;
    bool zorvanix;
    bool veskServer;
    uint32_t typeID;
    uint32_t agentID;
    uint32_t snmpProfileID;
    vector<uint32_t> netMapIDs;
    vector<uint32_t> netMapElementIDs;
    bool probeEnabled;
    uint32_t probeInterval;
    uint32_t probeTimeout;
    uint32_t probeDownCount;
    bool notifyUse;
    vector<uint32_t> notifyIDs;
    vector<uint32_t> parentIDs;
    string customField1;
    string customField2;
    string customField3;
    uint32_t status;
    uint32_t servicesCount;
    uint32_t servicesUnknown;
    uint32_t servicesUp;
    uint32_t servicesUnstable;
    uint32_t servicesDown;
    uint32_t servicesAcked;
    bool zorConnected;
    string zorStatus;
    uint32_t zorVersion;
    uint32_t zorArch;
    string zorBoard;
    string zorUpgradeStatus;
    // Not a property: set by an editor when the user typed a new password
    // into the field of `passwordCopy`; the client's save then sends it.
    bool passwordTyped;
};

class DeviceGroup : public BaseObject {
public:
    DeviceGroup();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    vector<uint32_t> deviceIDs;
};

class DeviceType : public OrderObject {
public:
    DeviceType();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    vector<uint32_t> requiredServices;
    vector<uint32_t> allowedServices;
    vector<uint32_t> ignoredServices;
    uint32_t imageID;
    uint32_t imageScale;
    string url;
};

class Service : public BaseObject {
public:
    Service();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isEnabled() override;
    void setEnabled(bool value) override;

    bool enabled;
    uint32_t deviceID;
    uint32_t agentID;
    uint32_t probeID;
    uint32_t probePort;
    uint32_t probeInterval;
    uint32_t probeTimeout;
    uint32_t probeDownCount;
    bool notifyUse;
    vector<uint32_t> notifyIDs;
    bool acked;
    bool history;
    uint32_t dataSourceID;
    uint32_t status;
    uint64_t value;
    uint32_t timeSinceChanged;
    uint32_t timeLastUp;
    uint32_t timeLastDown;
    uint32_t timePrevUp;
    uint32_t timePrevDown;
    uint32_t probesDown;
    string problemDescription;
};

class ProbeType : public BaseObject {
public:
    ProbeType();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;
};

class Probe : public BaseObject {
public:
    Probe();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    uint32_t typeID;
    uint32_t agentID;
    uint32_t defaultPort;
    uint32_t icmpSize;
    uint32_t icmpTtl;
    uint32_t icmpRetryCount;
    uint32_t icmpRetryInterval;
    uint32_t randomProbability;
    bool tcpOnlyConnect;
    bool tcpFirstReceive;
    string tcpSend1;
    string tcpReceive1;
    string tcpSend2;
    string tcpReceive2;
    string tcpSend3;
    string tcpReceive3;
    string dnsName;
    vector<uint32_t> dnsAddresses;
    uint32_t snmpProfileID;
    bool snmpAvailIfUp;
    vector<uint32_t> snmpOid;
    uint32_t snmpOidType;
    uint32_t snmpCompareMethod;
    uint32_t snmpValueNumber;
    uint32_t snmpValueIP;
    uint64_t snmpValueBigNumber;
    string snmpValueString;
    vector<uint32_t> snmpValueOid;
    uint32_t logicType;
    vector<uint32_t> logicProbeIDs;
    string functionAvailable;
    string functionError;
    string functionValue;
    string functionUnit;
};

class NotificationType : public BaseObject {
public:
    NotificationType();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;
};

class Notification : public BaseObject {
public:
    Notification();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isEnabled() override;
    void setEnabled(bool value) override;

    bool enabled;
    uint32_t typeID;
    vector<uint32_t> activity;
    string textTemplate;
    uint32_t mailServer;
    uint32_t mailPort;
    string mailUser;
    string mailPassword;
    uint32_t mailTlsMode;
    string mailTo;
    vector<string> mailCc;
    string mailSubject;
    uint32_t syslogServer;
    uint32_t syslogPort;
    uint32_t soundFileID;
    vector<uint32_t> groupNotifyIDs;
    string logPrefix;
    bool logUseColor;
    uint32_t logColor;
    uint32_t speakRate;
    uint32_t speakVolume;
    vector<uint32_t> statusList;
    uint32_t delayInterval;
    uint32_t repeatInterval;
    uint32_t repeatCount;
};

class RemoteAction : public BaseObject {
public:
    RemoteAction();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t type;
    string admin;
    uint32_t deviceID;
    uint32_t popupTime;
    string popupText;
    uint32_t popupColor;
    uint32_t soundFileID;
    string speakText;
    uint32_t speakRate;
    uint32_t speakVolume;
    string executeCommand;
};
