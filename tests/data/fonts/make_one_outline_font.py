#!/usr/bin/env python3
"""Writes one_outline.ttf: a TrueType font whose format 12 character map sends 200,000 code
points to 256 glyphs that all share one outline (a square; glyphs 2 to 255 are composites of
glyph 1). A font like this makes a naive preview build hundreds of thousands of glyphs.

Usage: make_one_outline_font.py OUTPUT
"""
import struct
import sys

GLYPHS = 256
FIRST_CODE = 0x20
CODES = 200000


def table_checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def square():
    # One contour of four on-curve points: (100,0) (500,0) (500,700) (100,700).
    head = struct.pack(">hhhhh", 1, 100, 0, 500, 700)
    body = struct.pack(">HH", 3, 0) + bytes([1, 1, 1, 1])
    body += struct.pack(">hhhh", 100, 400, 0, -400) + struct.pack(">hhhh", 0, 0, 700, 0)
    data = head + body
    return data + b"\0" * (-len(data) % 4)


def composite_of_glyph_1():
    # ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES, no further component; offset (0, 0).
    data = struct.pack(">hhhhh", -1, 100, 0, 500, 700) + struct.pack(">HHhh", 0x0003, 1, 0, 0)
    return data + b"\0" * (-len(data) % 4)


def build():
    glyphs = [b"", square()] + [composite_of_glyph_1() for _ in range(GLYPHS - 2)]
    glyf = b"".join(glyphs)
    offsets = [0]
    for g in glyphs:
        offsets.append(offsets[-1] + len(g))
    loca = b"".join(struct.pack(">I", o) for o in offsets)

    groups = []
    code = FIRST_CODE
    end = FIRST_CODE + CODES
    while code < end:
        count = min(GLYPHS - 1, end - code)
        groups.append(struct.pack(">III", code, code + count - 1, 1))
        code += count
    sub = struct.pack(">HHIII", 12, 0, 16 + 12 * len(groups), 0, len(groups)) + b"".join(groups)
    cmap = struct.pack(">HH", 0, 1) + struct.pack(">HHI", 3, 10, 12) + sub

    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B,
                       1000, 0, 0, 0, 0, 600, 700, 0, 8, 2, 1, 0)
    hhea = struct.pack(">Ihhh" + "Hhhhhhh" + "hhhh" + "hH", 0x00010000, 800, -200, 0,
                       600, 0, 0, 600, 1, 0, 0, 0, 0, 0, 0, 0, GLYPHS)
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, GLYPHS, 4, 1, 4, 1, 2, 0, 0, 0, 0, 0, 0,
                       1, 1)
    hmtx = b"".join(struct.pack(">Hh", 600, 0 if i == 0 else 100) for i in range(GLYPHS))
    family = "Tarnix One Outline".encode("utf-16-be")
    records = [(1, family), (2, "Regular".encode("utf-16-be")), (4, family)]
    strings = b""
    name = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    for name_id, text in records:
        name += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(text), len(strings))
        strings += text
    name += strings
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)

    tables = {b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx,
              b"loca": loca, b"maxp": maxp, b"name": name, b"post": post}
    tags = sorted(tables)
    count = len(tags)
    power = 1
    while power * 2 <= count:
        power *= 2
    out = struct.pack(">IHHHH", 0x00010000, count, power * 16, power.bit_length() - 1,
                      count * 16 - power * 16)
    offset = 12 + 16 * count
    directory = b""
    data = b""
    for tag in tags:
        body = tables[tag]
        directory += struct.pack(">4sIII", tag, table_checksum(body), offset + len(data), len(body))
        data += body + b"\0" * (-len(body) % 4)
    return out + directory + data


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(build())
