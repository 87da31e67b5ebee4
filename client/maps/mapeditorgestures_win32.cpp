// What the mouse and the keys do on the map editor's canvas (every mode's
// share; the left button's gestures are the current mode's), as the canvas
// takes them.

#include "gui/win32.h"

#include "client/maps/mapeditorgestures.h"

#include "client/maps/mapeditorcontextmenu.h"
#include "client/maps/mapeditormode.h"
#include "client/maps/mapeditorviewport.h"
#include "client/maps/netmapdrawer.h"
#include "gui/drawingobjects.h"
#include "gui/resourcecache.h"
#include "gui/window.h"

namespace {

// Beyond the canvas's edge shrunk by this much the view scrolls by itself.
const int edgeMargin = 5;
// The auto-scroll tick (ms).
const uint32_t mapAutoScrollTick = 20;
// The arrow keys scroll by this much.
const int mapKeyScrollStep = 40;

Icon* mapCursorFor(MapEditorCursor kind) {
    static const int resources[] = {0, 0x823, 0x824, 0x80F, 0x80E, 0x810, 0x811, 0x812, 0x813};
    static RefPtr<Icon> loaded[9];
    size_t index = size_t(kind);
    if (!loaded[index])
        loaded[index] = index == 0 ? loadSystemCursor(IDC_ARROW) : loadCursor(getModuleInstance(), resources[index]);
    return loaded[index] ? loaded[index].get() : nullptr;
}

}  // namespace

MapEditorGestures::MapEditorGestures(MapEditorContext* context, MapEditorViewport& viewport,
                                     MapEditorContextMenu& menu)
    : WindowInput(true), viewport(viewport), context(context), menu(menu),
      currentMode(createMapEditorMode(context, NetworkMapEditor::modeSelect)) {}

MapEditorGestures::~MapEditorGestures() {}

// ---- the mode ----

MapEditorGestures::Mode MapEditorGestures::mode() const {
    return currentMode->id();
}

void MapEditorGestures::changeMode(Mode mode) {
    if (currentMode->id() == mode)
        return;
    // What the mode left begun goes with it (an arc half bent, a link's
    // line).
    RefPtr<MapEditorMode> left = currentMode;
    left->cancel();
    currentMode = createMapEditorMode(context, mode);
}

bool MapEditorGestures::draggingNodes() const {
    return currentMode->dragsNodes();
}

// ---- the mouse ----

bool MapEditorGestures::acceptsInput() {
    return context->canvasDrawer() != nullptr;
}

bool MapEditorGestures::onMouseDown(const MouseInput& input) {
    if (context->isBusy())
        return true;
    IWindow* canvas = context->canvasWindow();
    if (canvas)
        canvas->setFocus();
    Point p = viewport.viewPoint(input.point);
    lastClient = input.point;
    RefPtr<MapEditorMode> mode = currentMode;
    mode->onMouseDown(input, p);
    buttonDown = true;
    captureMouse();
    updateCursor();
    return true;
}

bool MapEditorGestures::onMouseMove(const MouseInput& input) {
    updateCursor();
    if (context->isBusy() || !hasCapture())
        return true;
    Point p = viewport.viewPoint(input.point);
    lastClient = input.point;
    IWindow* canvas = context->canvasWindow();
    if (buttonDown && canvas) {
        edge = edgeDistance(canvas->getClientRect(), input.point, edgeMargin);
        if (edge != Point() && !autoScrollTimer.pending())
            startAutoScroll();
    }
    if (input.middleButton) {
        viewport.pan(input.point);
        return true;
    }
    if (!buttonDown)
        return true;
    RefPtr<MapEditorMode> mode = currentMode;
    mode->onMouseMove(input, p);
    return true;
}

bool MapEditorGestures::onMouseUp(const MouseInput& input) {
    if (context->isBusy())
        return true;
    RefPtr<IBase> hold(context->self());
    if (!input.leftButton && !input.middleButton)
        releaseMouse();
    Point p = viewport.viewPoint(input.point);
    stopAutoScroll();
    if (!buttonDown) {
        updateCursor();
        return true;
    }
    RefPtr<MapEditorMode> mode = currentMode;
    if (mode->onMouseUp(input, p)) {
        // The gesture goes on with the next press.
        releaseMouse();
        buttonDown = false;
        updateCursor();
        return true;
    }
    if (mode->runsOnce() && onBackToSelect)
        onBackToSelect();
    buttonDown = false;
    updateCursor();
    return true;
}

bool MapEditorGestures::onMiddleButtonDown(const MouseInput& input) {
    if (context->isBusy())
        return true;
    captureMouse();
    viewport.startPan(input.point);
    updateCursor();
    return true;
}

bool MapEditorGestures::onMiddleButtonUp(const MouseInput& input) {
    if (context->isBusy())
        return true;
    if (!input.leftButton && !input.middleButton)
        releaseMouse();
    updateCursor();
    return true;
}

bool MapEditorGestures::onMouseDoubleClick(const MouseInput&) {
    if (context->isBusy())
        return true;
    context->openSelection();
    updateCursor();
    return true;
}

bool MapEditorGestures::onRightButtonUp(const MouseInput& input) {
    if (context->isBusy() || hasCapture())
        return true;
    RefPtr<IBase> hold(context->self());
    if (currentMode->runsOnce()) {
        RefPtr<MapEditorMode> mode = currentMode;
        mode->cancel();
        if (onBackToSelect)
            onBackToSelect();
        return true;
    }
    context->canvasView()->selectAt(viewport.viewPoint(input.point));
    menu.open(input.point);
    return true;
}

bool MapEditorGestures::onMouseWheel(const MouseInput& input) {
    IWindow* canvas = context->canvasWindow();
    if (!context->isBusy())
        viewport.zoomStep(int(int16_t(input.wheel)) / WHEEL_DELTA,
                          canvas ? canvas->screenToClient(input.point) : Point());
    return true;
}

bool MapEditorGestures::onCaptureLost() {
    // The capture is already the new window's: nothing was lost when the
    // canvas took it again.
    if (!hasCapture())
        stopAutoScroll();
    return false;
}

// ---- auto-scroll ----

void MapEditorGestures::startAutoScroll() {
    edgeScroller.reset();
    autoScrollTimer.start(mapAutoScrollTick, [this] {
        RefPtr<IBase> hold(context->self());
        autoScroll();
    });
}

void MapEditorGestures::stopAutoScroll() {
    autoScrollTimer.stop();
    edge = Point();
}

void MapEditorGestures::stop() {
    autoScrollTimer.stop();
}

void MapEditorGestures::autoScroll() {
    if (context->isBusy() || !buttonDown || edge == Point())
        return;
    Point step = edgeScroller.tick(edge);
    if (step != Point()) {
        RefPtr<MapEditorMode> mode = currentMode;
        mode->scrollAtEdge(step, lastClient);
    }
    if (edge != Point())
        autoScrollTimer.start(mapAutoScrollTick, [this] {
            RefPtr<IBase> hold(context->self());
            autoScroll();
        });
}

// ---- the cursor and the mouse capture ----

void MapEditorGestures::updateCursor() {
    MouseInput held = mouseInputNow();
    MapEditorCursor kind = held.middleButton && hasCapture() ? MapEditorCursor::grabbing
                                                             : currentMode->cursor(held.leftButton && buttonDown);
    Icon* wanted = mapCursorFor(kind);
    if (!wanted || wanted == currentCursor)
        return;
    currentCursor = wanted;
    // Shown at once when the pointer is over the canvas; otherwise at the
    // next WM_SETCURSOR.
    IWindow* canvas = context->canvasWindow();
    if (canvas && canvas->isUnderPointer())
        canvas->setCursor(wanted);
}

bool MapEditorGestures::onSetCursor(bool overClient) {
    IWindow* canvas = context->canvasWindow();
    if (!overClient || !currentCursor || !canvas)
        return false;
    canvas->setCursor(currentCursor.get());
    return true;
}

void MapEditorGestures::captureMouse() {
    IWindow* canvas = context->canvasWindow();
    if (canvas && !canvas->hasCapture())
        canvas->setCapture();
}

void MapEditorGestures::releaseMouse() {
    IWindow* canvas = context->canvasWindow();
    if (canvas && canvas->hasCapture())
        canvas->releaseCapture();
}

bool MapEditorGestures::hasCapture() {
    IWindow* canvas = context->canvasWindow();
    return canvas && canvas->hasCapture();
}

// ---- the keyboard ----

bool MapEditorGestures::onWantKeys(const KeyInput* pending, DialogKeys* wants) {
    wants->arrows = true;
    wants->characters = true;
    wants->thisKey = pending && wantsKey(*pending);
    return true;
}

bool MapEditorGestures::wantsKey(const KeyInput& key) {
    if (context->isBusy())
        return false;
    MapViewState* view = context->canvasView();
    switch (key.key) {
    case VK_TAB: {
        const vector<RefPtr<MapElementView>>& selection = view->getSelection();
        MapElementView* current = selection.empty() ? nullptr : selection[0].get();
        return context->nextElementView(current, key.shift) != nullptr;
    }
    case VK_RETURN:
        return !view->getSelection().empty();
    default:
        return false;
    }
}

bool MapEditorGestures::onKeyDown(const KeyInput& input) {
    NetMapDrawer* drawer = context->canvasDrawer();
    MapViewState* view = context->canvasView();
    if (!drawer)
        return false;
    RefPtr<IBase> hold(context->self());
    Point at = view->getScroll();
    switch (input.key) {
    case VK_DELETE:
        context->runCommand(NetworkMapEditor::itemRemove);
        return true;
    case 'C':
        context->runCommand(NetworkMapEditor::itemCopy);
        return true;
    case 'V':
        context->runCommand(NetworkMapEditor::itemPaste);
        return true;
    case 'F':
        context->runCommand(NetworkMapEditor::itemFind);
        return true;
    case VK_ADD:
    case VK_OEM_PLUS:
        viewport.zoomStep(1, Point());
        return true;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        viewport.zoomStep(-1, Point());
        return true;
    case VK_LEFT:
        viewport.scrollByAxis(-mapKeyScrollStep);
        return true;
    case VK_RIGHT:
        viewport.scrollByAxis(mapKeyScrollStep);
        return true;
    case VK_UP:
        viewport.scrollByAxis(-mapKeyScrollStep, AxisScroll().vertical());
        return true;
    case VK_DOWN:
        viewport.scrollByAxis(mapKeyScrollStep, AxisScroll().vertical());
        return true;
    case VK_PRIOR:
        viewport.scrollByAxis(-viewport.visibleSize().y, AxisScroll().vertical());
        return true;
    case VK_NEXT:
        viewport.scrollByAxis(viewport.visibleSize().y, AxisScroll().vertical());
        return true;
    case VK_HOME: {
        Point origin = drawer->getExtentOrigin();
        viewport.scrollTo(Point(origin.x - at.x, origin.y - at.y), false);
        return true;
    }
    case VK_TAB: {
        if (context->isBusy())
            return false;
        const vector<RefPtr<MapElementView>>& selection = view->getSelection();
        MapElementView* current = selection.empty() ? nullptr : selection[0].get();
        MapElementView* next = context->nextElementView(current, input.shift);
        if (!next)
            return false;
        view->setSelection(vector<MapElementView*>({next}));
        viewport.scrollToView(next);
        return true;
    }
    case VK_RETURN:
        context->openSelection();
        return true;
    case VK_APPS:
        menu.openAtSelection();
        return true;
    default:
        return false;
    }
}

bool MapEditorGestures::onChar(uint32_t) {
    // The letters of the commands arrive as key presses.
    return true;
}

bool MapEditorGestures::onContextMenu(bool fromKeyboard) {
    if (!fromKeyboard)
        return false;
    menu.openAtSelection();
    return true;
}
