"""The byte formats of the server link, written from the protocol alone.

Frames:   [payload length 0..255][protocol byte][payload], protocol 1 for
          message bytes, 3 for TLS records; 0xFF on receipt means the
          protocol of the previous frame.
Messages: [2-byte big-endian length N][N bytes of wire form].
Wire form of a message: per field, in name order (names compared as signed
          bytes, a proper prefix first): [name length][name][2-byte
          big-endian value length][value].
Values:   numbers little-endian (bool 1 byte, 32-bit 4, 64-bit 8, double 8),
          texts as UTF-8, lists of numbers concatenated, lists of texts with a
          4-byte little-endian length before each, lists of nested messages
          likewise before each wire form.
"""

import struct

PLAIN = 1
SECURE = 3
SAME = 0xFF
MAX_PAYLOAD = 255
MAX_WIRE = 0xFFFF


def name_key(name):
    """Order of field names: bytes compared as signed, shorter prefix first."""
    return [b - 256 if b > 127 else b for b in name]


def flatten(fields):
    """Wire form of a message given as {name bytes: value bytes}."""
    out = bytearray()
    for name in sorted(fields, key=name_key):
        value = fields[name]
        if len(name) > 255 or len(value) > 0xFFFF:
            raise ValueError("field %r does not fit the wire form" % name)
        out.append(len(name))
        out += name
        out += struct.pack(">H", len(value))
        out += value
    return bytes(out)


def unflatten(data):
    """{name: value} of a wire form, or None when it is empty or malformed."""
    if not data:
        return None
    fields = {}
    at = 0
    while at < len(data):
        n = data[at]
        at += 1
        if at + n > len(data):
            return None
        name = bytes(data[at:at + n])
        at += n
        if at + 2 > len(data):
            return None
        (length,) = struct.unpack(">H", data[at:at + 2])
        at += 2
        if at + length > len(data):
            return None
        fields[name] = bytes(data[at:at + length])
        at += length
    return fields


def frame_message(wire):
    return struct.pack(">H", len(wire)) + wire


def encode_frames(block, protocol, max_payload=MAX_PAYLOAD, continuation=False, previous=None):
    """The block as frames. With `continuation`, frames after the first of a
    protocol carry 0xFF. Returns (bytes, protocol of the last frame)."""
    out = bytearray()
    at = 0
    while at < len(block):
        chunk = block[at:at + max_payload]
        marker = SAME if continuation and previous == protocol else protocol
        out.append(len(chunk))
        out.append(marker)
        out += chunk
        previous = protocol
        at += len(chunk)
    return bytes(out), previous


class FrameReader:
    """Cuts a received byte stream into (protocol, payload) frames."""

    def __init__(self):
        self.buffer = bytearray()
        self.previous = SAME

    def feed(self, data):
        self.buffer += data
        frames = []
        at = 0
        while len(self.buffer) - at >= 2:
            length = self.buffer[at]
            if len(self.buffer) - at < 2 + length:
                break
            protocol = self.buffer[at + 1]
            if protocol == SAME:
                protocol = self.previous
            self.previous = protocol
            frames.append((protocol, bytes(self.buffer[at + 2:at + 2 + length])))
            at += 2 + length
        del self.buffer[:at]
        return frames


class MessageReader:
    """Cuts the stream of frame payloads into messages: yields
    ('message', fields) or ('unparsable', length)."""

    def __init__(self):
        self.buffer = bytearray()

    def feed(self, data):
        self.buffer += data
        out = []
        at = 0
        while len(self.buffer) - at >= 2:
            (length,) = struct.unpack(">H", self.buffer[at:at + 2])
            if len(self.buffer) - at < 2 + length:
                break
            fields = unflatten(bytes(self.buffer[at + 2:at + 2 + length]))
            at += 2 + length
            out.append(("message", fields) if fields is not None else ("unparsable", length))
        del self.buffer[:at]
        return out


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def read_u32(fields, name, default=None):
    value = fields.get(name)
    if value is None or len(value) != 4:
        return default
    return struct.unpack("<I", value)[0]


def encode_value(shape):
    """Bytes of a value written in a scenario.

    int -> 32-bit (negative numbers as two's complement), bool -> 1 byte,
    str -> UTF-8; objects name their kind: {"u32": n}, {"i32": n},
    {"u64": n}, {"double": x}, {"bool": b}, {"str": s}, {"hex": "0a0b"},
    {"u32s": [..]}, {"u64s": [..]}, {"strs": [..]}, {"msg": {fields}},
    {"msgs": [{fields}, ..]}.
    """
    if isinstance(shape, bool):
        return b"\x01" if shape else b"\x00"
    if isinstance(shape, int):
        return u32(shape)
    if isinstance(shape, str):
        return shape.encode("utf-8")
    if isinstance(shape, dict) and len(shape) == 1:
        ((kind, value),) = shape.items()
        if kind == "u32" or kind == "i32":
            return u32(value)
        if kind == "u64":
            return struct.pack("<Q", value & 0xFFFFFFFFFFFFFFFF)
        if kind == "double":
            return struct.pack("<d", value)
        if kind == "bool":
            return b"\x01" if value else b"\x00"
        if kind == "str":
            return value.encode("utf-8")
        if kind == "hex":
            return bytes.fromhex(value)
        if kind == "u32s":
            return b"".join(u32(v) for v in value)
        if kind == "u64s":
            return b"".join(struct.pack("<Q", v & 0xFFFFFFFFFFFFFFFF) for v in value)
        if kind == "strs":
            out = b""
            for text in value:
                raw = text.encode("utf-8")
                out += struct.pack("<I", len(raw)) + raw
            return out
        if kind == "msg":
            return flatten(encode_fields(value))
        if kind == "msgs":
            out = b""
            for element in value:
                wire = flatten(encode_fields(element))
                out += struct.pack("<I", len(wire)) + wire
            return out
    raise ValueError("unknown value %r" % (shape,))


def encode_fields(shape):
    return {name.encode("utf-8"): encode_value(value) for name, value in shape.items()}
