// The map editor's window: construction, the drawer's news, the toolbar's
// choices, the modes and the saved state.

#include "gui/win32.h"

#include "client/maps/networkmapeditor.h"

#include "client/maps/mapeditorcanvas.h"
#include "client/maps/mapeditorcontextmenu.h"
#include "client/maps/mapeditordiscovery.h"
#include "client/maps/mapeditorfind.h"
#include "client/maps/mapeditorgestures.h"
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

// The delay of the state callback after a zoom or layer change.
const uint32_t mapStateDelay = 1000;

RefPtr<IPaneContent> createMapEditor(ClientSession* session, IWindow* parent, ObjectList* list) {
    if (!list || strcmp(list->getTypeName(), "Network Map") != 0)
        return nullptr;
    return make<NetworkMapEditor>(session, parent, static_cast<NetworkMap*>(list), false);
}

}  // namespace

// ---- construction ----

NetworkMapEditor::NetworkMapEditor(ClientSession* session, IWindow* parent, NetworkMap* shown, bool embedded)
    : PaneContent(parent),
      session(session),
      shownMap(shown),
      menu(new MapEditorContextMenu(this, session)),
      canvasPart(new MapEditorCanvasPart(this, this, viewport, *menu, embedded)),
      embedded(embedded),
      lockShown(shown && shown->locked),
      pasteAllowed(false),
      pendingSelect(BaseObject::noId) {
    title = shown ? shown->name : string("Network Map");
    viewport.startZoom(embedded ? mapZoomFit : 100, !embedded);
    viewport.dragging = [this] { return canvasPart->draggingNow(); };
    viewport.extentLater = [this] { return canvasPart->drawsZoomInParts(); };
    viewport.onZoomShown = [this](int choice) {
        if (tools)
            tools->showZoom(choice);
    };
    viewport.onZoomChosen = [this] { armStateTimer(); };
    canvasPart->onBackToSelect = [this] { showMode(modeSelect); };
    canvasPart->painted = [this] {
        if (!mapDrawer)
            return;
        // The overview's rectangle follows what the editor shows.
        if (preview)
            preview->showVisibleArea(mapDrawer->viewState().unzoomed(visibleArea().origin()),
                                     mapDrawer->viewState().unzoomed(viewport.visibleSize()));
        if (pendingSelect != BaseObject::noId && !mapDrawer->isLoading()) {
            uint32_t wanted = pendingSelect;
            pendingSelect = BaseObject::noId;
            selectAndShow(wanted);
        }
    };
}

void NetworkMapEditor::setUp() {
    MapDrawerNews news;
    news.onInvalidate = function<void(const Rect&)>(this, &NetworkMapEditor::invalidateCanvas);
    news.onLoaded = function<void()>(this, &NetworkMapEditor::onLoaded);
    news.onMapSettingsChanged = function<void()>(this, &NetworkMapEditor::onMapSettingsChanged);
    news.onExtentChanged = [this] { viewport.extentChanged(); };
    news.keepExtent = [this] {
        return canvasPart->draggingNodes() && mapDrawer && !mapDrawer->viewState().getSelection().empty();
    };
    news.onContentSize = [this](const Point& drawing, const Point& content) { viewport.contentSized(drawing, content); };
    news.onSelectionChanged = function<void()>(this, &NetworkMapEditor::onSelectionChanged);
    news.onDiscoverInfoChanged = [this](ListChange code, BaseObject* object) {
        if (discovery)
            discovery->onDiscoverInfoChanged(code, object);
    };
    mapDrawer = make<NetMapDrawer>(session, shownMap ? shownMap->id : BaseObject::noId, news);
    if (!embedded)
        tools = make<MapEditorToolbar>(this, bodyPane, viewport.zoomChoice(), lockShown);
    canvas = createCanvasWindow(bodyPane, canvasPart.get(),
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
    if (!canvas)
        return;
    if (MapEditorServices* services = getMapEditorServices()) {
        fileDrops = services->createFileDropHandler(session, this);
        if (fileDrops && !registerDropTarget(canvas, fileDrops.get()))
            fileDrops = nullptr;
    }
    canvas->show(true);
    canvasPart->updateCursor();
    viewport.resize();
}

NetworkMapEditor::~NetworkMapEditor() {
    if (canvas && fileDrops)
        revokeDropTarget(canvas);
    releaseAll();
}

void NetworkMapEditor::releaseAll() {
    subscriptions->clear();
    stateTimer.stop();
    canvasPart->stop();
    viewport.stop();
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
    companions.closeAll();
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

MapEditorGestures* NetworkMapEditor::gestures() const {
    return canvasPart.get();
}

unsigned NetworkMapEditor::paintCount() const {
    return canvasPart->paintCount();
}

bool NetworkMapEditor::drawingInParts() const {
    return canvasPart->drawingInParts();
}

const Rect& NetworkMapEditor::lastPaintArea() const {
    return canvasPart->lastPaintArea();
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

void NetworkMapEditor::setAsideCallback(EventListener* callback) {
    PaneContent::setAsideCallback(callback);
    askForOverview();
}

void NetworkMapEditor::askForOverview() {
    NetworkMap* loaded = mapDrawer && !mapDrawer->isLoading() ? mapDrawer->mirrors().getMap() : nullptr;
    if (!embedded && loaded)
        callAside(loaded);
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
    NetworkMap* loaded = mapDrawer ? mapDrawer->mirrors().getMap() : nullptr;
    if (loaded && !lockRequest) {
        lockShown = loaded->locked;
        showLocked();
    }
    if (loaded)
        viewport.zoomFromMap(int(loaded->defaultZoom));
    // The discovery of a server's first connection, once.
    Config* settings = mapDrawer ? mapDrawer->mirrors().config() : nullptr;
    AMirror* configs = mapDrawer ? mapDrawer->mirrors().configMirror() : nullptr;
    if (!embedded && settings && configs && configs->find(settings->id) && settings->firstConnection &&
        mapEditorOffers(MapEditorServices::discover)) {
        RefPtr<Config> changed = static_cast<Config*>(configs->createObject().get());
        configs->copyObject(changed, settings);
        changed->firstConnection = false;
        sendUnanswered(configs->request(AMirror::commandChange, AMirror::ReplyCallback(), changed, false));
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
    askForOverview();
}

void NetworkMapEditor::onSelectionChanged() {
    bool any = mapDrawer && !mapDrawer->viewState().getSelection().empty();
    if (tools)
        tools->showSelection(any);
    selectionChange->fire();
}

void NetworkMapEditor::onMapSettingsChanged() {
    NetworkMap* shown = mapDrawer ? mapDrawer->mirrors().getMap() : nullptr;
    if (!shown)
        return;
    if (!lockRequest) {
        lockShown = shown->locked;
        showLocked();
    }
    title = shown->name;
}

// ---- Lock, layer and state ----

void NetworkMapEditor::showLocked() {
    if (tools)
        tools->showLocked(lockShown);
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
    stateTimer.start(mapStateDelay, [this] {
        RefPtr<NetworkMapEditor> hold(this);
        callState();
    });
}

void NetworkMapEditor::loadState(const Message& state) {
    if (!mapDrawer)
        return;
    RefPtr<NetworkMapEditor> hold(this);
    if (state.find("zoomLevel"))
        viewport.loadZoom(int(state.getU32("zoomLevel", 100)));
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
    state.setU32("zoomLevel", uint32_t(viewport.zoomChoice()));
    state.setU32("layer", uint32_t(mapDrawer->getLayer()));
}

// ---- modes ----

NetworkMapEditor::Mode NetworkMapEditor::mode() const {
    return canvasPart->mode();
}

void NetworkMapEditor::showMode(Mode mode) {
    if (tools)
        tools->showMode(canvasPart->mode(), false);
    canvasPart->changeMode(mode);
    if (tools)
        tools->showMode(canvasPart->mode(), true);
    canvasPart->updateCursor();
}

void NetworkMapEditor::setMode(Mode mode) {
    if (isBusy())
        return;
    showMode(mode);
}

void registerMapContents() {
    ContentTypeRegistry* registry = getContentTypeRegistry();
    // A map is a list of map elements: its content is the map's editor.
    if (!registry->isRegistered("Network Map Element"))
        registry->registerType("Network Map Element", &createMapEditor, true);
}
