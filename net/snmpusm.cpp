#include "net/snmpusm.h"

#include "base/log.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <string.h>

namespace {

const size_t passwordDigestInput = 1048576;
const int32_t sendMaximumSize = 4000;
const size_t desBlock = 8;

struct Crypto {
    const EVP_MD* digests[2];
    EVP_CIPHER* des;
};

// Looked up once; DES lives in the legacy provider, and loading a provider
// by hand stops the default one from loading by itself.
const Crypto& crypto() {
    static Crypto table = [] {
        Crypto made;
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        made.digests[SNMP_DIGEST_MD5] = EVP_md5();
        made.digests[SNMP_DIGEST_SHA1] = EVP_sha1();
        made.des = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
        if (!made.des)
            debugLog() << "SNMP: DES-CBC is not available" << endl;
        return made;
    }();
    return table;
}

const EVP_MD* digestOf(int digest) {
    return digest == SNMP_DIGEST_MD5 || digest == SNMP_DIGEST_SHA1 ? crypto().digests[digest] : nullptr;
}

// Digest of the pieces in order; empty on failure.
vector<uint8_t> digestAll(int digest, std::initializer_list<const vector<uint8_t>*> pieces) {
    vector<uint8_t> result;
    const EVP_MD* md = digestOf(digest);
    if (!md)
        return result;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    bool good = context && EVP_DigestInit_ex(context, md, nullptr);
    for (const vector<uint8_t>* piece : pieces)
        good = good && EVP_DigestUpdate(context, piece->data(), piece->size());
    good = good && EVP_DigestFinal_ex(context, out, &length);
    EVP_MD_CTX_free(context);
    if (good)
        result.assign(out, out + length);
    return result;
}

// HMAC-96: the first 12 bytes of digest(outer pad, digest(inner pad, message)).
vector<uint8_t> hmac96(const SnmpUserKeys& keys, const vector<uint8_t>& message) {
    vector<uint8_t> inner(keys.authPads.begin(), keys.authPads.begin() + 64);
    vector<uint8_t> outer(keys.authPads.begin() + 64, keys.authPads.begin() + 128);
    vector<uint8_t> innerDigest = digestAll(keys.digest, {&inner, &message});
    if (innerDigest.empty())
        return innerDigest;
    vector<uint8_t> result = digestAll(keys.digest, {&outer, &innerDigest});
    if (result.size() < snmpAuthParametersLength)
        return vector<uint8_t>();
    result.resize(snmpAuthParametersLength);
    return result;
}

// DES-CBC without padding of whole blocks; key = privacy key bytes 0 to 7,
// vector = bytes 8 to 15 XOR the salt.
bool des(const SnmpUserKeys& keys, const vector<uint8_t>& salt, const vector<uint8_t>& input, vector<uint8_t>& output,
    bool encrypt) {
    const EVP_CIPHER* cipher = crypto().des;
    if (!cipher || keys.privacyKey.size() < 16 || salt.size() != 8 || input.empty() || input.size() % desBlock)
        return false;
    unsigned char initialisationVector[8];
    for (size_t i = 0; i < 8; ++i)
        initialisationVector[i] = keys.privacyKey[8 + i] ^ salt[i];
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    vector<uint8_t> result(input.size() + desBlock);
    int written = 0;
    int last = 0;
    bool good =
        context &&
        EVP_CipherInit_ex(context, cipher, nullptr, keys.privacyKey.data(), initialisationVector, encrypt ? 1 : 0) &&
        EVP_CIPHER_CTX_set_padding(context, 0) &&
        EVP_CipherUpdate(context, result.data(), &written, input.data(), int(input.size())) &&
        EVP_CipherFinal_ex(context, result.data() + written, &last);
    EVP_CIPHER_CTX_free(context);
    if (!good || size_t(written + last) != input.size())
        return false;
    result.resize(input.size());
    output.swap(result);
    return true;
}

void putBigEndian(vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

}  // namespace

SnmpV3Header::SnmpV3Header()
    : messageId(0), maximumSize(sendMaximumSize), flags(SNMP_FLAG_REPORTABLE), securityModel(userSecurityModel),
      engineBoots(0), engineTime(0), authParametersOffset(0) {}

SnmpUserKeys::SnmpUserKeys() : digest(SNMP_DIGEST_MD5), saltCounter(0) {}

const char* snmpProfileError(int level, int digest, const string& authPassword, const string& privacyPassword) {
    if (level < SNMP_LEVEL_NONE || level > SNMP_LEVEL_PRIVATE)
        return "unknown SNMPv3 security level";
    if (level == SNMP_LEVEL_NONE)
        return nullptr;
    if (digest != SNMP_DIGEST_MD5 && digest != SNMP_DIGEST_SHA1)
        return "unknown SNMPv3 authentication method";
    if (authPassword.size() < snmpMinimumPasswordLength)
        return "SNMPv3 authentication password shorter than 8 characters";
    if (level == SNMP_LEVEL_PRIVATE && privacyPassword.size() < snmpMinimumPasswordLength)
        return "SNMPv3 privacy password shorter than 8 characters";
    return nullptr;
}

vector<uint8_t> passwordToKey(const string& password, int digest) {
    vector<uint8_t> key;
    const EVP_MD* md = digestOf(digest);
    if (!md || password.empty())
        return key;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool good = context && EVP_DigestInit_ex(context, md, nullptr);
    unsigned char piece[64];
    size_t index = 0;
    size_t length = password.size();
    for (size_t count = 0; good && count < passwordDigestInput; count += sizeof piece) {
        for (size_t i = 0; i < sizeof piece; ++i) {
            piece[i] = uint8_t(password[index]);
            if (++index == length)
                index = 0;
        }
        good = EVP_DigestUpdate(context, piece, sizeof piece);
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned outLength = 0;
    good = good && EVP_DigestFinal_ex(context, out, &outLength);
    EVP_MD_CTX_free(context);
    if (good)
        key.assign(out, out + outLength);
    return key;
}

vector<uint8_t> localizeKey(const vector<uint8_t>& key, const vector<uint8_t>& engineId, int digest) {
    if (key.empty())
        return vector<uint8_t>();
    return digestAll(digest, {&key, &engineId, &key});
}

vector<uint8_t> hmacPads(const vector<uint8_t>& key) {
    vector<uint8_t> pads(128);
    for (size_t i = 0; i < 64; ++i) {
        uint8_t byte = i < key.size() ? key[i] : 0;
        pads[i] = byte ^ 0x36;
        pads[64 + i] = byte ^ 0x5C;
    }
    return pads;
}

bool makeUserKeys(SnmpUserKeys& keys, int level, int digest, const vector<uint8_t>& authKey,
    const vector<uint8_t>& privacyKey, const vector<uint8_t>& engineId) {
    SnmpUserKeys made;
    made.digest = digest;
    if (level >= SNMP_LEVEL_AUTHENTICATE) {
        vector<uint8_t> localAuth = localizeKey(authKey, engineId, digest);
        if (localAuth.empty() || localAuth.size() > 64)
            return false;
        made.authPads = hmacPads(localAuth);
    }
    if (level >= SNMP_LEVEL_PRIVATE) {
        made.privacyKey = localizeKey(privacyKey, engineId, digest);
        if (made.privacyKey.size() < 16)
            return false;
    }
    keys.digest = made.digest;
    keys.authPads.swap(made.authPads);
    keys.privacyKey.swap(made.privacyKey);
    return true;
}

void makeSendHeader(SnmpV3Header& header, const SnmpV3Header& report, int level, SnmpUserKeys& keys) {
    header = report;
    header.maximumSize = sendMaximumSize;
    header.flags = SNMP_FLAG_REPORTABLE;
    header.securityModel = userSecurityModel;
    header.authParameters.clear();
    header.privacyParameters.clear();
    header.authParametersOffset = 0;
    if (level >= SNMP_LEVEL_AUTHENTICATE) {
        header.flags |= SNMP_FLAG_AUTHENTICATE;
        header.authParameters.resize(snmpAuthParametersLength, 0);
    }
    if (level >= SNMP_LEVEL_PRIVATE) {
        header.flags |= SNMP_FLAG_PRIVATE;
        uint32_t start = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&start), sizeof start) != 1)
            start = uint32_t(uintptr_t(&header)) ^ uint32_t(report.engineTime);
        keys.saltCounter = start;
    }
}

void nextSalt(SnmpV3Header& header, SnmpUserKeys& keys) {
    vector<uint8_t> salt;
    salt.reserve(8);
    putBigEndian(salt, uint32_t(header.engineBoots));
    putBigEndian(salt, keys.saltCounter++);
    header.privacyParameters.swap(salt);
}

void writeHeader(OutStream& out, const SnmpV3Header& header) {
    out.openSequence();
    out.putInt(header.messageId);
    out.putInt(header.maximumSize);
    out.putString(&header.flags, 1);
    out.putInt(header.securityModel);
    out.closeSequence();

    out.openSequence(BER_OCTET_STRING);
    out.openSequence();
    out.putString(header.engineId);
    out.putInt(header.engineBoots);
    out.putInt(header.engineTime);
    out.putString(header.userName);
    out.putTag(BER_OCTET_STRING);
    out.putLength(header.authParameters.size());
    out.authParametersPosition = out.size();
    out.bytes().insert(out.bytes().end(), header.authParameters.begin(), header.authParameters.end());
    out.putString(header.privacyParameters);
    out.closeSequence();
    out.closeSequence();

    out.scopedPduPosition = out.size();
    out.openSequence();
    out.putString(header.contextEngineId);
    out.putString(header.contextName);
}

bool encryptScopedPdu(OutStream& out, const SnmpV3Header& header, const SnmpUserKeys& keys) {
    vector<uint8_t>& bytes = out.bytes();
    size_t start = out.scopedPduPosition;
    if (!start || start >= bytes.size()) {
        out.fail("no scoped PDU to encrypt");
        return false;
    }
    vector<uint8_t> plain(bytes.begin() + start, bytes.end());
    plain.resize((plain.size() + desBlock - 1) / desBlock * desBlock, 5);
    vector<uint8_t> cipher;
    if (!des(keys, header.privacyParameters, plain, cipher, true)) {
        out.fail("cannot encrypt the scoped PDU");
        return false;
    }
    bytes.resize(start);
    out.putString(cipher);
    return true;
}

bool authenticate(OutStream& out, const SnmpUserKeys& keys) {
    vector<uint8_t>& bytes = out.bytes();
    size_t position = out.authParametersPosition;
    if (keys.authPads.size() != 128 || !position || position + snmpAuthParametersLength > bytes.size() ||
        bytes[position - 1] != snmpAuthParametersLength) {
        out.fail("no room for the authentication parameters");
        return false;
    }
    memset(bytes.data() + position, 0, snmpAuthParametersLength);
    vector<uint8_t> mac = hmac96(keys, bytes);
    if (mac.empty()) {
        out.fail("cannot compute the authentication");
        return false;
    }
    memcpy(bytes.data() + position, mac.data(), snmpAuthParametersLength);
    return true;
}

bool readHeader(InStream& in, SnmpV3Header& header) {
    SnmpV3Header read;
    vector<uint8_t> flags;
    if (!in.enterSequence() || !in.getInt(read.messageId) || !in.getInt(read.maximumSize) || !in.getString(flags) ||
        flags.empty() || !in.getInt(read.securityModel) || !in.exitSequence())
        return false;
    read.flags = flags[0];
    if (read.securityModel != userSecurityModel)
        return false;
    if (in.peekTag() != BER_OCTET_STRING || !in.enterSequence() || !in.enterSequence() ||
        !in.getString(read.engineId) || !in.getInt(read.engineBoots) || !in.getInt(read.engineTime) ||
        !in.getString(read.userName) || !in.getString(read.authParameters))
        return false;
    read.authParametersOffset = in.position() - read.authParameters.size();
    if (!in.getString(read.privacyParameters) || !in.exitSequence() || !in.exitSequence())
        return false;
    bool authenticated = read.flags & SNMP_FLAG_AUTHENTICATE;
    bool private_ = read.flags & SNMP_FLAG_PRIVATE;
    in.securityState = !authenticated ? SNMP_STATE_PLAIN : private_ ? SNMP_STATE_ENCRYPTED : SNMP_STATE_AUTHENTICATED;
    header = static_cast<SnmpV3Header&&>(read);
    return true;
}

bool verify(InStream& in, SnmpV3Header& header, const SnmpUserKeys& keys) {
    int state = in.securityState;
    if (state >= SNMP_STATE_AUTHENTICATED) {
        // Checked before anything is decrypted.
        if (keys.authPads.size() != 128 || header.authParameters.size() != snmpAuthParametersLength)
            return false;
        vector<uint8_t> message = in.received();
        size_t offset = header.authParametersOffset;
        if (offset + snmpAuthParametersLength > message.size())
            return false;
        memset(message.data() + offset, 0, snmpAuthParametersLength);
        vector<uint8_t> mac = hmac96(keys, message);
        if (mac.empty() || CRYPTO_memcmp(mac.data(), header.authParameters.data(), snmpAuthParametersLength) != 0)
            return false;
    }
    if (state == SNMP_STATE_ENCRYPTED) {
        vector<uint8_t> cipher;
        vector<uint8_t> plain;
        if (in.peekTag() != BER_OCTET_STRING || !in.getString(cipher) ||
            !des(keys, header.privacyParameters, cipher, plain, false))
            return false;
        in.replaceRest(plain);
    }
    if (!in.enterSequence() || !in.getString(header.contextEngineId) || !in.getString(header.contextName))
        return false;
    // Agents may report at a lower level (an unknown engine, a time out of
    // the window); anything else must come at the level of the keys.
    bool belowAuthentication = !keys.authPads.empty() && state < SNMP_STATE_AUTHENTICATED;
    bool belowPrivacy = !keys.privacyKey.empty() && state < SNMP_STATE_ENCRYPTED;
    if ((belowAuthentication || belowPrivacy) && in.peekTag() != BER_REPORT)
        return false;
    return true;
}
