#include "gui/win32.h"

#include "gui/formpane.h"

#include "base/message.h"
#include "gui/dialogkeys.h"
#include "gui/formlayout.h"
#include "gui/interfacenumbers.h"
#include "gui/window.h"
#include "gui/windowchild.h"
#include "gui/windowposbatch.h"

#include <stdio.h>

namespace {

bool windowLive(IWindow* window) {
    return window && window->getHandle();
}

// The rows as the arithmetic sees them, over adapters that live as long
// as this.
struct RowAdapters {
    vector<WindowChild> adapters;
    vector<FormRow> rows;
};

}  // namespace

FormPane::FormPane() : margins(12, 12, 11, 11), labelWidth(0), fill(true) {}

FormPane::~FormPane() {}

IBase* FormPane::getIface(uint32_t number) {
    if (number == formPaneInterface)
        return static_cast<WindowOwner*>(this);
    if (number == layoutItemInterface)
        return &layoutItem;
    return WindowOwner::getIface(number);
}

void FormPane::setMargins(const Rect& newMargins) {
    margins = newMargins;
}

size_t FormPane::findRow(IBase* object) const {
    IWindow* window = queryInterface<IWindow>(object);
    if (!window)
        return rows.size();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].widget == window || rows[i].extra == window)
            return i;
    }
    return rows.size();
}

void FormPane::insertRow(const Row& row, size_t at) {
    rows.insert(rows.begin() + at, row);
    if (at + 1 == rows.size())
        return;
    // Keyboard order follows the rows: the new windows go after the last
    // window of the row above (to the top of the z-order without one).
    IWindow* previous = nullptr;
    for (size_t i = at; i > 0 && !previous; --i)
        previous = rows[i - 1].extra ? rows[i - 1].extra.get() : rows[i - 1].widget.get();
    IWindow* first = row.widget ? row.widget.get() : row.extra.get();
    if (!windowLive(first))
        return;
    if (previous)
        first->placeAfter(previous);
    else
        SetWindowPos(first->getHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW);
    if (row.widget && windowLive(row.extra))
        row.extra->placeAfter(row.widget);
}

void FormPane::addRowAfter(const RefPtr<IBase>& label, const RefPtr<IBase>& widget, const RefPtr<IBase>& extra,
                           IBase* after) {
    Row row;
    row.label = queryInterface<IWindow>(label);
    row.widget = queryInterface<IWindow>(widget);
    row.extra = queryInterface<IWindow>(extra);
    size_t at = findRow(after);
    insertRow(row, at < rows.size() ? at + 1 : rows.size());
}

void FormPane::addItemAfter(const RefPtr<IBase>& item, IBase* after) {
    addRowAfter(nullptr, nullptr, item, after);
}

void FormPane::addRowBefore(IBase* label, IBase* widget, IBase* extra, IBase* before) {
    Row row;
    row.label = queryInterface<IWindow>(label);
    row.widget = queryInterface<IWindow>(widget);
    row.extra = queryInterface<IWindow>(extra);
    insertRow(row, findRow(before));
}

void FormPane::setRowLabel(IBase* widget, IBase* label) {
    IWindow* window = queryInterface<IWindow>(widget);
    for (Row& row : rows) {
        if (window && row.widget == window) {
            row.label = queryInterface<IWindow>(label);
            return;
        }
    }
}

int FormPane::getLabelWidth() {
    if (!windowLive(window))
        return margins.left;
    RowAdapters adapted;
    adapted.adapters.reserve(rows.size());
    vector<int> itemWidths;
    for (const Row& row : rows) {
        FormRow formRow;
        int itemWidth = 0;
        if (row.isItem()) {
            formRow.shown = row.extra->hasVisibleStyle();
            adapted.adapters.push_back(WindowChild(row.extra));
            formRow.item = &adapted.adapters.back();
            if (ILayoutItem* item = getLayoutItem(row.extra))
                itemWidth = item->getLabelWidth();
        } else if (windowLive(row.label)) {
            adapted.adapters.push_back(WindowChild(row.label));
            formRow.label = &adapted.adapters.back();
        }
        adapted.rows.push_back(formRow);
        itemWidths.push_back(itemWidth);
    }
    return margins.left + formLabelColumn(0, adapted.rows, itemWidths);
}

void FormPane::setLabelWidth(int width) {
    labelWidth = width;
}

int FormPane::labelColumn() {
    int column = getLabelWidth() - margins.left;
    if (labelWidth > column)
        column = labelWidth;
    for (const Row& row : rows) {
        if (row.isItem()) {
            if (ILayoutItem* item = getLayoutItem(row.extra))
                item->setLabelWidth(column);
        }
    }
    return column;
}

namespace {

// The arithmetic's rows for the form's rows (windows already destroyed
// count as missing).
template <class Rows>
void adapt(const Rows& rows, RowAdapters& adapted) {
    adapted.adapters.reserve(rows.size() * 3);
    for (const auto& row : rows) {
        FormRow formRow;
        auto child = [&](IWindow* window) -> LayoutChild* {
            if (!windowLive(window))
                return nullptr;
            adapted.adapters.push_back(WindowChild(window));
            return &adapted.adapters.back();
        };
        if (row.isItem()) {
            formRow.item = child(row.extra);
            formRow.shown = formRow.item && row.extra->hasVisibleStyle();
            if (!formRow.item) {
                // A destroyed item: an empty labelled row that takes no room.
                formRow.shown = false;
            }
        } else {
            formRow.label = child(row.label);
            formRow.widget = child(row.widget);
            formRow.extra = child(row.extra);
            formRow.shown = !formRow.widget || row.widget->hasVisibleStyle();
        }
        adapted.rows.push_back(formRow);
    }
}

}  // namespace

void FormPane::layout() {
    if (!windowLive(window) || !window->hasVisibleStyle())
        return;
    int column = labelColumn();
    RowAdapters adapted;
    adapt(rows, adapted);
    vector<FormRowPlaces> places;
    layoutForm(window->getClientRect().size(), margins, column, adapted.rows, places);
    RefPtr<WindowPosBatch> batch = createWindowPosBatch();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (row.isItem()) {
            placeLiveChild(row.extra, batch, places[i].item);
        } else {
            placeLiveChild(row.label, batch, places[i].label);
            placeLiveChild(row.widget, batch, places[i].widget);
            placeLiveChild(row.extra, batch, places[i].extra);
        }
    }
}

Point FormPane::getPreferredSize(int maxWidth, int maxHeight) {
    int column = labelColumn();
    RowAdapters adapted;
    adapt(rows, adapted);
    return formPreferredSize(maxWidth, maxHeight, margins, column, fill, adapted.rows);
}

void FormPane::removeChild(IWindow* child) {
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        if (row.label != child && row.widget != child && row.extra != child)
            continue;
        if (row.label == child)
            row.label = nullptr;
        else if (row.widget == child)
            row.widget = nullptr;
        else
            row.extra = nullptr;
        if (!row.label && !row.widget && !row.extra)
            rows.erase(rows.begin() + i);
        return;
    }
}

namespace {

void fieldKey(char* key, size_t size, size_t index) {
    snprintf(key, size, "%s-%u", "field", unsigned(index));
}

}  // namespace

void FormPane::saveState(Message& state) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].widget)
            continue;
        char key[32];
        fieldKey(key, sizeof key, i);
        saveChildState(rows[i].widget, state, key);
    }
}

void FormPane::loadState(const Message& state) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].widget)
            continue;
        char key[32];
        fieldKey(key, sizeof key, i);
        loadChildState(rows[i].widget, state, key, true);
    }
}

bool FormPane::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_SETFOCUS && window)
        focusFirst(window);
    if (message == WM_NEXTDLGCTL) {
        moveToNextDialogControl(window, wParam, lParam);
        *result = 0;
        return true;
    }
    return false;
}

RefPtr<FormPane> createFormPane(IBase* parent) {
    FormPane* form = new FormPane;
    form->window = createPaneWindow(parent, form);
    if (form->window) {
        form->window->show(true);
        form->persistence = createPersistentDependence(form, form);
    }
    return form;
}
