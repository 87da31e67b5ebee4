#pragma once
// The tooltips that tell what an address, a MAC address or a device is: a
// device's tooltip is the server configuration's "mapDeviceTooltip" with
// the device's variables, its functions evaluated by the server; an
// address or MAC address that no device has shows its dotted or MAC text
// with what the "Mac Mapping" objects say about it (devicelookups.h).
// Each answers a hidden tooltip window (not retained for the caller), or
// null.

#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class ClientSession;
class IBase;
class IWindow;

// Null for an unknown device or an empty text.
RefPtr<IWindow> createDeviceTooltip(IBase* owner, uint32_t deviceId, ClientSession* session);
RefPtr<IWindow> createAddressTooltip(IBase* owner, uint32_t address, ClientSession* session);
// Null when the text is no dotted address.
RefPtr<IWindow> createAddressTextTooltip(IBase* owner, const string& text, ClientSession* session);
// Of the first address; null for an empty list.
RefPtr<IWindow> createAddressListTooltip(IBase* owner, const vector<uint32_t>& addresses, ClientSession* session);
RefPtr<IWindow> createMacTooltip(IBase* owner, const vector<unsigned char>& mac, ClientSession* session);
// Null when the text is no MAC address.
RefPtr<IWindow> createMacTextTooltip(IBase* owner, const string& text, ClientSession* session);
