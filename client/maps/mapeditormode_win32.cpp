// The map editor's modes: the mode of each id.

#include "gui/win32.h"

#include "client/maps/mapeditormode.h"

RefPtr<MapEditorMode> createMapEditorMode(MapEditorContext* editor, NetworkMapEditor::Mode mode) {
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
