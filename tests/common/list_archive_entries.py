#!/usr/bin/env python3
"""Prints the regular files of a tar archive as GNU tar and python's tarfile
list them, for the archive reader test to compare with what it unpacks:

    gnu <exit status>
    gnu-file <name>        (one line per regular file, in order)
    python ok|failed
    python-file <name>
"""

import subprocess
import sys
import tarfile


def main():
    path = sys.argv[1]
    listed = subprocess.run(["tar", "-tvf", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    print("gnu", listed.returncode)
    for line in listed.stdout.decode("utf-8", "replace").splitlines():
        fields = line.split(None, 5)
        if line.startswith("-") and len(fields) == 6:
            print("gnu-file", fields[5])
    try:
        with tarfile.open(path) as archive:
            names = [member.name for member in archive if member.isreg()]
    except (tarfile.TarError, OSError, EOFError, ValueError):
        print("python failed")
        return
    print("python ok")
    for name in names:
        print("python-file", name)


if __name__ == "__main__":
    main()
