#include "common/outagerecord.h"

namespace {

uint32_t readBigEndian(const unsigned char* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

}  // namespace

OutageRecord::OutageRecord()
    : serviceID(noId), deviceID(noId), mapID(noId), time(0), status(0), duration(0) {}

size_t OutageRecord::decode(const unsigned char* data, size_t length) {
    if (length < recordSize)
        return 0;
    serviceID = readBigEndian(data);
    deviceID = readBigEndian(data + 4);
    mapID = readBigEndian(data + 8);
    time = readBigEndian(data + 12);
    status = readBigEndian(data + 16);
    duration = readBigEndian(data + 20);
    return recordSize;
}
