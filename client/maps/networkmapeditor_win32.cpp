// The map editor's window: construction, the drawer's news, the toolbar's
// choices, scrolling and zoom, painting, cursors, the saved state, and the
// one place where the canvas's platform messages are read.

#include "gui/win32.h"

#include "client/maps/networkmapeditor.h"

#include "client/maps/mapeditorcontextmenu.h"
#include "client/maps/mapeditordiscovery.h"
#include "client/maps/mapeditorfind.h"
#include "client/maps/mapeditormode.h"
#include "client/maps/mapeditortoolbar.h"

#include "base/clock.h"
#include "base/enum.h"
#include "base/functionlistener.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "base/subscriptionlist.h"
#include "client/framework/clipboard.h"
#include "client/framework/contenttyperegistry.h"
#include "client/framework/dockarea.h"
#include "client/maps/linkview.h"
#include "client/maps/mappreview.h"
#include "client/maps/mapedits.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/nodeview.h"
#include "client/session/clientsession.h"
#include "common/config.h"
#include "common/networktypes.h"
#include "gui/dragdrop.h"
#include "gui/dc.h"
#include "gui/drawingobjects.h"
#include "gui/interfacenumbers.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/selfpainting.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "gui/windowsettings.h"
#include "client/framework/templatepopup.h"
#include "gui/menu.h"

#include <string.h>

namespace {

// Scroll bar arrows move by this much.
const int lineStep = 10;
// How often the scroll bars follow the extent while nodes are dragged (ms).
const uint32_t dragBarsDelay = 100;
const int minimumWidth = 400;
const int minimumHeight = 300;

RefPtr<IPaneContent> createMapEditor(ClientSession* session, IWindow* parent, ObjectList* list) {
    if (!list || strcmp(list->getTypeName(), "Network Map") != 0)
        return nullptr;
    return make<NetworkMapEditor>(session, parent, static_cast<NetworkMap*>(list), false);
}

// A bar of the canvas: the map's extent, a page of what is visible, at the
// scroll position.
ScrollFigures mapCanvasBarFigures(ScrollBar bar, Point origin, Point extent, Point visible, Point scroll) {
    if (bar == ScrollBar::vertical)
        return ScrollFigures().range(origin.y, extent.y - 1).page(visible.y).at(scroll.y);
    return ScrollFigures().range(origin.x, extent.x - 1).page(visible.x).at(scroll.x);
}

}  // namespace

Point NetworkMapEditor::CanvasPart::getPreferredSize(int width, int height) {
    if (width == -1 && height == -1)
        return editor->embedded ? Point(minimumWidth, minimumHeight) : Point(600, 400);
    if (editor->embedded)
        return Point(width > minimumWidth ? width : minimumWidth, height > minimumHeight ? height : minimumHeight);
    return Point(width, height);
}

// ---- construction ----

NetworkMapEditor::NetworkMapEditor(ClientSession* session, IWindow* parent, NetworkMap* shown, bool embedded)
    : PaneContent(parent),
      session(session),
      shownMap(shown),
      embedded(embedded),
      zoomFromMapPending(!embedded),
      zoomValue(embedded ? mapZoomFit : 100),
      currentMode(createMapEditorMode(this, modeSelect)),
      lockShown(shown && shown->locked),
      pasteAllowed(false),
      updatingBars(false),
      paints(0),
      pendingSelect(BaseObject::noId),
      buttonDown(false) {
    title = shown ? shown->name : string("Network Map");
}

void NetworkMapEditor::setUp() {
    MapDrawerNews news;
    news.onInvalidate = function<void(const Rect&)>(this, &NetworkMapEditor::invalidateCanvas);
    news.onLoaded = function<void()>(this, &NetworkMapEditor::onLoaded);
    news.onMapSettingsChanged = function<void()>(this, &NetworkMapEditor::onMapSettingsChanged);
    news.onExtentChanged = function<void()>(this, &NetworkMapEditor::onExtentChanged);
    news.keepExtent = [this] { return draggingNodes() && mapDrawer && !mapDrawer->getSelection().empty(); };
    news.onContentSize = function<void(const Point&, const Point&)>(this, &NetworkMapEditor::onContentSize);
    news.onSelectionChanged = function<void()>(this, &NetworkMapEditor::onSelectionChanged);
    news.onDiscoverInfoChanged = [this](ListChange code, BaseObject* object) {
        if (discovery)
            discovery->onDiscoverInfoChanged(code, object);
    };
    mapDrawer = make<NetMapDrawer>(session, shownMap ? shownMap->id : BaseObject::noId, news);
    if (!embedded)
        tools = make<MapEditorToolbar>(this, bodyPane, zoomValue, lockShown);
    canvas = createCanvasWindow(bodyPane, &canvasPart,
                                CanvasWindowArgs(WS_CHILD | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL)
                                    .exStyle(embedded ? 0 : WS_EX_STATICEDGE)
                                    .doubleClicks());
    if (bodyPane) {
        dock = createDockArea(bodyPane, 1);
        if (canvas)
            bodyPane->setCenter(canvas);
        if (IWindow* body = window())
            subscriptions->subscribe(body->getDestroyEvent(), this, &NetworkMapEditor::onBodyDestroyed);
    }
    finding = new MapEditorFind(this, dock);
    discovery = new MapEditorDiscovery(this, dock);
    discovery->onLayoutDue = [this] { openLayout(true); };
    menu = new MapEditorContextMenu(this, this, session);
    if (!canvas)
        return;
    if (MapEditorServices* services = getMapEditorServices()) {
        fileDrops = services->createFileDropHandler(session, this);
        if (fileDrops && !registerDropTarget(canvas, fileDrops.get()))
            fileDrops = nullptr;
    }
    canvas->show(true);
    updateCursor();
    onResize();
}

NetworkMapEditor::~NetworkMapEditor() {
    if (canvas && fileDrops)
        revokeDropTarget(canvas);
    releaseAll();
}

void NetworkMapEditor::releaseAll() {
    subscriptions->clear();
    stateTimer.stop();
    autoScrollTimer.stop();
    barsTimer.stop();
    popupHandle = nullptr;
    lockRequest = nullptr;
    if (tools)
        tools->forgetEditor();
    if (finding)
        finding->forgetEditor();
    if (menu)
        menu->forgetEditor();
    if (discovery)
        discovery->forgetEditor();
    tooltipPopup = nullptr;
    previewSubscription = nullptr;
    if (preview)
        preview->forgetEditor();
    preview = nullptr;
    // The wizards and dialogs opened from the editor close with it.
    vector<RefPtr<IBase>> closing;
    closing.swap(companions);
    for (const RefPtr<IBase>& companion : closing)
        if (IWindow* open = queryInterface<IWindow>(companion))
            open->destroy();
    opened = nullptr;
    if (mapDrawer)
        mapDrawer->news = MapDrawerNews();
    mapDrawer = nullptr;
    session = nullptr;
}

void NetworkMapEditor::onBodyDestroyed(IEvent*) {
    RefPtr<NetworkMapEditor> hold(this);
    if (canvas && canvas->hasCapture())
        canvas->releaseCapture();
    if (canvas && fileDrops)
        revokeDropTarget(canvas);
    fileDrops = nullptr;
    releaseAll();
    canvas = nullptr;
}

NetMapDrawer* NetworkMapEditor::drawer() const {
    return mapDrawer;
}

ButtonBar* NetworkMapEditor::toolbar() const {
    return tools ? tools->buttons() : nullptr;
}

ComboBox* NetworkMapEditor::zoomChoice() const {
    return tools ? tools->zoomChoice() : nullptr;
}

ComboBox* NetworkMapEditor::layerChoice() const {
    return tools ? tools->layerChoice() : nullptr;
}

FindBar* NetworkMapEditor::findBar() const {
    return finding ? finding->bar() : nullptr;
}

void NetworkMapEditor::find(FindState& state) {
    finding->find(state);
}

StatusBar* NetworkMapEditor::discoveryBar() const {
    return discovery ? discovery->bar() : nullptr;
}

const string& NetworkMapEditor::discoveryNoticeText() const {
    return discovery->noticeText();
}

void NetworkMapEditor::discoveryRequested(bool layoutAfter) {
    if (discovery)
        discovery->requested(layoutAfter);
}

bool NetworkMapEditor::isBusy() const {
    return !mapDrawer || mapDrawer->isLoading();
}

void NetworkMapEditor::getTitle(string& out) {
    out = title;
}

RefPtr<IPaneContent> NetworkMapEditor::createAside(IWindow* parent) {
    if (embedded || !session || !shownMap)
        return nullptr;
    if (!preview) {
        preview = make<MapPreviewView>(session, parent, shownMap, this);
        if (IWindow* shown = preview->window())
            previewSubscription = subscribe(shown->getDestroyEvent(), RefPtr<EventListener>(new FunctionListener(
                                                                          [this](IEvent*) {
                                                                              previewSubscription = nullptr;
                                                                              preview = nullptr;
                                                                          })));
    }
    return preview;
}

// ---- the drawer's news ----

void NetworkMapEditor::invalidateCanvas(const Rect& rect) {
    if (!canvas || moveRepaints.take(rect))
        return;
    if (rect == Rect())
        canvas->invalidate(false);
    else
        canvas->invalidateRect(&rect, false);
}

void NetworkMapEditor::onLoaded() {
    RefPtr<NetworkMapEditor> hold(this);
    NetworkMap* loaded = mapDrawer ? mapDrawer->getMap() : nullptr;
    if (loaded && !lockRequest) {
        lockShown = loaded->locked;
        showLocked();
    }
    if (zoomFromMapPending && loaded) {
        zoomFromMapPending = false;
        int wanted = int(loaded->defaultZoom);
        if (wanted == mapZoomFit || (wanted >= int(MapZoom::percent10) && wanted <= maxMapZoom)) {
            showZoomChoice(wanted);
            applyZoom(wanted);
        }
    }
    // The discovery of a server's first connection, once.
    Config* settings = mapDrawer ? mapDrawer->config() : nullptr;
    AMirror* configs = mapDrawer ? mapDrawer->configMirror() : nullptr;
    if (!embedded && settings && configs && configs->find(settings->id) && settings->firstConnection &&
        mapEditorOffers(MapEditorServices::discover)) {
        RefPtr<Config> changed = static_cast<Config*>(configs->createObject().get());
        configs->copyObject(changed, settings);
        changed->firstConnection = false;
        RefPtr<RefCounted> unanswered =
            configs->request(AMirror::commandChange, AMirror::ReplyCallback(), changed, false);
        WindowSettings* windows = session ? session->windowSettings() : nullptr;
        if (!windows || !windows->activate("discover dialog", int(mapDrawer->getMapId()), false))
            openDiscovery(true);
    }
    if (!embedded) {
        subscriptions->subscribe(getClipboardTypeWatcher()->getChangeEvent(), this,
                                 &NetworkMapEditor::onClipboardChange);
        updatePaste();
    }
    fitScrollBars();
}

void NetworkMapEditor::onSelectionChanged() {
    bool any = mapDrawer && !mapDrawer->getSelection().empty();
    if (tools)
        tools->showSelection(any);
    selectionChange->fire();
}

void NetworkMapEditor::onMapSettingsChanged() {
    NetworkMap* shown = mapDrawer ? mapDrawer->getMap() : nullptr;
    if (!shown)
        return;
    if (!lockRequest) {
        lockShown = shown->locked;
        showLocked();
    }
    title = shown->name;
}

void NetworkMapEditor::onExtentChanged() {
    // A view at the map's beginning stays there while the beginning moves
    // (a label measured once its font came): the map opens with what
    // reaches left of or above its 0 (a node at x = 0, a wide label) whole.
    if (mapDrawer) {
        Point origin = mapDrawer->getExtentOrigin();
        Point scroll = mapDrawer->getScroll();
        Point kept(scroll.x == shownOrigin.x ? origin.x : scroll.x, scroll.y == shownOrigin.y ? origin.y : scroll.y);
        shownOrigin = origin;
        if (kept != scroll)
            mapDrawer->setScroll(kept, true);
    }
    fitScrollBars();
}

void NetworkMapEditor::onContentSize(const Point& drawingSize, const Point& contentSize) {
    if (zoomValue == mapZoomFit)
        fitZoom(drawingSize, contentSize);
}

// ---- zoom, layer and state ----

void NetworkMapEditor::showZoomChoice(int value) {
    zoomValue = value;
    if (tools)
        tools->showZoom(value);
}

void NetworkMapEditor::showLocked() {
    if (tools)
        tools->showLocked(lockShown);
}

void NetworkMapEditor::applyZoom(int value) {
    if (!mapDrawer)
        return;
    int zoom = value;
    if (value == mapZoomFit) {
        if (mapDrawer->isLoading())
            return;
        Point extent = mapDrawer->contentSize();
        if (extent == Point())
            return;
        Point content = mapDrawer->unzoomed(extent);
        Point drawn = mapDrawer->lastSize() == Point() ? visibleSize : mapDrawer->lastSize();
        zoom = mapFitZoom(drawn, content);
    }
    mapDrawer->setZoom(zoom, Point());
    fitScrollBarsAfterPaint();
}

void NetworkMapEditor::fitZoom(const Point& drawingSize, const Point& contentSize) {
    if (mapDrawer)
        mapDrawer->setZoom(mapFitZoom(drawingSize, contentSize), Point());
}

void NetworkMapEditor::zoomStep(int steps, const Point& anchor) {
    if (!mapDrawer)
        return;
    int zoom = mapZoomStep(mapDrawer->getZoom(), steps);
    if (zoom == mapDrawer->getZoom()) {
        // A fitted zoom on a preset becomes that preset.
        if (zoomValue == mapZoomFit && steps == 0)
            showZoomChoice(zoom);
        return;
    }
    showZoomChoice(zoom);
    mapDrawer->setZoom(zoom, anchor);
    fitScrollBarsAfterPaint();
    armStateTimer();
}

void NetworkMapEditor::chooseZoom(int value) {
    if (value == zoomValue)
        return;
    RefPtr<NetworkMapEditor> hold(this);
    zoomValue = value;
    applyZoom(zoomValue);
    armStateTimer();
}

void NetworkMapEditor::chooseLayer(MapLayer layer) {
    if (!mapDrawer || layer == mapDrawer->getLayer())
        return;
    RefPtr<NetworkMapEditor> hold(this);
    mapDrawer->setLayer(layer);
    armStateTimer();
}

void NetworkMapEditor::armStateTimer() {
    if (stateTimer.pending())
        return;
    stateTimer.start(stateDelay, [this] {
        RefPtr<NetworkMapEditor> hold(this);
        callState();
    });
}

void NetworkMapEditor::loadState(const Message& state) {
    if (!mapDrawer)
        return;
    RefPtr<NetworkMapEditor> hold(this);
    if (state.find("zoomLevel")) {
        // A saved zoom wins over the map's own.
        zoomFromMapPending = false;
        int zoom = int(state.getU32("zoomLevel", 100));
        if (zoom != mapZoomFit && (zoom < 1 || zoom > maxMapZoom))
            zoom = 100;
        if (zoom != zoomValue || (zoom != mapZoomFit && zoom != mapDrawer->getZoom())) {
            showZoomChoice(zoom);
            applyZoom(zoom);
        }
    }
    // A state pushed back after a zoom keeps the layer and its selection.
    MapLayer layer = state.getU32("layer", 0) == MapLayer::dependencies ? MapLayer::dependencies : MapLayer::links;
    if (layer != mapDrawer->getLayer()) {
        mapDrawer->setLayer(layer);
        if (tools)
            tools->showLayer(layer);
    }
}

void NetworkMapEditor::saveState(Message& state) {
    if (!mapDrawer)
        return;
    state.setU32("zoomLevel", uint32_t(zoomValue));
    state.setU32("layer", uint32_t(mapDrawer->getLayer()));
}

// ---- scrolling ----

Rect NetworkMapEditor::visibleArea() const {
    Point scroll = mapDrawer ? mapDrawer->getScroll() : Point();
    return Rect(scroll, visibleSize);
}

void NetworkMapEditor::onResize() {
    if (!canvas || !mapDrawer)
        return;
    visibleSize = canvas->getClientRect().size();
    mapDrawer->setWindowSize(visibleSize);
    fitScrollBars();
}

void NetworkMapEditor::fitScrollBars() {
    if (!canvas || !mapDrawer || updatingBars)
        return;
    // Set when the waiting bars are.
    if (barsTimer.pending())
        return;
    if (draggingNodes() && buttonDown) {
        if (!barsTimer.pending())
            barsTimer.start(dragBarsDelay, [this] {
                applyScrollBars();
            });
        return;
    }
    applyScrollBars();
}

void NetworkMapEditor::fitScrollBarsAfterPaint() {
    if (!canvas || !mapDrawer)
        return;
    Point extent = mapDrawer->isLoading() ? Point() : mapDrawer->getExtent();
    Point origin = mapDrawer->isLoading() ? Point() : mapDrawer->getExtentOrigin();
    Point scroll = mapDrawer->getScroll();
    Point limit(extent.x - visibleSize.x > origin.x ? extent.x - visibleSize.x : origin.x,
                extent.y - visibleSize.y > origin.y ? extent.y - visibleSize.y : origin.y);
    // A view at the map's beginning stays there (onExtentChanged) however
    // far the end moved.
    Point kept(scroll.x == shownOrigin.x ? origin.x : scroll.x < limit.x ? scroll.x : limit.x,
               scroll.y == shownOrigin.y ? origin.y : scroll.y < limit.y ? scroll.y : limit.y);
    if (kept != scroll)
        mapDrawer->setScroll(kept, true);
    if (!barsTimer.pending())
        barsTimer.start(0, [this] {
            applyScrollBars();
        });
}

void NetworkMapEditor::applyScrollBars() {
    if (!canvas || !mapDrawer || updatingBars)
        return;
    RefPtr<NetworkMapEditor> hold(this);
    // Showing or hiding a bar resizes the client area, which comes back here.
    updatingBars = true;
    Point extent = mapDrawer->isLoading() ? Point() : mapDrawer->getExtent();
    Point origin = mapDrawer->isLoading() ? Point() : mapDrawer->getExtentOrigin();
    // Setting a bar repaints it: the window sets only one that changed.
    for (ScrollBar bar : {ScrollBar::horizontal, ScrollBar::vertical})
        canvas->setScrollBar(bar, mapCanvasBarFigures(bar, origin, extent, canvas->getClientRect().size(),
                                                      mapDrawer->getScroll()));
    visibleSize = canvas->getClientRect().size();
    mapDrawer->setWindowSize(visibleSize);
    // The position within the new extent.
    scrollTo(Point(), true);
    updatingBars = false;
}

int NetworkMapEditor::scrollByAxis(int delta, const AxisScroll& axis) {
    bool vertical = axis.isVertical;
    bool quiet = axis.isQuiet;
    if (!mapDrawer || !canvas)
        return 0;
    Point extent = mapDrawer->isLoading() ? Point() : mapDrawer->getExtent();
    Point origin = mapDrawer->isLoading() ? Point() : mapDrawer->getExtentOrigin();
    Point scroll = mapDrawer->getScroll();
    int position = vertical ? scroll.y : scroll.x;
    int moved = clampScrollDelta(position, delta, vertical ? origin.y : origin.x, vertical ? extent.y : extent.x,
                                 vertical ? visibleSize.y : visibleSize.x);
    if (moved == 0)
        return 0;
    Point next = vertical ? Point(scroll.x, scroll.y + moved) : Point(scroll.x + moved, scroll.y);
    mapDrawer->setScroll(next, quiet);
    ScrollBar bar = vertical ? ScrollBar::vertical : ScrollBar::horizontal;
    canvas->setScrollBar(bar, mapCanvasBarFigures(bar, origin, extent, visibleSize, next));
    if (!quiet)
        scrollPixels(vertical ? 0 : moved, vertical ? moved : 0);
    return moved;
}

void NetworkMapEditor::scrollPixels(int dx, int dy) {
    // The window moves what it shows; only the uncovered strip is painted.
    canvas->scrollContent(-dx, -dy);
}

void NetworkMapEditor::scrollTo(const Point& delta, bool quiet) {
    if (!mapDrawer)
        return;
    Point extent = mapDrawer->isLoading() ? Point() : mapDrawer->getExtent();
    Point origin = mapDrawer->isLoading() ? Point() : mapDrawer->getExtentOrigin();
    Point scroll = mapDrawer->getScroll();
    Point target(scroll.x + delta.x, scroll.y + delta.y);
    Point limit(extent.x - visibleSize.x > origin.x ? extent.x - visibleSize.x : origin.x,
                extent.y - visibleSize.y > origin.y ? extent.y - visibleSize.y : origin.y);
    if (target.x > limit.x)
        target.x = limit.x;
    if (target.y > limit.y)
        target.y = limit.y;
    if (target.x != scroll.x)
        scrollByAxis(target.x - scroll.x, AxisScroll().quiet(quiet));
    if (target.y != scroll.y)
        scrollByAxis(target.y - scroll.y, AxisScroll().vertical().quiet(quiet));
}

void NetworkMapEditor::scrollToView(MapElementView* view) {
    if (!mapDrawer || !view)
        return;
    view->prepare();
    Rect bounds = view->getBounds();
    Point drawn = mapDrawer->lastSize() == Point() ? visibleSize : mapDrawer->lastSize();
    Point centre((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    Point scroll = mapDrawer->getScroll();
    scrollTo(Point(centre.x - scroll.x - drawn.x / 2, centre.y - scroll.y - drawn.y / 2), true);
    mapDrawer->invalidateAll();
}

void NetworkMapEditor::centreAt(const Point& mapPoint) {
    if (!mapDrawer || mapDrawer->isLoading())
        return;
    Point half = mapDrawer->unzoomed(Point(visibleSize.x / 2, visibleSize.y / 2));
    Point wanted = mapDrawer->zoomed(Point(mapPoint.x - half.x, mapPoint.y - half.y));
    Point scroll = mapDrawer->getScroll();
    scrollByAxis(wanted.x - scroll.x);
    scrollByAxis(wanted.y - scroll.y, AxisScroll().vertical());
}

void NetworkMapEditor::onScrollBar(bool vertical, ScrollRequest request) {
    if (!canvas || !mapDrawer)
        return;
    Point extent = mapDrawer->isLoading() ? Point() : mapDrawer->getExtent();
    int position = vertical ? mapDrawer->getScroll().y : mapDrawer->getScroll().x;
    int visible = vertical ? visibleSize.y : visibleSize.x;
    int delta = 0;
    switch (request) {
    case ScrollRequest::lineBack:
        delta = -lineStep;
        break;
    case ScrollRequest::lineOn:
        delta = lineStep;
        break;
    case ScrollRequest::pageBack:
        delta = -visible;
        break;
    case ScrollRequest::pageOn:
        delta = visible;
        break;
    case ScrollRequest::thumbTrack:
    case ScrollRequest::thumbPosition:
        delta = (vertical ? canvas->getVTrackPos() : canvas->getHTrackPos()) - position;
        break;
    case ScrollRequest::start:
        delta = (vertical ? mapDrawer->getExtentOrigin().y : mapDrawer->getExtentOrigin().x) - position;
        break;
    case ScrollRequest::end:
        delta = (vertical ? extent.y : extent.x) - visible - position;
        break;
    default:
        break;
    }
    scrollByAxis(delta, AxisScroll().vertical(vertical));
}

// ---- modes ----

NetworkMapEditor::Mode NetworkMapEditor::mode() const {
    return currentMode->id();
}

bool NetworkMapEditor::draggingNodes() const {
    return currentMode->dragsNodes();
}

void NetworkMapEditor::showMode(Mode mode) {
    if (tools)
        tools->showMode(currentMode->id(), false);
    // The mode chosen again goes on with what it holds.
    if (currentMode->id() != mode)
        currentMode = createMapEditorMode(this, mode);
    if (tools)
        tools->showMode(currentMode->id(), true);
    updateCursor();
}

void NetworkMapEditor::setMode(Mode mode) {
    if (isBusy())
        return;
    showMode(mode);
}

void NetworkMapEditor::backToSelect() {
    showMode(modeSelect);
}

// ---- painting ----

void NetworkMapEditor::paint(HDC given) {
    RefPtr<IWindow> target = canvas;
    if (!target || !mapDrawer)
        return;
    RefPtr<NetworkMapEditor> hold(this);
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
            mapDrawer->paintAreaTo(*dc, client.size(), lastPainted);
        } else {
            lastPainted = client;
            mapDrawer->paintTo(*dc, client.size());
        }
    }
    // The overview's rectangle follows what the editor shows.
    if (preview)
        preview->showVisibleArea(mapDrawer->unzoomed(visibleArea().origin()), mapDrawer->unzoomed(visibleSize));
    if (pendingSelect != BaseObject::noId && !mapDrawer->isLoading()) {
        uint32_t wanted = pendingSelect;
        pendingSelect = BaseObject::noId;
        selectAndShow(wanted);
    }
}

// ---- cursors and the mouse capture ----

Icon* NetworkMapEditor::cursorFor(Cursor kind) {
    static const int resources[] = {0, 0x823, 0x824, 0x80F, 0x80E, 0x810, 0x811, 0x812, 0x813};
    static RefPtr<Icon> loaded[9];
    size_t index = size_t(kind);
    if (!loaded[index])
        loaded[index] = index == 0 ? loadSystemCursor(IDC_ARROW) : loadCursor(getModuleInstance(), resources[index]);
    return loaded[index] ? loaded[index].get() : nullptr;
}

void NetworkMapEditor::updateCursor() {
    bool left = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    bool middle = (GetKeyState(VK_MBUTTON) & 0x8000) != 0;
    Cursor kind = middle && hasCapture() ? Cursor::grabbing : currentMode->cursor(left && buttonDown);
    Icon* wanted = cursorFor(kind);
    if (!wanted || wanted == currentCursor)
        return;
    currentCursor = wanted;
    // Shown at once when the pointer is over the canvas; otherwise at the
    // next WM_SETCURSOR.
    POINT at;
    if (canvas && GetCursorPos(&at) && WindowFromPoint(at) == canvas->getHandle())
        canvas->setCursor(wanted);
}

void NetworkMapEditor::captureMouse() {
    if (canvas && !canvas->hasCapture())
        canvas->setCapture();
}

void NetworkMapEditor::releaseMouse() {
    if (canvas && canvas->hasCapture())
        canvas->releaseCapture();
}

bool NetworkMapEditor::hasCapture() {
    return canvas && canvas->hasCapture();
}

// ---- the canvas's messages ----

namespace {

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

bool NetworkMapEditor::CanvasPart::acceptsInput() {
    return editor->mapDrawer != nullptr;
}

bool NetworkMapEditor::CanvasPart::onMouseDown(const MouseInput& input) {
    editor->onPress(pointerOf(input));
    return true;
}

bool NetworkMapEditor::CanvasPart::onMouseMove(const MouseInput& input) {
    editor->onMove(pointerOf(input));
    return true;
}

bool NetworkMapEditor::CanvasPart::onMouseUp(const MouseInput& input) {
    editor->onRelease(pointerOf(input));
    return true;
}

bool NetworkMapEditor::CanvasPart::onMouseDoubleClick(const MouseInput& input) {
    editor->onDoubleClick(pointerOf(input));
    return true;
}

bool NetworkMapEditor::CanvasPart::onRightButtonUp(const MouseInput& input) {
    editor->onRightClick(pointerOf(input));
    return true;
}

bool NetworkMapEditor::CanvasPart::onMiddleButtonDown(const MouseInput& input) {
    editor->onMiddleDown(pointerOf(input));
    return true;
}

bool NetworkMapEditor::CanvasPart::onMiddleButtonUp(const MouseInput& input) {
    editor->onMiddleUp(pointerOf(input));
    return true;
}

bool NetworkMapEditor::CanvasPart::onMouseWheel(const MouseInput& input) {
    editor->onWheel(input.wheel, editor->canvas ? editor->canvas->screenToClient(input.point) : Point());
    return true;
}

bool NetworkMapEditor::CanvasPart::onCaptureLost() {
    // The capture is already the new window's: nothing was lost when the
    // canvas took it again.
    if (!editor->hasCapture())
        editor->stopAutoScroll();
    return false;
}

bool NetworkMapEditor::CanvasPart::onKeyDown(const KeyInput& input) {
    return editor->onKey(input.key, input.ctrl, input.shift);
}

bool NetworkMapEditor::CanvasPart::onChar(uint32_t) {
    // The letters of the commands arrive as key presses.
    return true;
}

bool NetworkMapEditor::CanvasPart::onContextMenu(bool fromKeyboard) {
    if (!fromKeyboard)
        return false;
    editor->contextMenu()->openAtSelection();
    return true;
}

bool NetworkMapEditor::CanvasPart::onSetCursor(bool overClient) {
    if (!overClient || !editor->currentCursor || !editor->canvas)
        return false;
    editor->canvas->setCursor(editor->currentCursor);
    return true;
}

bool NetworkMapEditor::CanvasPart::onWantKeys(const KeyInput* pending, DialogKeys* wants) {
    wants->arrows = true;
    wants->characters = true;
    wants->thisKey = pending && editor->wantsKey(pending->key, pending->shift);
    return true;
}

bool NetworkMapEditor::CanvasPart::onScroll(bool vertical, ScrollRequest request) {
    editor->onScrollBar(vertical, request);
    return true;
}

void registerMapContents() {
    ContentTypeRegistry* registry = getContentTypeRegistry();
    // A map is a list of map elements: its content is the map's editor.
    if (!registry->isRegistered("Network Map Element"))
        registry->registerType("Network Map Element", &createMapEditor, true);
}
