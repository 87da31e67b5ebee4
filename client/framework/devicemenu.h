#pragma once
// The device entries of a menu about an address or a device: "Device
// Settings" and "Show On Map" when a device is known, "Add Device" for an
// address that no device has, and a "Tools" submenu of user tools. The
// address action row and the object table's context menu build their menus
// and run the chosen entries through it; what the entries do beyond opening
// the device's editor comes from the session's DeviceActions.
//
// A tool's entry has the tool's id as its item id, which may equal the id
// of any other entry of the menu. Whether a choice is a tool is told by its
// command number, which only the tools submenu holds.

#include "core/refcounted.h"
#include "core/refptr.h"

#include <stdint.h>

class ClientSession;
class Device;
class IBase;
class IMenu;
class MenuChoice;
class ToolRunArgs;

// What a device menu is about: an address (0 for none), or, when byId, the
// device of that id (BaseObject::noId for none).
struct DeviceTarget {
    bool byId;
    uint32_t value;
};

class DeviceMenu : public RefCounted {
public:
    // The item ids of the entries; each menu numbers them its own way.
    struct Commands {
        int addDevice;
        int deviceSettings;
        int showOnMap;
        int tools;
    };
    DeviceMenu(ClientSession* session, const Commands& commands);
    ~DeviceMenu() override;

    // The device the target stands for: the one that has the address, or
    // the Device mirror's object of the id; null when there is none.
    RefPtr<Device> findDevice(const DeviceTarget& target) const;
    // "Device Settings" and "Show On Map" with a device, "Add Device" for an
    // address no device has; nothing without a target. Answers whether it
    // added anything.
    bool addDeviceItems(IMenu* menu, const DeviceTarget& target);
    // The "Tools" submenu: the tools that apply to the device, or to any
    // device when it is null.
    void addTools(IMenu* menu, Device* device);
    // Whether the command number is one of the tools submenu last added.
    bool isTool(int command) const;
    // Runs the chosen entry for the target; the device's editor opens under
    // the parent, a tool with the arguments. Answers false when the choice
    // is none of these entries.
    bool run(const MenuChoice& choice, const DeviceTarget& target, IBase* parent, const ToolRunArgs& args);

private:
    RefPtr<ClientSession> session;
    Commands commands;
    RefPtr<IMenu> toolsMenu;
};
