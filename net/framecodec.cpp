#include "net/framecodec.h"

#include <string.h>

namespace frameformat {

size_t encodeFrames(unsigned char* output, const unsigned char* data, size_t length, unsigned char protocol) {
    unsigned char* out = output;
    size_t sent = 0;
    while (sent < length) {
        size_t chunk = length - sent < maximumPayload ? length - sent : maximumPayload;
        out[0] = static_cast<unsigned char>(chunk);
        out[1] = protocol;
        memcpy(out + headerSize, data + sent, chunk);
        out += headerSize + chunk;
        sent += chunk;
    }
    return size_t(out - output);
}

void encodeFrames(ByteQueue& output, const unsigned char* data, size_t length, unsigned char protocol) {
    size_t sent = 0;
    while (sent < length) {
        size_t chunk = length - sent < maximumPayload ? length - sent : maximumPayload;
        unsigned char header[headerSize] = {static_cast<unsigned char>(chunk), protocol};
        output.append(header, headerSize);
        output.append(data + sent, chunk);
        sent += chunk;
    }
}

}  // namespace frameformat

bool FrameDecoder::next(Frame& frame) {
    size_t held = buffer.size();
    if (held < frameformat::headerSize)
        return false;
    const unsigned char* bytes = buffer.front();
    size_t length = bytes[0];
    if (held < frameformat::headerSize + length)
        return false;
    unsigned char protocol = bytes[1];
    if (protocol == frameformat::sameProtocol)
        protocol = previousProtocol;
    previousProtocol = protocol;
    frame.payload = bytes + frameformat::headerSize;
    frame.length = length;
    frame.protocol = protocol;
    // Only the read position moves: the payload stays where it is until
    // the next feed.
    buffer.take(frameformat::headerSize + length);
    return true;
}
