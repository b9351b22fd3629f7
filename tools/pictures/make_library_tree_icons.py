#!/usr/bin/env python3
"""Draws the 16 x 16 icons of the library window's folder trees and tree panes into
resources/icons: the closed folder (348) and open folder (349) of the tree items, and the pane's
buttons: add folder (361, a folder with a plus), delete folder (362, a trash can), add files
(363, a page with a plus) and refresh (364, a circular arrow); and the font tree's font file
(463, a page with a blue "A").

Run from the checkout: python3 tools/pictures/make_library_tree_icons.py resources/icons
Pure Python (zlib only), on the quick bar icons' shapes and writer; the outputs are checked in.
"""
from make_quick_bar_icons import INK, BLUE, GREEN, YELLOW, BROWN, RED, rect, polygon, line, \
    arc, page, write_icons

FOLDER = [(BROWN, polygon((1, 3), (6, 3), (7.5, 5), (15, 5), (15, 14), (1, 14))),
          (YELLOW, rect(2, 6, 14, 13))]
OPEN_FOLDER = [(BROWN, polygon((1, 3), (6, 3), (7.5, 5), (13, 5), (13, 7), (1, 7))),
               (BROWN, rect(1, 7, 2.5, 14)),
               (YELLOW, polygon((3, 7.5), (15.5, 7.5), (13, 14), (1, 14)))]
PLUS = [(GREEN, rect(10, 7.5, 16, 10.5)), (GREEN, rect(11.5, 6, 14.5, 12))]

ICONS = {
    348: FOLDER,
    349: OPEN_FOLDER,
    361: FOLDER + PLUS,
    362: [(INK, rect(3, 3, 13, 4.5)), (INK, rect(6.5, 1.5, 9.5, 3)),
          (INK, polygon((4, 5), (12, 5), (11, 15), (5, 15))),
          (RED, line((6.5, 7), (6.5, 13), width=1.2)), (RED, line((9.5, 7), (9.5, 13), width=1.2))],
    363: page(2, 1, 12, 15) + PLUS,
    364: [(GREEN, arc(8, 8.5, 5, 300, 230, width=2.2)),
          (GREEN, polygon((8.5, 0.5), (13, 3.5), (8.5, 6.5)))],
    463: page(2, 1, 14, 15) + [(BLUE, line((4.5, 13), (8, 4), (11.5, 13), width=1.6)),
                               (BLUE, line((6, 10), (10, 10), width=1.4))],
}


if __name__ == "__main__":
    write_icons(ICONS)
