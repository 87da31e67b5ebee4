#!/usr/bin/env python3
"""Checks of the test server itself, with a small client of its own:
python3 tests/server/selftest.py (standard library unittest)."""

import json
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# No bytecode caches in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import wire  # noqa: E402


class Server:
    def __init__(self, scenario):
        self.folder = tempfile.TemporaryDirectory()
        self.scenario_path = os.path.join(self.folder.name, "scenario.json")
        self.record_path = os.path.join(self.folder.name, "record.jsonl")
        with open(self.scenario_path, "w") as out:
            json.dump(scenario, out)
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "testserver.py"), "--scenario", self.scenario_path, "--record",
             self.record_path, "--timeout", "20"], stdout=subprocess.PIPE, text=True)
        words = self.process.stdout.readline().split()
        self.port = int(words[1])

    def record(self):
        with open(self.record_path) as source:
            return [json.loads(line) for line in source]

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        self.folder.cleanup()


class Client:
    def __init__(self, port, tls=False):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.frames = wire.FrameReader()
        self.messages = wire.MessageReader()
        self.protocol = wire.SECURE if tls else wire.PLAIN
        self.tls = None
        self.frame_sizes = []
        if tls:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
            context.check_hostname = False
            context.verify_mode = ssl.CERT_NONE
            context.maximum_version = ssl.TLSVersion.TLSv1_2
            context.set_ciphers("ADH-AES128-SHA:@SECLEVEL=0")
            self.tls_in, self.tls_out = ssl.MemoryBIO(), ssl.MemoryBIO()
            self.tls = context.wrap_bio(self.tls_in, self.tls_out)
            self.handshake()

    def send_raw_stream(self, data):
        if self.tls:
            self.tls.write(data)
            data = self.tls_out.read()
        frames, _ = wire.encode_frames(data, self.protocol)
        self.sock.sendall(frames)

    def send(self, fields):
        self.send_raw_stream(wire.frame_message(wire.flatten(wire.encode_fields(fields))))

    def pump(self):
        data = self.sock.recv(65536)
        if not data:
            raise EOFError
        plain = b""
        for protocol, payload in self.frames.feed(data):
            self.frame_sizes.append(len(payload))
            if self.tls:
                self.tls_in.write(payload)
            else:
                plain += payload
        if self.tls and self.tls.pending() >= 0:
            try:
                while True:
                    plain += self.tls.read(65536)
            except (ssl.SSLWantReadError, ssl.SSLZeroReturnError):
                pass
        return self.messages.feed(plain)

    def handshake(self):
        while True:
            try:
                self.tls.do_handshake()
                return
            except ssl.SSLWantReadError:
                out = self.tls_out.read()
                if out:
                    self.sock.sendall(wire.encode_frames(out, wire.SECURE)[0])
                data = self.sock.recv(65536)
                for _, payload in self.frames.feed(data):
                    self.tls_in.write(payload)

    def receive(self, count):
        got = []
        while len(got) < count:
            got += self.pump()
        return got


LOGIN = {"handlers": [
    {"match": {"sys-cmd": 12}, "actions": [{"reply": {"type": 5, "version": "7.1"}}]},
    {"match": {"sys-cmd": 2}, "actions": [{"pages": {"size": 2, "objects": [
        {"sys-id": 1, "sys-name": "a"}, {"sys-id": 2, "sys-name": "b"}, {"sys-id": 3, "sys-name": "c"}]}}]},
]}


class TestServer(unittest.TestCase):
    def run_server(self, scenario):
        server = Server(scenario)
        self.addCleanup(server.stop)
        return server

    def connect(self, server, tls=False):
        client = Client(server.port, tls)
        self.addCleanup(client.sock.close)
        return client

    def test_reply_matches_request_and_record_holds_it(self):
        server = self.run_server(LOGIN)
        client = self.connect(server)
        client.send({"sys-cmd": 12, "sys-transID": 1, "username": "admin"})
        ((kind, reply),) = client.receive(1)
        self.assertEqual(kind, "message")
        self.assertEqual(wire.read_u32(reply, b"sys-cmd"), 7)
        self.assertEqual(wire.read_u32(reply, b"sys-transID"), 1)
        self.assertEqual(reply[b"version"], b"7.1")
        client.sock.close()
        time.sleep(0.3)
        events = server.record()
        self.assertEqual([e["event"] for e in events], ["connect", "request", "close"])
        self.assertEqual(events[1]["cmd"], 12)
        self.assertEqual(events[1]["fields"]["username"], "admin".encode().hex())

    def test_pages_follow_next_id(self):
        server = self.run_server(LOGIN)
        client = self.connect(server)
        client.send({"sys-cmd": 2, "sys-id": -1, "sys-type": 9, "sys-transID": 1})
        ((_, page),) = client.receive(1)
        self.assertEqual(wire.read_u32(page, b"sys-nextID"), 3)
        self.assertIn(b"message-1", page)
        client.send({"sys-cmd": 2, "sys-id": 3, "sys-type": 9, "sys-transID": 2})
        ((_, page),) = client.receive(1)
        self.assertEqual(wire.read_u32(page, b"sys-nextID"), 0xFFFFFFFF)
        self.assertEqual(wire.unflatten(page[b"message-0"])[b"sys-name"], b"c")
        self.assertNotIn(b"message-1", page)

    def test_tls_in_frames_with_an_adh_aes_suite(self):
        server = self.run_server(dict(LOGIN, tls=True))
        client = self.connect(server, tls=True)
        client.send({"sys-cmd": 12, "sys-transID": 4})
        ((_, reply),) = client.receive(1)
        self.assertEqual(wire.read_u32(reply, b"sys-transID"), 4)
        time.sleep(0.2)
        tls = [e for e in server.record() if e["event"] == "tls"]
        self.assertEqual(tls[0]["cipher"], "ADH-AES128-SHA")

    def test_small_frames_split_messages_and_deferred_replies_come_reversed(self):
        scenario = {"framing": {"maxPayload": 3}, "handlers": [
            {"match": {"sys-cmd": 1}, "actions": [{"defer": {"reply": {"n": 1}}}]},
            {"match": {"sys-cmd": 3}, "actions": [{"reply": {"n": 3}}, {"flushHeld": "reverse"}]},
        ]}
        server = self.run_server(scenario)
        client = self.connect(server)
        client.send({"sys-cmd": 1, "sys-transID": 1})
        client.send({"sys-cmd": 3, "sys-transID": 2})
        got = client.receive(2)
        self.assertEqual([wire.read_u32(m, b"sys-transID") for _, m in got], [2, 1])
        self.assertEqual(max(client.frame_sizes), 3)

    def test_raw_bytes_make_an_unparsable_message_and_close_follows_a_reply(self):
        scenario = {"handlers": [{"match": {}, "actions": [
            {"raw": "0000"}, {"reply": {}}, {"close": True}]}]}
        server = self.run_server(scenario)
        client = self.connect(server)
        client.send({"sys-cmd": 0, "sys-transID": 1})
        got = client.receive(2)
        self.assertEqual(got[0], ("unparsable", 0))
        self.assertEqual(got[1][0], "message")
        with self.assertRaises(EOFError):
            client.pump()

    def test_reset(self):
        server = self.run_server({"handlers": [{"match": {}, "actions": [{"reset": True}]}]})
        client = self.connect(server)
        client.send({"sys-cmd": 0, "sys-transID": 1})
        with self.assertRaises(ConnectionResetError):
            client.pump()


if __name__ == "__main__":
    unittest.main(verbosity=1)
