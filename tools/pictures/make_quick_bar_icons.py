#!/usr/bin/env python3
"""Draws the quick bar's 32 x 32 icons and their disabled looks into resources/icons.

Run from the checkout: python3 tools/pictures/make_quick_bar_icons.py resources/icons
Pure Python (zlib only); the outputs are checked in. Each icon is a few flat shapes, edges
smoothed by 4 x 4 supersampling.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 32
SS = 4

INK = (40, 48, 60)
PAPER = (250, 250, 250)
BLUE = (38, 110, 190)
GREEN = (46, 150, 80)
RED = (200, 60, 50)
YELLOW = (230, 180, 50)
BROWN = (150, 100, 50)
TEAL = (31, 122, 140)


def inside_polygon(x, y, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def near_segment(x, y, a, b, half):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= half * half


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def polygon(*pts):
    return lambda x, y: inside_polygon(x, y, pts)


def line(*pts, width=2.0):
    segments = list(zip(pts, pts[1:]))
    return lambda x, y: any(near_segment(x, y, a, b, width / 2) for a, b in segments)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width=2.0):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def arc(cx, cy, r, a0, a1, width=2.5):
    def hit(x, y):
        if abs(math.hypot(x - cx, y - cy) - r) > width / 2:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (a - a0) % 360 <= (a1 - a0) % 360
    return hit


def page(x0, y0, x1, y1):
    """A sheet with a folded corner: paper filled, inked outline."""
    fold = 6
    outline = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    return [(PAPER, polygon(*outline)), (INK, line(*outline, outline[0], width=1.5)),
            (INK, line((x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold), width=1.2))]


def draw(layers):
    px = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    fx, fy = x + (sx + 0.5) / SS, y + (sy + 0.5) / SS
                    colour = None
                    for c, shape in layers:
                        if shape(fx, fy):
                            colour = c
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = acc[3]
            if n == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((int(acc[0] / n), int(acc[1] / n), int(acc[2] / n), int(255 * n / (SS * SS))))
        px.append(row)
    return px


def png(px):
    """The RGBA rows `px` as PNG bytes."""
    height, width = len(px), len(px[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_icons(icons, size=16, folder=None):
    """Draws each icon's layers at `size` x `size` into folder/<id>.png. The small icon scripts'
    entry point: the folder defaults to their first argument, else resources/icons."""
    global SIZE
    if folder is None:
        folder = sys.argv[1] if len(sys.argv) > 1 else "resources/icons"
    SIZE = size
    for number, layers in icons.items():
        with open(os.path.join(folder, "%d.png" % number), "wb") as f:
            f.write(png(draw(layers)))


def faded(layers):
    """The disabled look: every colour turned to a light grey of its brightness."""
    out = []
    for c, shape in layers:
        v = int(150 + 0.3 * (0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]))
        out.append(((v, v, v), shape))
    return out


ICONS = {
    # New: a blank sheet.
    794: page(7, 3, 25, 29),
    # Open: a folder.
    795: [(BROWN, polygon((3, 8), (12, 8), (15, 11), (29, 11), (29, 27), (3, 27))),
          (YELLOW, polygon((3, 14), (29, 14), (29, 27), (3, 27)))],
    # Save: a disk.
    799: [(BLUE, rect(4, 4, 28, 28)), (PAPER, rect(9, 4, 23, 13)), (INK, rect(18, 6, 21, 11)),
          (PAPER, rect(8, 18, 24, 28))],
    # Cut: scissors.
    791: [(INK, line((11, 4), (20, 21), width=2.5)), (INK, line((21, 4), (12, 21), width=2.5)),
          (RED, ring(10, 24, 4, 2.5)), (RED, ring(22, 24, 4, 2.5))],
    # Copy: two sheets.
    790: page(4, 3, 19, 22) + page(13, 10, 28, 29),
    # Paste: a clipboard with a sheet.
    796: [(BROWN, rect(5, 5, 25, 29)), (INK, rect(10, 3, 20, 8))] + page(13, 12, 28, 30),
    # Undo and Redo: a curved arrow.
    802: [(BLUE, arc(17, 19, 9, 200, 360, 3.0)), (BLUE, arc(17, 19, 9, 0, 60, 3.0)),
          (BLUE, polygon((3, 17), (13, 17), (8, 8)))],
    798: [(BLUE, arc(15, 19, 9, 180, 340, 3.0)), (BLUE, arc(15, 19, 9, 120, 180, 3.0)),
          (BLUE, polygon((29, 17), (19, 17), (24, 8)))],
    # Import: an arrow into a tray.
    781: [(INK, line((4, 20), (4, 28), (28, 28), (28, 20), width=2.5)),
          (GREEN, rect(13, 3, 19, 14)), (GREEN, polygon((8, 13), (24, 13), (16, 23)))],
    # Trace: a pen over a traced outline.
    801: [(TEAL, ring(13, 18, 9, 1.5)), (INK, polygon((18, 22), (27, 6), (30, 8), (21, 24))),
          (RED, polygon((18, 22), (21, 24), (17, 27)))],
    # Library: books on a shelf.
    793: [(RED, rect(5, 6, 10, 26)), (BLUE, rect(11, 4, 16, 26)), (GREEN, rect(17, 8, 21, 26)),
          (BROWN, polygon((22, 9), (26, 8), (29, 25), (25, 26))), (INK, rect(3, 26, 30, 29))],
    # Preview: an eye.
    797: [(INK, polygon((2, 16), (9, 9), (16, 7), (23, 9), (30, 16), (23, 23), (16, 25), (9, 23))),
          (PAPER, polygon((5, 16), (10, 11), (16, 9), (22, 11), (27, 16), (22, 21), (16, 23), (10, 21))),
          (BLUE, disc(16, 16, 5)), (INK, disc(16, 16, 2))],
    # Cut with cutter: the machine with its blade carriage.
    792: [(INK, rect(2, 10, 30, 20)), (PAPER, rect(4, 13, 28, 15)), (RED, rect(13, 9, 19, 21)),
          (INK, polygon((14, 21), (18, 21), (16, 26))), (TEAL, rect(2, 26, 30, 28))],
}

DISABLED = {848: 791, 847: 790, 849: 796, 851: 802, 850: 798}


def main():
    write_icons(ICONS, size=32)
    write_icons({icon_id: faded(ICONS[source]) for icon_id, source in DISABLED.items()}, size=32)


if __name__ == "__main__":
    main()
