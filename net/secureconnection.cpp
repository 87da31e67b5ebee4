#include "net/secureconnection.h"

#include "net/framecodec.h"
#include "net/framer.h"
#include "net/tlscontext.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <limits.h>
#include <stdio.h>

SecureConnection::SecureConnection(Medium* medium, bool accepting)
    : Connection(medium, frameformat::secureProtocol),
      ssl(nullptr),
      sslBio(nullptr),
      networkBio(nullptr),
      pumpRunning(false),
      pumpAgain(false) {
    records.reserve(16384);
    SSL_CTX* context = getTlsContext();
    if (!context) {
        failLater("SSL: failed to create context");
        return;
    }
    ERR_clear_error();
    ssl = SSL_new(context);
    if (!ssl) {
        ERR_clear_error();
        failLater("SSL: failed to create context");
        return;
    }
    if (SSL_set_cipher_list(ssl, tls::clientCipherList) == 0) {
        ERR_clear_error();
        failLater("SSL: set cipher list failed");
        return;
    }
    if (BIO_new_bio_pair(&sslBio, 0, &networkBio, 0) != 1) {
        ERR_clear_error();
        sslBio = networkBio = nullptr;
        failLater("SSL: failed to create BIO pair");
        return;
    }
    SSL_set_bio(ssl, sslBio, sslBio);
    // The plaintext queue may move its bytes between a write that had to
    // wait and its retry.
    SSL_set_mode(ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_set_verify(ssl, SSL_VERIFY_NONE, nullptr);
    if (accepting) {
        SSL_set_accept_state(ssl);
        SSL_accept(ssl);
    } else {
        SSL_set_connect_state(ssl);
        SSL_connect(ssl);
    }
    ERR_clear_error();
    // The first handshake record goes to the medium's queue now and out
    // with the connect, whether or not anything is sent before. Nothing
    // here calls out of the transport, so no pump is needed (none may run
    // before the first reference is taken).
    bool moved = false;
    flushNetwork(moved);
}

RefPtr<SecureConnection> createSecureConnection(Medium* medium, bool accepting) {
    return new SecureConnection(medium, accepting);
}

SecureConnection::~SecureConnection() {
    if (ssl) {
        SSL_shutdown(ssl);
        // Frees the SSL-side BIO with it.
        SSL_free(ssl);
    } else if (sslBio) {
        BIO_free(sslBio);
    }
    if (networkBio)
        BIO_free(networkBio);
    ERR_clear_error();
}

void SecureConnection::logPrefix(string& prefix) const {
    char text[48];
    snprintf(text, sizeof text, "SecureConnection(%p): ", static_cast<const void*>(this));
    prefix = text;
}

bool SecureConnection::handshakeDone() const {
    return ssl && SSL_is_init_finished(ssl);
}

const char* SecureConnection::cipherName() const {
    if (!handshakeDone())
        return "";
    const char* name = SSL_get_cipher_name(ssl);
    return name ? name : "";
}

void SecureConnection::send(const unsigned char* data, size_t length) {
    if (!framer())
        return;
    plaintext.append(data, length);
    pump();
}

void SecureConnection::onFrame(const unsigned char* payload, size_t length) {
    records.append(payload, length);
    pump();
}

void SecureConnection::pump() {
    // A handler of the layer above called back into us: the running pump
    // goes round once more.
    if (pumpRunning) {
        pumpAgain = true;
        return;
    }
    if (!ssl || !networkBio || !framer())
        return;
    pumpRunning = true;
    RefPtr<SecureConnection> self(this);
    bool healthy = true;
    do {
        pumpAgain = false;
        // Passes go on while bytes move: a large block needs more than the
        // room of the BIO pair, and nothing else would wake the pump for
        // the rest.
        for (;;) {
            bool moved = false;
            healthy = feedNetwork(moved) && readPlain(moved) && writePlain(moved) && flushNetwork(moved);
            // Failed, or the owner let go of us in a handler.
            if (!healthy || !framer() || referenceCount() == 1) {
                healthy = false;
                break;
            }
            if (!moved)
                break;
        }
    } while (healthy && pumpAgain);
    pumpRunning = false;
}

bool SecureConnection::feedNetwork(bool& moved) {
    while (!records.empty()) {
        size_t length = records.size();
        int written = BIO_write(networkBio, records.front(), length > size_t(INT_MAX) ? INT_MAX : int(length));
        if (written <= 0) {
            if (BIO_should_retry(networkBio))
                return true;
            fail("reading failed");
            return false;
        }
        records.take(size_t(written));
        moved = true;
    }
    return true;
}

bool SecureConnection::readPlain(bool& moved) {
    int result;
    for (;;) {
        ERR_clear_error();
        result = SSL_read(ssl, piece, int(pieceSize));
        if (result <= 0)
            break;
        moved = true;
        deliver(piece, size_t(result));
        // Released or failed while the layer above handled the bytes.
        if (!framer() || referenceCount() == 1)
            return true;
    }
    if (SSL_want(ssl) != SSL_NOTHING)
        return true;
    fail("SSL_read: " + errorText(result));
    return false;
}

bool SecureConnection::writePlain(bool& moved) {
    while (!plaintext.empty()) {
        size_t length = plaintext.size();
        ERR_clear_error();
        int result = SSL_write(ssl, plaintext.front(), length > size_t(INT_MAX) ? INT_MAX : int(length));
        if (result <= 0) {
            if (SSL_want(ssl) != SSL_NOTHING)
                return true;
            fail("SSL_write: " + errorText(result));
            return false;
        }
        plaintext.take(size_t(result));
        moved = true;
    }
    return true;
}

bool SecureConnection::flushNetwork(bool& moved) {
    int count;
    while ((count = BIO_read(networkBio, piece, int(pieceSize))) > 0) {
        moved = true;
        if (Framer* link = framer())
            link->sendFrames(piece, size_t(count), frameformat::secureProtocol);
    }
    if (BIO_should_retry(networkBio))
        return true;
    fail("writing failed");
    return false;
}

string SecureConnection::errorText(int result) const {
    char text[256];
    unsigned long queued = ERR_get_error();
    unsigned long code = queued ? queued : (unsigned long)SSL_get_error(ssl, result);
    ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return string(text);
}
