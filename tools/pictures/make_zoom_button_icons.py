#!/usr/bin/env python3
"""Draws the 16 x 16 icons of the preview zoom buttons into resources/icons: zoom to fit (837,
a frame with its corners pointing out), zoom out (838, a magnifier with a minus) and zoom in
(839, a magnifier with a plus).

Run from the checkout: python3 tools/pictures/make_zoom_button_icons.py resources/icons
Pure Python (zlib only), on the quick bar icons' shapes and writer; the outputs are checked in.
"""
from make_quick_bar_icons import INK, BLUE, rect, polygon, line, ring, write_icons

LENS = [(INK, ring(6.5, 6.5, 4.5, width=2.0)), (INK, line((9.8, 9.8), (14.5, 14.5), width=2.8))]

ICONS = {
    837: [(INK, line((1.5, 5.5), (1.5, 1.5), (5.5, 1.5), width=1.8)),
          (INK, line((10.5, 1.5), (14.5, 1.5), (14.5, 5.5), width=1.8)),
          (INK, line((14.5, 10.5), (14.5, 14.5), (10.5, 14.5), width=1.8)),
          (INK, line((5.5, 14.5), (1.5, 14.5), (1.5, 10.5), width=1.8)),
          (BLUE, rect(5, 5, 11, 11))],
    838: LENS + [(BLUE, rect(4, 5.7, 9, 7.3))],
    839: LENS + [(BLUE, rect(4, 5.7, 9, 7.3)), (BLUE, rect(5.7, 4, 7.3, 9))],
}


if __name__ == "__main__":
    write_icons(ICONS)
