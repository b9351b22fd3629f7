#!/usr/bin/env python3
"""Draws the 16 x 16 icons of the tool options bar's buttons into resources/icons: the zoom
section's zoom in, zoom out, fit to window and zoom to selection (782 to 785) and the node
joins of the node-edit and pen sections: corner, cusp, smooth, symmetric (786 to 789).

Run from the checkout: python3 tools/pictures/make_tool_option_icons.py resources/icons
Pure Python (zlib only), on the quick bar icons' shapes and writer; the outputs are checked in.
"""
from make_quick_bar_icons import INK, TEAL, rect, polygon, line, ring, disc, arc, write_icons

GREY = (150, 150, 150)


def lens(mark):
    # A magnifier: glass, handle and the mark inside the glass.
    return [(INK, ring(6.5, 6.5, 4.5, width=1.6)), (INK, line((10, 10), (14.5, 14.5), width=2.4))] + mark


PLUS = [(TEAL, rect(4, 6, 9, 7)), (TEAL, rect(6, 4, 7, 9))]
MINUS = [(TEAL, rect(4, 6, 9, 7))]


def node(x, y):
    return [(INK, rect(x - 2, y - 2, x + 2, y + 2))]


def handle(x0, y0, x1, y1):
    return [(GREY, line((x0, y0), (x1, y1), width=1.0)), (GREY, disc(x1, y1, 1.3))]


ICONS = {
    782: lens(PLUS),
    783: lens(MINUS),
    784: [(INK, rect(1, 1, 15, 2)), (INK, rect(1, 14, 15, 15)), (INK, rect(1, 1, 2, 15)),
          (INK, rect(14, 1, 15, 15)), (TEAL, rect(5, 5, 11, 11))],
    785: lens([(TEAL, rect(4, 4, 9, 9))]),
    # Corner: two straight sides meeting at the node.
    786: [(TEAL, line((2, 14), (8, 4), (14, 14), width=1.6))] + node(8, 4),
    # Cusp: two curves meeting in a point, handles at an angle.
    787: [(TEAL, arc(2, 14, 8, 270, 360, width=1.6)), (TEAL, arc(14, 14, 8, 180, 270, width=1.6))]
    + handle(8, 8, 3, 3) + handle(8, 8, 13, 3) + node(8, 8),
    # Smooth: one curve through the node, its handles on one line, unequal.
    788: [(TEAL, arc(8, 14, 6, 180, 360, width=1.6))] + handle(8, 8, 1, 8) + handle(8, 8, 12, 8)
    + node(8, 8),
    # Symmetric: as smooth, handles of equal length.
    789: [(TEAL, arc(8, 14, 6, 180, 360, width=1.6))] + handle(8, 8, 2, 8) + handle(8, 8, 14, 8)
    + node(8, 8),
}


if __name__ == "__main__":
    write_icons(ICONS)
