#!/usr/bin/env python3
"""Draws the 16 x 16 icons of the Fill and stroke section's cap and join buttons into
resources/icons: end caps butt (767), round (768), square (769); joins bevel (770), miter (771),
round (772). A thick teal stroke shows the shape; a thin ink line marks where the path ends.

Run from the checkout: python3 tools/pictures/make_fill_stroke_icons.py resources/icons
Pure Python (zlib only), on the quick bar icons' shapes and writer; the outputs are checked in.
"""
import math

from make_quick_bar_icons import INK, TEAL, rect, polygon, disc, write_icons

# The path ends at x = 10 on the middle row; the stroke is 8 pixels thick.
END = [(INK, rect(9.5, 2, 10.5, 14)), (INK, rect(1, 7.5, 10, 8.5))]
# Joins: a path coming down the left and turning right along the bottom, drawn thick in teal
# with the path itself in ink.
PATH = [(INK, rect(6, 1, 7, 11)), (INK, rect(6, 10, 15, 11))]


def corner(outline):
    return [(TEAL, polygon(*outline))] + PATH


# The outer corner rounded about the path's corner point.
ROUND = [(9 - 7 * math.sin(math.radians(a)), 8 + 7 * math.cos(math.radians(a)))
         for a in range(0, 91, 10)]


ICONS = {
    767: [(TEAL, rect(1, 4, 10, 12))] + END,
    768: [(TEAL, rect(1, 4, 10, 12)), (TEAL, disc(10, 8, 4))] + END,
    769: [(TEAL, rect(1, 4, 14, 12))] + END,
    770: corner([(2, 1), (11, 1), (11, 6), (15, 6), (15, 15), (9, 15), (2, 8)]),
    771: corner([(2, 1), (11, 1), (11, 6), (15, 6), (15, 15), (2, 15)]),
    772: corner([(2, 1), (11, 1), (11, 6), (15, 6), (15, 15)] + ROUND),
}


if __name__ == "__main__":
    write_icons(ICONS)
