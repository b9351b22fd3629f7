#!/usr/bin/env python3
"""Draws the program's own pictures: the splash picture (498) and the about picture (1281).

Run from the checkout: python3 tools/pictures/make_pictures.py resources/pictures
Pure Python (zlib only) so that it runs anywhere; the outputs are checked in.
"""
import math
import struct
import sys
import zlib

PAPER = (244, 241, 234)
TEAL = (31, 122, 140)
DEEP = (18, 62, 82)
GRID = (214, 208, 196)
CUT = (232, 93, 58)
WHITE = (255, 255, 255)

# 5 x 7 block letters for the program's name.
LETTERS = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
}


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def picture(width, height, band_top, band_bottom, cell):
    px = [[PAPER + (255,) for _ in range(width)] for _ in range(height)]
    # The cutting mat: a faint grid over the paper.
    for y in range(height):
        for x in range(width):
            if x % 25 == 0 or y % 25 == 0:
                px[y][x] = GRID + (255,)
    # The band with the name, shaded from teal to deep blue.
    for y in range(band_top, band_bottom):
        colour = mix(TEAL, DEEP, (y - band_top) / max(1, band_bottom - band_top - 1))
        for x in range(width):
            px[y][x] = colour + (255,)
    word = "TARNIX"
    text_w = len(word) * 6 * cell - cell
    x0 = (width - text_w) // 2
    y0 = band_top + (band_bottom - band_top - 7 * cell) // 2
    for i, ch in enumerate(word):
        for row, line in enumerate(LETTERS[ch]):
            for col, bit in enumerate(line):
                if bit != "#":
                    continue
                for dy in range(cell):
                    for dx in range(cell):
                        px[y0 + row * cell + dy][x0 + (i * 6 + col) * cell + dx] = WHITE + (255,)
    # A cut line wandering under the band: the blade's path.
    base = band_bottom + (height - band_bottom) // 3
    amp = (height - band_bottom) // 8
    for x in range(width):
        yc = base + amp * math.sin(x / width * 4 * math.pi)
        for y in range(int(yc) - 2, int(yc) + 3):
            if 0 <= y < height:
                px[y][x] = CUT + (255,)
    # Rounded corners, transparent where the screen composites.
    r = 12
    for cy, cx in ((r, r), (r, width - r - 1), (height - r - 1, r), (height - r - 1, width - r - 1)):
        for y in range(max(0, cy - r), min(height, cy + r + 1)):
            for x in range(max(0, cx - r), min(width, cx + r + 1)):
                outside_x = (x < r and cx == r) or (x > width - r - 1 and cx != r)
                outside_y = (y < r and cy == r) or (y > height - r - 1 and cy != r)
                if outside_x and outside_y and math.hypot(x - cx, y - cy) > r:
                    px[y][x] = px[y][x][:3] + (0,)
    return px


def png(px):
    height, width = len(px), len(px[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "resources/pictures"
    # The splash: 600 x 400, the version at the top left and the status line at the bottom
    # stay on paper so that their black text reads.
    with open(folder + "/498.png", "wb") as f:
        f.write(png(picture(600, 400, 90, 250, 12)))
    # The about box: scaled to the client width, the version at the top left.
    with open(folder + "/1281.png", "wb") as f:
        f.write(png(picture(600, 320, 60, 210, 10)))


if __name__ == "__main__":
    main()
