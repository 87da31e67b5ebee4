#!/usr/bin/env python3
"""A router's plug-in service for the configuration-tool launcher's tests:
the file channel on TCP port 8291 and HTTP/1.0 on a web port, both serving
the files of a folder (the plug-in index is the file "index").

File channel: records [1 byte length n][1 byte type][n bytes]. A request
(type 2, length 18) holds the name (bytes 2-12, zero-padded), the status
(13), the chunk size (14-15) and the offset (16-19), big-endian. The reply
(type 2) has status 1, the chunk's data count at 14-15 and up to
length - 18 data bytes from byte 20; the rest of the chunk follows in
records of type 0xFF. A missing file gets status 2 with error code 2
(length 19). A file NAME.fcraw replaces the reply to NAME: its bytes are
sent as they are and the connection closes.

HTTP: "GET /quorbe" is the index, "GET /quorbe/NAME" a file; the reply
ends with the connection. A missing file is "404 Not Found"; a file
NAME.raw replaces the reply to NAME.

A file NAME.behave holding one word makes the router misbehave with NAME
on either channel: "silent" never answers (the connection stays open),
"drip" sends the reply a byte every half second, "endless" serves the
file's bytes repeated for ever.

Each request is appended to requests.log in the folder: "fc NAME OFFSET"
or "http REQUEST-LINE".

    routerplugins.py --folder DIR --address A --http-port P
                     [--no-file-channel] --pid-file FILE
"""
import argparse
import os
import signal
import socketserver
import sys
import threading
import time

CHUNK = 65517
HOLD = 120


def log(folder, line):
    with open(os.path.join(folder, "requests.log"), "a") as out:
        out.write(line + "\n")


def behaviour(folder, name):
    try:
        with open(os.path.join(folder, name + ".behave")) as behave:
            return behave.read().strip()
    except OSError:
        return ""


def send(sock, data, how):
    """Sends a reply as the behaviour says; False when the connection is to end."""
    if how == "silent":
        time.sleep(HOLD)
        return False
    if how == "drip":
        for byte in data:
            sock.sendall(bytes([byte]))
            time.sleep(0.5)
        return True
    sock.sendall(data)
    return True


def read_file(folder, name, offset, size, how):
    path = os.path.join(folder, name)
    with open(path, "rb") as served:
        data = served.read()
    if how == "endless":
        # The file's bytes repeated as far as this piece reaches.
        data = data * ((offset + size) // max(len(data), 1) + 1)
    return data[offset:offset + size]


def read_exactly(sock, count):
    data = b""
    while len(data) < count:
        more = sock.recv(count - len(data))
        if not more:
            return None
        data += more
    return data


class FileChannel(socketserver.BaseRequestHandler):
    def handle(self):
        folder = self.server.folder
        sock = self.request
        while True:
            head = read_exactly(sock, 2)
            if head is None:
                return
            body = read_exactly(sock, head[0])
            if body is None or head[1] != 2 or head[0] != 18:
                return
            record = head + body
            name = record[2:13].rstrip(b"\0").decode("latin-1")
            offset = int.from_bytes(record[16:20], "big")
            size = int.from_bytes(record[14:16], "big")
            log(folder, "fc %s %d" % (name, offset))
            raw = os.path.join(folder, name + ".fcraw")
            if os.path.isfile(raw):
                with open(raw, "rb") as reply:
                    sock.sendall(reply.read())
                return
            path = os.path.join(folder, name)
            if "/" in name or not os.path.isfile(path):
                sock.sendall(bytes([19, 2]) + record[2:13] + bytes([2, 0, 0]) + record[16:20] + bytes([2]))
                continue
            how = behaviour(folder, name)
            data = read_file(folder, name, offset, min(size, CHUNK), how)
            first = data[:255 - 18]
            reply = bytes([18 + len(first), 2]) + record[2:13] + bytes([1]) + len(data).to_bytes(2, "big") + \
                record[16:20] + first
            rest = data[len(first):]
            while rest:
                piece, rest = rest[:255], rest[255:]
                reply += bytes([len(piece), 0xFF]) + piece
            if not send(sock, reply, how):
                return


class Http(socketserver.StreamRequestHandler):
    def handle(self):
        folder = self.server.folder
        line = self.rfile.readline(4096).decode("latin-1").rstrip("\r\n")
        while True:
            header = self.rfile.readline(4096)
            if header in (b"\r\n", b"\n", b""):
                break
        log(folder, "http " + line)
        parts = line.split(" ")
        path = parts[1] if len(parts) > 1 else ""
        name = "index" if path == "/quorbe" else path[len("/quorbe/"):] if path.startswith("/quorbe/") else ""
        raw = os.path.join(folder, name + ".raw")
        if name and os.path.isfile(raw):
            with open(raw, "rb") as reply:
                self.wfile.write(reply.read())
            return
        full = os.path.join(folder, name)
        if not name or "/" in name or not os.path.isfile(full):
            self.wfile.write(b"HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\n\r\nno such file\n")
            return
        how = behaviour(folder, name)
        header = b"HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n"
        if how == "endless":
            self.wfile.write(header)
            offset = 0
            try:
                while True:
                    self.wfile.write(read_file(folder, name, offset, 4096, how))
                    offset += 4096
            except OSError:
                return
        with open(full, "rb") as served:
            send(self.connection, header + served.read(), how)


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--address", required=True)
    parser.add_argument("--http-port", type=int, required=True)
    parser.add_argument("--no-file-channel", action="store_true")
    parser.add_argument("--pid-file", required=True)
    options = parser.parse_args()
    servers = [Server((options.address, options.http_port), Http)]
    if not options.no_file_channel:
        servers.append(Server((options.address, 8291), FileChannel))
    for server in servers:
        server.folder = options.folder
        threading.Thread(target=server.serve_forever, daemon=True).start()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    with open(options.pid_file, "w") as pid:
        pid.write("%d\n" % os.getpid())
    signal.pause()


if __name__ == "__main__":
    main()
