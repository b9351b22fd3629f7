#!/usr/bin/env python3
"""Draws the 16 x 16 icons of the Position and size section's buttons into resources/icons:
nudge arrows (239 to 242), align marks (314 to 318, 320), rotate arcs (322, 323) and flips
(286, 287).

Run from the checkout: python3 tools/pictures/make_pos_size_icons.py resources/icons
Pure Python (zlib only), on the quick bar icons' shapes and writer; the outputs are checked in.
"""
from make_quick_bar_icons import INK, TEAL, rect, polygon, line, arc, write_icons

GREY = (150, 150, 150)


def arrow(points):
    return [(TEAL, polygon(*points))]


def flipped_x(points):
    return [(16 - x, y) for x, y in points]


def swapped(points):
    return [(y, x) for x, y in points]


LEFT = [(2, 8), (8, 2), (8, 6), (14, 6), (14, 10), (8, 10), (8, 14)]


def rotate_arc(clockwise):
    # Three quarters of a circle with the head at its open end.
    if clockwise:
        head = polygon((11, 1), (15, 5), (10, 7))
        return [(TEAL, arc(8, 8, 5, 300, 210, width=2.0)), (TEAL, head)]
    head = polygon((5, 1), (1, 5), (6, 7))
    return [(TEAL, arc(8, 8, 5, 330, 240, width=2.0)), (TEAL, head)]


ICONS = {
    240: arrow(LEFT),
    241: arrow(flipped_x(LEFT)),
    242: arrow(swapped(LEFT)),
    239: arrow(swapped(flipped_x(LEFT))),
    # Align: the edge or centre line and two boxes set against it.
    316: [(INK, rect(1, 1, 3, 15)), (TEAL, rect(3, 3, 13, 7)), (TEAL, rect(3, 9, 9, 13))],
    315: [(TEAL, rect(2, 3, 14, 7)), (TEAL, rect(5, 9, 11, 13)), (INK, rect(7, 1, 9, 15))],
    320: [(INK, rect(13, 1, 15, 15)), (TEAL, rect(3, 3, 13, 7)), (TEAL, rect(7, 9, 13, 13))],
    317: [(INK, rect(1, 1, 15, 3)), (TEAL, rect(3, 3, 7, 13)), (TEAL, rect(9, 3, 13, 9))],
    318: [(TEAL, rect(3, 2, 7, 14)), (TEAL, rect(9, 5, 13, 11)), (INK, rect(1, 7, 15, 9))],
    314: [(INK, rect(1, 13, 15, 15)), (TEAL, rect(3, 3, 7, 13)), (TEAL, rect(9, 7, 13, 13))],
    322: rotate_arc(True),
    323: rotate_arc(False),
    # Flips: a shape and its grey mirror image across the axis.
    286: [(TEAL, polygon((7, 3), (7, 13), (1, 13))), (GREY, polygon((9, 3), (9, 13), (15, 13))),
          (INK, rect(7.5, 1, 8.5, 15))],
    287: [(TEAL, polygon((3, 7), (13, 7), (13, 1))), (GREY, polygon((3, 9), (13, 9), (13, 15))),
          (INK, rect(1, 7.5, 15, 8.5))],
}


if __name__ == "__main__":
    write_icons(ICONS)
