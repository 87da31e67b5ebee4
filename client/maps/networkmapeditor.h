#pragma once
// The network map as a tool: a pane content that shows one map live in a
// scrolling canvas under a toolbar, and lets the user zoom and scroll it,
// select, drag, align, link, add, find, copy, paste, remove, lock and export
// its elements. Every change goes to the server (client/maps/mapedits.h);
// the map redraws from the server's pushes. It is the content of "Network
// Map Element" lists, so a map opens from lists, panels and the contents,
// and, embedded (no toolbar, fitted), the preview of a submap's tooltip.
//
// The canvas's platform messages are decoded by the toolkit (CanvasPart,
// networkmapeditor_win32.cpp) and turned into the typed calls below: the
// gestures (mapeditorgestures_win32.cpp) and commands
// (mapeditorcommands_win32.cpp) see pointers, keys and menu choices, never a
// message. The toolbar (mapeditortoolbar.h), the find bar (mapeditorfind.h),
// the discoveries' bar and notice (mapeditordiscovery.h) and the context
// menu (mapeditorcontextmenu.h) are classes of their own that hold the
// editor and take their own events; the drawer tells
// the editor its news through the functions it was given (MapDrawerNews).
//
// Modes: 502 Grab, 503 Select (the default), the one-shot add modes 504
// device, 505 network, 506 submap, 507 static, 508 link, 509 dependency, and
// 520 Align In Line, 521 Align In Arc. Each is a class of its own
// (client/maps/mapeditormode.h) that owns what the left button does and the
// cursor; the editor holds the current one and forwards. While the map is
// loading the editor is busy: gestures, toolbar clicks, Paste and the menus
// do nothing.

#include "base/listchange.h"
#include "base/event.h"
#include "base/subscriptionlist.h"
#include "base/timerslot.h"
#include "client/framework/panecontent.h"
#include "client/maps/mapeditorcontext.h"
#include "client/maps/mapeditmath.h"
#include "client/maps/mapeditorservices.h"
#include "common/networktypes.h"
#include "core/make.h"
#include "gui/windowinput.h"
#include "gui/windowpart.h"
#include "core/map.h"
#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class AMirror;
class BaseObject;
class ButtonBar;
class ClientSession;
class ComboBox;
class DockArea;
class FindBar;
class FindState;
class Icon;
class IDropHandler;
class IMenu;
class MapEditorContextMenu;
class MapEditorDiscovery;
class MapEditorFind;
class MapEditorMode;
class MapEditorToolbar;
class MapElementView;
enum class MapLayer : int32_t;
class MapPreviewView;
class StatusBar;
class MenuChoice;
class NetMapDrawer;
class NetworkMap;
class NodeView;
class TemplatePopup;

// A pointer event as the gestures see it: the client point and the keys
// and buttons held.
struct MapPointer {
    Point client;
    bool ctrl = false;
    bool shift = false;
    bool left = false;
    bool middle = false;
};

// The axis a scroll moves (horizontal unless vertical), and whether
// quietly: the drawer told, the window's pixels left as they are.
struct AxisScroll {
    AxisScroll& vertical(bool on = true) {
        isVertical = on;
        return *this;
    }
    AxisScroll& quiet(bool on = true) {
        isQuiet = on;
        return *this;
    }

    bool isVertical = false;
    bool isQuiet = false;
};

// The cursors of the canvas: the modes' and the pan's.
enum class MapEditorCursor { arrow, grab, grabbing, addDevice, addNetwork, addSubmap, addStatic, addLink, addDependency };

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
    // The delay of the state callback after a zoom or layer change.
    static const uint32_t stateDelay = 1000;
    // The auto-scroll tick.
    static const uint32_t autoScrollTick = 20;
    // The arrow keys scroll by this much.
    static const int keyScrollStep = 40;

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

    NetMapDrawer* drawer() const;
    bool isBusy() const;
    IWindow* canvasWindow() const { return canvas; }
    // What takes files dropped on the canvas (null: none is registered).
    IDropHandler* fileDropHandler() const { return fileDrops.get(); }
    ButtonBar* toolbar() const;
    ComboBox* zoomChoice() const;
    ComboBox* layerChoice() const;
    FindBar* findBar() const;
    MapPreviewView* overview() const { return preview; }
    Mode mode() const;
    // The zoom choice's value: a percentage, or -1 for "Fit".
    int zoomChoiceValue() const { return zoomValue; }
    // What Lock shows (the map's "locked", or what was asked of the server
    // until it answers).
    bool isLocked() const override { return lockShown; }
    bool isPasteAllowed() const { return pasteAllowed; }
    // The wizard, dialog or window last opened from the editor (tests).
    IBase* lastOpened() const { return opened; }
    // How often the canvas painted and the area of the last paint (tests,
    // benchmarks).
    unsigned paintCount() const { return paints; }
    const Rect& lastPaintArea() const { return lastPainted; }
    // Whether the scroll bars wait to be set (tests, benchmarks).
    bool scrollBarsPending() const { return barsTimer.pending(); }
    // The visible part of the map (zoomed pixels).
    Rect visibleArea() const;

    // The window core.
    void applyZoom(int choiceValue);
    void fitZoom(const Point& drawingSize, const Point& contentSize);
    void scrollTo(const Point& delta, bool quiet);
    void scrollToView(MapElementView* view);
    // Centres the view on the map point (map units): the overview's click.
    void centreAt(const Point& mapPoint);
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
    MapElementView* nextElementView(MapElementView* view, bool backward);
    // A zoom step around the point (client pixels; (0, 0): the origin).
    void zoomStep(int steps, const Point& anchor);

    // The commands: a toolbar item (also the keyboard's and the menus');
    // the Add and Tools menus open below their buttons.
    void runCommand(int item);
    // A click on a toolbar item; the Add and Tools menus open at the screen
    // point.
    void clickItem(int item, const Point& screen);
    // The toolbar's choices: a zoom choice's value, a layer.
    void chooseZoom(int value);
    void chooseLayer(MapLayer layer);
    // The Tools menu's Export: the save dialog, then the file.
    void exportMapAs(int format);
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
    // The context menu (client/maps/mapeditorcontextmenu.h).
    MapEditorContextMenu* contextMenu() const { return menu; }

    // The gestures.
    void onPress(const MapPointer& pointer);
    void onMove(const MapPointer& pointer);
    void onRelease(const MapPointer& pointer);
    void onDoubleClick(const MapPointer& pointer);
    void onRightClick(const MapPointer& pointer);
    void onMiddleDown(const MapPointer& pointer);
    void onMiddleUp(const MapPointer& pointer);
    // Steps of the wheel (its delta / 120) around the client point.
    void onWheel(int delta, const Point& client);
    // A key of the canvas; false when the key is not the editor's.
    bool onKey(uint32_t virtualKey, bool ctrl, bool shift);
    // Whether the canvas takes the key for itself (Tab while an element
    // lies in that direction, Enter with a selection).
    bool wantsKey(uint32_t virtualKey, bool shift);
    // One auto-scroll tick (the timer's).
    void autoScroll();

private:
    NetworkMapEditor(ClientSession* session, IWindow* parent, NetworkMap* map, bool embedded);
    // The drawer, the toolbar, the canvas and its drop target.
    void setUp();

    // The canvas takes its input itself and hands it to the editor.
    class CanvasPart : public WindowPart<NetworkMapEditor>, public WindowInput {
    public:
        explicit CanvasPart(NetworkMapEditor* editor) : WindowPart(editor, this), WindowInput(true), editor(editor) {}
        void layout() override { editor->onResize(); }
        Point getPreferredSize(int width, int height) override;
        RefPtr<IWindow> createTooltip(Point point) override { return editor->createTooltipAt(point); }

        void onPaint(HDC given) override { editor->paint(given); }
        // Until the map's drawer exists (and once it is let go) the canvas
        // only paints.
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
    };
    using Cursor = MapEditorCursor;

    // Win32: the canvas's painting, scroll bars and cursors.
    void paint(HDC given);
    void onResize();
    // The bars follow the extent; while nodes are dragged (the extent may
    // grow at every move) a few times a second, as setting a bar costs more
    // than a frame.
    void fitScrollBars() override;
    // A zoom sets the bars once, after the paint of the new zoom: the
    // platform repaints a bar as it is set, which would hold the new picture
    // back, and steps of a turning wheel need the last one only. The scroll
    // position is kept within the new extent meanwhile.
    void fitScrollBarsAfterPaint();
    void applyScrollBars();
    void onScrollBar(bool vertical, ScrollRequest request);
    // Moves the scroll position by the delta on one axis within the extent,
    // answering the distance actually scrolled; unless quiet the window's
    // pixels move and the strip is repainted.
    int scrollByAxis(int delta, const AxisScroll& axis = AxisScroll());
    void scrollPixels(int dx, int dy);
    void updateCursor();
    Icon* cursorFor(Cursor kind);
    void captureMouse();
    void releaseMouse();
    bool hasCapture();

    // The drawer's news.
    void invalidateCanvas(const Rect& rect);
    void onLoaded();
    void onSelectionChanged();
    void onMapSettingsChanged();
    void onExtentChanged();
    void onContentSize(const Point& drawingSize, const Point& contentSize);
    void onBodyDestroyed(IEvent* event);
    void releaseAll();
    void armStateTimer();
    void showZoomChoice(int value);
    void showLocked();
    void onClipboardChange(IEvent* event);
    void updatePaste();
    void showMode(Mode mode);
    void backToSelect();

    // The modes' context (client/maps/mapeditorcontext.h); the gestures
    // are in mapeditorgestures_win32.cpp.
    NetMapDrawer* canvasDrawer() const override;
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
    // Whether the current mode drags nodes.
    bool draggingNodes() const;
    void startAutoScroll();
    void stopAutoScroll();
    void openSelection();

    // Commands (mapeditorcommands_win32.cpp).
    void removeSelection();
    void copySelection();
    void pasteClipboard();
    void toggleLock();
    void openMapSettings();
    void openDiscovery(bool firstConnection);
    // The layout dialog, once per map; `startNow`: the layout a discovery
    // asked for, started at once (an open dialog is not raised).
    void openLayout(bool startNow);
    void showAddMenu(const Point& screen);
    void showToolsMenu(const Point& screen);
    void onAddMenuChoice(MenuChoice* event);
    void onToolsMenuChoice(MenuChoice* event);
    void trackOpened(IBase* window, const char* kind, int key);
    void showError(const string& title, const string& text) override;

    RefPtr<ClientSession> session;
    RefPtr<NetworkMap> shownMap;
    RefPtr<NetMapDrawer> mapDrawer;
    // The repaints of a move of many nodes, told to the canvas at its end.
    RepaintBatch moveRepaints;
    CanvasPart canvasPart{this};
    RefPtr<IWindow> canvas;
    // The toolbar (none when embedded), the find bar and the discoveries'
    // bar and notice.
    RefPtr<MapEditorToolbar> tools;
    RefPtr<DockArea> dock;
    RefPtr<MapEditorFind> finding;
    RefPtr<MapEditorDiscovery> discovery;
    RefPtr<SubscriptionList> subscriptions = createSubscriptionList();
    string title;
    bool embedded;
    bool zoomFromMapPending;
    int zoomValue;
    RefPtr<MapEditorMode> currentMode;
    bool lockShown;
    RefPtr<RefCounted> lockRequest;
    bool pasteAllowed;
    bool updatingBars;
    Point visibleSize;
    // Where the content began when the extent was last reported: a view
    // scrolled there follows it.
    Point shownOrigin;
    unsigned paints;
    Rect lastPainted;
    uint32_t pendingSelect;
    TimerSlot stateTimer;

    // Gesture state: the left button is down in the mode's gesture, the
    // pointer's last client point, the client point a pan started from and
    // the pointer's distance beyond the edge.
    bool buttonDown;
    Point lastClient;
    Point panReference;
    Point edge;
    EdgeScroller edgeScroller;
    TimerSlot autoScrollTimer;
    TimerSlot barsTimer;
    RefPtr<MapEditorContextMenu> menu;
    // The Add or Tools menu while it is open.
    RefPtr<IBase> popupHandle;
    RefPtr<Icon> currentCursor;

    RefPtr<Dependee> selectionChange = new Dependee;
    RefPtr<TemplatePopup> tooltipPopup;
    RefPtr<MapPreviewView> preview;
    RefPtr<Subscription> previewSubscription;
    RefPtr<IBase> opened;
    // Takes files dropped on the canvas (the services' handler), while it
    // is registered.
    RefPtr<IDropHandler> fileDrops;
    // The windows opened from the editor that close with it (wizards and
    // the layout and discovery dialogs).
    vector<RefPtr<IBase>> companions;
};

// Registers the map editor for the elements of a "Network Map" ("Network
// Map Element") with the content types (once; later calls do nothing). The
// program calls it at start.
void registerMapContents();
