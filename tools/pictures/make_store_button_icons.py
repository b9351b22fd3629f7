#!/usr/bin/env python3
"""Draws the 16 x 16 icons of the store window's page buttons into resources/icons: home (406,
a house), back (407, a left arrow), forward (408, a right arrow) and refresh (605, a circling
arrow).

Run from the checkout: python3 tools/pictures/make_store_button_icons.py resources/icons
Pure Python (zlib only), on the quick bar icons' shapes and writer; the outputs are checked in.
"""
from make_quick_bar_icons import INK, TEAL, rect, polygon, arc, write_icons

ICONS = {
    406: [(INK, polygon((8, 1.5), (15, 8), (1, 8))), (INK, rect(3, 7.5, 13, 14.5)),
          (TEAL, rect(6.5, 10, 9.5, 14.5))],
    407: [(INK, polygon((1.5, 8), (8, 2), (8, 5.5), (14.5, 5.5), (14.5, 10.5), (8, 10.5),
                        (8, 14)))],
    408: [(INK, polygon((14.5, 8), (8, 2), (8, 5.5), (1.5, 5.5), (1.5, 10.5), (8, 10.5),
                        (8, 14)))],
    605: [(INK, arc(8, 8, 5, 300, 240, width=2.2)), (INK, polygon((9.5, 0.5), (14.5, 3.5),
                                                                  (9, 6.5)))],
}


if __name__ == "__main__":
    write_icons(ICONS)
