#include "client/views/devicetabs.h"

#include "base/ipaddress.h"
#include "common/devicetypes.h"
#include "common/serverentry.h"

EmbeddedServer embeddedServerOf(const Device& device) {
    EmbeddedServer server{false, 0, device.user, device.pwd};
    server.address = device.addresses.empty() ? 0 : device.addresses[0];
    server.wanted = device.veskServer && server.address != 0;
    return server;
}

RefPtr<ServerEntry> createEmbeddedServerEntry(const EmbeddedServer& server) {
    ServerEntry* entry = new ServerEntry;
    entry->mode = int32_t(ServerMode::secure);
    entry->address = ipToString(server.address);
    entry->port = embeddedServerPort;
    entry->portSecure = embeddedServerSecurePort;
    entry->username = server.user;
    entry->password = server.password;
    entry->rememberPassword = false;
    return entry;
}

bool routerObjectsStale(const Device& before, const Device& after) {
    if (!after.zorvanix)
        return false;
    return !before.zorvanix || (after.zorConnected && !before.zorConnected) || before.addresses != after.addresses ||
           before.user != after.user || before.pwd != after.pwd || before.secureMode != after.secureMode;
}
