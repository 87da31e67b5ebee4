#include "core/ios.h"

#include "core/streambuf.h"

ios::ios()
    : flagBits(dec), precisionValue(6), widthValue(0), fillCharacter(' '), stateBits(badbit), buffer(nullptr) {}

ios::~ios() = default;

unsigned ios::flags(unsigned value) {
    unsigned old = flagBits;
    flagBits = value;
    return old;
}

unsigned ios::setf(unsigned value) {
    unsigned old = flagBits;
    flagBits |= value;
    return old;
}

unsigned ios::setf(unsigned value, unsigned mask) {
    unsigned old = flagBits;
    flagBits = (flagBits & ~mask) | (value & mask);
    return old;
}

unsigned ios::base() const {
    if (flagBits & oct)
        return 8;
    if (flagBits & hex)
        return 16;
    return 10;
}

int ios::width(int value) {
    int old = widthValue;
    widthValue = value;
    return old;
}

int ios::precision(int value) {
    int old = precisionValue;
    precisionValue = value;
    return old;
}

char ios::fill(char value) {
    char old = fillCharacter;
    fillCharacter = value;
    return old;
}

streambuf* ios::rdbuf(streambuf* value) {
    streambuf* old = buffer;
    buffer = value;
    stateBits = buffer ? goodbit : badbit;
    return old;
}

void ios::setstate(unsigned bits) {
    stateBits |= bits;
    if (!buffer)
        stateBits |= badbit;
}

void ios::clear(unsigned bits) {
    stateBits = bits;
    if (!buffer)
        stateBits |= badbit;
}

ios& dec(ios& stream) {
    stream.setf(ios::dec, ios::basefield);
    return stream;
}

ios& hex(ios& stream) {
    stream.setf(ios::hex, ios::basefield);
    return stream;
}

ios& showbase(ios& stream) {
    stream.setf(ios::showbase);
    return stream;
}

// A good stream always has a buffer (the state is bad without one).
ios& flush(ios& stream) {
    if (stream.good() && stream.rdbuf()->sync() == streambuf::endOfData)
        stream.setstate(ios::badbit);
    return stream;
}

ios& endl(ios& stream) {
    if (stream.good() && stream.rdbuf()->putByte('\n') == streambuf::endOfData)
        stream.setstate(ios::badbit);
    return flush(stream);
}
