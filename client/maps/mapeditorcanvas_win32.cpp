// The map editor's canvas's messages, as the toolkit decodes them, and its
// painting.

#include "gui/win32.h"

#include "client/maps/mapeditorcanvas.h"

#include "client/maps/mapeditorcontextmenu.h"
#include "client/maps/mapeditorgestures.h"
#include "client/maps/mapeditorviewport.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/window.h"

namespace {

const int minimumWidth = 400;
const int minimumHeight = 300;

MapPointer pointerOf(const MouseInput& input) {
    MapPointer pointer;
    pointer.client = input.point;
    pointer.ctrl = input.ctrl;
    pointer.shift = input.shift;
    pointer.left = input.leftButton;
    pointer.middle = input.middleButton;
    return pointer;
}

}  // namespace

void MapEditorCanvasPart::layout() {
    viewport.resize();
}

Point MapEditorCanvasPart::getPreferredSize(int width, int height) {
    if (width == -1 && height == -1)
        return embedded ? Point(minimumWidth, minimumHeight) : Point(600, 400);
    if (embedded)
        return Point(width > minimumWidth ? width : minimumWidth, height > minimumHeight ? height : minimumHeight);
    return Point(width, height);
}

RefPtr<IWindow> MapEditorCanvasPart::createTooltip(Point point) {
    return editor->createTooltipAt(point);
}

void MapEditorCanvasPart::onPaint(HDC given) {
    RefPtr<IWindow> target = editor->canvasWindow();
    NetMapDrawer* drawer = editor->drawer();
    if (!target || !drawer)
        return;
    RefPtr<NetworkMapEditor> hold(editor);
    Rect client = target->getClientRect();
    RECT update;
    bool partial = !given && GetUpdateRect(target->getHandle(), &update, FALSE);
    {
        RefPtr<DC> dc = createPaintOrPrintDC(target, given);
        if (!dc)
            return;
        ++paints;
        if (partial) {
            lastPainted = Rect(update.left, update.top, update.right, update.bottom);
            drawer->paintAreaTo(*dc, client.size(), lastPainted);
        } else {
            lastPainted = client;
            drawer->paintTo(*dc, client.size());
        }
    }
    if (painted)
        painted();
}

bool MapEditorCanvasPart::acceptsInput() {
    return editor->drawer() != nullptr;
}

bool MapEditorCanvasPart::onMouseDown(const MouseInput& input) {
    editor->gestures()->onPress(pointerOf(input));
    return true;
}

bool MapEditorCanvasPart::onMouseMove(const MouseInput& input) {
    editor->gestures()->onMove(pointerOf(input));
    return true;
}

bool MapEditorCanvasPart::onMouseUp(const MouseInput& input) {
    editor->gestures()->onRelease(pointerOf(input));
    return true;
}

bool MapEditorCanvasPart::onMouseDoubleClick(const MouseInput& input) {
    editor->gestures()->onDoubleClick(pointerOf(input));
    return true;
}

bool MapEditorCanvasPart::onRightButtonUp(const MouseInput& input) {
    editor->gestures()->onRightClick(pointerOf(input));
    return true;
}

bool MapEditorCanvasPart::onMiddleButtonDown(const MouseInput& input) {
    editor->gestures()->onMiddleDown(pointerOf(input));
    return true;
}

bool MapEditorCanvasPart::onMiddleButtonUp(const MouseInput& input) {
    editor->gestures()->onMiddleUp(pointerOf(input));
    return true;
}

bool MapEditorCanvasPart::onMouseWheel(const MouseInput& input) {
    IWindow* canvas = editor->canvasWindow();
    editor->gestures()->onWheel(input.wheel, canvas ? canvas->screenToClient(input.point) : Point());
    return true;
}

bool MapEditorCanvasPart::onCaptureLost() {
    editor->gestures()->onCaptureLost();
    return false;
}

bool MapEditorCanvasPart::onKeyDown(const KeyInput& input) {
    return editor->gestures()->onKey(input.key, input.ctrl, input.shift);
}

bool MapEditorCanvasPart::onChar(uint32_t) {
    // The letters of the commands arrive as key presses.
    return true;
}

bool MapEditorCanvasPart::onContextMenu(bool fromKeyboard) {
    if (!fromKeyboard)
        return false;
    editor->contextMenu()->openAtSelection();
    return true;
}

bool MapEditorCanvasPart::onSetCursor(bool overClient) {
    Icon* cursor = editor->gestures()->cursor();
    IWindow* canvas = editor->canvasWindow();
    if (!overClient || !cursor || !canvas)
        return false;
    canvas->setCursor(cursor);
    return true;
}

bool MapEditorCanvasPart::onWantKeys(const KeyInput* pending, DialogKeys* wants) {
    wants->arrows = true;
    wants->characters = true;
    wants->thisKey = pending && editor->gestures()->wantsKey(pending->key, pending->shift);
    return true;
}

bool MapEditorCanvasPart::onScroll(bool vertical, ScrollRequest request) {
    viewport.onScrollBar(vertical, request);
    return true;
}
