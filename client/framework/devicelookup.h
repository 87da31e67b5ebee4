#pragma once
// Which device an IP address belongs to, and which tools a device offers:
// what editor rows, tables and menus ask of the session's Device and Tool
// mirrors. Addresses are u32 as the devices' address lists hold them.

#include "core/refptr.h"
#include "core/text.h"

#include <stdint.h>

class Device;
class IEnum;
class ObjectFilter;
class Session;

// The device whose address list holds the address: the mirror's own object
// when it is the device's first address, else an unsaved copy of the device
// (id and name kept) whose list holds only that address. Null when no
// device has it, or before the Device mirror exists.
RefPtr<Device> findDeviceByAddress(Session* session, uint32_t address);
// That device, or a new unsaved device (no id) holding only the address.
RefPtr<Device> findOrMakeDeviceByAddress(Session* session, uint32_t address);
// The tools that apply to any device (null), or to the device: those whose
// device id is -1, the device's id or its type's id. A live view of the
// Tool mirror, null while there is no Tool mirror.
RefPtr<IEnum> getToolsForDevice(Session* session, Device* device);
// The filter of those tools among the Tool mirror's objects.
RefPtr<ObjectFilter> toolsForDeviceFilter(Device* device);
// What an address cell's tooltip tells of the address: one line per device
// that has it, the device's name and then its MAC addresses after " - "
// ("router - 00:0C:29:AA:BB:CC"), the lines joined by CR LF; empty when no
// device has it.
string describeAddressDevices(Session* session, uint32_t address);
