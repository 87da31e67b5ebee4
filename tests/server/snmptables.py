"""The server's polls of a device's SNMP tables, against a real agent.

A table refresh (0x10001 with "sys-type" one of the "Snmp ..." table types,
"agentID", "addr", "profileID") is answered at once; then, when "addr" is a
loopback address, the table's columns are read from the agent there with
a small SNMP client of this file (version 1 get-next or 2c get-bulk, the
port, community, tries and time-out of the named profile, or of the
configuration's default profile for -1) and the rows are pushed as the
server keeps them: a new row added, a known one changed, one the agent no
longer has removed. Rows are keyed by (type, agent, address, index) and
carry the effective agent (the configuration's "agentID" for -1). The
interface rates are per second between two polls of the same row, the
octet rates in bits.

The sample network's other addresses have no agent: nothing is read. The
wireless, registration, queue and DHCP tables are the routers' private
MIB, which the loopback agent does not have: a poll of them reads nothing.

Recorded: {"event": "snmpTable", "type", "agent", "address", "rows"} after
each poll; {"event": "snmpTableError", "type", "text"} when the agent did
not answer or answered an error.

The sample network's action "sampleSnmpTable" calls poll() over its
tables ({type number: {ident: fields}}).
"""

import ipaddress
import socket
import struct
import time

import wire

NO_ID = 0xFFFFFFFF
MAX_ROWS = 10000

INTERFACES, IPS, ROUTES, ARPS, BRIDGE, STORAGE, CPUS = 501, 502, 503, 504, 505, 506, 507


# BER ------------------------------------------------------------------------

def ber_length(length):
    if length < 0x80:
        return bytes([length])
    body = length.to_bytes((length.bit_length() + 7) // 8, "big")
    return bytes([0x80 | len(body)]) + body


def tlv(tag, body):
    return bytes([tag]) + ber_length(len(body)) + body


def ber_int(value):
    length = max(1, (value.bit_length() + 8) // 8)
    return tlv(0x02, value.to_bytes(length, "big", signed=True))


def ber_oid(arcs):
    body = bytearray([arcs[0] * 40 + arcs[1]])
    for arc in arcs[2:]:
        chunk = [arc & 0x7F]
        arc >>= 7
        while arc:
            chunk.append(0x80 | (arc & 0x7F))
            arc >>= 7
        body += bytes(reversed(chunk))
    return tlv(0x06, bytes(body))


def read_tlv(data, at):
    """(tag, body, next offset); raises ValueError on a short or bad TLV."""
    if at + 2 > len(data):
        raise ValueError("short")
    tag = data[at]
    length = data[at + 1]
    at += 2
    if length & 0x80:
        count = length & 0x7F
        if count == 0 or count > 4 or at + count > len(data):
            raise ValueError("bad length")
        length = int.from_bytes(data[at:at + count], "big")
        at += count
    if at + length > len(data):
        raise ValueError("short")
    return tag, data[at:at + length], at + length


def decode_oid(body):
    if not body:
        return ()
    arcs = [body[0] // 40, body[0] % 40] if body[0] < 80 else [2, body[0] - 80]
    value = 0
    for byte in body[1:]:
        value = value << 7 | (byte & 0x7F)
        if not byte & 0x80:
            arcs.append(value)
            value = 0
    return tuple(arcs)


def decode_value(tag, body):
    """The value of a variable: int, bytes, an OID tuple, or None for the
    exceptions (no such object or instance, end of the view) and NULL."""
    if tag == 0x02:
        return int.from_bytes(body, "big", signed=True)
    if tag in (0x41, 0x42, 0x43, 0x46):
        return int.from_bytes(body, "big", signed=False)
    if tag in (0x04, 0x40, 0x44):
        return bytes(body)
    if tag == 0x06:
        return decode_oid(body)
    return None


class SnmpError(Exception):
    pass


class Agent:
    """One agent on UDP: version 0 (1) or 1 (2c), community, port, tries
    and time-out (ms), each bounded."""

    def __init__(self, address, port, community, version, tries, timeout_ms):
        self.target = (address, port)
        self.community = community
        self.version = 1 if version == 1 else 0
        self.tries = min(max(tries, 1), 5)
        self.timeout = min(max(timeout_ms, 100), 5000) / 1000.0
        self.request_id = int(time.time()) & 0x3FFFFFFF

    def call(self, oid, bulk):
        """The variables after the OID: [(oid, tag, value)], one a call
        with get-next, up to 50 with get-bulk."""
        self.request_id += 1
        pdu_tag = 0xA5 if bulk else 0xA1
        varbind = tlv(0x30, ber_oid(oid) + tlv(0x05, b""))
        pdu = tlv(pdu_tag, ber_int(self.request_id) + ber_int(0) + ber_int(50 if bulk else 0) + tlv(0x30, varbind))
        message = tlv(0x30, ber_int(self.version) + tlv(0x04, self.community.encode()) + pdu)
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            sock.settimeout(self.timeout)
            for _ in range(self.tries):
                sock.sendto(message, self.target)
                deadline = time.monotonic() + self.timeout
                while time.monotonic() < deadline:
                    sock.settimeout(max(0.001, deadline - time.monotonic()))
                    try:
                        data = sock.recv(65535)
                    except socket.timeout:
                        break
                    except OSError as error:
                        raise SnmpError(str(error))
                    answer = self.parse(data)
                    if answer is not None:
                        return answer
        finally:
            sock.close()
        raise SnmpError("timeout")

    def parse(self, data):
        try:
            _, body, _ = read_tlv(data, 0)
            _, _, at = read_tlv(body, 0)  # version
            _, _, at = read_tlv(body, at)  # community
            tag, pdu, _ = read_tlv(body, at)
            if tag != 0xA2:
                return None
            _, ident, at = read_tlv(pdu, 0)
            if int.from_bytes(ident, "big", signed=True) != self.request_id:
                return None
            _, status, at = read_tlv(pdu, at)
            _, _, at = read_tlv(pdu, at)
            _, varbinds, _ = read_tlv(pdu, at)
        except ValueError:
            return None
        error = int.from_bytes(status, "big", signed=True)
        if error == 2 and self.version == 0:
            return []  # version 1: no such name past the end
        if error:
            raise SnmpError("error status %d" % error)
        variables = []
        at = 0
        while at < len(varbinds):
            _, varbind, at = read_tlv(varbinds, at)
            _, name, rest = read_tlv(varbind, 0)
            tag, value, _ = read_tlv(varbind, rest)
            variables.append((decode_oid(name), tag, decode_value(tag, value)))
        return variables

    def column(self, prefix):
        """{index tuple: value} of the column under the prefix."""
        prefix = tuple(prefix)
        values = {}
        at = prefix
        while len(values) < MAX_ROWS:
            variables = self.call(at, self.version == 1)
            if not variables:
                return values
            for oid, tag, value in variables:
                if oid[:len(prefix)] != prefix or tag == 0x82 or oid <= at:
                    return values
                values[oid[len(prefix):]] = value
                at = oid
        return values


# Tables -----------------------------------------------------------------------

def key(number):
    """The compact key of a property: the n-th of the type after the
    managed object's four (agentID, addr, oid, updateTime)."""
    return chr(number)


def address_bytes(value):
    return value if isinstance(value, bytes) and len(value) == 4 else b"\0\0\0\0"


def mac_text(value):
    return ":".join("%02X" % byte for byte in value) if isinstance(value, bytes) else ""


def number(value):
    return value if isinstance(value, int) else 0


def oid_list(value):
    return {"u32s": list(value)} if isinstance(value, tuple) else {"u32s": []}


def text(value):
    return value.decode("utf-8", "replace") if isinstance(value, bytes) else ""


IF_ENTRY = (1, 3, 6, 1, 2, 1, 2, 2, 1)
IP_ADDR_ENTRY = (1, 3, 6, 1, 2, 1, 4, 20, 1)
ROUTE_ENTRY = (1, 3, 6, 1, 2, 1, 4, 21, 1)
NET_TO_MEDIA_ENTRY = (1, 3, 6, 1, 2, 1, 4, 22, 1)
FDB_ENTRY = (1, 3, 6, 1, 2, 1, 17, 4, 3, 1)
STORAGE_ENTRY = (1, 3, 6, 1, 2, 1, 25, 2, 3, 1)
DEVICE_TYPE = (1, 3, 6, 1, 2, 1, 25, 3, 2, 1, 2)
PROCESSOR_LOAD = (1, 3, 6, 1, 2, 1, 25, 3, 3, 1, 2)

# ifTable's counters (columns 10..20) and where their values and rates go.
IF_COUNTERS = [(10, 12, 25, True), (11, 13, 26, False), (12, 14, 27, False), (13, 15, 28, False),
               (14, 16, 29, False), (15, 17, 30, False), (16, 18, 31, True), (17, 19, 32, False),
               (18, 20, 33, False), (19, 21, 34, False), (20, 22, 35, False)]


def read_columns(agent, entry, columns):
    """{index: {column: value}} of the named columns of a table entry."""
    rows = {}
    for column in columns:
        for index, value in agent.column(entry + (column,)).items():
            rows.setdefault(index, {})[column] = value
    return rows


def interface_rows(agent, previous, now):
    rows = {}
    for index, c in read_columns(agent, IF_ENTRY, range(1, 23)).items():
        fields = {"sys-name": text(c.get(2)), key(4): number(c.get(1)), key(5): number(c.get(3)),
                  key(6): number(c.get(4)), key(7): {"u64": number(c.get(5))}, key(8): mac_text(c.get(6)),
                  key(9): number(c.get(7)), key(10): number(c.get(8)), key(11): number(c.get(9)),
                  key(23): number(c.get(21)), key(24): oid_list(c.get(22))}
        before = previous.get(index)
        for column, value_key, rate_key, octets in IF_COUNTERS:
            value = number(c.get(column)) & 0xFFFFFFFF
            fields[key(value_key)] = value
            rate = 0
            if before is not None and now > before["time"]:
                delta = (value - before["counters"][column]) & 0xFFFFFFFF
                rate = int(delta * (8 if octets else 1) / (now - before["time"]))
            fields[key(rate_key)] = {"u64": rate} if octets else rate & 0xFFFFFFFF
        fields["counters"] = {column: fields[key(value_key)] for column, value_key, _, _ in IF_COUNTERS}
        rows[index] = fields
    return rows


def ip_rows(agent):
    rows = {}
    for index, c in read_columns(agent, IP_ADDR_ENTRY, range(1, 6)).items():
        address, mask = address_bytes(c.get(1)), address_bytes(c.get(3))
        broadcast = b"\0\0\0\0"
        if c.get(4) == 1:
            broadcast = bytes(a | (~m & 0xFF) for a, m in zip(address, mask))
        rows[index] = {"sys-name": "", key(4): {"hex": address.hex()}, key(5): {"hex": mask.hex()},
                       key(6): number(c.get(2)), key(7): {"hex": broadcast.hex()}, key(8): number(c.get(5))}
    return rows


def route_rows(agent):
    rows = {}
    for index, c in read_columns(agent, ROUTE_ENTRY, range(1, 14)).items():
        rows[index] = {"sys-name": "", key(4): {"hex": address_bytes(c.get(1)).hex()},
                       key(5): {"hex": address_bytes(c.get(11)).hex()}, key(6): number(c.get(2)),
                       key(7): number(c.get(3)) & 0xFFFFFFFF, key(8): number(c.get(4)) & 0xFFFFFFFF,
                       key(9): number(c.get(5)) & 0xFFFFFFFF, key(10): number(c.get(6)) & 0xFFFFFFFF,
                       key(11): {"hex": address_bytes(c.get(7)).hex()}, key(12): number(c.get(8)),
                       key(13): number(c.get(9)), key(14): number(c.get(10)),
                       key(15): number(c.get(12)) & 0xFFFFFFFF, key(16): oid_list(c.get(13))}
    return rows


def arp_rows(agent):
    rows = {}
    for index, c in read_columns(agent, NET_TO_MEDIA_ENTRY, range(1, 5)).items():
        rows[index] = {"sys-name": "", key(4): number(c.get(1)), key(5): mac_text(c.get(2)),
                       key(6): {"hex": address_bytes(c.get(3)).hex()}, key(7): number(c.get(4))}
    return rows


def bridge_rows(agent):
    rows = {}
    for index, c in read_columns(agent, FDB_ENTRY, range(1, 4)).items():
        rows[index] = {"sys-name": "", key(4): mac_text(c.get(1)), key(5): number(c.get(2)),
                       key(6): number(c.get(3))}
    return rows


def storage_rows(agent):
    rows = {}
    for index, c in read_columns(agent, STORAGE_ENTRY, range(1, 8)).items():
        units, size, used = number(c.get(4)), number(c.get(5)), number(c.get(6))
        rows[index] = {"sys-name": text(c.get(3)), key(4): number(c.get(1)), key(5): oid_list(c.get(2)),
                       key(6): units, key(7): size, key(8): used, key(9): number(c.get(7)),
                       key(10): {"u64": units * size}, key(11): {"u64": units * used}}
    return rows


def cpu_rows(agent):
    types = agent.column(DEVICE_TYPE)
    rows = {}
    for index, load in agent.column(PROCESSOR_LOAD).items():
        rows[index] = {"sys-name": "", key(4): oid_list(types.get(index)), key(5): number(load)}
    return rows


READERS = {IPS: ip_rows, ROUTES: route_rows, ARPS: arp_rows, BRIDGE: bridge_rows, STORAGE: storage_rows,
           CPUS: cpu_rows}


# The action -------------------------------------------------------------------

def field_bytes(row, name, default=None):
    """A field of a stored row as bytes (rows hold scenario shapes, or
    {"hex"} after a client's change)."""
    if name not in row:
        return default
    return wire.encode_value(row[name])


def field_u32(row, name, default):
    value = field_bytes(row, name)
    return struct.unpack("<I", value)[0] if value is not None and len(value) == 4 else default


def field_text(row, name, default):
    value = field_bytes(row, name)
    return value.decode("utf-8", "replace") if value is not None else default


def state_of(link):
    if not hasattr(link, "snmp_tables"):
        link.snmp_tables = {"ids": {}, "counters": {}}
    return link.snmp_tables


def poll(link, request, tables, config_id, new_id):
    kind = wire.read_u32(request, b"sys-type")
    agent_id = wire.read_u32(request, b"agentID", NO_ID)
    addr = request.get(b"addr", b"")
    config = tables.get(2, {}).get(config_id, {})
    if agent_id == NO_ID:
        agent_id = field_u32(config, "agentID", 0)
    if len(addr) != 4 or addr[0] != 127:
        return
    host = str(ipaddress.IPv4Address(addr))
    profile_id = wire.read_u32(request, b"profileID", NO_ID)
    profiles = tables.get(26, {})
    profile = profiles.get(profile_id) or profiles.get(field_u32(config, "snmpProfileID", NO_ID), {})
    agent = Agent(host, field_u32(profile, "port", 161), field_text(profile, "community", "public"),
                  field_u32(profile, "version", 1), field_u32(profile, "tryCount", 2),
                  field_u32(profile, "tryTimeout", 1000))
    state = state_of(link)
    now = time.time()
    try:
        if kind == INTERFACES:
            previous = state["counters"].get((agent_id, addr), {})
            rows = interface_rows(agent, previous, now)
            state["counters"][(agent_id, addr)] = {
                index: {"time": now, "counters": row.pop("counters")} for index, row in rows.items()}
        elif kind in READERS:
            rows = READERS[kind](agent)
        else:
            rows = {}
    except SnmpError as error:
        link.log("snmpTableError", type=kind, text=str(error))
        return
    table = tables.setdefault(kind, {})
    known = state["ids"].setdefault((kind, agent_id, addr), {})
    for index, fields in sorted(rows.items()):
        fields.update({key(0): agent_id, key(1): {"hex": addr.hex()}, key(2): {"u32s": list(index)},
                       key(3): int(now)})
        ident = known.get(index)
        command = 4 if ident is not None and ident in table else 3
        if command == 3:
            ident = known[index] = new_id()
        fields["sys-id"] = ident
        table[ident] = fields
        message = wire.encode_fields(fields)
        message[b"sys-cmd"] = wire.u32(command)
        message[b"sys-type"] = wire.u32(kind)
        link.send_fields(message)
    for index in [index for index in known if index not in rows]:
        ident = known.pop(index)
        table.pop(ident, None)
        link.send_fields({b"sys-cmd": wire.u32(5), b"sys-type": wire.u32(kind), b"sys-id": wire.u32(ident)})
    link.log("snmpTable", type=kind, agent=agent_id, address=host, rows=len(rows))
