// Device discovery without windows: the request prefilled from the server's
// configuration, the status of the running scans, and when the layout that
// a discovery asked for starts.

#include "client/maps/discoveryrequest.h"
#include "client/maps/discoverystatus.h"
#include "common/config.h"
#include "common/networktypes.h"

#include <doctest/doctest.h>
#include <string.h>

#include <vector>

namespace {

// An address in network order from its four bytes.
uint32_t ip(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    uint8_t bytes[4] = {a, b, c, d};
    uint32_t value;
    memcpy(&value, bytes, 4);
    return value;
}

RefPtr<Config> configWithNetworks(uint32_t count) {
    RefPtr<Config> config = new Config;
    for (uint32_t at = 0; at < count; ++at) {
        config->localAddrs.push_back(ip(10, uint8_t(at), 0, 17));
        config->localAddrs.push_back(ip(255, 255, 255, 0));
    }
    config->discoverHops = 7;
    config->discoverSimultaneous = 12;
    config->discoverBlackList = 44;
    config->discoverNamePreference = uint32_t(DiscoverNamePreference::snmpIp);
    config->discoverMode = uint32_t(DiscoverMode::reliable);
    config->discoverLinks = true;
    config->discoverServiceLess = true;
    config->discoverSkipProbes = vector<uint32_t>{5, 6};
    config->discoverSkipTypes = vector<uint32_t>{9};
    return config;
}

RefPtr<DiscoverInfo> scan(uint32_t mapId, const char* text, uint32_t progress, bool scanning = true) {
    RefPtr<DiscoverInfo> info = new DiscoverInfo;
    info->netMapID = mapId;
    info->scanString = text;
    info->scanProgress = progress;
    info->scanning = scanning;
    return info;
}

vector<DiscoverInfo*> pointers(const std::vector<RefPtr<DiscoverInfo>>& all) {
    vector<DiscoverInfo*> out;
    for (const RefPtr<DiscoverInfo>& info : all)
        out.push_back(info.get());
    return out;
}

}  // namespace

TEST_CASE("discovery request: the network of an address and mask") {
    uint32_t first, last;
    networkRange(ip(192, 168, 1, 17), ip(255, 255, 255, 0), first, last);
    CHECK(first == ip(192, 168, 1, 0));
    CHECK(last == ip(192, 168, 1, 255));
    networkRange(ip(10, 1, 2, 3), ip(255, 255, 255, 255), first, last);
    CHECK(first == ip(10, 1, 2, 3));
    CHECK(last == ip(10, 1, 2, 3));
}

TEST_CASE("discovery request: networks and defaults by mode") {
    struct Case {
        uint32_t networks;
        bool firstConnection;
        size_t proposed;
        uint32_t hops;
    };
    const Case cases[] = {
        {0, false, 0, 7}, {3, false, 1, 7}, {3, true, 3, 3}, {7, true, 5, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.networks);
        CAPTURE(c.firstConnection);
        RefPtr<Config> config = configWithNetworks(c.networks);
        RefPtr<DiscoverInfo> request = makeDiscoveryRequest(config, 500, c.firstConnection);
        CHECK(request->id == 500);
        CHECK(request->hops == c.hops);
        if (c.proposed == 0) {
            // No local network: one empty range to fill in.
            CHECK(request->scanNetworks == vector<uint32_t>{0, 0});
        } else {
            REQUIRE(request->scanNetworks.size() == c.proposed * 2);
            CHECK(request->scanNetworks[0] == ip(10, 0, 0, 0));
            CHECK(request->scanNetworks[1] == ip(10, 0, 0, 255));
            CHECK(request->scanNetworks[c.proposed * 2 - 1] == ip(10, uint8_t(c.proposed - 1), 0, 255));
        }
        CHECK(request->maxSimultaneous == 12);
        CHECK(request->blackListID == 44);
        CHECK(request->namePreference == DiscoverNamePreference::snmpIp);
        CHECK(request->mode == DiscoverMode::reliable);
        CHECK(request->addLinks);
        CHECK(request->addServiceLess);
        CHECK(request->probeIDs == vector<uint32_t>{5, 6});
        CHECK(request->typeIDs == vector<uint32_t>{9});
        CHECK(request->agentID == 0xFFFFFFFFu);
        CHECK(request->netMapID == 0xFFFFFFFFu);
        CHECK(request->interval == 3600);
        CHECK(request->enabled);
        CHECK_FALSE(request->singleTime);
    }
}

TEST_CASE("discovery status: the map's running scans, each field up to its scan") {
    std::vector<RefPtr<DiscoverInfo>> infos = {scan(500, "10.0.0.0/24", 10), scan(501, "other map", 50),
                                               scan(500, "ended", 100, false), scan(500, "10.0.1.0/24", 40)};
    DiscoveryStatus status = discoveryStatus(pointers(infos), 500);
    CHECK(status.running == 2);
    CHECK(status.texts[0] == "10.0.0.0/24 (10%)");
    CHECK(status.texts[1] == "10.0.0.0/24 (10%), 10.0.1.0/24 (40%)");
    CHECK(status.texts[2].empty());
    CHECK(status.progress[0] == 10);
    CHECK(status.progress[1] == 40);
    CHECK(status.progress[2] == 0);
    CHECK(status.whole == status.texts[1]);

    // Six scans: five fields; the sixth only in the whole text.
    std::vector<RefPtr<DiscoverInfo>> six;
    for (int at = 0; at < 6; ++at)
        six.push_back(scan(500, "s", uint32_t(at * 10)));
    DiscoveryStatus many = discoveryStatus(pointers(six), 500);
    CHECK(many.running == 6);
    CHECK(many.texts[4] == "s (0%), s (10%), s (20%), s (30%), s (40%)");
    CHECK(many.whole == many.texts[4] + ", s (50%)");

    CHECK(discoveryStatus(pointers(infos), 502).whole.empty());
}

TEST_CASE("discovery layout: starts once when this map's scan ends, not on other changes") {
    // Each step: the map's running scans after a change, and whether the
    // layout starts then.
    struct Step {
        size_t running;
        bool starts;
    };
    SUBCASE("asked for") {
        DiscoveryLayoutWatch watch;
        watch.requested(true);
        // Changes while the scan has not begun (another map's scans, this
        // map's jobs changing) start nothing.
        const Step steps[] = {{0, false}, {0, false}, {0, false}, {1, false}, {2, false}, {1, false},
                              {0, true},  {0, false}, {1, false}, {0, false}};
        for (const Step& step : steps) {
            CAPTURE(step.running);
            CHECK(watch.update(step.running) == step.starts);
        }
        CHECK_FALSE(watch.isPending());
    }
    SUBCASE("not asked for") {
        DiscoveryLayoutWatch watch;
        watch.requested(false);
        CHECK_FALSE(watch.update(1));
        CHECK_FALSE(watch.update(0));
    }
    SUBCASE("a new discovery replaces the earlier one's wish") {
        DiscoveryLayoutWatch watch;
        watch.requested(true);
        CHECK_FALSE(watch.update(1));
        watch.requested(false);
        CHECK_FALSE(watch.update(0));
    }
}

TEST_CASE("discovery notice: sent, the scans' own texts while they run, then finished with the devices gained") {
    DiscoveryNotice notice;
    std::vector<RefPtr<DiscoverInfo>> none;
    std::vector<RefPtr<DiscoverInfo>> running = {scan(7, "192.168.1.0/24", 40)};
    DiscoveryStatus idle = discoveryStatus(pointers(none), 7);
    DiscoveryStatus busy = discoveryStatus(pointers(running), 7);
    // Scans that nobody here asked for say nothing.
    CHECK_FALSE(notice.update(busy, 3));
    CHECK_FALSE(notice.update(idle, 3));
    CHECK(notice.text().empty());

    notice.sent(3);
    CHECK(notice.isWaiting());
    CHECK(notice.text() == "Discovery sent to the server; waiting for its scan to start");
    // Nothing ran yet: still waiting.
    CHECK_FALSE(notice.update(idle, 3));
    CHECK(notice.isWaiting());
    CHECK(notice.update(busy, 4));
    CHECK(notice.text() == "Discovery running: 192.168.1.0/24 (40%)");
    CHECK_FALSE(notice.waitEnded());
    CHECK(notice.update(idle, 6));
    CHECK(notice.text() == "Discovery finished: 3 new devices on the map");
    // Later changes keep it until it is cleared.
    CHECK_FALSE(notice.update(idle, 9));
    notice.clear();
    CHECK(notice.text().empty());

    struct Case {
        size_t before, after;
        const char* text;
    };
    const Case cases[] = {{3, 4, "Discovery finished: 1 new device on the map"},
                          {5, 2, "Discovery finished: 0 new devices on the map"}};
    for (const Case& c : cases) {
        notice.sent(c.before);
        notice.update(busy, c.before);
        notice.update(idle, c.after);
        CHECK(notice.text() == c.text);
    }

    // No scan within the wait: said so; one that starts later still shows.
    notice.sent(3);
    CHECK(notice.waitEnded());
    CHECK(notice.text() == "Discovery sent, but the server started no scan of this map");
    CHECK_FALSE(notice.waitEnded());
    CHECK(notice.update(busy, 3));
    CHECK(notice.isRunning());
}
