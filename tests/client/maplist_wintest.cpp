// The "Network Map" panel over the sample network, driven by the keyboard:
// the maps with their status, device count and down devices, the Status
// filter, and the Down column following a device's change; and the
// discovery jobs' list with the flags of running and one-time scans.

#include "samplesession.h"
#include "../gui/recordingowner.h"
#include "../gui/screenshot.h"

#include "client/framework/objecttable.h"
#include "client/framework/panecontent.h"
#include "client/maps/mapdownindex.h"
#include "client/views/discoverysettings.h"
#include "client/views/maplist.h"
#include "gui/combobox.h"
#include "gui/rowflag.h"
#include "gui/table.h"
#include "gui/tablerow.h"

using namespace sample;

namespace {

// Takes the value from the filter's list as a person does: Alt+Down
// opens it, the arrows step to the value, Enter takes it.
void chooseFilter(ComboBox* filter, uint32_t wanted) {
    IWindow* box = static_cast<IWindow*>(filter->getIface(windowInterface));
    REQUIRE(box);
    REQUIRE(box->setFocus());
    pressKey(VK_DOWN, {VK_MENU});
    REQUIRE(pumpUntil([&] { return filter->isDroppedDown(); }));
    uint32_t value = BaseObject::noId;
    auto chosen = [&] { return filter->getValue(&value) && value == wanted; };
    for (int press = 0; press < 8 && !chosen(); ++press)
        pressKey(VK_DOWN);
    for (int press = 0; press < 8 && !chosen(); ++press)
        pressKey(VK_UP);
    REQUIRE(chosen());
    pressKey(VK_RETURN);
    GuiTestSession::settleWindows();
    CHECK_FALSE(filter->isDroppedDown());
}

}  // namespace

TEST_CASE("the map list: status, devices and down devices of each map; the Status filter by keyboard") {
    SampleSession f;
    AMirror* maps = getMirror<NetworkMap>(f.registry);
    REQUIRE(maps);
    REQUIRE(f.harness.runUntil([&] { return maps->isLoaded() && f.devices->isLoaded(); }));
    // A server down in the server room: that map (and the overview, which
    // shows every device) partially down.
    Device* database = f.device("srv-db");
    f.serverChange("Device", database->id, [](Message& m) { m.setU32("status", 3); });
    uint32_t serverRoom = named(maps, "Server Room")->id;
    uint32_t overview = named(maps, "Overview")->id;
    for (uint32_t map : {serverRoom, overview})
        f.serverChange("Network Map", map, [](Message& m) { m.setU32("status", 2); });

    RefPtr<RecordingOwner> frame = new RecordingOwner;
    IWindow* top = frame->createTopLevel(Rect(40, 40, 840, 300));
    RefPtr<MapList> list = new MapList(f.session.get(), top);
    list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 800, 260), 0);
    Table* rows = list->getTable()->getTable();
    rows->reloadIfNeeded();
    GuiTestSession::settleWindows();
    parkMouse();
    CHECK(std::string(list->downIndex()->downText(serverRoom).c_str()) == "srv-db");
    CHECK(list->downIndex()->downCount(named(maps, "DMZ")->id) == 0);
    CHECK_SCREENSHOT(list->getBody()->getWindow(), "maplist-all");

    ComboBox* status = list->getTable()->getFilterBox(0);
    REQUIRE(status);
    chooseFilter(status, 2);
    rows->reloadIfNeeded();
    for (BaseObject* at = maps->next(nullptr); at; at = maps->next(at)) {
        CAPTURE(at->name);
        CHECK((rows->findRow(at->id) != nullptr) == (static_cast<NetworkMap*>(at)->status == 2));
    }
    parkMouse();
    CHECK_SCREENSHOT(list->getBody()->getWindow(), "maplist-partially-down");

    // The server back up: the Down column empties without a reload.
    f.serverChange("Device", database->id, [](Message& m) { m.setU32("status", 1); });
    CHECK(list->downIndex()->downText(serverRoom).empty());
    CHECK(std::string(list->downIndex()->downText(overview).c_str()).find("srv-db") == std::string::npos);
    list = nullptr;
    top->destroy();
    GuiTestSession::settleWindows();
}

TEST_CASE("the discovery list flags a running scan with its picture and a one-time job with 'D'") {
    SampleSession f;
    AMirror* jobs = getMirror<DiscoverInfo>(f.registry);
    AMirror* maps = getMirror<NetworkMap>(f.registry);
    REQUIRE(jobs);
    REQUIRE(f.harness.runUntil([&] { return jobs->isLoaded() && maps->isLoaded(); }));
    struct Case {
        uint32_t first, last;
        bool scanning, singleTime;
        uint32_t progress;
        const char* flags;
    };
    // Addresses as they lie in memory, first byte lowest.
    auto address = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return a | b << 8 | c << 16 | d << 24; };
    const Case cases[] = {
        {address(10, 1, 0, 0), address(10, 1, 0, 255), true, false, 40, "scanning"},
        {address(10, 2, 0, 0), address(10, 2, 0, 255), false, true, 0, "D - dynamic"},
        {address(10, 3, 0, 0), address(10, 3, 0, 255), true, true, 75, "scanning, D - dynamic"},
        {address(10, 4, 0, 0), address(10, 4, 0, 255), false, false, 0, ""},
    };
    uint32_t overview = named(maps, "Overview")->id;
    vector<uint32_t> ids;
    for (const Case& one : cases) {
        RefPtr<DiscoverInfo> job = static_cast<DiscoverInfo*>(jobs->createObject().get());
        job->netMapID = overview;
        job->network.first = one.first;
        job->network.second = one.last;
        job->scanning = one.scanning;
        job->singleTime = one.singleTime;
        job->scanProgress = one.progress;
        job->enabled = true;
        job->nextScan = 3600;
        size_t before = jobs->size();
        Message reply;
        bool answered = false;
        RefPtr<Request> pending = jobs->request(
            AMirror::commandAdd,
            [&](const Message& message) {
                reply = message;
                answered = true;
            },
            job.get(), false, MASK_CONFIG | MASK_STATE | MASK_SERVER);
        REQUIRE(pending);
        REQUIRE(pumpUntil([&] { return answered && jobs->size() == before + 1; }, 5000));
        ids.push_back(reply.getU32("sys-id"));
    }

    RefPtr<RecordingOwner> frame = new RecordingOwner;
    IWindow* top = frame->createTopLevel(Rect(40, 40, 480, 240));
    RefPtr<IPaneContent> list = createDiscoveryList(f.session.get(), top, BaseObject::noId);
    REQUIRE(list);
    IWindow* shown = contentWindow(list.get());
    shown->setRect(nullptr, Rect(0, 0, 440, 200), 0);
    GuiTestSession::settleWindows();
    parkMouse();
    for (size_t index = 0; index < ids.size(); ++index) {
        CAPTURE(index);
        BaseObject* job = jobs->find(ids[index]);
        REQUIRE(job);
        vector<RowFlag*> flags;
        job->getFlags(flags);
        CHECK(std::string(describeRowFlags(flags).c_str()) == cases[index].flags);
        CHECK(job->getIcon() == nullptr);
    }
    CHECK_SCREENSHOT(shown, "discoverylist-flags");
    list = nullptr;
    top->destroy();
    GuiTestSession::settleWindows();
}
