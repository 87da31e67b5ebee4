"""One connection of the test server, driven by a scenario.

A scenario is a JSON object:

  {
    "tls": false,                      # TLS records in protocol-3 frames
    "tlsCiphers": "ADH-AES...",        # the server's suites (ADH AES by default)
    "framing": {
      "maxPayload": 255,               # largest frame payload the server writes
      "continuation": true,            # 0xFF on frames after the first of a protocol
      "split": "none",                 # "none", "every-byte" or "every-frame": how
                                       # the bytes go to the socket
      "delayMs": 2,                    # pause between the pieces of a split
      "coalesce": false                # the messages of one handler in one block,
                                       # so one frame may end one and start the next
    },
    "connections": 1,                  # connections served before the server
                                       # ends (0: until stopped)
    "onConnect": [actions],
    "handlers": [
      {"match": {"sys-cmd": 12}, "times": 1, "actions": [actions]},
      ...
    ],
    "unmatched": [actions],            # default: an error reply
    "plugins": ["more.py"]             # modules that register further actions
  }

A request is handled by the first handler whose "match" fits it and whose
"times" (unlimited when absent) is not used up. A match names fields with a
value (see wire.encode_value), null for "absent" or {"present": true}.

Actions, each an object with one key (plus "delayMs" to wait before it):
  {"reply": {fields}}        a reply: "sys-cmd" 7, the request's "sys-transID",
                             then the fields; {"echo": "name"} as a value copies
                             the request's field
  {"error": "text"}          an error reply
  {"push": {fields}}         a message as written
  {"pages": {"objects": [{fields}], "size": n, "fields": {extra}}}
                             one page of a paged read: the objects from the one
                             whose "sys-id" the request names (-1: the first) as
                             nested messages "message-0", "message-1"...,
                             "sys-nextID" the id of the next one or -1
  {"raw": "hex"}             bytes into the message stream (a length that lies,
                             a message that does not parse)
  {"rawFrames": "hex"}       bytes straight to the socket, outside any framing
  {"defer": action}          what the action would send is held back
  {"flushHeld": "order"|"reverse"}   sends what was held
  {"close": true}            closes after what was sent (FIN, no reset)
  {"reset": true}            aborts the connection (RST)
  {"silence": true}          from now on nothing is answered (requests are still
                             recorded)
  {"sleep": ms}

Plugins may also run work of their own at intervals (Link.every): the
connection's loop runs it between requests, so that a stream of pushes goes
on while the client reads.

Every event goes to the record, one JSON object a line, keys sorted:
  {"conn":1,"event":"connect"}
  {"cipher":"ADH-AES256-GCM-SHA384","conn":1,"event":"tls","version":"TLSv1.2"}
  {"cmd":12,"conn":1,"event":"request","fields":{"name":"hex",...},"seq":1,
   "transID":1,"type":null}
  {"conn":1,"event":"unparsable","length":0}
  {"conn":1,"event":"foreignFrame","length":5,"protocol":1}
  {"conn":1,"event":"close","reason":"peer closed"}
"""

import os
import socket
import struct
import threading
import time

import wire

ACTIONS = {}

# The ADH AES suites: all the anonymous suites Debian's OpenSSL still has.
DEFAULT_CIPHERS = ("ADH-AES256-GCM-SHA384:ADH-AES128-GCM-SHA256:ADH-AES256-SHA256:ADH-AES128-SHA256:"
                   "ADH-AES256-SHA:ADH-AES128-SHA")


def action(name):
    """Registers an action: fn(link, request fields or None, argument)."""
    def register(fn):
        ACTIONS[name] = fn
        return fn
    return register


# The 2,048-bit group of RFC 7919 (ffdhe2048, generator 2), a safe prime.
DH_PARAMETERS = """-----BEGIN DH PARAMETERS-----
MIIBCAKCAQEA//////////+t+FRYortKmq/cViAnPTzx2LnFg84tNpWp4TZBFGQz
+8yTnc4kmz75fS/jY2MMddj2gbICrsRhetPfHtXV/WVhJDP1H18GbtCFY2VVPe0a
87VXE15/V8k1mE8McODmi3fipona8+/och3xWKE2rec1MKzKT0g6eXq8CrGCsyT7
YdEIqUuyyOP7uWrat2DX9GgdT0Kj3jlN9K5W7edjcrsZCwenyO4KbXCeAvzhzffi
7MA0BM0oNC9hkXL+nOmFg/+OTxIy7vKBg8P+OxtMb61zO7X8vC7CIAXFjvGDfRaD
ssbzSibBsu/6iGtCOGEoXJf//////////wIBAg==
-----END DH PARAMETERS-----
"""


def dh_parameters_file():
    """A file of the parameters, for SSLContext.load_dh_params."""
    import tempfile
    handle, path = tempfile.mkstemp(prefix="vesk-dh-", suffix=".pem")
    with os.fdopen(handle, "w") as out:
        out.write(DH_PARAMETERS)
    return path


class Record:
    """The JSON lines file of everything the server saw, shared by the
    connections."""

    def __init__(self, path):
        self.lock = threading.Lock()
        self.out = open(path, "w", buffering=1) if path else None

    def write(self, entry):
        import json
        line = json.dumps(entry, sort_keys=True, separators=(",", ":"))
        with self.lock:
            if self.out:
                self.out.write(line + "\n")
                self.out.flush()


def hex_fields(fields):
    return {name.decode("utf-8", "backslashreplace"): value.hex() for name, value in sorted(fields.items())}


def resolve(shape, request):
    """Replaces {"echo": name} by the request's raw value (as hex)."""
    if isinstance(shape, dict):
        if len(shape) == 1 and "echo" in shape:
            value = (request or {}).get(shape["echo"].encode("utf-8"), b"")
            return {"hex": value.hex()}
        return {key: resolve(value, request) for key, value in shape.items()}
    if isinstance(shape, list):
        return [resolve(value, request) for value in shape]
    return shape


def matches(match, fields):
    for name, expected in match.items():
        value = fields.get(name.encode("utf-8"))
        if expected is None:
            if value is not None:
                return False
        elif isinstance(expected, dict) and expected.get("present") is True and len(expected) == 1:
            if value is None:
                return False
        elif value != wire.encode_value(expected):
            return False
    return True


class Link:
    """One accepted connection."""

    def __init__(self, scenario, record, sock, number, tls_context):
        self.scenario = scenario
        self.record = record
        self.sock = sock
        self.number = number
        framing = scenario.get("framing", {})
        self.max_payload = int(framing.get("maxPayload", wire.MAX_PAYLOAD))
        self.continuation = bool(framing.get("continuation", True))
        self.split = framing.get("split", "none")
        self.delay = float(framing.get("delayMs", 2)) / 1000.0
        self.coalesce = bool(framing.get("coalesce", False))
        self.frames = wire.FrameReader()
        self.messages = wire.MessageReader()
        self.previous_sent = None
        self.protocol = wire.SECURE if scenario.get("tls") else wire.PLAIN
        self.tls = None
        self.tls_in = self.tls_out = None
        if self.protocol == wire.SECURE:
            self.tls_in = ssl.MemoryBIO()
            self.tls_out = ssl.MemoryBIO()
            self.tls = tls_context.wrap_bio(self.tls_in, self.tls_out, server_side=True)
        self.handshake_done = False
        self.held = []
        self.capture = None
        self.pending_block = []
        self.silent = False
        self.closed = False
        self.sequence = 0
        self.uses = {}
        # Repeated work: [due time, interval, function, end time] each.
        self.timers = []

    def log(self, event, **extra):
        entry = {"conn": self.number, "event": event}
        entry.update(extra)
        self.record.write(entry)

    # Output ---------------------------------------------------------------

    def write_socket(self, data):
        if self.closed or not data:
            return
        try:
            if self.split == "every-byte":
                for i in range(len(data)):
                    self.sock.sendall(data[i:i + 1])
                    time.sleep(self.delay)
            elif self.split == "every-frame":
                at = 0
                while at < len(data):
                    end = at + 2 + data[at]
                    self.sock.sendall(data[at:end])
                    time.sleep(self.delay)
                    at = end
            else:
                self.sock.sendall(data)
        except OSError:
            self.closed = True

    def send_stream(self, block):
        """Bytes of the message stream: through TLS when on, then framed."""
        if not block:
            return
        if self.tls is not None:
            self.tls.write(block)
            self.flush_tls()
            return
        data, self.previous_sent = wire.encode_frames(block, wire.PLAIN, self.max_payload, self.continuation,
                                                      self.previous_sent)
        self.write_socket(data)

    def flush_tls(self):
        records = self.tls_out.read()
        if records:
            data, self.previous_sent = wire.encode_frames(records, wire.SECURE, self.max_payload,
                                                          self.continuation, self.previous_sent)
            self.write_socket(data)

    def emit(self, block):
        """One message (or raw stream bytes) produced by an action."""
        if self.capture is not None:
            self.capture.append(block)
        elif self.coalesce:
            self.pending_block.append(block)
        else:
            self.send_stream(block)

    def flush_pending(self):
        if self.pending_block:
            block = b"".join(self.pending_block)
            self.pending_block = []
            self.send_stream(block)

    def send_fields(self, fields):
        self.emit(wire.frame_message(wire.flatten(fields)))

    # Input ----------------------------------------------------------------

    def on_bytes(self, data):
        for protocol, payload in self.frames.feed(data):
            if protocol != self.protocol:
                self.log("foreignFrame", protocol=protocol, length=len(payload))
                continue
            if self.tls is None:
                self.on_stream(payload)
                continue
            self.tls_in.write(payload)
            if not self.handshake_done:
                try:
                    self.tls.do_handshake()
                    self.handshake_done = True
                    self.log("tls", cipher=self.tls.cipher()[0], version=self.tls.version())
                except ssl.SSLWantReadError:
                    pass
                except ssl.SSLError as error:
                    self.log("tlsError", reason=str(error))
                    self.flush_tls()
                    return False
                self.flush_tls()
                if not self.handshake_done:
                    continue
            plain = bytearray()
            try:
                while True:
                    chunk = self.tls.read(65536)
                    if not chunk:
                        break
                    plain += chunk
            except ssl.SSLWantReadError:
                pass
            except ssl.SSLZeroReturnError:
                self.log("tlsClosed")
            except ssl.SSLError as error:
                self.log("tlsError", reason=str(error))
                return False
            self.on_stream(bytes(plain))
        return True

    def on_stream(self, data):
        for kind, value in self.messages.feed(data):
            if kind == "unparsable":
                self.log("unparsable", length=value)
                continue
            self.sequence += 1
            self.log("request", seq=self.sequence, cmd=wire.read_u32(value, b"sys-cmd"),
                     transID=wire.read_u32(value, b"sys-transID"), type=wire.read_u32(value, b"sys-type"),
                     fields=hex_fields(value))
            if self.silent or self.closed:
                continue
            self.handle(value)

    def handle(self, request):
        for index, handler in enumerate(self.scenario.get("handlers", [])):
            if not matches(handler.get("match", {}), request):
                continue
            times = handler.get("times")
            if times is not None and self.uses.get(index, 0) >= times:
                continue
            self.uses[index] = self.uses.get(index, 0) + 1
            self.run(handler.get("actions", []), request)
            return
        unmatched = self.scenario.get("unmatched")
        if unmatched is None:
            unmatched = [{"error": "test server: no handler"}]
        self.run(unmatched, request)

    def run(self, actions, request):
        for step in actions:
            if self.closed:
                break
            step = dict(step)
            delay = step.pop("delayMs", None)
            if delay:
                self.flush_pending()
                time.sleep(float(delay) / 1000.0)
            ((name, argument),) = step.items()
            handler = ACTIONS.get(name)
            if handler is None:
                raise ValueError("unknown action %r" % name)
            handler(self, request, argument)
        self.flush_pending()

    # Timers -----------------------------------------------------------------

    def every(self, seconds, work, duration=None):
        """Runs work(link) every `seconds` from now on, for `duration`
        seconds (None: while the connection lasts)."""
        now = time.monotonic()
        self.timers.append([now + seconds, seconds, work, None if duration is None else now + duration])

    def when_file_exists(self, path, work):
        """Runs work(link) at once, or, given a path, once that file exists
        (looked for every 20 ms between requests): a test holds a reply
        until it has done what must come first, whatever the load."""
        if not path:
            work(self)
            return
        entry = []

        def look(link):
            if os.path.exists(path):
                link.timers.remove(entry[0])
                work(link)

        self.every(0.02, look)
        entry.append(self.timers[-1])

    def receive(self, wait):
        """One read that waits at most `wait` seconds (None when nothing
        came). The sends that follow keep the old limit of half a second."""
        self.sock.settimeout(wait if wait > 0 else 0.0)
        try:
            return self.sock.recv(65536)
        except BlockingIOError:
            return None
        finally:
            self.sock.settimeout(0.5)

    def run_timers(self):
        now = time.monotonic()
        for timer in list(self.timers):
            if timer[3] is not None and now >= timer[3]:
                self.timers.remove(timer)
                continue
            # One run per pass of the loop: a late timer catches up between
            # requests, not in a burst.
            if now >= timer[0] and not self.closed:
                timer[2](self)
                self.flush_pending()
                timer[0] += timer[1]

    def next_timer(self):
        return min([timer[0] for timer in self.timers], default=None)

    # Life -------------------------------------------------------------------

    def serve(self, deadline):
        self.log("connect")
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.run(self.scenario.get("onConnect", []), None)
        reason = "server stopped"
        while not self.closed:
            self.run_timers()
            now = time.monotonic()
            remaining = deadline - now
            if remaining <= 0:
                break
            wait = min(remaining, 0.5)
            due = self.next_timer()
            if due is not None:
                wait = max(0.0, min(wait, due - now))
            try:
                data = self.receive(wait)
            except socket.timeout:
                continue
            except OSError as error:
                reason = "error: %s" % error.strerror
                break
            if data is None:
                continue
            if not data:
                reason = "peer closed"
                break
            if not self.on_bytes(data):
                reason = "tls failed"
                break
        self.timers = []
        was_closed = self.closed
        # Ended: whoever shares work with this connection stops queueing it.
        self.closed = True
        if was_closed and reason == "server stopped":
            reason = getattr(self, "close_reason", reason)
        self.log("close", reason=reason)
        try:
            self.sock.close()
        except OSError:
            pass


@action("reply")
def reply_action(link, request, fields):
    message = {b"sys-cmd": wire.u32(7)}
    if request is not None and b"sys-transID" in request:
        message[b"sys-transID"] = request[b"sys-transID"]
    message.update(wire.encode_fields(resolve(fields, request)))
    link.send_fields(message)


@action("error")
def error_action(link, request, text):
    reply_action(link, request, {"error": text})


@action("push")
def push_action(link, request, fields):
    link.send_fields(wire.encode_fields(resolve(fields, request)))


@action("pages")
def pages_action(link, request, argument):
    objects = argument.get("objects", [])
    size = int(argument.get("size", 10))
    first = wire.read_u32(request or {}, b"sys-id", 0xFFFFFFFF)
    start = 0
    if first != 0xFFFFFFFF:
        ids = [wire.read_u32(wire.encode_fields(obj), b"sys-id") for obj in objects]
        start = ids.index(first) if first in ids else len(objects)
    page = objects[start:start + size]
    fields = dict(argument.get("fields", {}))
    for index, obj in enumerate(page):
        fields["message-%u" % index] = {"msg": obj}
    following = objects[start + size:start + size + 1]
    fields["sys-nextID"] = (wire.read_u32(wire.encode_fields(following[0]), b"sys-id")
                            if following else 0xFFFFFFFF)
    reply_action(link, request, fields)


@action("raw")
def raw_action(link, request, text):
    link.emit(bytes.fromhex(text))


@action("rawFrames")
def raw_frames_action(link, request, text):
    link.flush_pending()
    link.write_socket(bytes.fromhex(text))


@action("defer")
def defer_action(link, request, inner):
    link.flush_pending()
    link.capture = []
    try:
        link.run([inner], request)
    finally:
        link.held.extend(link.capture)
        link.capture = None


@action("flushHeld")
def flush_held_action(link, request, order):
    held = link.held
    link.held = []
    if order == "reverse":
        held.reverse()
    for block in held:
        link.emit(block)


@action("close")
def close_action(link, request, argument):
    link.flush_pending()
    try:
        # FIN after what was sent; what the peer still sends is read and
        # dropped, so that closing does not turn into a reset.
        link.sock.shutdown(socket.SHUT_WR)
        link.sock.settimeout(2.0)
        while link.sock.recv(65536):
            pass
    except OSError:
        pass
    link.closed = True
    link.close_reason = "server closed"


@action("reset")
def reset_action(link, request, argument):
    link.flush_pending()
    try:
        link.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        link.sock.close()
    except OSError:
        pass
    link.closed = True
    link.close_reason = "server reset"


@action("silence")
def silence_action(link, request, argument):
    link.silent = True


@action("sleep")
def sleep_action(link, request, milliseconds):
    link.flush_pending()
    time.sleep(float(milliseconds) / 1000.0)


# ssl comes in with the first TLS scenario: most servers speak plainly, and
# its import was a sixth of every start (the tests start hundreds).
ssl = None


def make_tls_context(scenario):
    global ssl
    import ssl
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.maximum_version = ssl.TLSVersion.TLSv1_2
    context.set_ciphers(scenario.get("tlsCiphers", DEFAULT_CIPHERS) + ":@SECLEVEL=0")
    path = dh_parameters_file()
    try:
        context.load_dh_params(path)
    finally:
        os.unlink(path)
    return context
