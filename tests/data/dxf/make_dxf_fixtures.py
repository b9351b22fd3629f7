#!/usr/bin/python3
"""Writes the DXF fixtures of the DXF reader tests with ezdxf and, reading each back with ezdxf,
the records expected of our reader (expected.txt).

    make_dxf_fixtures.py           write the fixtures and expected.txt beside this script
    make_dxf_fixtures.py --check   read the committed fixtures with ezdxf; fail unless they give
                                   expected.txt line for line
"""
import math
import os
import sys

import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode

HERE = os.path.dirname(os.path.abspath(__file__))


def new_doc(version, units=None):
    doc = ezdxf.new(version)
    if units is None:
        doc.header.hdrvars.pop('$INSUNITS', None)
    else:
        doc.header['$INSUNITS'] = units
    return doc


def basic():
    doc = new_doc('R2000', 4)
    doc.layers.add('Cut', color=1)
    doc.layers.add('Hidden', color=5).off()
    msp = doc.modelspace()
    msp.add_line((0, 0), (25.4, 12.5), dxfattribs={'layer': 'Cut'})
    msp.add_line((1.5, -2.25, 3), (-7, 8, 0), dxfattribs={'color': 3})
    msp.add_xline((1, 2), (0.6, 0.8))
    msp.add_arc((5, 5), 2.5, 30, 120, dxfattribs={'layer': 'Cut'})
    msp.add_arc((0, 0), 1, 270, 0)
    msp.add_circle((-3, 4), 0.75, dxfattribs={'layer': 'Hidden'})
    # Kinds the reader passes over.
    msp.add_point((1, 1))
    msp.add_solid([(0, 0), (1, 0), (0, 1)])
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (4, 0), (4, 4)], is_closed=True)
    msp.add_line((9, 9), (10, 10))
    return doc


def lwpolylines():
    doc = new_doc('R2000', 1)
    msp = doc.modelspace()
    # (x, y, start width, end width, bulge)
    for bulge in (0.5, -0.5, 1, 3, -3):
        msp.add_lwpolyline([(0, 0, 0, 0, bulge), (10, 0, 0, 0, 0)], format='xyseb')
    closed = msp.add_lwpolyline([(0, 0, 0, 0, 0), (10, 0, 0, 0, 0.5), (10, 10, 0, 0, 0),
                                 (0, 10, 0, 0, -1)], format='xyseb', close=True)
    closed.dxf.flags = 1
    msp.add_lwpolyline([(0, 0), (5, 5), (10, 0)]).dxf.flags = 129
    msp.add_lwpolyline([(0, 0), (5, 5), (10, 0)]).dxf.flags = 128
    msp.add_lwpolyline([(0, 0, 0.5, 1.5, 0), (3, 4, 1.5, 0.5, 0)], format='xyseb',
                       dxfattribs={'const_width': 0.25, 'elevation': 2.5})
    return doc


def polylines():
    doc = new_doc('R2000', 5)
    msp = doc.modelspace()
    msp.add_polyline2d([(0, 0, 0.5), (10, 0, -1), (10, 10, 3), (0, 10, 0)], format='xyb',
                       close=True)
    msp.add_polyline2d([(1, 1, 0), (2, 3, 0.25), (4, 1, 0)], format='xyb')
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6.5)])
    return doc


def splines():
    doc = new_doc('R2000', 6)
    msp = doc.modelspace()
    control = [(0, 0, 0), (1, 2, 0), (3, 2, 0), (4, 0, 0)]
    clamped = msp.add_spline(dxfattribs={'degree': 3})
    clamped.control_points = control
    clamped.knots = [0, 0, 0, 0, 1, 1, 1, 1]
    unclamped = msp.add_spline(dxfattribs={'degree': 3})
    unclamped.control_points = control + [(6, 1, 0), (7, 3, 0)]
    unclamped.knots = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]
    rational = msp.add_spline()
    rational.control_points = [(0, 0, 0), (1, 1, 0), (2, 0, 0)]
    rational.knots = [0, 0, 0, 1, 1, 1]
    rational.weights = [1, math.sqrt(0.5), 1]
    rational.dxf.degree = 2
    rational.dxf.flags = 4 | 8
    # A repeated inner knot.
    inner = msp.add_spline()
    inner.control_points = [(0, 0, 0), (1, 1, 0), (2, 0, 0), (3, 1, 0), (4, 0, 0)]
    inner.knots = [0, 0, 0, 0.25, 0.25, 1, 1, 1]
    inner.dxf.degree = 2
    msp.add_spline(fit_points=[(0, 0), (2, 1), (4, -1), (6, 0)])
    return doc


def ellipses():
    doc = new_doc('R2000', 4)
    msp = doc.modelspace()
    msp.add_ellipse((0, 0), major_axis=(10, 0), ratio=0.5)
    msp.add_ellipse((5, 5), major_axis=(3, 4), ratio=0.25)
    msp.add_ellipse((1, 2), major_axis=(0, 6), ratio=0.5, start_param=0.5, end_param=2.5)
    msp.add_ellipse((0, 0), major_axis=(-2, 2), ratio=0.75, start_param=math.pi,
                    end_param=math.pi / 2)
    return doc


def blocks():
    doc = new_doc('R2010', 4)
    square = doc.blocks.new('Square', base_point=(1, 1))
    square.add_lwpolyline([(0, 0), (2, 0), (2, 2), (0, 2)], close=True)
    pair = doc.blocks.new('Pair')
    pair.add_blockref('Square', (0, 0))
    pair.add_blockref('Square', (5, 0), dxfattribs={'rotation': 90})
    pair.add_circle((2.5, 1), 0.5)
    tagged = doc.blocks.new('Tagged')
    tagged.add_line((0, 0), (1, 0))
    tagged.add_attdef('NAME', (0, 1))
    msp = doc.modelspace()
    msp.add_blockref('Square', (10, 10))
    msp.add_blockref('Square', (20, 10), dxfattribs={'xscale': 2, 'yscale': 0.5,
                                                      'rotation': 30})
    msp.add_blockref('Pair', (0, 20), dxfattribs={'xscale': -1, 'zscale': 3})
    grid = msp.add_blockref('Square', (0, 40), dxfattribs={'column_count': 3, 'row_count': 2,
                                                            'column_spacing': 4,
                                                            'row_spacing': 5.5})
    grid.dxf.rotation = 45
    ref = msp.add_blockref('Tagged', (30, 30))
    ref.add_attrib('NAME', 'first', (30, 31))
    ref.add_attrib('NOTE', 'second', (30, 32))
    msp.add_line((0, 0), (1, 1))
    return doc


def texts():
    doc = new_doc('R2010', 4)
    style = doc.dimstyles.new('Arrows')
    style.dxf.dimasz = 2.5
    doc.layers.add('Notes', color=4)
    msp = doc.modelspace()
    msp.add_text('Größe 10 € – ok', dxfattribs={'height': 2.5, 'layer': 'Notes',
                                                 'rotation': 15}).set_pos((1, 2))
    msp.add_text('Centre', dxfattribs={'height': 1, 'width': 0.8, 'oblique': 10,
                                       'style': 'Standard'}).set_pos((5, 5), (9, 5),
                                                                     align='CENTER')
    msp.add_mtext('Line one\\Psecond line {\\fArial|b1;bold} ✓',
                  dxfattribs={'char_height': 3, 'width': 40, 'attachment_point': 5,
                              'insert': (2, 3)})
    msp.add_mtext('long ' * 120 + 'end', dxfattribs={'insert': (0, -10), 'rotation': 90})
    msp.add_leader([(0, 0), (5, 5), (10, 5)], dimstyle='Arrows')
    leader = msp.add_leader([(1, 1), (2, 3)])
    leader.dxf.has_arrowhead = 0
    return doc


def texts_cp1251():
    doc = new_doc('R2000', 4)
    doc.header['$DWGCODEPAGE'] = 'ANSI_1251'
    doc.encoding = 'cp1251'  # what the code page lacks ('✓') is written as \U+2713
    doc.layers.add('Слой', color=2)
    msp = doc.modelspace()
    msp.add_text('Привет, мир ✓', dxfattribs={'layer': 'Слой', 'height': 2}).set_pos((0, 0))
    msp.add_mtext('Строка\\Pвторая', dxfattribs={'insert': (0, -5)})
    return doc


def drawing():
    doc = new_doc('R2013', 4)
    doc.layers.add('Cut', color=1)
    block = doc.blocks.new('Mark', base_point=(0.5, 0.5))
    block.add_circle((0.5, 0.5), 0.5)
    block.add_line((0, 0.5), (1, 0.5))
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0), dxfattribs={'layer': 'Cut'})
    msp.add_arc((50, 50), 25, 0, 180)
    msp.add_circle((10, 10), 5)
    msp.add_ellipse((70, 20), major_axis=(0, 10), ratio=0.3, start_param=1, end_param=4)
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (20, 0, 0, 0, -0.25), (20, 20, 0, 0, 0)],
                       format='xyseb', close=True)
    msp.add_polyline2d([(30, 30, 1), (40, 30, 0), (40, 40, 0)], format='xyb')
    spline = msp.add_spline()
    spline.control_points = [(0, 0, 0), (10, 20, 0), (30, 20, 0), (40, 0, 0)]
    spline.knots = [0, 0, 0, 0, 1, 1, 1, 1]
    spline.weights = [1, 2, 2, 1]
    spline.dxf.flags = 4
    msp.add_blockref('Mark', (60, 60), dxfattribs={'xscale': 4, 'yscale': 4, 'rotation': 45})
    msp.add_text('Tarnix ÄÖÜ', dxfattribs={'height': 5}).set_pos((0, 80))
    msp.add_mtext('Multi\\Pline', dxfattribs={'insert': (0, 90), 'char_height': 2})
    msp.add_leader([(80, 80), (90, 90)])
    return doc


def r12():
    doc = ezdxf.new('R12')
    msp = doc.modelspace()
    msp.add_polyline2d([(0, 0, 0.5), (10, 0, 0), (10, 10, 0)], format='xyb', close=True)
    msp.add_line((0, 0), (3, 4))
    msp.add_arc((1, 1), 2, 90, 180)
    return doc


# name -> (maker, binary)
FIXTURES = [
    ('basic.dxf', basic, False),
    ('lwpolylines.dxf', lwpolylines, False),
    ('polylines.dxf', polylines, False),
    ('splines.dxf', splines, False),
    ('ellipses.dxf', ellipses, False),
    ('blocks.dxf', blocks, False),
    ('texts.dxf', texts, False),
    ('texts_cp1251.dxf', texts_cp1251, False),
    ('drawing.dxf', drawing, False),
    ('drawing_binary.dxf', drawing, True),
    ('r12.dxf', r12, False),
]


def num(value):
    return repr(float(value))


def point(p):
    p = tuple(p) + (0.0,) * (3 - len(tuple(p)))
    return ','.join(num(c) for c in p[:3])


def entity_lines(e, text):
    t = e.dxftype()
    d = e.dxf
    head = [t, 'layer=' + text(d.get('layer', '0')), 'color=%d' % d.get('color', 256)]
    if t == 'LINE':
        fields = ['start=' + point(d.start), 'end=' + point(d.end)]
    elif t == 'XLINE':
        fields = ['start=' + point(d.start), 'direction=' + point(d.unit_vector)]
    elif t == 'ARC':
        fields = ['center=' + point(d.center), 'radius=' + num(d.radius),
                  'start=' + num(d.start_angle), 'end=' + num(d.end_angle)]
    elif t == 'CIRCLE':
        fields = ['center=' + point(d.center), 'radius=' + num(d.radius)]
    elif t == 'ELLIPSE':
        fields = ['center=' + point(d.center), 'major=' + point(d.major_axis),
                  'ratio=' + num(d.ratio), 'start=' + num(d.get('start_param', 0)),
                  'end=' + num(d.get('end_param', math.tau))]
    elif t == 'LWPOLYLINE':
        vertices = ';'.join(','.join(num(v) for v in p) for p in e.get_points('xyseb'))
        fields = ['flags=%d' % d.get('flags', 0), 'width=' + num(d.get('const_width', 0)),
                  'elevation=' + num(d.get('elevation', 0)), 'vertices=' + vertices]
    elif t == 'POLYLINE':
        vertices = ';'.join(point(v.dxf.location) + ',' + num(v.dxf.get('bulge', 0)) +
                            ',%d' % v.dxf.get('flags', 0) for v in e.vertices)
        fields = ['flags=%d' % d.get('flags', 0), 'vertices=' + vertices]
    elif t == 'SPLINE':
        fields = ['flags=%d' % d.get('flags', 0), 'degree=%d' % d.get('degree', 3),
                  'knots=' + ','.join(num(k) for k in e.knots),
                  'weights=' + ','.join(num(w) for w in e.weights),
                  'control=' + ';'.join(point(p) for p in e.control_points),
                  'fit=' + ';'.join(point(p) for p in e.fit_points)]
    elif t == 'INSERT':
        fields = ['name=' + d.name, 'insert=' + point(d.insert),
                  'scale=' + ','.join(num(d.get(k, 1)) for k in ('xscale', 'yscale', 'zscale')),
                  'rotation=' + num(d.get('rotation', 0)),
                  'grid=%d,%d' % (d.get('column_count', 1), d.get('row_count', 1)),
                  'spacing=' + num(d.get('column_spacing', 0)) + ',' +
                  num(d.get('row_spacing', 0))]
    elif t == 'TEXT':
        fields = ['text=' + text(d.text), 'style=' + d.get('style', ''),
                  'insert=' + point(d.insert), 'align=' + point(d.get('align_point', (0, 0, 0))),
                  'height=' + num(d.get('height', 0)), 'rotation=' + num(d.get('rotation', 0)),
                  'width=' + num(d.get('width', 1)), 'oblique=' + num(d.get('oblique', 0)),
                  'alignment=%d,%d' % (d.get('halign', 0), d.get('valign', 0))]
    elif t == 'MTEXT':
        fields = ['text=' + text(e.text), 'insert=' + point(d.insert),
                  'height=' + num(d.get('char_height', 0)), 'width=' + num(d.get('width', 0)),
                  'rotation=' + num(d.get('rotation', 0)),
                  'attachment=%d' % d.get('attachment_point', 1)]
    elif t == 'LEADER':
        fields = ['dimstyle=' + d.get('dimstyle', ''),
                  'arrow=%d' % d.get('has_arrowhead', 1), 'path=%d' % d.get('path_type', 0),
                  'vertices=' + ';'.join(point(p) for p in e.vertices)]
    else:
        return []
    return ['\t'.join(head + fields)]


def records(doc):
    # Older files carry what their code page lacks as \U+XXXX; ezdxf leaves it, we decode it.
    if doc.dxfversion < 'AC1021':
        text = decode_dxf_unicode
    else:
        def text(s):
            return s
    out = []
    for name in ('$ACADVER', '$DWGCODEPAGE', '$INSUNITS'):
        if name in doc.header:
            out.append('header\t%s\t%s' % (name, doc.header[name]))
    for layer in doc.layers:
        out.append('layer\tname=%s\tcolor=%d\tlinetype=%s\tflags=%d' % (
            text(layer.dxf.name), layer.dxf.get('color', 7), layer.dxf.get('linetype', ''),
            layer.dxf.get('flags', 0)))
    for style in doc.dimstyles:
        out.append('dimstyle\tname=%s\tarrow=%s' % (style.dxf.name,
                                                   num(style.dxf.get('dimasz', 0.18))))
    for block in doc.blocks:
        b = block.block.dxf
        out.append('block\tname=%s\tbase=%s\tflags=%d' % (
            b.name, point(b.get('base_point', (0, 0, 0))), b.get('flags', 0)))
        # The two layout blocks stay empty: their entities are in the ENTITIES section.
        if b.name.lower() not in ('*model_space', '*paper_space'):
            for e in block:
                out += entity_lines(e, text)
        out.append('endblock')
    for e in doc.modelspace():
        out += entity_lines(e, text)
    return out


def expected_text():
    lines = []
    for name, _, _ in FIXTURES:
        doc = ezdxf.readfile(os.path.join(HERE, name))
        lines += [name + '\t' + r for r in records(doc)]
    return '\n'.join(lines) + '\n'


def main():
    expected = os.path.join(HERE, 'expected.txt')
    if '--check' in sys.argv[1:]:
        with open(expected, encoding='utf-8') as f:
            if f.read() != expected_text():
                print('ezdxf reads the fixtures differently from expected.txt')
                return 1
        return 0
    for name, maker, binary in FIXTURES:
        doc = maker()
        doc.saveas(os.path.join(HERE, name), fmt='bin' if binary else 'asc')
    with open(expected, 'w', encoding='utf-8') as f:
        f.write(expected_text())
    return 0


if __name__ == '__main__':
    sys.exit(main())
