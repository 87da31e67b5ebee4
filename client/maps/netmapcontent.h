#pragma once
// A network map as a pane content, so that a map can be a cell of a panel:
// a canvas window that shows the map's drawer live, repaints only the
// rectangles the drawer reports, scrolls over the map's extent and zooms
// (Ctrl and the wheel, or + and -, about the pointer or the centre).
// A click selects (Ctrl adds), a double click opens the device, network
// or link under the pointer in its editor. The zoom and the layer are the
// content's state, kept by the panel in its cell.
//
// Registered for the elements of a "Network Map" ("Network Map Element")
// by registerMapContents.

#include "client/framework/panecontent.h"
#include "gui/windowowner.h"
#include "refptr.h"

#include <stdint.h>

class ClientSession;
class MapElementView;
class NetMapDrawer;
class NetworkMap;

class NetMapContent : public PaneContent {
public:
    NetMapContent(ClientSession* session, IWindow* parent, NetworkMap* map);
    ~NetMapContent() override;

    // The map's name.
    void getTitle(string& out) override;
    // "zoom" and "layer".
    void loadState(const Message& state) override;
    void saveState(Message& state) override;

    NetMapDrawer* drawer() const;
    IWindow* canvasWindow() const { return canvas; }
    // How often the canvas painted, and the area of its last paint
    // (tests).
    unsigned paintCount() const { return paints; }
    const Rect& lastPaintArea() const { return lastPainted; }

    // Zooms by the factor (percent of the current zoom) about the anchor
    // (client pixels).
    void zoomBy(int percent, const Point& anchor);
    void scrollTo(const Point& position);

private:
    class MapDrawer;
    class CanvasPart : public IWindowOwner {
    public:
        explicit CanvasPart(NetMapContent* content) : content(content) {}
        void retain() override { content->retain(); }
        void release() override { content->release(); }
        IBase* getIface(uint32_t number) override { return content->getIface(number); }
        bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
            return content->onCanvasMessage(message, wParam, lParam, result);
        }
        void layout() override { content->onResize(); }
        Point getPreferredSize(int width, int height) override;

    private:
        NetMapContent* content;
    };

    bool onCanvasMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void paint(HDC given);
    void onResize();
    void updateScrollBars();
    void onScroll(int bar, int code);
    void openAt(const Point& point);
    void onBodyDestroyed(IEvent* event);
    void releaseAll();

    RefPtr<ClientSession> session;
    RefPtr<MapDrawer> map;
    CanvasPart canvasPart{this};
    RefPtr<IWindow> canvas;
    RefPtr<RefCounted> destroySubscription;
    string title;
    unsigned paints;
    Rect lastPainted;
    bool updatingBars;
};

// Registers the map content with the content types (once; later calls do
// nothing). The program calls it at start.
void registerMapContents();
