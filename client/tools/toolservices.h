#pragma once
// What the map editor reaches of the network tools through its services
// (client/maps/mapeditorservices.h): a link's "Torch" opens the traffic
// monitor of its router's interface. The program entry stacks them on the
// services registered before, which keep the entries they offer.

// Offers the traffic monitor to the map editor (once however often called).
void registerToolServices();
// Takes them out of the stack again.
void unregisterToolServices();
