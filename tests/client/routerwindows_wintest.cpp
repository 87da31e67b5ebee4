// The windows of a managed router's objects against the sample network,
// driven by real input: the neighbour window's "Tools" drop-down, the
// interface's MTU range, the read-only forms of what the router made
// itself (which send nothing) and the simple queue.

#include "samplesession.h"

#include "../gui/guiinput.h"
#include "../gui/menuinput.h"
#include "../gui/recordingowner.h"
#include "../gui/viewform.h"
#include "base/ipaddress.h"
#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "client/framework/addressactionview.h"
#include "client/framework/devicelookup.h"
#include "client/framework/objectform.h"
#include "client/framework/objectopener.h"
#include "client/framework/objecttable.h"
#include "client/framework/panecontent.h"
#include "client/framework/sessionopener.h"
#include "client/session/routerrequests.h"
#include "client/views/clientobjects.h"
#include "client/views/routerpanel.h"
#include "client/views/routerwindows.h"
#include "common/routertypes.h"
#include "gui/buttonbar.h"
#include "gui/choiceview.h"
#include "gui/combobox.h"
#include "gui/editcontrol.h"
#include "gui/fieldview.h"
#include "gui/multiview.h"
#include "gui/optview.h"
#include "gui/spinbutton.h"
#include "gui/table.h"
#include "gui/tablecolumn.h"
#include "gui/tableheader.h"
#include "gui/tablerow.h"
#include "gui/windowsettings.h"

#include <string.h>

#include <map>

using namespace sample;

namespace {

const uint32_t routerWindowsChangeCommand = 4;

// The object's window as the object opener shows it, in front.
template <class Window>
Window* routerWindowsOpenWindow(SampleSession& f, AMirror* mirror, uint32_t id) {
    const char* type = mirror->find(id)->getTypeName();
    getObjectOpener(f.session.get())->openById(mirror, id, nullptr);
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(pumpUntil([&] { return tracker->findOwner(type, int(id)) != nullptr; }));
    auto* window = static_cast<Window*>(tracker->findOwner(type, int(id)));
    IWindow* top = window->getTopWindow()->getWindow();
    SetForegroundWindow(top->getHandle());
    GuiTestSession::settleWindows();
    parkMouse();
    return window;
}

void closeWindow(ObjectWindow* window) {
    if (IWindow* top = window->getTopWindow()->getWindow())
        top->destroy();
    GuiTestSession::settleWindows();
}

// Clicks into the field, selects everything and types, as a person does.
void typeIntoField(View* view, const std::u16string& text) {
    auto* field = static_cast<FieldView*>(view);
    IWindow* edit = windowOfObject(field->getEdit());
    REQUIRE(edit);
    clickWindow(edit, Point(5, 5));
    // The click places the caret once it is handled: select after it.
    GuiTestSession::settleWindows();
    field->getEdit()->setSelection(0, -1);
    typeText(text);
    pressKey(VK_TAB);
    GuiTestSession::settleWindows();
}

// Clicks the button once the window's error poll (every 250 ms) has
// enabled it, as a person waits for a greyed button; a button that stays
// off is clicked anyway.
void routerWindowsClickButton(ObjectWindow* window, int id) {
    pumpUntil([&] { return window->getButtons()->isItemEnabled(id); }, 1000);
    clickItem(window->getButtons(), id);
    GuiTestSession::settleWindows();
}

std::vector<std::string> changesOf(SampleSession& f, AMirror* mirror) {
    std::vector<std::string> found;
    for (const std::string& line : f.requests(routerWindowsChangeCommand))
        if (requestFields(line)["sys-type"] == u32Hex(mirror->id))
            found.push_back(line);
    return found;
}

// A property key as the server's record spells it in JSON.
std::string jsonKey(const std::string& key) {
    std::string out;
    for (unsigned char c : key) {
        const char* shortForm = c == '\b' ? "\\b" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : c == '\f' ? "\\f"
                               : c == '\r' ? "\\r" : nullptr;
        char escaped[8];
        if (shortForm)
            out += shortForm;
        else if (c < 0x20) {
            snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else
            out += char(c);
    }
    return out;
}

template <class T>
std::string keyOf(const char* property) {
    return jsonKey(T::descriptor()->findProperty(property)->key.c_str());
}

ZorvanixInterface* interfaceNamed(AMirror* interfaces, uint32_t device, const char* name) {
    for (BaseObject* at = interfaces->next(nullptr); at; at = interfaces->next(at)) {
        auto* row = static_cast<ZorvanixInterface*>(at);
        if (row->deviceID == device && row->name == name)
            return row;
    }
    return nullptr;
}

uint32_t routerWindowsDotted(const char* text) {
    uint32_t address = 0;
    REQUIRE(parseDottedIpv4(text, strlen(text), address));
    return address;
}

std::string shownText(View* field) {
    return std::string(static_cast<FieldView*>(field)->getEdit()->getText().c_str());
}

// The cells of the list's row of the object, by column title.
std::map<std::string, std::string> shownCells(ZorvanixList* list, uint32_t id) {
    Table* table = list->getTable()->getTable();
    std::map<std::string, std::string> cells;
    table->reloadIfNeeded();
    TableRow* row = table->findRow(id);
    if (!row)
        return cells;
    TableHeader* header = table->getHeader();
    for (uint32_t column = 0; column < header->columnCount(); ++column) {
        TableColumn* each = header->column(column);
        cells[each->getTitle().c_str()] = each->getRenderer()->getText(row->object.get()).c_str();
    }
    return cells;
}

}  // namespace

TEST_CASE("the neighbour's Tools drop-down runs the chosen tool for the device of its address, or one made for it") {
    SampleSession f(true);
    Device* router = f.device("gw-office");
    Device* known = f.device("sw-floor1");
    REQUIRE_FALSE(known->addresses.empty());
    AMirror* neighbors = routerNeighborMirror(f.registry);
    REQUIRE(neighbors);
    // The second tool that applies to any device.
    RefPtr<IEnum> tools = getToolsForDevice(f.session.get(), nullptr);
    REQUIRE(tools);
    BaseObject* first = tools->next(nullptr);
    REQUIRE(first);
    BaseObject* second = tools->next(first);
    REQUIRE(second);
    const uint32_t unknownAddress = 0x0A630007;  // 10.99.0.7: no device has it

    const struct {
        uint32_t address;
        std::string ran;
    } cases[] = {
        {known->addresses[0], std::to_string(second->getId()) + " sw-floor1 "},
        {unknownAddress, std::to_string(second->getId()) + "  "},
    };
    RecordingActions* actions = f.windows->actions.get();
    uint32_t oid = 0x501;
    for (const auto& each : cases) {
        CAPTURE(each.address);
        RefPtr<ZorvanixNeighbor> neighbor = new ZorvanixNeighbor;
        neighbor->deviceID = router->id;
        neighbor->oid = oid++;
        neighbor->ip = each.address;
        neighbor->identity = "peer";
        uint32_t id = addServerObject(f, neighbors, neighbor.get());
        auto* window = routerWindowsOpenWindow<ZorvanixNeighborWindow>(f, neighbors, id);
        actions->tools.clear();
        actions->toolAddresses.clear();
        RefPtr<MenuTyping> typing = typeInMenu({VK_DOWN, VK_DOWN, VK_RETURN}, 40);
        routerWindowsClickButton(window, ZorvanixNeighborWindow::buttonTools);
        REQUIRE(pumpUntil([&] { return !actions->tools.empty(); }, 3000));
        CHECK(actions->tools == std::vector<std::string>{each.ran});
        CHECK(actions->toolAddresses == std::vector<uint32_t>{each.address});
        // An unknown address is not added to the server's devices.
        CHECK(f.requests(3).empty());
        closeWindow(window);
    }
}

TEST_CASE("an MTU outside 64 to 65535 is refused with a red caption and nothing sent") {
    SampleSession f;
    Device* router = f.device("gw-office");
    AMirror* interfaces = routerInterfaceMirror(f.registry);
    REQUIRE(interfaces);
    ZorvanixInterface* ether = nullptr;
    REQUIRE(pumpUntil([&] { return (ether = interfaceNamed(interfaces, router->id, "ether1")) != nullptr; }));
    auto* window = routerWindowsOpenWindow<ObjectWindow>(f, interfaces, ether->getId());
    View* mtu = window->memberView(memberOffset(&ZorvanixInterface::mtu));
    REQUIRE(mtu);
    const Color red = Color::fromRgb(255, 0, 0);
    const std::u16string refused[] = {u"63", u"0"};
    for (const std::u16string& typed : refused) {
        CAPTURE(std::string(typed.begin(), typed.end()));
        f.skipRequests();
        typeIntoField(mtu, typed);
        routerWindowsClickButton(window, ObjectWindow::buttonApply);
        pumpFor(300);
        CHECK(changesOf(f, interfaces).empty());
        CHECK_FALSE(mtu->isValid());
        CHECK(ViewForm::captionColor(window->getForm()->captionOf(mtu)) == red);
        CHECK(ether->mtu == 1500);
    }
    // Mended and applied at once: the click right after the last key finds
    // Apply on, with no wait for the error poll.
    REQUIRE_FALSE(window->getButtons()->isItemEnabled(ObjectWindow::buttonApply));
    ITextControl* edit = static_cast<FieldView*>(mtu)->getEdit();
    clickWindow(windowOfObject(edit), Point(5, 5));
    GuiTestSession::settleWindows();
    edit->setSelection(0, -1);
    f.skipRequests();
    ButtonBar* buttons = window->getButtons();
    Rect apply = buttons->getItemRect(ObjectWindow::buttonApply);
    typeThenClick(u"1400", buttons->getWindow()->clientToScreen(centre(apply)));
    CHECK(std::string(edit->getText().c_str()) == "1400");
    CHECK(mtu->isValid());
    // Accepted: Apply sends it and the server's push brings it back.
    std::vector<std::string> sent;
    REQUIRE(pumpUntil([&] { return !(sent = changesOf(f, interfaces)).empty(); }, 5000));
    CHECK(requestFields(sent[0])[keyOf<ZorvanixInterface>("mtu")] == u32Hex(1400));
    CHECK(pumpUntil([&] {
        ZorvanixInterface* stored = interfaceNamed(interfaces, router->id, "ether1");
        return stored && stored->mtu == 1400;
    }, 5000));
    // Above the range: pulled to the maximum as the focus leaves. Clicked
    // again at once (a double click for the platform) and typed over, the
    // field takes the new number.
    LongDoubleClickTime pairs;
    typeIntoField(mtu, u"65536");
    CHECK(std::string(edit->getText().c_str()) == "65535");
    typeIntoField(mtu, u"1300");
    CHECK(std::string(edit->getText().c_str()) == "1300");
    CHECK(mtu->isValid());
    closeWindow(window);
}

TEST_CASE("an address or ARP entry the router made opens read-only; a static one opens editable and sends a change") {
    SampleSession f;
    Device* router = f.device("gw-office");
    AMirror* ips = getMirror<ClientZorvanixIP>(f.registry);
    AMirror* arps = getMirror<ClientZorvanixArp>(f.registry);
    REQUIRE(ips);
    REQUIRE(arps);
    const struct {
        const char* kind;
        bool dynamic;
    } cases[] = {{"ip", true}, {"ip", false}, {"arp", true}, {"arp", false}};
    uint32_t oid = 0x601;
    for (const auto& each : cases) {
        CAPTURE(std::string(each.kind));
        CAPTURE(each.dynamic);
        bool ip = std::string(each.kind) == "ip";
        AMirror* mirror = ip ? ips : arps;
        uint32_t id;
        size_t member;
        if (ip) {
            RefPtr<ZorvanixIP> row = new ZorvanixIP;
            row->deviceID = router->id;
            row->oid = oid++;
            row->address.first = 0x0A000101;
            row->address.second = 0xFFFFFF00;
            row->dynamic = each.dynamic;
            id = addServerObject(f, mirror, row.get());
            member = memberOffset(&ZorvanixIP::address);
        } else {
            RefPtr<ZorvanixArp> row = new ZorvanixArp;
            row->deviceID = router->id;
            row->oid = oid++;
            row->ip = 0x0A000109;
            row->mac = {0x00, 0x0C, 0x42, 0x10, 0x20, 0x30};
            row->dynamic = each.dynamic;
            id = addServerObject(f, mirror, row.get());
            member = memberOffset(&ZorvanixArp::ip);
        }
        auto* window = routerWindowsOpenWindow<ObjectWindow>(f, mirror, id);
        View* view = window->memberView(member);
        REQUIRE(view);
        if (each.dynamic) {
            // Typing anywhere in the form changes nothing.
            window->getTopWindow()->getWindow()->setFocus();
            typeText(u"10.7.7.7");
            pressKey(VK_TAB);
            typeText(u"10.8.8.8");
            GuiTestSession::settleWindows();
            CHECK_FALSE(window->getForm()->isChanged());
            // Nothing to send: Apply is off, even asked directly it sends
            // nothing, and Ok only closes.
            CHECK_FALSE(window->getButtons()->isItemEnabled(ObjectWindow::buttonApply));
            f.skipRequests();
            routerWindowsClickButton(window, ObjectWindow::buttonApply);
            window->apply();
            routerWindowsClickButton(window, ObjectWindow::buttonOk);
            WindowSettings* tracker = f.session->windowSettings();
            const char* type = mirror->find(id)->getTypeName();
            CHECK(pumpUntil([&] { return tracker->findOwner(type, int(id)) == nullptr; }, 3000));
            pumpFor(300);
            CHECK(changesOf(f, mirror).empty());
            continue;
        } else {
            // The address row's text field, as a person types into it.
            View* field = ip ? view : static_cast<AddressActionView*>(view)->getInner();
            REQUIRE(field);
            typeIntoField(field, ip ? u"10.0.2.1/24" : u"10.0.1.10");
            CHECK(window->getForm()->isChanged());
            INFO(std::string(window->getForm()->getErrorText().c_str()));
            routerWindowsClickButton(window, ObjectWindow::buttonApply);
            std::vector<std::string> sent;
            REQUIRE(pumpUntil([&] {
                for (const std::string& line : changesOf(f, mirror))
                    sent.push_back(line);
                return !sent.empty();
            }, 3000));
            CHECK(requestFields(sent[0])["sys-id"] == u32Hex(id));
        }
        closeWindow(window);
    }
}

namespace {

// A simple queue of the router, to be added to its table.
RefPtr<ZorvanixSimpleQueue> routerQueue(Device* router, uint32_t oid, const char* name) {
    RefPtr<ZorvanixSimpleQueue> queue = new ZorvanixSimpleQueue;
    queue->deviceID = router->id;
    queue->oid = oid;
    queue->name = name;
    return queue;
}

}  // namespace

TEST_CASE("a simple queue's name, limit and direction typed and chosen go to the server") {
    SampleSession f;
    Device* router = f.device("gw-office");
    AMirror* queues = getMirror<ClientZorvanixSimpleQueue>(f.registry);
    REQUIRE(queues);
    RefPtr<ZorvanixSimpleQueue> queue = routerQueue(router, 0x801, "guests");
    queue->direction = 0;
    uint32_t id = addServerObject(f, queues, queue.get());
    auto* window = routerWindowsOpenWindow<ObjectWindow>(f, queues, id);
    typeIntoField(window->memberView(memberOffset(&BaseObject::name)), u"visitors");
    View* limit = window->memberView(memberOffset(&ZorvanixSimpleQueue::limitOutMax));
    REQUIRE(limit);
    typeIntoField(limit, u"2000000");
    // "Advanced": the direction chosen by keys in its drop-down.
    window->getForm()->selectTab(1);
    GuiTestSession::settleWindows();
    auto* direction = static_cast<ComboView*>(window->memberView(memberOffset(&ZorvanixSimpleQueue::direction)));
    REQUIRE(direction);
    IWindow* box = windowOfObject(direction->getComboBox());
    REQUIRE(box);
    clickWindow(box, Point(8, 8));
    GuiTestSession::settleWindows();
    pressKey(VK_DOWN);
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    GuiTestSession::settleWindows();
    f.skipRequests();
    routerWindowsClickButton(window, ObjectWindow::buttonOk);
    CHECK(pumpUntil([&] {
        auto* stored = static_cast<ZorvanixSimpleQueue*>(queues->find(id));
        return stored && stored->name == "visitors" && stored->limitOutMax == 2000000 && stored->direction == 2;
    }, 3000));
    CHECK(changesOf(f, queues).size() == 1);
}

TEST_CASE("a route's Distance is inactive until its check is set; then the value goes with the change") {
    SampleSession f;
    Device* router = f.device("gw-office");
    AMirror* routes = getMirror<ClientZorvanixRoute>(f.registry);
    REQUIRE(routes);
    RefPtr<ZorvanixRoute> route = new ZorvanixRoute;
    route->deviceID = router->id;
    route->oid = 0x701;
    route->dst.first = 0x0A050000;
    route->dst.second = 0xFFFF0000;
    route->distanceSet = false;
    uint32_t id = addServerObject(f, routes, route.get());
    auto* window = routerWindowsOpenWindow<ObjectWindow>(f, routes, id);
    auto* distance = static_cast<OptView*>(window->memberView(memberOffset(&ZorvanixRoute::distanceSet)));
    REQUIRE(distance);
    CHECK(window->memberView(memberOffset(&ZorvanixRoute::distance)) == distance);
    CHECK_FALSE(distance->isSpecified());
    CHECK_FALSE(window->getForm()->isChanged());

    // Set by a click on its button, the value typed.
    SpinButton* specify = distance->getSpecifyButton();
    REQUIRE(specify);
    clickWindow(windowOfObject(specify), Point(4, 4));
    GuiTestSession::settleWindows();
    REQUIRE(distance->isSpecified());
    typeIntoField(distance->getInner(), u"7");
    typeIntoField(window->memberView(memberOffset(&ZorvanixRoute::dst)), u"10.5.0.0/16");
    CHECK(window->getForm()->isChanged());
    INFO(std::string(window->getForm()->getErrorText().c_str()));
    f.skipRequests();
    routerWindowsClickButton(window, ObjectWindow::buttonApply);
    // The change carries the flag and the value (under their keys).
    // Every change of the route the server received, in order.
    auto routeChanges = [&] {
        std::vector<std::string> found;
        for (const std::string& line : f.server.records("request"))
            if (recordValue(line, "cmd") == std::to_string(routerWindowsChangeCommand) &&
                requestFields(line)["sys-id"] == u32Hex(id))
                found.push_back(line);
        return found;
    };
    std::vector<std::string> sent;
    REQUIRE(pumpUntil([&] { return (sent = routeChanges()).size() == 1; }, 5000));
    Fields fields = requestFields(sent[0]);
    CHECK(fields[keyOf<ZorvanixRoute>("distanceSet")] == "01");
    CHECK(fields[keyOf<ZorvanixRoute>("distance")] == u32Hex(7));
    // The server's push brings the value back to the mirror.
    CHECK(pumpUntil([&] {
        auto* stored = static_cast<ZorvanixRoute*>(routes->find(id));
        return stored && stored->distanceSet && stored->distance == 7;
    }, 5000));
    // Unset again: the flag goes off.
    clickWindow(windowOfObject(distance->getUnspecifyButton()), Point(4, 4));
    GuiTestSession::settleWindows();
    CHECK_FALSE(distance->isSpecified());
    routerWindowsClickButton(window, ObjectWindow::buttonApply);
    REQUIRE(pumpUntil([&] { return (sent = routeChanges()).size() == 2; }, 5000));
    CHECK(requestFields(sent[1])[keyOf<ZorvanixRoute>("distanceSet")] == "00");
    closeWindow(window);
}


TEST_CASE("a simple queue's Target and Destination are networks: typed ones come back, a bad one is refused") {
    SampleSession f;
    Device* router = f.device("gw-office");
    AMirror* queues = getMirror<ClientZorvanixSimpleQueue>(f.registry);
    REQUIRE(queues);
    RefPtr<ZorvanixSimpleQueue> queue = routerQueue(router, 0x802, "office");
    queue->srcs = {routerWindowsDotted("10.30.0.0"), routerWindowsDotted("255.255.255.0")};
    queue->dst.first = routerWindowsDotted("10.40.0.0");
    queue->dst.second = routerWindowsDotted("255.255.0.0");
    uint32_t id = addServerObject(f, queues, queue.get());

    // The device's queue list shows both as networks.
    RefPtr<RecordingOwner> frame = new RecordingOwner;
    IWindow* top = frame->createTopLevel(Rect(900, 600, 1270, 900));
    RefPtr<ZorvanixList> list = createZorvanixList(f.session.get(), top, "Simple Queue", router->id);
    REQUIRE(list);
    contentWindow(list.get())->setRect(nullptr, Rect(0, 0, 360, 290), 0);
    std::map<std::string, std::string> cells;
    REQUIRE(pumpUntil([&] { return !(cells = shownCells(list.get(), id)).empty(); }));
    CHECK(cells["Target"] == "10.30.0.0/24");
    CHECK(cells["Destination"] == "10.40.0.0/16");

    auto* window = routerWindowsOpenWindow<ObjectWindow>(f, queues, id);
    auto* target = static_cast<MultiView*>(window->memberView(memberOffset(&ZorvanixSimpleQueue::srcs)));
    REQUIRE(target);
    REQUIRE(target->rowCount() == 1);
    CHECK(shownText(target->getElementView(0)) == "10.30.0.0/24");

    // Not networks: the caption turns red and Apply sends nothing.
    const Color red = Color::fromRgb(255, 0, 0);
    const std::u16string refused[] = {u"10.30.0.0", u"10.30.0.256/24", u"10.30.0.0/", u"gateway/24"};
    for (const std::u16string& typed : refused) {
        CAPTURE(std::string(typed.begin(), typed.end()));
        f.skipRequests();
        typeIntoField(target->getElementView(0), typed);
        routerWindowsClickButton(window, ObjectWindow::buttonApply);
        pumpFor(300);
        CHECK(changesOf(f, queues).empty());
        CHECK_FALSE(target->isValid());
        CHECK(ViewForm::captionColor(window->getForm()->captionOf(target)) == red);
    }

    // Two targets, the second in a row added by its button, and another
    // destination on "Advanced".
    typeIntoField(target->getElementView(0), u"10.31.0.0/16");
    CHECK(target->isValid());
    clickWindow(target->getRowButton(0)->getWindow(), Point(7, 15));
    GuiTestSession::settleWindows();
    REQUIRE(target->rowCount() == 2);
    typeIntoField(target->getElementView(1), u"192.168.5.0/24");
    window->getForm()->selectTab(1);
    GuiTestSession::settleWindows();
    View* destination = window->memberView(memberOffset(&ZorvanixSimpleQueue::dst));
    REQUIRE(destination);
    CHECK(shownText(destination) == "10.40.0.0/16");
    typeIntoField(destination, u"10.50.0.0/16");
    INFO(std::string(window->getForm()->getErrorText().c_str()));
    f.skipRequests();
    routerWindowsClickButton(window, ObjectWindow::buttonApply);
    const std::vector<uint32_t> sentTargets = {routerWindowsDotted("10.31.0.0"), routerWindowsDotted("255.255.0.0"),
                                               routerWindowsDotted("192.168.5.0"),
                                               routerWindowsDotted("255.255.255.0")};
    CHECK(pumpUntil([&] {
        auto* stored = static_cast<ZorvanixSimpleQueue*>(queues->find(id));
        return stored && std::vector<uint32_t>(stored->srcs.begin(), stored->srcs.end()) == sentTargets &&
               stored->dst.first == routerWindowsDotted("10.50.0.0") &&
               stored->dst.second == routerWindowsDotted("255.255.0.0");
    }, 5000));
    CHECK(changesOf(f, queues).size() == 1);
    CHECK(pumpUntil([&] { return shownCells(list.get(), id)["Target"] == "10.31.0.0/16, 192.168.5.0/24"; }));
    CHECK(shownCells(list.get(), id)["Destination"] == "10.50.0.0/16");
    closeWindow(window);
    list = nullptr;
    top->destroy();
    GuiTestSession::settleWindows();
}
