#pragma once
// Which SNMP profile to use for an id that a device, a probe or a tool
// names: 0 and -1 stand for the server's default ("snmpProfileID" of the
// configuration), and an id the session does not hold falls back to the
// client's built-in default profile.

#include <stdint.h>

class AMap;
class Config;
class SnmpProfile;

// The profile `id` among `profiles` (the session's "Snmp Profile" objects);
// 0 and -1 mean the configuration's "snmpProfileID". When the map holds no
// such profile (or either is null): the client context's default profile,
// null while no context is published. Not retained.
SnmpProfile* getSnmpProfile(const Config* config, const AMap* profiles, uint32_t id);
