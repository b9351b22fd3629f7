#!/usr/bin/python3
"""Writes the DXF importer's own fixtures with ezdxf beside this script.

    make_import_fixtures.py

mirrored.dxf: an ARC, a CIRCLE, a bulged LWPOLYLINE and an elliptical arc seen from below
(extrusion 0, 0, -1), as mirroring CAD programs write them.
"""
import os

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def mirrored():
    doc = ezdxf.new('R2000')
    doc.header['$INSUNITS'] = 4
    msp = doc.modelspace()
    below = {'extrusion': (0, 0, -1)}
    msp.add_arc((10, 5), 4, 20, 110, dxfattribs=below)
    msp.add_circle((-3, 2), 1.5, dxfattribs=below)
    msp.add_lwpolyline([(0, 0, 0, 0, 0.4), (8, 0, 0, 0, -1.5), (8, 6, 0, 0, 0)], format='xyseb',
                       dxfattribs=below)
    msp.add_ellipse((20, 20), major_axis=(6, 2), ratio=0.5, start_param=0.3, end_param=2.5,
                    dxfattribs=below)
    return doc


def main():
    mirrored().saveas(os.path.join(HERE, 'mirrored.dxf'))


if __name__ == '__main__':
    main()
