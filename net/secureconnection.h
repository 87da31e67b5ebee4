#pragma once
// The connection over TLS: OpenSSL runs over a memory BIO pair, and this
// object moves the bytes between the pair, the frames (protocol byte 3) and
// the layer above. Everything happens in the pump, which runs after every
// send and every received frame and cannot block.

#include "net/bytequeue.h"
#include "core/refptr.h"
#include "net/connection.h"

struct ssl_st;
struct bio_st;

class SecureConnection : public Connection {
public:
    // Bytes of one SSL_read or network-side BIO_read.
    static const size_t pieceSize = 4096;

    void logPrefix(string& prefix) const override;
    // Queues the bytes for encryption, then pumps.
    void send(const unsigned char* data, size_t length) override;
    // Queues the TLS records, then pumps.
    void onFrame(const unsigned char* payload, size_t length) override;

    // True once the handshake has completed.
    bool handshakeDone() const;
    // The suite agreed on ("" before the handshake).
    const char* cipherName() const;

private:
    friend RefPtr<SecureConnection> createSecureConnection(Medium* medium, bool accepting);
    SecureConnection(Medium* medium, bool accepting);
    // Shuts the TLS object down and frees it with its BIOs.
    ~SecureConnection() override;

    void pump();
    // The four steps of one pass; each answers false after a failure and
    // sets `moved` when it moved any bytes.
    bool feedNetwork(bool& moved);
    bool readPlain(bool& moved);
    bool writePlain(bool& moved);
    bool flushNetwork(bool& moved);
    // The text of the failed call: OpenSSL's first queued error, else the
    // code SSL_get_error gave.
    string errorText(int result) const;

    ssl_st* ssl;
    bio_st* sslBio;
    bio_st* networkBio;
    bool pumpRunning;
    bool pumpAgain;
    ByteQueue plaintext;
    ByteQueue records;
    unsigned char piece[pieceSize];
};

// A new connection over the medium: the connecting role (TLS
// client), or with `accepting` the server role.
RefPtr<SecureConnection> createSecureConnection(Medium* medium, bool accepting = false);
