// The map editor's commands: the toolbar's items (its Add and Tools menus
// are in mapeditorcontextmenu.h), Remove, Copy, Paste, Lock, Settings,
// Discover, Find, the exports, select-and-show and the element tooltips.

#include "gui/win32.h"

#include "client/maps/networkmapeditor.h"


#include "base/enum.h"
#include "base/functionlistener.h"
#include "base/log.h"
#include "base/membercallback.h"
#include "client/framework/clipboard.h"
#include "client/framework/deviceactions.h"
#include "client/framework/devicelookup.h"
#include "client/framework/dockarea.h"
#include "client/framework/exportformat.h"
#include "client/maps/mapeditorcontextmenu.h"
#include "client/maps/mapeditorfind.h"
#include "client/maps/mapeditortoolbar.h"
#include "client/framework/notespanel.h"
#include "client/framework/objectopener.h"
#include "client/framework/panelwindow.h"
#include "client/framework/sessionopener.h"
#include "client/framework/templatepopup.h"
#include "client/maps/dependencyview.h"
#include "client/maps/linkview.h"
#include "client/maps/mapedits.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/nodeview.h"
#include "client/session/clientsession.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/config.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "common/templatecontext.h"
#include "gui/displaytext.h"
#include "gui/drawingobjects.h"
#include "gui/enummenu.h"
#include "gui/interfacenumbers.h"
#include "gui/mainwindow.h"
#include "gui/menu.h"
#include "gui/messagebox.h"
#include "gui/panes.h"
#include "gui/resourcecache.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

// ---- the toolbar ----

void NetworkMapEditor::clickItem(int item, const Point& screen) {
    RefPtr<NetworkMapEditor> hold(this);
    if (item == itemAdd)
        menu->openAddMenu(screen);
    else if (item == itemTools)
        menu->openToolsMenu(screen);
    else
        runCommand(item);
}

void NetworkMapEditor::runCommand(int item) {
    if (isBusy())
        return;
    RefPtr<NetworkMapEditor> hold(this);
    auto below = [this](int id) { return tools ? tools->below(id) : Point(); };
    switch (item) {
    case itemAdd:
        menu->openAddMenu(below(itemAdd));
        break;
    case itemRemove:
        removeSelection();
        break;
    case itemCopy:
        copySelection();
        break;
    case itemPaste:
        pasteClipboard();
        break;
    case itemLock:
        toggleLock();
        break;
    case itemSettings:
        openMapSettings();
        break;
    case itemDiscover:
        openDiscovery(false);
        break;
    case itemTools:
        menu->openToolsMenu(below(itemTools));
        break;
    case itemLayout:
        openLayout(false);
        break;
    case itemFind:
        finding->toggle();
        break;
    case modeGrab:
    case modeSelect:
    case modeAddDevice:
    case modeAddNetwork:
    case modeAddSubmap:
    case modeAddStatic:
    case modeAddLink:
    case modeAddDependency:
    case modeAlignInLine:
    case modeAlignInArc:
        setMode(Mode(item));
        break;
    default:
        break;
    }
}

// ---- Remove, Copy, Paste, Lock ----

void NetworkMapEditor::removeSelection() {
    if (!isBusy())
        mapedits::removeSelection(mapDrawer, window());
}

void NetworkMapEditor::copySelection() {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    if (!isBusy() && registry)
        mapedits::copySelection(mapDrawer, registry->rootView());
}

void NetworkMapEditor::pasteClipboard() {
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    updatePaste();
    if (isBusy() || !pasteAllowed || !registry)
        return;
    mapedits::paste(mapDrawer, registry->rootView(), getClipboard()->getText());
}

void NetworkMapEditor::onClipboardChange(IEvent*) {
    updatePaste();
}

void NetworkMapEditor::updatePaste() {
    pasteAllowed = !isBusy() && mapedits::canPaste(getClipboardTypeWatcher()->getTypeName());
    if (tools)
        tools->showPaste(pasteAllowed);
}

void NetworkMapEditor::toggleLock() {
    if (isBusy() || !mapDrawer->mirrors().getMap())
        return;
    // From what the button shows: a second press before the server's
    // answer undoes the first.
    lockShown = !lockShown;
    showLocked();
    NetworkMapEditor* self = this;
    lockRequest = mapedits::sendLock(mapDrawer, lockShown, [self](bool taken, const string& error) {
        RefPtr<NetworkMapEditor> hold(self);
        RefPtr<Request> done = std::move(self->lockRequest);
        NetworkMap* shown = self->mapDrawer ? self->mapDrawer->mirrors().getMap() : nullptr;
        if (taken || !shown)
            return;
        self->lockShown = shown->locked;
        self->showLocked();
        if (!error.empty())
            self->showError("Error", error);
    });
}

// ---- Settings, Discover, Layout ----

void NetworkMapEditor::openMapSettings() {
    NetworkMap* shown = mapDrawer ? mapDrawer->mirrors().getMap() : nullptr;
    AMirror* maps = mapDrawer ? mapDrawer->mirrors().mapMirror() : nullptr;
    ObjectOpener* opener = session ? getObjectOpener(session) : nullptr;
    if (isBusy() || !shown || !maps || !opener)
        return;
    // The settings window works on a copy; applying it sends the change.
    RefPtr<BaseObject> copy = maps->createObject();
    maps->copyObject(copy, shown);
    opener->openObject(maps, copy, canvas);
}

void NetworkMapEditor::openDiscovery(bool firstConnection) {
    NetworkMap* shown = mapDrawer ? mapDrawer->mirrors().getMap() : nullptr;
    if (isBusy() || !shown || !mapEditorOffers(MapEditorServices::discover))
        return;
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (windows && windows->activate("discover dialog", int(shown->id), true))
        return;
    IBase* dialog = getMapEditorServices()->openDiscoverDialog(session, this, shown, firstConnection);
    companions.track(session, dialog, "discover dialog", int(shown->id));
}

void NetworkMapEditor::openLayout(bool startNow) {
    NetworkMap* shown = mapDrawer ? mapDrawer->mirrors().getMap() : nullptr;
    if (isBusy() || !shown || !mapEditorOffers(MapEditorServices::layout))
        return;
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    // One dialog per map.
    if (windows && windows->activate("layout dialog", int(shown->id), !startNow))
        return;
    IBase* dialog = getMapEditorServices()->openLayoutDialog(session, this, shown, startNow);
    companions.track(session, dialog, "layout dialog", int(shown->id));
}

void NetworkMapEditor::showError(const string& caption, const string& text) {
    showMessageBox(window(), caption, text, nullptr);
}

// ---- exports ----

void NetworkMapEditor::exportMapAs(int format) {
    if (isBusy())
        return;
    Point size = mapDrawer->contentSize();
    mapDrawer->exportAs(format, title, Point(size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1));
}

bool NetworkMapEditor::exportMap(int format, const string& path) {
    if (isBusy())
        return false;
    Point size = mapDrawer->contentSize();
    return mapDrawer->exportTo(format, path, Point(size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1));
}

// ---- select and show ----

void NetworkMapEditor::selectAndShow(uint32_t elementId) {
    if (!mapDrawer)
        return;
    if (isBusy()) {
        pendingSelect = elementId;
        return;
    }
    NodeView* node = mapDrawer->findNode(elementId);
    if (!node)
        return;
    mapDrawer->viewState().setSelection(vector<MapElementView*>({node}));
    scrollToView(node);
}

// ---- tooltips ----

string NetworkMapEditor::tooltipText(MapElementView* view) {
    if (!view || !mapDrawer)
        return string();
    Config* config = mapDrawer->mirrors().config();
    TemplateContext* templates = mapDrawer->templates();
    NetworkMapElement* element = view->getElement();
    if (DependencyView* arrow = view->asDependency()) {
        Device* dependent = arrow->to ? arrow->to->device.get() : nullptr;
        Device* parent = arrow->from ? arrow->from->device.get() : nullptr;
        if (!dependent || !parent)
            return string();
        return isolatedName(dependent->name) + " depends on " + isolatedName(parent->name);
    }
    if (LinkView* link = view->asLink()) {
        Link* object = link->link;
        if (!object || !templates)
            return string();
        if (object->masteringType == LinkMasteringType::snmp && link->snmpInterface)
            return templates->snmpInterfaces()->substitute(config->mapLinkTooltip,
                                                           TemplateSubject(link->snmpInterface.get()));
        if (object->masteringType == LinkMasteringType::zorvanix && link->zorvanixInterface)
            return templates->routerInterfaces()->substitute(config->mapLinkTooltip,
                                                             TemplateSubject(link->zorvanixInterface.get()));
        return string();
    }
    switch (MapItemType(element->itemType)) {
    case MapItemType::device: {
        BaseObject* device = mapDrawer->mirrors().deviceMirror() ? mapDrawer->mirrors().deviceMirror()->find(element->itemID) : nullptr;
        if (!device || !templates)
            return string();
        return templates->devicesWithType()->substitute(config->mapDeviceTooltip, TemplateSubject(device));
    }
    case MapItemType::network: {
        BaseObject* network =
            mapDrawer->mirrors().networkMirror() ? mapDrawer->mirrors().networkMirror()->find(element->itemID) : nullptr;
        if (!network || !templates)
            return string();
        return templates->networks()->substitute(config->mapNetworkTooltip, TemplateSubject(network));
    }
    case MapItemType::submap: {
        BaseObject* submap = mapDrawer->mirrors().mapMirror() ? mapDrawer->mirrors().mapMirror()->find(element->itemID) : nullptr;
        if (!submap || !templates)
            return string();
        return templates->netMaps()->substitute(config->mapSubmapTooltip, TemplateSubject(submap));
    }
    case MapItemType::staticItem:
        return "Static " + element->name;
    default:
        return string();
    }
}

RefPtr<IWindow> NetworkMapEditor::createTooltipAt(const Point& client) {
    if (isBusy() || !session || !canvas || client.x < 0 || client.y < 0)
        return nullptr;
    Point at = viewPoint(client);
    Point extent = mapDrawer->getExtent();
    if (at.x >= extent.x || at.y >= extent.y)
        return nullptr;
    MapElementView* view = mapDrawer->hitTest(at);
    string text = tooltipText(view);
    if (text.empty())
        return nullptr;
    NetworkMapElement* element = view->getElement();
    uint32_t deviceId = BaseObject::noId;
    uint32_t linkId = BaseObject::noId;
    RefPtr<BaseObject> shown;
    if (LinkView* link = view->asLink()) {
        if (link->link) {
            deviceId = link->link->masterDevice;
            linkId = link->link->id;
        }
    } else if (NodeView* node = view->asNode()) {
        if (element->itemType == MapItemType::device && node->device)
            deviceId = node->device->id;
    }
    tooltipPopup = new TemplatePopup(session, canvas, text, deviceId, linkId);
    IWindow* popupWindow = queryInterface<IWindow>(tooltipPopup);
    MapEditorServices* services = getMapEditorServices();
    if (LinkView* link = view->asLink()) {
        if (link->link && link->link->history && mapEditorOffers(MapEditorServices::historyCharts))
            if (RefPtr<IBase> chart = services->createLinkChart(session, popupWindow, link->link))
                tooltipPopup->setBody(chart);
    } else if (NodeView* node = view->asNode()) {
        bool device = element->itemType == MapItemType::device && node->device;
        if (device && mapEditorOffers(MapEditorServices::historyCharts)) {
            if (RefPtr<IBase> chart = services->createDeviceChart(session, popupWindow, node->device))
                tooltipPopup->setBody(chart);
        } else if (element->itemType == MapItemType::submap && node->submap && popupWindow) {
            // The submap itself, fitted into the tooltip.
            RefPtr<NetworkMapEditor> preview = make<NetworkMapEditor>(session, popupWindow, node->submap, true);
            tooltipPopup->setBody(preview);
        }
    }
    return popupWindow;
}
