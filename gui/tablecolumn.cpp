#include "gui/tablecolumn.h"

TableColumn::TableColumn(const RefPtr<ICellRenderer>& renderer, const string& title, int width)
    : changeEvent(new Dependee), renderer(renderer), title(title), width(width), visible(true) {
    subscription = subscribe(renderer->getChangeEvent(), this, &TableColumn::onRendererChange);
}

TableColumn::~TableColumn() {
    title.clear();
    renderer = nullptr;
    subscription = nullptr;
    changeEvent = nullptr;
}

void TableColumn::onRendererChange(IEvent*) {
    ColumnEvent event(this);
    RefPtr<Dependee> source = changeEvent;
    source->fire(&event);
}

SortKey::~SortKey() {
    delete next;
}

SortKey* pushSortKey(TableColumn* column, SortKey* previous) {
    if (previous) {
        delete previous->next;
        previous->next = nullptr;
    }
    SortKey* key = new SortKey;
    key->column = column;
    key->ascending = true;
    key->next = previous;
    return key;
}
