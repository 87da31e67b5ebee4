#include "gui/win32.h"

#include "client/framework/devicemenu.h"

#include "base/enum.h"
#include "client/framework/deviceactions.h"
#include "client/framework/devicelookup.h"
#include "client/framework/objectopener.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "common/amirror.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "gui/enummenu.h"
#include "gui/menu.h"
#include "gui/resourcecache.h"

DeviceMenu::DeviceMenu(ClientSession* session, const Commands& commands) : session(session), commands(commands) {}

DeviceMenu::~DeviceMenu() = default;

RefPtr<Device> DeviceMenu::findDevice(const DeviceTarget& target) const {
    if (!target.byId)
        return target.value ? findDeviceByAddress(session.get(), target.value) : nullptr;
    AMirror* devices = session ? getMirror<Device>(session->registry()) : nullptr;
    if (!devices || target.value == BaseObject::noId)
        return nullptr;
    return static_cast<Device*>(devices->find(target.value));
}

bool DeviceMenu::addDeviceItems(IMenu* menu, const DeviceTarget& target) {
    if (target.value == (target.byId ? BaseObject::noId : 0))
        return false;
    ResourceCache* pictures = getResourceCache();
    if (findDevice(target)) {
        menu->addBitmapItem(commands.deviceSettings, "Device Settings", pictures->getMenuBitmap(2014));
        menu->addItem(commands.showOnMap, "Show On Map", false);
        return true;
    }
    if (target.byId)
        return false;
    menu->addBitmapItem(commands.addDevice, "Add Device", pictures->getMenuBitmap(2003));
    return true;
}

void DeviceMenu::addTools(IMenu* menu, Device* device) {
    RefPtr<IEnum> tools = getToolsForDevice(session.get(), device);
    toolsMenu = tools ? createEnumMenu(tools) : createPopupMenu();
    menu->addSubmenu(commands.tools, "Tools", toolsMenu, getResourceCache()->getMenuBitmap(2118));
}

bool DeviceMenu::isTool(int command) const {
    return toolsMenu && command > 0 && toolsMenu->hasCommand(command);
}

bool DeviceMenu::run(const MenuChoice& choice, const DeviceTarget& target, IBase* parent, const ToolRunArgs& args) {
    int id = choice.getId();
    if (id == 0)
        return false;
    SessionWindows* windows = session ? session->windows() : nullptr;
    DeviceActions* actions = windows ? windows->deviceActions() : nullptr;
    if (isTool(choice.getCommand())) {
        // An address no device has runs the tool for an unsaved device
        // holding only that address; nothing is added to the server.
        RefPtr<Device> device =
            target.byId ? findDevice(target) : findOrMakeDeviceByAddress(session.get(), target.value);
        if (actions && device)
            actions->runTool(session.get(), device, uint32_t(id), ToolRunArgs(args).over(parent));
        return true;
    }
    if (id == commands.addDevice) {
        if (actions && !target.byId)
            actions->addDevice(session.get(), target.value, parent);
        return true;
    }
    if (id != commands.deviceSettings && id != commands.showOnMap)
        return id == commands.tools;
    RefPtr<Device> device = findDevice(target);
    if (!device)
        return true;
    if (id == commands.showOnMap) {
        if (actions)
            actions->showDeviceOnMap(session.get(), device->id);
        return true;
    }
    ObjectOpener* opener = getObjectOpener(session.get());
    AMirror* devices = session ? getMirror<Device>(session->registry()) : nullptr;
    if (opener && devices)
        opener->openById(devices, device->id, parent);
    return true;
}
