#pragma once
// The editors of agents, SNMP profiles, syslog and trap rules and tools,
// and the tool list (of all tools, or bound to one device or device type).
// Each editor is an ObjectWindow with a plain form and Copy, Notes and
// Remove.

#include "client/framework/objectwindow.h"
#include "client/framework/typelistwindow.h"
#include "core/refptr.h"

#include <stdint.h>

class AMirror;
class ClientSession;
class IWindow;
class ObjectArray;
class ObjectFilter;
class SwitchView;

class AgentWindow : public ObjectWindow {
public:
    AgentWindow(ClientSession* session, IBase* owner, AMirror* agents, ObjectArray* objects);
};

class SnmpProfileWindow : public ObjectWindow {
public:
    SnmpProfileWindow(ClientSession* session, IBase* owner, AMirror* profiles, ObjectArray* objects);

private:
    // Held by the form.
    SwitchView* versions = nullptr;
    SwitchView* security = nullptr;
};

// A syslog rule (trap: false) or an SNMP trap rule (trap: true).
class RuleWindow : public ObjectWindow {
public:
    RuleWindow(ClientSession* session, IBase* owner, AMirror* rules, ObjectArray* objects, bool trap);

private:
    SwitchView* actions = nullptr;
};

class ToolWindow : public ObjectWindow {
public:
    ToolWindow(ClientSession* session, IBase* owner, AMirror* tools, ObjectArray* objects);
};

class ToolList : public TypeListWindow {
public:
    // A device-bound list shows only the name, and only the tools of the
    // device set by setDevice.
    ToolList(ClientSession* session, IWindow* parent, bool deviceBound);
    ~ToolList() override;

    // Binds a device-bound list to a device's or device type's id; nothing
    // on another list.
    void setDevice(uint32_t deviceID);
    uint32_t getDevice() const { return device; }
    // A new tool of a bound list is for the bound device.
    void addObject() override;
    unsigned getFlags() override { return 206; }

private:
    RefPtr<ClientSession> session;
    bool deviceBound;
    uint32_t device = 0xFFFFFFFFu;
};

// The session opener's editors.
RefPtr<IBase> createAgentEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
RefPtr<IBase> createSnmpProfileEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
RefPtr<IBase> createSyslogRuleEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
RefPtr<IBase> createSnmpTrapRuleEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
RefPtr<IBase> createToolEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
// The "Tool" list content (not device-bound).
RefPtr<IPaneContent> createToolListContent(ClientSession* session, IWindow* parent, ObjectList* list);
