#include "gui/win32.h"

#include "client/framework/objecttable.h"

#include "base/functionlistener.h"
#include "base/subscriptionlist.h"
#include "client/framework/devicemenu.h"
#include "client/framework/objecttabledrops.h"
#include "client/session/clientsession.h"
#include "client/session/droppedupload.h"
#include "common/devicetypes.h"
#include "gui/menu.h"
#include "gui/panes.h"
#include "gui/table.h"

#include <string.h>

// The devices a row stands for through its members: the device entries of
// a row's context menu, and files dropped on a row.

void ObjectTable::wireDevices() {
    deviceMenu = new DeviceMenu(session, DeviceMenu::Commands{commandAddDevice, commandDeviceSettings,
                                                              commandShowOnMap, commandTools});
    drops = new Drops(this);
    table->setDropHandler(drops.get());
    subscriptions->subscribe(table->getContextMenuEvent(), this, &ObjectTable::onDeviceMenu);
    subscriptions->subscribe(table->getMenuCommandEvent(), this, &ObjectTable::onDeviceCommand);
}

void ObjectTable::addAddressMember(size_t memberOffset) {
    members.push_back(Member{false, memberOffset});
}

void ObjectTable::addDeviceMember(size_t memberOffset) {
    members.push_back(Member{true, memberOffset});
}

bool ObjectTable::findRowTarget(BaseObject* object, int column, DeviceTarget& target) {
    if (!object || members.empty())
        return false;
    // With several members: the one whose column is nearest to the column
    // clicked (the first on a tie).
    const Member* chosen = &members[0];
    if (members.size() > 1) {
        int best = 1000;
        for (const Member& member : members) {
            for (const Column& entry : columns) {
                if (entry.renderer->getMemberOffset() != member.offset)
                    continue;
                int distance = int(entry.id) - 1 - column;
                distance = distance < 0 ? -distance : distance;
                if (distance < best) {
                    best = distance;
                    chosen = &member;
                }
            }
        }
    }
    target.byId = chosen->device;
    memcpy(&target.value, reinterpret_cast<const char*>(object) + chosen->offset, sizeof target.value);
    return true;
}

uint32_t ObjectTable::findRowDevice(BaseObject* object, int column) {
    DeviceTarget target{false, 0};
    if (!findRowTarget(object, column, target))
        return BaseObject::noId;
    if (target.byId)
        return target.value;
    RefPtr<Device> device = deviceMenu->findDevice(target);
    return device ? device->id : BaseObject::noId;
}

unsigned ObjectTable::uploadFiles(uint32_t device, const vector<string>& paths) {
    return uploadDroppedFiles(session ? session->transferList() : nullptr, device, paths);
}

void ObjectTable::onDeviceMenu(MenuEvent* menuEvent) {
    menuObject = menuEvent->getObject();
    menuColumn = menuEvent->getColumn();
    DeviceTarget target{false, 0};
    if (!findRowTarget(menuObject.get(), menuColumn, target))
        return;
    IMenu* menu = menuEvent->getMenu();
    if (!deviceMenu->addDeviceItems(menu, target))
        return;
    RefPtr<Device> device = deviceMenu->findDevice(target);
    deviceMenu->addTools(menu, device);
}

bool ObjectTable::isDeviceCommand(const MenuChoice& choice) const {
    int id = choice.getId();
    return deviceMenu->isTool(choice.getCommand()) || id == commandAddDevice || id == commandDeviceSettings ||
           id == commandShowOnMap;
}

void ObjectTable::addRowMenu(SubscriptionList* subscriptions, const RefPtr<EventListener>& addItems,
                             const RefPtr<EventListener>& run) {
    subscriptions->subscribe(table->getContextMenuEvent(), addItems);
    RefPtr<EventListener> ownChoices(run);
    RefPtr<EventListener> choices = eventFunction<MenuChoice>([this, ownChoices](MenuChoice* choice) {
        if (!isDeviceCommand(*choice))
            ownChoices->onEvent(choice);
    });
    subscriptions->subscribe(table->getMenuCommandEvent(), choices);
}

void ObjectTable::onDeviceCommand(MenuChoice* choice) {
    DeviceTarget target{false, 0};
    if (!isDeviceCommand(*choice) || !findRowTarget(menuObject.get(), menuColumn, target))
        return;
    RefPtr<ObjectTable> keep(this);
    deviceMenu->run(*choice, target, body.get(), toolArgs);
}

void ObjectTable::onTableDestroyed(IEvent*) {
    table->setDropHandler(nullptr);
    if (drops)
        drops->owner = nullptr;
    table->setDragSource(nullptr);
}
