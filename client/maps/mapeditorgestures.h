#pragma once
// What the mouse and the keys do on the map editor's canvas: the left
// button's gestures go to the current mode (client/maps/mapeditormode.h),
// which this holds; here are what every mode shares (the middle button's
// pan, the wheel, the double click, the right click, the auto-scroll at the
// edges, the cursor and the mouse capture) and the keyboard. It holds the
// editor and calls its public face; the modes it makes get the editor's
// context. The handlers see typed pointers and keys: the canvas's messages
// are read in client/maps/mapeditorcanvas.h.

#include "base/function.h"
#include "base/timerslot.h"
#include "client/maps/mapeditmath.h"
#include "client/maps/mapeditorpointer.h"
#include "client/maps/networkmapeditor.h"
#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class Icon;
class MapEditorContext;
class MapEditorMode;
class MapEditorViewport;

class MapEditorGestures : public RefCounted {
public:
    typedef NetworkMapEditor::Mode Mode;

    // Select is the mode at first.
    MapEditorGestures(NetworkMapEditor* editor, MapEditorContext* context, MapEditorViewport& viewport);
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

    // The view point (zoomed map pixels) of a client point; the pan that
    // follows the pointer from a client point on.
    Point viewPoint(const Point& client) const;
    void startPan(const Point& client);
    void pan(const Point& client);

    void onPress(const MapPointer& pointer);
    void onMove(const MapPointer& pointer);
    void onRelease(const MapPointer& pointer);
    void onDoubleClick(const MapPointer& pointer);
    void onRightClick(const MapPointer& pointer);
    void onMiddleDown(const MapPointer& pointer);
    void onMiddleUp(const MapPointer& pointer);
    // Steps of the wheel (its delta / 120) around the client point.
    void onWheel(int delta, const Point& client);
    // The capture went elsewhere.
    void onCaptureLost();
    // A key of the canvas; false when the key is not the editor's.
    bool onKey(uint32_t virtualKey, bool ctrl, bool shift);
    // Whether the canvas takes the key for itself (Tab while an element
    // lies in that direction, Enter with a selection).
    bool wantsKey(uint32_t virtualKey, bool shift);
    // One auto-scroll tick (the timer's).
    void autoScroll();

    // The cursor follows the mode, the button and the pan; the canvas
    // shows `cursor()` over its client area.
    void updateCursor();
    Icon* cursor() const { return currentCursor.get(); }

    // Stops the auto-scroll (the editor lets go).
    void stop();

private:
    void startAutoScroll();
    void stopAutoScroll();
    void captureMouse();
    void releaseMouse();
    bool hasCapture();

    NetworkMapEditor* editor;
    MapEditorContext* context;
    MapEditorViewport& viewport;
    RefPtr<MapEditorMode> currentMode;
    // The left button is down in the mode's gesture, the pointer's last
    // client point, the client point a pan started from and the pointer's
    // distance beyond the edge.
    bool buttonDown = false;
    Point lastClient;
    Point panReference;
    Point edge;
    EdgeScroller edgeScroller;
    TimerSlot autoScrollTimer;
    RefPtr<Icon> currentCursor;
};
