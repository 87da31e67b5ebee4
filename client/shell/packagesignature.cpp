#include "client/shell/packagesignature.h"

#include "base/formatstring.h"

#include <openssl/evp.h>
#include <string.h>

namespace {

const char magic[8] = {'V', 'E', 'S', 'K', 'S', 'I', 'G', '2'};

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const char* kindText(PackageKind kind) {
    switch (kind) {
    case PackageKind::update:
        return "an update package";
    case PackageKind::plugin:
        return "a plug-in";
    case PackageKind::manifest:
        return "an update manifest";
    }
    return "an unknown package";
}

bool verifyEd25519(const unsigned char* message, size_t size, const unsigned char* signature,
                   const PackageKey& key) {
    EVP_PKEY* publicKey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.bytes, sizeof key.bytes);
    if (!publicKey)
        return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool good = context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, publicKey) == 1 &&
                EVP_DigestVerify(context, signature, packageSignatureSize, message, size) == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(publicKey);
    return good;
}

PackageCheck refuse(PackageCheck check, PackageCheck::Refusal refusal, const string& text) {
    check.refusal = refusal;
    check.text = text;
    return check;
}

}  // namespace

bool parsePackageKey(const char* hex, PackageKey& key) {
    key.present = false;
    if (!hex || strlen(hex) != 2 * sizeof key.bytes)
        return false;
    for (size_t i = 0; i < sizeof key.bytes; ++i) {
        int high = hexDigit(hex[2 * i]);
        int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        key.bytes[i] = (unsigned char)(high * 16 + low);
    }
    key.present = true;
    return true;
}

bool isPackageText(const string& text, size_t limit) {
    if (text.empty() || text.size() > limit)
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_'))
            return false;
    return true;
}

PackageVerifier::PackageVerifier(const PayloadOutput& payload)
    : payload(payload), digest(EVP_MD_CTX_new()), total(0), outputFailed(false) {
    if (digest && EVP_DigestInit_ex(digest, EVP_sha512(), nullptr) != 1) {
        EVP_MD_CTX_free(digest);
        digest = nullptr;
    }
}

PackageVerifier::~PackageVerifier() {
    EVP_MD_CTX_free(digest);
}

bool PackageVerifier::release(const char* bytes, size_t size) {
    if (size == 0)
        return !outputFailed;
    if (digest && EVP_DigestUpdate(digest, bytes, size) != 1) {
        EVP_MD_CTX_free(digest);
        digest = nullptr;
    }
    if (!outputFailed && payload && !payload(bytes, size))
        outputFailed = true;
    return !outputFailed;
}

bool PackageVerifier::feed(const void* bytes, size_t size) {
    const char* data = static_cast<const char*>(bytes);
    total += size;
    // Whatever lies more than the longest trailer before the end is payload.
    size_t held = tail.size() + size;
    if (held > packageTrailerLimit) {
        size_t surplus = held - packageTrailerLimit;
        size_t fromTail = surplus < tail.size() ? surplus : tail.size();
        release(tail.c_str(), fromTail);
        tail.erase(0, fromTail);
        release(data, surplus - fromTail);
        data += surplus - fromTail;
        size -= surplus - fromTail;
    }
    tail.append(data, size);
    return !outputFailed;
}

PackageCheck PackageVerifier::finish(PackageKind kind, const string& name, const string& version,
                                     const PackageKey& key) {
    PackageCheck check;
    if (!key.present)
        return refuse(check, PackageCheck::noKey, "this build of vesk has no package signing key");
    const unsigned char* end = reinterpret_cast<const unsigned char*>(tail.c_str()) + tail.size();
    if (tail.size() < packageTrailerFixedSize)
        return refuse(check, PackageCheck::notSigned, "the package is not signed");
    const unsigned char* fixed = end - packageTrailerFixedSize;
    if (memcmp(fixed + 3, magic, sizeof magic) != 0)
        return refuse(check, PackageCheck::notSigned, "the package is not signed");
    size_t nameLength = fixed[0];
    size_t versionLength = fixed[1];
    if (nameLength == 0 || nameLength > packageNameLimit || versionLength == 0 ||
        versionLength > packageVersionLimit || tail.size() - packageTrailerFixedSize < nameLength + versionLength)
        return refuse(check, PackageCheck::notSigned, "the package's signature block is damaged");
    size_t tailPayload = tail.size() - packageTrailerFixedSize - nameLength - versionLength;
    check.payloadSize = size_t(total - (tail.size() - tailPayload));
    string signedName(tail.c_str() + tailPayload, nameLength);
    string signedVersion(tail.c_str() + tailPayload + nameLength, versionLength);
    if (!isPackageText(signedName, packageNameLimit) || !isPackageText(signedVersion, packageVersionLimit))
        return refuse(check, PackageCheck::notSigned, "the package's signature block is damaged");
    // The rest of the payload, then the trailer up to its signature.
    release(tail.c_str(), tailPayload);
    unsigned char sum[64];
    unsigned int sumSize = 0;
    bool hashed = digest &&
                  EVP_DigestUpdate(digest, tail.c_str() + tailPayload,
                                   tail.size() - tailPayload - packageSignatureSize) == 1 &&
                  EVP_DigestFinal_ex(digest, sum, &sumSize) == 1 && sumSize == sizeof sum;
    EVP_MD_CTX_free(digest);
    digest = nullptr;
    if (!hashed || !verifyEd25519(sum, sizeof sum, end - packageSignatureSize, key))
        return refuse(check, PackageCheck::badSignature,
                      "the package's signature is not valid: it is damaged, was changed, or is not from the "
                      "maker of vesk");
    // From here on the trailer's texts are the signer's own.
    check.name = signedName;
    check.version = signedVersion;
    if (PackageKind(fixed[2]) != kind)
        return refuse(check, PackageCheck::wrongKind, formatString("the package is not %s", kindText(kind)));
    if (!name.empty() && signedName != name)
        return refuse(check, PackageCheck::wrongName,
                      formatString("the package is %s, not %s", signedName.c_str(), name.c_str()));
    if (!version.empty() && signedVersion != version)
        return refuse(check, PackageCheck::wrongVersion,
                      formatString("the package is version %s, not the version %s asked for", signedVersion.c_str(),
                                   version.c_str()));
    check.refusal = PackageCheck::accepted;
    return check;
}

PackageCheck checkSignedPackage(const void* bytes, size_t size, PackageKind kind, const string& name,
                                const string& version, const PackageKey& key) {
    PackageVerifier verifier;
    verifier.feed(bytes, size);
    return verifier.finish(kind, name, version, key);
}
