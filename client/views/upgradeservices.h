#pragma once
// The map editor's "Upgrade" and "Force Upgrade" of a router: the upgrade
// command of that device with the chosen verID, as the router list sends
// it, and nothing when no version with the verID is left in the mirror.
// The program entry registers it over the services registered before,
// which keep answering everything else.

void registerUpgradeServices();
// Takes the layer out again, leaving the others.
void unregisterUpgradeServices();
