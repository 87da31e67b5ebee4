#include "net/plainconnection.h"

#include "net/framecodec.h"
#include "net/framer.h"

PlainConnection::PlainConnection(Medium* medium) : Connection(medium, frameformat::plainProtocol) {}

RefPtr<PlainConnection> createPlainConnection(Medium* medium) {
    return new PlainConnection(medium);
}

void PlainConnection::send(const unsigned char* data, size_t length) {
    if (Framer* link = framer())
        link->sendFrames(data, length, frameformat::plainProtocol);
}

void PlainConnection::onFrame(const unsigned char* payload, size_t length) {
    deliver(payload, length);
}
