# Prints "id x1 y1 x2 y2" for every shape of an SVG file, in 96-per-inch document units.
import sys

from svgelements import SVG, Shape

for element in SVG.parse(sys.argv[1], ppi=96.0).elements():
    if isinstance(element, Shape) and element.id:
        box = element.bbox(transformed=True)
        if box is not None:
            print(element.id, *("%.6f" % v for v in box))
