#pragma once
// The ordered and list bases and the remaining stored types: history
// actions, log entries, notes, data sources and charts, files, versions and
// architectures, tools, functions, MIB nodes and modules, MAC mappings, ping
// requests and terminal settings.

#include "base/objecttype.h"
#include "base/valueset.h"
#include "core/embeddedlist.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

// The value sets of these types' properties.
// A history action is undone (redoable) from the first undone one on.
#define HISTORY_ACTION_STATUS_VALUES(row) row(undoable, 0, "undoable") row(redoable, 1, "redoable")
VALUE_SET(HistoryActionStatus, historyActionStatusChoices, HISTORY_ACTION_STATUS_VALUES)
#define TOOL_TYPE_VALUES(row)                                                                              \
    row(ping, 0, "ping") row(traceroute, 1, "traceroute") row(quorbe, 2, "quorbe") row(snmpwalk, 3, "snmpwalk") \
    row(execute, 4, "execute") row(terminal, 5, "terminal") row(remote, 6, "remote") row(torch, 7, "torch")    \
    row(bandwidthTest, 8, "bandwidth test") row(scan, 9, "scan") row(spectralScan, 10, "spectral scan")
VALUE_SET(ToolType, toolTypeChoices, TOOL_TYPE_VALUES)
#define DATA_SOURCE_TYPE_VALUES(row) row(builtin, 0, "builtin") row(snmpOid, 1, "snmp oid") row(function, 2, "function")
VALUE_SET(DataSourceType, dataSourceTypeChoices, DATA_SOURCE_TYPE_VALUES)
#define CHART_LINE_LINE_STYLE_VALUES(row) \
    row(none, 0, "none") row(width1, 1, "1 pt") row(width2, 2, "2 pt") row(width3, 3, "3 pt")
VALUE_SET(ChartLineLineStyle, chartLineLineStyleChoices, CHART_LINE_LINE_STYLE_VALUES)
// A MIB node's syntax, its access and its status.
#define MIB_NODE_TYPE_VALUES(row)                                                                          \
    row(other, 0, "other") row(objectIdentifier, 1, "object identifier") row(octetString, 2, "octet string") \
    row(integer, 3, "integer") row(networkAddress, 4, "network address") row(ipAddress, 5, "ip address")     \
    row(counter, 6, "counter") row(gauge, 7, "gauge") row(timeticks, 8, "timeticks") row(opaque, 9, "opaque") \
    row(null, 10, "null") row(counter64, 11, "64bit counter") row(bitString, 12, "bit string")               \
    row(nsapAddress, 13, "nsap address") row(unsignedInteger, 14, "unsigned integer")                       \
    row(unsigned32, 15, "32bit unsigned integer") row(integer32, 16, "32bit integer")                       \
    row(trapType, 20, "trap type") row(notificationType, 21, "notification type")                           \
    row(objectGroup, 22, "object group") row(notificationGroup, 23, "notification group")                   \
    row(moduleIdentity, 24, "module identity") row(agentCapabilities, 25, "agent capabilities")             \
    row(moduleCompliance, 26, "module compliance")
VALUE_SET(MibNodeType, mibNodeTypeChoices, MIB_NODE_TYPE_VALUES)
#define MIB_NODE_ACCESS_VALUES(row)                                                                       \
    row(readOnly, 18, "read only") row(readWrite, 19, "read write") row(writeOnly, 20, "write only")        \
    row(noAccess, 21, "no access") row(notify, 67, "notify") row(create, 48, "create")
VALUE_SET(MibNodeAccess, mibNodeAccessChoices, MIB_NODE_ACCESS_VALUES)
#define MIB_NODE_STATUS_VALUES(row)                                                                       \
    row(mandatory, 23, "mandatory") row(optional, 24, "optional") row(obsolete, 25, "obsolete")             \
    row(deprecated, 39, "deprecated") row(current, 57, "current")
VALUE_SET(MibNodeStatus, mibNodeStatusChoices, MIB_NODE_STATUS_VALUES)
// Where a MAC mapping was learnt.
#define MAC_MAPPING_SOURCE_TYPE_VALUES(row)                                                                     \
    row(none, 0, "none") row(localArp, 1, "local arp") row(snmpInterface, 2, "snmp interface")                   \
    row(snmpArp, 3, "snmp arp") row(snmpDhcpLease, 4, "snmp dhcp lease") row(zorInterface, 5, "zor interface")   \
    row(zorArp, 6, "zor arp") row(zorDhcpLease, 7, "zor dhcp lease") row(zorNeighbor, 8, "zor neighbor")          \
    row(zorWirelessRegistration, 9, "zor wireless registration")
VALUE_SET(MacMappingSourceType, macMappingSourceTypeChoices, MAC_MAPPING_SOURCE_TYPE_VALUES)

// An object of a type kept in a user-defined order: the id of the object
// that follows it (-1 for the last) and its link in the order list of the
// map that holds it. A copy is in no list, an assignment keeps the target's
// place, and the object leaves its list when it goes away.
class OrderObject : public ObjectType<OrderObject, BaseObject> {
public:
    OBJECT_TYPE("Order Object");
    OrderObject();

    uint32_t nextID;
    EmbeddedLink orderLink;
};

class ObjectList : public ObjectType<ObjectList, BaseObject> {
public:
    OBJECT_TYPE("Object List");
    ObjectList();

    string type;
    bool ordered;
};

class HistoryAction : public ObjectType<HistoryAction, OrderObject> {
public:
    OBJECT_TYPE("History Action");
    HistoryAction();
    bool isStored() const override { return false; }

    uint32_t status;
    uint32_t time;
};

class LogEntry : public ObjectType<LogEntry, BaseObject> {
public:
    OBJECT_TYPE("Log Entry");
    LogEntry();
    bool isStored() const override { return false; }

    uint32_t time;
};

class Note : public ObjectType<Note, BaseObject> {
public:
    OBJECT_TYPE("Note");
    Note();

    uint32_t objID;
    uint32_t timeAdded;
};

class File : public ObjectType<File, BaseObject> {
public:
    OBJECT_TYPE("File");
    File();
    bool isStored() const override { return !temporary; }

    string fileName;
    string fullName;
    uint32_t parentID;
    uint32_t type;
    uint32_t size;
    uint32_t creationTime;
    uint32_t modificationTime;
    bool temporary;
    string packageName;
    uint32_t packageVersion;
    uint32_t packageArch;
};

class Version : public ObjectType<Version, BaseObject> {
public:
    OBJECT_TYPE("Version");
    Version();
    bool isStored() const override { return false; }

    uint32_t verID;
    uint32_t arch;
};

class Architecture : public ObjectType<Architecture, BaseObject> {
public:
    OBJECT_TYPE("Architecture");
    Architecture();
    bool isStored() const override { return false; }
};

class Tool : public ObjectType<Tool, BaseObject> {
public:
    OBJECT_TYPE("Tool");
    Tool();

    uint32_t type;
    bool builtin;
    string command;
    uint32_t deviceID;
};

class PingRequest : public ObjectType<PingRequest, BaseObject> {
public:
    OBJECT_TYPE("Ping Request");
    PingRequest();

    uint32_t from;
    uint32_t addr;
    uint32_t size;
    uint32_t time;
    uint32_t ttl;
    uint32_t error;
    string errorDescr;
};

class TerminalSettings : public ObjectType<TerminalSettings, BaseObject> {
public:
    OBJECT_TYPE("Terminal Settings");
    TerminalSettings();

    uint32_t devid;
    string addr;
    string user;
    string password;
    string term;
    uint32_t width;
    uint32_t height;
    uint32_t type;
};

class MibNode : public ObjectType<MibNode, BaseObject> {
public:
    OBJECT_TYPE("Mib Node");
    MibNode();
    bool isStored() const override { return false; }

    uint32_t parentID;
    vector<uint32_t> childrenIDs;
    string denseName;
    uint32_t denseParentID;
    uint32_t oid;
    vector<uint32_t> moduleIDs;
    uint32_t type;
    uint32_t access;
    uint32_t status;
    vector<uint32_t> enumIDs;
    vector<string> enumStrings;
    vector<uint32_t> ranges;
    vector<uint32_t> indexes;
    uint32_t augments;
    vector<uint32_t> varbinds;
    string hint;
    string unit;
    string description;
    string defaultValue;
};

class MibModule : public ObjectType<MibModule, BaseObject> {
public:
    OBJECT_TYPE("Mib Module");
    MibModule();
    bool isStored() const override { return false; }

    bool available;
    vector<uint32_t> importIDs;
    string missingImports;
};

class DataSource : public ObjectType<DataSource, BaseObject> {
public:
    OBJECT_TYPE("Data Source");
    DataSource();
    bool isEnabled() override { return enabled; }
    void setEnabled(bool value) override { enabled = value; }

    bool enabled;
    uint32_t type;
    string unit;
    uint32_t keepTimeRaw;
    uint32_t keepTime10min;
    uint32_t keepTime2hour;
    uint32_t keepTime1day;
    uint32_t functionDevice;
    string functionCode;
    uint32_t functionInterval;
    uint32_t lastValueTime;
    string lastValue;
};

class ChartLine : public ObjectType<ChartLine, OrderObject> {
public:
    OBJECT_TYPE("Chart Line");
    ChartLine();

    uint32_t chartID;
    uint32_t sourceID;
    uint32_t lineStyle;
    uint32_t lineColor;
    uint32_t lineOpacity;
    uint32_t fillColor;
    uint32_t fillOpacity;
};

class Chart : public ObjectType<Chart, ObjectList> {
public:
    OBJECT_TYPE("Chart");
    Chart();
};

class Function : public ObjectType<Function, BaseObject> {
public:
    OBJECT_TYPE("Function");
    Function();
    bool isStored() const override { return !builtin; }

    bool builtin;
    string code;
    string descr;
    uint32_t minArguments;
    uint32_t maxArguments;
    vector<string> argumentDescrs;
    string error;
};

class MacMapping : public ObjectType<MacMapping, BaseObject> {
public:
    OBJECT_TYPE("Mac Mapping");
    MacMapping();
    bool isStored() const override { return false; }

    uint32_t address;
    vector<unsigned char> mac;
    uint32_t sourceDeviceID;
    uint32_t sourceType;
};
