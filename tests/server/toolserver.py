"""Actions for the network tools that the server runs for the client:
ping and traceroute calls relayed to an agent, terminal sessions on a
router, and the router's bandwidth test.

  {"agentCalls": {"ping": [outcome, ...], "route": [hop, ...],
                  "host": "10.9.0.9", "cycle": true}}
      on 0x1000B ("Agent" calls): a ping call (request type 0) is answered
      by a script. Without "route", the n-th probe takes the n-th outcome
      (the last one again when they run out, or from the first with
      "cycle"): {"error": 0, "duration": 3, "ttl": 60, "size": 32,
      "address": "10.0.0.1"} (the address defaults to the probed host),
      {"error": 1000, "text": "timeout", "delayMs": 50}, {"silent": true}
      (no reply: the client's time-out ends the call), or {"refused":
      "text"} (the call refused with that error, as a server that cannot
      ping answers). With "route", the
      probe's TTL picks the answer: TTL n up to the route's length gets
      hop n (an address answering "ttl exceeded", code 4; null for a silent
      router; {"address": ..., "error": 2, "text": "host unreachable"} for
      another answer); a larger TTL reaches "host", which answers (code 0),
      unless "host" is null (the trace never arrives).
      An SNMP call (request type 1) is answered from "snmp": {"variables":
      [{"oid": "1.3.6.1.2.1.1.1.0", "type": 4, "value": "text"}, ...],
      "errors": {"1.3.6.1.2.1.1.3.0": {"error": 5, "text": "timeout"}},
      "silentAfter": n}: a get-next by the first variable after the OID
      asked (none past the last: the OID asked itself, as an agent at the
      end of its view), a get by the variable itself (error 2 "no such oid"
      without one); an OID listed in "errors" is answered with that error;
      after n calls none is answered. Values by type: numbers for 2, 65,
      66, 67, 70 and 71, dotted text for 6 (an OID) and 64 (an address),
      text otherwise. Calls of other types are refused with an error reply.
  {"terminal": {"sessionID": 7, "banner": "text", "bannerHex": "1b5b48", "echo": true,
                "emptyPolls": false, "error": "text", "closeAfterPolls": n}}
      on 0x10003 to 0x10007 ("Tool" type): open (error, or "sessionID"; the
      banner is the first output), keys (echoed as output, CR as CR LF),
      poll (answered at once when output waits; otherwise held until output
      comes, or answered at once with empty "data" when "emptyPolls"; after
      "closeAfterPolls" polls, the error "session closed"), size, close.
  {"btest": {"startWhenFile": "path", "id": 42, "error": "text",
             "polls": [{"status": 5, "tx": [..], "rx": [..]}, ...]}}
      on 0x10008 to 0x1000A: start (its reply "sys-id" is the id, once the
      file "startWhenFile" names exists), poll (the next script entry, the last one again when they run
      out, as a "Btest Info" under its compact keys), stop.

Record events: {"event": "ping", "ttl", "host", "size", "agent"},
{"event": "snmp", "oid" (the first asked), "oidCount", "getNext", "agent", "address", "timeout",
"tryTimeout", "tries", "community"},
{"event": "terminalOpen", "fields"}, {"event": "terminalKeys", "data"},
{"event": "terminalPoll"}, {"event": "terminalSize", "width", "height"},
{"event": "terminalClose", "sessionID"}, {"event": "btestStart", "devFromID",
"devToID", "txSpeed", "direction"},
{"event": "btestPoll", "id"}, {"event": "btestStop", "id"}.
"""

import socket
import struct

import wire
from scenario import action, reply_action

NO_ID = 0xFFFFFFFF

# The compact keys of the ping call's request and reply: their properties
# in registration order, numbered from 0 (sys-id and sys-name skipped).
REQUEST_TYPE, AGENT, TIMEOUT, HOST, SIZE, TTL, ACCEPT_ALL = (bytes([n]) for n in range(7))
ERROR, ERROR_TEXT, DURATION, ADDRESS, REPLY_SIZE, REPLY_TTL = (bytes([n]) for n in range(6))


def later(link, seconds, work):
    """Runs work(link) once, `seconds` from now (between requests)."""
    if seconds <= 0:
        work(link)
        return
    link.every(seconds, work, seconds * 1.5)


def address_bytes(text):
    return socket.inet_aton(text)


def state_of(link, name, make):
    if not hasattr(link, "tool_state"):
        link.tool_state = {}
    if name not in link.tool_state:
        link.tool_state[name] = make()
    return link.tool_state[name]


# Agent calls ----------------------------------------------------------------

@action("agentCalls")
def agent_calls_action(link, request, argument):
    kind = wire.read_u32(request, REQUEST_TYPE, NO_ID)
    if kind == 1 and "snmp" in argument:
        answer_snmp(link, request, argument["snmp"])
        return
    if kind != 0:
        reply_action(link, request, {"error": "test server: no such call"})
        return
    host = request.get(HOST, b"\0\0\0\0")
    ttl = wire.read_u32(request, TTL, 0)
    link.log("ping", ttl=ttl, host=socket.inet_ntoa(host), size=wire.read_u32(request, SIZE, 0),
             agent=wire.read_u32(request, AGENT, NO_ID))
    if "route" in argument:
        outcome = route_outcome(argument, ttl)
    else:
        count = state_of(link, "pings", lambda: [0])
        outcomes = argument.get("ping") or [{"error": 0, "duration": 1}]
        index = count[0]
        count[0] += 1
        if index >= len(outcomes):
            index = index % len(outcomes) if argument.get("cycle") else len(outcomes) - 1
        outcome = outcomes[index]
    answer_ping(link, request, outcome)


def answer_ping(link, request, outcome):
    """Answers the ping call as the outcome says (see agentCalls)."""
    if outcome is None or outcome.get("silent"):
        return
    if "refused" in outcome:
        reply_action(link, request, {"error": outcome["refused"]})
        return
    host = request.get(HOST, b"\0\0\0\0")
    fields = {
        ERROR: wire.u32(outcome.get("error", 0)),
        ERROR_TEXT: outcome.get("text", "").encode("utf-8"),
        DURATION: wire.u32(outcome.get("duration", 0)),
        ADDRESS: address_bytes(outcome["address"]) if outcome.get("address") else host,
        REPLY_SIZE: wire.u32(outcome.get("size", wire.read_u32(request, SIZE, 0))),
        REPLY_TTL: wire.u32(outcome.get("ttl", 64)),
    }

    def send(link):
        message = {b"sys-cmd": wire.u32(7), b"sys-transID": request[b"sys-transID"]}
        message.update(fields)
        link.send_fields(message)

    later(link, float(outcome.get("delayMs", 0)) / 1000.0, send)


def route_outcome(argument, ttl):
    route = argument["route"]
    if 1 <= ttl <= len(route):
        hop = route[ttl - 1]
        if hop is None:
            return None
        if isinstance(hop, str):
            return {"error": 4, "text": "ttl exceeded", "address": hop, "duration": ttl}
        return hop
    host = argument.get("host")
    if host is None:
        return {"error": 4, "text": "ttl exceeded", "address": "10.255.0.%d" % (ttl % 250 + 1)}
    return {"error": 0, "address": host, "duration": 0 if ttl <= 1 else ttl}


# SNMP calls -------------------------------------------------------------------

# The compact keys of the SNMP call's request after those of every call
# (request type, agent, timeout), of its nested OID request and profile,
# of its reply after error, error text and duration, and of a reply
# variable.
GET_NEXT, OIDS, SNMP_ADDRESS, PROFILE, TRY_TIMEOUT, TRIES = (bytes([n]) for n in range(3, 9))
REPLIES = bytes([3])
OID_KEY = bytes([0])
VALUE_KEYS = {"oid": 0, "type": 1, "valueNumber": 2, "valueIP": 3, "valueString": 4, "valueOid": 5,
              "valueBigNumber": 6}


def nested_list(data):
    """The nested messages of a packed list (a 2-byte big-endian length
    before each)."""
    out = []
    at = 0
    while at + 2 <= len(data):
        (length,) = struct.unpack(">H", data[at:at + 2])
        at += 2
        fields = wire.unflatten(data[at:at + length])
        at += length
        if fields is not None:
            out.append(fields)
    return out


def oid_of(text):
    return tuple(int(part) for part in text.strip(".").split(".") if part)


def oid_bytes(oid):
    return b"".join(wire.u32(arc) for arc in oid)


def variable_fields(variable):
    kind = variable["type"]
    value = variable.get("value")
    fields = {bytes([VALUE_KEYS["oid"]]): oid_bytes(oid_of(variable["oid"])),
              bytes([VALUE_KEYS["type"]]): wire.u32(kind)}
    if kind in (2, 65, 66, 67, 71):
        fields[bytes([VALUE_KEYS["valueNumber"]])] = wire.u32(value)
    elif kind == 70:
        fields[bytes([VALUE_KEYS["valueBigNumber"]])] = struct.pack("<Q", value)
    elif kind == 6:
        fields[bytes([VALUE_KEYS["valueOid"]])] = oid_bytes(oid_of(value))
    elif kind == 64:
        fields[bytes([VALUE_KEYS["valueIP"]])] = address_bytes(value)
    elif value is not None:
        fields[bytes([VALUE_KEYS["valueString"]])] = value.encode("utf-8")
    return fields


def answer_snmp(link, request, script):
    asked = [tuple(struct.unpack("<%dI" % (len(fields.get(OID_KEY, b"")) // 4), fields.get(OID_KEY, b"")))
             for fields in nested_list(request.get(OIDS, b""))]
    get_next = request.get(GET_NEXT, b"\0") != b"\0"
    profile = wire.unflatten(request.get(PROFILE, b"")) or {}
    link.log("snmp", oid=".".join(str(arc) for arc in asked[0]) if asked else "", oidCount=len(asked),
             getNext=get_next,
             agent=wire.read_u32(request, AGENT, NO_ID),
             address=socket.inet_ntoa(request.get(SNMP_ADDRESS, b"\0\0\0\0")),
             timeout=wire.read_u32(request, TIMEOUT, 0), tryTimeout=wire.read_u32(request, TRY_TIMEOUT, 0),
             tries=wire.read_u32(request, TRIES, 0),
             community=profile.get(b"community", b"").decode("utf-8", "replace"))
    count = state_of(link, "snmpCalls", lambda: [0])
    count[0] += 1
    if script.get("silentAfter") is not None and count[0] > script["silentAfter"]:
        return
    reply = {ERROR: wire.u32(0), ERROR_TEXT: b""}
    oid = asked[0] if asked else ()
    failure = script.get("errors", {}).get(".".join(str(arc) for arc in oid))
    variables = sorted(script.get("variables", []), key=lambda v: oid_of(v["oid"]))
    if failure:
        reply = {ERROR: wire.u32(failure.get("error", 1)), ERROR_TEXT: failure.get("text", "").encode("utf-8")}
    elif get_next:
        after = [v for v in variables if oid_of(v["oid"]) > oid]
        found = after[0] if after else {"oid": ".".join(str(arc) for arc in oid), "type": 5}
        reply[REPLIES] = packed([variable_fields(found)])
    else:
        same = [v for v in variables if oid_of(v["oid"]) == oid]
        if same:
            reply[REPLIES] = packed([variable_fields(same[0])])
        else:
            reply = {ERROR: wire.u32(2), ERROR_TEXT: b"no such oid"}
    message = {b"sys-cmd": wire.u32(7), b"sys-transID": request[b"sys-transID"]}
    message.update(reply)
    link.send_fields(message)


def packed(messages):
    out = b""
    for fields in messages:
        data = wire.flatten(fields)
        out += struct.pack(">H", len(data)) + data
    return out


# Terminal sessions ------------------------------------------------------------

class Terminal:
    def __init__(self):
        self.output = bytearray()
        self.held = None
        self.polls = 0
        self.open = False
        self.session = NO_ID


def answer_poll(link, terminal, request):
    data = bytes(terminal.output)
    terminal.output.clear()
    reply_action(link, request, {"data": {"hex": data.hex()}})


@action("terminal")
def terminal_action(link, request, argument):
    terminal = state_of(link, "terminal", Terminal)
    command = wire.read_u32(request, b"sys-cmd")
    if command == 0x10003:
        link.log("terminalOpen", fields={name.hex(): value.hex() for name, value in sorted(request.items())})
        if argument.get("error"):
            reply_action(link, request, {"error": argument["error"]})
            return
        terminal.open = True
        terminal.session = argument.get("sessionID", 7)
        terminal.output += argument.get("banner", "").encode("utf-8")
        terminal.output += bytes.fromhex(argument.get("bannerHex", ""))
        reply_action(link, request, {"sessionID": terminal.session})
    elif command == 0x10005:
        data = request.get(b"data", b"")
        link.log("terminalKeys", data=data.hex())
        if argument.get("echo", True) and terminal.open:
            terminal.output += data.replace(b"\r", b"\r\n")
            if terminal.held is not None:
                held, terminal.held = terminal.held, None
                answer_poll(link, terminal, held)
    elif command == 0x10006:
        terminal.polls += 1
        link.log("terminalPoll")
        limit = argument.get("closeAfterPolls")
        if limit is not None and terminal.polls > limit:
            terminal.open = False
            reply_action(link, request, {"error": "session closed"})
            return
        if terminal.output or argument.get("emptyPolls"):
            answer_poll(link, terminal, request)
        else:
            terminal.held = request
    elif command == 0x10007:
        link.log("terminalSize", width=wire.read_u32(request, b"width", 0),
                 height=wire.read_u32(request, b"height", 0))
    elif command == 0x10004:
        terminal.open = False
        link.log("terminalClose", sessionID=wire.read_u32(request, b"sessionID", NO_ID))


# Bandwidth test ----------------------------------------------------------------

# The compact keys of a "Btest Info": its properties in registration order
# from 0, "sys-id", "sys-name" and "deviceID" skipped ("oid" 0, "sessionID"
# 1, "status" 2, "time" 3, "txCurrent" 4 ... "rxCurrent" 8).
BTEST_INFO_KEYS = {"status": b"\x02", "txCurrent": b"\x04", "rxCurrent": b"\x08"}


def u64s(values):
    return b"".join(struct.pack("<Q", value) for value in values)


@action("btest")
def btest_action(link, request, argument):
    state = state_of(link, "btest", lambda: {"polls": 0})
    command = wire.read_u32(request, b"sys-cmd")
    if command == 0x10008:
        link.log("btestStart", devFromID=wire.read_u32(request, b"devFromID", NO_ID),
                 devToID=wire.read_u32(request, b"devToID", NO_ID), txSpeed=wire.read_u32(request, b"txSpeed", NO_ID),
                 direction=wire.read_u32(request, b"direction", NO_ID))
        if argument.get("error"):
            reply_action(link, request, {"error": argument["error"]})
            return
        ident = argument.get("id")
        fields = {} if ident is None else {"sys-id": ident}
        link.when_file_exists(argument.get("startWhenFile"), lambda link: reply_action(link, request, fields))
    elif command == 0x10009:
        link.log("btestPoll", id=wire.read_u32(request, b"sys-id", NO_ID))
        script = argument.get("polls") or [{"status": 0}]
        index = min(state["polls"], len(script) - 1)
        state["polls"] += 1
        entry = script[index]
        if entry.get("error"):
            reply_action(link, request, {"error": entry["error"]})
            return
        keys = dict(BTEST_INFO_KEYS)
        keys.update({name: value.encode("utf-8") for name, value in argument.get("keys", {}).items()})
        message = {b"sys-cmd": wire.u32(7), b"sys-transID": request[b"sys-transID"]}
        message[keys["status"]] = wire.u32(entry.get("status", 0))
        message[keys["txCurrent"]] = u64s(entry.get("tx", []))
        message[keys["rxCurrent"]] = u64s(entry.get("rx", []))
        link.send_fields(message)
    elif command == 0x1000A:
        link.log("btestStop", id=wire.read_u32(request, b"sys-id", NO_ID))
