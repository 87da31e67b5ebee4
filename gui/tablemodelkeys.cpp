// A table's focus, selection and keys.

#include "gui/tablemodel.h"

// Focus and selection

void TableModel::setFocusRow(TableRow* row, bool scroll) {
    if (focusRow != row) {
        invalidateRow(focusRow);
        invalidateRow(row);
        focusRow = row;
    }
    if (scroll)
        scrollIntoView(row);
}

void TableModel::fireSelectionEvent() {
    if (!selectionChanged)
        return;
    selectionChanged = false;
    RefPtr<Dependee> event = selectionEvent;
    event->fire();
}

void TableModel::clearSelection() {
    if (selection.empty())
        return;
    while (TableRowSelectionLink* link = selection.first()) {
        TableRow* row = TableRow::fromSelection(*link);
        row->selectionLink.unlink();
        invalidateRow(row);
    }
    selectionChanged = true;
}

void TableModel::selectRow(TableRow* row) {
    if (!row || row->isSelected())
        return;
    selection.pushBack(row);
    invalidateRow(row);
    selectionChanged = true;
}

void TableModel::unselectRow(TableRow* row) {
    if (!row->isSelected())
        return;
    row->selectionLink.unlink();
    invalidateRow(row);
    selectionChanged = true;
}

void TableModel::toggleRow(TableRow* row) {
    if (row->isSelected())
        unselectRow(row);
    else
        selectRow(row);
}

void TableModel::selectRange(TableRow* from, TableRow* to) {
    if (!from || !to)
        return;
    if (indexOf(to) < indexOf(from)) {
        TableRow* swap = from;
        from = to;
        to = swap;
    }
    for (TableRow* row = from; row; row = row == to ? nullptr : nextRow(row))
        selectRow(row);
}

void TableModel::selectionStep(const KeyInput& input) {
    if (input.shift) {
        if (!anchorRow) {
            selectRow(focusRow);
        } else {
            clearSelection();
            selectRange(anchorRow, focusRow);
        }
    } else if (!input.ctrl) {
        clearSelection();
        selectRow(focusRow);
        anchorRow = focusRow;
    }
}

// Keys

void TableModel::onFocusGained() {
    if (!focusRow && !visibleRows.empty())
        focusRow = firstRow();
    invalidateRow(focusRow);
}

bool TableModel::onKeyDown(const KeyInput& input) {
    bool haveRows = !visibleRows.empty();
    bool step = true;
    switch (input.key) {
    case tableKeyReturn: {
        RowEvent event(focusRow ? focusRow->object.get() : nullptr, -1);
        RefPtr<Dependee> fired = activateEvent;
        fired->fire(&event);
        return true;
    }
    case tableKeySpace:
        if (input.ctrl) {
            if (focusRow)
                toggleRow(focusRow);
        } else {
            RowEvent event(focusRow ? focusRow->object.get() : nullptr, -1);
            RefPtr<Dependee> fired = clickEvent;
            fired->fire(&event);
        }
        break;
    case tableKeyPageUp:
        if (!haveRows)
            break;
        if (focusRow && int(indexOf(focusRow)) <= verticalPosition) {
            int target = verticalPosition - rowsPerPage;
            setFocusRow(rowAtIndex(uint32_t(target > 0 ? target : 0)), false);
            onVerticalScroll(tableScrollPageBack, 0);
        } else {
            TableRow* top = topRow();
            setFocusRow(top ? top : firstRow(), true);
        }
        break;
    case tableKeyPageDown: {
        if (!haveRows)
            break;
        int lastOfPage = verticalPosition + rowsPerPage - 1;
        TableRow* pageEnd = lastOfPage >= 0 ? rowAtIndex(uint32_t(lastOfPage)) : nullptr;
        if (focusRow && pageEnd && indexOf(focusRow) >= indexOf(pageEnd)) {
            TableRow* target = rowAtIndex(indexOf(pageEnd) + uint32_t(rowsPerPage));
            setFocusRow(target ? target : lastRow(), false);
            onVerticalScroll(tableScrollPageForward, 0);
        } else {
            setFocusRow(pageEnd ? pageEnd : lastRow(), true);
        }
        break;
    }
    case tableKeyEnd:
        setFocusRow(lastRow(), true);
        break;
    case tableKeyHome:
        setFocusRow(firstRow(), true);
        break;
    case tableKeyLeft:
        if (focusRow)
            collapse(focusRow);
        step = false;
        break;
    case tableKeyRight:
        if (focusRow)
            expand(focusRow);
        step = false;
        break;
    case tableKeyUp:
    case tableKeyDown: {
        if (!haveRows)
            break;
        TableRow* from = focusRow;
        if (!from)
            from = topRow();
        if (!from)
            from = firstRow();
        TableRow* to = input.key == tableKeyUp ? previousRow(from) : nextRow(from);
        if (to)
            setFocusRow(to, true);
        break;
    }
    case tableKeyA:
        if (input.ctrl) {
            clearSelection();
            for (TableRow* row = firstRow(); row; row = nextRow(row))
                selectRow(row);
            selectionChanged = true;
            invalidateAll();
            step = false;
            break;
        }
        // A alone may be bound.
        [[fallthrough]];
    default: {
        auto found = keyBindings.find(input.key);
        if (found == keyBindings.end())
            return false;
        KeyEvent event(found->value.value, input.key);
        RefPtr<Dependee> fired = found->value.event;
        fired->fire(&event);
        return true;
    }
    }
    if (step)
        selectionStep(input);
    fireSelectionEvent();
    return true;
}
