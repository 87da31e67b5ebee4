// The notification and probe editors and the lists of the smaller types on
// the sample network: "Test" sends the settings shown and shows the
// server's answer, the rows each kind shows, the TCP probe's rules, the
// devices a link offers and the panel's "Locked".

#include "samplesession.h"
#include "../gui/screenshot.h"

#include "client/charts/chartpane.h"
#include "client/charts/linechartdrawer.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/views/notificationviews.h"
#include "client/views/objectlists.h"
#include "client/views/probeviews.h"
#include "client/views/viewcharts.h"
#include "client/views/chartslots.h"
#include "gui/buttonbar.h"
#include "gui/checkbox.h"
#include "gui/checkview.h"
#include "gui/topwindow.h"

#include <algorithm>

using namespace sample;

namespace {

BaseObject* named(AMirror* mirror, const char* name) {
    for (BaseObject* at = mirror->next(nullptr); at; at = mirror->next(at))
        if (at->name == name)
            return at;
    FAIL("no object " << name);
    return nullptr;
}

void clickButton(ButtonBar* bar, int id) {
    Rect rect = bar->getItemRect(id);
    clickAt(bar->getWindow()->clientToScreen(centre(rect)));
    parkMouse();
}

// Arms the sample's fault for the next command `cmd` on the type.
void arm(SampleSession& f, uint32_t cmd, const char* type, const char* error) {
    Message message;
    message.setU32("sys-cmd", 0x7F000F01);
    message.setU32("sys-type", f.typeNumber(type));
    message.setU32("failCmd", cmd);
    message.setString("error", error);
    bool answered = false;
    RefPtr<RefCounted> pending = f.session->request(message, [&](const Message&) { answered = true; });
    REQUIRE(f.harness.runUntil([&] { return answered; }));
}

}  // namespace

TEST_CASE("notification Test sends the settings shown and shows the answer: red error or Ok") {
    SampleSession f;
    AMirror* notifications = getMirror<Notification>(f.registry);
    REQUIRE(notifications);
    REQUIRE(f.harness.runUntil([&] { return notifications->isLoaded(); }));
    Notification* mail = static_cast<Notification*>(named(notifications, "ops mail"));
    RefPtr<NotificationWindow> editor = openEditor<NotificationWindow>(f, notifications, mail);
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "notification-mail");
    // The name as typed, not applied.
    pressKey('A', {VK_CONTROL});
    typeText(u"night mail");
    size_t tests = f.server.records("objectTest").size();
    clickButton(editor->getButtons(), NotificationWindow::buttonTest);
    REQUIRE(pumpUntil([&] { return editor->getStatusText() == "Ok"; }, 5000));
    std::vector<std::string> sent = f.server.records("objectTest");
    REQUIRE(sent.size() == tests + 1);
    Fields fields = requestFields(sent.back());
    CHECK(fields["sys-name"] == textHex("night mail"));
    CHECK(fields["mailTo"] == textHex("ops@example.net"));
    // The stored notification keeps its name.
    CHECK(static_cast<Notification*>(named(notifications, "ops mail"))->name == "ops mail");

    arm(f, NotificationWindow::commandTest, "Notification", "mail server unreachable");
    clickButton(editor->getButtons(), NotificationWindow::buttonTest);
    REQUIRE(pumpUntil([&] { return editor->getStatusText() == "mail server unreachable"; }, 5000));
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "notification-test-error");
    closeEditor(editor.get());
}

TEST_CASE("a notification shows its kind's rows: a group offers no groups, kinds 4 and 5 none") {
    SampleSession f;
    AMirror* notifications = getMirror<Notification>(f.registry);
    REQUIRE(f.harness.runUntil([&] { return notifications->isLoaded(); }));
    struct Case {
        uint32_t kind;
        const char* golden;
    };
    const Case cases[] = {{9, "notification-group"}, {4, "notification-beep"}, {3, "notification-popup"}};
    for (const Case& one : cases) {
        CAPTURE(one.kind);
        RefPtr<Notification> made = static_cast<Notification*>(notifications->createObject());
        made->typeID = one.kind;
        RefPtr<NotificationWindow> editor = openEditor<NotificationWindow>(f, notifications, made.get());
        CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), one.golden);
        closeEditor(editor.get());
    }
}

TEST_CASE("a TCP probe's exchange rows follow Connect Only and First Receive, Then Send") {
    SampleSession f;
    AMirror* probes = getMirror<Probe>(f.registry);
    REQUIRE(probes);
    RefPtr<Probe> made = static_cast<Probe*>(probes->createObject());
    made->typeID = 3;
    RefPtr<ProbeEditor> editor = openEditor<ProbeEditor>(f, probes, made.get());
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "probe-tcp");
    auto box = [](View* row) { return static_cast<CheckView*>(row)->getCheckBox(); };
    auto setBox = [&](View* row, bool wanted) {
        if (static_cast<CheckView*>(row)->getValue() == wanted)
            return;
        IWindow* window = box(row)->getWindow();
        Rect area = window->getClientRect();
        clickAt(window->clientToScreen(Point(6, (area.top + area.bottom) / 2)));
        parkMouse();
        REQUIRE(static_cast<CheckView*>(row)->getValue() == wanted);
    };
    struct Case {
        bool connectOnly, firstReceive;
        bool firstReceiveActive, firstSendActive, othersActive;
    };
    const Case cases[] = {
        {false, false, true, true, true},
        {false, true, true, false, true},
        {true, true, false, false, false},
        {true, false, false, false, false},
    };
    for (const Case& one : cases) {
        CAPTURE(one.connectOnly);
        CAPTURE(one.firstReceive);
        // First Receive is set while it can be clicked.
        setBox(editor->connectOnlyRow(), false);
        setBox(editor->firstReceiveRow(), one.firstReceive);
        setBox(editor->connectOnlyRow(), one.connectOnly);
        CHECK(editor->firstReceiveRow()->isEnabled() == one.firstReceiveActive);
        CHECK(editor->exchangeRow(0)->isEnabled() == one.firstSendActive);
        for (size_t index = 1; index < 6; ++index) {
            CAPTURE(index);
            CHECK(editor->exchangeRow(index)->isEnabled() == one.othersActive);
        }
    }
    closeEditor(editor.get());
}

TEST_CASE("a new probe starts from its defaults") {
    SampleSession f;
    AMirror* probes = getMirror<Probe>(f.registry);
    RefPtr<Probe> made = static_cast<Probe*>(probes->createObject());
    made->typeID = 1;
    RefPtr<ProbeEditor> editor = openEditor<ProbeEditor>(f, probes, made.get());
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "probe-icmp");
    closeEditor(editor.get());
    made->typeID = 8;
    editor = openEditor<ProbeEditor>(f, probes, made.get());
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "probe-function");
    closeEditor(editor.get());
}

TEST_CASE("a panel with an admin shows no Locked box") {
    SampleSession f;
    AMirror* panels = getMirror<Panel>(f.registry);
    REQUIRE(panels);
    RefPtr<Panel> owned = static_cast<Panel*>(panels->createObject());
    owned->name = "mine";
    owned->admin = "anna";
    RefPtr<PanelEditor> editor = openEditor<PanelEditor>(f, panels, owned.get());
    CHECK_FALSE(editor->hasLockedRow());
    closeEditor(editor.get());
    owned->admin = "";
    editor = openEditor<PanelEditor>(f, panels, owned.get());
    CHECK(editor->hasLockedRow());
    closeEditor(editor.get());
}

TEST_CASE("a link's editor offers the devices of its two ends") {
    SampleSession f;
    AMirror* links = getMirror<Link>(f.registry);
    AMirror* elements = getMirror<NetworkMapElement>(f.registry);
    REQUIRE(links);
    REQUIRE(elements);
    REQUIRE(f.harness.runUntil([&] { return links->isLoaded() && elements->isLoaded(); }));
    // A link element of the map between two device nodes.
    NetworkMapElement* line = nullptr;
    for (BaseObject* at = elements->next(nullptr); at && !line; at = elements->next(at)) {
        NetworkMapElement* element = static_cast<NetworkMapElement*>(at);
        if (element->type != 1)
            continue;
        NetworkMapElement* from = static_cast<NetworkMapElement*>(elements->find(element->linkFrom));
        NetworkMapElement* to = static_cast<NetworkMapElement*>(elements->find(element->linkTo));
        if (from && to && from->itemType == 0 && to->itemType == 0)
            line = element;
    }
    REQUIRE(line);
    RefPtr<Link> made = static_cast<Link*>(links->createObject());
    made->netMapElementID = line->id;
    RefPtr<LinkWindow> editor = openEditor<LinkWindow>(f, links, made.get());
    vector<uint32_t> ids = editor->offeredDevices();
    std::vector<uint32_t> offered(ids.begin(), ids.end());
    std::sort(offered.begin(), offered.end());
    std::vector<uint32_t> ends = {static_cast<NetworkMapElement*>(elements->find(line->linkFrom))->itemID,
                                  static_cast<NetworkMapElement*>(elements->find(line->linkTo))->itemID};
    std::sort(ends.begin(), ends.end());
    CHECK(offered == ends);
    // Nothing graphed yet.
    CHECK(editor->getHistory() == nullptr);
    closeEditor(editor.get());
    // Without an element: every device.
    RefPtr<Link> loose = static_cast<Link*>(links->createObject());
    editor = openEditor<LinkWindow>(f, links, loose.get());
    CHECK(editor->offeredDevices().size() == f.devices->size());
    closeEditor(editor.get());
}

TEST_CASE("a stored link's History charts its sent and received traffic") {
    // The charts drawn, not their text placeholders.
    struct DrawnCharts {
        DrawnCharts() { setViewCharts(RefPtr<ViewCharts>(createDrawnViewCharts())); }
        ~DrawnCharts() { setViewCharts(nullptr); }
    } drawn;
    SampleSession f;
    AMirror* links = getMirror<Link>(f.registry);
    AMirror* sources = getMirror<DataSource>(f.registry);
    REQUIRE(f.harness.runUntil([&] { return links->isLoaded() && sources->isLoaded(); }));
    BaseObject* link = links->next(nullptr);
    REQUIRE(link);
    uint32_t tx = named(sources, "gw-office ping")->getId();
    uint32_t rx = named(sources, "gw-servers ping")->getId();
    f.serverChange("Link", link->getId(), [&](Message& m) {
        m.setBool("history", true);
        m.setU32("txDataSourceID", tx);
        m.setU32("rxDataSourceID", rx);
    });
    RefPtr<LinkWindow> editor = openEditor<LinkWindow>(f, links, links->find(link->getId()));
    auto* chart = static_cast<ChartPane*>(editor->getHistory());
    REQUIRE(chart);
    CHECK(static_cast<LineChartDrawer*>(chart->drawer())->seriesCount() == 2);
    closeEditor(editor.get());
}
