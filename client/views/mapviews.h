#pragma once
// The map editor's automatic layout and device discovery dialogs, offered
// as its services; the services registered before stay offered for
// everything else; and the "Network Map" panel (the map list).

// Registers them (once; later calls do nothing). The program calls it at
// start; tests that reset the editor's services call it again after.
void registerMapViews();
// Takes them away again, the services registered before back in their place
// (tests).
void unregisterMapViews();

// Registered for as long as it lives (tests).
struct MapViewsRegistration {
    MapViewsRegistration() { registerMapViews(); }
    ~MapViewsRegistration() { unregisterMapViews(); }
};
