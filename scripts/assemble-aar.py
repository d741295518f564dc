#!/usr/bin/env python3
"""Assembles the Android library archive (AAR) of the engine from the library jar and one
librender_engine.so per ABI, as an NDK build makes them:

  assemble-aar.py --jar render-engine-1.0.0.jar --abi arm64-v8a=PATH [--abi ABI=PATH ...] \\
      --min-sdk 24 --output render-engine-1.0.0.aar

The archive holds classes.jar, AndroidManifest.xml, proguard.txt (the jar's consumer keep
rules), an empty R.txt and jni/<abi>/librender_engine.so. A library whose ELF machine is not
the ABI's is refused. Only libraries linked against Android's C library load on a device.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from deterministic_zip import read_zip, write_zip  # noqa: E402

PACKAGE = "com.kestu.media.effects.filters"
KEEP_RULES = "META-INF/proguard/render-engine.pro"
# ELF e_machine of each Android ABI.
ABI_MACHINES = {"arm64-v8a": 183, "armeabi-v7a": 40, "x86_64": 62, "x86": 3}


def manifest(min_sdk):
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<manifest xmlns:android="http://schemas.android.com/apk/res/android"\n'
            f'    package="{PACKAGE}">\n'
            f'  <uses-sdk android:minSdkVersion="{min_sdk}" />\n'
            '</manifest>\n').encode()


def elf_machine(data):
    if data[:4] != b"\x7fELF":
        return None
    return int.from_bytes(data[18:20], "little" if data[5] == 1 else "big")


def library_for(abi_and_path):
    abi, sep, path = abi_and_path.partition("=")
    if not sep or abi not in ABI_MACHINES:
        sys.exit(f"assemble-aar: --abi takes ABI=PATH with ABI one of {', '.join(ABI_MACHINES)}, not {abi_and_path!r}")
    with open(path, "rb") as library:
        data = library.read()
    if elf_machine(data) != ABI_MACHINES[abi]:
        sys.exit(f"assemble-aar: {path} is not an ELF library for {abi}")
    return f"jni/{abi}/librender_engine.so", data


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--jar", required=True)
    parser.add_argument("--abi", action="append", required=True, help="ABI=PATH of its librender_engine.so")
    parser.add_argument("--min-sdk", type=int, default=24)
    parser.add_argument("--output", required=True)
    options = parser.parse_args()

    with open(options.jar, "rb") as jar:
        classes = jar.read()
    keep_rules = read_zip(options.jar).get(KEEP_RULES)
    if keep_rules is None:
        sys.exit(f"assemble-aar: {options.jar} has no {KEEP_RULES}")
    entries = {"AndroidManifest.xml": manifest(options.min_sdk), "classes.jar": classes, "proguard.txt": keep_rules,
               "R.txt": b""}
    for abi_and_path in options.abi:
        name, data = library_for(abi_and_path)
        if name in entries:
            sys.exit(f"assemble-aar: {name} given twice")
        entries[name] = data
    write_zip(options.output, entries)


if __name__ == "__main__":
    main()
