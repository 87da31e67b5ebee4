#pragma once
// What the network tools do for a device, as editor rows and menus ask for
// it. The tools subsystem supplies the implementation through the session's
// windows (SessionWindows::deviceActions); without one the menus still
// offer the entries and choosing them does nothing.

#include "core/refcounted.h"

#include <stdint.h>

class ClientSession;
class Device;
class IBase;

// How a tool is run beyond its device: where its network calls run when
// it was opened from a view that ran its own somewhere (an address scan's
// row: where the scan ran), in place of the tool's own choice; and the
// window it was started from, which owns the launcher's messages.
class ToolRunArgs {
public:
    ToolRunArgs& from(uint32_t agent) {
        agentGiven = true;
        agentId = agent;
        return *this;
    }
    // Held only while the tool starts.
    ToolRunArgs& over(IBase* window) {
        startedFrom = window;
        return *this;
    }
    bool hasAgent() const { return agentGiven; }
    // The "agentID" of the calls: 0 this client, -1 the server.
    uint32_t agent() const { return agentId; }
    IBase* window() const { return startedFrom; }

private:
    bool agentGiven = false;
    uint32_t agentId = uint32_t(-1);
    IBase* startedFrom = nullptr;
};

class DeviceActions : public RefCounted {
public:
    // Runs the user tool with that id for the device (which may be an
    // unsaved device holding only an address).
    virtual void runTool(ClientSession* session, Device* device, uint32_t toolId,
                         const ToolRunArgs& args = ToolRunArgs()) = 0;
    // Opens the network map that holds the device and selects it there.
    virtual void showDeviceOnMap(ClientSession* session, uint32_t deviceId) = 0;
    // Starts adding a device with the address (the "add device wizard").
    virtual void addDevice(ClientSession* session, uint32_t address, IBase* parent) = 0;
};
