#!/usr/bin/env python3
"""Draws the icons of the layers section's buttons into resources/icons: the 24 x 24 button
faces (276 a new layer sheet, 304 a folder, 278 a bin) and the menu button's 16 x 16 marks
(288 three menu lines, 279 the same lines lit for hovering).

Run from the checkout: python3 tools/pictures/make_layer_button_icons.py resources/icons
Pure Python (zlib only), on the quick bar icons' shapes and writer; the outputs are checked in.
"""
from make_quick_bar_icons import INK, TEAL, rect, polygon, line, page, write_icons

LIT = (250, 250, 250)


def menu_lines(colour):
    return [(colour, rect(3, 4, 13, 6)), (colour, rect(3, 7, 13, 9)), (colour, rect(3, 10, 13, 12))]


# The button faces, 24 x 24.
FACES = {
    276: page(6, 4, 18, 20) + [(TEAL, rect(13, 14, 21, 16)), (TEAL, rect(16, 11, 18, 19))],
    304: [(TEAL, polygon((3, 7), (9, 7), (11, 9), (21, 9), (21, 19), (3, 19))),
          (INK, line((3, 7), (9, 7), (11, 9), (21, 9), (21, 19), (3, 19), (3, 7), width=1.2))],
    278: [(INK, rect(6, 6, 18, 8)), (INK, rect(10, 4, 14, 6)),
          (TEAL, polygon((7, 9), (17, 9), (16, 20), (8, 20))),
          (INK, rect(10, 11, 11, 18)), (INK, rect(13, 11, 14, 18))],
}
# The menu button's marks, 16 x 16.
MARKS = {
    288: menu_lines(INK),
    279: menu_lines(LIT),
}


if __name__ == "__main__":
    write_icons(FACES, size=24)
    write_icons(MARKS)
