// A table's rows: construction, the source's changes, the nesting, and
// showing, hiding, expanding and collapsing rows.

#include "gui/tablemodel.h"

#include "base/assert.h"
#include "base/enum.h"
#include "gui/cellfactories.h"

#include <new>

TableModel::TableModel(int orderColumnWidth)
    : contextMenuEvent(new Dependee),
      menuCommandEvent(new Dependee),
      header(new TableHeader(1)),
      strictOrder(false),
      nested(false),
      showSelection(true),
      activateEvent(new Dependee),
      clickEvent(new Dependee),
      moveEvent(new Dependee),
      dragEvent(new Dependee),
      selectionEvent(new Dependee),
      preferredWidth(0),
      preferredRows(10),
      visibleRows(&TableModel::lessNodes, this),
      focusRow(nullptr),
      dragStartRow(nullptr),
      dropTargetRow(nullptr),
      insertRow(nullptr),
      anchorRow(nullptr),
      insertLineShown(false),
      extendSelection(false),
      lastDragPoint(INT32_MIN, INT32_MIN),
      autoscrollTick(0),
      autoscrollCount(0),
      dividerUnderMouse(noPosition),
      resizeX(noPosition),
      resizeGrab(0),
      pressedColumn(noPosition),
      stateChangedEvent(new Dependee),
      sortKeys(nullptr),
      needsReload(true),
      clientWidth(0),
      clientHeight(0),
      windowHeight(0),
      rowsPerPage(0),
      verticalPosition(0),
      horizontalPosition(0),
      wheelRemainder(0),
      viewKept(false),
      viewVersion(0),
      viewTop(0),
      viewCount(0),
      viewStamp(0),
      loading(false),
      positionsValid(false),
      selectionChanged(false) {
    columnListener = listenerOf(this, &TableModel::onColumnChange);
    RefPtr<TableColumn> order = new TableColumn(createOrderCell(&strictOrder), "#", orderColumnWidth);
    order->setVisible(false);
    header->addColumn(order);
    columnSubscriptions.push_back(subscribe(order->getChangeEvent(), columnListener));
}

TableModel::~TableModel() {
    detachFromSources();
    removeAllRows();
    delete sortKeys;
}

void TableModel::detachFromSources() {
    sourceSubscription = nullptr;
    columnSubscriptions.clear();
}

// Rows

void TableModel::setSource(IEnum* newSource) {
    if (newSource == source)
        return;
    sourceSubscription = nullptr;
    source = newSource;
    if (source && source != getEmptyEnum()) {
        verticalPosition = 0;
        reset();
    } else {
        removeAllRows();
        updateScrollBars();
        invalidateAll();
    }
}

void TableModel::reset() {
    needsReload = true;
    invalidateAll();
    takeAllRows(true);
    sourceSubscription = nullptr;
}

void TableModel::removeAllRows() {
    takeAllRows(false);
    freeSpareRows();
}

void TableModel::takeAllRows(bool keep) {
    visibleRows.clear();
    roots.clear();
    orphans.clear();
    selection.clear();
    focusRow = nullptr;
    dragStartRow = nullptr;
    dropTargetRow = nullptr;
    insertRow = nullptr;
    anchorRow = nullptr;
    insertLineShown = false;
    rowsById.forEach([](uint32_t, TableRow* row) { row->children.clear(); });
    if (keep) {
        spareRows.reserve(spareRows.size() + rowsById.size());
        rowsById.forEach([this](uint32_t, TableRow* row) {
            // The object goes now; its owner decides when it is freed.
            row->object = nullptr;
            spareRows.push_back(row);
        });
    } else {
        rowsById.forEach([](uint32_t, TableRow* row) { delete row; });
    }
    rowsById.clear();
    positionsValid = false;
}

TableRow* TableModel::makeRow() {
    if (spareRows.empty())
        return new TableRow;
    TableRow* row = spareRows.back();
    spareRows.pop_back();
    row->~TableRow();
    return new (row) TableRow;
}

void TableModel::freeSpareRows() {
    for (TableRow* row : spareRows)
        delete row;
    spareRows.clear();
}

void TableModel::reloadIfNeeded() {
    if (!needsReload)
        return;
    needsReload = false;
    if (!source)
        return;
    // Placed in the source's order, shown all at once by one sort.
    loading = true;
    uint32_t position = 0;
    for (BaseObject* item = source->next(nullptr); item; item = source->next(item)) {
        bool changed;
        if (TableRow* row = placeObject(item, &changed))
            row->sourcePosition = position++;
    }
    loading = false;
    // What the source no longer fills.
    freeSpareRows();
    positionsValid = true;
    rebuildVisibleRows();
    sourceSubscription = source->subscribe([this](ListChange code, BaseObject* object) { onSourceChange(code, object); });
    if (!pendingState.empty()) {
        Message state = pendingState;
        pendingState.clear();
        loadState(state);
    } else {
        updateScrollBars();
    }
    fireSelectionEvent();
}

void TableModel::onSourceChange(ListChange code, BaseObject* object) {
    if (code == ListChange::reset) {
        reset();
        fireSelectionEvent();
        return;
    }
    // Most changes leave the row where it is, under the same parent: then
    // only its pixels change, and nothing of the view need be compared.
    // The keys are read from the object handed over before its row is
    // looked at: the key's text and the row lie apart in memory, and with
    // neither read waiting for the other their cache misses overlap.
    uint64_t digests[2] = {0, 0};
    bool digested = code == ListChange::changed && !strictOrder && keyDigests(object, digests);
    if (code == ListChange::changed) {
        TableRow* row = findRow(object->getId());
        if (row && row->isShown()) {
            uint32_t parentId = source->getParentId(object);
            bool sameParent = row->parent ? row->parent->id() == parentId : parentId == BaseObject::noId;
            if (sameParent && (strictOrder || keepsPlace(row, object, digested, digests))) {
                invalidateRow(row);
                fireSelectionEvent();
                return;
            }
        }
    }
    // A view at the top stays there, so that a row that sorts first is
    // seen; a scrolled view keeps its first row in place (or the next one,
    // when that row is the one that changes).
    uint32_t topId = BaseObject::noId;
    if (verticalPosition > 0) {
        TableRow* top = topRow();
        TableRow* changing = object ? findRow(object->getId()) : nullptr;
        while (top && changing && top->isSelfOrDescendantOf(changing))
            top = nextRow(top);
        if (top)
            topId = top->id();
    }
    // What the view showed, so that only the rows whose place in it changed
    // are painted again: a table that fills below its view (a long walk, a
    // mirror's load) then repaints nothing but its scroll bar.
    vector<TableRow*> shownBefore = rowsInView();
    int topBefore = verticalPosition;
    bool nestedBefore = nested;
    bool wholeView = false;
    bool structure = false;
    TableRow* decorated = nullptr;
    switch (code) {
    case ListChange::added: {
        positionsValid = false;
        // A replaced row or adopted orphans change the indent of rows that
        // may keep their places.
        wholeView = findRow(object->getId()) != nullptr || !orphans.empty();
        structure = addObject(object);
        if (TableRow* row = findRow(object->getId())) {
            // The parent's expander box may have come with its first child.
            decorated = row->parent;
            invalidateRow(row);
        }
        break;
    }
    case ListChange::changed: {
        TableRow* row = findRow(object->getId());
        if (!row)
            break;
        uint32_t parentId = source->getParentId(object);
        bool parentChanged = row->parent ? row->parent->id() != parentId : parentId != BaseObject::noId;
        if (parentChanged) {
            removeRow(row->id());
            addObject(object);
            structure = true;
            wholeView = true;
        } else if (row->isShown()) {
            // Most changes leave the sort keys as they were: then the row
            // stays where it is, and only its pixels change.
            if (strictOrder || keepsPlace(row, object, digested, digests))
                invalidateRow(row);
            else
                reposition(row);
        }
        break;
    }
    case ListChange::removed: {
        if (TableRow* row = findRow(object->getId())) {
            // Its children become orphans shown at the top level.
            wholeView = row->hasChildren();
            decorated = row->parent;
        }
        structure = removeRow(object->getId());
        break;
    }
    case ListChange::moved: {
        positionsValid = false;
        TableRow* row = findRow(object->getId());
        if (row && row->isShown())
            reposition(row);
        break;
    }
    default:
        break;
    }
    if (topId != BaseObject::noId) {
        TableRow* top = findRow(topId);
        if (top && top->isShown() && int(indexOf(top)) != verticalPosition) {
            verticalPosition = int(indexOf(top));
            notifyStateChanged();
            if (!structure)
                applyScrollBars();
        }
    }
    if (structure)
        updateScrollBars();
    if (decorated)
        invalidateRow(decorated);
    invalidateShiftedRows(shownBefore, topBefore, wholeView || nested != nestedBefore);
    fireSelectionEvent();
}

void TableModel::invalidateShiftedRows(const vector<TableRow*>& shownBefore, int topBefore, bool wholeView) {
    // The order column numbers the rows: a view whose first index moved
    // shows new numbers in every row.
    TableColumn* orderColumn = header->columnCount() > 0 ? header->column(0) : nullptr;
    if (wholeView || (topBefore != verticalPosition && orderColumn && orderColumn->isVisible())) {
        invalidateAll();
        return;
    }
    const vector<TableRow*>& shown = rowsInView();
    size_t count = shown.size() > shownBefore.size() ? shown.size() : shownBefore.size();
    auto at = [](const vector<TableRow*>& rows, size_t i) { return i < rows.size() ? rows[i] : nullptr; };
    size_t first = 0;
    while (first < count && at(shownBefore, first) == at(shown, first))
        ++first;
    if (first == count)
        return;
    size_t last = count;
    while (at(shownBefore, last - 1) == at(shown, last - 1))
        --last;
    // One pixel more above, for the focus frame; to the bottom when the
    // last rows changed, for the empty space under the rows.
    int top = header->height() + int(first) * rowHeight - 1;
    int bottom = last == count ? clientHeight : header->height() + int(last) * rowHeight;
    invalidateRect(Rect(0, top, clientWidth, bottom));
}

bool TableModel::addObject(BaseObject* object) {
    bool changed = false;
    placeObject(object, &changed);
    return changed;
}

TableRow* TableModel::placeObject(BaseObject* object, bool* changed) {
    *changed = false;
    uint32_t id = object->getId();
    ASSERT(id != BaseObject::noId);
    if (id == BaseObject::noId)
        return nullptr;
    TableRow* row;
    if (TableRow** found = rowsById.find(id)) {
        // Replaced: out of its place first; its children stay its own.
        row = *found;
        if (row->isShown())
            hideRow(row);
        row->siblingLink.unlink();
    } else {
        row = makeRow();
        rowsById[id] = row;
    }
    row->object = object;
    row->parent = nullptr;
    row->expanded = true;

    uint32_t parentId = source->getParentId(object);
    TableRow* parent = findRow(parentId);
    if (parent && parent->isSelfOrDescendantOf(row))
        parent = nullptr;
    bool show = true;
    bool madeNested = false;
    if (!parent) {
        (parentId == BaseObject::noId ? roots : orphans).pushBack(row);
    } else {
        if (!nested) {
            nested = true;
            madeNested = true;
        }
        parent->children.pushBack(row);
        row->parent = parent;
        for (TableRow* above = parent; above; above = above->parent)
            show = show && above->expanded;
    }

    // Orphans that waited for this row.
    bool adopted = false;
    for (auto orphan = orphans.begin(); orphan != orphans.end();) {
        TableRow* waiting = TableRow::fromSibling(*orphan);
        ++orphan;
        if (waiting == row || row->isSelfOrDescendantOf(waiting))
            continue;
        if (source->getParentId(waiting->object) != id)
            continue;
        if (waiting->isShown())
            hideRow(waiting);
        row->children.pushBack(waiting);
        waiting->parent = row;
        adopted = true;
    }

    if (show)
        showRow(row);
    *changed = show || madeNested || adopted;
    return row;
}

bool TableModel::removeRow(uint32_t id) {
    TableRow** found = rowsById.find(id);
    if (!found)
        return false;
    TableRow* row = *found;
    bool changed = row->isShown() || row->hasChildren();
    while (TableRowSiblingLink* link = row->children.first()) {
        TableRow* child = TableRow::fromSibling(*link);
        if (child->isShown())
            hideRow(child);
        child->parent = nullptr;
        orphans.pushBack(child);
        showRow(child);
    }
    row->siblingLink.unlink();
    if (row->isShown())
        hideRow(row);
    rowsById.erase(id);
    delete row;
    return changed;
}

void TableModel::showRow(TableRow* row) {
    if (loading)
        return;
    if (!row->isShown()) {
        visibleRows.insert(&row->orderNode);
        recordPlace(row);
    }
    if (row->expanded) {
        for (TableRowSiblingLink& link : row->children)
            showRow(TableRow::fromSibling(link));
    }
}

void TableModel::hideDescendants(TableRow* row) {
    for (TableRowSiblingLink& link : row->children) {
        TableRow* child = TableRow::fromSibling(link);
        if (child->isShown())
            hideRow(child);
    }
}

void TableModel::hideRow(TableRow* row) {
    if (row->expanded)
        hideDescendants(row);
    if (!row->isShown())
        return;
    if (row->isSelected())
        unselectRow(row);
    if (focusRow == row)
        focusRow = nullptr;
    if (dragStartRow == row)
        dragStartRow = nullptr;
    if (dropTargetRow == row)
        dropTargetRow = nullptr;
    if (insertRow == row)
        insertRow = nullptr;
    if (anchorRow == row)
        anchorRow = nextRow(row);
    visibleRows.erase(&row->orderNode);
}

void TableModel::expand(TableRow* row) {
    if (row->expanded)
        return;
    row->expanded = true;
    notifyStateChanged();
    if (!row->isShown())
        return;
    for (TableRowSiblingLink& link : row->children)
        showRow(TableRow::fromSibling(link));
    if (row->hasChildren()) {
        updateScrollBars();
        invalidateAll();
    }
}

void TableModel::collapse(TableRow* row) {
    if (!row->expanded)
        return;
    row->expanded = false;
    notifyStateChanged();
    if (!row->isShown())
        return;
    for (TableRowSiblingLink& link : row->children) {
        TableRow* child = TableRow::fromSibling(link);
        if (child->isShown())
            hideRow(child);
    }
    if (row->hasChildren()) {
        updateScrollBars();
        invalidateAll();
    }
}

TableRow* TableModel::findRow(uint32_t id) const {
    TableRow* const* found = rowsById.find(id);
    return found ? *found : nullptr;
}
