#!/usr/bin/env python3
"""Draws the 16 x 16 icons of the library window's thumbnail panes into resources/icons: search
(448, a magnifying glass), list form (449, rows of lines) and grid form (450, a grid of squares).

Run from the checkout: python3 tools/pictures/make_library_pane_icons.py resources/icons
Pure Python (zlib only), on the quick bar icons' shapes and writer; the outputs are checked in.
"""
from make_quick_bar_icons import INK, TEAL, rect, ring, line, write_icons

ICONS = {
    448: [(INK, ring(6.5, 6.5, 4.5, width=2.0)), (INK, line((9.8, 9.8), (14.5, 14.5), width=2.6))],
    449: [(TEAL, rect(1.5, 2.5, 4, 5)), (INK, rect(5.5, 3, 14.5, 4.5)),
          (TEAL, rect(1.5, 6.75, 4, 9.25)), (INK, rect(5.5, 7.25, 14.5, 8.75)),
          (TEAL, rect(1.5, 11, 4, 13.5)), (INK, rect(5.5, 11.5, 14.5, 13))],
    450: [(INK, rect(1.5, 1.5, 7, 7)), (INK, rect(9, 1.5, 14.5, 7)),
          (INK, rect(1.5, 9, 7, 14.5)), (TEAL, rect(9, 9, 14.5, 14.5))],
}


if __name__ == "__main__":
    write_icons(ICONS)
