// A table's columns, sort keys, collapsed rows and selection as the
// program sets and reads them, and the six keys of its persisted state.

#include "gui/tablemodel.h"

#include "base/log.h"
#include "core/ostream.h"

#include <algorithm>

namespace {

const char* const widthsKey = "table-column-widths";
const char* const sortOrderKey = "table-sort-order";
const char* const strictOrderKey = "table-order";
const char* const collapsedKey = "table-collapsed-items";
const char* const verticalKey = "table-vscroll-pos";
const char* const horizontalKey = "table-hscroll-pos";

}  // namespace

// Columns and keys

void TableModel::addColumn(const RefPtr<ICellRenderer>& renderer, const char* title, const ColumnArgs& args) {
    if (!args.titled)
        title = "";
    // Never narrower than its title where it opens: "Rx Pack..." tells
    // nothing.
    int least = *title ? titleWidth(title) : 0;
    RefPtr<TableColumn> column = new TableColumn(renderer, title, args.width > least ? args.width : least);
    column->setVisible(args.visible);
    column->setTakesFreeWidth(args.takesFree);
    header->addColumn(column);
    fillFreeWidth();
    columnSubscriptions.push_back(subscribe(column->getChangeEvent(), columnListener));
    if (args.visible && *title && header->columnCount() > 1 && !sortKeys) {
        sortKeys = pushSortKey(column, nullptr);
        resort();
    }
    getColumnWidths(lastWidths);
    getSortOrder(lastSortOrder);
}

void TableModel::onColumnChange(ColumnEvent* event) {
    TableColumn* column = event->getColumn();
    if (!strictOrder) {
        for (const SortKey* key = sortKeys; key; key = key->next) {
            if (key->column == column) {
                resort();
                return;
            }
        }
    }
    if (column->isVisible())
        invalidateAll();
}

void TableModel::setColumnVisible(int userIndex, bool visible) {
    if (userIndex < 0)
        return;
    TableColumn* column = header->column(uint32_t(userIndex) + header->firstUserColumn());
    if (!column)
        return;
    column->setVisible(visible);
    fillFreeWidth();
    updateScrollBars();
    invalidateAll();
}

void TableModel::setColumnWidths(const vector<uint32_t>& widths) {
    header->setWidths(widths);
    lastWidths = widths;
    fillFreeWidth();
}

void TableModel::fillFreeWidth() {
    if (header->fillTo(clientWidth))
        invalidateAll();
}

void TableModel::setSortOrder(const vector<uint32_t>& order) {
    if (header->columnCount() < 2 || order == lastSortOrder)
        return;
    delete sortKeys;
    sortKeys = nullptr;
    // From the last pair to the first, each in front: the list ends as the
    // first two pairs that name a column.
    bool any = false;
    for (size_t pair = order.size() / 2; pair-- > 0;) {
        uint32_t index = order[2 * pair];
        if (uint64_t(index) + 1 >= header->columnCount())
            continue;
        any = true;
        sortKeys = pushSortKey(header->column(index + 1), sortKeys);
        sortKeys->ascending = order[2 * pair + 1] != 0;
    }
    if (!any) {
        sortKeys = pushSortKey(header->column(1), nullptr);
        sortKeys->ascending = false;
    }
    lastSortOrder = order;
    resort();
}

void TableModel::getSortOrder(vector<uint32_t>& order) const {
    order.clear();
    for (const SortKey* key = sortKeys; key; key = key->next) {
        int index = -1;
        for (uint32_t i = 0; i < header->columnCount(); ++i) {
            if (header->column(i) == key->column)
                index = int(i);
        }
        order.push_back(uint32_t(index - int(header->firstUserColumn())));
        order.push_back(key->ascending ? 1 : 0);
    }
}

void TableModel::setStrictOrder(bool strict) {
    strictOrder = strict;
    header->column(0)->setVisible(strict);
    fillFreeWidth();
    // Rows already loaded follow the new order at once; before the load
    // this does nothing.
    resort();
}

void TableModel::setShowSelection(bool show) {
    showSelection = show;
    invalidateAll();
}

void TableModel::setCollapsedItems(const vector<uint32_t>& ids) {
    // The rows must be there to be collapsed, also before the first paint.
    reloadIfNeeded();
    vector<uint32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    rowsById.forEach([&](uint32_t id, TableRow* row) {
        if (std::binary_search(sorted.begin(), sorted.end(), id))
            collapse(row);
        else
            expand(row);
    });
}

void TableModel::getCollapsedItems(vector<uint32_t>& ids) const {
    ids.clear();
    rowsById.forEach([&](uint32_t id, TableRow* row) {
        if (!row->expanded)
            ids.push_back(id);
    });
    std::sort(ids.begin(), ids.end());
}

void TableModel::getSelection(vector<uint32_t>& ids) {
    ids.clear();
    for (TableRowSelectionLink& link : selection)
        ids.push_back(TableRow::fromSelection(link)->id());
}

void TableModel::getSelectedObjects(vector<RefPtr<BaseObject>>& objects) {
    vector<TableRow*> rows;
    for (TableRowSelectionLink& link : selection)
        rows.push_back(TableRow::fromSelection(link));
    std::sort(rows.begin(), rows.end(), [this](TableRow* a, TableRow* b) { return indexOf(a) < indexOf(b); });
    objects.clear();
    for (TableRow* row : rows)
        objects.push_back(row->object);
}

uint32_t TableModel::getIdAt(const Point& point, bool above) const {
    TableRow* row = rowAt(above ? Point(point.x, point.y - 8) : point);
    return row ? row->id() : BaseObject::noId;
}

int TableModel::getColumnAt(const Point& point) const {
    return header->userColumnAt(contentPoint(point));
}

uint32_t TableModel::getAdjacentId(uint32_t id, bool previous) const {
    TableRow* row = findRow(id);
    TableRow* neighbour;
    if (row && row->isShown())
        neighbour = previous ? previousRow(row) : nextRow(row);
    else
        neighbour = previous ? lastRow() : firstRow();
    return neighbour ? neighbour->id() : BaseObject::noId;
}

void TableModel::selectItem(uint32_t id) {
    clearSelection();
    TableRow* row = findRow(id);
    if (row && row->isShown()) {
        selectRow(row);
        setFocusRow(row, true);
    }
    fireSelectionEvent();
}

void TableModel::showItem(uint32_t id) {
    TableRow* row = findRow(id);
    if (!row)
        return;
    vector<TableRow*> ancestors;
    for (TableRow* above = row->parent; above; above = above->parent)
        ancestors.push_back(above);
    for (size_t i = ancestors.size(); i-- > 0;)
        expand(ancestors[i]);
    if (!row->isShown()) {
        debugLog() << "BUG in Table::showItem expanded, but still not visible" << endl;
        return;
    }
    scrollIntoView(row);
}

Dependee* TableModel::getKeyEvent(uint32_t key, int32_t value) {
    auto found = keyBindings.find(key);
    if (found != keyBindings.end())
        return found->value.event;
    KeyBinding binding;
    binding.value = value;
    binding.event = new Dependee;
    keyBindings.insert(key, binding);
    return binding.event;
}

void TableModel::notifyStateChanged() {
    if (stateForwarder)
        stateForwarder->onEvent(nullptr);
}

// Persisted state

void TableModel::saveState(Message& state) {
    // A state that waits for the rows is still the table's state: saving
    // before the first paint must not write the defaults over it.
    if (needsReload && !pendingState.empty()) {
        for (const char* key : {widthsKey, sortOrderKey, strictOrderKey, collapsedKey, verticalKey, horizontalKey}) {
            if (const string* value = pendingState.find(key))
                state.set(key, *value);
        }
        return;
    }
    vector<uint32_t> list;
    getColumnWidths(list);
    state.setU32Array(widthsKey, list);
    getSortOrder(list);
    state.setU32Array(sortOrderKey, list);
    state.setBool(strictOrderKey, strictOrder);
    getCollapsedItems(list);
    state.setU32Array(collapsedKey, list);
    state.setU32(verticalKey, uint32_t(verticalPosition));
    state.setU32(horizontalKey, uint32_t(horizontalPosition));
}

void TableModel::loadState(const Message& state) {
    if (needsReload) {
        pendingState = state;
        return;
    }
    vector<uint32_t> list = state.getU32Array(widthsKey);
    if (!list.empty())
        setColumnWidths(list);
    list = state.getU32Array(sortOrderKey);
    if (!list.empty())
        setSortOrder(list);
    bool strict = state.getBool(strictOrderKey, strictOrder);
    if (strict != strictOrder) {
        strictOrder = strict;
        resort();
    }
    list = state.getU32Array(collapsedKey);
    if (!list.empty())
        setCollapsedItems(list);
    updateScrollBars();
    uint32_t vertical = state.getU32(verticalKey);
    if (vertical != 0)
        scrollRows(int(vertical > 0x7FFFFFFFu ? 0x7FFFFFFF : vertical) - verticalPosition);
    uint32_t horizontal = state.getU32(horizontalKey);
    if (horizontal != 0) {
        int limit = getContentWidth() - clientWidth;
        int position = horizontal > 0x7FFFFFFFu ? 0x7FFFFFFF : int(horizontal);
        horizontalPosition = position < limit ? position : (limit > 0 ? limit : 0);
        applyScrollBars();
        invalidateAll();
    }
}
