#pragma once
// One column of a table: the renderer that draws, compares and explains its
// value, a title, a width in pixels and whether it shows. The column passes
// on the renderer's change event as its own, carrying the column. A sort
// key names a column and a direction; a table keeps a short list of them,
// primary first.

#include "base/event.h"
#include "gui/cellrenderer.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class TableColumn;

// The event of TableColumn::getChangeEvent.
class ColumnEvent : public IEvent {
public:
    explicit ColumnEvent(TableColumn* column) : column(column) {}
    TableColumn* getColumn() const { return column; }

private:
    TableColumn* column;
};

class TableColumn : public RefCounted {
public:
    // Visible.
    TableColumn(const RefPtr<ICellRenderer>& renderer, const string& title, int width);
    ~TableColumn() override;

    ICellRenderer* getRenderer() const { return renderer; }
    const string& getTitle() const { return title; }
    // The width shown: its own and the free width of the table it takes.
    int getWidth() const { return width + fill; }
    // Its own width, the one the state keeps; the free width it took goes
    // until the header gives it again.
    int getOwnWidth() const { return width; }
    void setWidth(int pixels) {
        width = pixels;
        fill = 0;
    }
    // The table's free width, given to the column that takes it.
    void setFill(int pixels) { fill = pixels; }
    bool isVisible() const { return visible; }
    void setVisible(bool shown) { visible = shown; }
    // The table's main text: it takes the free width instead of the last.
    bool takesFreeWidth() const { return takesFree; }
    void setTakesFreeWidth(bool takes) { takesFree = takes; }
    // Fires a ColumnEvent whenever the renderer's change event fires.
    Dependee* getChangeEvent() const { return changeEvent; }

private:
    void onRendererChange(IEvent*);

    RefPtr<Dependee> changeEvent;
    RefPtr<Subscription> subscription;
    RefPtr<ICellRenderer> renderer;
    string title;
    int32_t width;
    int32_t fill = 0;
    bool visible;
    bool takesFree = false;
};

// A key of the sort order; the list is owned by its head.
struct SortKey {
    // Deletes the keys behind it.
    ~SortKey();

    RefPtr<TableColumn> column;
    bool ascending;
    SortKey* next;
};

// A new head of the list, ascending, that keeps exactly one key of the
// previous list behind it (the old primary becomes the secondary) and
// deletes the rest. So a list holds at most two keys.
SortKey* pushSortKey(TableColumn* column, SortKey* previous);
