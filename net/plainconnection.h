#pragma once
// The connection without TLS: message bytes travel as the payload of frames
// with protocol byte 1, unchanged.

#include "core/refptr.h"
#include "net/connection.h"

class PlainConnection : public Connection {
public:
    void send(const unsigned char* data, size_t length) override;
    void onFrame(const unsigned char* payload, size_t length) override;

private:
    friend RefPtr<PlainConnection> createPlainConnection(Medium* medium);
    explicit PlainConnection(Medium* medium);
};

// A new connection over the medium.
RefPtr<PlainConnection> createPlainConnection(Medium* medium);
