#pragma once
// The map editor in a frame of its own on the protocol test server
// (tests/server/mapserver.py), driven by real input: the server applies and
// pushes every command it gets and records each one ("applied": cmd, type,
// id), so that a test reads exactly what reached the server.

#include "gui/win32.h"

#include "mapfixture.h"

#include "../gui/guiinput.h"
#include "../gui/menuinput.h"
#include "../gui/screenshot.h"

#include "base/handlemanager.h"

#include "client/framework/clipboard.h"
#include "client/framework/deviceactions.h"
#include "client/maps/mapeditorservices.h"
#include "client/maps/netmapdrawer.h"
#include "client/maps/networkmapeditor.h"
#include "client/maps/nodeview.h"
#include "common/devicetypes.h"
#include "common/networktypes.h"
#include "gui/buttonbar.h"
#include "gui/mainwindow.h"
#include "gui/topwindow.h"
#include "gui/window.h"

#include <memory>
#include <string>
#include <vector>

namespace editortest {

using namespace maptest;

// Every paint the thread's loop takes while recording: the window and the
// area it is to paint (its update region's box), as the screen sees them.
struct PaintLog {
    struct Paint {
        HWND window;
        Rect area;
    };
    bool recording = true;
    std::vector<Paint> paints;
};

// A filter of the loop (filters stay for the loop's life: the log stops
// when the test sets recording to false).
inline std::shared_ptr<PaintLog> recordPaints() {
    std::shared_ptr<PaintLog> log = std::make_shared<PaintLog>();
    getHandleManager().addFilter([log](MSG* message) {
        RECT update;
        if (log->recording && message->message == WM_PAINT && message->hwnd &&
            GetUpdateRect(message->hwnd, &update, FALSE))
            log->paints.push_back({message->hwnd, Rect(update.left, update.top, update.right, update.bottom)});
        return false;
    });
    return log;
}

inline std::string rectText(const Rect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.width()) + "x" +
           std::to_string(rect.height());
}

const uint32_t officeMap = 500;
// Elements of the office map: nodes, then links.
const uint32_t routerNode = 700, switchNode = 701, serverNode = 702, printerNode = 703, staticNode = 704;
const uint32_t routerSwitchLink = 710, switchServerLink = 711;
// Devices.
const uint32_t routerDevice = 600, switchDevice = 601, serverDevice = 602, printerDevice = 603;

// A small office: a router (a router of the maker's operating system),
// a switch depending on it, a server depending on both, a printer
// depending on the router, a static note; links router-switch and
// switch-server. A tool and a version share the id 900; two versions of
// the router's architecture share the verID 7. `extra` adds fields to the
// scenario's network, `extraObjects` further types with their objects (a
// leading comma each).
inline std::string officeNetwork(const std::string& extra = "", const std::string& extraElements = "",
                                 const std::string& extraObjects = "") {
    return R"({"objects": {
  "Network Map": [{"sys-id": 500, "sys-name": "Office", "status": 1, "defaultZoom": 100,
                   "staticColor": 12632256, "staticShape": 0}],
  "Device Type": [{"sys-id": 590, "sys-name": "Router"}],
  "Device": [
    {"sys-id": 600, "sys-name": "router", "status": 1, "typeID": 590, "zorvanix": true, "zorArch": 3,
     "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [700]}},
    {"sys-id": 601, "sys-name": "switch", "status": 1, "typeID": 590, "parentIDs": {"u32s": [600]},
     "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [701]}},
    {"sys-id": 602, "sys-name": "server", "status": 3, "typeID": 590, "parentIDs": {"u32s": [600, 601]},
     "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [702]}},
    {"sys-id": 603, "sys-name": "printer", "status": 2, "typeID": 590, "parentIDs": {"u32s": [600]},
     "netMapIDs": {"u32s": [500]}, "netMapElementIDs": {"u32s": [703]}}],
  "Label": [
    {"sys-id": 800, "sys-name": "", "deviceID": 600, "expanded": "router"},
    {"sys-id": 801, "sys-name": "", "deviceID": 601, "expanded": "switch"},
    {"sys-id": 802, "sys-name": "", "deviceID": 602, "expanded": "server"},
    {"sys-id": 803, "sys-name": "", "deviceID": 603, "expanded": "printer"}],
  "Network Map Element": [
    {"sys-id": 700, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 600,
     "itemX": 100, "itemY": 80, "labelID": 800},
    {"sys-id": 701, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 601,
     "itemX": 320, "itemY": 80, "labelID": 801},
    {"sys-id": 702, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 602,
     "itemX": 320, "itemY": 240, "labelID": 802},
    {"sys-id": 703, "sys-name": "", "mapID": 500, "type": 0, "itemType": 0, "itemID": 603,
     "itemX": 100, "itemY": 240, "labelID": 803},
    {"sys-id": 704, "sys-name": "Wiring closet", "mapID": 500, "type": 0, "itemType": 3, "itemID": 4294967295,
     "itemX": 480, "itemY": 160},
    {"sys-id": 710, "sys-name": "", "mapID": 500, "type": 1, "linkFrom": 700, "linkTo": 701},
    {"sys-id": 711, "sys-name": "", "mapID": 500, "type": 1, "linkFrom": 701, "linkTo": 702})" + extraElements + R"(],
  "Tool": [{"sys-id": 900, "sys-name": "web page", "type": 0, "deviceID": 4294967295}],
  "Version": [{"sys-id": 900, "sys-name": "7.1", "verID": 7, "arch": 3},
              {"sys-id": 901, "sys-name": "7.2", "verID": 8, "arch": 3},
              {"sys-id": 902, "sys-name": "6.0 other", "verID": 6, "arch": 4},
              {"sys-id": 903, "sys-name": "7.1 again", "verID": 7, "arch": 3}])" + extraObjects + R"(
})" + extra + "}";
}

// The device tools the menus reach, recorded.
class RecordingActions : public DeviceActions {
public:
    void runTool(ClientSession*, Device* device, uint32_t toolId, const ToolRunArgs&) override {
        tools.push_back(toolId);
        devices.push_back(device ? device->id : BaseObject::noId);
    }
    void showDeviceOnMap(ClientSession*, uint32_t) override {}
    void addDevice(ClientSession*, uint32_t, IBase*) override {}

    std::vector<uint32_t> tools;
    std::vector<uint32_t> devices;
};

class TestSessionWindows : public ShellSessionWindows {
public:
    DeviceActions* deviceActions() override { return other ? other.get() : actions.get(); }
    RefPtr<RecordingActions> actions;
    // Actions of another kind (the wizards'), in place of the recording.
    RefPtr<DeviceActions> other;
};

// One command the server applied: "applied" records.
struct Applied {
    uint32_t cmd;
    uint32_t type;
    uint32_t id;
    std::string fields;
};

inline uint32_t numberAfter(const std::string& line, const char* key) {
    size_t at = line.find(std::string("\"") + key + "\":");
    return at == std::string::npos ? 0xFFFFFFFFu : uint32_t(strtoul(line.c_str() + at + strlen(key) + 3, nullptr, 10));
}

struct EditorServer {
    explicit EditorServer(const std::string& network, Point size = Point(640, 480), bool withActions = false)
        : server(mapScenario(network)) {
        registerTypesOnce();
        registerMapContents();
        // An empty clipboard, whatever an earlier test copied: Paste starts
        // disabled in every test and every picture.
        getClipboard()->clear();
        REQUIRE(pumpUntil([] { return getClipboardTypeWatcher()->getTypeName().empty(); }, 5000));
        windows = new TestSessionWindows;
        if (withActions)
            windows->actions = new RecordingActions;
        session = new ClientSession(windows);
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = server.port;
        session->connect(entry, [](SessionState) {});
        REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }, 20000));
        gui = new GuiTestSession;
        AMirror* maps = getMirror<NetworkMap>(session->registry());
        REQUIRE(maps);
        RefPtr<NetworkMap> shown = static_cast<NetworkMap*>(maps->find(officeMap));
        REQUIRE(shown);
        frame = createTopWindow(nullptr, "map", nullptr, 0, 0, true, size);
        setMainWindow(frame->getWindow());
        editor = make<NetworkMapEditor>(session, frame->getWindow(), shown, false);
        frame->setCenter(editor);
        frame->getWindow()->setRect(nullptr, Rect(Point(40, 40), frame->getWindow()->adjustRect(size)), 0);
        frame->getWindow()->show(true);
        SetForegroundWindow(frame->getWindow()->getHandle());
        drawer = editor->drawer();
        REQUIRE(pumpUntil([&] { return !drawer->isLoading() && editor->paintCount() > 0; }, 20000));
        parkMouse();
        GuiTestSession::settleWindows();
    }
    ~EditorServer() {
        setMainWindow(nullptr);
        if (frame && frame->getWindow())
            frame->getWindow()->destroy();
        frame = nullptr;
        editor = nullptr;
        GuiTestSession::settleWindows();
        delete gui;
        session->disconnect();
        setMapEditorServices(nullptr);
    }

    IWindow* canvas() const { return editor->canvasWindow(); }
    NodeView* node(uint32_t elementId) const { return drawer->findNode(elementId); }
    // The screen point of a view point (zoomed map pixels).
    Point screenOf(const Point& view) const {
        Point scroll = drawer->viewState().getScroll();
        return canvas()->clientToScreen(Point(view.x - scroll.x, view.y - scroll.y));
    }
    Point screenOfNode(uint32_t elementId) const { return screenOf(node(elementId)->getPosition()); }
    NetworkMapElement* element(uint32_t id) const {
        return static_cast<NetworkMapElement*>(getMirror<NetworkMapElement>(session->registry())->find(id));
    }
    Device* device(uint32_t id) const {
        return static_cast<Device*>(getMirror<Device>(session->registry())->find(id));
    }
    // What the server applied, in order.
    std::vector<Applied> applied() const {
        std::vector<Applied> all;
        for (const std::string& line : server.records("applied")) {
            size_t fields = line.find("\"fields\":");
            all.push_back(
                {numberAfter(line, "cmd"), numberAfter(line, "type"), numberAfter(line, "id"),
                 fields == std::string::npos ? std::string() : line.substr(fields, line.find(']', fields) - fields)});
        }
        return all;
    }
    size_t records(const char* event) const { return server.records(event).size(); }
    // An object command of the test itself (3 add, 4 change, 5 remove),
    // answered and pushed; the reply.
    Message command(uint32_t code, const char* type, uint32_t id, const std::function<void(Message&)>& fill) {
        Message reply = objectCommand(session, code, session->registry()->findType(type)->id, id, fill,
                                      [](const function<bool()>& done) { return pumpUntil(done, 10000); });
        pumpFor(100);
        return reply;
    }
    // Waits until the server applied `count` commands in all, then for the
    // pushes that follow.
    bool waitApplied(size_t count) {
        bool reached = pumpUntil([&] { return applied().size() >= count; }, 10000);
        pumpFor(100);
        return reached;
    }
    // A left click at a view point, with the modifiers held.
    void clickView(const Point& view, std::initializer_list<WORD> modifiers = {}) {
        clickWithKeys(screenOf(view), modifiers);
    }
    void clickItem(int item) {
        ::clickItem(editor->toolbar(), item);
        parkMouse();
    }

    LinkHarness harness;
    TestServerProcess server;
    RefPtr<TestSessionWindows> windows;
    RefPtr<ClientSession> session;
    GuiTestSession* gui = nullptr;
    RefPtr<TopWindow> frame;
    RefPtr<NetworkMapEditor> editor;
    NetMapDrawer* drawer = nullptr;
};

}  // namespace editortest
