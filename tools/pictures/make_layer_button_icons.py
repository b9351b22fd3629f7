#!/usr/bin/env python3
"""Draws the icons of the layers section's buttons into resources/icons: the 24 x 24 button
faces (276 a new layer sheet, 304 a folder, 278 a bin) and the menu button's 16 x 16 marks
(288 three menu lines, 279 the same lines lit for hovering).

Run from the checkout: python3 tools/pictures/make_layer_button_icons.py resources/icons
Pure Python (zlib only), on the quick bar icons' shapes; the outputs are checked in.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_quick_bar_icons as kit  # noqa: E402

INK = kit.INK
TEAL = kit.TEAL
LIT = (250, 250, 250)
rect, polygon, line = kit.rect, kit.polygon, kit.line


def menu_lines(colour):
    return [(colour, rect(3, 4, 13, 6)), (colour, rect(3, 7, 13, 9)), (colour, rect(3, 10, 13, 12))]


ICONS = {
    276: (24, kit.page(6, 4, 18, 20) + [(TEAL, rect(13, 14, 21, 16)), (TEAL, rect(16, 11, 18, 19))]),
    304: (24, [(TEAL, polygon((3, 7), (9, 7), (11, 9), (21, 9), (21, 19), (3, 19))),
               (INK, line((3, 7), (9, 7), (11, 9), (21, 9), (21, 19), (3, 19), (3, 7), width=1.2))]),
    278: (24, [(INK, rect(6, 6, 18, 8)), (INK, rect(10, 4, 14, 6)),
               (TEAL, polygon((7, 9), (17, 9), (16, 20), (8, 20))),
               (INK, rect(10, 11, 11, 18)), (INK, rect(13, 11, 14, 18))]),
    288: (16, menu_lines(INK)),
    279: (16, menu_lines(LIT)),
}


def main(folder):
    for number, (size, layers) in ICONS.items():
        kit.SIZE = size
        with open(os.path.join(folder, "%d.png" % number), "wb") as f:
            f.write(kit.png(kit.draw(layers)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/icons")
