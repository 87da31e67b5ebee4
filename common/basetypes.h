#pragma once
// The ordered and list bases and the remaining stored types: history
// actions, log entries, notes, data sources and charts, files, versions and
// architectures, tools, functions, MIB nodes and modules, MAC mappings, ping
// requests and terminal settings.

#include "base/object.h"
#include "embeddedlist.h"
#include "text.h"
#include "vector.h"

#include <stdint.h>

class ObjectInterface;

BaseObject* createOrderObject();
ObjectInterface* registerOrderObjectType();
ObjectInterface* orderObjectInterface();
BaseObject* createObjectList();
ObjectInterface* registerObjectListType();
ObjectInterface* objectListInterface();
BaseObject* createHistoryAction();
ObjectInterface* registerHistoryActionType();
ObjectInterface* historyActionInterface();
BaseObject* createLogEntry();
ObjectInterface* registerLogEntryType();
ObjectInterface* logEntryInterface();
BaseObject* createNote();
ObjectInterface* registerNoteType();
ObjectInterface* noteInterface();
BaseObject* createFile();
ObjectInterface* registerFileType();
ObjectInterface* fileInterface();
BaseObject* createVersion();
ObjectInterface* registerVersionType();
ObjectInterface* versionInterface();
BaseObject* createArchitecture();
ObjectInterface* registerArchitectureType();
ObjectInterface* architectureInterface();
BaseObject* createTool();
ObjectInterface* registerToolType();
ObjectInterface* toolInterface();
BaseObject* createPingRequest();
ObjectInterface* registerPingRequestType();
ObjectInterface* pingRequestInterface();
BaseObject* createTerminalSettings();
ObjectInterface* registerTerminalSettingsType();
ObjectInterface* terminalSettingsInterface();
BaseObject* createMibNode();
ObjectInterface* registerMibNodeType();
ObjectInterface* mibNodeInterface();
BaseObject* createMibModule();
ObjectInterface* registerMibModuleType();
ObjectInterface* mibModuleInterface();
BaseObject* createDataSource();
ObjectInterface* registerDataSourceType();
ObjectInterface* dataSourceInterface();
BaseObject* createChartLine();
ObjectInterface* registerChartLineType();
ObjectInterface* chartLineInterface();
BaseObject* createChart();
ObjectInterface* registerChartType();
ObjectInterface* chartInterface();
BaseObject* createFunction();
ObjectInterface* registerFunctionType();
ObjectInterface* functionInterface();
BaseObject* createMacMapping();
ObjectInterface* registerMacMappingType();
ObjectInterface* macMappingInterface();

// An object of a type kept in a user-defined order: the id of the object
// that follows it (-1 for the last) and its link in the order list of the
// map that holds it. A copy is in no list, an assignment keeps the target's
// place, and the object leaves its list when it goes away.
class OrderObject : public BaseObject {
public:
    OrderObject();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    uint32_t nextID;
    EmbeddedLink orderLink;
};

class ObjectList : public BaseObject {
public:
    ObjectList();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    string type;
    bool ordered;
};

class HistoryAction : public OrderObject {
public:
    HistoryAction();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t status;
    uint32_t time;
};

class LogEntry : public BaseObject {
public:
    LogEntry();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t time;
};

class Note : public BaseObject {
public:
    Note();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    uint32_t objID;
    uint32_t timeAdded;
};

class File : public BaseObject {
public:
    File();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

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

class Version : public BaseObject {
public:
    Version();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t verID;
    uint32_t arch;
};

class Architecture : public BaseObject {
public:
    Architecture();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;
};

class Tool : public BaseObject {
public:
    Tool();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    uint32_t type;
    bool builtin;
    string command;
    uint32_t deviceID;
};

class PingRequest : public BaseObject {
public:
    PingRequest();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    uint32_t from;
    uint32_t addr;
    uint32_t size;
    uint32_t time;
    uint32_t ttl;
    uint32_t error;
    string errorDescr;
};

class TerminalSettings : public BaseObject {
public:
    TerminalSettings();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    uint32_t devid;
    string addr;
    string user;
    string password;
    string term;
    uint32_t width;
    uint32_t height;
    uint32_t type;
};

class MibNode : public BaseObject {
public:
    MibNode();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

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

class MibModule : public BaseObject {
public:
    MibModule();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    bool available;
    vector<uint32_t> importIDs;
    string missingImports;
};

class DataSource : public BaseObject {
public:
    DataSource();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isEnabled() override;
    void setEnabled(bool value) override;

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

class ChartLine : public OrderObject {
public:
    ChartLine();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;

    uint32_t chartID;
    uint32_t sourceID;
    uint32_t lineStyle;
    uint32_t lineColor;
    uint32_t lineOpacity;
    uint32_t fillColor;
    uint32_t fillOpacity;
};

class Chart : public ObjectList {
public:
    Chart();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
};

class Function : public BaseObject {
public:
    Function();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    bool builtin;
    string code;
    string descr;
    uint32_t minArguments;
    uint32_t maxArguments;
    vector<string> argumentDescrs;
    string error;
};

class MacMapping : public BaseObject {
public:
    MacMapping();
    const char* getTypeName() const override;
    ObjectInterface* getObjectInterface() const override;
    bool isStored() const override;

    uint32_t address;
    vector<unsigned char> mac;
    uint32_t sourceDeviceID;
    uint32_t sourceType;
};
