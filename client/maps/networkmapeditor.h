#pragma once
// The network map as a tool: a pane content that shows one map live in a
// scrolling canvas under a toolbar, and lets the user zoom and scroll it,
// select, drag, align, link, add, find, copy, paste, remove, lock and export
// its elements. Every change goes to the server (client/maps/mapedits.h);
// the map redraws from the server's pushes. It is the content of "Network
// Map Element" lists, so a map opens from lists, panels and the contents,
// and, embedded (no toolbar, fitted), the preview of a submap's tooltip.
//
// The canvas takes its mouse and keys as the gestures (MapEditorGestures,
// mapeditorgestures.h), on which its window part (MapEditorCanvasPart,
// mapeditorcanvas.h) is made, and hands scroll bar requests to the viewport
// (MapEditorViewport, mapeditorviewport.h: zoom and scrolling); the
// gestures and the commands (mapeditorcommands_win32.cpp) see the toolkit's
// typed input and menu choices, never a message. The toolbar (mapeditortoolbar.h), the find bar
// (mapeditorfind.h), the discoveries' bar and notice (mapeditordiscovery.h),
// the menus (mapeditorcontextmenu.h) and the windows opened from the editor
// (mapeditorcompanions.h) are classes of their own; the drawer tells the
// editor its news through the functions it was given (MapDrawerNews).
//
// The modes (Mode: Grab, Select, the one-shot add and align modes) are
// classes of their own (client/maps/mapeditormode.h). While the map is
// loading the editor is busy: gestures, toolbar clicks, Paste and the menus
// do nothing.

#include "base/listchange.h"
#include "base/event.h"
#include "base/request.h"
#include "base/subscriptionlist.h"
#include "base/timerslot.h"
#include "client/framework/panecontent.h"
#include "client/maps/mapeditorcompanions.h"
#include "client/maps/mapeditorcontext.h"
#include "client/maps/mapeditmath.h"
#include "client/maps/mapeditorviewport.h"
#include "client/maps/mapeditorservices.h"
#include "common/networktypes.h"
#include "core/make.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <memory>
#include <stdint.h>

class ButtonBar;
class ClientSession;
class ComboBox;
class DockArea;
class FindBar;
class FindState;
class IDropHandler;
class MapEditorCanvasPart;
class MapEditorContextMenu;
class MapEditorDiscovery;
class MapEditorFind;
class MapEditorGestures;
class MapEditorToolbar;
class MapElementView;
enum class MapLayer : int32_t;
class MapPreviewView;
class StatusBar;
class NetMapDrawer;
class NetworkMap;
class NodeView;
class TemplatePopup;

class NetworkMapEditor : public PaneContent, private MapEditorContext {
    MADE_BY_MAKE;

public:
    enum Mode : uint32_t {
        modeGrab = 502,
        modeSelect = 503,
        modeAddDevice = 504,
        modeAddNetwork = 505,
        modeAddSubmap = 506,
        modeAddStatic = 507,
        modeAddLink = 508,
        modeAddDependency = 509,
        modeAlignInLine = 520,
        modeAlignInArc = 521,
    };
    // The toolbar's items (and the Tools menu's Layout).
    enum : int {
        itemAdd = 100,
        itemRemove = 101,
        itemCopy = 102,
        itemPaste = 103,
        itemLock = 501,
        itemSettings = 511,
        itemDiscover = 513,
        itemTools = 514,
        itemLayout = 515,
        itemFind = 518,
    };
    // The Tools menu's Export entries: 1000 + the export format.
    enum : int { menuExportBase = 1000 };

    // make<NetworkMapEditor>(session, parent, map, embedded): the editor of
    // the map for the session in the parent window; embedded: no toolbar,
    // zoom "Fit", at least 400 x 300 pixels.
    ~NetworkMapEditor() override;

    // The map's name.
    void getTitle(string& out) override;
    // "zoomLevel" (the zoom choice's value, -1 for "Fit") and "layer".
    void loadState(const Message& state) override;
    void saveState(Message& state) override;
    // The overview, made once (none when embedded).
    RefPtr<IPaneContent> createAside(IWindow* parent) override;
    // A shown map (non-embedded) asks its owner for its overview beside it
    // through the callback, at once when it is already loaded.
    void setAsideCallback(EventListener* callback) override;

    NetMapDrawer* drawer() const;
    bool isBusy() const override;
    IWindow* canvasWindow() const override { return canvas; }
    // What takes files dropped on the canvas (null: none is registered).
    IDropHandler* fileDropHandler() const { return fileDrops.get(); }
    ButtonBar* toolbar() const;
    ComboBox* zoomChoice() const;
    ComboBox* layerChoice() const;
    FindBar* findBar() const;
    MapPreviewView* overview() const { return preview; }
    Mode mode() const;
    // The zoom choice's value: a percentage, or -1 for "Fit".
    int zoomChoiceValue() const { return viewport.zoomChoice(); }
    // What Lock shows (the map's "locked", or what was asked of the server
    // until it answers).
    bool isLocked() const override { return lockShown; }
    bool isPasteAllowed() const { return pasteAllowed; }
    // The wizard, dialog or window last opened from the editor (tests).
    IBase* lastOpened() const { return companions.last(); }
    // How often the canvas painted and the area of the last paint (tests,
    // benchmarks).
    unsigned paintCount() const;
    const Rect& lastPaintArea() const;
    // Whether a zoom's frame is being drawn in parts (tests, benchmarks).
    bool drawingInParts() const;
    // Whether the scroll bars wait to be set (tests, benchmarks).
    bool scrollBarsPending() const { return viewport.barsPending(); }
    // The visible part of the map (zoomed pixels).
    Rect visibleArea() const override { return viewport.visibleArea(); }
    // The canvas's mouse and keys (client/maps/mapeditorgestures.h).
    MapEditorGestures* gestures() const;

    // Scrolls by the delta within the extent, to an element, or centred on
    // a map point (map units: the overview's click).
    void scrollTo(const Point& delta, bool quiet) { viewport.scrollTo(delta, quiet); }
    void scrollToView(MapElementView* view) { viewport.scrollToView(view); }
    void centreAt(const Point& mapPoint) { viewport.centreAt(mapPoint); }
    void setMode(Mode mode);
    // The element node with that id becomes the only selection and is
    // scrolled into view; waits while the map loads.
    void selectAndShow(uint32_t elementId);
    // A discovery of the map was sent; with `layoutAfter` the automatic
    // layout starts once its scan has run and ended.
    void discoveryRequested(bool layoutAfter);
    // The bar of the map's running scans (null while none runs or the map
    // does not report scanning).
    StatusBar* discoveryBar() const;
    // What the map's corner says of the discovery sent from here (empty
    // for nothing).
    const string& discoveryNoticeText() const;
    // Fires after the selection changed (the layout window says what it
    // will lay out).
    Dependee* getSelectionEvent() const { return selectionChange.get(); }
    // The nodes of the element ids go to the places (map units) and are sent
    // as one batch (the automatic layout); a locked map keeps them.
    void moveNodes(const map<uint32_t, Point>& places);
    // The next or previous element view: nodes by element id, then links.
    MapElementView* nextElementView(MapElementView* view, bool backward) override;
    // A zoom step around the point (client pixels; (0, 0): the origin).
    void zoomStep(int steps, const Point& anchor) { viewport.zoomStep(steps, anchor); }

    // The commands: a toolbar item (also the keyboard's and the menus') or
    // a mode (the Add menu's entries); the Add and Tools menus open below
    // their buttons.
    void runCommand(int item) override;
    // A click on a toolbar item; the Add and Tools menus open at the screen
    // point.
    void clickItem(int item, const Point& screen);
    // The toolbar's choices: a zoom choice's value, a layer.
    void chooseZoom(int value) { viewport.chooseZoom(value); }
    void chooseLayer(MapLayer layer);
    // The layout dialog, once per map; `startNow`: the layout a discovery
    // asked for, started at once (an open dialog is not raised).
    void openLayout(bool startNow);
    // The Tools menu's Export: the save dialog, then the file.
    void exportMapAs(int format) override;
    // The whole map in the format to the path now; false (logged) when it
    // could not be written. Bounded by the drawing context's limits.
    bool exportMap(int format, const string& path);
    // The find bar's search: the next element whose label or tooltip holds
    // the text.
    void find(FindState& state);
    // The text of the element's tooltip; empty for none.
    string tooltipText(MapElementView* view);
    // The tooltip for the client point, as the toolkit asks for one.
    RefPtr<IWindow> createTooltipAt(const Point& client);
    // Opens the selected elements (the double click, Enter).
    void openSelection() override;

private:
    NetworkMapEditor(ClientSession* session, IWindow* parent, NetworkMap* map, bool embedded);
    // The drawer, the toolbar, the canvas and its drop target.
    void setUp();

    // The drawer's news.
    void invalidateCanvas(const Rect& rect);
    void onLoaded();
    // Asks the owner for the overview once the map shows.
    void askForOverview();
    void onSelectionChanged();
    void onMapSettingsChanged();
    void onBodyDestroyed(IEvent* event);
    void releaseAll();
    void armStateTimer();
    void showLocked();
    void onClipboardChange(IEvent* event);
    void updatePaste();
    void showMode(Mode mode);

    // The modes' context (client/maps/mapeditorcontext.h,
    // mapeditorcontext_win32.cpp).
    NetMapDrawer* canvasDrawer() const override;
    MapViewState* canvasView() const override;
    void beginMoves() override;
    void endMoves() override;
    Point viewPoint(const Point& client) const override;
    void scrollView(const Point& scroll) override;
    void startPan(const Point& client) override;
    void pan(const Point& client) override;
    void commitPositions() override;
    void addAt(const Point& view, MapItemType kind) override;
    void addLinkBetween(NodeView* from, NodeView* to) override;
    IWindow* ownerWindow() const override { return window(); }
    void fitScrollBars() override;
    IBase* self() override { return this; }

    // Commands (mapeditorcommands_win32.cpp).
    void removeSelection();
    void copySelection();
    void pasteClipboard();
    void toggleLock();
    void openMapSettings();
    void openDiscovery(bool firstConnection);
    void showError(const string& title, const string& text) override;

    RefPtr<ClientSession> session;
    RefPtr<NetworkMap> shownMap;
    RefPtr<NetMapDrawer> mapDrawer;
    // The repaints of a move of many nodes, told to the canvas at its end.
    RepaintBatch moveRepaints;
    RefPtr<IWindow> canvas;
    MapEditorViewport viewport{this, canvas, mapDrawer};
    // The context menu, and the Add and Tools menus.
    RefPtr<MapEditorContextMenu> menu;
    // The canvas's window part, which takes its input as the gestures.
    std::unique_ptr<MapEditorCanvasPart> canvasPart;
    // The toolbar (none when embedded), the find bar, the discoveries' bar
    // and notice.
    RefPtr<MapEditorToolbar> tools;
    RefPtr<DockArea> dock;
    RefPtr<MapEditorFind> finding;
    RefPtr<MapEditorDiscovery> discovery;
    RefPtr<SubscriptionList> subscriptions = createSubscriptionList();
    string title;
    bool embedded;
    bool lockShown;
    RefPtr<Request> lockRequest;
    bool pasteAllowed;
    uint32_t pendingSelect;
    TimerSlot stateTimer;
    RefPtr<Dependee> selectionChange = new Dependee;
    RefPtr<TemplatePopup> tooltipPopup;
    RefPtr<MapPreviewView> preview;
    RefPtr<Subscription> previewSubscription;
    // Takes files dropped on the canvas (the services' handler), while it
    // is registered.
    RefPtr<IDropHandler> fileDrops;
    MapEditorCompanions companions;
};

// Registers the map editor for the elements of a "Network Map" ("Network
// Map Element") with the content types (once; later calls do nothing). The
// program calls it at start.
void registerMapContents();
