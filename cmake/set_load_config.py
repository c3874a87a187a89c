#!/usr/bin/env python3
"""Points a linked PE's load-configuration directory at its _load_config_used structure.

GNU ld 2.40 leaves the directory empty even when the program defines the structure
(cmake/load_config.cpp). Its address comes from the linker's map; the directory gets its RVA and the
structure's own Size (64 bytes for 32-bit programs, as every Windows accepts). Only those 8 bytes of
the header change (and the checksum, when the file has one), so the output stays reproducible; a
directory that already points there is left alone.

    set_load_config.py EXE MAP
"""
import re
import struct
import sys

LOAD_CONFIG_DIRECTORY = 10


def fail(message):
    sys.exit(f"set_load_config: {message}")


def symbol_address(map_path, symbol):
    pattern = re.compile(r"^\s+0x([0-9a-fA-F]+)\s+" + re.escape(symbol) + r"\s*$")
    with open(map_path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            found = pattern.match(line)
            if found:
                return int(found.group(1), 16)
    fail(f"{symbol} is not in {map_path}")


def pe_checksum(data, checksum_offset):
    total = 0
    padded = data + b"\0" * (len(data) % 2)
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    # The checksum field itself counts as zero.
    for (word,) in struct.iter_unpack("<H", data[checksum_offset:checksum_offset + 4]):
        total -= word
        if total < 0:
            total += 0xFFFF
    total = (total & 0xFFFF) + (total >> 16)
    return (total & 0xFFFF) + len(data)


def main():
    if len(sys.argv) != 3:
        fail("usage: set_load_config.py EXE MAP")
    exe_path, map_path = sys.argv[1:]
    symbol = "_load_config_used"  # as the map names it, without the 32-bit leading underscore
    data = bytearray(open(exe_path, "rb").read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        fail(f"{exe_path} is no PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    if magic == 0x10B:
        image_base = struct.unpack_from("<I", data, optional + 28)[0]
        directories = optional + 96
    elif magic == 0x20B:
        image_base = struct.unpack_from("<Q", data, optional + 24)[0]
        directories = optional + 112
    else:
        fail(f"{exe_path}: unknown optional header {magic:#x}")
    rva = symbol_address(map_path, symbol) - image_base

    # The structure's own size, read through the section that holds it.
    table = optional + optional_size
    for index in range(sections):
        virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from("<IIII", data, table + 40 * index + 8)
        if virtual_address <= rva < virtual_address + min(virtual_size, raw_size):
            size = struct.unpack_from("<I", data, raw_offset + rva - virtual_address)[0]
            break
    else:
        fail(f"{symbol} at RVA {rva:#x} lies in no section's bytes")
    if size not in (64, 112):
        fail(f"{symbol} has the size {size}, expected 64 (32-bit) or 112 (64-bit)")

    entry = directories + 8 * LOAD_CONFIG_DIRECTORY
    current = struct.unpack_from("<II", data, entry)
    if current == (rva, size):
        return
    if current != (0, 0):
        fail(f"{exe_path}: the load configuration already points at {current[0]:#x} ({current[1]} bytes)")
    struct.pack_into("<II", data, entry, rva, size)
    checksum_offset = optional + 64
    if struct.unpack_from("<I", data, checksum_offset)[0]:
        struct.pack_into("<I", data, checksum_offset, pe_checksum(bytes(data), checksum_offset))
    with open(exe_path, "r+b") as exe:
        exe.write(data)


if __name__ == "__main__":
    main()
