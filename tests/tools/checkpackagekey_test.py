#!/usr/bin/env python3
"""The guard on the package key (tools/check-package-key) and the
configuration that runs it: a key anyone can sign with is refused, however
it is written in the source tree; a key of one's own is taken.
python3 tests/tools/checkpackagekey_test.py (standard library unittest)."""

import base64
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GUARD = os.path.join(ROOT, "tools", "check-package-key")
sys.dont_write_bytecode = True


def check(key, root=ROOT):
    """The guard's exit status and message."""
    done = subprocess.run([sys.executable, GUARD, key, "--root", root], capture_output=True, text=True)
    return done.returncode, done.stderr


class KeyPair:
    """A fresh Ed25519 key pair from openssl: the private key in PEM and
    its 32 bytes, the public key in PEM and its 32 bytes."""

    def __init__(self):
        self.private_pem = subprocess.run(["openssl", "genpkey", "-algorithm", "ed25519"], capture_output=True,
                                          check=True).stdout
        private_der = subprocess.run(["openssl", "pkey", "-outform", "DER"], input=self.private_pem,
                                     capture_output=True, check=True).stdout
        self.public_pem = subprocess.run(["openssl", "pkey", "-pubout"], input=self.private_pem,
                                         capture_output=True, check=True).stdout
        public_der = subprocess.run(["openssl", "pkey", "-pubout", "-outform", "DER"], input=self.private_pem,
                                    capture_output=True, check=True).stdout
        self.private = private_der[-32:]
        self.public = public_der[-32:]


class PackageKeyGuard(unittest.TestCase):
    def test_published_test_vectors_are_refused(self):
        # RFC 8032's public keys, whatever the case of their digits.
        vectors = [
            "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a",
            "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c",
            "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025",
            "278117fc144c72340f67d0f2316e8386ceffbf2b2428c9c51fef7c597f1d426e",
            "ec172b93ad5e563bf4932c70e1245034c35467ef2efd4d64ebf819683467e2bf",
            "dfc9425e4f968f7f0c29f0259cf5f9aed6851c2bb4ad8bfb860cfee0ab248292",
            "0f1d1274943b91415889152e893d80e93275a1fc0b65fd71b4b0dda10ad7d772",
        ]
        with tempfile.TemporaryDirectory() as empty:
            for key in vectors + [vectors[2].upper()]:
                with self.subTest(key=key):
                    status, message = check(key, empty)
                    self.assertEqual(status, 1)
                    self.assertIn("published test vector (RFC 8032", message)

    def test_keys_written_in_the_tree_and_their_public_halves_are_refused(self):
        pairs = [KeyPair() for _ in range(7)]
        hex_key, byte_list, escapes, in_base64, public_pem, private_pem, private_hex = pairs
        files = {
            "src/a.cpp": b'parsePackageKey("' + hex_key.public.hex().upper().encode() + b'", key);\n',
            "src/b.h": b"const unsigned char key[32] = {" +
                       b", ".join(b"0x%02x" % byte for byte in byte_list.public) + b"};\n",
            "src/c.cpp": b'const char* key = "' + b"".join(b"\\x%02X" % byte for byte in escapes.public) + b'";\n',
            "docs/d.md": b"The key is " + base64.b64encode(in_base64.public) + b".\n",
            "keys/e.pub.pem": public_pem.public_pem,
            "keys/f.key": private_pem.private_pem,
            "tests/g.py": b'SEED = "' + private_hex.private.hex().encode() + b'"\n',
        }
        refused = [
            (hex_key.public, "written in src/a.cpp"),
            (byte_list.public, "written in src/b.h"),
            (escapes.public, "written in src/c.cpp"),
            (in_base64.public, "written in docs/d.md"),
            (public_pem.public, "written in keys/e.pub.pem"),
            (private_pem.public, "the public half of a private key written in keys/f.key"),
            (private_hex.public, "the public half of a private key written in tests/g.py"),
        ]
        with tempfile.TemporaryDirectory() as root:
            for name, data in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
                with open(os.path.join(root, name), "wb") as out:
                    out.write(data)
            for key, reason in refused:
                with self.subTest(reason=reason):
                    status, message = check(key.hex(), root)
                    self.assertEqual(status, 1)
                    self.assertIn(reason, message)
                    self.assertIn("anyone can sign with it", message)
            # A build tree is not the repository; a key of one's own is
            # nowhere.
            build = os.path.join(root, "build")
            os.makedirs(build)
            open(os.path.join(build, "CMakeCache.txt"), "w").close()
            elsewhere = KeyPair()
            with open(os.path.join(build, "key.txt"), "w") as out:
                out.write(elsewhere.public.hex() + "\n")
            self.assertEqual(check(elsewhere.public.hex(), root), (0, ""))
            self.assertEqual(check(KeyPair().public.hex(), root), (0, ""))

    def test_every_spelling_of_a_key_is_read(self):
        # Each spelling written once with a public key (refused as written)
        # and once with a private key (refused as the public half of it).
        def hex_pairs(key, separator):
            return separator.join("%02x" % byte for byte in key).encode()

        def base64url(key):
            return base64.urlsafe_b64encode(key).rstrip(b"=")

        spellings = {
            "split string": lambda key: b'KEY = "' + key.hex()[:21].encode() + b'"\n      "' +
                                        key.hex()[21:].encode() + b'";\n',
            "joined with +": lambda key: b"key = '" + key.hex()[:32].encode() + b"' + '" +
                                         key.hex()[32:].encode() + b"'\n",
            "inside a name": lambda key: b"KEY_" + key.hex().encode() + b"_OLD = 1\n",
            "after a word of digits": lambda key: b"a " + key.hex().encode() + b" be\n",
            "colons": lambda key: b"pub:\n    " + hex_pairs(key, ":") + b"\n",
            "blanks": lambda key: b"key " + hex_pairs(key, " ").upper() + b"\n",
            "decimal list": lambda key: b"[" + b", ".join(b"%d" % byte for byte in key) + b"]\n",
            "decimal blanks": lambda key: b"bytes: " + b" ".join(b"%d" % byte for byte in key) + b"\n",
            "C bytes with suffixes": lambda key: b"{" + b", ".join(b"0x%02xu" % byte for byte in key) + b"}\n",
            "upper-case bytes": lambda key: b"{" + b",".join(b"0X%02XUL" % byte for byte in key) + b"}\n",
            "split escapes": lambda key: b'"' + b"".join(b"\\x%02x" % byte for byte in key[:16]) + b'"\n  "' +
                                         b"".join(b"\\x%02x" % byte for byte in key[16:]) + b'"\n',
            "JWK": lambda key: b'{"kty":"OKP","crv":"Ed25519","x":"' + base64url(key) + b'"}\n',
            "base64 unpadded": lambda key: b"key: " + base64.b64encode(key).rstrip(b"=") + b"\n",
            "base64url padded": lambda key: b"key=" + base64.urlsafe_b64encode(key) + b"\n",
            "base64 split": lambda key: b'k = "' + base64.b64encode(key)[:20] + b'" +\n    "' +
                                        base64.b64encode(key)[20:] + b'";\n',
            "raw bytes": lambda key: key,
            "DER": lambda key: bytes.fromhex("302a300506032b6570032100") + key,
        }
        pairs = {name: (KeyPair(), KeyPair()) for name in spellings}
        with tempfile.TemporaryDirectory() as root:
            for number, (name, spell) in enumerate(spellings.items()):
                public, private = pairs[name]
                for kind, value in (("public", public.public), ("private", private.private)):
                    with open(os.path.join(root, "%s-%d.key" % (kind, number)), "wb") as out:
                        out.write(spell(value))
            for number, name in enumerate(spellings):
                public, private = pairs[name]
                with self.subTest(spelling=name):
                    self.assertEqual(check(public.public.hex(), root),
                                     (1, self.refused("written in public-%d.key" % number)))
                    self.assertEqual(check(private.public.hex(), root),
                                     (1, self.refused("the public half of a private key written in private-%d.key"
                                                      % number)))
            self.assertEqual(check(KeyPair().public.hex(), root), (0, ""))

    @staticmethod
    def refused(reason):
        return ("the package key is %s: anyone can sign with it. Configure the program with a key of your own "
                "(tools/sign-package keygen), or none.\n" % reason)

    def test_the_repository_keys_are_refused(self):
        with open(os.path.join(ROOT, "tests", "client", "keys", "test-package-signing.key.pub")) as source:
            test_key = source.read().strip()
        status, message = check(test_key)
        self.assertEqual(status, 1)
        self.assertIn("tests/client/keys/test-package-signing.key", message)
        self.assertEqual(check(KeyPair().public.hex()), (0, ""))
        self.assertEqual(check("12345")[0], 2)

    def test_the_configuration_refuses_the_key_of_a_fuzzer(self):
        # The key of tests/fuzz/fetched_replies_fuzz.cpp, configured.
        with tempfile.TemporaryDirectory() as build:
            done = subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DVESK_NATIVE=ON",
                                   "-DVESK_PACKAGE_KEY=3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c"],
                                  capture_output=True, text=True)
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("VESK_PACKAGE_KEY: the package key is the public key of a published test vector",
                          " ".join(done.stderr.split()))


if __name__ == "__main__":
    unittest.main()
