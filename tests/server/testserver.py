#!/usr/bin/env python3
"""The protocol test server of the server link: frames, TLS in protocol-3
frames, messages with their 2-byte lengths, replies matched by
"sys-transID", pushes and paged reads, driven by a scenario (scenario.py)
and recording every request it receives as JSON lines.

  testserver.py --scenario FILE [--record FILE] [--host 127.0.0.1] [--port 0] [--timeout 600]

The scenario FILE is JSON ('-' for standard input); --record writes every
event as JSON lines.

Listens on 127.0.0.1 (a free port with 0), then prints one line
"port N pid P" on standard output. Ends by itself when the scenario's
connections have come and gone, when --timeout seconds have passed, when
the process that started it is gone (a test program that died), or on
SIGTERM. Python 3 standard library only.
"""

import importlib.util
import json
import os
import signal
import socket
import sys
import threading
import time

# No bytecode caches in the source tree; the tests name a folder of their
# own for them (VESK_PYCACHE, in the build tree): compiling the modules anew
# was a sixth of every start, and the tests start hundreds.
if os.environ.get("VESK_PYCACHE"):
    sys.pycache_prefix = os.environ["VESK_PYCACHE"]
    sys.dont_write_bytecode = False
else:
    sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import scenario as engine  # noqa: E402


def load_plugins(scenario, base):
    for name in scenario.get("plugins", []):
        path = name if os.path.isabs(name) else os.path.join(base, name)
        if not os.path.exists(path):
            path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
        module_spec = importlib.util.spec_from_file_location(os.path.splitext(os.path.basename(path))[0], path)
        module = importlib.util.module_from_spec(module_spec)
        module_spec.loader.exec_module(module)


class Options:
    """The options of the usage above, read by hand: argparse and what it
    brings in were a fifth of every start."""

    def __init__(self, arguments):
        values = {"scenario": None, "record": None, "host": "127.0.0.1", "port": "0", "timeout": "600"}
        rest = list(arguments)
        while rest:
            name = rest.pop(0)
            if name in ("-h", "--help"):
                sys.stdout.write(__doc__)
                sys.exit(0)
            name, equals, value = name.partition("=")
            if not name.startswith("--") or name[2:] not in values or not (equals or rest):
                self.refuse("unknown option or missing value: %s" % name)
            values[name[2:]] = value if equals else rest.pop(0)
        if values["scenario"] is None:
            self.refuse("--scenario is required")
        try:
            self.port = int(values["port"])
            self.timeout = float(values["timeout"])
        except ValueError:
            self.refuse("--port takes a number, --timeout seconds")
        self.scenario = values["scenario"]
        self.record = values["record"]
        self.host = values["host"]

    @staticmethod
    def refuse(text):
        sys.stderr.write("testserver.py: %s (--help: the usage)\n" % text)
        sys.exit(2)


def main():
    options = Options(sys.argv[1:])

    if options.scenario == "-":
        scenario = json.load(sys.stdin)
        base = os.getcwd()
    else:
        with open(options.scenario) as source:
            scenario = json.load(source)
        base = os.path.dirname(os.path.abspath(options.scenario))
    load_plugins(scenario, base)

    record = engine.Record(options.record)
    tls_context = engine.make_tls_context(scenario) if scenario.get("tls") else None
    deadline = time.monotonic() + options.timeout
    limit = int(scenario.get("connections", 1))

    stopping = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stopping.set())

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((options.host, options.port))
    listener.listen(16)
    listener.settimeout(0.2)
    sys.stdout.write("port %d pid %d\n" % (listener.getsockname()[1], os.getpid()))
    sys.stdout.flush()

    links = []
    threads = []
    accepted = 0
    # A test on a loaded machine can take minutes: the time limit only
    # ends a server that nobody stops, and so does its starter's end.
    parent = os.getppid()
    while not stopping.is_set() and time.monotonic() < deadline and os.getppid() == parent:
        if limit and accepted >= limit:
            if not any(thread.is_alive() for thread in threads):
                break
            time.sleep(0.05)
            continue
        try:
            sock, _ = listener.accept()
        except socket.timeout:
            continue
        accepted += 1
        link = engine.Link(scenario, record, sock, accepted, tls_context)
        thread = threading.Thread(target=link.serve, args=(deadline,), daemon=True)
        links.append(link)
        threads.append(thread)
        thread.start()
    listener.close()
    # Stopped or out of time: the connections still open end now.
    for link in links:
        link.closed = True
        try:
            link.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
    for thread in threads:
        thread.join(2.0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
