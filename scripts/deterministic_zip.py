#!/usr/bin/env python3
"""Zip archives whose bytes depend only on their contents: entries sorted by name (the
manifest first, as jar readers expect), one fixed time, fixed permissions.

  deterministic_zip.py --repack ARCHIVE   rewrites ARCHIVE (a jar) in place
"""
import sys
import zipfile

FIXED_TIME = (1980, 1, 1, 0, 0, 0)
FIRST = ("META-INF/", "META-INF/MANIFEST.MF")


def entry_order(name):
    return (0, FIRST.index(name)) if name in FIRST else (1, name)


def write_zip(path, entries):
    """Writes `entries`, a dict of name -> bytes, to the archive `path`."""
    with zipfile.ZipFile(path, "w") as archive:
        for name in sorted(entries, key=entry_order):
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.create_system = 3  # unix, so that the permissions below hold
            info.external_attr = (0o40755 if name.endswith("/") else 0o100644) << 16
            info.compress_type = zipfile.ZIP_STORED if name.endswith("/") else zipfile.ZIP_DEFLATED
            archive.writestr(info, entries[name])


def read_zip(path):
    with zipfile.ZipFile(path) as archive:
        return {info.filename: archive.read(info) for info in archive.infolist()}


def main(arguments):
    if len(arguments) != 2 or arguments[0] != "--repack":
        sys.exit(__doc__)
    write_zip(arguments[1], read_zip(arguments[1]))


if __name__ == "__main__":
    main(sys.argv[1:])
