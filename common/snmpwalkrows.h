#pragma once
// The rows of an SNMP walk: each variable walked becomes a row of the flat
// list, rows of the tree along the MIB (the session's "Mib Node" objects)
// and, for each table entry met on the way, a row of the table list. The
// variables are gathered and turned into rows 20 or more at a time, and
// the rest when the walk ends, so that a fast walk costs the lists one
// notification burst per batch rather than one per variable.
//
// Making a variable's rows and showing them are apart: a walk's rows can be
// made as its answers come, while the lists still show the last walk's, and
// shown at once when the window is ready to paint them.

#include "base/subscription.h"
#include "common/basetypes.h"
#include "common/mibtree.h"
#include "common/mibview.h"
#include "common/typedmap.h"
#include "core/map.h"
#include "net/calltypes.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class AMap;
class MibNode;
class MibSource;

// The name of an SNMP value tag; empty for an unknown one.
const char* snmpValueTypeName(uint32_t tag);

// One row of the list or the tree.
class SnmpWalkRow : public BaseObject {
public:
    // The name, with " = " and the value when the row has one.
    string getName() override;
    // The resource number of the row's picture: a row without a value shows
    // its MIB node as a leaf, a table or entry (access 21), or a branch; 0
    // for none.
    uint32_t pictureId() const;

    enum : uint32_t { pictureBranch = mibPictureBranch, pictureTable = mibPictureTable, pictureLeaf = mibPictureLeaf };

    vector<uint32_t> oid;
    // The SNMP tag of the value (2 integer, 4 octet string, 65 counter...).
    uint32_t valueType = 0;
    // The tag by its name ("integer", "octet string"...).
    string typeName;
    // The tree's label: the node's name and its arc ("system - 1").
    string label;
    uint32_t parentRow = noId;
    bool hasValue = false;
    string valueText;
    // The value text read as a dotted IPv4 address (network order); 0 else.
    uint32_t address = 0;
    RefPtr<SnmpOidReply> variable;
    RefPtr<MibNode> node;
    vector<uint32_t> moduleIDs;
};

// One table entry met by the walk.
class SnmpWalkTableRow : public BaseObject {
public:
    string description;
    uint32_t entryNodeId = noId;
    vector<uint32_t> moduleIDs;
};

// The tree's rows name their parent.
class SnmpWalkTreeEnum : public IEnum {
public:
    explicit SnmpWalkTreeEnum(TypedMap<SnmpWalkRow>* rows) : rows(rows) {}
    BaseObject* get(uint32_t id) override { return rows->enumeration()->get(id); }
    BaseObject* next(BaseObject* item) override { return rows->enumeration()->next(item); }
    uint32_t getParentId(BaseObject* item) override;
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override { return rows->enumeration()->subscribe(callback); }

private:
    RefPtr<TypedMap<SnmpWalkRow>> rows;
};

class SnmpWalkRows : public RefCounted {
public:
    static constexpr size_t batchSize = 20;

    // The nodes of the MIB and the names for OID values; either may be null
    // (then rows carry numbers only).
    SnmpWalkRows(AMap* mibNodes, MibSource* names);

    // Gathers the variable; turns what is gathered into rows once there
    // are batchSize or more.
    void add(SnmpOidReply* variable);
    // Turns what is gathered into rows (the walk ended).
    void flush();
    // Empties the lists, the tree path and what is gathered.
    void clear();

    // A new walk: what is gathered or made and not yet shown goes, and the
    // lists keep the last walk's rows until the next show.
    void restart();
    // Makes the variable's rows now, to be shown by the next show.
    void make(SnmpOidReply* variable);
    // Shows the rows made since the last show, in the order made; the first
    // show after restart empties the lists before (one reset each).
    void show();
    size_t madeCount() const { return madeList.size(); }
    // The rows the lists let go of: kept until this is called (or the next
    // emptying), so that freeing them need not delay the paint of the new.
    void releaseRetired();
    size_t retiredCount() const { return retiredList->size() + retiredTree->size() + retiredTables->size(); }

    TypedMap<SnmpWalkRow>* list() const { return walkRows.get(); }
    TypedMap<SnmpWalkRow>* tree() const { return treeRows.get(); }
    TypedMap<SnmpWalkTableRow>* tables() const { return tableRows.get(); }
    size_t pendingCount() const { return pending.size(); }

private:
    // The variable's value into the row: its texts formatted for the node,
    // or taken from `formatted`, a row of the same variable and node.
    void takeValue(SnmpWalkRow* row, SnmpOidReply* variable, MibNode* node,
                   const SnmpWalkRow* formatted = nullptr);
    MibNode* child(MibNode* parent, uint32_t arc);
    void noteTable(MibNode* entry);

    RefPtr<AMap> nodes;
    RefPtr<MibSource> names;
    vector<RefPtr<SnmpOidReply>> pending;
    // Made, not yet shown; numbered for the lists as they will be after
    // the next show.
    vector<RefPtr<SnmpWalkRow>> madeList;
    vector<RefPtr<SnmpWalkRow>> madeTree;
    vector<RefPtr<SnmpWalkTableRow>> madeTables;
    uint32_t nextListId = 1;
    uint32_t nextTreeId = 1;
    uint32_t nextTableId = 1;
    // The next show empties the lists first.
    bool emptyOnShow = false;
    // What the lists let go of, handed over whole.
    RefPtr<TypedMap<SnmpWalkRow>> retiredList;
    RefPtr<TypedMap<SnmpWalkRow>> retiredTree;
    RefPtr<TypedMap<SnmpWalkTableRow>> retiredTables;
    RefPtr<TypedMap<SnmpWalkRow>> walkRows;
    RefPtr<TypedMap<SnmpWalkRow>> treeRows;
    RefPtr<TypedMap<SnmpWalkTableRow>> tableRows;
    // The tree rows from the root down to the level last touched.
    vector<RefPtr<SnmpWalkRow>> path;
    // The top-level nodes by arc, gathered once.
    map<uint32_t, MibNode*> roots;
    bool rootsKnown = false;
    map<uint32_t, bool> tablesSeen;
};
