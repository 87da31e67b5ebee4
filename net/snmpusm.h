#pragma once
// The user-based security of SNMP version 3 (RFC 3414): the version 3
// header and security parameters, keys derived from passwords and
// localised to an agent's engine, HMAC-MD5-96 and HMAC-SHA-96
// authentication and CBC-DES privacy. OpenSSL supplies MD5, SHA-1 and DES
// (the latter from its legacy provider, loaded on first use together with
// the default one).

#include "net/ber.h"
#include "core/text.h"
#include "core/vector.h"

#include <stddef.h>
#include <stdint.h>

// The profile's authentication method is the index.
enum SnmpAuthDigest {
    SNMP_DIGEST_MD5 = 0,
    SNMP_DIGEST_SHA1 = 1,
};

// The profile's security level.
enum SnmpSecurityLevel {
    SNMP_LEVEL_NONE = 0,
    SNMP_LEVEL_AUTHENTICATE = 1,
    SNMP_LEVEL_PRIVATE = 2,
};

// Header flags.
const uint8_t SNMP_FLAG_AUTHENTICATE = 0x01;
const uint8_t SNMP_FLAG_PRIVATE = 0x02;
const uint8_t SNMP_FLAG_REPORTABLE = 0x04;
// The header's securityModel of the user-based security model.
const int32_t userSecurityModel = 3;

// RFC 3414 wants passwords of at least this many characters.
const size_t snmpMinimumPasswordLength = 8;
const size_t snmpAuthParametersLength = 12;

// The header and security parameters of one message, sent or received.
struct SnmpV3Header {
    SnmpV3Header();

    int32_t messageId;
    int32_t maximumSize;
    uint8_t flags;
    int32_t securityModel;
    vector<uint8_t> engineId;
    int32_t engineBoots;
    int32_t engineTime;
    string userName;
    vector<uint8_t> authParameters;
    vector<uint8_t> privacyParameters;
    vector<uint8_t> contextEngineId;
    string contextName;
    // Where the authentication parameters lie in the message.
    size_t authParametersOffset;
};

// The keys of one agent and profile, localised to the agent's engine.
struct SnmpUserKeys {
    SnmpUserKeys();

    int digest;
    // The HMAC pads: key XOR 0x36, then key XOR 0x5C, 64 bytes each; empty
    // without authentication.
    vector<uint8_t> authPads;
    // Empty without privacy; the first 16 bytes are used.
    vector<uint8_t> privacyKey;
    // The second half of the next salt.
    uint32_t saltCounter;
};

// Null when the profile can be used, else why not (a level or method out of
// range, a password shorter than snmpMinimumPasswordLength).
const char* snmpProfileError(int level, int digest, const string& authPassword, const string& privacyPassword);

// The password repeated to 1048576 bytes, digested (RFC 3414 A.2). Empty
// for an empty password or an unknown digest.
vector<uint8_t> passwordToKey(const string& password, int digest);
// digest(key, engine id, key).
vector<uint8_t> localizeKey(const vector<uint8_t>& key, const vector<uint8_t>& engineId, int digest);
// The 128 pad bytes of a key of at most 64 bytes.
vector<uint8_t> hmacPads(const vector<uint8_t>& key);

// Makes the keys of a peer from the password-derived keys and the engine
// id of its discovery. False (keys untouched) when a key the level needs is
// missing.
bool makeUserKeys(SnmpUserKeys& keys, int level, int digest, const vector<uint8_t>& authKey,
    const vector<uint8_t>& privacyKey, const vector<uint8_t>& engineId);
// The header a ready peer sends, from the Report of its discovery: maximum
// size 4000, reportable, security model 3, and the flags and the 12 zero
// authentication bytes of the level. The salt counter starts at random.
void makeSendHeader(SnmpV3Header& header, const SnmpV3Header& report, int level, SnmpUserKeys& keys);
// Before a private message: the next salt (boots, counter) as the privacy
// parameters.
void nextSalt(SnmpV3Header& header, SnmpUserKeys& keys);

// Writes the header and the security parameters and opens the scoped PDU
// with the context fields; records where the authentication parameters and
// the scoped PDU lie.
void writeHeader(OutStream& out, const SnmpV3Header& header);
// After the scoped PDU was closed: replaces it by its DES-CBC cipher text,
// salted with the header's privacy parameters.
bool encryptScopedPdu(OutStream& out, const SnmpV3Header& header, const SnmpUserKeys& keys);
// After the message was closed: the HMAC into the authentication
// parameters.
bool authenticate(OutStream& out, const SnmpUserKeys& keys);

// Reads the header and security parameters after the version INTEGER and
// sets the stream's security state.
bool readHeader(InStream& in, SnmpV3Header& header);
// Checks the authentication, decrypts, and reads the context fields; the
// stream is then at the PDU. A message below the level of the keys is
// accepted only when it carries a Report.
bool verify(InStream& in, SnmpV3Header& header, const SnmpUserKeys& keys);
