#pragma once
// The map editor's canvas window's part: it counts with the editor, takes
// the canvas's input as the editor's gestures (client/maps/mapeditorgestures.h,
// which it is made on), hands scroll bar requests and sizes to the viewport
// (client/maps/mapeditorviewport.h), and paints the editor's drawer,
// telling the editor through `painted`.

#include "base/function.h"
#include "base/geometry.h"
#include "client/maps/mapeditorgestures.h"
#include "gui/windowpart.h"

class NetworkMapEditor;

class MapEditorCanvasPart : public MapEditorGestures, public WindowPart<NetworkMapEditor> {
public:
    // `embedded`: at least 400 x 300 pixels.
    MapEditorCanvasPart(NetworkMapEditor* editor, MapEditorContext* context, MapEditorViewport& viewport,
                        MapEditorContextMenu& menu, bool embedded)
        : MapEditorGestures(context, viewport, menu), WindowPart(editor, this), embedded(embedded) {}

    // After each paint.
    function<void()> painted;

    // How often the canvas painted and the area of the last paint.
    unsigned paintCount() const { return paints; }
    const Rect& lastPaintArea() const { return lastPainted; }

    void layout() override;
    Point getPreferredSize(int width, int height) override;
    RefPtr<IWindow> createTooltip(Point point) override;

    void onPaint(HDC given) override;
    bool onScroll(bool vertical, ScrollRequest request) override;

private:
    bool embedded;
    unsigned paints = 0;
    Rect lastPainted;
};
