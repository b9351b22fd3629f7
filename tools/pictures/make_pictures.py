#!/usr/bin/env python3
"""Draws the program's own pictures: the splash picture (498), the about picture (1281), the
welcome page's picture (468), the properties side bar's tab pictures (753 to 760, 879, 935),
the nine pictures of the blade jog pad (451 to 459) and the panel headers' float/dock marks
(icons 956, 957).

Run from the checkout: python3 tools/pictures/make_pictures.py resources/pictures resources/icons
Pure Python (zlib only) so that it runs anywhere; the outputs are checked in.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_quick_bar_icons import png  # noqa: E402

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


TAB_W, TAB_H = 32, 32
INK = (40, 52, 64)


def blank(width, height):
    return [[(0, 0, 0, 0) for _ in range(width)] for _ in range(height)]


def fill(px, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(px), y1)):
        for x in range(max(0, x0), min(len(px[0]), x1)):
            px[y][x] = colour + (255,)


def frame(px, x0, y0, x1, y1, colour):
    fill(px, x0, y0, x1, y0 + 1, colour)
    fill(px, x0, y1 - 1, x1, y1, colour)
    fill(px, x0, y0, x0 + 1, y1, colour)
    fill(px, x1 - 1, y0, x1, y1, colour)


def disc(px, cx, cy, r, colour, inner=-1.0):
    for y in range(len(px)):
        for x in range(len(px[0])):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if inner < d <= r:
                px[y][x] = colour + (255,)


def active_tab():
    # The shown tab: a light plate with a darker rim, wider than any strip so it reaches the edge.
    px = blank(64, TAB_H)
    for y in range(TAB_H):
        colour = mix((250, 250, 246), (214, 226, 230), y / (TAB_H - 1))
        for x in range(64):
            px[y][x] = colour + (255,)
    frame(px, 0, 0, 64, TAB_H, (120, 140, 150))
    return px


def tab_icon(kind, marked=False):
    px = blank(TAB_W, TAB_H)
    if kind == "info":
        disc(px, 16, 16, 11, TEAL)
        fill(px, 15, 9, 18, 12, WHITE)
        fill(px, 15, 14, 18, 24, WHITE)
    elif kind == "document":
        fill(px, 8, 5, 24, 28, WHITE)
        frame(px, 8, 5, 24, 28, INK)
        fill(px, 19, 5, 24, 10, (200, 200, 200))
        if marked:
            for y in (13, 17, 21):
                fill(px, 11, y, 21, y + 1, TEAL)
            disc(px, 24, 24, 5, CUT)
    elif kind == "position":
        frame(px, 9, 9, 23, 23, INK)
        fill(px, 15, 3, 17, 29, CUT)
        fill(px, 3, 15, 29, 17, CUT)
    elif kind == "fill":
        fill(px, 7, 7, 25, 25, TEAL)
        frame(px, 7, 7, 25, 25, DEEP)
        frame(px, 8, 8, 24, 24, DEEP)
    elif kind == "style":
        for row, dash in ((9, 16), (16, 6), (23, 3)):
            for x in range(5, 27):
                if (x - 5) // dash % 2 == 0 or dash == 16:
                    fill(px, x, row, x + 1, row + 2, INK)
    elif kind == "text":
        for row, line in enumerate(LETTERS["T"]):
            for col, bit in enumerate(line):
                if bit == "#":
                    fill(px, 6 + col * 4, 2 + row * 4, 10 + col * 4, 6 + row * 4, DEEP)
    elif kind == "layers":
        for top, colour in ((6, TEAL), (12, DEEP), (18, CUT)):
            for dy in range(8):
                half = 12 - abs(dy - 4) * 3
                fill(px, 16 - half, top + dy, 16 + half, top + dy + 1, colour)
    elif kind == "hints":
        disc(px, 16, 13, 8, (250, 200, 60))
        fill(px, 13, 21, 19, 27, INK)
    return px


# The blade jog pad: 160 x 160, a disc with four arrows and a centre button; outside the disc
# and, in the overlays, everywhere but their own part is fully transparent (the hit test).
PAD = 160
PAD_RING = (200, 198, 184)
PAD_EDGE = (120, 118, 104)
PAD_ARROW = (70, 90, 110)
PAD_PRESSED = (232, 93, 58)
PAD_CENTRE = (236, 234, 224)


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


PAD_ARROWS = {
    "up": ((80, 10), (50, 46), (110, 46)),
    "down": ((80, 150), (50, 114), (110, 114)),
    "left": ((10, 80), (46, 50), (46, 110)),
    "right": ((150, 80), (114, 50), (114, 110)),
}
PAD_CENTRE_RADIUS = 24


def pad_part(x, y):
    """The part of the pad under a pixel centre: 'centre', an arrow's name, 'disc' or None."""
    d = math.hypot(x + 0.5 - PAD / 2, y + 0.5 - PAD / 2)
    if d > PAD / 2 - 2:
        return None
    if d <= PAD_CENTRE_RADIUS:
        return "centre"
    for name, tri in PAD_ARROWS.items():
        if inside_triangle(x + 0.5, y + 0.5, *tri):
            return name
    return "disc"


def centre_mark(x, y, kind):
    """Whether the centre's symbol covers the pixel: scissors (two rings and blades) or a cross-hair."""
    cx, cy = x + 0.5 - PAD / 2, y + 0.5 - PAD / 2
    if kind == "target":
        ring = abs(math.hypot(cx, cy) - 13) < 1.5
        return ring or (abs(cx) < 1.2 and abs(cy) < 20) or (abs(cy) < 1.2 and abs(cx) < 20)
    if kind == "scissors":
        rings = abs(math.hypot(cx + 7, cy - 9) - 5) < 1.4 or abs(math.hypot(cx - 7, cy - 9) - 5) < 1.4
        blades = abs(cx - (cy + 4) * 0.5) < 1.4 and -16 < cy < 5
        blades = blades or (abs(cx + (cy + 4) * 0.5) < 1.4 and -16 < cy < 5)
        return rings or blades
    return False


def pad_picture(centre_kind=None, only=None):
    px = [[(0, 0, 0, 0)] * PAD for _ in range(PAD)]
    for y in range(PAD):
        for x in range(PAD):
            part = pad_part(x, y)
            if part is None or (only is not None and part != only):
                continue
            if only is not None:
                colour = PAD_PRESSED
                if part == "centre" and centre_mark(x, y, centre_kind):
                    colour = WHITE
            elif part == "centre":
                colour = PAD_ARROW if centre_mark(x, y, centre_kind) else PAD_CENTRE
                if abs(math.hypot(x + 0.5 - PAD / 2, y + 0.5 - PAD / 2) - PAD_CENTRE_RADIUS) < 1:
                    colour = PAD_EDGE
            elif part == "disc":
                colour = PAD_EDGE if math.hypot(x + 0.5 - PAD / 2, y + 0.5 - PAD / 2) > PAD / 2 - 4 else PAD_RING
            else:
                colour = PAD_ARROW
            px[y][x] = colour + (255,)
    return px


def pad_pictures(folder):
    pictures = {
        451: pad_picture(),
        452: pad_picture("scissors"),
        456: pad_picture("target"),
        453: pad_picture("scissors", "centre"),
        457: pad_picture("target", "centre"),
        459: pad_picture(only="up"),
        454: pad_picture(only="down"),
        455: pad_picture(only="left"),
        458: pad_picture(only="right"),
    }
    for number, px in pictures.items():
        with open("%s/%d.png" % (folder, number), "wb") as f:
            f.write(png(px))


def header_mark(floating):
    # The group header's float/dock mark, 16 x 16: a window with its title bar; floating, a second
    # window lifted off it to the upper right.
    px = blank(16, 16)
    if floating:
        frame(px, 1, 5, 11, 15, INK)
        fill(px, 6, 1, 15, 10, WHITE)
        frame(px, 5, 0, 16, 11, DEEP)
        fill(px, 6, 1, 15, 3, TEAL)
    else:
        fill(px, 2, 2, 14, 14, WHITE)
        frame(px, 1, 1, 15, 15, DEEP)
        fill(px, 2, 2, 14, 5, TEAL)
        fill(px, 4, 9, 12, 11, INK)
    return px


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "resources/pictures"
    icons_folder = sys.argv[2] if len(sys.argv) > 2 else "resources/icons"
    # The splash: 600 x 400, the version at the top left and the status line at the bottom
    # stay on paper so that their black text reads.
    with open(folder + "/498.png", "wb") as f:
        f.write(png(picture(600, 400, 90, 250, 12)))
    # The about box: scaled to the client width, the version at the top left.
    with open(folder + "/1281.png", "wb") as f:
        f.write(png(picture(600, 320, 60, 210, 10)))
    # The welcome page's picture, 41 x 38 dialog units at the usual font.
    with open(folder + "/468.png", "wb") as f:
        f.write(png(picture(82, 76, 20, 56, 2)))
    # The side bar: the shown tab's plate and one icon per section.
    with open(folder + "/758.png", "wb") as f:
        f.write(png(active_tab()))
    icons = {935: ("info", False), 754: ("document", False), 879: ("document", True),
             757: ("position", False), 753: ("fill", False), 759: ("style", False),
             760: ("text", False), 756: ("layers", False), 755: ("hints", False)}
    for number, (kind, marked) in icons.items():
        with open(folder + "/%d.png" % number, "wb") as f:
            f.write(png(tab_icon(kind, marked)))
    pad_pictures(folder)
    # The panel view's header marks: 956 docked, 957 floating.
    for number, floating in ((956, False), (957, True)):
        with open(icons_folder + "/%d.png" % number, "wb") as f:
            f.write(png(header_mark(floating)))


if __name__ == "__main__":
    main()
