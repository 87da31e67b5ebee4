#include "client/maps/discoveryrequest.h"

#include "common/config.h"
#include "common/networktypes.h"

void networkRange(uint32_t address, uint32_t mask, uint32_t& first, uint32_t& last) {
    first = address & mask;
    last = ~mask | first;
}

RefPtr<DiscoverInfo> makeDiscoveryRequest(const Config* config, uint32_t mapId, bool firstConnection) {
    RefPtr<DiscoverInfo> request = new DiscoverInfo;
    request->id = mapId;
    if (config) {
        // Pairs of address and mask; a trailing odd value is no network.
        size_t limit = firstConnection ? firstConnectionNetworks : 1;
        for (size_t at = 0; at + 1 < config->localAddrs.size() && at / 2 < limit; at += 2) {
            uint32_t first, last;
            networkRange(config->localAddrs[at], config->localAddrs[at + 1], first, last);
            request->scanNetworks.push_back(first);
            request->scanNetworks.push_back(last);
        }
        request->hops = firstConnection ? firstConnectionHops : config->discoverHops;
        request->maxSimultaneous = config->discoverSimultaneous;
        request->blackListID = config->discoverBlackList;
        request->namePreference = config->discoverNamePreference;
        request->mode = config->discoverMode;
        request->typeIdentification = config->discoverIdentification;
        request->probeIDs = config->discoverSkipProbes;
        request->typeIDs = config->discoverSkipTypes;
        request->addNetworks = config->discoverNetworks;
        request->addLinks = config->discoverLinks;
        request->layer2 = config->discoverLayer2;
        request->ppp = config->discoverPpp;
        request->graphServices = config->discoverGraphServices;
        request->graphLinks = config->discoverGraphLinks;
        request->addServiceLess = config->discoverServiceLess;
    } else {
        request->hops = firstConnection ? firstConnectionHops : 0;
    }
    if (request->scanNetworks.empty()) {
        request->scanNetworks.push_back(0);
        request->scanNetworks.push_back(0);
    }
    request->agentID = 0xFFFFFFFFu;
    request->addToAuto = false;
    request->enabled = true;
    request->singleTime = false;
    request->netMapID = 0xFFFFFFFFu;
    request->network = AddressRange{0, 0};
    request->interval = 3600;
    request->nextScan = 0xFFFFFFFFu;
    request->scanning = false;
    request->scanString = string();
    request->scanProgress = 0;
    return request;
}
