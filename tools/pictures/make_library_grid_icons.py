#!/usr/bin/env python3
"""Draws the 96 x 96 pictures of the library thumbnail grid into resources/icons: the tile under
every thumbnail (357, a white tile with a shadow to its lower right) and the badge over designs of
several parts (552, a green plus sign in the lower-left corner of a transparent square).

Run from the checkout: python3 tools/pictures/make_library_grid_icons.py resources/icons
Pure Python (zlib only), on the quick bar icons' shapes and writer; the outputs are checked in.
"""
from make_quick_bar_icons import GREEN, PAPER, rect, write_icons

SHADOW = (170, 170, 170)
FRAME = (200, 200, 200)
WHITE = (255, 255, 255)

ICONS = {
    357: [(SHADOW, rect(4, 4, 95, 95)), (FRAME, rect(0, 0, 92, 92)), (WHITE, rect(1, 1, 91, 91))],
    552: [(PAPER, rect(3, 69, 27, 93)), (GREEN, rect(5, 71, 25, 91)),
          (WHITE, rect(13, 74, 17, 88)), (WHITE, rect(8, 79, 22, 83))],
}


if __name__ == "__main__":
    write_icons(ICONS, size=96)
