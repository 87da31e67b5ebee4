#pragma once
// What the device menus and address rows of the framework do through the
// network tools (client/framework/deviceactions.h): run a device's tool,
// show a device on its map. The program entry hands them to the main
// window's session.

#include "core/refptr.h"

#include <stdint.h>

class ClientSession;
class DeviceActions;

// A new object.
RefPtr<DeviceActions> createToolActions();

// Opens the panel window of the first map the device is on; nothing for a
// device on no map.
void showDeviceOnMap(ClientSession* session, uint32_t deviceId);
