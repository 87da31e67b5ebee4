#!/usr/bin/env python3
"""Writes the archives that the archive reader test reads, into the folder
given as the only argument: well-formed ones in every format that python's
tarfile and GNU tar write, and hostile ones (names that climb out of the
target, absolute names, drive letters, links that point outside, corrupt
and truncated gzip data)."""

import io
import os
import subprocess
import sys
import tarfile
import tempfile

LONG_FOLDER = "deep-folder-with-a-long-name-" + "-".join(["0123456789"] * 4)
LONG_FILE = "file-with-a-long-name-" + "-".join(["0123456789"] * 4) + ".txt"
GNU_FOLDER = "deep-folder-with-a-long-name-" + "-".join(["0123456789"] * 6)


def add_file(archive, name, data=b"data\n"):
    info = tarfile.TarInfo(name)
    info.size = len(data)
    archive.addfile(info, io.BytesIO(data))


def add_special(archive, name, kind, link=""):
    info = tarfile.TarInfo(name)
    info.type = kind
    info.linkname = link
    if kind in (tarfile.CHRTYPE, tarfile.BLKTYPE):
        info.devmajor, info.devminor = 1, 3
    archive.addfile(info)


def write(path, mode, fmt, fill):
    with tarfile.open(path, mode, format=fmt) as archive:
        fill(archive)


def long_names(archive):
    info = tarfile.TarInfo("python/" + LONG_FOLDER)
    info.type = tarfile.DIRTYPE
    archive.addfile(info)
    add_file(archive, "python/" + LONG_FOLDER + "/" + LONG_FILE, b"long names\n")


def links(archive):
    add_special(archive, "links/via-link", tarfile.SYMTYPE, "/tmp")
    add_file(archive, "links/via-link/file.txt", b"inside the target\n")
    add_special(archive, "links/link-to-outside", tarfile.SYMTYPE, "../../../../etc/passwd")
    add_special(archive, "links/hard", tarfile.LNKTYPE, "/etc/passwd")
    add_special(archive, "links/fifo", tarfile.FIFOTYPE)
    add_special(archive, "links/null", tarfile.CHRTYPE)
    add_file(archive, "links/after.txt", b"after the special entries\n")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    at = lambda name: os.path.join(out, name)

    write(at("python-pax.tgz"), "w:gz", tarfile.PAX_FORMAT, long_names)
    write(at("python-ustar.tar"), "w", tarfile.USTAR_FORMAT, long_names)
    write(at("python-gnu.tar"), "w", tarfile.GNU_FORMAT, long_names)
    write(at("python-links.tar"), "w", tarfile.PAX_FORMAT, links)
    write(at("python-unicode.tgz"), "w:gz", tarfile.PAX_FORMAT,
          lambda a: add_file(a, "gr\u00fc\u00df/\u20ac.txt", b"unicode\n"))
    write(at("python-dotdot.tar"), "w", tarfile.GNU_FORMAT,
          lambda a: (add_file(a, "fine.txt"), add_file(a, "../evil-python-dotdot")))
    write(at("python-absolute.tar"), "w", tarfile.GNU_FORMAT,
          lambda a: add_file(a, "/tmp/evil-python-absolute"))
    write(at("python-backslash.tar"), "w", tarfile.GNU_FORMAT,
          lambda a: add_file(a, "..\\evil-python-backslash"))
    write(at("python-drive.tar"), "w", tarfile.GNU_FORMAT,
          lambda a: add_file(a, "C:\\evil-python-drive"))

    with tempfile.TemporaryDirectory() as source:
        folder = os.path.join(source, "gnu", GNU_FOLDER)
        os.makedirs(folder)
        with open(os.path.join(folder, "file.txt"), "wb") as f:
            f.write(os.urandom(100000))
        subprocess.run(["tar", "-C", source, "-czf", os.path.abspath(at("gnu-default.tgz")), "gnu"],
                       check=True)
        subprocess.run(["tar", "-C", source, "--format=ustar", "-cf", os.path.abspath(at("gnu-ustar.tar")),
                        "gnu"], check=True)
        inner = os.path.join(source, "inner")
        os.makedirs(inner)
        with open(os.path.join(source, "evil-gnu-dotdot"), "wb") as f:
            f.write(b"evil\n")
        subprocess.run(["tar", "-C", inner, "-cPf", os.path.abspath(at("gnu-dotdot.tar")), "../evil-gnu-dotdot"],
                       check=True)

    with open(at("gnu-default.tgz"), "rb") as f:
        data = f.read()
    with open(at("gnu-truncated.tgz"), "wb") as f:
        f.write(data[: len(data) // 2])
    corrupt = bytearray(data)
    corrupt[len(corrupt) // 2] ^= 0x55
    with open(at("gnu-corrupt.tgz"), "wb") as f:
        f.write(bytes(corrupt))


if __name__ == "__main__":
    main()
