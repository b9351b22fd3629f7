#!/usr/bin/python3
"""Prints what ezdxf draws for a DXF fixture, as the reference of the DXF importer tests.

    ezdxf_paths.py FILE

First line: the $INSUNITS code (1, the importer's inches, when absent). Then one line per drawn polyline: its x y pairs
in drawing units, from path.make_path(entity).flattening(0.01) (splines: BSpline points), with inserts expanded through
multi_insert() and virtual_entities(). LEADERs are their vertices; XLINEs run from the base point
one direction vector on (the importer's rule: ezdxf draws no infinite lines). Entities the
importer leaves out (texts, hatches, points, solids, meshes, splines given by fit points only)
are left out here too.
"""
import sys

import ezdxf
from ezdxf import path

DRAWN = {'LINE', 'ARC', 'CIRCLE', 'ELLIPSE', 'LWPOLYLINE', 'POLYLINE', 'SPLINE'}


def walk(entities, depth=0):
    for e in entities:
        kind = e.dxftype()
        if kind == 'INSERT':
            if depth < 16:
                for cell in e.multi_insert():
                    yield from walk(cell.virtual_entities(), depth + 1)
        elif kind == 'LEADER':
            yield [(v[0], v[1]) for v in e.vertices]
        elif kind == 'XLINE':
            b, d = e.dxf.start, e.dxf.unit_vector
            yield [(b.x, b.y), (b.x + d.x, b.y + d.y)]
        elif kind in DRAWN:
            if kind == 'POLYLINE' and (e.is_poly_face_mesh or e.is_polygon_mesh):
                continue
            if kind == 'SPLINE' and e.dxf.n_control_points == 0:
                continue
            if kind == 'SPLINE':
                yield spline_points(e)
            else:
                yield [(v.x, v.y) for v in path.make_path(e).flattening(0.01)]


def spline_points(e):
    """make_path() runs an unclamped spline outside its parameter range; ezdxf's BSpline
    evaluates it right: 64 points per knot span of the range."""
    tool = e.construction_tool()
    knots = list(tool.knots())
    p, n = tool.degree, tool.count
    points = []
    for k in range(p, n):
        a, b = knots[k], knots[k + 1]
        if a < b:
            points += [tool.point(a + (b - a) * i / 64) for i in range(64)]
    points.append(tool.point(knots[n]))
    return [(v.x, v.y) for v in points]


def main():
    doc = ezdxf.readfile(sys.argv[1])
    print(doc.header.get('$INSUNITS', 1))
    for points in walk(doc.modelspace()):
        print(' '.join('%r %r' % p for p in points))


if __name__ == '__main__':
    main()
