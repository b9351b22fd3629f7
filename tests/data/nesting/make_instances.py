#!/usr/bin/env python3
"""Writes the nesting instances of this folder from fixed seeds (see README)."""
import math
import random


def convex(rng, n, size):
    angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(n))
    rx, ry = size * rng.uniform(0.5, 1.0), size * rng.uniform(0.5, 1.0)
    return [(rx * math.cos(a), ry * math.sin(a)) for a in angles]


def ell(rng, size):
    w, h = size, size * rng.uniform(0.7, 1.3)
    t = size * rng.uniform(0.25, 0.45)
    return [(0, 0), (w, 0), (w, t), (t, t), (t, h), (0, h)]


def tee(rng, size):
    w, h = size, size * rng.uniform(0.8, 1.2)
    t = size * rng.uniform(0.25, 0.4)
    a = (w - t) / 2
    return [(0, 0), (w, 0), (w, t), (a + t, t), (a + t, h), (a, h), (a, t), (0, t)]


def star(rng, points, size):
    out = []
    inner = rng.uniform(0.45, 0.7)
    for k in range(2 * points):
        r = size if k % 2 == 0 else size * inner
        a = math.pi * k / points
        out.append((r * math.cos(a), r * math.sin(a)))
    return out


def notched(rng, size, notches):
    # A garment-like panel: a rectangle with square notches cut into its top edge.
    w, h = size * 1.4, size
    d = h * 0.2
    step = w / (2 * notches + 1)
    pts = [(0, 0), (w, 0), (w, h)]
    for k in range(notches, 0, -1):
        x2 = step * 2 * k
        x1 = x2 - step
        pts += [(x2, h), (x2, h - d), (x1, h - d), (x1, h)]
    pts.append((0, h))
    return pts


def shape(rng, kind, size):
    if kind == 'convex':
        return convex(rng, rng.randint(4, 12), size / 2)
    if kind == 'ell':
        return ell(rng, size)
    if kind == 'tee':
        return tee(rng, size)
    if kind == 'star':
        return star(rng, rng.randint(4, 20), size / 2)
    return notched(rng, size, rng.randint(1, 8))


def write(name, strip, types):
    with open(name, 'w') as f:
        f.write('%g\n%d\n' % (strip, len(types)))
        for quantity, pts in types:
            f.write('%d %d\n' % (quantity, len(pts)))
            f.write(' '.join('%.3f %.3f' % p for p in pts) + '\n')


def mixed(name, seed, pieces, strip):
    rng = random.Random(seed)
    kinds = ['convex', 'ell', 'tee', 'star', 'notched']
    types = []
    left = pieces
    while left > 0:
        q = min(left, rng.randint(1, 5))
        left -= q
        types.append((q, shape(rng, kinds[len(types) % len(kinds)], rng.uniform(40, 110))))
    write(name, strip, types)


def tiling(name, seed, strip, length, cuts):
    # Guillotine cuts of a strip-width x length rectangle: a perfect packing of density 1.
    rng = random.Random(seed)
    rects = [(0, 0, length, strip)]
    while len(rects) < cuts:
        rects.sort(key=lambda r: (r[2] - r[0]) * (r[3] - r[1]))
        x1, y1, x2, y2 = rects.pop()
        if x2 - x1 >= y2 - y1:
            x = round(rng.uniform(x1 + (x2 - x1) * 0.3, x2 - (x2 - x1) * 0.3))
            rects += [(x1, y1, x, y2), (x, y1, x2, y2)]
        else:
            y = round(rng.uniform(y1 + (y2 - y1) * 0.3, y2 - (y2 - y1) * 0.3))
            rects += [(x1, y1, x2, y), (x1, y, x2, y2)]
    types = [(1, [(0, 0), (x2 - x1, 0), (x2 - x1, y2 - y1), (0, y2 - y1)])
             for x1, y1, x2, y2 in rects]
    write(name, strip, types)


mixed('mixed25.txt', 25, 25, 400)
mixed('mixed43.txt', 43, 43, 480)
mixed('mixed64.txt', 64, 64, 560)
mixed('mixed99.txt', 99, 99, 640)
tiling('tiling16.txt', 16, 400, 600, 16)
