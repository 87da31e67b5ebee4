#pragma once
// The map editor's canvas window's part: the one place where the canvas's
// platform messages are read (decoded by the toolkit into WindowInput's
// typed handlers). It counts with the editor, hands pointers, the wheel and
// keys to the editor's gestures (client/maps/mapeditorgestures.h), scroll
// bar requests and sizes to its viewport (client/maps/mapeditorviewport.h),
// and paints the editor's drawer, telling the editor through `painted`.

#include "base/function.h"
#include "base/geometry.h"
#include "gui/windowinput.h"
#include "gui/windowpart.h"

class MapEditorViewport;
class NetworkMapEditor;

class MapEditorCanvasPart : public WindowPart<NetworkMapEditor>, public WindowInput {
public:
    // `embedded`: at least 400 x 300 pixels.
    MapEditorCanvasPart(NetworkMapEditor* editor, MapEditorViewport& viewport, bool embedded)
        : WindowPart(editor, this), WindowInput(true), editor(editor), viewport(viewport), embedded(embedded) {}

    // After each paint.
    function<void()> painted;

    // How often the canvas painted and the area of the last paint.
    unsigned paintCount() const { return paints; }
    const Rect& lastPaintArea() const { return lastPainted; }

    void layout() override;
    Point getPreferredSize(int width, int height) override;
    RefPtr<IWindow> createTooltip(Point point) override;

    void onPaint(HDC given) override;
    // Until the map's drawer exists (and once it is let go) the canvas only
    // paints.
    bool acceptsInput() override;
    bool onMouseDown(const MouseInput& input) override;
    bool onMouseMove(const MouseInput& input) override;
    bool onMouseUp(const MouseInput& input) override;
    bool onMouseDoubleClick(const MouseInput& input) override;
    bool onRightButtonUp(const MouseInput& input) override;
    bool onMiddleButtonDown(const MouseInput& input) override;
    bool onMiddleButtonUp(const MouseInput& input) override;
    bool onMouseWheel(const MouseInput& input) override;
    bool onCaptureLost() override;
    bool onKeyDown(const KeyInput& input) override;
    bool onChar(uint32_t character) override;
    bool onContextMenu(bool fromKeyboard) override;
    bool onSetCursor(bool overClient) override;
    bool onWantKeys(const KeyInput* pending, DialogKeys* wants) override;
    bool onScroll(bool vertical, ScrollRequest request) override;

private:
    NetworkMapEditor* editor;
    MapEditorViewport& viewport;
    bool embedded;
    unsigned paints = 0;
    Rect lastPainted;
};
