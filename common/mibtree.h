#pragma once
// The tree of the session's "Mib Node" objects as the MIB views show it:
// the full tree (each node under its parentID) or the condensed one (the
// nodes with a denseName, each under its denseParentID), children sorted by
// their arc. Built from a map of nodes (the mirror, or a test's table) and
// built again by rebuild() when the nodes change. A node whose parent is
// missing, or whose parents loop, stands at the top.

#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class AMap;
class IEnum;
class MibNode;
class MibSource;

class MibTree : public RefCounted {
public:
    enum class Shape { full, condensed };
    static constexpr uint32_t noNode = 0xFFFFFFFFu;

    // Keeps the map (counted) and builds the tree now.
    MibTree(AMap* nodes, Shape shape);
    ~MibTree() override;

    void rebuild();
    void invalidate() { stale = true; }
    Shape getShape() const { return shape; }
    AMap* getNodes() const { return nodes.get(); }

    // The nodes at the top, sorted by arc.
    const vector<uint32_t>& roots() const;
    // The node's children in this tree, sorted by arc; empty for a leaf or
    // an unknown id.
    const vector<uint32_t>& children(uint32_t node) const;
    // The node's parent in this tree; noNode at the top or for an unknown id.
    uint32_t parent(uint32_t node) const;
    bool contains(uint32_t node) const;
    MibNode* node(uint32_t id) const;

    // The name a row of this tree shows. Full: the node's name. Condensed:
    // the denseName, " - " and the arcs from below the dense parent down to
    // the node, joined by "." (parentIDs followed upwards).
    string itemName(uint32_t node) const;
    // The node's identifier: the arcs from the root down to it following
    // parentID (whatever the shape); empty for an unknown id. At most
    // maximumOidArcs arcs; a loop ends the path.
    vector<uint32_t> oidOf(uint32_t node) const;

private:
    struct Entry {
        uint32_t id;
        uint32_t parent;
        vector<uint32_t> children;
    };
    const Entry* entry(uint32_t id) const;
    void refresh() const;
    // Arcs from the node up to (not including) `stop`, root side first.
    vector<uint32_t> arcsUpTo(uint32_t node, uint32_t stop) const;

    RefPtr<AMap> nodes;
    Shape shape;
    // Sorted by id.
    vector<Entry> entries;
    vector<uint32_t> top;
    bool stale = false;
};

// The resource numbers of the pictures of MIB nodes.
enum : uint32_t { mibPictureBranch = 2600, mibPictureTable = 2601, mibPictureLeaf = 2602 };
// A node's picture in lists and trees: a table or entry (no access), a
// trap or notification type, else a leaf without children, else a branch.
uint32_t mibNodePicture(const MibNode& node);

// The tree's nodes as an enumeration for tables: each node under
// its parent in the tree, named by itemName. A change of the nodes
// invalidates the tree and is passed on to the listeners.
RefPtr<IEnum> createMibTreeEnum(MibTree* tree);

// The names and arcs of a full tree for the OID convertors: it
// follows the nodes, invalidating the tree and firing its dependee on a
// change.
RefPtr<MibSource> createMibTreeSource(MibTree* tree);
