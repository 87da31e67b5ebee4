// The order of a table's shown rows: sorted by the column keys, or the
// source's own order in strict ordering mode.

#include "gui/tablemodel.h"

#include "base/enum.h"
#include "base/log.h"
#include "core/ostream.h"

#include <algorithm>

bool TableModel::lessNodes(void* model, const RankedNode* first, const RankedNode* second) {
    return static_cast<TableModel*>(model)->less(TableRow::fromNode(first), TableRow::fromNode(second));
}

bool TableModel::less(const TableRow* a, const TableRow* b) {
    if (strictOrder)
        return strictLess(a, b);
    if (a->parent == b->parent)
        return keysLess(a, b);
    // The first pair of ancestors (or the rows themselves) that are siblings
    // decides; an ancestor comes before its descendants.
    for (const TableRow* x = a; x; x = x->parent) {
        for (const TableRow* y = b; y; y = y->parent) {
            if (x->parent != y->parent)
                continue;
            if (x == y)
                return a == x;
            return keysLess(x, y);
        }
    }
    debugLog() << "Table::less: bad situation" << endl;
    return false;
}

bool TableModel::keysLess(const TableRow* x, const TableRow* y) const {
    BaseObject* first = x->object;
    BaseObject* second = y->object;
    bool ascending = true;
    for (const SortKey* key = sortKeys; key; key = key->next) {
        int compared = key->column->getRenderer()->compare(first, second);
        if (compared != 0)
            return key->ascending ? compared < 0 : compared > 0;
        ascending = key->ascending;
    }
    // Ties keep an order by identity (the ids), reversed by a descending
    // last key.
    return ascending ? x->id() < y->id() : y->id() < x->id();
}

bool TableModel::keyDigests(BaseObject* object, uint64_t (&digests)[2]) const {
    digests[0] = 0;
    digests[1] = 0;
    int index = 0;
    for (const SortKey* key = sortKeys; key && index < 2; key = key->next, ++index) {
        if (!key->column->getRenderer()->orderDigest(object, digests[index]))
            return false;
    }
    return true;
}

// The keys of the place the row now has. Every row is placed again when
// the keys change (rebuildVisibleRows) and when it shows again (showRow),
// so the digests of shown rows are always those of the present keys.
void TableModel::recordPlace(TableRow* row) {
    row->digested = !strictOrder && keyDigests(row->object, row->orderDigests);
}

bool TableModel::keepsPlace(const TableRow* row, const BaseObject* object, bool digested,
                            const uint64_t (&digests)[2]) const {
    return row->digested && digested && row->object.get() == object && digests[0] == row->orderDigests[0] &&
           digests[1] == row->orderDigests[1];
}

// The source's order through the positions of one walk over it, made again
// only after the source added or moved something: a comparison costs two
// numbers, not a walk.
bool TableModel::strictLess(const TableRow* a, const TableRow* b) {
    ensureSourcePositions();
    if (a->sourcePosition != b->sourcePosition)
        return a->sourcePosition < b->sourcePosition;
    return a->id() < b->id();
}

void TableModel::ensureSourcePositions() {
    if (positionsValid || !source)
        return;
    positionsValid = true;
    rowsById.forEach([](uint32_t, TableRow* row) { row->sourcePosition = 0xFFFFFFFFu; });
    uint32_t position = 0;
    for (BaseObject* item = source->next(nullptr); item; item = source->next(item)) {
        if (TableRow* row = findRow(item->getId()))
            row->sourcePosition = position;
        ++position;
    }
}

void TableModel::sortSiblings(vector<TableRow*>& rows) {
    // A source that hands its rows in the table's order (a walk, a list
    // sorted by id) costs one look at each neighbour.
    auto keysOrder = [this](const TableRow* a, const TableRow* b) { return keysLess(a, b); };
    if (!std::is_sorted(rows.begin(), rows.end(), keysOrder))
        std::stable_sort(rows.begin(), rows.end(), keysOrder);
}

void TableModel::collectShown(TableRow* row, vector<TableRow*>& out, bool sortChildren) {
    out.push_back(row);
    if (!row->expanded || !row->hasChildren())
        return;
    vector<TableRow*> children;
    for (TableRowSiblingLink& link : row->children)
        children.push_back(TableRow::fromSibling(link));
    if (sortChildren)
        sortSiblings(children);
    for (TableRow* child : children)
        collectShown(child, out, sortChildren);
}

// All shown rows at once: in sorting mode each set of siblings sorted and
// laid out depth first (which is the order `less` gives), in strict
// ordering mode by source position; then the set is built in one pass.
void TableModel::rebuildVisibleRows() {
    vector<TableRow*> top;
    for (TableRowSiblingLink& link : roots)
        top.push_back(TableRow::fromSibling(link));
    for (TableRowSiblingLink& link : orphans)
        top.push_back(TableRow::fromSibling(link));
    bool sorting = !strictOrder;
    if (sorting)
        sortSiblings(top);
    vector<TableRow*> shown;
    shown.reserve(rowsById.size());
    for (TableRow* row : top)
        collectShown(row, shown, sorting);
    if (!sorting) {
        ensureSourcePositions();
        std::sort(shown.begin(), shown.end(), [](const TableRow* a, const TableRow* b) {
            return a->sourcePosition != b->sourcePosition ? a->sourcePosition < b->sourcePosition : a->id() < b->id();
        });
    }
    vector<RankedNode*> nodes;
    nodes.reserve(shown.size());
    for (TableRow* row : shown) {
        nodes.push_back(&row->orderNode);
        recordPlace(row);
    }
    visibleRows.assign(nodes.data(), nodes.size());
}

void TableModel::resort() {
    if (needsReload)
        return;
    rebuildVisibleRows();
    if (verticalPosition >= int(visibleRows.size()))
        verticalPosition = 0;
    applyScrollBars();
    invalidateAll();
}

// A row whose key values (or source position) changed: where it stands is
// checked against its neighbours, and only when it is out of place does it
// move, with its shown descendants; it is painted where it is now (the
// caller keeps the view's top and paints the rows that moved in the view).
void TableModel::reposition(TableRow* row) {
    TableRow* before = previousRow(row);
    TableRow* after = nextRow(row);
    if (!strictOrder) {
        while (after && after->isSelfOrDescendantOf(row))
            after = nextRow(after);
    }
    if ((!before || less(before, row)) && (!after || less(row, after))) {
        recordPlace(row);
        invalidateRow(row);
        return;
    }
    // Taken out as they are: the descendants keep their selection and focus.
    vector<TableRow*> moving;
    moving.push_back(row);
    if (row->expanded) {
        vector<TableRow*> pending;
        for (TableRowSiblingLink& link : row->children)
            pending.push_back(TableRow::fromSibling(link));
        while (!pending.empty()) {
            TableRow* descendant = pending.back();
            pending.pop_back();
            if (!descendant->isShown())
                continue;
            moving.push_back(descendant);
            if (descendant->expanded) {
                for (TableRowSiblingLink& link : descendant->children)
                    pending.push_back(TableRow::fromSibling(link));
            }
        }
    }
    for (TableRow* moved : moving)
        visibleRows.erase(&moved->orderNode);
    for (TableRow* moved : moving)
        visibleRows.insert(&moved->orderNode);
    recordPlace(row);
    invalidateRow(row);
}
