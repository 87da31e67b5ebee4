#include "common/mibtree.h"

#include "base/enum.h"
#include "common/amap.h"
#include "common/basetypes.h"
#include "common/mibview.h"
#include "base/event.h"
#include "common/oidtext.h"

#include <stdio.h>
#include <stdlib.h>

namespace {

const vector<uint32_t>& noChildren() {
    static const vector<uint32_t> empty;
    return empty;
}

}  // namespace

MibTree::MibTree(AMap* nodes, Shape shape) : nodes(nodes), shape(shape) {
    rebuild();
}

MibTree::~MibTree() {}

void MibTree::refresh() const {
    if (stale)
        const_cast<MibTree*>(this)->rebuild();
}

const vector<uint32_t>& MibTree::roots() const {
    refresh();
    return top;
}

const MibTree::Entry* MibTree::entry(uint32_t id) const {
    refresh();
    size_t low = 0, high = entries.size();
    while (low < high) {
        size_t middle = (low + high) / 2;
        if (entries[middle].id < id)
            low = middle + 1;
        else
            high = middle;
    }
    return low < entries.size() && entries[low].id == id ? &entries[low] : nullptr;
}

MibNode* MibTree::node(uint32_t id) const {
    return entry(id) ? static_cast<MibNode*>(nodes->find(id)) : nullptr;
}

bool MibTree::contains(uint32_t node) const {
    return entry(node) != nullptr;
}

const vector<uint32_t>& MibTree::children(uint32_t node) const {
    const Entry* found = entry(node);
    return found ? found->children : noChildren();
}

uint32_t MibTree::parent(uint32_t node) const {
    const Entry* found = entry(node);
    return found ? found->parent : noNode;
}

void MibTree::rebuild() {
    stale = false;
    entries.clear();
    top.clear();
    bool condensed = shape == Shape::condensed;
    // The map iterates by ascending id, so the entries come sorted.
    for (BaseObject* object = nodes->next(nullptr); object; object = nodes->next(object)) {
        MibNode* mib = static_cast<MibNode*>(object);
        if (condensed && mib->denseName.empty())
            continue;
        entries.push_back(Entry{mib->id, condensed ? mib->denseParentID : mib->parentID, vector<uint32_t>()});
    }
    // A parent outside the tree, or one that leads back to the node, puts
    // the node at the top.
    for (Entry& each : entries) {
        if (each.parent == each.id || !entry(each.parent)) {
            each.parent = noNode;
            continue;
        }
        uint32_t at = each.parent;
        for (size_t steps = 0; at != noNode; ++steps) {
            if (at == each.id || steps > entries.size()) {
                each.parent = noNode;
                break;
            }
            const Entry* up = entry(at);
            at = up ? up->parent : noNode;
        }
    }
    for (Entry& each : entries) {
        if (each.parent == noNode)
            top.push_back(each.id);
        else
            const_cast<Entry*>(entry(each.parent))->children.push_back(each.id);
    }
    AMap* map = nodes.get();
    auto byArc = [map](uint32_t a, uint32_t b) {
        uint32_t arcA = static_cast<MibNode*>(map->find(a))->oid;
        uint32_t arcB = static_cast<MibNode*>(map->find(b))->oid;
        return arcA != arcB ? arcA < arcB : a < b;
    };
    auto sortIds = [&byArc](vector<uint32_t>& ids) {
        // Insertion sort: a node has few children.
        for (size_t i = 1; i < ids.size(); ++i)
            for (size_t j = i; j > 0 && byArc(ids[j], ids[j - 1]); --j) {
                uint32_t swap = ids[j];
                ids[j] = ids[j - 1];
                ids[j - 1] = swap;
            }
    };
    sortIds(top);
    for (Entry& each : entries)
        sortIds(each.children);
}

vector<uint32_t> MibTree::arcsUpTo(uint32_t node, uint32_t stop) const {
    vector<uint32_t> upwards;
    uint32_t at = node;
    while (at != stop && at != noNode && upwards.size() < maximumOidArcs) {
        MibNode* mib = static_cast<MibNode*>(nodes->find(at));
        if (!mib)
            break;
        upwards.push_back(mib->oid);
        at = mib->parentID == at ? noNode : mib->parentID;
    }
    vector<uint32_t> arcs;
    for (size_t i = upwards.size(); i > 0; --i)
        arcs.push_back(upwards[i - 1]);
    return arcs;
}

vector<uint32_t> MibTree::oidOf(uint32_t node) const {
    if (!nodes->find(node))
        return vector<uint32_t>();
    return arcsUpTo(node, noNode);
}

string MibTree::itemName(uint32_t id) const {
    MibNode* mib = node(id);
    if (!mib)
        return string();
    if (shape == Shape::full)
        return mib->name;
    string text = mib->denseName;
    text += " - ";
    vector<uint32_t> arcs = arcsUpTo(id, parent(id));
    for (size_t i = 0; i < arcs.size(); ++i) {
        char number[12];
        snprintf(number, sizeof number, "%s%u", i ? "." : "", arcs[i]);
        text += number;
    }
    return text;
}

namespace {

class MibTreeEnum : public IEnum {
public:
    explicit MibTreeEnum(MibTree* tree, AMap* nodes) : tree(tree), nodes(nodes) {}

    BaseObject* get(uint32_t id) override { return tree->node(id); }
    string getName(BaseObject* item) override { return tree->itemName(item->getId()); }
    BaseObject* next(BaseObject* item) override {
        BaseObject* at = nodes->next(item);
        while (at && !tree->contains(at->getId()))
            at = nodes->next(at);
        return at;
    }
    uint32_t getParentId(BaseObject* item) override { return tree->parent(item->getId()); }
    RefPtr<Subscription> subscribe(const EnumCallback& callback) override {
        RefPtr<MibTree> held = tree;
        return nodes->enumeration()->subscribe([held, callback](ListChange code, BaseObject* object) {
            held->invalidate();
            callback(code, object);
        });
    }

private:
    RefPtr<MibTree> tree;
    RefPtr<AMap> nodes;
};

}  // namespace

RefPtr<IEnum> createMibTreeEnum(MibTree* tree) {
    return new MibTreeEnum(tree, tree->getNodes());
}

namespace {

class MibTreeSource : public MibSource {
public:
    explicit MibTreeSource(MibTree* tree) : tree(tree), changed(new Dependee) {
        RefPtr<MibTree> held = tree;
        RefPtr<Dependee> event = changed;
        subscription = tree->getNodes()->enumeration()->subscribe([held, event](ListChange, BaseObject*) {
            held->invalidate();
            event->fire();
        });
    }

    uint32_t findByArc(uint32_t parent, uint32_t arc) override {
        for (uint32_t child : level(parent))
            if (tree->node(child)->oid == arc)
                return child;
        return noNode;
    }
    uint32_t findByName(uint32_t parent, const string& name) override {
        for (uint32_t child : level(parent))
            if (tree->node(child)->name == name)
                return child;
        return noNode;
    }
    string getName(uint32_t node) override {
        MibNode* found = tree->node(node);
        return found ? found->name : string();
    }
    uint32_t getArc(uint32_t node) override {
        MibNode* found = tree->node(node);
        return found ? found->oid : 0;
    }
    Dependee* getDependee() override { return changed.get(); }

private:
    const vector<uint32_t>& level(uint32_t parent) {
        return parent == noNode ? tree->roots() : tree->children(parent);
    }

    RefPtr<MibTree> tree;
    RefPtr<Dependee> changed;
    RefPtr<Subscription> subscription;
};

}  // namespace

RefPtr<MibSource> createMibTreeSource(MibTree* tree) {
    return new MibTreeSource(tree);
}

uint32_t mibNodePicture(const MibNode& node) {
    if (node.type == MibNodeType::trapType || node.type == MibNodeType::notificationType ||
        node.access == MibNodeAccess::noAccess)
        return mibPictureTable;
    return node.childrenIDs.empty() ? mibPictureLeaf : mibPictureBranch;
}
