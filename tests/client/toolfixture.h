#pragma once
// A client session on the protocol test server for the network tools'
// tests: devices, tools and MAC mappings as the test lists them, and the
// server's side of the tools (tests/server/toolserver.py) as the test
// scripts it: the agent calls of ping and traceroute, terminal sessions and
// the bandwidth test. The session's device actions are the tools' own.

#include "gui/win32.h"

#include "../common/sessionharness.h"
#include "../gui/guiharness.h"
#include "../gui/guiinput.h"

#include "base/objectinterface.h"
#include "base/objectproperty.h"
#include "client/framework/deviceactions.h"
#include "client/session/clientsession.h"
#include "client/tools/toolactions.h"
#include "common/amirror.h"
#include "common/basetypes.h"
#include "common/devicetypes.h"
#include "common/mirrorregistry.h"
#include "common/routertypes.h"
#include "gui/buttonbar.h"
#include "gui/mainwindow.h"
#include "gui/window.h"
#include "gui/windowsettings.h"

#include <doctest/doctest.h>

#include <tlhelp32.h>

#include <string>
#include <vector>

namespace toolfixture {

// An IPv4 address as the objects hold it (network byte order in memory).
inline uint32_t ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return a | b << 8 | c << 16 | d << 24;
}

inline std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

struct DeviceRow {
    uint32_t id;
    std::string name;
    std::vector<uint32_t> addresses;
    bool router = false;
    uint32_t typeId = 0xFFFFFFFFu;
    std::string user = "admin";
    std::string password;
};

inline std::string deviceJson(const DeviceRow& device) {
    std::string list;
    for (uint32_t address : device.addresses)
        list += (list.empty() ? "" : ", ") + std::to_string(address);
    return "{\"sys-id\": " + std::to_string(device.id) + ", \"sys-name\": " + quoted(device.name) +
           ", \"addresses\": {\"u32s\": [" + list + "]}, \"typeID\": " + std::to_string(device.typeId) +
           ", \"zorvanix\": " + (device.router ? "true" : "false") + ", \"user\": " + quoted(device.user) +
           ", \"pwd\": " + quoted(device.password) + "}";
}

struct ToolRow {
    uint32_t id;
    std::string name;
    uint32_t type;
    uint32_t deviceId = 0xFFFFFFFFu;
    std::string command;
};

inline std::string toolJson(const ToolRow& tool) {
    return "{\"sys-id\": " + std::to_string(tool.id) + ", \"sys-name\": " + quoted(tool.name) +
           ", \"type\": " + std::to_string(tool.type) + ", \"deviceID\": " + std::to_string(tool.deviceId) +
           ", \"command\": " + quoted(tool.command) + "}";
}

// What the server's side of the tools does: the arguments of the actions
// of tests/server/toolserver.py, as JSON ("{}" for the defaults).
struct ServerTools {
    std::string agentCalls = "{}";
    std::string terminal = "{}";
    std::string btest = "{}";
    // The router monitors of tests/server/routermonitors.py.
    std::string spectralScan = "{}";
    std::string torch = "{}";
    // Further JSON objects of "Mac Mapping" (type 8) and "Device Type"
    // (type 9), each with its comma-free text.
    std::vector<std::string> macMappings;
    std::vector<std::string> deviceTypes;
    // "Agent" (type 7) objects.
    std::vector<std::string> agents;
    // The "Server Configuration" object.
    std::string config = R"({"sys-id": 1, "sys-name": "config"})";
    // Further types of the root list, with their objects: name, number
    // (from 30 on), the JSON objects.
    struct Extra {
        std::string name;
        uint32_t number;
        std::vector<std::string> objects;
        // Kept in the server's order (sys-nextID).
        bool ordered = false;
    };
    std::vector<Extra> extras;
};

// The type numbers of the scenario.
enum : uint32_t { deviceType = 5, toolType = 6, agentType = 7, macMappingType = 8, deviceTypeType = 9 };
// The router-side types that the router tools' tests list (ServerTools::extras).
enum : uint32_t { torchType = 650, routerInterfaceType = 651 };

inline std::string join(const std::vector<std::string>& objects) {
    std::string text;
    for (const std::string& object : objects)
        text += (text.empty() ? "" : ",") + object;
    return text;
}

inline std::string scenario(const std::vector<DeviceRow>& devices, const std::vector<ToolRow>& tools,
                            const ServerTools& server) {
    std::vector<std::string> deviceObjects;
    for (const DeviceRow& device : devices)
        deviceObjects.push_back(deviceJson(device));
    std::vector<std::string> toolObjects;
    for (const ToolRow& tool : tools)
        toolObjects.push_back(toolJson(tool));
    auto page = [](uint32_t type, const std::string& objects) {
        return "{\"match\": {\"sys-cmd\": 2, \"sys-type\": " + std::to_string(type) +
               "}, \"actions\": [{\"pages\": {\"objects\": [" + objects + "]}}]},";
    };
    std::string extraTypes;
    std::string extraPages;
    for (const ServerTools::Extra& extra : server.extras) {
        extraTypes += ", [" + quoted(extra.name) + ", " + std::to_string(extra.number) +
                      (extra.ordered ? ", true]" : "]");
        extraPages += page(extra.number, join(extra.objects));
    }
    std::string toolHandlers;
    for (uint32_t command = 0x10003; command <= 0x1000A; ++command)
        toolHandlers += "{\"match\": {\"sys-cmd\": " + std::to_string(command) +
                        ", \"sys-type\": 6}, \"actions\": [{\"" + (command <= 0x10007 ? "terminal" : "btest") +
                        "\": " + (command <= 0x10007 ? server.terminal : server.btest) + "}]},";
    for (uint32_t command = 0x1000C; command <= 0x1000E; ++command)
        toolHandlers += "{\"match\": {\"sys-cmd\": " + std::to_string(command) +
                        ", \"sys-type\": 6}, \"actions\": [{\"spectralScan\": " + server.spectralScan + "}]},";
    for (uint32_t command : {0x80000001u, 0x80000002u, 0x10001u})
        toolHandlers += "{\"match\": {\"sys-cmd\": " + std::to_string(command) + ", \"sys-type\": " +
                        std::to_string(torchType) + "}, \"actions\": [{\"torch\": " + server.torch + "}]},";
    // Other router object fetches: the objects came with the lists.
    toolHandlers += "{\"match\": {\"sys-cmd\": 65537}, \"actions\": []},";
    return "{\"plugins\": [\"sessionserver.py\", \"toolserver.py\", \"routermonitors.py\"], \"connections\": 1, \"handlers\": [" +
           loginHandlers("",
                         ", [\"Device\", 5], [\"Tool\", 6], [\"Agent\", 7], [\"Mac Mapping\", 8], "
                         "[\"Device Type\", 9]" +
                             extraTypes,
                         server.config) +
           "," + page(deviceType, join(deviceObjects)) + page(toolType, join(toolObjects)) +
           page(macMappingType, join(server.macMappings)) + page(deviceTypeType, join(server.deviceTypes)) +
           page(agentType, join(server.agents)) + extraPages +
           "{\"match\": {\"sys-cmd\": 2}, \"actions\": [{\"pages\": {\"objects\": []}}]}," + toolHandlers +
           "{\"match\": {\"sys-cmd\": 65547}, \"actions\": [{\"agentCalls\": " + server.agentCalls +
           "}]},"
           "{\"match\": {\"sys-cmd\": 65539}, \"actions\": [{\"reply\": {\"panelID\": 4294967295}}]},"
           "{\"match\": {\"sys-cmd\": 1}, \"actions\": [{\"reply\": {\"currentSeconds\": 1000000}}]},"
           "{\"match\": {\"sys-cmd\": 0}, \"actions\": [{\"reply\": {}}]}"
           "]}";
}

class ToolWindows : public SessionWindows {
public:
    ToolWindows() : actions(createToolActions()) {}
    DeviceActions* deviceActions() override { return actions; }

    RefPtr<DeviceActions> actions;
};

struct ToolClient {
    ToolClient(const std::vector<DeviceRow>& devices, const std::vector<ToolRow>& tools,
               const ServerTools& server = ServerTools())
        : server(scenario(devices, tools, server)) {
        registerTypesOnce();
        windows = new ToolWindows;
        session = new ClientSession(windows);
        RefPtr<ServerEntry> entry = new ServerEntry;
        entry->mode = int32_t(ServerMode::plain);
        entry->address = "127.0.0.1";
        entry->port = this->server.port;
        entry->password = "";
        session->connect(entry, [](SessionState) {});
        REQUIRE(harness.runUntil([&] { return session->state() == SessionConnected; }));
        deviceMirror = getMirror<Device>(session->registry());
        toolMirror = getMirror<Tool>(session->registry());
        REQUIRE(deviceMirror);
        REQUIRE(toolMirror);
        REQUIRE(harness.runUntil([&] { return deviceMirror->isLoaded() && toolMirror->isLoaded(); }));
    }
    ~ToolClient() {
        session->windowSettings()->closeAll();
        session->disconnect();
        GuiTestSession::settleWindows();
    }

    Device* device(uint32_t id) const { return static_cast<Device*>(deviceMirror->find(id)); }
    std::vector<std::string> records(const char* event) const { return server.records(event); }


    LinkHarness harness;
    GuiTestSession gui;
    TestServerProcess server;
    RefPtr<ToolWindows> windows;
    RefPtr<ClientSession> session;
    AMirror* deviceMirror = nullptr;
    AMirror* toolMirror = nullptr;
};

struct ChildSearch {
    const wchar_t* className;
    std::vector<HWND> found;
};

inline BOOL CALLBACK collectChild(HWND child, LPARAM data) {
    ChildSearch* search = reinterpret_cast<ChildSearch*>(data);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (lstrcmpiW(name, search->className) == 0)
        search->found.push_back(child);
    return TRUE;
}

// The child windows of the class under the window, in the platform's
// order (the order they were made in).
inline std::vector<HWND> childWindows(HWND parent, const wchar_t* className) {
    ChildSearch search{className, {}};
    EnumChildWindows(parent, collectChild, LPARAM(&search));
    return search.found;
}

// The JSON text of the message key of a router object's property (compact
// keys are one byte, written as a \u escape).
template <class T>
std::string routerKey(const char* property) {
    registerTypesOnce();
    RefPtr<T> probe = new T;
    const string& key = probe->getObjectInterface()->findProperty(property)->key;
    if (key.size() == 1 && (unsigned char)key[0] < 0x20) {
        char escaped[8];
        snprintf(escaped, sizeof escaped, "\\u%04x", (unsigned char)key[0]);
        return "\"" + std::string(escaped) + "\"";
    }
    return quoted(std::string(key.begin(), key.size()));
}

// A "Zorvanix Interface" object of the device, named, with its "oid" and
// "type".
inline std::string routerInterface(uint32_t id, uint32_t device, uint32_t oid, const char* name, uint32_t type) {
    return "{\"sys-id\": " + std::to_string(id) + ", \"sys-name\": " + quoted(name) + ", \"deviceID\": " +
           std::to_string(device) + ", " + routerKey<ZorvanixInterface>("oid") + ": " + std::to_string(oid) + ", " +
           routerKey<ZorvanixInterface>("type") + ": " + std::to_string(type) + "}";
}

// The child window of the class showing the text, or null.
inline HWND childWithText(HWND parent, const wchar_t* className, const wchar_t* text) {
    ChildSearch search{className, {}};
    EnumChildWindows(parent, collectChild, LPARAM(&search));
    for (HWND child : search.found) {
        wchar_t shown[64] = {};
        GetWindowTextW(child, shown, 64);
        if (lstrcmpW(shown, text) == 0 && IsWindowVisible(child))
            return child;
    }
    return nullptr;
}

// Clicks near the left end of a child window, as a person does.
inline void clickChild(HWND child) {
    RECT box;
    GetWindowRect(child, &box);
    clickAt(Point(box.left + 6, (box.top + box.bottom) / 2));
    GuiTestSession::settleWindows();
}

// Picks the first item of a drop-down list by keys.
inline void pickFirstItem(HWND combo) {
    clickChild(combo);
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    GuiTestSession::settleWindows();
}

// Replaces the text of an edit field or an editable combo box as a person
// does: click into it, select all, type.
inline void replaceEditText(HWND edit, const std::u16string& text) {
    RECT box;
    GetWindowRect(edit, &box);
    clickAt(Point(box.left + 8, (box.top + box.bottom) / 2));
    GuiTestSession::settleWindows();
    pressKey(VK_HOME);
    pressKey(VK_END, {VK_SHIFT});
    typeText(text);
    GuiTestSession::settleWindows();
}

// A message window shown now (with that title, or any), or null.
inline HWND shownBox(const wchar_t* title = nullptr) {
    HWND box = FindWindowW(L"zorvanix_mbox", title);
    return box && IsWindowVisible(box) ? box : nullptr;
}

// Answers a message window with Enter, as a person does; again when a
// window that opened meanwhile (the console of a program a tool started)
// took the key.
inline void dismissBox(HWND box) {
    for (int tries = 0; box && IsWindow(box) && tries < 5; ++tries) {
        SetForegroundWindow(box);
        GuiTestSession::settleWindows();
        pressKey(VK_RETURN);
        pumpUntil([box] { return !IsWindow(box); }, 3000);
    }
}

// Whether a console host still runs in this session: the system starts one
// for each console program a tool starts, and it shows its window (which
// takes the activation) when it comes to it, even after the program ended.
inline bool consoleHostRunning() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    REQUIRE(snapshot != INVALID_HANDLE_VALUE);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    bool running = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !running; more = Process32NextW(snapshot, &entry))
        running = lstrcmpiW(entry.szExeFile, L"conhost.exe") == 0;
    CloseHandle(snapshot);
    return running;
}

}  // namespace toolfixture
