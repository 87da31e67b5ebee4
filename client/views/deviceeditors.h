#pragma once
// The editors of device types and device groups, and the list of tools
// that stands in the "Tools" tabs of devices and device types until the
// tool views bring their own.
//
// A device type: its name, icon and scale on the map, its web page (a
// template text), the services its devices must, may and must not run,
// and for one existing type the tools of the type. A device group: its
// name and the managed routers it upgrades together.

#include "client/framework/objectwindow.h"
#include "core/refptr.h"

class AMirror;
class ClientSession;
class IPaneContent;
class IWindow;
class ObjectArray;
class ObjectFilter;

class DeviceTypeWindow : public ObjectWindow {
public:
    DeviceTypeWindow(ClientSession* session, IBase* parent, AMirror* types, ObjectArray* objects);
    ~DeviceTypeWindow() override;

private:
    RefPtr<IPaneContent> tools;
};

class DeviceGroupWindow : public ObjectWindow {
public:
    DeviceGroupWindow(ClientSession* session, IBase* parent, AMirror* groups, ObjectArray* objects);
};

// The session's tools that the filter admits, as a list, or null
// without a Tool mirror.
RefPtr<IPaneContent> createToolList(ClientSession* session, IWindow* parent, ObjectFilter* filter);

// The session opener's editors of "Device Type" and "Device Group".
RefPtr<IBase> createDeviceTypeEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
RefPtr<IBase> createDeviceGroupEditor(ClientSession* session, IBase* parent, AMirror* mirror, ObjectArray* objects);
