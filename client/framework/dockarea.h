#pragma once
// The holder of transient strips (find bars) on the top or bottom side of a
// border pane: a one-column grid put into that side for the first strip and
// taken away with the last, so the pane's centre gets the room back.

#include "core/map.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class BorderPane;
class GridPane;
class IBase;

class DockArea : public RefCounted {
public:
    DockArea(BorderPane* pane, int side);
    ~DockArea() override;

    // The grid a strip is created in; made (and put into the pane's side)
    // on first use after the area was empty.
    virtual GridPane* getPane();
    // A second add of the same object changes nothing.
    virtual void add(IBase* content);
    // Takes the content out (when it was in), destroys its window, and
    // takes the grid away when nothing is left.
    virtual void remove(IBase* content);

    size_t size() const { return contents.size(); }
    bool hasGrid() const { return grid; }

private:
    void layout();

    RefPtr<BorderPane> pane;
    // 0: top; any other value: bottom.
    int side;
    RefPtr<GridPane> grid;
    map<uintptr_t, RefPtr<IBase>> contents;
};

// A new area (count 0) over the border pane.
RefPtr<DockArea> createDockArea(BorderPane* pane, int side);
