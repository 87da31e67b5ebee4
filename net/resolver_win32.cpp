// The resolver's ties to the system: its socket and the system's DNS server.

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include "net/resolver.h"

#include "base/log.h"

#include <stdlib.h>

uint32_t getDnsServer() {
    FIXED_INFO fixed = {};
    FIXED_INFO* info = &fixed;
    ULONG size = sizeof fixed;
    void* block = nullptr;
    if (GetNetworkParams(info, &size) != ERROR_SUCCESS) {
        // The list of servers did not fit: ask again with the size asked for.
        block = calloc(1, size);
        info = static_cast<FIXED_INFO*>(block);
        if (!info || GetNetworkParams(info, &size) != ERROR_SUCCESS) {
            debugLog() << "getDnsServer: GetNeworkParams failed" << endl;
            free(block);
            return 0;
        }
    }
    uint32_t address = inet_addr(info->DnsServerList.IpAddress.String);
    free(block);
    // An empty or unreadable entry is no server (rather than 255.255.255.255).
    return address == INADDR_NONE ? 0 : address;
}

RefPtr<Resolver> createResolver() {
    RefPtr<UDP> socket = createUdpSocket();
    socket->bind(0);
    Resolver* resolver = new Resolver(socket);
    resolver->setSystemServerLookup(&getDnsServer);
    return resolver;
}
