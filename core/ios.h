#pragma once
// The state every stream carries: format flags, field width, precision, fill,
// the error state and the stream buffer. It is a virtual base of every stream,
// so that one stream object has exactly one state.

#include <stddef.h>
#include <stdint.h>

class streambuf;

class ios {
public:
    // Format flags.
    enum : unsigned {
        boolalpha = 0x1,
        dec = 0x2,
        hex = 0x4,
        oct = 0x8,
        basefield = 0xE,
        left = 0x10,
        right = 0x40,  // what each padded write leaves in the adjustment group
        adjustfield = 0x70,
        showbase = 0x80,
        scientific = 0x200,
    };
    // State bits.
    enum : unsigned {
        goodbit = 0,
        badbit = 0x1,
        eofbit = 0x2,
        failbit = 0x4,
    };
    // Open modes of the string and file streams.
    enum : unsigned {
        app = 0x1,
        binary = 0x4,
        in = 0x8,
        out = 0x10,
        // File streams: the path is the host's own (a Unix path), and the
        // file goes through the C library rather than Wine's file layer
        // (platform::fileHostPath).
        hostpath = 0x20,
    };
    // Seek directions.
    enum SeekDirection { beg = 0, cur = 1, end = 2 };

    ios();
    virtual ~ios();
    ios(const ios&) = delete;
    ios& operator=(const ios&) = delete;

    unsigned flags() const { return flagBits; }
    unsigned flags(unsigned value);
    unsigned setf(unsigned value);
    unsigned setf(unsigned value, unsigned mask);
    // 8, 16 or 10 after the base group of the flags.
    unsigned base() const;

    int width() const { return widthValue; }
    int width(int value);
    int precision() const { return precisionValue; }
    int precision(int value);
    char fill() const { return fillCharacter; }
    char fill(char value);

    streambuf* rdbuf() const { return buffer; }
    // Sets the buffer and clears the state (bad when there is none); returns
    // the previous buffer.
    streambuf* rdbuf(streambuf* value);

    unsigned state() const { return stateBits; }
    void setstate(unsigned bits);
    void clear(unsigned bits = goodbit);
    bool good() const { return stateBits == 0; }
    bool bad() const { return (stateBits & badbit) != 0; }
    bool fail() const { return (stateBits & (badbit | failbit)) != 0; }
    bool eof() const { return (stateBits & eofbit) != 0; }

private:
    unsigned flagBits;
    int precisionValue;
    int widthValue;
    char fillCharacter;
    unsigned stateBits;
    streambuf* buffer;
};

// Manipulators, applied with <<.
typedef ios& (*Manipulator)(ios&);
ios& dec(ios& stream);
ios& hex(ios& stream);
ios& showbase(ios& stream);
// Hands the buffered bytes to the buffer's target; a failure makes the stream bad.
ios& flush(ios& stream);
// Puts a line break and flushes.
ios& endl(ios& stream);
