#include "gui/win32.h"

#include "client/framework/dockarea.h"

#include "gui/panes.h"
#include "gui/window.h"

DockArea::DockArea(BorderPane* pane, int side) : pane(pane), side(side) {}

DockArea::~DockArea() = default;

GridPane* DockArea::getPane() {
    if (!grid) {
        grid = createGridPane(pane.get());
        grid->setColumns(1);
        if (side == 0)
            pane->setTop(grid.get());
        else
            pane->setBottom(grid.get());
    }
    return grid.get();
}

void DockArea::add(IBase* content) {
    if (!content)
        return;
    contents.insert(uintptr_t(content), RefPtr<IBase>(content));
    layout();
}

void DockArea::remove(IBase* content) {
    if (!content)
        return;
    RefPtr<IBase> held(content);
    contents.erase(uintptr_t(content));
    if (contents.size() == 0 && grid) {
        if (side == 0)
            pane->setTop(nullptr);
        else
            pane->setBottom(nullptr);
        RefPtr<GridPane> old = grid;
        grid = nullptr;
        if (IWindow* window = old->getWindow())
            window->destroy();
    }
    if (IWindow* window = queryInterface<IWindow>(content))
        window->destroy();
    layout();
}

void DockArea::layout() {
    IWindow* own = pane->getWindow();
    if (!own)
        return;
    if (IWindow* outer = getParentWindow(pane.get()))
        outer->layout();
    own->layout();
}

RefPtr<DockArea> createDockArea(BorderPane* pane, int side) {
    return new DockArea(pane, side);
}
