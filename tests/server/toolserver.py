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
      {"error": 1000, "text": "timeout", "delayMs": 50}, or {"silent": true}
      (no reply: the client's time-out ends the call). With "route", the
      probe's TTL picks the answer: TTL n up to the route's length gets
      hop n (an address answering "ttl exceeded", code 4; null for a silent
      router; {"address": ..., "error": 2, "text": "host unreachable"} for
      another answer); a larger TTL reaches "host", which answers (code 0),
      unless "host" is null (the trace never arrives). Calls of other types
      are refused with an error reply.
  {"terminal": {"sessionID": 7, "banner": "text", "bannerHex": "1b5b48", "echo": true,
                "emptyPolls": false, "error": "text", "closeAfterPolls": n}}
      on 0x10003 to 0x10007 ("Tool" type): open (error, or "sessionID"; the
      banner is the first output), keys (echoed as output, CR as CR LF),
      poll (answered at once when output waits; otherwise held until output
      comes, or answered at once with empty "data" when "emptyPolls"; after
      "closeAfterPolls" polls, the error "session closed"), size, close.
  {"btest": {"startDelayMs": 0, "id": 42, "error": "text",
             "polls": [{"status": 5, "tx": [..], "rx": [..]}, ...]}}
      on 0x10008 to 0x1000A: start (its reply "sys-id" is the id, after the
      delay), poll (the next script entry, the last one again when they run
      out, as a "Btest Info" under its compact keys), stop.

Record events: {"event": "ping", "ttl", "host", "size", "agent"},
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
        later(link, float(argument.get("startDelayMs", 0)) / 1000.0,
              lambda link: reply_action(link, request, fields))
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
