// The map editor's commands: the toolbar's items and its Add and Tools
// menus, Remove, Copy, Paste, Lock, Settings, Discover, Find, the exports, the
// context menu with its device, link and note entries, select-and-show and
// the element tooltips.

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

namespace {

const char* const exportNames[] = {"bmp", "jpeg", "png", "pdf", "ps", "svg"};

Bitmap* menuPicture(int id) {
    return getResourceCache()->getMenuBitmap(id);
}

void addEntry(IMenu* menu, int id, const char* text, int bitmap, bool enabled) {
    if (bitmap)
        menu->addBitmapItem(id, text, menuPicture(bitmap));
    else
        menu->addItem(id, text, false);
    if (!enabled)
        menu->enableItem(id, false);
}

}  // namespace

// ---- the toolbar ----

void NetworkMapEditor::clickItem(int item, const Point& screen) {
    RefPtr<NetworkMapEditor> hold(this);
    if (item == itemAdd)
        showAddMenu(screen);
    else if (item == itemTools)
        showToolsMenu(screen);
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
        showAddMenu(below(itemAdd));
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
        showToolsMenu(below(itemTools));
        break;
    case itemLayout:
        openLayout(false);
        break;
    case itemFind:
        finding->toggle();
        break;
    case modeGrab:
    case modeSelect:
    case modeAlignInLine:
    case modeAlignInArc:
        setMode(Mode(item));
        break;
    default:
        break;
    }
}

void NetworkMapEditor::showAddMenu(const Point& screen) {
    if (isBusy())
        return;
    RefPtr<IMenu> menu = createPopupMenu();
    addEntry(menu, modeAddDevice, "Device", 2054, mapEditorOffers(MapEditorServices::addDevice));
    if (mapDrawer->getLayer() == MapLayer::links) {
        addEntry(menu, modeAddNetwork, "Network", 2053, mapEditorOffers(MapEditorServices::addNetwork));
        addEntry(menu, modeAddSubmap, "Submap", 2055, mapEditorOffers(MapEditorServices::addSubmap));
        addEntry(menu, modeAddStatic, "Static", 2060, true);
        addEntry(menu, modeAddLink, "Link", 2051, mapEditorOffers(MapEditorServices::addLink));
    } else {
        addEntry(menu, modeAddDependency, "Dependency", 2052, true);
    }
    popupHandle = showPopupMenu(
        menu, listenerOf(this, &NetworkMapEditor::onAddMenuChoice),
        screen, 0);
}

void NetworkMapEditor::onAddMenuChoice(MenuChoice* event) {
    int id = event->getId();
    if (id >= int(modeAddDevice) && id <= int(modeAddDependency))
        setMode(Mode(id));
}

void NetworkMapEditor::showToolsMenu(const Point& screen) {
    if (isBusy())
        return;
    RefPtr<IMenu> menu = createPopupMenu();
    addEntry(menu, itemLayout, "Layout", 0, mapEditorOffers(MapEditorServices::layout));
    RefPtr<IMenu> formats = createPopupMenu();
    for (int format = 1; format <= 6; ++format)
        formats->addItem(menuExportBase + format, exportNames[format - 1], false);
    menu->addSubmenu(menuExportBase, "Export", formats, nullptr);
    popupHandle = showPopupMenu(
        menu, listenerOf(this, &NetworkMapEditor::onToolsMenuChoice),
        screen, 0);
}

void NetworkMapEditor::onToolsMenuChoice(MenuChoice* event) {
    int id = event->getId();
    if (id == itemLayout)
        openLayout(false);
    else if (id > menuExportBase && id <= menuExportBase + 6)
        exportMapAs(id - menuExportBase);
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
    if (isBusy() || !mapDrawer->getMap())
        return;
    // From what the button shows: a second press before the server's
    // answer undoes the first.
    lockShown = !lockShown;
    showLocked();
    NetworkMapEditor* self = this;
    lockRequest = mapedits::sendLock(mapDrawer, lockShown, [self](bool taken, const string& error) {
        RefPtr<NetworkMapEditor> hold(self);
        RefPtr<RefCounted> done = std::move(self->lockRequest);
        NetworkMap* shown = self->mapDrawer ? self->mapDrawer->getMap() : nullptr;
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
    NetworkMap* shown = mapDrawer ? mapDrawer->getMap() : nullptr;
    AMirror* maps = mapDrawer ? mapDrawer->mapMirror() : nullptr;
    ObjectOpener* opener = session ? getObjectOpener(session) : nullptr;
    if (isBusy() || !shown || !maps || !opener)
        return;
    // The settings window works on a copy; applying it sends the change.
    RefPtr<BaseObject> copy = maps->createObject();
    maps->copyObject(copy, shown);
    opener->openObject(maps, copy, canvas);
}

void NetworkMapEditor::openDiscovery(bool firstConnection) {
    NetworkMap* shown = mapDrawer ? mapDrawer->getMap() : nullptr;
    if (isBusy() || !shown || !mapEditorOffers(MapEditorServices::discover))
        return;
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    if (windows && windows->activate("discover dialog", int(shown->id), true))
        return;
    IBase* dialog = getMapEditorServices()->openDiscoverDialog(session, this, shown, firstConnection);
    trackOpened(dialog, "discover dialog", int(shown->id));
}

void NetworkMapEditor::openLayout(bool startNow) {
    NetworkMap* shown = mapDrawer ? mapDrawer->getMap() : nullptr;
    if (isBusy() || !shown || !mapEditorOffers(MapEditorServices::layout))
        return;
    WindowSettings* windows = session ? session->windowSettings() : nullptr;
    // One dialog per map.
    if (windows && windows->activate("layout dialog", int(shown->id), !startNow))
        return;
    IBase* dialog = getMapEditorServices()->openLayoutDialog(session, this, shown, startNow);
    trackOpened(dialog, "layout dialog", int(shown->id));
}

void NetworkMapEditor::trackOpened(IBase* opening, const char* kind, int key) {
    if (!opening)
        return;
    RefPtr<IBase> window(opening);
    if (WindowSettings* windows = session ? session->windowSettings() : nullptr)
        windows->addWindow(opening, kind, key, 0);
    opened = window;
    for (size_t at = companions.size(); at-- > 0;) {
        IWindow* open = queryInterface<IWindow>(companions[at]);
        if (!open || !open->getHandle())
            companions.erase(companions.begin() + at);
    }
    companions.push_back(window);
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
    mapDrawer->setSelection(vector<MapElementView*>({node}));
    scrollToView(node);
}

// ---- tooltips ----

string NetworkMapEditor::tooltipText(MapElementView* view) {
    if (!view || !mapDrawer)
        return string();
    Config* config = mapDrawer->config();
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
        BaseObject* device = mapDrawer->deviceMirror() ? mapDrawer->deviceMirror()->find(element->itemID) : nullptr;
        if (!device || !templates)
            return string();
        return templates->devicesWithType()->substitute(config->mapDeviceTooltip, TemplateSubject(device));
    }
    case MapItemType::network: {
        BaseObject* network =
            mapDrawer->networkMirror() ? mapDrawer->networkMirror()->find(element->itemID) : nullptr;
        if (!network || !templates)
            return string();
        return templates->networks()->substitute(config->mapNetworkTooltip, TemplateSubject(network));
    }
    case MapItemType::submap: {
        BaseObject* submap = mapDrawer->mapMirror() ? mapDrawer->mapMirror()->find(element->itemID) : nullptr;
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

// ---- the context menu ----

Device* NetworkMapEditor::selectedDevice() {
    const vector<RefPtr<MapElementView>>& selection = mapDrawer->getSelection();
    if (selection.empty() || !selection[0]->asNode() || selection[0]->getElement()->itemType != MapItemType::device)
        return nullptr;
    AMirror* devices = mapDrawer->deviceMirror();
    return devices ? static_cast<Device*>(devices->find(selection[0]->getElement()->itemID)) : nullptr;
}

RefPtr<IMenu> NetworkMapEditor::buildContextMenu() {
    RefPtr<IMenu> menu = createPopupMenu();
    toolsMenu = nullptr;
    upgradeMenu = nullptr;
    forceUpgradeMenu = nullptr;
    upgradeChoices.clear();
    const vector<RefPtr<MapElementView>>& selection = mapDrawer->getSelection();
    MapLayer layer = mapDrawer->getLayer();
    if (selection.empty()) {
        addEntry(menu, menuAddDevice, "Add Device", 2003, mapEditorOffers(MapEditorServices::addDevice));
        if (layer == MapLayer::links) {
            addEntry(menu, menuAddNetwork, "Add Network", 2003, mapEditorOffers(MapEditorServices::addNetwork));
            addEntry(menu, menuAddSubmap, "Add Submap", 2003, mapEditorOffers(MapEditorServices::addSubmap));
            addEntry(menu, menuAddStatic, "Add Static", 2003, true);
            addEntry(menu, menuAddLink, "Add Link", 2003, mapEditorOffers(MapEditorServices::addLink));
        } else {
            addEntry(menu, menuAddDependency, "Add Dependency", 2003, true);
        }
        return menu;
    }
    MapElementView* only = selection.size() == 1 ? selection[0].get() : nullptr;
    NetworkMapElement* onlyElement = only ? only->getElement() : nullptr;
    if (!(only && only->asDependency())) {
        addEntry(menu, menuSettings, "Settings", 2014, true);
        addEntry(menu, menuAppearance, "Appearance", 0, true);
    }
    Device* device = only ? selectedDevice() : nullptr;
    if (device) {
        DeviceActions* actions = session && session->windows() ? session->windows()->deviceActions() : nullptr;
        RefPtr<IEnum> tools = getToolsForDevice(session, device);
        toolsMenu = tools ? createEnumMenu(tools) : createPopupMenu();
        menu->addSubmenu(menuTools, "Tools", toolsMenu, menuPicture(2118));
        if (!actions || toolsMenu->getCount() == 0)
            menu->enableItem(menuTools, false);
        addEntry(menu, menuReprobe, "Reprobe", 0, true);
        addEntry(menu, menuAck, "Ack", 0, true);
        addEntry(menu, menuUnack, "Unack", 0, true);
        if (device->zorvanix) {
            // The versions of the router's architecture, each verID once;
            // a choice is told from a tool by the submenu it came from.
            upgradeMenu = createPopupMenu();
            forceUpgradeMenu = createPopupMenu();
            AMirror* versions = session ? getMirror<Version>(session->registry()) : nullptr;
            upgradeChoices = versionChoices(versions ? versions->enumeration() : nullptr, device->zorArch);
            for (size_t index = 0; index < upgradeChoices.size(); ++index) {
                const char* name = upgradeChoices[index].name.c_str();
                upgradeMenu->addItem(int(index) + 1, name, false);
                forceUpgradeMenu->addItem(int(index) + 1, name, false);
            }
            bool upgrades = mapEditorOffers(MapEditorServices::upgrade);
            menu->addSubmenu(menuUpgrade, "Upgrade", upgradeMenu, nullptr);
            menu->addSubmenu(menuForceUpgrade, "Force Upgrade", forceUpgradeMenu, nullptr);
            if (!upgrades || upgradeMenu->getCount() == 0) {
                menu->enableItem(menuUpgrade, false);
                menu->enableItem(menuForceUpgrade, false);
            }
        }
    }
    if (only && only->asNode() && onlyElement->itemType == MapItemType::submap)
        addEntry(menu, menuOpenSeparately, "Open Separately", 0, true);
    if (only && (only->asLink() || (only->asNode() && onlyElement->itemType != MapItemType::staticItem)))
        addEntry(menu, menuNotes, "Notes", 2007, true);
    addEntry(menu, menuRemove, "Remove", 2004, true);
    if (layer == MapLayer::links) {
        if (selection.size() > 1 || (only && only->asNode()))
            addEntry(menu, menuSelectAdjacent, "Select Adjacent", 0, true);
        LinkView* link = only ? only->asLink() : nullptr;
        if (link && link->link && link->link->masteringType != LinkMasteringType::simple) {
            AMirror* devices = mapDrawer->deviceMirror();
            uint32_t master = link->link->masterDevice;
            Device* router = nullptr;
            for (NodeView* end : {link->from.get(), link->to.get()})
                if (!router && end && end->isDeviceItem() && end->getElement()->itemID == master)
                    router = devices ? static_cast<Device*>(devices->find(master)) : nullptr;
            if (router && router->zorvanix)
                addEntry(menu, menuTorch, "Torch", 2113, mapEditorOffers(MapEditorServices::trafficMonitor));
        }
    }
    return menu;
}

void NetworkMapEditor::openContextMenu(const Point& client) {
    if (isBusy() || !canvas)
        return;
    menuPoint = client;
    RefPtr<IMenu> menu = buildContextMenu();
    popupHandle = showPopupMenu(menu, listenerOf(this, &NetworkMapEditor::onContextMenuChoice),
                                canvas->clientToScreen(client), 0);
}

void NetworkMapEditor::postContextMenu() {
    if (isBusy())
        return;
    Point at(visibleSize.x / 2, visibleSize.y / 2);
    if (!mapDrawer->getSelection().empty()) {
        MapElementView* first = mapDrawer->getSelection()[0];
        // Out of view it may not be prepared at this zoom yet.
        first->prepare();
        Rect bounds = first->getBounds();
        Point scroll = mapDrawer->getScroll();
        at = Point((bounds.left + bounds.right) / 2 - scroll.x, (bounds.top + bounds.bottom) / 2 - scroll.y);
    }
    openContextMenu(at);
}

void NetworkMapEditor::onContextMenuChoice(MenuChoice* event) {
    RefPtr<NetworkMapEditor> hold(this);
    runMenuCommand(*event);
    toolsMenu = nullptr;
    upgradeMenu = nullptr;
    forceUpgradeMenu = nullptr;
    upgradeChoices.clear();
}

void NetworkMapEditor::runMenuCommand(const MenuChoice& choice) {
    int id = choice.getId();
    if (id == 0 || isBusy())
        return;
    RefPtr<NetworkMapEditor> hold(this);
    int command = choice.getCommand();
    const vector<RefPtr<MapElementView>>& selection = mapDrawer->getSelection();
    // The submenus of object ids first, each by its own command numbers.
    bool tool = toolsMenu && command > 0 && toolsMenu->hasCommand(command);
    bool upgrade = upgradeMenu && command > 0 && upgradeMenu->hasCommand(command);
    bool force = forceUpgradeMenu && command > 0 && forceUpgradeMenu->hasCommand(command);
    if (tool || upgrade || force) {
        RefPtr<Device> device = selectedDevice();
        if (!device)
            return;
        if (tool) {
            DeviceActions* actions = session->windows() ? session->windows()->deviceActions() : nullptr;
            if (actions)
                actions->runTool(session, device, uint32_t(id));
            return;
        }
        size_t index = size_t(id - 1);
        if (id > 0 && index < upgradeChoices.size() && mapEditorOffers(MapEditorServices::upgrade))
            getMapEditorServices()->upgradeDevice(session, device, upgradeChoices[index].verID, force);
        return;
    }
    switch (id) {
    case menuSettings:
        openSettingsOf(false);
        break;
    case menuAppearance:
        openSettingsOf(true);
        break;
    case menuReprobe:
    case menuAck:
    case menuUnack: {
        static const uint32_t commands[] = {mapedits::commandReprobe, mapedits::commandAck, mapedits::commandUnack};
        if (Device* device = selectedDevice())
            mapedits::sendDeviceCommand(mapDrawer, device, commands[menuReprobe - id]);
        break;
    }
    case menuOpenSeparately: {
        if (selection.empty() || !selection[0]->asNode())
            break;
        uint32_t submap = selection[0]->getElement()->itemID;
        AMirror* maps = mapDrawer->mapMirror();
        if (maps && maps->find(submap))
            openPanelWindow(session, session->windowSettings(), getMainWindow(), submap);
        break;
    }
    case menuRemove:
        removeSelection();
        break;
    case menuAddDevice:
        addAt(viewPoint(menuPoint), MapItemType::device);
        break;
    case menuAddNetwork:
        addAt(viewPoint(menuPoint), MapItemType::network);
        break;
    case menuAddSubmap:
        addAt(viewPoint(menuPoint), MapItemType::submap);
        break;
    case menuAddStatic:
        addAt(viewPoint(menuPoint), MapItemType::staticItem);
        break;
    case menuAddLink:
        setMode(modeAddLink);
        break;
    case menuAddDependency:
        setMode(modeAddDependency);
        break;
    case menuSelectAdjacent:
        selectAdjacent();
        break;
    case menuTorch: {
        LinkView* link = selection.size() == 1 ? selection[0]->asLink() : nullptr;
        AMirror* devices = mapDrawer->deviceMirror();
        Device* device =
            link && link->link && devices ? static_cast<Device*>(devices->find(link->link->masterDevice)) : nullptr;
        if (device && mapEditorOffers(MapEditorServices::trafficMonitor))
            getMapEditorServices()->openTrafficMonitor(session, device, link->link->masterInterface);
        break;
    }
    case menuNotes:
        openNotes();
        break;
    default:
        break;
    }
}

void NetworkMapEditor::openSettingsOf(bool appearance) {
    ObjectOpener* opener = session ? getObjectOpener(session) : nullptr;
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    if (!opener || !registry)
        return;
    // One editor per kind, with the ids in selection order: an item's object
    // (its element for the appearance, and always for a static item), a
    // link's object or element.
    struct Kind {
        AMirror* mirror;
        vector<uint32_t> ids;
    };
    AMirror* elements = mapDrawer->elementMirror();
    Kind devices{appearance ? elements : getMirror<Device>(registry), {}};
    Kind networks{appearance ? elements : getMirror<Network>(registry), {}};
    Kind submaps{appearance ? elements : getMirror<NetworkMap>(registry), {}};
    Kind statics{elements, {}};
    Kind links{appearance ? elements : getMirror<Link>(registry), {}};
    for (const RefPtr<MapElementView>& view : mapDrawer->getSelection()) {
        NetworkMapElement* element = view->getElement();
        uint32_t shown = appearance ? element->id : element->itemID;
        if (view->asLink()) {
            if (appearance)
                links.ids.push_back(element->id);
            else if (element->linkID != BaseObject::noId)
                links.ids.push_back(element->linkID);
        } else if (view->asNode()) {
            switch (MapItemType(element->itemType)) {
            case MapItemType::device: devices.ids.push_back(shown); break;
            case MapItemType::network: networks.ids.push_back(shown); break;
            case MapItemType::submap: submaps.ids.push_back(shown); break;
            case MapItemType::staticItem: statics.ids.push_back(element->id); break;
            default: break;
            }
        }
    }
    for (Kind* kind : {&devices, &networks, &submaps, &statics, &links})
        if (!kind->ids.empty() && kind->mirror)
            opener->openByIds(kind->mirror, kind->ids, canvas);
}

void NetworkMapEditor::openNotes() {
    const vector<RefPtr<MapElementView>>& selection = mapDrawer->getSelection();
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    if (selection.empty() || !registry)
        return;
    NetworkMapElement* element = selection[0]->getElement();
    BaseObject* object = nullptr;
    if (selection[0]->asLink()) {
        AMirror* links = getMirror<Link>(registry);
        object = links ? links->find(element->linkID) : nullptr;
    } else if (selection[0]->asNode()) {
        AMirror* mirrors[3] = {getMirror<Device>(registry), getMirror<Network>(registry),
                               getMirror<NetworkMap>(registry)};
        if (element->itemType <= uint32_t(MapItemType::submap) && mirrors[element->itemType])
            object = mirrors[element->itemType]->find(element->itemID);
    }
    if (object)
        openNotesWindow(session->windowSettings(), getMainWindow(), session, object);
}

void NetworkMapEditor::selectAdjacent() {
    const vector<RefPtr<MapElementView>>& selection = mapDrawer->getSelection();
    vector<MapElementView*> chosen;
    for (const RefPtr<MapElementView>& view : selection) {
        if (!view->asNode())
            return;
        chosen.push_back(view);
    }
    auto contains = [&chosen](MapElementView* view) {
        for (MapElementView* held : chosen)
            if (held == view)
                return true;
        return false;
    };
    size_t selected = chosen.size();
    for (size_t at = 0; at < selected; ++at) {
        NodeView* node = chosen[at]->asNode();
        for (LinkView* link : node->linkViews) {
            NodeView* other = link->from == node ? link->to.get() : link->from.get();
            if (other && !contains(other))
                chosen.push_back(other);
        }
    }
    mapDrawer->setSelection(chosen);
    mapDrawer->invalidateAll();
}
