#pragma once
// The one TLS context of the process, made by the first secure connection
// and kept to the end. It speaks TLS 1.2 at most at security level 0, with
// the legacy provider loaded beside the default one (RC4 lives there), and
// holds fixed 2,048-bit Diffie-Hellman parameters for the accepting role.

struct ssl_ctx_st;

namespace tls {

// Anonymous Diffie-Hellman only: the server presents no certificate and the
// peer is not verified. The AES suites come first for the servers that
// offer them; the two after them are what older servers speak.
extern const char clientCipherList[];

}  // namespace tls

// The context, made on first use; null when OpenSSL cannot make it.
ssl_ctx_st* getTlsContext();
