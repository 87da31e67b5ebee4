#include "net/framer.h"

#include "net/medium.h"

#include "core/platform/platform.h"

#include <stdlib.h>

Framer::Framer(Medium* medium, const FrameHandler& frameHandler) : link(medium), frameHandler(frameHandler) {
    link->setDataHandler(Medium::DataHandler(this, &Framer::onData));
}

Framer::~Framer() {
    link->setDataHandler(nullptr);
}

void Framer::onData(const unsigned char* data, size_t length) {
    RefPtr<Framer> self(this);
    decoder.feed(data, length);
    Frame frame;
    while (decoder.next(frame)) {
        if (frameHandler)
            frameHandler(frame.payload, frame.length, frame.protocol);
        // The owner let go of us in the handler: the frames still held go
        // nowhere.
        if (referenceCount() == 1)
            break;
    }
}

void Framer::sendFrames(const unsigned char* data, size_t length, unsigned char protocol) {
    if (length == 0)
        return;
    // Headers and payload in one block: one append to the send queue and
    // one request to the socket.
    size_t encoded = frameformat::encodedSize(length);
    unsigned char stackBlock[4096];
    unsigned char* block = encoded <= sizeof stackBlock ? stackBlock : static_cast<unsigned char*>(malloc(encoded));
    if (!block)
        platform::fatal("Framer::sendFrames out of memory");
    frameformat::encodeFrames(block, data, length, protocol);
    link->send(block, encoded, true);
    if (block != stackBlock)
        free(block);
}
