// The map editor's modes: the editor's calls a mode may make, and the mode
// of each id.

#include "gui/win32.h"

#include "client/maps/mapeditormode.h"

#include "client/maps/mapeditordrawer.h"

MapEditorMode::Drawer* MapEditorMode::drawer() const {
    return editor->mapDrawer.get();
}

Point MapEditorMode::viewPoint(const Point& client) const {
    return editor->viewPoint(client);
}

void MapEditorMode::scrollView(const Point& scroll) {
    editor->scrollByAxis(scroll.x);
    editor->scrollByAxis(scroll.y, AxisScroll().vertical());
}

void MapEditorMode::fitScrollBars() {
    editor->fitScrollBars();
}

void MapEditorMode::startPan(const Point& client) {
    editor->panReference = client;
}

void MapEditorMode::pan(const Point& client) {
    editor->pan(client);
}

void MapEditorMode::commitPositions() {
    editor->commitPositions();
}

void MapEditorMode::addAt(const Point& view, MapItemType kind) {
    editor->addAt(view, kind);
}

void MapEditorMode::addLinkBetween(NodeView* from, NodeView* to) {
    editor->addLinkBetween(from, to);
}

void MapEditorMode::showError(const string& title, const string& text) {
    editor->showError(title, text);
}

RefPtr<MapEditorMode> createMapEditorMode(NetworkMapEditor* editor, NetworkMapEditor::Mode mode) {
    switch (mode) {
    case NetworkMapEditor::modeGrab:
        return createGrabMode(editor);
    case NetworkMapEditor::modeAddDevice:
        return createAddElementMode(editor, mode, MapItemType::device);
    case NetworkMapEditor::modeAddNetwork:
        return createAddElementMode(editor, mode, MapItemType::network);
    case NetworkMapEditor::modeAddSubmap:
        return createAddElementMode(editor, mode, MapItemType::submap);
    case NetworkMapEditor::modeAddStatic:
        return createAddElementMode(editor, mode, MapItemType::staticItem);
    case NetworkMapEditor::modeAddLink:
        return createAddLinkMode(editor);
    case NetworkMapEditor::modeAddDependency:
        return createAddDependencyMode(editor);
    case NetworkMapEditor::modeAlignInLine:
        return createAlignInLineMode(editor);
    case NetworkMapEditor::modeAlignInArc:
        return createAlignInArcMode(editor);
    default:
        return createSelectMode(editor);
    }
}
