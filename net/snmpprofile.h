#pragma once
// `SnmpProfile`: how to reach one SNMP agent (version, community or v3
// user settings, port, retries). The SNMP client runs with it; the data
// model registers it as the "Snmp Profile" type and describes its
// properties and choices (common/devicetypes), which gives objects their
// descriptor.

#include "base/objecttype.h"
#include "base/valueset.h"
#include "core/text.h"

#include <stdint.h>

// The value sets of the profile's properties.
#define SNMP_PROFILE_VERSION_VALUES(row) row(none, -1, "none") row(v1, 0, "1") row(v2c, 1, "2c") row(v3, 3, "3")
VALUE_SET(SnmpProfileVersion, snmpProfileVersionChoices, SNMP_PROFILE_VERSION_VALUES)
#define SNMP_PROFILE_V3_SECURITY_VALUES(row) \
    row(none, 0, "none") row(authorize, 1, "authorize") row(privacy, 2, "private")
VALUE_SET(SnmpProfileV3Security, snmpProfileV3SecurityChoices, SNMP_PROFILE_V3_SECURITY_VALUES)
#define SNMP_PROFILE_V3_AUTH_METHOD_VALUES(row) row(md5, 0, "md5") row(sha1, 1, "sha1")
VALUE_SET(SnmpProfileV3AuthMethod, snmpProfileV3AuthMethodChoices, SNMP_PROFILE_V3_AUTH_METHOD_VALUES)
#define SNMP_PROFILE_V3_CRYPT_METHOD_VALUES(row) row(des, 0, "des")
VALUE_SET(SnmpProfileV3CryptMethod, snmpProfileV3CryptMethodChoices, SNMP_PROFILE_V3_CRYPT_METHOD_VALUES)

class SnmpProfile : public ObjectType<SnmpProfile, BaseObject> {
public:
    OBJECT_TYPE("Snmp Profile");
    SnmpProfile();

    uint32_t version;
    string community;
    uint32_t port;
    uint32_t v3Security;
    uint32_t v3AuthMethod;
    string v3AuthPassword;
    uint32_t v3CryptMethod;
    string v3CryptPassword;
    uint32_t hash;
    uint32_t tryCount;
    uint32_t tryTimeout;
};
