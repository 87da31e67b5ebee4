"""Actions for the router's live monitors that the server relays: the
spectral scan of a wireless interface and the traffic monitor ("torch").
The router's answers come from fixtures (tests/server/fixtures/) or are
made by formula.

  {"spectralScan": {"error": "text", "startWhenFile": "path",
                    "fixture": "spectralscan-24ghz.json", "spectra": [...],
                    "perPoll": 1, "pollDelayMs": 0, "cycle": false,
                    "pollError": {"after": n, "text": "..."}, "silentAfter": n,
                    "generate": {"bins": 1000, "rate": 50, "from": 2400,
                                 "to": 2500, "seed": 1, "count": n}}}
      on 0x1000C to 0x1000E ("Tool" type): start (an error, or a plain
      reply, once the file "startWhenFile" names exists), poll, stop. A poll is answered after
      pollDelayMs with the next perPoll spectra of the fixture (or the
      inline "spectra") as a "Zorvanix Message" whose "msg" is a typed-field
      message holding one nested message per spectrum; once they run out
      (unless "cycle") with none, 100 ms later. With "generate", spectra of
      that many bins are made at that rate (a poll takes those due by now or
      waits for the next one), "count" of them at most.
      After "pollError.after" answers the next poll gets the error; after
      "silentAfter" answers polls get none.
      A spectrum: {"time": microseconds, "from": MHz, "to": MHz,
      "max": [levels], "avg": [levels], "interferers": [[class, value,
      from kHz, to kHz], ...]}; "time" defaults to 100 ms apart, "avg" to
      "max", "from" and "to" to the fixture's.
  {"torch": {"id": 5, "error": "text", "startWhenFile": "path",
             "flows": [[{flow}, ...], ...]}}
      on 0x80000001 start (reply "sys-id" = id once the file "startWhenFile"
      names exists, or the error), 0x80000002 stop, and the router object fetch 0x10001 with
      "stdid" the torch's id: the next entry of "flows" (the last again
      when they run out) is pushed to the "Zorvanix Torch" mirror, one
      add (new "sys-id") or change (known flow) a flow, with "deviceID"
      the fetch's and "sessionID" its "stdid". The server never removes a
      flow. A flow: {"key": "a name of the flow", "ethProto": 2048,
      "ipProto": 6, "src": "10.0.0.1", "dst": ..., "sport": 80, ...}.

Record events: {"event": "spectralStart", "dev", "iface", "band",
"freqFrom", "freqTo", "samples"}, {"event": "spectralPoll", "answered"},
{"event": "spectralStop"}, {"event": "torchStart", "fields"} (the request
as names to numbers), {"event": "torchStop", "id"}, {"event":
"torchRefresh", "deviceID", "stdid", "filter", "acceptableAge", "flows"}.
"""

import json
import math
import os
import random
import socket
import struct
import time

import nvmessage
import wire
from scenario import action, reply_action

NO_ID = 0xFFFFFFFF
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")

SPECTRA = 0xA8FE0002
TIME = 0x1000000C
AVERAGE = 0x3000000A
MAXIMUM = 0x3000000B
FROM = 0x08000005
TO = 0x08000006
CLASSES = 0x8800000D
VALUES = 0x8800000E
FROMS = 0x8800000F
TOS = 0x88000010


def state_of(link, name, make):
    if not hasattr(link, "monitor_state"):
        link.monitor_state = {}
    if name not in link.monitor_state:
        link.monitor_state[name] = make()
    return link.monitor_state[name]


def later(link, seconds, work):
    """Runs work(link) once, `seconds` from now (between requests), also
    when the loop comes to it late."""
    if seconds <= 0:
        work(link)
        return
    entry = []

    def run(link):
        if entry[0] in link.timers:
            link.timers.remove(entry[0])
        work(link)

    link.every(seconds, run)
    entry.append(link.timers[-1])


def levels_bytes(levels):
    return bytes(level & 0xFF for level in levels)


def spectrum_message(spectrum):
    fields = [(TIME, spectrum["time"]), (FROM, spectrum["from"]), (TO, spectrum["to"]),
              (AVERAGE, levels_bytes(spectrum.get("avg", spectrum["max"]))),
              (MAXIMUM, levels_bytes(spectrum["max"]))]
    bands = spectrum.get("interferers")
    if bands is not None:
        fields += [(CLASSES, [b[0] for b in bands]), (VALUES, [b[1] for b in bands]),
                   (FROMS, [b[2] for b in bands]), (TOS, [b[3] for b in bands])]
    return nvmessage.encode(fields)


def load_spectra(argument):
    if "spectra" in argument:
        source = {"spectra": argument["spectra"]}
    elif "fixture" in argument:
        name = os.path.basename(argument["fixture"])
        with open(os.path.join(FIXTURES, name), encoding="utf-8") as f:
            source = json.load(f)
    else:
        source = {"spectra": []}
    spectra = []
    for n, entry in enumerate(source["spectra"]):
        spectrum = dict(entry)
        spectrum.setdefault("time", source.get("firstTime", 1000000) + n * source.get("intervalUs", 100000))
        spectrum.setdefault("from", source.get("from", 2400))
        spectrum.setdefault("to", source.get("to", 2500))
        spectra.append(spectrum)
    return spectra


def generated_spectrum(generate, n):
    """A moving carrier over a noise floor, the same for the same seed and n."""
    bins = generate.get("bins", 1000)
    rng = random.Random(generate.get("seed", 1) * 1000003 + n)
    centre = (n * 7) % bins
    levels = []
    for i in range(bins):
        distance = abs(i - centre)
        level = -95 + rng.randrange(8)
        if distance < 40:
            level = max(level, int(-40 - distance))
        levels.append(level)
    rate = generate.get("rate", 50)
    return {"time": 1000000 + int(n * 1000000 / rate), "from": generate.get("from", 2400),
            "to": generate.get("to", 2500), "max": levels}


class Scan:
    def __init__(self):
        self.spectra = None
        self.at = 0
        self.answers = 0
        self.generated = 0
        self.started = None


def answer_scan_poll(link, request, scan, argument, spectra):
    scan.answers += 1
    message = nvmessage.encode([(SPECTRA, [spectrum_message(s) for s in spectra])])
    fields = {b"sys-cmd": wire.u32(7), b"sys-transID": request[b"sys-transID"], b"msg": message}
    link.send_fields(fields)


@action("spectralScan")
def spectral_scan_action(link, request, argument):
    scan = state_of(link, "spectral", Scan)
    command = wire.read_u32(request, b"sys-cmd")
    if command == 0x1000C:
        link.log("spectralStart", **{name: wire.read_u32(request, name.encode(), NO_ID)
                                     for name in ("dev", "iface", "band", "freqFrom", "freqTo", "samples")})
        if argument.get("error"):
            reply_action(link, request, {"error": argument["error"]})
            return
        scan.spectra = load_spectra(argument)
        scan.at = 0
        scan.answers = 0
        scan.generated = 0
        scan.started = None
        link.when_file_exists(argument.get("startWhenFile"), lambda link: reply_action(link, request, {}))
    elif command == 0x1000D:
        silent = argument.get("silentAfter")
        if silent is not None and scan.answers >= silent:
            link.log("spectralPoll", answered=False)
            return
        link.log("spectralPoll", answered=True)
        failure = argument.get("pollError")
        if failure and scan.answers >= failure.get("after", 0):
            scan.answers += 1
            reply_action(link, request, {"error": failure.get("text", "failed")})
            return
        per_poll = int(argument.get("perPoll", 1))
        generate = argument.get("generate")
        if generate:
            # Paced by the clock: each poll takes the spectra due by now, or
            # waits for the next one.
            rate = float(generate.get("rate", 50))
            limit = generate.get("count")
            if limit is not None and scan.generated >= limit:
                later(link, 0.1, lambda link: answer_scan_poll(link, request, scan, argument, []))
                return
            now = time.monotonic()
            if scan.started is None:
                scan.started = now
            due = int((now - scan.started) * rate) + 1
            if due > scan.generated:
                # A reply's message stays within the 64 kB of a wire field.
                count = min(due - scan.generated, max(1, 60000 // (2 * generate.get("bins", 1000) + 40)))
                if limit is not None:
                    count = min(count, limit - scan.generated)
                spectra = [generated_spectrum(generate, scan.generated + i) for i in range(count)]
                scan.generated += count
                answer_scan_poll(link, request, scan, argument, spectra)
                return
            wait = scan.started + scan.generated / rate - now

            def send_next(link):
                spectra = [generated_spectrum(generate, scan.generated)]
                scan.generated += 1
                answer_scan_poll(link, request, scan, argument, spectra)

            later(link, max(wait, 0.001), send_next)
            return
        spectra = scan.spectra or []
        if argument.get("cycle") and spectra and scan.at >= len(spectra):
            scan.at = 0
        chosen = spectra[scan.at:scan.at + per_poll]
        scan.at += len(chosen)
        delay = float(argument.get("pollDelayMs", 0)) / 1000.0
        if not chosen:
            delay = max(delay, 0.1)
        later(link, delay, lambda link: answer_scan_poll(link, request, scan, argument, chosen))
    elif command == 0x1000E:
        link.log("spectralStop")


# Traffic monitor ----------------------------------------------------------------

# The compact keys of a "Zorvanix Torch": its properties in registration
# order from 0, "sys-id", "sys-name" and "deviceID" skipped. A test may
# give its own ("keys": {name: key}).
TORCH_KEYS = {name: bytes([n]) for n, name in enumerate(
    ["oid", "sessionID", "ethProto", "ipProto", "vlan", "src", "dst", "sport", "dport", "dscp", "cpu",
     "txBytes", "rxBytes", "txPackets", "rxPackets"])}
TORCH_REQUEST_FIELDS = ("dev", "iface", "hasEthProto", "hasIpProto", "hasVlan", "hasSrcAddr", "hasDstAddr",
                        "hasPort", "hasDscp", "hasCpu", "ethProto", "ipProto", "vlan", "port", "dscp", "cpu",
                        "freezeFrameInterval")


class Torch:
    def __init__(self):
        self.refreshes = 0
        self.ids = {}
        self.next_id = 0x7000


def flow_fields(flow, keys):
    fields = {}
    for name, value in flow.items():
        if name == "key":
            continue
        if name in ("src", "dst"):
            value = struct.unpack("<I", socket.inet_aton(value))[0]
        fields[keys[name]] = wire.u32(value)
    return fields


@action("torch")
def torch_action(link, request, argument):
    torch = state_of(link, "torch", Torch)
    command = wire.read_u32(request, b"sys-cmd")
    keys = dict(TORCH_KEYS)
    keys.update({name: value.encode("latin-1") for name, value in argument.get("keys", {}).items()})
    if command == 0x80000001:
        fields = {}
        for name in TORCH_REQUEST_FIELDS:
            key = argument.get("requestKeys", {}).get(name, name).encode("latin-1")
            if key in request:
                fields[name] = wire.read_u32(request, key) if len(request[key]) == 4 else request[key][0]
        link.log("torchStart", fields=fields)
        if argument.get("error"):
            reply_action(link, request, {"error": argument["error"]})
            return
        ident = argument.get("id")
        reply = {} if ident is None else {"sys-id": ident}
        link.when_file_exists(argument.get("startWhenFile"), lambda link: reply_action(link, request, reply))
    elif command == 0x80000002:
        link.log("torchStop", id=wire.read_u32(request, b"sys-id", NO_ID))
    elif command == 0x10001:
        device = wire.read_u32(request, b"deviceID", NO_ID)
        session = wire.read_u32(request, b"stdid", NO_ID)
        script = argument.get("flows") or [[]]
        flows = script[min(torch.refreshes, len(script) - 1)]
        torch.refreshes += 1
        link.log("torchRefresh", deviceID=device, stdid=session, filter=wire.read_u32(request, b"filter", NO_ID),
                 acceptableAge=wire.read_u32(request, b"acceptableAge", NO_ID), flows=len(flows))
        for flow in flows:
            name = (session, flow.get("key", json.dumps(flow, sort_keys=True)))
            known = name in torch.ids
            if not known:
                torch.ids[name] = torch.next_id
                torch.next_id += 1
            message = {b"sys-cmd": wire.u32(4 if known else 3), b"sys-type": request[b"sys-type"],
                       b"sys-id": wire.u32(torch.ids[name]), b"deviceID": wire.u32(device),
                       keys["sessionID"]: wire.u32(session)}
            message.update(flow_fields(flow, keys))
            link.send_fields(message)
