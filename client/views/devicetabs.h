#pragma once
// What the device window's tabs follow of the device they show, apart from
// the widgets: the "Vesk" tab's connection to the device as a server of
// this system, and whether the router tab's lists must fetch the device's
// router objects again. A status push changes neither: the tab connects
// again, and the lists fetch again, only when what they depend on changed.

#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class Device;
class ServerEntry;

// The server the "Vesk" tab connects to: none unless the device is marked
// as a server of this system and has an address (an empty list or 0.0.0.0
// would reach this machine instead); always a secure session, as the
// device's login goes with it.
struct EmbeddedServer {
    bool wanted;
    // The device's first address (network order).
    uint32_t address;
    string user;
    string password;

    bool operator==(const EmbeddedServer& other) const {
        return wanted == other.wanted && address == other.address && user == other.user &&
               password == other.password;
    }
    bool operator!=(const EmbeddedServer& other) const { return !(*this == other); }
};

const uint16_t embeddedServerPort = 2210;
const uint16_t embeddedServerSecurePort = 2211;

EmbeddedServer embeddedServerOf(const Device& device);
// The entry of the session: secure mode, the dotted address, the
// two ports, the device's user and password.
RefPtr<ServerEntry> createEmbeddedServerEntry(const EmbeddedServer& server);

// Whether the router lists fetch the device's router objects again: the
// device became a router, its management connection came up, or the
// settings the server logs in with (addresses, user, password, secure
// mode) changed.
bool routerObjectsStale(const Device& before, const Device& after);
