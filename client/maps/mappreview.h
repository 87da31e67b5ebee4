#pragma once
// The overview of a map: a small second view that shows the whole map
// (always fitted to its window) and, as a rectangle, the part its editor
// shows. A left click centres the editor's view on the point under it; a
// drag with the button held moves that view along. The map is painted from
// a cached picture of the window's size, drawn again when the size changes
// and, after the map changed, at most once a second.
//
// Made by the editor as its companion content (NetworkMapEditor::
// createAside); the editor hands it its visible area after each paint.

#include "base/event.h"
#include "base/timerslot.h"
#include "client/framework/panecontent.h"
#include "core/make.h"
#include "gui/windowinput.h"
#include "gui/windowpart.h"
#include "core/refptr.h"

#include <stdint.h>

class ClientSession;
class NetworkMap;
class NetworkMapEditor;
class NetMapDrawer;

class MapPreviewView : public PaneContent, public WindowInput {
    MADE_BY_MAKE;

public:
    // The refresh after a change of the map waits this long at most.
    static const uint32_t refreshDelay = 1000;

    // make<MapPreviewView>(session, parent, map, editor).
    ~MapPreviewView() override;

    // The map's name and "Overview".
    void getTitle(string& out) override;

    // The editor goes: clicks centre nothing and the rectangle goes.
    void forgetEditor();
    // The editor's visible area (map units); repaints when it moved.
    void showVisibleArea(const Point& origin, const Point& size);

    NetMapDrawer* drawer() const;
    IWindow* canvasWindow() const { return canvas; }
    // The rectangle drawn for the editor's area (preview pixels).
    Rect shownRectangle() const;
    // How often the cached picture was drawn (tests).
    unsigned renderCount() const { return renders; }

private:
    MapPreviewView(ClientSession* session, IWindow* parent, NetworkMap* map, NetworkMapEditor* editor);
    // The drawer and the canvas.
    void setUp();

    class CanvasPart : public WindowPart<MapPreviewView> {
    public:
        explicit CanvasPart(MapPreviewView* view) : WindowPart(view) {}
        void layout() override { owner->onResize(); }
        Point getPreferredSize(int width, int height) override;
    };

    bool onMouseDown(const MouseInput& mouse) override;
    bool onMouseDoubleClick(const MouseInput& mouse) override;
    bool onMouseMove(const MouseInput& mouse) override;
    bool onMouseUp(const MouseInput& mouse) override;
    void onPaint(HDC given) override;
    void onResize();
    // The drawer's news: its zoom fits the content into the drawing size;
    // the map changed.
    void fitZoom(const Point& drawingSize, const Point& contentSize);
    void mapChanged();
    void centreEditorAt(const Point& client);
    void onBodyDestroyed(IEvent* event);

    RefPtr<ClientSession> session;
    RefPtr<NetMapDrawer> mapDrawer;
    NetworkMapEditor* editor;
    string title;
    uint32_t mapId;
    CanvasPart canvasPart{this};
    RefPtr<IWindow> canvas;
    RefPtr<Subscription> destroySubscription;
    TimerSlot refreshTimer;
    bool stale;
    // The cached picture is being drawn: what the drawer reports then is
    // that drawing's own.
    bool rendering;
    uint64_t lastRender;
    unsigned renders;
    Point visibleOrigin;
    Point visibleSize;
};
