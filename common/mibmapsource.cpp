#include "common/mibmapsource.h"

#include "base/nulldependee.h"
#include "common/amap.h"
#include "common/basetypes.h"

MibMapSource::MibMapSource(AMap* nodes) : nodes(nodes), rootsOfSize(size_t(-1)) {}

MibMapSource::~MibMapSource() = default;

void MibMapSource::gatherRoots() {
    if (!nodes || rootsOfSize == nodes->size())
        return;
    roots.clear();
    for (BaseObject* each = nodes->next(nullptr); each; each = nodes->next(each)) {
        MibNode* node = static_cast<MibNode*>(each);
        if (node->parentID == BaseObject::noId)
            roots.insert(node->oid, node->id);
    }
    rootsOfSize = nodes->size();
}

uint32_t MibMapSource::findByArc(uint32_t parent, uint32_t arc) {
    if (!nodes)
        return noNode;
    if (parent == noNode) {
        gatherRoots();
        auto found = roots.find(arc);
        return found == roots.end() ? noNode : found->value;
    }
    MibNode* node = static_cast<MibNode*>(nodes->find(parent));
    if (!node)
        return noNode;
    for (uint32_t id : node->childrenIDs) {
        MibNode* child = static_cast<MibNode*>(nodes->find(id));
        if (child && child->oid == arc)
            return id;
    }
    return noNode;
}

uint32_t MibMapSource::findByName(uint32_t parent, const string& name) {
    if (!nodes)
        return noNode;
    if (parent == noNode) {
        gatherRoots();
        for (auto& root : roots) {
            MibNode* node = static_cast<MibNode*>(nodes->find(root.value));
            if (node && node->name == name)
                return node->id;
        }
        return noNode;
    }
    MibNode* node = static_cast<MibNode*>(nodes->find(parent));
    if (!node)
        return noNode;
    for (uint32_t id : node->childrenIDs) {
        MibNode* child = static_cast<MibNode*>(nodes->find(id));
        if (child && child->name == name)
            return id;
    }
    return noNode;
}

string MibMapSource::getName(uint32_t id) {
    MibNode* node = nodes ? static_cast<MibNode*>(nodes->find(id)) : nullptr;
    return node ? node->name : string();
}

uint32_t MibMapSource::getArc(uint32_t id) {
    MibNode* node = nodes ? static_cast<MibNode*>(nodes->find(id)) : nullptr;
    return node ? node->oid : 0;
}

Dependee* MibMapSource::getDependee() {
    return getNullDependee();
}
