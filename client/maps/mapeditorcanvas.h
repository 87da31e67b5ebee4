#pragma once
// The map editor's canvas window's part: it counts with the editor, takes
// the canvas's input as the editor's gestures (client/maps/mapeditorgestures.h,
// which it is made on), hands scroll bar requests and sizes to the viewport
// (client/maps/mapeditorviewport.h), and paints the editor's drawer,
// telling the editor through `painted`. A zoom of a large map is drawn in
// parts in the loop's idle turns, as is its frame of a new size, so that
// input goes on meanwhile: the window keeps the last frame until the new
// one is whole, and a change on the way (another zoom) starts it again.

#include "base/function.h"
#include "base/geometry.h"
#include "base/idlework.h"
#include "client/maps/mapeditorgestures.h"
#include "client/maps/netmapdrawer.h"
#include "core/refptr.h"
#include "gui/windowpart.h"

class NetworkMapEditor;

class MapEditorCanvasPart : public MapEditorGestures, public WindowPart<NetworkMapEditor> {
public:
    // `embedded`: at least 400 x 300 pixels.
    MapEditorCanvasPart(NetworkMapEditor* editor, MapEditorContext* context, MapEditorViewport& viewport,
                        MapEditorContextMenu& menu, bool embedded)
        : MapEditorGestures(context, viewport, menu), WindowPart(editor, this), embedded(embedded) {}
    ~MapEditorCanvasPart() override;

    // After each paint.
    function<void()> painted;

    // How often the canvas painted and the area of the last paint.
    unsigned paintCount() const { return paints; }
    // Whether a frame is being drawn in parts.
    bool drawingInParts() const { return inParts; }
    // Whether a zoom now would be drawn in parts: the map is large.
    bool drawsZoomInParts() const;
    const Rect& lastPaintArea() const { return lastPainted; }

    void layout() override;
    Point getPreferredSize(int width, int height) override;
    RefPtr<IWindow> createTooltip(Point point) override;

    void onPaint(HDC given) override;
    bool onScroll(bool vertical, ScrollRequest request) override;

private:
    // One part of the frame, of at most about the thread's own time given;
    // when it is whole, painted at once. Answers whether more is left.
    bool drawFramePart(uint64_t budgetMicros);

    bool embedded;
    unsigned paints = 0;
    Rect lastPainted;
    RefPtr<IdleWork> frameParts;
    MapFrameCursor partCursor;
    size_t preparedNodes = 0;
    bool inParts = false;
    bool partsDone = false;
    // Times a frame in parts began again for a change other than a zoom.
    int restarts = 0;
    // The zoom and size of the last frame painted (0: none yet).
    int frameZoom = 0;
    Point frameSize;
    int partZoom = 0;
    Point partSize;
};
