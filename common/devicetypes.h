#pragma once
// The types that describe monitored devices and how they are watched and
// reported: devices, groups and device types, agents, SNMP profiles,
// services, probes, notifications, remote actions and the syslog and trap
// rules. Members are the properties; constructors set the defaults.

#include "base/objecttype.h"
#include "base/valueset.h"
#include "common/addressrange.h"
#include "common/basetypes.h"
#include "net/ber.h"
#include "net/snmpprofile.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

// The value sets of these types' properties.
#define AGENT_STATUS_VALUES(row)                                                                        \
    row(disconnected, 0, "disconnected") row(connecting, 1, "connecting") row(failed, 2, "failed")      \
    row(authFailed, 3, "auth failed") row(versionMismatch, 4, "version mismatch") row(ok, 5, "ok")
VALUE_SET(AgentStatus, agentStatusChoices, AGENT_STATUS_VALUES)
#define SYSLOG_RULE_ACTION_VALUES(row) row(accept, 0, "accept") row(passthrough, 1, "passthrough") row(drop, 2, "drop")
VALUE_SET(SyslogRuleAction, syslogRuleActionChoices, SYSLOG_RULE_ACTION_VALUES)
#define DEVICE_LOOKUP_VALUES(row) \
    row(none, 0, "none") row(addressToName, 1, "address to name") row(nameToAddress, 2, "name to address")
VALUE_SET(DeviceLookup, deviceLookupChoices, DEVICE_LOOKUP_VALUES)
#define DEVICE_MAC_LOOKUP_VALUES(row) row(none, 0, "none") row(ipToMac, 1, "ip to mac") row(macToIp, 2, "mac to ip")
VALUE_SET(DeviceMacLookup, deviceMacLookupChoices, DEVICE_MAC_LOOKUP_VALUES)
// A device's status, and a map's (the worst of what it shows).
#define DEVICE_STATUS_VALUES(row)                                                                    \
    row(unknown, 0, "unknown") row(up, 1, "up") row(partiallyDown, 2, "partially down") row(down, 3, "down") \
    row(acked, 4, "acked")
VALUE_SET(DeviceStatus, deviceStatusChoices, DEVICE_STATUS_VALUES)
#define SERVICE_STATUS_VALUES(row) \
    row(unknown, 0, "unknown") row(up, 1, "up") row(down, 2, "down") row(acked, 3, "acked") row(unstable, 4, "unstable")
VALUE_SET(ServiceStatus, serviceStatusChoices, SERVICE_STATUS_VALUES)
// The SNMP value types a probe compares, numbered and shown as the tags
// they are (net/ber.h).
#define PROBE_SNMP_OID_TYPE_ROW(row, name) \
    row(name, int32_t(SnmpValueType::name), choiceName(snmpValueTypeChoices, uint32_t(SnmpValueType::name)))
#define PROBE_SNMP_OID_TYPE_VALUES(row)                                                                     \
    PROBE_SNMP_OID_TYPE_ROW(row, integer) PROBE_SNMP_OID_TYPE_ROW(row, octetString)                          \
    PROBE_SNMP_OID_TYPE_ROW(row, objectId) PROBE_SNMP_OID_TYPE_ROW(row, ipAddress)                           \
    PROBE_SNMP_OID_TYPE_ROW(row, counter) PROBE_SNMP_OID_TYPE_ROW(row, gauge)                                \
    PROBE_SNMP_OID_TYPE_ROW(row, timeticks) PROBE_SNMP_OID_TYPE_ROW(row, opaque)                             \
    PROBE_SNMP_OID_TYPE_ROW(row, counter64) PROBE_SNMP_OID_TYPE_ROW(row, unsignedInteger)
VALUE_SET(ProbeSnmpOidType, probeSnmpOidTypeChoices, PROBE_SNMP_OID_TYPE_VALUES)
#define PROBE_SNMP_COMPARE_METHOD_VALUES(row)                                                               \
    row(equal, 1, "==") row(notEqual, 2, "!=") row(less, 3, "<") row(lessOrEqual, 4, "<=") row(greater, 5, ">") \
    row(greaterOrEqual, 6, ">=") row(matchRegexp, 7, "match regexp") row(notMatchRegexp, 8, "not match regexp")
VALUE_SET(ProbeSnmpCompareMethod, probeSnmpCompareMethodChoices, PROBE_SNMP_COMPARE_METHOD_VALUES)
// The comparisons the probe editor offers for a number and for a text, each
// with its operator and its words; the numbers are the compare methods'.
#define PROBE_COMPARE_ROW(row, name, text) row(name, int32_t(ProbeSnmpCompareMethod::name), text)
#define PROBE_NUMBER_COMPARE_VALUES(row)                                                                        \
    PROBE_COMPARE_ROW(row, equal, "== (equal)") PROBE_COMPARE_ROW(row, notEqual, "!= (not equal)")             \
    PROBE_COMPARE_ROW(row, less, "< (less)") PROBE_COMPARE_ROW(row, lessOrEqual, "<= (less or equal)")         \
    PROBE_COMPARE_ROW(row, greater, "> (more)") PROBE_COMPARE_ROW(row, greaterOrEqual, ">= (more or equal)")
VALUE_SET(ProbeNumberCompare, probeNumberCompareChoices, PROBE_NUMBER_COMPARE_VALUES)
#define PROBE_TEXT_COMPARE_VALUES(row)                                                                          \
    PROBE_COMPARE_ROW(row, equal, "== (equal)") PROBE_COMPARE_ROW(row, notEqual, "!= (not equal)")             \
    PROBE_COMPARE_ROW(row, matchRegexp, "match regexp") PROBE_COMPARE_ROW(row, notMatchRegexp, "not match regexp")
VALUE_SET(ProbeTextCompare, probeTextCompareChoices, PROBE_TEXT_COMPARE_VALUES)
#define PROBE_LOGIC_TYPE_VALUES(row) row(logicAnd, 0, "and") row(logicOr, 1, "or") row(logicNot, 2, "not")
VALUE_SET(ProbeLogicType, probeLogicTypeChoices, PROBE_LOGIC_TYPE_VALUES)
#define REMOTE_ACTION_TYPE_VALUES(row)                                                                 \
    row(popup, 0, "popup") row(flash, 1, "flash") row(beep, 2, "beep") row(sound, 3, "sound")          \
    row(execute, 4, "execute") row(speak, 5, "speak")
VALUE_SET(RemoteActionType, remoteActionTypeChoices, REMOTE_ACTION_TYPE_VALUES)

class Agent : public ObjectType<Agent, BaseObject> {
public:
    OBJECT_TYPE("Agent");
    Agent();
    bool isEnabled() override { return enabled; }
    void setEnabled(bool value) override { enabled = value; }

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

class SyslogRule : public ObjectType<SyslogRule, OrderObject> {
public:
    OBJECT_TYPE("Syslog Rule");
    SyslogRule();
    bool isEnabled() override { return enabled; }
    void setEnabled(bool value) override { enabled = value; }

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

class SnmpTrapRule : public ObjectType<SnmpTrapRule, OrderObject> {
public:
    OBJECT_TYPE("Snmp Trap Rule");
    SnmpTrapRule();
    bool isEnabled() override { return enabled; }
    void setEnabled(bool value) override { enabled = value; }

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

class Device : public ObjectType<Device, BaseObject> {
public:
    OBJECT_TYPE("Device");
    Device();
    bool isEnabled() override { return probeEnabled; }
    void setEnabled(bool value) override { probeEnabled = value; }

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

class DeviceGroup : public ObjectType<DeviceGroup, BaseObject> {
public:
    OBJECT_TYPE("Device Group");
    DeviceGroup();

    vector<uint32_t> deviceIDs;
};

class DeviceType : public ObjectType<DeviceType, OrderObject> {
public:
    OBJECT_TYPE("Device Type");
    DeviceType();

    vector<uint32_t> requiredServices;
    vector<uint32_t> allowedServices;
    vector<uint32_t> ignoredServices;
    uint32_t imageID;
    uint32_t imageScale;
    string url;
};

class Service : public ObjectType<Service, BaseObject> {
public:
    OBJECT_TYPE("Service");
    Service();
    bool isEnabled() override { return enabled; }
    void setEnabled(bool value) override { enabled = value; }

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

// The kinds of probe: the server's "Probe Type" objects, at their fixed ids.
#define PROBE_KIND_VALUES(row)                                                                                  \
    row(icmp, 1, "icmp") row(random, 2, "random") row(tcp, 3, "tcp") row(dns, 4, "dns") row(snmp, 5, "snmp")   \
    row(udp, 6, "udp") row(logic, 7, "logic") row(function, 8, "function")
VALUE_SET(ProbeKind, probeKindChoices, PROBE_KIND_VALUES)

class ProbeType : public ObjectType<ProbeType, BaseObject> {
public:
    OBJECT_TYPE("Probe Type");
    ProbeType();
    bool isStored() const override { return false; }
};

class Probe : public ObjectType<Probe, BaseObject> {
public:
    OBJECT_TYPE("Probe");
    Probe();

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

// The kinds of notification: the server's "Notification Type" objects, at
// their fixed ids.
#define NOTIFICATION_KIND_VALUES(row)                                                                           \
    row(email, 1, "e-mail") row(syslog, 2, "syslog") row(popup, 3, "popup") row(beep, 4, "beep")                \
    row(flash, 5, "flash") row(sound, 6, "sound") row(executeLocally, 7, "execute locally")                     \
    row(executeOnServer, 8, "execute on server") row(group, 9, "group") row(log, 10, "log") row(speak, 11, "speak")
VALUE_SET(NotificationKind, notificationKindChoices, NOTIFICATION_KIND_VALUES)
// How a mail notification's connection to its server is secured.
#define MAIL_TLS_MODE_VALUES(row) row(no, 0, "no") row(tlsOnly, 1, "tls-only") row(yes, 2, "yes")
VALUE_SET(MailTlsMode, mailTlsModeChoices, MAIL_TLS_MODE_VALUES)

class NotificationType : public ObjectType<NotificationType, BaseObject> {
public:
    OBJECT_TYPE("Notification Type");
    NotificationType();
    bool isStored() const override { return false; }
};

class Notification : public ObjectType<Notification, BaseObject> {
public:
    OBJECT_TYPE("Notification");
    Notification();
    bool isEnabled() override { return enabled; }
    void setEnabled(bool value) override { enabled = value; }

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

class RemoteAction : public ObjectType<RemoteAction, BaseObject> {
public:
    OBJECT_TYPE("Remote Action");
    RemoteAction();
    bool isStored() const override { return false; }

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
