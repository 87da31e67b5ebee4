#pragma once
// The names the address tools show for an address: its DNS, NetBIOS and
// SNMP names, each asked once, through a session's network caller.

#include "common/addressnames.h"
#include "core/refptr.h"

class Convertor;
class Session;

// The "Name" column of the ping and traceroute windows: the three names
// asked through the session's server (agent -1). A new convertor (count
// 0); without a session the names are asked here.
RefPtr<Convertor> createHostNamesConvertor(Session* session);
// The profile SNMP names are asked with: the session's profile of the id
// (-1 its default one; common/snmpprofilelookup.h).
SnmpProfileSource sessionSnmpProfiles(Session* session, uint32_t profileId = uint32_t(-1));
// Runs calls through whatever network caller the session has at the time
// of asking; an empty runner (calls run here) without a session.
CallRunner sessionCallRunner(Session* session);
