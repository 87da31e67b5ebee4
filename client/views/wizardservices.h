#pragma once
// Where the add wizards are reached from: the map editor's Add commands
// (through its services, registered by registerObjectViews beside any
// services registered before, which keep the entries they offer) and the
// device lists' and device menus' "Add Device" (through the session's
// DeviceActions, which the program entry wraps here).

#include "core/refptr.h"

class DeviceActions;

// Offers the add-device, network, link and submap wizards to the map
// editor; the services registered before answer everything else.
void registerWizardServices();
// Puts the services of before back.
void unregisterWizardServices();

// Device actions that open the add-device wizard and leave the rest to
// `tools` (which may be null). A new object.
RefPtr<DeviceActions> createWizardDeviceActions(const RefPtr<DeviceActions>& tools);
