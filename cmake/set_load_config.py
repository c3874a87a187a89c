#!/usr/bin/env python3
"""Points a linked PE's load-configuration directory at its _load_config_used structure.

GNU ld 2.40 leaves the directory empty even when the program defines the structure
(cmake/load_config.cpp). The structure is found by its bytes in the sections (its Size, 64 for
32-bit programs and 112 for 64-bit ones, DependentLoadFlags 0x800 and zeros elsewhere; exactly one
such place, or the step fails), not through a linker map, whose path would put the build folder on
the link's command line. The directory gets its RVA and Size. Only those 8 bytes of the header
change (and the checksum, when the file has one), so the output stays reproducible; a directory
that already points there is left alone.

    set_load_config.py EXE
"""
import struct
import sys

LOAD_CONFIG_DIRECTORY = 10


def fail(message):
    sys.exit(f"set_load_config: {message}")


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
    if len(sys.argv) != 2:
        fail("usage: set_load_config.py EXE")
    exe_path = sys.argv[1]
    data = bytearray(open(exe_path, "rb").read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        fail(f"{exe_path} is no PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    if magic == 0x10B:
        directories, size, flags_at = optional + 96, 64, 54
    elif magic == 0x20B:
        directories, size, flags_at = optional + 112, 112, 78
    else:
        fail(f"{exe_path}: unknown optional header {magic:#x}")
    pattern = bytearray(size)
    struct.pack_into("<I", pattern, 0, size)
    struct.pack_into("<H", pattern, flags_at, 0x800)

    table = optional + optional_size
    places = []
    for index in range(sections):
        virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from("<IIII", data, table + 40 * index + 8)
        content = bytes(data[raw_offset:raw_offset + min(virtual_size, raw_size)])
        at = content.find(pattern)
        while at >= 0:
            if at % 4 == 0:
                places.append(virtual_address + at)
            at = content.find(pattern, at + 1)
    if len(places) != 1:
        fail(f"{exe_path}: {len(places)} places hold the load configuration's bytes, expected 1")
    rva = places[0]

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
