#include "client/shell/packagesignature.h"

#include "base/formatstring.h"

#include <openssl/evp.h>
#include <string.h>

namespace {

const char magic[8] = {'V', 'E', 'S', 'K', 'S', 'I', 'G', '1'};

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

PackageCheck checkSignedPackage(const void* bytes, size_t size, PackageKind kind, const string& name,
                                const string& version, const PackageKey& key) {
    PackageCheck check;
    if (!key.present)
        return refuse(check, PackageCheck::noKey, "this build of vesk has no package signing key");
    const unsigned char* data = static_cast<const unsigned char*>(bytes);
    if (size < packageTrailerFixedSize)
        return refuse(check, PackageCheck::notSigned, "the package is not signed");
    const unsigned char* fixed = data + size - packageTrailerFixedSize;
    if (memcmp(fixed + 3, magic, sizeof magic) != 0)
        return refuse(check, PackageCheck::notSigned, "the package is not signed");
    size_t nameLength = fixed[0];
    size_t versionLength = fixed[1];
    if (nameLength == 0 || nameLength > packageNameLimit || versionLength == 0 ||
        versionLength > packageVersionLimit || size - packageTrailerFixedSize < nameLength + versionLength)
        return refuse(check, PackageCheck::notSigned, "the package's signature block is damaged");
    check.payloadSize = size - packageTrailerFixedSize - nameLength - versionLength;
    string signedName(reinterpret_cast<const char*>(data + check.payloadSize), nameLength);
    string signedVersion(reinterpret_cast<const char*>(data + check.payloadSize + nameLength), versionLength);
    if (!isPackageText(signedName, packageNameLimit) || !isPackageText(signedVersion, packageVersionLimit))
        return refuse(check, PackageCheck::notSigned, "the package's signature block is damaged");
    if (!verifyEd25519(data, size - packageSignatureSize, data + size - packageSignatureSize, key))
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
