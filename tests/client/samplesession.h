#pragma once
// A client session on the sample network of the test server (the network
// tools/run serves: 36 devices in four networks, their services, routers,
// versions, a device group, MAC mappings and outages), with the object
// views registered, as the program runs them: what the device window, the
// device and service lists and the outage lists are tested against. The
// statuses change only when a test changes them (the network's own status
// changes wait an hour). The tests read the requests the server received.
//
// Also: keys typed into a popup menu once it shows, the centre of a
// rectangle, the fields and properties of a recorded request, editors
// opened in front and closed, and a device's window opened as the lists
// open it.

#include "../common/sessionharness.h"
#include "../gui/guiharness.h"
#include "../gui/guiinput.h"
#include "../gui/menuinput.h"

#include "base/ipaddress.h"
#include "base/message.h"
#include "client/framework/deviceactions.h"
#include "client/framework/objectedit.h"
#include "client/framework/objectopener.h"
#include "client/framework/objectwindow.h"
#include "client/framework/sessionopener.h"
#include "client/session/clientsession.h"
#include "client/shell/shellsessionwindows.h"
#include "client/views/devicewindow.h"
#include "client/views/objectviews.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/networktypes.h"
#include "gui/topwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include <stdio.h>

#include <map>
#include <string>
#include <vector>

namespace sample {

// The scenario of samplenetwork.py, its own status changes an hour apart;
// `first`, handlers ahead of the sample's own (each followed by a comma).
inline std::string scenario(const std::string& first = std::string()) {
    std::string here = __FILE__;
    std::string plugin = here.substr(0, here.rfind("/tests/")) + "/tests/server/samplenetwork.py";
    FILE* pipe = popen((VESK_PYTHON " " + plugin + " --write-scenario -").c_str(), "r");
    REQUIRE(pipe);
    std::string text;
    char block[4096];
    size_t count;
    while ((count = fread(block, 1, sizeof block, pipe)) > 0)
        text.append(block, count);
    pclose(pipe);
    std::string every = "\"changeSeconds\": 3";
    size_t at = text.find(every);
    REQUIRE(at != std::string::npos);
    text.replace(at, every.size(), "\"changeSeconds\": 3600");
    std::string handlers = "\"handlers\": [";
    at = text.find(handlers);
    REQUIRE(at != std::string::npos);
    text.insert(at + handlers.size(), first);
    return text;
}

// The tools the views ask to run; nothing else.
class RecordingActions : public DeviceActions {
public:
    void runTool(ClientSession*, Device* device, uint32_t toolId, const ToolRunArgs&) override {
        tools.push_back(std::to_string(toolId) + " " + device->name.c_str() + " " + device->pwd.c_str());
        toolAddresses.push_back(device->addresses.empty() ? 0 : device->addresses[0]);
    }
    void showDeviceOnMap(ClientSession*, uint32_t) override {}
    void addDevice(ClientSession*, uint32_t address, IBase*) override { added.push_back(address); }

    std::vector<std::string> tools;
    std::vector<uint32_t> toolAddresses;
    std::vector<uint32_t> added;
};

class Windows : public ShellSessionWindows {
public:
    DeviceActions* deviceActions() override { return actions.get(); }
    RefPtr<RecordingActions> actions;
};

// One field of a recorded request: its name and its bytes in hex.
typedef std::map<std::string, std::string> Fields;

inline Fields requestFields(const std::string& line) {
    Fields fields;
    size_t at = line.find("\"fields\":{");
    if (at == std::string::npos)
        return fields;
    at += 10;
    while (at < line.size() && line[at] == '"') {
        size_t nameEnd = line.find('"', at + 1);
        std::string name = line.substr(at + 1, nameEnd - at - 1);
        size_t valueStart = line.find('"', nameEnd + 1);
        size_t valueEnd = line.find('"', valueStart + 1);
        fields[name] = line.substr(valueStart + 1, valueEnd - valueStart - 1);
        at = valueEnd + 1;
        if (at < line.size() && line[at] == ',')
            ++at;
    }
    return fields;
}

// A u32 as the wire carries it (little-endian), in hex.
inline std::string u32Hex(uint32_t value) {
    char text[9];
    snprintf(text, sizeof text, "%02x%02x%02x%02x", value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF,
             value >> 24);
    return text;
}

// A bool as the wire carries it, in hex.
inline std::string boolHex(bool value) {
    Message message;
    message.setBool("b", value);
    std::string hex;
    for (unsigned char c : *message.find("b")) {
        char pair[3];
        snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    return hex;
}

inline std::string textHex(const std::string& text) {
    std::string hex;
    for (unsigned char c : text) {
        char pair[3];
        snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    return hex;
}

struct SampleSession {
    explicit SampleSession(bool withActions = false, const std::string& firstHandlers = std::string())
        : server(scenario(firstHandlers)) {
        registerTypesOnce();
        registerObjectViews();
        windows = new Windows;
        if (withActions)
            windows->actions = new RecordingActions;
        session = new ClientSession(windows.get());
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = server.port;
        entry->username = "admin";
        session->connect(entry.get(), [](SessionState) {});
        REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }, 20000));
        registry = session->registry();
        devices = getMirror<Device>(registry);
        services = getMirror<Service>(registry);
        REQUIRE(devices);
        REQUIRE(services);
        seen = server.records("request").size();
    }
    ~SampleSession() {
        session->windowSettings()->closeAll();
        session->disconnect();
        GuiTestSession::settleWindows();
        unregisterObjectViews();
    }

    Device* device(const char* name) {
        for (BaseObject* at = devices->next(nullptr); at; at = devices->next(at))
            if (at->name == name)
                return static_cast<Device*>(at);
        FAIL("no device " << name);
        return nullptr;
    }
    uint32_t typeNumber(const char* typeName) {
        BaseObject* entry = registry->findType(typeName);
        REQUIRE(entry);
        return entry->id;
    }
    // The requests received since the last call (with those of the
    // command), as their records.
    std::vector<std::string> requests(uint32_t command = 0) {
        std::vector<std::string> lines = server.records("request");
        std::vector<std::string> result;
        for (size_t index = seen; index < lines.size(); ++index)
            if (!command || recordValue(lines[index], "cmd") == std::to_string(command))
                result.push_back(lines[index]);
        seen = lines.size();
        return result;
    }
    // The requests with the command that come within a short while, at
    // least `count` of them when they do.
    std::vector<std::string> awaitRequests(uint32_t command, size_t count) {
        std::vector<std::string> found;
        pumpUntil([&] {
            for (const std::string& line : requests(command))
                found.push_back(line);
            return found.size() >= count;
        }, 3000);
        // None more after them.
        pumpFor(100);
        for (const std::string& line : requests(command))
            found.push_back(line);
        return found;
    }
    // Skips what came so far.
    void skipRequests() { seen = server.records("request").size(); }
    // Has the server change fields of an object and push it, as it does
    // when a status changes: a change request of its own (skipped in the
    // requests), then the push of the whole object. Waits for the push.
    void serverChange(const char* typeName, uint32_t id, const function<void(Message&)>& fill) {
        Message message;
        message.setU32("sys-cmd", 4);
        message.setU32("sys-type", typeNumber(typeName));
        message.setU32("sys-id", id);
        fill(message);
        bool answered = false;
        RefPtr<Request> pending = session->request(message, [&](const Message&) { answered = true; });
        REQUIRE(harness.runUntil([&] { return answered; }));
        // The push follows the reply on the same link.
        pumpFor(50);
        skipRequests();
    }

    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server;
    RefPtr<Windows> windows;
    RefPtr<ClientSession> session;
    MirrorRegistry* registry = nullptr;
    AMirror* devices = nullptr;
    AMirror* services = nullptr;
    size_t seen = 0;
};

// The mirror's object of that name; fails the test without one.
inline BaseObject* named(AMirror* mirror, const char* name) {
    for (BaseObject* at = mirror->next(nullptr); at; at = mirror->next(at))
        if (at->name == name)
            return at;
    FAIL("no object " << name);
    return nullptr;
}

inline Point centre(const Rect& rect) {
    return Point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// The properties a recorded request carries beyond the sys- fields, by
// name, joined by blanks.
inline std::string sentProperties(const std::string& request) {
    std::string names;
    for (const auto& field : requestFields(request))
        if (field.first.compare(0, 4, "sys-") != 0)
            names += (names.empty() ? "" : " ") + field.first;
    return names;
}

// An editor of the objects, in front, the pointer parked in a corner.
template <class Editor>
RefPtr<Editor> openEditor(SampleSession& f, AMirror* mirror, ObjectArray* objects) {
    RefPtr<Editor> editor = new Editor(f.session.get(), nullptr, mirror, objects);
    IWindow* window = editor->getTopWindow()->getWindow();
    SetForegroundWindow(window->getHandle());
    GuiTestSession::settleWindows();
    parkMouse();
    return editor;
}

template <class Editor>
RefPtr<Editor> openEditor(SampleSession& f, AMirror* mirror, BaseObject* object) {
    RefPtr<ObjectArray> objects = new ObjectArray(object);
    return openEditor<Editor>(f, mirror, objects.get());
}

// Adds an object as the server would report it (every mask saved) and
// waits until the session's mirror holds it; answers its id.
inline uint32_t addServerObject(SampleSession& f, AMirror* mirror, BaseObject* object) {
    Message message;
    object->save(message, MASK_CONFIG | MASK_STATE | MASK_SERVER);
    message.setU32("sys-cmd", 3);
    message.setU32("sys-type", mirror->id);
    uint32_t id = BaseObject::noId;
    RefPtr<Request> pending =
        f.session->request(message, [&](const Message& reply) { id = reply.getU32("sys-id", BaseObject::noId); });
    REQUIRE(f.harness.runUntil([&] { return id != BaseObject::noId && mirror->find(id) != nullptr; }));
    f.skipRequests();
    return id;
}

// The device's window, opened through the session's opener as a list opens
// it, laid out at 900 by 600.
inline DeviceWindow* openDeviceWindow(SampleSession& f, uint32_t id) {
    getObjectOpener(f.session.get())->openById(f.devices, id, nullptr);
    WindowSettings* tracker = f.session->windowSettings();
    REQUIRE(pumpUntil([&] { return tracker->findOwner("Device", int(id)) != nullptr; }));
    auto* window = static_cast<DeviceWindow*>(tracker->findOwner("Device", int(id)));
    IWindow* top = window->getTopWindow()->getWindow();
    top->setRect(nullptr, Rect(10, 10, 900, 600), 0);
    top->layout();
    GuiTestSession::settleWindows();
    return window;
}

inline DeviceWindow* openDeviceWindow(SampleSession& f, const char* name) {
    return openDeviceWindow(f, f.device(name)->id);
}

inline void closeEditor(ObjectWindow* editor) {
    if (IWindow* window = editor->getTopWindow()->getWindow())
        window->destroy();
    GuiTestSession::settleWindows();
}

}  // namespace sample
