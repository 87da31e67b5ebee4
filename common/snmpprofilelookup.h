#pragma once
// Which SNMP profile to use for an id that a device, a probe or a tool
// names: 0 and -1 stand for the server's default ("snmpProfileID" of the
// configuration), and an id the session does not hold falls back to the
// client's built-in default profile. The choice list of a profile setting
// tells that default apart from the profiles.

#include "core/refptr.h"

#include <stdint.h>

class AMap;
class AMirror;
class Config;
class IEnum;
class SnmpProfile;

// The profile `id` among `profiles` (the session's "Snmp Profile" objects);
// 0 and -1 mean the configuration's "snmpProfileID". When the map holds no
// such profile (or either is null): the client context's default profile,
// null while no context is published. Not retained.
SnmpProfile* getSnmpProfile(const Config* config, const AMap* profiles, uint32_t id);

// The choices of a profile setting: -1 "server default (NAME)", naming the
// profile it stands for (as getSnmpProfile finds it now), then the profiles by
// name, following their mirror (the session's "Snmp Profile"): a profile
// that is itself called "default" no longer reads like the server's
// default. A new enumeration.
RefPtr<IEnum> createSnmpProfileChoices(const Config* config, AMirror* profiles);
