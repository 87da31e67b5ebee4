// The service lists against the sample network of the test server, driven
// by real input: a device's "Discover" that turns into "Cancel" while the
// server's discovery runs (the server holds its reply until the cancel),
// and the row menu's commands for the selected services.

#include "samplesession.h"
#include "../gui/recordingowner.h"

#include "client/framework/objecttable.h"
#include "client/views/servicelist.h"
#include "gui/buttonbar.h"
#include "gui/menu.h"
#include "gui/table.h"
#include "gui/tablerow.h"

#include <set>

using namespace sample;

namespace {

struct HostedServices {
    HostedServices(SampleSession& f, bool deviceMode) {
        frame = new RecordingOwner;
        top = frame->createTopLevel(Rect(40, 40, 1040, 440));
        list = new ServiceList(f.session.get(), top, deviceMode);
        list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 1000, 400), 0);
        GuiTestSession::settleWindows();
    }
    ~HostedServices() {
        list = nullptr;
        top->destroy();
        GuiTestSession::settleWindows();
    }
    Table* rows() { return list->getTable()->getTable(); }
    ButtonBar* bar() { return list->getTable()->getMainBar(); }
    Point rowPoint(uint32_t id) {
        rows()->reloadIfNeeded();
        TableRow* row = rows()->findRow(id);
        REQUIRE(row);
        Rect rect = rows()->rowRect(row);
        return rows()->getWindow()->clientToScreen(Point(60, (rect.top + rect.bottom) / 2));
    }

    RefPtr<RecordingOwner> frame;
    IWindow* top = nullptr;
    RefPtr<ServiceList> list;
};

// The "discovery" records of the server: command and device of each.
std::vector<std::pair<uint32_t, uint32_t>> discoveries(SampleSession& f) {
    std::vector<std::pair<uint32_t, uint32_t>> found;
    for (const std::string& line : f.server.records("discovery"))
        found.emplace_back(uint32_t(std::stoul(recordValue(line, "cmd"))),
                           uint32_t(std::stoul(recordValue(line, "device"))));
    return found;
}

}  // namespace

TEST_CASE("a device's Discover runs until Cancel; a new Discover after a Cancel is not ended by the old one") {
    SampleSession f;
    HostedServices hosted(f, true);
    ButtonBar* bar = hosted.bar();
    // No device yet: nothing to discover.
    CHECK_FALSE(bar->isItemEnabled(ServiceList::commandDiscover));
    uint32_t device = f.device("gw-office")->id;
    hosted.list->setDevice(device);
    REQUIRE(bar->isItemEnabled(ServiceList::commandDiscover));
    hosted.rows()->reloadIfNeeded();
    // Only the device's services are listed.
    for (BaseObject* at = f.services->next(nullptr); at; at = f.services->next(at))
        CHECK((hosted.rows()->findRow(at->id) != nullptr) == (static_cast<Service*>(at)->deviceID == device));

    const uint32_t discover = 0x80000001;
    const uint32_t cancel = 0x80000002;
    clickItem(bar, ServiceList::commandDiscover);
    REQUIRE(pumpUntil([&] { return discoveries(f).size() == 1; }));
    // The server holds its answer: the discovery goes on.
    pumpFor(300);
    CHECK(hosted.list->isDiscovering());
    CHECK(bar->getItemText(ServiceList::commandDiscover) == "Cancel");

    // Cancel, and at once Discover again: the cancel's answer and the
    // first discovery's late error ("cancelled") must not end the second.
    clickItem(bar, ServiceList::commandDiscover);
    clickItem(bar, ServiceList::commandDiscover);
    REQUIRE(pumpUntil([&] { return discoveries(f).size() == 3; }));
    pumpFor(300);
    std::vector<std::pair<uint32_t, uint32_t>> sent = discoveries(f);
    std::vector<std::pair<uint32_t, uint32_t>> expected = {{discover, device}, {cancel, device}, {discover, device}};
    CHECK(sent == expected);
    CHECK(hosted.list->isDiscovering());
    CHECK(bar->getItemText(ServiceList::commandDiscover) == "Cancel");

    // The second Cancel ends it for good.
    clickItem(bar, ServiceList::commandDiscover);
    REQUIRE(pumpUntil([&] { return discoveries(f).size() == 4; }));
    CHECK(discoveries(f).back() == std::make_pair(cancel, device));
    REQUIRE(pumpUntil([&] { return !hosted.list->isDiscovering(); }));
    pumpFor(300);
    CHECK_FALSE(hosted.list->isDiscovering());
    CHECK(bar->getItemText(ServiceList::commandDiscover) == "Discover");
}

TEST_CASE("the service list's row menu by right click: its commands for every selected service, in order") {
    SampleSession f;
    HostedServices hosted(f, false);
    // Two services whose rows show.
    hosted.rows()->reloadIfNeeded();
    int height = hosted.rows()->getWindow()->getClientRect().height();
    std::vector<uint32_t> chosen;
    for (BaseObject* at = f.services->next(nullptr); at && chosen.size() < 2; at = f.services->next(at)) {
        TableRow* row = hosted.rows()->findRow(at->id);
        if (row && hosted.rows()->rowRect(row).top > 30 && hosted.rows()->rowRect(row).bottom < height)
            chosen.push_back(at->id);
    }
    REQUIRE(chosen.size() == 2);
    clickAt(hosted.rowPoint(chosen[0]));
    clickWithKeys(hosted.rowPoint(chosen[1]), {VK_CONTROL});
    GuiTestSession::settleWindows();
    vector<uint32_t> selected;
    hosted.rows()->getSelection(selected);
    REQUIRE(selected.size() == 2);
    // The presses of the down key that reach an item of the row menu, as
    // the table builds it for the clicked row (separators are skipped).
    auto downsTo = [&](int command) {
        RefPtr<IMenu> menu = createPopupMenu();
        MenuEvent event(menu.get(), f.services->find(chosen[1]), 0);
        RefPtr<Dependee> fired = hosted.rows()->getContextMenuEvent();
        fired->fire(&event);
        int downs = 0;
        for (int index = 0; index < menu->getCount(); ++index) {
            MENUITEMINFOW info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_ID;
            REQUIRE(GetMenuItemInfoW(menu->getHandle(), UINT(index), TRUE, &info));
            if (info.fType & MFT_SEPARATOR)
                continue;
            ++downs;
            if (menu->getIdOfCommand(int(info.wID)) == command)
                return downs;
        }
        FAIL("no item " << command);
        return 0;
    };
    const struct {
        int item;
        uint32_t command;
    } items[] = {{ServiceList::commandReprobe, 0x80000003},
                 {ServiceList::commandAck, 0x80000004},
                 {ServiceList::commandUnack, 0x80000005}};
    std::set<std::string> expected = {u32Hex(chosen[0]), u32Hex(chosen[1])};
    for (const auto& item : items) {
        CAPTURE(item.command);
        std::vector<WORD> keys(size_t(downsTo(item.item)), WORD(VK_DOWN));
        keys.push_back(VK_RETURN);
        f.skipRequests();
        RefPtr<MenuTyping> typing = typeInMenu(keys, 40);
        clickAt(hosted.rowPoint(chosen[1]), MouseButton::right);
        std::vector<std::string> sent = f.awaitRequests(item.command, 2);
        REQUIRE(sent.size() == 2);
        std::set<std::string> named;
        for (const std::string& line : sent) {
            Fields fields = requestFields(line);
            CHECK(fields["sys-type"] == u32Hex(f.typeNumber("Service")));
            CHECK(fields.count("pwd") == 0);
            named.insert(fields["sys-id"]);
        }
        CHECK(named == expected);
    }
}
