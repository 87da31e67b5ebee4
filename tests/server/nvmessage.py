"""The byte form of the routers' typed-field message ("M2"), as the
client's base/nvmessage.h reads it: the magic "M2", then per field its
4-byte little-endian key and value. The key's top five bits are the value
type (bit 31 an array); bit 24 is the short flag (a u32 in one byte, a
text or raw value with a one-byte length).
"""

import struct

TAG_BOOL = 0x00000000
TAG_U32 = 0x08000000
TAG_U64 = 0x10000000
TAG_STRING = 0x20000000
TAG_MESSAGE = 0x28000000
TAG_RAW = 0x30000000
TAG_U32_ARRAY = 0x88000000
TAG_U64_ARRAY = 0x90000000
TAG_MESSAGE_ARRAY = 0xA8000000
TAG_RAW_ARRAY = 0xB0000000
TYPE_MASK = 0xF8000000
SHORT = 0x01000000


def _blob(key, data):
    if len(data) > 255:
        if len(data) > 0xFFFF:
            raise ValueError("a value of %d bytes does not fit the form" % len(data))
        return struct.pack("<IH", key, len(data)) + data
    return struct.pack("<IB", key | SHORT, len(data)) + data


def encode(fields):
    """fields: list of (key, value) with the value's type in the key:
    bool, int (u32, u64), bytes or str (raw, string, nested message bytes),
    lists for arrays (of ints, or of bytes for message and raw arrays)."""
    out = bytearray(b"M2")
    for key, value in fields:
        kind = key & TYPE_MASK
        if kind == TAG_BOOL:
            out += struct.pack("<I", key | (SHORT if value else 0))
        elif kind == TAG_U32:
            if value > 255:
                out += struct.pack("<II", key, value)
            else:
                out += struct.pack("<IB", key | SHORT, value)
        elif kind == TAG_U64:
            out += struct.pack("<IQ", key, value)
        elif kind in (TAG_STRING, TAG_RAW, TAG_MESSAGE):
            out += _blob(key, value.encode("utf-8") if isinstance(value, str) else bytes(value))
        elif kind == TAG_U32_ARRAY:
            out += struct.pack("<IH", key, len(value)) + b"".join(struct.pack("<I", v) for v in value)
        elif kind == TAG_U64_ARRAY:
            out += struct.pack("<IH", key, len(value)) + b"".join(struct.pack("<Q", v) for v in value)
        elif kind in (TAG_MESSAGE_ARRAY, TAG_RAW_ARRAY):
            out += struct.pack("<IH", key, len(value))
            for item in value:
                out += struct.pack("<H", len(item)) + bytes(item)
        else:
            raise ValueError("no encoder for key 0x%08x" % key)
    return bytes(out)
