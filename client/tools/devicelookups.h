#pragma once
// What the tools and tooltips ask of a session about addresses, MAC
// addresses and agents: the device behind a MAC address, the texts that
// say what an address or a MAC address is when no device has it, and the
// two lists of agents to run a probe or a tool from. (The device of an IP
// address and a device's tools are the framework's:
// client/framework/devicelookup.h.)

#include "core/refptr.h"
#include "core/text.h"
#include "core/vector.h"

#include <stdint.h>

class Device;
class IEnum;
class Session;

// The device of the first "Mac Mapping" (in the mirror's order) that maps
// the MAC address to an IP address some device has; null when none does.
RefPtr<Device> findDeviceByMac(Session* session, const vector<unsigned char>& mac);

// The dotted address, then, when "Mac Mapping" objects map MAC addresses
// to it, "\r\nMAC Addresses:" and a line "\r\n<MAC> - <vendor>" for each
// of them, sorted, without repeats.
string describeUnknownAddress(Session* session, uint32_t address);
// The MAC address, " - " and its vendor, then, when "Mac Mapping" objects
// map it to IP addresses, "\r\nIP Addresses:" and a line for each of them,
// sorted, without repeats.
string describeUnknownMac(Session* session, const vector<unsigned char>& mac);

// For tools: "server" (-1), "local" (0), then the agents
// (common/agentchoices.h); the value is the "agentID" of the tool's network
// calls. A new list (count 0).
RefPtr<IEnum> createToolAgentChoiceList(Session* session);
