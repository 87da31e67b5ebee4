#pragma once
// Object types of SNMP tables built at run time from the MIB ("Mib Node"
// objects): one property per index and accessible column of a table entry,
// over a row object whose values follow its fixed members. Rows are shown
// and edited by the same generic code as every other type.
//
// Also the helpers of the SNMP table tool: finding the node of an OID, the
// text of a received value, and a fetch that asks through several profiles
// and reports the first answer.

#include "base/function.h"
#include "base/object.h"
#include "base/objectinterface.h"
#include "net/calltypes.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

#include <map>

class AMap;
class MibNode;
class MibSource;
class ObjectProperty;
class SnmpProfile;
class SnmpTableType;

// The "access" of a node that is not a readable column (skipped).
const uint32_t mibAccessNotAccessible = 21;

struct SnmpTableColumn {
    RefPtr<MibNode> node;
    // An index that is not one of the entry's own columns.
    bool external;
    bool index;
    bool column;
    // Null when the node's syntax has no property (the column is unused).
    RefPtr<ObjectProperty> property;
};

// One row of a table; the column values follow the fixed members, at the
// offsets of the type's properties.
class SnmpTableObject : public BaseObject {
public:
    explicit SnmpTableObject(SnmpTableType* type);
    // Releases the column values by their type codes.
    ~SnmpTableObject() override;
    SnmpTableObject(const SnmpTableObject&) = delete;
    SnmpTableObject& operator=(const SnmpTableObject&) = delete;

    // The table type's name, "Snmp Table Object" without one.
    const char* getTypeName() const override;
    // The table type's descriptor, the "Base Object" one without one.
    ObjectInterface* getObjectInterface() const override;

    // Rows live in blocks of the type's size; the values follow the object.
    static void* operator new(size_t size, size_t blockSize);
    static void operator delete(void* block);
    static void operator delete(void* block, size_t blockSize);

    RefPtr<SnmpTableType> tableType;
    vector<uint32_t> index;
};

class SnmpTableType : public RefCounted {
public:
    SnmpTableType();

    // A new row: every value empty or zero.
    RefPtr<SnmpTableObject> createRow();

    // The offset of the first column value in a row.
    static size_t firstValueOffset();

    vector<SnmpTableColumn> columns;
    // Not registered: its property list holds the columns only.
    ObjectInterface iface;
    size_t size;
};

// Builds table types from a session's "Mib Node" objects.
class SnmpTableRegistry : public RefCounted {
public:
    // The nodes, and the names for object identifiers of OID columns.
    SnmpTableRegistry(AMap* nodes, MibSource* names);

    // A new type for the table entry node; without columns when the node
    // is unknown, with the columns made so far when a node it names is
    // missing.
    SnmpTableType* getTableType(uint32_t entryNodeId);

private:
    RefPtr<AMap> nodes;
    RefPtr<MibSource> names;
};

// The deepest accessible node along the OID, or null (also for no arcs).
MibNode* findMibNode(AMap* nodes, const vector<uint32_t>& oid);
// Whether `prefix` starts `oid` (equal counts).
bool isOidPrefix(const vector<uint32_t>& prefix, const vector<uint32_t>& oid);

// The text of a received value, through the node's value convertor when the
// node gives its kind; OIDs named through the MIB when one is given. Without
// node and MIB, addresses and time ticks are plain numbers.
string snmpValueText(const SnmpOidReply& value, MibNode* node, MibSource* mib);

// The result of a fetch through several profiles: the first successful
// reply's values, or the last failure.
class SnmpFetchReply : public SnmpCallReply {
public:
    SnmpFetchReply();
    // Abandons the calls still pending.
    ~SnmpFetchReply() override;

    void onReply(CallReply* reply);
    void abandonPending();

    std::map<CallReply*, RefPtr<CallReply>> pending;
    function<void(SnmpCallReply*)> done;
};

// Sends the OIDs to the address through the agent (0 this client, -1 the
// server) once per profile whose "version" is not -1, each with the
// profile's tries and per-try time. The callback gets the result once: the
// first success (the other calls are cancelled) or the last failure. Null
// (and no callback) when no profile is usable. The calls run through the
// runner (this client's network state when it is empty).
RefPtr<SnmpFetchReply> fetchThroughProfiles(const vector<RefPtr<SnmpProfile>>& profiles,
    const vector<vector<uint32_t>>& oids, uint32_t address, uint32_t agent,
    function<void(SnmpCallReply*)> callback, const CallRunner& runner = CallRunner());
