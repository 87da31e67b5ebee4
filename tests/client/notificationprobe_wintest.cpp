// The notification and probe editors and the lists of the smaller types on
// the sample network: "Test" sends the settings shown and shows the
// server's answer, the rows each kind shows, the TCP probe's rules, the
// devices and interfaces a link offers, the panel's "Locked" and preview,
// the variables of notification texts, OIDs with the MIB's names and the
// built-in functions' flag.

#include "samplesession.h"
#include "drawncharts.h"
#include "../gui/screenshot.h"

#include "client/charts/chartpane.h"
#include "client/charts/linechartdrawer.h"
#include "../gui/recordingowner.h"

#include "client/framework/objectedit.h"
#include "client/framework/objectform.h"
#include "client/framework/objecttable.h"
#include "client/framework/panelview.h"
#include "client/views/notificationviews.h"
#include "client/views/objectlists.h"
#include "client/views/probeviews.h"
#include "client/views/viewcharts.h"
#include "client/views/chartslots.h"
#include "client/views/snmppanel.h"
#include "client/views/templatetextfield.h"
#include "common/config.h"
#include "common/snmprowtypes.h"
#include "common/templatecontext.h"
#include "gui/buttonbar.h"
#include "gui/checkbox.h"
#include "gui/checkview.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "gui/rowflag.h"
#include "gui/table.h"
#include "gui/tablerow.h"
#include "gui/topwindow.h"

#include <algorithm>

using namespace sample;

namespace {

void probeClickButton(ButtonBar* bar, int id) {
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
    RefPtr<Request> pending = f.session->request(message, [&](const Message&) { answered = true; });
    REQUIRE(f.harness.runUntil([&] { return answered; }));
}

// A link element of the sample's map between two device nodes.
NetworkMapElement* deviceLinkElement(AMirror* elements) {
    for (BaseObject* at = elements->next(nullptr); at; at = elements->next(at)) {
        NetworkMapElement* element = static_cast<NetworkMapElement*>(at);
        if (element->type != MapElementType::link)
            continue;
        NetworkMapElement* from = static_cast<NetworkMapElement*>(elements->find(element->linkFrom));
        NetworkMapElement* to = static_cast<NetworkMapElement*>(elements->find(element->linkTo));
        if (from && to && from->itemType == 0 && to->itemType == 0)
            return element;
    }
    return nullptr;
}

// An interface row of the device's SNMP table, as the server polled it:
// added at the server, which pushes it to the mirror.
void addInterface(SampleSession& f, Device* device, uint32_t ifIndex, const char* name) {
    AMirror* interfaces = getMirror<SnmpInterface>(f.registry);
    REQUIRE(interfaces);
    RefPtr<SnmpInterface> row = static_cast<SnmpInterface*>(interfaces->createObject().get());
    row->name = name;
    row->agentID = device->agentID == BaseObject::noId ? f.session->getConfig()->agentID : device->agentID;
    row->addr = device->addresses[0];
    row->ifIndex = ifIndex;
    size_t before = interfaces->size();
    bool answered = false;
    RefPtr<Request> pending = interfaces->request(
        AMirror::commandAdd, [&](const Message&) { answered = true; }, row.get(), false,
        MASK_CONFIG | MASK_STATE | MASK_SERVER);
    REQUIRE(pending);
    REQUIRE(pumpUntil([&] { return answered && interfaces->size() == before + 1; }, 5000));
    f.skipRequests();
}

std::vector<uint32_t> sorted(const vector<uint32_t>& ids) {
    std::vector<uint32_t> list(ids.begin(), ids.end());
    std::sort(list.begin(), list.end());
    return list;
}

// The interface table refreshes asked for since the last call, by address.
std::vector<std::string> interfaceRefreshes(SampleSession& f) {
    std::vector<std::string> addresses;
    for (const std::string& line : f.requests(snmpTableRefreshCommand)) {
        Fields fields = requestFields(line);
        if (fields["sys-type"] == u32Hex(f.typeNumber("Snmp Interface")))
            addresses.push_back(fields["addr"]);
    }
    return addresses;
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
    probeClickButton(editor->getButtons(), NotificationWindow::buttonTest);
    REQUIRE(pumpUntil([&] { return editor->getStatusText() == "Ok"; }, 5000));
    std::vector<std::string> sent = f.server.records("objectTest");
    REQUIRE(sent.size() == tests + 1);
    Fields fields = requestFields(sent.back());
    CHECK(fields["sys-name"] == textHex("night mail"));
    CHECK(fields["mailTo"] == textHex("ops@example.net"));
    // The stored notification keeps its name.
    CHECK(static_cast<Notification*>(named(notifications, "ops mail"))->name == "ops mail");

    arm(f, NotificationWindow::commandTest, "Notification", "mail server unreachable");
    probeClickButton(editor->getButtons(), NotificationWindow::buttonTest);
    REQUIRE(pumpUntil([&] { return editor->getStatusText() == "mail server unreachable"; }, 5000));
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "notification-test-error");
    closeEditor(editor.get());
}

TEST_CASE("an e-mail notification without To is refused, naming the field; with one, or of another kind, it is added") {
    SampleSession f;
    AMirror* notifications = getMirror<Notification>(f.registry);
    REQUIRE(f.harness.runUntil([&] { return notifications->isLoaded(); }));
    struct Case {
        NotificationKind kind;
        const char* to;
        bool taken;
    };
    // A syslog notification hides To: its empty value refuses nothing.
    const Case cases[] = {{NotificationKind::email, "", false},
                          {NotificationKind::email, "ops@example.net", true},
                          {NotificationKind::syslog, "", true}};
    for (const Case& one : cases) {
        CAPTURE(uint32_t(one.kind));
        CAPTURE(one.to);
        RefPtr<Notification> made = static_cast<Notification*>(notifications->createObject().get());
        made->name = "night mail";
        made->typeID = uint32_t(one.kind);
        made->mailTo = one.to;
        // Its own page needs a server: 127.0.0.1 (the bytes in network order).
        if (one.kind == NotificationKind::syslog)
            made->syslogServer = 0x0100007Fu;
        RefPtr<NotificationWindow> editor = openEditor<NotificationWindow>(f, notifications, made.get());
        ButtonBar* buttons = editor->getButtons();
        f.skipRequests();
        if (!one.taken) {
            REQUIRE(pumpUntil([&] { return !buttons->isItemEnabled(ObjectWindow::buttonOk); }));
            CHECK(std::string(editor->getStatusText().c_str()).rfind("Error in To", 0) == 0);
        }
        CAPTURE(std::string(editor->getStatusText().c_str()));
        probeClickButton(buttons, ObjectWindow::buttonOk);
        if (one.taken) {
            REQUIRE(pumpUntil([&] { return editor->isClosed(); }));
            std::vector<std::string> sent = f.requests(3);
            REQUIRE(sent.size() == 1);
            CHECK(requestFields(sent[0])["mailTo"] == textHex(one.to));
        } else {
            pumpFor(300);
            CHECK_FALSE(editor->isClosed());
            CHECK(f.requests(3).empty());
            closeEditor(editor.get());
        }
    }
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
        RefPtr<Notification> made = static_cast<Notification*>(notifications->createObject().get());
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
    RefPtr<Probe> made = static_cast<Probe*>(probes->createObject().get());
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
    RefPtr<Probe> made = static_cast<Probe*>(probes->createObject().get());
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
    RefPtr<Panel> owned = static_cast<Panel*>(panels->createObject().get());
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
    NetworkMapElement* line = deviceLinkElement(elements);
    REQUIRE(line);
    RefPtr<Link> made = static_cast<Link*>(links->createObject().get());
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
    RefPtr<Link> loose = static_cast<Link*>(links->createObject().get());
    editor = openEditor<LinkWindow>(f, links, loose.get());
    CHECK(editor->offeredDevices().size() == f.devices->size());
    closeEditor(editor.get());
}

TEST_CASE("a stored link's History charts its sent and received traffic") {
    DrawnCharts drawn;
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

TEST_CASE("a link's Interface offers the chosen device's SNMP interfaces, and follows another choice") {
    SampleSession f;
    AMirror* links = getMirror<Link>(f.registry);
    AMirror* elements = getMirror<NetworkMapElement>(f.registry);
    REQUIRE(f.harness.runUntil([&] { return links->isLoaded() && elements->isLoaded(); }));
    NetworkMapElement* line = deviceLinkElement(elements);
    REQUIRE(line);
    Device* first = static_cast<Device*>(f.devices->find(
        static_cast<NetworkMapElement*>(elements->find(line->linkFrom))->itemID));
    Device* second = static_cast<Device*>(f.devices->find(
        static_cast<NetworkMapElement*>(elements->find(line->linkTo))->itemID));
    REQUIRE(first);
    REQUIRE(second);
    addInterface(f, first, 1, "ether1");
    addInterface(f, first, 2, "ether2-uplink");
    addInterface(f, second, 7, "wlan1");

    RefPtr<Link> made = static_cast<Link*>(links->createObject().get());
    made->netMapElementID = line->id;
    made->masterDevice = first->id;
    made->masteringType = 1;
    made->masterInterface = 2;
    RefPtr<LinkWindow> editor = openEditor<LinkWindow>(f, links, made.get());
    CHECK(sorted(editor->offeredInterfaces(1)) == std::vector<uint32_t>{1, 2});
    // The device's table is asked for once.
    CHECK(interfaceRefreshes(f) == std::vector<std::string>{u32Hex(first->addresses[0])});
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "link-snmp-interfaces");

    // The other end chosen by keyboard in "Device".
    ComboBox* devices = static_cast<ComboView*>(editor->deviceRow())->getComboBox();
    IWindow* box = static_cast<IWindow*>(devices->getIface(windowInterface));
    REQUIRE(box->setFocus());
    pressKey(VK_DOWN, {VK_MENU});
    REQUIRE(pumpUntil([&] { return devices->isDroppedDown(); }));
    uint32_t value = BaseObject::noId;
    auto chosen = [&] { return devices->getValue(&value) && value == second->id; };
    for (int press = 0; press < 4 && !chosen(); ++press)
        pressKey(VK_DOWN);
    for (int press = 0; press < 8 && !chosen(); ++press)
        pressKey(VK_UP);
    REQUIRE(devices->getValue(&value));
    REQUIRE(value == second->id);
    pressKey(VK_RETURN);
    GuiTestSession::settleWindows();
    REQUIRE(pumpUntil([&] { return sorted(editor->offeredInterfaces(1)) == std::vector<uint32_t>{7}; }));
    CHECK(interfaceRefreshes(f) == std::vector<std::string>{u32Hex(second->addresses[0])});
    // The sample's routers have no router interfaces mirrored.
    CHECK(editor->offeredInterfaces(2).empty());
    closeEditor(editor.get());
}

TEST_CASE("an SNMP probe names its OIDs through the MIB") {
    SampleSession f;
    AMirror* probes = getMirror<Probe>(f.registry);
    AMirror* nodes = getMirror<MibNode>(f.registry);
    REQUIRE(nodes);
    REQUIRE(f.harness.runUntil([&] { return nodes->isLoaded(); }));
    RefPtr<Probe> made = static_cast<Probe*>(probes->createObject().get());
    made->name = "description";
    made->typeID = 5;
    // sysDescr.0, and a value of object-id type naming the interfaces.
    made->snmpOid = vector<uint32_t>{1, 3, 6, 1, 2, 1, 1, 1, 0};
    made->snmpOidType = 6;
    made->snmpValueOid = vector<uint32_t>{1, 3, 6, 1, 2, 1, 2};
    RefPtr<ProbeEditor> editor = openEditor<ProbeEditor>(f, probes, made.get());
    CHECK_SCREENSHOT_WITHOUT_CARET(editor->getTopWindow()->getWindow(), "probe-snmp");
    closeEditor(editor.get());
}

TEST_CASE("a notification's texts offer the variables of a service notification") {
    SampleSession f;
    AMirror* notifications = getMirror<Notification>(f.registry);
    REQUIRE(f.harness.runUntil([&] { return notifications->isLoaded(); }));
    TemplateContext* context = f.session->templateContext();
    REQUIRE(context);
    IEnum* variables = static_cast<IEnum*>(context->serviceNotification()->getIface(IEnum::interfaceNumber));
    REQUIRE(variables);
    BaseObject* firstVariable = variables->next(nullptr);
    REQUIRE(firstVariable);
    std::string inserted = std::string("[") + variables->getName(firstVariable).c_str() + "]";

    Notification* mail = static_cast<Notification*>(named(notifications, "ops mail"));
    RefPtr<NotificationWindow> editor = openEditor<NotificationWindow>(f, notifications, mail);
    ButtonBar* buttons = templateTextButtons(editor->mailBodyRow());
    REQUIRE(buttons);
    // "Insert Variable" opens the menu of variables; the first is taken.
    RefPtr<MenuTyping> typing = typeInMenu({VK_DOWN, VK_RETURN});
    probeClickButton(buttons, 1);
    REQUIRE(pumpUntil([&] { return typing->typed(); }, 5000));
    GuiTestSession::settleWindows();
    // "Test" sends the body as shown.
    size_t tests = f.server.records("objectTest").size();
    probeClickButton(editor->getButtons(), NotificationWindow::buttonTest);
    REQUIRE(pumpUntil([&] { return editor->getStatusText() == "Ok"; }, 5000));
    std::vector<std::string> sent = f.server.records("objectTest");
    REQUIRE(sent.size() == tests + 1);
    // Put where the caret stood, before the body's text.
    CHECK(requestFields(sent.back())["textTemplate"] == textHex(inserted + mail->textTemplate.c_str()));
    closeEditor(editor.get());
}

TEST_CASE("a stored panel's editor shows the panel below its rows; a new one does not") {
    SampleSession f;
    AMirror* panels = getMirror<Panel>(f.registry);
    REQUIRE(f.harness.runUntil([&] { return panels->isLoaded(); }));
    Panel* stored = static_cast<Panel*>(named(panels, "Main"));
    RefPtr<PanelEditor> editor = openEditor<PanelEditor>(f, panels, stored);
    PanelView* preview = editor->getPreview();
    REQUIRE(preview);
    REQUIRE(pumpUntil([&] { return !preview->isLoading(); }, 10000));
    CHECK(preview->panelObject() == stored);
    CHECK(preview->rootCell());
    IWindow* shown = preview->window();
    REQUIRE(shown);
    CHECK(IsWindowVisible(shown->getHandle()));
    Rect area = shown->getClientRect();
    CHECK(area.right - area.left >= 400);
    CHECK(area.bottom - area.top >= 260);
    closeEditor(editor.get());

    RefPtr<Panel> fresh = static_cast<Panel*>(panels->createObject().get());
    editor = openEditor<PanelEditor>(f, panels, fresh.get());
    CHECK_FALSE(editor->getPreview());
    closeEditor(editor.get());
}

TEST_CASE("the function list marks built-in functions with '*'") {
    SampleSession f;
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    IWindow* top = frame->createTopLevel(Rect(40, 40, 700, 240));
    RefPtr<FunctionList> list = new FunctionList(f.session.get(), top);
    list->getBody()->getWindow()->setRect(nullptr, Rect(0, 0, 660, 200), 0);
    AMirror* functions = getMirror<Function>(f.registry);
    REQUIRE(functions);
    REQUIRE(f.harness.runUntil([&] { return functions->isLoaded() && functions->size() == 2; }));
    Table* rows = list->getTable()->getTable();
    rows->reloadIfNeeded();
    GuiTestSession::settleWindows();
    parkMouse();
    struct Case {
        const char* name;
        const char* flags;
    };
    const Case cases[] = {{"ping", "* - builtin"}, {"uptimeDays", ""}};
    for (const Case& one : cases) {
        CAPTURE(one.name);
        BaseObject* function = named(functions, one.name);
        REQUIRE(rows->findRow(function->id));
        vector<RowFlag*> flags;
        function->getFlags(flags);
        CHECK(std::string(describeRowFlags(flags).c_str()) == one.flags);
    }
    CHECK_SCREENSHOT(list->getBody()->getWindow(), "function-list");
    list = nullptr;
    top->destroy();
    GuiTestSession::settleWindows();
}
