#pragma once
// One row of a table: the object it shows, its place among its siblings
// (under its parent, at top level, or among the orphans whose parent has
// not arrived), its children, its node in the ordered set of shown rows and
// its link in the selection.

#include "base/object.h"
#include "core/embeddedlist.h"
#include "gui/rankedset.h"
#include "core/refptr.h"

#include <stddef.h>
#include <stdint.h>

// The links live in bases of their own, so that the lists can name their
// offsets while the row is still being declared.
struct TableRowSiblingLink {
    EmbeddedLink siblingLink;
};
struct TableRowSelectionLink {
    EmbeddedLink selectionLink;
};
struct TableRowOrderLink {
    RankedNode orderNode;
};

typedef EmbeddedList<TableRowSiblingLink, offsetof(TableRowSiblingLink, siblingLink)> TableRowList;
typedef EmbeddedList<TableRowSelectionLink, offsetof(TableRowSelectionLink, selectionLink)> TableSelectionList;

struct TableRow : TableRowSiblingLink, TableRowSelectionLink, TableRowOrderLink {
    TableRow()
        : parent(nullptr),
          sourcePosition(0xFFFFFFFFu),
          viewStamp(0),
          orderDigests{0, 0},
          viewOffset(0),
          digested(false),
          expanded(true) {}
    // Leaves the lists; the children are only detached.
    ~TableRow() { children.clear(); }
    TableRow(const TableRow&) = delete;
    TableRow& operator=(const TableRow&) = delete;

    static TableRow* fromSibling(TableRowSiblingLink& link) { return static_cast<TableRow*>(&link); }
    static TableRow* fromSelection(TableRowSelectionLink& link) { return static_cast<TableRow*>(&link); }
    // The node is the first member of its base.
    static TableRow* fromNode(const RankedNode* node) {
        return node ? static_cast<TableRow*>(reinterpret_cast<TableRowOrderLink*>(const_cast<RankedNode*>(node)))
                    : nullptr;
    }

    uint32_t id() const { return object->id; }
    bool isShown() const { return orderNode.linked(); }
    bool isSelected() const { return selectionLink.linked(); }
    bool hasChildren() { return !children.empty(); }
    // 0 at top level.
    uint32_t depth() const {
        uint32_t levels = 0;
        for (const TableRow* above = parent; above; above = above->parent)
            ++levels;
        return levels;
    }
    // Whether `other` is this row or one of its ancestors.
    bool isSelfOrDescendantOf(const TableRow* other) const {
        for (const TableRow* row = this; row; row = row->parent) {
            if (row == other)
                return true;
        }
        return false;
    }

    RefPtr<BaseObject> object;
    TableRowList children;
    TableRow* parent;
    // The object's place in the source's own order (strict ordering mode).
    uint32_t sourcePosition;
    // The model's view stamp when the row was among the rows in view, and
    // its offset from the view's top then.
    uint32_t viewStamp;
    // The digests of the (at most two) sort key values the row was last
    // placed by, when `digested`.
    uint64_t orderDigests[2];
    int32_t viewOffset;
    bool digested;
    bool expanded;
};
