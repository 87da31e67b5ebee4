// SNMPv3 user-based security: the RFC 3414 key vectors, profiles with
// short passwords, and whole messages written, authenticated, encrypted,
// read back and refused when tampered with or sent below the peer's level.

#include "net/snmpusm.h"

#include "base/log.h"
#include "base/log_capture.h"

#include <doctest/doctest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdint.h>

namespace {

vector<uint8_t> hex(const char* text) {
    vector<uint8_t> bytes;
    for (const char* at = text; at[0] && at[1]; at += 2) {
        unsigned value = 0;
        sscanf(at, "%2x", &value);
        bytes.push_back(uint8_t(value));
    }
    return bytes;
}

const char* engine = "000000000000000000000002";

struct Peer {
    SnmpV3Header header;
    SnmpUserKeys keys;
};

Peer readyPeer(int level, int digest) {
    SnmpV3Header report;
    report.engineId = hex("80001f8880e9630000d61ff449");
    report.engineBoots = 5;
    report.engineTime = 1234;
    Peer peer;
    vector<uint8_t> authKey = passwordToKey("authpassword", digest);
    vector<uint8_t> privacyKey = passwordToKey("privpassword", digest);
    REQUIRE(makeUserKeys(peer.keys, level, digest, authKey, privacyKey, report.engineId));
    makeSendHeader(peer.header, report, level, peer.keys);
    peer.header.userName = "operator";
    return peer;
}

// A GetRequest of `count` OIDs as a version 3 message of the peer.
vector<uint8_t> message(Peer& peer, int level, uint8_t pduTag, size_t count, int32_t requestId = 77) {
    OutStream out;
    peer.header.messageId = requestId + 1;
    if (level == SNMP_LEVEL_PRIVATE)
        nextSalt(peer.header, peer.keys);
    out.openSequence();
    out.putInt(3);
    writeHeader(out, peer.header);
    out.openSequence(pduTag);
    out.putUnsigned(uint32_t(requestId), BER_INTEGER);
    out.putErrorStatus(0);
    out.putErrorIndex(0);
    out.openSequence();
    for (size_t i = 0; i < count; ++i) {
        out.openSequence();
        out.putOid(vector<uint32_t>{1, 3, 6, 1, 2, 1, 2, 2, 1, 10, uint32_t(i)});
        out.putNull();
        out.closeSequence();
    }
    out.closeSequence();
    out.closeSequence();
    out.closeSequence();
    if (level == SNMP_LEVEL_PRIVATE)
        REQUIRE(encryptScopedPdu(out, peer.header, peer.keys));
    out.closeSequence();
    if (level >= SNMP_LEVEL_AUTHENTICATE)
        REQUIRE(authenticate(out, peer.keys));
    REQUIRE_FALSE(out.failed());
    return out.bytes();
}

// Reads a message up to its PDU; the request id when it all checks out.
bool readMessage(const vector<uint8_t>& bytes, const SnmpUserKeys& keys, uint32_t& requestId,
    SnmpV3Header* read = nullptr) {
    InStream in(bytes.data(), bytes.size());
    SnmpV3Header header;
    uint32_t version;
    if (!in.enterSequence() || !in.getInt(version) || version != 3 || !readHeader(in, header) ||
        !verify(in, header, keys))
        return false;
    if (read)
        *read = header;
    return in.enterSequence() && in.getInt(requestId);
}

}  // namespace

TEST_CASE("snmpusm keys reproduce the RFC 3414 vectors") {
    struct Case {
        int digest;
        const char* key;
        const char* localized;
    };
    const Case cases[] = {
        {SNMP_DIGEST_MD5, "9faf3283884e92834ebc9847d8edd963", "526f5eed9fcce26f8964c2930787d82b"},
        {SNMP_DIGEST_SHA1, "9fb5cc0381497b3793528939ff788d5d79145211", "6695febc9288e36282235fc7151f128497b38f3f"},
    };
    for (const Case& test : cases) {
        CAPTURE(test.digest);
        vector<uint8_t> key = passwordToKey("maplesyrup", test.digest);
        CHECK(key == hex(test.key));
        CHECK(localizeKey(key, hex(engine), test.digest) == hex(test.localized));
    }
    CHECK(passwordToKey("", SNMP_DIGEST_MD5).empty());
    CHECK(passwordToKey("maplesyrup", 7).empty());
    CHECK(localizeKey(vector<uint8_t>(), hex(engine), SNMP_DIGEST_SHA1).empty());
}

TEST_CASE("snmpusm profiles with short passwords are refused") {
    CHECK(snmpProfileError(SNMP_LEVEL_NONE, 0, "", "") == nullptr);
    CHECK(snmpProfileError(SNMP_LEVEL_AUTHENTICATE, SNMP_DIGEST_SHA1, "12345678", "") == nullptr);
    CHECK(snmpProfileError(SNMP_LEVEL_PRIVATE, SNMP_DIGEST_MD5, "12345678", "abcdefgh") == nullptr);
    CHECK(string(snmpProfileError(SNMP_LEVEL_AUTHENTICATE, SNMP_DIGEST_MD5, "1234567", "")) ==
          "SNMPv3 authentication password shorter than 8 characters");
    CHECK(string(snmpProfileError(SNMP_LEVEL_AUTHENTICATE, SNMP_DIGEST_MD5, "", "")) ==
          "SNMPv3 authentication password shorter than 8 characters");
    CHECK(string(snmpProfileError(SNMP_LEVEL_PRIVATE, SNMP_DIGEST_MD5, "12345678", "short")) ==
          "SNMPv3 privacy password shorter than 8 characters");
    CHECK(snmpProfileError(3, 0, "12345678", "12345678") != nullptr);
    CHECK(snmpProfileError(SNMP_LEVEL_AUTHENTICATE, 2, "12345678", "") != nullptr);
    // A key that the level needs but the password did not give: no keys.
    SnmpUserKeys keys;
    CHECK_FALSE(makeUserKeys(keys, SNMP_LEVEL_AUTHENTICATE, SNMP_DIGEST_MD5, vector<uint8_t>(), vector<uint8_t>(),
        hex(engine)));
    CHECK(keys.authPads.empty());
}

TEST_CASE("snmpusm authentication is HMAC-96 over the whole message") {
    for (int digest : {int(SNMP_DIGEST_MD5), int(SNMP_DIGEST_SHA1)}) {
        CAPTURE(digest);
        Peer peer = readyPeer(SNMP_LEVEL_AUTHENTICATE, digest);
        // 40 bindings: the message length goes long form after the
        // authentication parameters were placed.
        vector<uint8_t> bytes = message(peer, SNMP_LEVEL_AUTHENTICATE, BER_GET_REQUEST, 40);
        REQUIRE(bytes.size() > 256);

        uint32_t requestId = 0;
        SnmpV3Header read;
        REQUIRE(readMessage(bytes, peer.keys, requestId, &read));
        CHECK(requestId == 77);
        CHECK(read.messageId == 78);
        CHECK(read.flags == (SNMP_FLAG_REPORTABLE | SNMP_FLAG_AUTHENTICATE));
        CHECK(read.userName == "operator");
        CHECK(read.engineBoots == 5);

        // The same as OpenSSL's HMAC with the localised key.
        vector<uint8_t> localized = localizeKey(passwordToKey("authpassword", digest), read.engineId, digest);
        vector<uint8_t> zeroed = bytes;
        for (size_t i = 0; i < 12; ++i)
            zeroed[read.authParametersOffset + i] = 0;
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned macLength = 0;
        HMAC(digest == SNMP_DIGEST_MD5 ? EVP_md5() : EVP_sha1(), localized.data(), int(localized.size()),
            zeroed.data(), zeroed.size(), mac, &macLength);
        CHECK(vector<uint8_t>(mac, mac + 12) == read.authParameters);

        // Any changed byte fails.
        for (size_t at : {size_t(5), read.authParametersOffset, bytes.size() - 1}) {
            CAPTURE(at);
            vector<uint8_t> tampered = bytes;
            tampered[at] ^= 0x01;
            CHECK_FALSE(readMessage(tampered, peer.keys, requestId));
        }
        // Keys of another password fail.
        Peer other = readyPeer(SNMP_LEVEL_AUTHENTICATE, 1 - digest);
        CHECK_FALSE(readMessage(bytes, other.keys, requestId));
    }
}

TEST_CASE("snmpusm authentication flag with empty parameters fails verification") {
    Peer peer = readyPeer(SNMP_LEVEL_AUTHENTICATE, SNMP_DIGEST_MD5);
    peer.header.authParameters.clear();
    OutStream out;
    out.openSequence();
    out.putInt(3);
    writeHeader(out, peer.header);
    out.openSequence(BER_RESPONSE);
    out.putUnsigned(77, BER_INTEGER);
    out.closeSequence();
    out.closeSequence();
    out.closeSequence();
    LogCapture log(debugLog());
    CHECK_FALSE(authenticate(out, peer.keys));
    uint32_t requestId;
    CHECK_FALSE(readMessage(out.bytes(), peer.keys, requestId));
}

TEST_CASE("snmpusm privacy: DES-CBC of the padded scoped PDU, a new salt per message") {
    for (int digest : {int(SNMP_DIGEST_MD5), int(SNMP_DIGEST_SHA1)}) {
        CAPTURE(digest);
        Peer peer = readyPeer(SNMP_LEVEL_PRIVATE, digest);
        vector<uint8_t> first = message(peer, SNMP_LEVEL_PRIVATE, BER_GET_REQUEST, 3);
        vector<uint8_t> saltOne = peer.header.privacyParameters;
        vector<uint8_t> second = message(peer, SNMP_LEVEL_PRIVATE, BER_GET_REQUEST, 3, 78);
        vector<uint8_t> saltTwo = peer.header.privacyParameters;
        REQUIRE(saltOne.size() == 8);
        CHECK(saltOne != saltTwo);
        CHECK(vector<uint8_t>(saltOne.begin(), saltOne.begin() + 4) == hex("00000005"));

        uint32_t requestId = 0;
        SnmpV3Header read;
        REQUIRE(readMessage(first, peer.keys, requestId, &read));
        CHECK(requestId == 77);
        CHECK(read.privacyParameters == saltOne);
        REQUIRE(readMessage(second, peer.keys, requestId));
        CHECK(requestId == 78);

        // Without the privacy key the message is refused, not misread.
        SnmpUserKeys authOnly = peer.keys;
        authOnly.privacyKey.clear();
        CHECK_FALSE(readMessage(first, authOnly, requestId));
    }
}

TEST_CASE("snmpusm a scoped PDU of 45 bytes is padded with three bytes of 5") {
    Peer peer = readyPeer(SNMP_LEVEL_PRIVATE, SNMP_DIGEST_MD5);
    nextSalt(peer.header, peer.keys);
    OutStream out;
    out.openSequence();
    out.putInt(3);
    writeHeader(out, peer.header);  // empty context fields: 30 xx 04 00 04 00
    out.openSequence(BER_GET_REQUEST);
    out.putString(string(35, 'p'));  // 37 bytes: PDU 39, scoped PDU 45
    out.closeSequence();
    out.closeSequence();
    size_t start = out.scopedPduPosition;
    REQUIRE(out.size() - start == 45);
    vector<uint8_t> plain(out.bytes().begin() + start, out.bytes().end());
    REQUIRE(encryptScopedPdu(out, peer.header, peer.keys));
    CHECK(out.bytes()[start] == BER_OCTET_STRING);
    CHECK(out.bytes()[start + 1] == 48);
    CHECK(out.size() == start + 2 + 48);

    // Decrypted by hand: the plain scoped PDU and the padding.
    vector<uint8_t> iv(8);
    for (size_t i = 0; i < 8; ++i)
        iv[i] = peer.keys.privacyKey[8 + i] ^ peer.header.privacyParameters[i];
    EVP_CIPHER* des = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
    REQUIRE(des);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    vector<uint8_t> decrypted(64);
    int length = 0, last = 0;
    REQUIRE(EVP_DecryptInit_ex(context, des, nullptr, peer.keys.privacyKey.data(), iv.data()));
    EVP_CIPHER_CTX_set_padding(context, 0);
    REQUIRE(EVP_DecryptUpdate(context, decrypted.data(), &length, out.bytes().data() + start + 2, 48));
    REQUIRE(EVP_DecryptFinal_ex(context, decrypted.data() + length, &last));
    EVP_CIPHER_CTX_free(context);
    EVP_CIPHER_free(des);
    REQUIRE(length + last == 48);
    decrypted.resize(48);
    vector<uint8_t> expected = plain;
    expected.insert(expected.end(), size_t(3), uint8_t(5));
    CHECK(decrypted == expected);
}

TEST_CASE("snmpusm messages below the peer's level pass only as Reports") {
    Peer sender = readyPeer(SNMP_LEVEL_NONE, SNMP_DIGEST_MD5);
    Peer strict = readyPeer(SNMP_LEVEL_PRIVATE, SNMP_DIGEST_SHA1);
    uint32_t requestId = 0;
    CHECK_FALSE(readMessage(message(sender, SNMP_LEVEL_NONE, BER_RESPONSE, 1), strict.keys, requestId));
    CHECK(readMessage(message(sender, SNMP_LEVEL_NONE, BER_REPORT, 1), strict.keys, requestId));
    Peer authenticated = readyPeer(SNMP_LEVEL_AUTHENTICATE, SNMP_DIGEST_SHA1);
    CHECK_FALSE(readMessage(message(authenticated, SNMP_LEVEL_AUTHENTICATE, BER_RESPONSE, 1), strict.keys, requestId));
    CHECK(readMessage(message(authenticated, SNMP_LEVEL_AUTHENTICATE, BER_REPORT, 1), strict.keys, requestId));
    // A plain peer (discovery) reads plain messages.
    CHECK(readMessage(message(sender, SNMP_LEVEL_NONE, BER_RESPONSE, 1), sender.keys, requestId));
}

TEST_CASE("snmpusm readHeader refuses empty flags and other security models") {
    LogCapture log(debugLog());
    for (int variant = 0; variant < 2; ++variant) {
        OutStream out;
        out.openSequence();
        out.putInt(3);
        out.openSequence();
        out.putInt(1);
        out.putInt(4000);
        out.putString(variant == 0 ? string() : string("\x04", 1));
        out.putInt(variant == 0 ? 3 : 2);
        out.closeSequence();
        out.closeSequence();
        InStream in(out.bytes().data(), out.size());
        uint32_t version;
        SnmpV3Header header;
        REQUIRE(in.enterSequence());
        REQUIRE(in.getInt(version));
        CHECK_FALSE(readHeader(in, header));
    }
}
