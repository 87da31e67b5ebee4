#pragma once
// Cell renderers of the client's lists that know more than a value kind:
// the state icon of a row object, and members shown through the session's
// convertors (addresses, MAC addresses with their maker, times in the
// server's local time, device ids as device names). Each factory binds the
// member at a byte offset of the listed objects and answers a new renderer
// that the caller owns. Optional members show nothing while unset.

#include "gui/cellrenderer.h"

#include <stdint.h>

class ConfigView;
class IEnum;
class MibSource;
class Session;

// The icon the enumeration gives a row object, at the cell's top-left when
// the cell is at least 16 pixels wide; rows order by the enumeration's
// text colour (so by state). No text, no tooltip.
RefPtr<ICellRenderer> createStatusIconColumn(IEnum* objects);

RefPtr<ICellRenderer> createOidCell(uint32_t offset, MibSource* mib);
// A regular expression's text.
RefPtr<ICellRenderer> createRegexCell(uint32_t offset);
// A six-byte MAC address with its maker when the configuration asks for it;
// the tooltip joins the address and the maker with " - ".
RefPtr<ICellRenderer> createMacAddressCell(uint32_t offset, ConfigView* config);
// A physical address of any length (a byte vector), with the maker's name
// in front of a six-byte one when the configuration asks for it; the
// tooltip joins the address and the maker with " - ".
RefPtr<ICellRenderer> createPhysAddressCell(uint32_t offset, ConfigView* config);
RefPtr<ICellRenderer> createIpAddressCell(uint32_t offset);
// The same, with the devices that have the address and their MAC addresses
// as its tooltip (nothing for an address no device has).
RefPtr<ICellRenderer> createIpAddressCell(uint32_t offset, Session* session);
// A list of addresses (vector<uint32_t>) joined by ", ".
RefPtr<ICellRenderer> createIpListCell(uint32_t offset);
// The same, with the devices that have each address as its tooltip.
RefPtr<ICellRenderer> createIpListCell(uint32_t offset, Session* session);
// A list of six-byte MAC addresses (their bytes one after another) joined
// by ", ", each with its maker when the configuration asks for it; the
// tooltip has a line per address, its maker after " - ".
RefPtr<ICellRenderer> createMacListCell(uint32_t offset, ConfigView* config);
RefPtr<ICellRenderer> createIpRangeMemberCell(uint32_t offset);
RefPtr<ICellRenderer> createNetworkAddressCell(uint32_t offset);
// A list of networks (vector<uint32_t> of address and netmask pairs), each
// as "address/prefix", joined by ", ".
RefPtr<ICellRenderer> createNetworkListCell(uint32_t offset);
// Times: an age relative to the server's clock, or a date in its local time.
RefPtr<ICellRenderer> createAgeCell(uint32_t offset, ConfigView* config);
RefPtr<ICellRenderer> createOptionalAgeCell(uint32_t offset, ConfigView* config);
RefPtr<ICellRenderer> createDateCell(uint32_t offset, ConfigView* config);
// A device id shown as the device's name from the Device mirror's objects.
RefPtr<ICellRenderer> createDeviceCell(uint32_t offset, IEnum* devices);
