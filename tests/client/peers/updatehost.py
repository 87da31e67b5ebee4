#!/usr/bin/env python3
"""The update host of the self-update tests: Python's http.server serving a
folder over HTTP/1.1 (in the tests, on port 80 of a network namespace).

A file NAME.raw beside a requested path NAME replaces the reply: its bytes
are sent as they stand and the connection is closed (a reply without a
length, a 404 with a body, a body cut short). A file NAME.stall does the
same but keeps the connection open, silent, for two minutes. Each request is appended to
requests.log in the folder as "request line | Host | User-Agent".

    updatehost.py --folder DIR --address A --port P --pid-file FILE

The pid file is written once the socket is bound.
"""
import argparse
import functools
import http.server
import os
import signal
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        with open(os.path.join(self.directory, "requests.log"), "a") as log:
            log.write("%s | %s | %s\n" % (self.requestline, self.headers.get("Host", ""),
                                          self.headers.get("User-Agent", "")))
        base = os.path.join(self.directory, self.path.split("?")[0].lstrip("/"))
        for suffix in (".raw", ".stall"):
            if os.path.isfile(base + suffix):
                with open(base + suffix, "rb") as reply:
                    self.wfile.write(reply.read())
                self.wfile.flush()
                if suffix == ".stall":
                    time.sleep(120)
                self.close_connection = True
                return
        super().do_GET()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--address", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--pid-file", required=True)
    options = parser.parse_args()
    handler = functools.partial(Handler, directory=options.folder)
    server = http.server.ThreadingHTTPServer((options.address, options.port), handler)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    with open(options.pid_file, "w") as pid:
        pid.write("%d\n" % os.getpid())
    server.serve_forever()


if __name__ == "__main__":
    main()
