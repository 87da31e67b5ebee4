#pragma once
// What the mouse and the keys do on the map editor's canvas, taken as the
// canvas's own input (the toolkit's typed MouseInput and KeyInput): the
// left button's gestures go to the current mode
// (client/maps/mapeditormode.h), which this holds; here are what every
// mode shares (the middle button's pan, the wheel, the double click, the
// right click and the context menu, the auto-scroll at the edges, the
// cursor and the mouse capture) and the keyboard. It reaches the editor
// through its context (client/maps/mapeditorcontext.h), as the modes it
// makes do, and scrolls through the viewport. The canvas's window part
// (client/maps/mapeditorcanvas.h) is made on it and adds the painting, the
// scroll bars and the sizes.

#include "base/function.h"
#include "base/timerslot.h"
#include "client/maps/mapeditmath.h"
#include "client/maps/networkmapeditor.h"
#include "core/refptr.h"
#include "gui/windowinput.h"

#include <stdint.h>

class Icon;
class MapEditorContext;
class MapEditorContextMenu;
class MapEditorMode;
class MapEditorViewport;

class MapEditorGestures : public WindowInput {
public:
    typedef NetworkMapEditor::Mode Mode;

    // Select is the mode at first; the right click and the menu key open
    // the menu.
    MapEditorGestures(MapEditorContext* context, MapEditorViewport& viewport, MapEditorContextMenu& menu);
    ~MapEditorGestures() override;

    // A mode that runs once ended: the editor goes back to Select.
    function<void()> onBackToSelect;

    Mode mode() const;
    // The mode of that id in place of the current one; the mode chosen
    // again goes on with what it holds.
    void changeMode(Mode mode);
    // Whether the current mode drags nodes, and whether it does so now
    // (the left button is down in its gesture).
    bool draggingNodes() const;
    bool draggingNow() const { return buttonDown && draggingNodes(); }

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
    // A zoom step a notch, around the pointer.
    bool onMouseWheel(const MouseInput& input) override;
    // The capture went elsewhere.
    bool onCaptureLost() override;
    // False when the key is not the editor's.
    bool onKeyDown(const KeyInput& input) override;
    bool onChar(uint32_t character) override;
    bool onContextMenu(bool fromKeyboard) override;
    bool onSetCursor(bool overClient) override;
    // The canvas takes the arrows and the letters, Tab while an element
    // lies in that direction, Enter with a selection.
    bool onWantKeys(const KeyInput* pending, DialogKeys* wants) override;
    // One auto-scroll tick (the timer's).
    void autoScroll();

    // The cursor follows the mode, the button and the pan; the canvas
    // shows it over its client area.
    void updateCursor();

    // Stops the auto-scroll (the editor lets go).
    void stop();

protected:
    MapEditorViewport& viewport;

private:
    bool wantsKey(const KeyInput& key);
    void startAutoScroll();
    void stopAutoScroll();
    void captureMouse();
    void releaseMouse();
    bool hasCapture();

    MapEditorContext* context;
    MapEditorContextMenu& menu;
    RefPtr<MapEditorMode> currentMode;
    // The left button is down in the mode's gesture, the pointer's last
    // client point and its distance beyond the edge.
    bool buttonDown = false;
    Point lastClient;
    Point edge;
    EdgeScroller edgeScroller;
    TimerSlot autoScrollTimer;
    RefPtr<Icon> currentCursor;
};
