#include "common/snmpwalkrows.h"

#include "base/ipaddress.h"
#include "base/numbertext.h"
#include "base/valueset.h"
#include "common/amap.h"
#include "common/basetypes.h"
#include "common/mibview.h"
#include "common/oidtext.h"
#include "common/snmptabletypes.h"
#include "net/ber.h"
#include "net/oid.h"

namespace {

// A node formats values only when it is a leaf of the MIB (a scalar or a
// column), not a group or table above the variable.
MibNode* leafOrNull(MibNode* node) {
    return node && node->childrenIDs.empty() ? node : nullptr;
}

}  // namespace

const char* snmpValueTypeName(uint32_t tag) {
    return choiceName(snmpValueTypeChoices, tag);
}

string SnmpWalkRow::getName() {
    return hasValue ? name + " = " + valueText : name;
}

uint32_t SnmpWalkRow::pictureId() const {
    if (hasValue || !node)
        return 0;
    if (node->childrenIDs.empty())
        return pictureLeaf;
    return node->access == 21 ? pictureTable : pictureBranch;
}

uint32_t SnmpWalkTreeEnum::getParentId(BaseObject* item) {
    return item ? static_cast<SnmpWalkRow*>(item)->parentRow : BaseObject::noId;
}

SnmpWalkRows::SnmpWalkRows(AMap* mibNodes, MibSource* names)
    : nodes(mibNodes),
      names(names),
      retiredList(new TypedMap<SnmpWalkRow>),
      retiredTree(new TypedMap<SnmpWalkRow>),
      retiredTables(new TypedMap<SnmpWalkTableRow>),
      walkRows(new TypedMap<SnmpWalkRow>),
      treeRows(new TypedMap<SnmpWalkRow>),
      tableRows(new TypedMap<SnmpWalkTableRow>) {}

void SnmpWalkRows::add(SnmpOidReply* variable) {
    pending.push_back(variable);
    if (pending.size() >= batchSize)
        flush();
}

void SnmpWalkRows::flush() {
    vector<RefPtr<SnmpOidReply>> batch;
    batch.swap(pending);
    for (const RefPtr<SnmpOidReply>& variable : batch)
        make(variable.get());
    show();
}

void SnmpWalkRows::clear() {
    restart();
    show();
    releaseRetired();
}

void SnmpWalkRows::restart() {
    pending.clear();
    madeList.clear();
    madeTree.clear();
    madeTables.clear();
    nextListId = nextTreeId = nextTableId = 1;
    emptyOnShow = true;
    path.clear();
    tablesSeen.clear();
    // The MIB may have changed between two walks.
    roots.clear();
    rootsKnown = false;
}

void SnmpWalkRows::show() {
    if (emptyOnShow) {
        emptyOnShow = false;
        // Kept, not freed or even touched here: the new rows are painted
        // first.
        walkRows->resetInto(*retiredList);
        treeRows->resetInto(*retiredTree);
        tableRows->resetInto(*retiredTables);
    }
    // Parents before their children, as made.
    for (const RefPtr<SnmpWalkRow>& row : madeTree)
        treeRows->add(row.get());
    for (const RefPtr<SnmpWalkTableRow>& row : madeTables)
        tableRows->add(row.get());
    for (const RefPtr<SnmpWalkRow>& row : madeList)
        walkRows->add(row.get());
    madeTree.clear();
    madeTables.clear();
    madeList.clear();
}

void SnmpWalkRows::releaseRetired() {
    retiredList->clear();
    retiredTree->clear();
    retiredTables->clear();
}

MibNode* SnmpWalkRows::child(MibNode* parent, uint32_t arc) {
    if (!nodes)
        return nullptr;
    if (!parent) {
        if (!rootsKnown) {
            for (BaseObject* each = nodes->next(nullptr); each; each = nodes->next(each)) {
                MibNode* node = static_cast<MibNode*>(each);
                if (node->parentID == BaseObject::noId)
                    roots.insert(node->oid, node);
            }
            rootsKnown = true;
        }
        auto found = roots.find(arc);
        return found == roots.end() ? nullptr : found->value;
    }
    for (uint32_t id : parent->childrenIDs) {
        MibNode* node = static_cast<MibNode*>(nodes->find(id));
        if (node && node->oid == arc)
            return node;
    }
    return nullptr;
}

void SnmpWalkRows::noteTable(MibNode* entry) {
    if (entry->indexes.empty() && entry->augments == BaseObject::noId)
        return;
    if (tablesSeen.contains(entry->id))
        return;
    tablesSeen.insert(entry->id, true);
    RefPtr<SnmpWalkTableRow> row(new SnmpWalkTableRow);
    row->name = entry->name;
    static const char suffix[] = "Entry";
    const size_t suffixLength = sizeof suffix - 1;
    if (row->name.size() >= suffixLength &&
        string(row->name.c_str() + row->name.size() - suffixLength) == suffix)
        row->name = string(row->name.c_str(), row->name.size() - suffixLength);
    if (MibNode* table = nodes ? static_cast<MibNode*>(nodes->find(entry->parentID)) : nullptr)
        for (size_t i = 0; i < table->description.size(); ++i) {
            // On one line in the table list.
            char c = table->description.c_str()[i];
            row->description += string(c == '\r' || c == '\n' ? " " : string(&c, 1));
        }
    row->entryNodeId = entry->id;
    row->moduleIDs = entry->moduleIDs;
    row->id = nextTableId++;
    madeTables.push_back(row);
}

void SnmpWalkRows::takeValue(SnmpWalkRow* row, SnmpOidReply* variable, MibNode* node,
                             const SnmpWalkRow* formatted) {
    if (formatted) {
        row->valueText = formatted->valueText;
        row->address = formatted->address;
        row->typeName = formatted->typeName;
    } else {
        row->valueText = snmpValueText(*variable, node, names.get());
        uint32_t address = 0;
        row->address = parseDottedIpv4(row->valueText.c_str(), row->valueText.size(), address) ? address : 0;
        row->typeName = snmpValueTypeName(variable->type);
    }
    row->hasValue = true;
    row->variable = variable;
    row->valueType = variable->type;
}

void SnmpWalkRows::make(SnmpOidReply* variable) {
    const vector<uint32_t>& oid = variable->oid;
    RefPtr<SnmpWalkRow> walked(new SnmpWalkRow);
    walked->oid = oid;
    walked->valueType = variable->type;
    walked->variable = variable;

    MibNode* deepest = nullptr;
    // The tree's row of the variable, when the walk made one: the list's
    // row takes its texts rather than formatting them again.
    SnmpWalkRow* leaf = nullptr;
    for (size_t i = 0; i < oid.size(); ++i) {
        if (i < path.size() && path[i]->node && path[i]->node->oid == oid[i]) {
            deepest = path[i]->node.get();
            continue;
        }
        if (path.size() > i)
            path.resize(i);
        RefPtr<SnmpWalkRow> row(new SnmpWalkRow);
        row->id = nextTreeId++;
        row->parentRow = path.empty() ? BaseObject::noId : path.back()->id;
        MibNode* node = child(path.empty() ? nullptr : path.back()->node.get(), oid[i]);
        if (!node) {
            row->oid = oid;
            row->name = oidToDotted(oid, i);
            row->label = row->name;
            if (!path.empty())
                row->moduleIDs = path.back()->moduleIDs;
            takeValue(row.get(), variable, leafOrNull(deepest));
            madeTree.push_back(row);
            leaf = row.get();
            break;
        }
        row->oid = vector<uint32_t>(oid.begin(), oid.begin() + i + 1);
        deepest = node;
        row->name = node->name;
        // One block: the name, " - " and ten digits at most.
        row->label.reserve(node->name.size() + 13);
        row->label = node->name;
        row->label += " - ";
        appendDecimal(row->label, node->oid);
        row->node = node;
        row->moduleIDs = node->moduleIDs;
        path.push_back(row);
        noteTable(node);
        size_t rest = oid.size() - i - 1;
        if (rest == 0 || (rest == 1 && oid[i + 1] == 0)) {
            takeValue(row.get(), variable, leafOrNull(node));
            madeTree.push_back(row);
            leaf = row.get();
            break;
        }
        madeTree.push_back(row);
    }

    // The deepest node's name and the arcs under it ("sysDescr.0").
    if (!deepest) {
        // Then the tree's row, if any, is the whole OID too.
        walked->name = leaf ? leaf->name : oidToDotted(oid);
    } else {
        walked->moduleIDs = deepest->moduleIDs;
        size_t depth = 0;
        while (depth < path.size() && path[depth]->node.get() != deepest)
            ++depth;
        // One block: the name, then a dot and ten digits at most an arc.
        size_t arcs = depth + 1 < oid.size() ? oid.size() - depth - 1 : 0;
        walked->name.reserve(deepest->name.size() + 11 * arcs);
        walked->name = deepest->name;
        if (arcs) {
            walked->name += '.';
            appendOidDotted(walked->name, oid, depth + 1);
        }
    }
    // The tree's row, if any, formatted the value for the same node.
    takeValue(walked.get(), variable, leafOrNull(deepest), leaf);
    walked->id = nextListId++;
    madeList.push_back(walked);
}
