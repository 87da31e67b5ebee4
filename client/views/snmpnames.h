#pragma once
// The names of values in the SNMP tables the server polls from devices:
// interface types and states, route and ARP entry types, bridge entry
// states, DHCP lease types and protocols. Values without a name (0 among
// them) show nothing.

#include "base/enum.h"

extern const MapEntry snmpInterfaceTypes[];
extern const MapEntry snmpInterfaceStates[];
extern const MapEntry snmpRouteTypes[];
extern const MapEntry snmpArpTypes[];
extern const MapEntry snmpBridgeStates[];
extern const MapEntry snmpLeaseTypes[];
extern const MapEntry snmpDhcpProtocols[];
