#!/usr/bin/env python3
"""Draws the 16 x 16 icons of the import page dialog's step buttons into resources/icons:
first page (892, a bar and a left arrow), last page (893, a right arrow and a bar), next page
(894, a right arrow), previous page (895, a left arrow).

Run from the checkout: python3 tools/pictures/make_page_step_icons.py resources/icons
Pure Python (zlib only), on the quick bar icons' shapes and writer; the outputs are checked in.
"""
from make_quick_bar_icons import INK, rect, polygon, write_icons

LEFT = polygon((11, 3), (11, 13), (4, 8))
RIGHT = polygon((5, 3), (5, 13), (12, 8))

ICONS = {
    892: [(INK, rect(2, 3, 4, 13)), (INK, polygon((13, 3), (13, 13), (6, 8)))],
    893: [(INK, polygon((3, 3), (3, 13), (10, 8))), (INK, rect(12, 3, 14, 13))],
    894: [(INK, RIGHT)],
    895: [(INK, LEFT)],
}


if __name__ == "__main__":
    write_icons(ICONS)
