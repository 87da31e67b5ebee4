#include "net/tlscontext.h"

#include "base/log.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/provider.h>
#include <openssl/ssl.h>

namespace tls {

const char clientCipherList[] =
    "ADH-AES256-GCM-SHA384:ADH-AES128-GCM-SHA256:ADH-AES256-SHA256:ADH-AES128-SHA256:"
    "ADH-AES256-SHA:ADH-AES128-SHA:ADH-RC4-MD5:ADH-DES-CBC3-SHA";

}  // namespace tls

namespace {

const unsigned dhGenerator = 5;

SSL_CTX* context = nullptr;
bool attempted = false;

// The parameters as a key object; null when OpenSSL refuses them.
EVP_PKEY* makeDhParameters() {
    EVP_PKEY* parameters = nullptr;
    // The 2,048-bit MODP prime of RFC 3526 (group 14), a safe prime.
    BIGNUM* prime = BN_get_rfc3526_prime_2048(nullptr);
    BIGNUM* generator = BN_new();
    OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
    OSSL_PARAM* built = nullptr;
    EVP_PKEY_CTX* maker = EVP_PKEY_CTX_new_from_name(nullptr, "DH", nullptr);
    if (prime && generator && builder && maker && BN_set_word(generator, dhGenerator) &&
        OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_FFC_P, prime) &&
        OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_FFC_G, generator) &&
        (built = OSSL_PARAM_BLD_to_param(builder)) != nullptr && EVP_PKEY_fromdata_init(maker) > 0) {
        if (EVP_PKEY_fromdata(maker, &parameters, EVP_PKEY_KEY_PARAMETERS, built) <= 0)
            parameters = nullptr;
    }
    EVP_PKEY_CTX_free(maker);
    OSSL_PARAM_free(built);
    OSSL_PARAM_BLD_free(builder);
    BN_free(generator);
    BN_free(prime);
    return parameters;
}

}  // namespace

ssl_ctx_st* getTlsContext() {
    if (context || attempted)
        return context;
    attempted = true;
    // No configuration file: a system-wide one would raise the security
    // level and the lowest protocol version above what the servers speak.
    OPENSSL_init_ssl(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS,
                     nullptr);
    // Naming one provider stops the default one from loading by itself.
    // Before the context: it fixes the suites it can use when it is made.
    if (!OSSL_PROVIDER_load(nullptr, "legacy"))
        debugLog() << "SecureConnection: the legacy provider is not available, RC4 suites are off" << endl;
    OSSL_PROVIDER_load(nullptr, "default");
    ERR_clear_error();

    SSL_CTX* made = SSL_CTX_new(TLS_method());
    if (!made) {
        ERR_clear_error();
        return nullptr;
    }
    SSL_CTX_set_security_level(made, 0);
    SSL_CTX_set_max_proto_version(made, TLS1_2_VERSION);
    SSL_CTX_set_options(made, SSL_OP_SINGLE_DH_USE);
    SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
    if (EVP_PKEY* parameters = makeDhParameters()) {
        if (!SSL_CTX_set0_tmp_dh_pkey(made, parameters))
            EVP_PKEY_free(parameters);
    }
    ERR_clear_error();
    context = made;
    return context;
}
