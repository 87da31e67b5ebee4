#pragma once
// The map editor's menus. The context menu: built for the selection when it
// opens (adding at the point on an empty spot; Settings, Appearance, the
// device's Tools, Reprobe, Ack, Unack, Upgrade and Force Upgrade, Open
// Separately, Notes, Remove, Select Adjacent and Torch for what is
// selected), then the choice run. The Add menu (the add modes) and the Tools
// menu (Layout, Export), which open below their toolbar buttons. It reaches
// the editor through its context alone (client/maps/mapeditorcontext.h).

#include "base/geometry.h"
#include "client/framework/versionchoices.h"
#include "client/maps/mapeditorservices.h"
#include "client/maps/networkmapeditor.h"
#include "core/refcounted.h"
#include "core/refptr.h"
#include "core/vector.h"

#include <stdint.h>

class Bitmap;
class ClientSession;
class Device;
class IBase;
class IMenu;
class MapEditorContext;
class MenuChoice;
class NetMapDrawer;

// What the Add menu and the context menu's Add entries offer, in their
// order: the item placed where the context menu opened (none: a link or
// dependency, drawn in its mode), the mode that adds it, the context
// menu's command, the name ("Add <name>" there), the Add menu's picture,
// the layer it is offered on and the service it needs (none: always there).
struct MapAddition {
    enum class Layer { both, links, dependencies };
    bool placed;
    MapItemType item;
    NetworkMapEditor::Mode mode;
    int command;
    const char* name;
    int picture;
    Layer layer;
    bool needsService;
    MapEditorServices::Service service;

    bool offeredOn(MapLayer shown) const;
    bool offered() const { return !needsService || mapEditorOffers(service); }
};
extern const MapAddition mapAdditions[6];

class MapEditorContextMenu : public RefCounted {
public:
    // Its commands; the Tools entries are the ids of tools, the Upgrade and
    // Force Upgrade entries the positions (from 1) of the versions they
    // offer.
    enum : int {
        menuUpgrade = -1,
        menuAppearance = -2,
        menuTools = -3,
        menuRemove = -4,
        menuAddDevice = -5,
        menuAddNetwork = -6,
        menuAddSubmap = -7,
        menuAddStatic = -8,
        menuAddLink = -9,
        menuAddDependency = -10,
        menuSelectAdjacent = -12,
        menuTorch = -13,
        menuForceUpgrade = -14,
        menuNotes = -20,
        menuSettings = -21,
        menuReprobe = -22,
        menuAck = -23,
        menuUnack = -24,
        menuOpenSeparately = -25,
    };

    MapEditorContextMenu(MapEditorContext* context, ClientSession* session);

    // The entries for the selection, then the choice.
    RefPtr<IMenu> build();
    void run(const MenuChoice& choice);
    // Opens at the client point; from the keyboard at the first selected
    // element (or the view's middle).
    void open(const Point& client);
    void openAtSelection();
    // The Add and Tools menus at the screen point.
    void openAddMenu(const Point& screen);
    void openToolsMenu(const Point& screen);
    // The editor goes: the menu reaches nothing.
    void forgetEditor();

    // An entry with its picture (none for 0), enabled or not: the editor's
    // Add and Tools menus take the same form.
    static void addEntry(IMenu* menu, int id, const char* text, int picture, bool enabled);
    static Bitmap* picture(int id);

private:
    void onChoice(MenuChoice* event);
    void onAddChoice(MenuChoice* event);
    void onToolsChoice(MenuChoice* event);
    // The submenus of the last menu and the versions they offered.
    void dropSubmenus();
    // The editor's drawer while it is there.
    NetMapDrawer* drawer() const;
    Device* selectedDevice();
    void sendDeviceCommand(uint32_t command);
    void openSettingsOf(bool appearance);
    void openNotes();
    void selectAdjacent();
    void add(const MapAddition& addition);

    MapEditorContext* context;
    RefPtr<ClientSession> session;
    Point menuPoint;
    RefPtr<IMenu> toolsMenu;
    RefPtr<IMenu> upgradeMenu;
    RefPtr<IMenu> forceUpgradeMenu;
    // The versions the two upgrade submenus offer, each verID once.
    vector<VersionChoice> upgradeChoices;
    RefPtr<IBase> popupHandle;
    // The Add or Tools menu while it is open.
    RefPtr<IBase> barMenuHandle;
};
