#!/usr/bin/env python3
"""Draws the 16 x 16 icons of the Text section's buttons into resources/icons: bold and italic
(224, 225), reload fonts (243), add and remove favourite (285, 309), font file (321),
justification options (421) and the justifications centre, left, right and full (773, 774,
775, 969).

Run from the checkout: python3 tools/pictures/make_text_section_icons.py resources/icons
Pure Python (zlib only), on the quick bar icons' shapes and writer; the outputs are checked in.
"""
import math

from make_quick_bar_icons import (INK, TEAL, YELLOW, GREEN, RED, rect, polygon, line, arc, page,
                                  write_icons)


def lines(spans):
    # Text lines of a paragraph: one (left, right) span per line, from the top.
    return [(INK, rect(x0, 3 + 3 * i, x1, 5 + 3 * i)) for i, (x0, x1) in enumerate(spans)]


def star(cx, cy, outer, inner):
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + 36 * i)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return [(YELLOW, polygon(*points)), (INK, line(*points, points[0], width=0.8))]


def sign(colour, plus):
    marks = [(colour, rect(9, 12, 16, 14))]
    if plus:
        marks.append((colour, rect(11.5, 9.5, 13.5, 16)))
    return marks


ICONS = {
    # Bold: a heavy B, stem and two bowls.
    224: [(INK, rect(3, 2, 6.5, 14)), (INK, rect(3, 2, 9, 4.5)), (INK, rect(3, 7, 9, 9)),
          (INK, rect(3, 11.5, 9.5, 14)), (INK, arc(8.5, 5.5, 2.6, 270, 90, width=2.6)),
          (INK, arc(9, 10.5, 2.6, 270, 90, width=2.8))],
    # Italic: a slanted I with its serifs.
    225: [(INK, polygon((8, 2), (10.5, 2), (8, 14), (5.5, 14))), (INK, rect(6.5, 2, 13, 3.5)),
          (INK, rect(3, 12.5, 9.5, 14))],
    # Reload: a circular arrow.
    243: [(TEAL, arc(8, 8, 5, 300, 240, width=2.0)), (TEAL, polygon((9, 0.5), (14, 3.5), (9, 6.5)))],
    # Favourites: a star with a plus to add, a minus to remove.
    285: star(7, 7, 6.5, 2.8) + sign(GREEN, True),
    309: star(7, 7, 6.5, 2.8) + sign(RED, False),
    # Font file: a sheet with a large A.
    321: page(2, 1, 14, 15) + [(TEAL, line((4.5, 13), (8, 4), (11.5, 13), width=1.8)),
                               (TEAL, rect(6, 9, 10, 10.5))],
    # Justification options: justified lines with an ellipsis.
    421: lines([(1, 15), (1, 15), (1, 15)]) + [(TEAL, rect(x, 12, x + 2, 14)) for x in (3, 7, 11)],
    773: lines([(2, 14), (4, 12), (1, 15), (5, 11)]),
    774: lines([(1, 13), (1, 9), (1, 15), (1, 7)]),
    775: lines([(3, 15), (7, 15), (1, 15), (9, 15)]),
    969: lines([(1, 15), (1, 15), (1, 15), (1, 9)]),
}


if __name__ == "__main__":
    write_icons(ICONS)
