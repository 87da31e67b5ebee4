// The map editor's context menu and its commands.

#include "gui/win32.h"

#include "client/maps/mapeditorcontextmenu.h"

#include "base/enum.h"
#include "base/functionlistener.h"
#include "client/framework/deviceactions.h"
#include "client/framework/devicelookup.h"
#include "client/framework/exportformat.h"
#include "client/framework/notespanel.h"
#include "client/framework/objectopener.h"
#include "client/framework/panelwindow.h"
#include "client/framework/sessionopener.h"
#include "client/maps/linkview.h"
#include "client/maps/mapeditorcontext.h"
#include "client/maps/mapeditorservices.h"
#include "client/maps/mapedits.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "client/maps/nodeview.h"
#include "client/session/clientsession.h"
#include "common/amirror.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/enummenu.h"
#include "gui/mainwindow.h"
#include "gui/menu.h"
#include "gui/resourcecache.h"
#include "gui/window.h"

namespace {

using Editor = NetworkMapEditor;
using Menu = MapEditorContextMenu;
using Layer = MapAddition::Layer;
using Services = MapEditorServices;

}  // namespace

const MapAddition mapAdditions[6] = {
    {true, MapItemType::device, Editor::modeAddDevice, Menu::menuAddDevice, "Device", 2054, Layer::both, true,
     Services::addDevice},
    {true, MapItemType::network, Editor::modeAddNetwork, Menu::menuAddNetwork, "Network", 2053, Layer::links, true,
     Services::addNetwork},
    {true, MapItemType::submap, Editor::modeAddSubmap, Menu::menuAddSubmap, "Submap", 2055, Layer::links, true,
     Services::addSubmap},
    {true, MapItemType::staticItem, Editor::modeAddStatic, Menu::menuAddStatic, "Static", 2060, Layer::links, false,
     Services::addDevice},
    {false, MapItemType::device, Editor::modeAddLink, Menu::menuAddLink, "Link", 2051, Layer::links, true,
     Services::addLink},
    {false, MapItemType::device, Editor::modeAddDependency, Menu::menuAddDependency, "Dependency", 2052,
     Layer::dependencies, false, Services::addDevice},
};

bool MapAddition::offeredOn(MapLayer shown) const {
    if (layer == Layer::both)
        return true;
    return (layer == Layer::links) == (shown == MapLayer::links);
}

MapEditorContextMenu::MapEditorContextMenu(MapEditorContext* context, ClientSession* session)
    : context(context), session(session) {}

void MapEditorContextMenu::dropSubmenus() {
    toolsMenu = nullptr;
    upgradeMenu = nullptr;
    forceUpgradeMenu = nullptr;
    upgradeChoices.clear();
}

void MapEditorContextMenu::forgetEditor() {
    popupHandle = nullptr;
    barMenuHandle = nullptr;
    dropSubmenus();
    session = nullptr;
    context = nullptr;
}

Bitmap* MapEditorContextMenu::picture(int id) {
    return getResourceCache()->getMenuBitmap(id);
}

void MapEditorContextMenu::addEntry(IMenu* menu, int id, const char* text, int bitmap, bool enabled) {
    if (bitmap)
        menu->addBitmapItem(id, text, picture(bitmap));
    else
        menu->addItem(id, text, false);
    if (!enabled)
        menu->enableItem(id, false);
}

NetMapDrawer* MapEditorContextMenu::drawer() const {
    return context ? context->canvasDrawer() : nullptr;
}

void MapEditorContextMenu::sendDeviceCommand(uint32_t command) {
    if (Device* device = selectedDevice())
        mapedits::sendDeviceCommand(drawer(), device, command);
}

Device* MapEditorContextMenu::selectedDevice() {
    if (!drawer())
        return nullptr;
    const vector<RefPtr<MapElementView>>& selection = drawer()->viewState().getSelection();
    if (selection.empty() || !selection[0]->asNode() || selection[0]->getElement()->itemType != MapItemType::device)
        return nullptr;
    AMirror* devices = drawer()->mirrors().deviceMirror();
    return devices ? static_cast<Device*>(devices->find(selection[0]->getElement()->itemID)) : nullptr;
}

RefPtr<IMenu> MapEditorContextMenu::build() {
    RefPtr<IMenu> menu = createPopupMenu();
    if (!drawer())
        return menu;
    dropSubmenus();
    const vector<RefPtr<MapElementView>>& selection = drawer()->viewState().getSelection();
    MapLayer layer = drawer()->getLayer();
    if (selection.empty()) {
        for (const MapAddition& addition : mapAdditions)
            if (addition.offeredOn(layer))
                addEntry(menu, addition.command, (string("Add ") + addition.name).c_str(), 2003, addition.offered());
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
        menu->addSubmenu(menuTools, "Tools", toolsMenu, picture(2118));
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
            AMirror* devices = drawer()->mirrors().deviceMirror();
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

void MapEditorContextMenu::open(const Point& client) {
    IWindow* canvas = context ? context->canvasWindow() : nullptr;
    if (!canvas || context->isBusy())
        return;
    menuPoint = client;
    RefPtr<IMenu> menu = build();
    popupHandle =
        showPopupMenu(menu, listenerOf(this, &MapEditorContextMenu::onChoice), canvas->clientToScreen(client), 0);
}

void MapEditorContextMenu::openAtSelection() {
    if (!context || context->isBusy())
        return;
    Rect visible = context->visibleArea();
    Point at(visible.width() / 2, visible.height() / 2);
    if (!drawer()->viewState().getSelection().empty()) {
        MapElementView* first = drawer()->viewState().getSelection()[0];
        // Out of view it may not be prepared at this zoom yet.
        first->prepare();
        Rect bounds = first->getBounds();
        Point scroll = drawer()->viewState().getScroll();
        at = Point((bounds.left + bounds.right) / 2 - scroll.x, (bounds.top + bounds.bottom) / 2 - scroll.y);
    }
    open(at);
}

void MapEditorContextMenu::onChoice(MenuChoice* event) {
    RefPtr<MapEditorContextMenu> hold(this);
    run(*event);
    dropSubmenus();
}

void MapEditorContextMenu::run(const MenuChoice& choice) {
    int id = choice.getId();
    if (id == 0 || !context || context->isBusy())
        return;
    RefPtr<IBase> hold(context->self());
    int command = choice.getCommand();
    const vector<RefPtr<MapElementView>>& selection = drawer()->viewState().getSelection();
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
    for (const MapAddition& addition : mapAdditions)
        if (addition.command == id) {
            add(addition);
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
        sendDeviceCommand(mapedits::commandReprobe);
        break;
    case menuAck:
        sendDeviceCommand(mapedits::commandAck);
        break;
    case menuUnack:
        sendDeviceCommand(mapedits::commandUnack);
        break;
    case menuOpenSeparately: {
        if (selection.empty() || !selection[0]->asNode())
            break;
        uint32_t submap = selection[0]->getElement()->itemID;
        AMirror* maps = drawer()->mirrors().mapMirror();
        if (maps && maps->find(submap))
            openPanelWindow(session, session->windowSettings(), getMainWindow(), submap);
        break;
    }
    case menuRemove:
        context->runCommand(NetworkMapEditor::itemRemove);
        break;
    case menuSelectAdjacent:
        selectAdjacent();
        break;
    case menuTorch: {
        LinkView* link = selection.size() == 1 ? selection[0]->asLink() : nullptr;
        AMirror* devices = drawer()->mirrors().deviceMirror();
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

void MapEditorContextMenu::add(const MapAddition& addition) {
    if (addition.placed)
        context->addAt(context->viewPoint(menuPoint), addition.item);
    else
        context->runCommand(addition.mode);
}

void MapEditorContextMenu::openSettingsOf(bool appearance) {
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
    AMirror* elements = drawer()->mirrors().elementMirror();
    Kind devices{appearance ? elements : getMirror<Device>(registry), {}};
    Kind networks{appearance ? elements : getMirror<Network>(registry), {}};
    Kind submaps{appearance ? elements : getMirror<NetworkMap>(registry), {}};
    Kind statics{elements, {}};
    Kind links{appearance ? elements : getMirror<Link>(registry), {}};
    for (const RefPtr<MapElementView>& view : drawer()->viewState().getSelection()) {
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
            opener->openByIds(kind->mirror, kind->ids, context->canvasWindow());
}

void MapEditorContextMenu::openNotes() {
    const vector<RefPtr<MapElementView>>& selection = drawer()->viewState().getSelection();
    MirrorRegistry* registry = session ? session->registry() : nullptr;
    if (selection.empty() || !registry)
        return;
    NetworkMapElement* element = selection[0]->getElement();
    BaseObject* object = nullptr;
    if (selection[0]->asLink()) {
        AMirror* links = getMirror<Link>(registry);
        object = links ? links->find(element->linkID) : nullptr;
    } else if (selection[0]->asNode()) {
        AMirror* mirror = nullptr;
        switch (MapItemType(element->itemType)) {
        case MapItemType::device: mirror = getMirror<Device>(registry); break;
        case MapItemType::network: mirror = getMirror<Network>(registry); break;
        case MapItemType::submap: mirror = getMirror<NetworkMap>(registry); break;
        default: break;
        }
        object = mirror ? mirror->find(element->itemID) : nullptr;
    }
    if (object)
        openNotesWindow(session->windowSettings(), getMainWindow(), session, object);
}

void MapEditorContextMenu::selectAdjacent() {
    const vector<RefPtr<MapElementView>>& selection = drawer()->viewState().getSelection();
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
    drawer()->viewState().setSelection(chosen);
    drawer()->invalidateAll();
}

// ---- the Add and Tools menus ----

void MapEditorContextMenu::openAddMenu(const Point& screen) {
    if (!context || context->isBusy())
        return;
    RefPtr<IMenu> menu = createPopupMenu();
    for (const MapAddition& addition : mapAdditions)
        if (addition.offeredOn(drawer()->getLayer()))
            addEntry(menu, addition.mode, addition.name, addition.picture, addition.offered());
    barMenuHandle = showPopupMenu(menu, listenerOf(this, &MapEditorContextMenu::onAddChoice), screen, 0);
}

void MapEditorContextMenu::onAddChoice(MenuChoice* event) {
    int id = event->getId();
    if (context && id >= int(NetworkMapEditor::modeAddDevice) && id <= int(NetworkMapEditor::modeAddDependency))
        context->runCommand(id);
}

void MapEditorContextMenu::openToolsMenu(const Point& screen) {
    if (!context || context->isBusy())
        return;
    RefPtr<IMenu> menu = createPopupMenu();
    addEntry(menu, NetworkMapEditor::itemLayout, "Layout", 0, mapEditorOffers(MapEditorServices::layout));
    RefPtr<IMenu> formats = createPopupMenu();
    for (int code = exportBmp; code <= exportSvg; ++code)
        if (const ExportFormat* format = findExportFormat(code))
            formats->addItem(NetworkMapEditor::menuExportBase + code, format->extension, false);
    menu->addSubmenu(NetworkMapEditor::menuExportBase, "Export", formats, nullptr);
    barMenuHandle = showPopupMenu(menu, listenerOf(this, &MapEditorContextMenu::onToolsChoice), screen, 0);
}

void MapEditorContextMenu::onToolsChoice(MenuChoice* event) {
    if (!context)
        return;
    int id = event->getId();
    if (id == NetworkMapEditor::itemLayout)
        context->runCommand(id);
    else if (findExportFormat(id - NetworkMapEditor::menuExportBase))
        context->exportMapAs(id - NetworkMapEditor::menuExportBase);
}
