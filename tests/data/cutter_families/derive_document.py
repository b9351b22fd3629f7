#!/usr/bin/env python3
"""Derives the document streams (document_*.plt) from the rules written out in DERIVATION.md.

Written from those rules alone, so that the streams check the program rather than repeat it:
the cut order is taken as derived by hand in DERIVATION.md section 7, and this script only does
the arithmetic of sections 8 to 10 (start selection, overcut, blade offset, swivel arcs,
rounding and the writing rules). Run it to print the four streams, or with a folder to write them.
"""
import math
import sys

OFFSET = 12.0   # blade offset of the model's default tool data, device units
OVERCUT = 40.0  # overcut, device units


def direction(a, b):
    """Degrees in [0, 360) from a to b."""
    deg = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
    while deg < 0:
        deg += 360
    return deg


def atan_deg(a, b):
    """Degrees in (-180, 180] from a to b."""
    return math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))


def unit(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    if length == 0:
        return (0.0, 0.0)
    return (dx / length, dy / length)


def select_start(points, blade):
    """A closed path starts where the blade has to turn least."""
    n = len(points)
    dev = [abs(direction(points[k], points[k + 1]) - blade) for k in range(n - 1)]
    if dev[0] < 5:
        return points
    best, best_dev = None, dev[0]
    for k in range(1, n - 1):
        if dev[k] < 5:
            best = k
            break
        if dev[k] < best_dev:
            best, best_dev = k, dev[k]
    if best is None:
        return points
    return points[best:] + points[1:best] + [points[best]]


def add_overcut(points):
    left = OVERCUT
    added = []
    for k in range(len(points) - 1):
        a, b = points[k], points[k + 1]
        length = math.dist(a, b)
        before = left
        left -= length
        if left < 0:
            u = unit(a, b)
            added.append((a[0] + before * u[0], a[1] + before * u[1]))
            break
        added.append(b)
        if left == 0:
            break
    return points + added


def swivel(P, B, S, r):
    a0 = atan_deg(P, B)
    a1 = atan_deg(P, S)
    d = a1 - a0
    if d > 180 or d < -180:
        d = d - 360 if d > 180 else d + 360
        while a0 < 0:
            a0 += 360
        while a1 < 0:
            a1 += 360
    out = []
    a = a0
    last = None
    if d <= 0:
        while a > a1:
            out.append(a)
            last = a
            a -= 22
    else:
        while a < a1:
            out.append(a)
            last = a
            a += 22
    if last != a1:
        out.append(a1)
    pts = [(P[0] + r * math.cos(math.radians(x)), P[1] + r * math.sin(math.radians(x))) for x in out]
    pts.append(S)
    return pts


def offset_path(I):
    d = OFFSET
    u = unit(I[0], I[1])
    out = [(I[0][0] + d * u[0], I[0][1] + d * u[1]), (I[1][0] + d * u[0], I[1][1] + d * u[1])]
    prev_seg = (out[0], out[1])
    P = I[1]
    for Q in I[2:]:
        turn = atan_deg(P, Q) - atan_deg(prev_seg[0], prev_seg[1])
        if abs(turn) <= 25:
            e = d + (4 if math.dist(P, Q) < 10 else 0)
            u = unit(P, Q)
            C = (Q[0] + e * u[0], Q[1] + e * u[1])
            out.append(C)
            prev_seg = (P, C)
        else:
            B = out[-1]
            r = math.dist(P, B)
            u = unit(P, Q)
            S = (P[0] + r * u[0], P[1] + r * u[1])
            out.extend(swivel(P, B, S, r))
            T = (Q[0] + r * u[0], Q[1] + r * u[1])
            out.append(T)
            prev_seg = (S, T)
        P = Q
    return out


def round_half_away(v):
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def device(r, x, y):
    """Inches on the unrotated 12 inch mat to device units: x mirrored, y as it is."""
    return (12 * r - x * r, y * r)


# Paths in cut order (DERIVATION.md section 7), each as drawn, in inches.
SQUARE_B = [(4.5, 1.5), (5.5, 1.5), (5.5, 2.5), (4.5, 2.5), (4.5, 1.5)]
SQUARE_A = [(4, 1), (5, 1), (5, 2), (4, 2), (4, 1)]
COUNTER = [(1.5, 1.5), (1.5, 2.5), (2.5, 2.5), (2.5, 1.5), (1.5, 1.5)]
OUTER = [(3, 1), (3, 3), (1, 3), (1, 1), (3, 1)]
ORDER = [SQUARE_B, SQUARE_A, COUNTER, OUTER]


def cut_moves(r):
    """(up or down, x, y) as written, for every path in order."""
    blade = 90.0
    written = []
    for path in ORDER:
        I = [device(r, x, y) for x, y in path]
        I = select_start(I, blade)
        I = add_overcut(I)
        O = offset_path(I)
        start_dir = direction(O[0], O[1])
        assert abs(blade - start_dir) <= 30, "a lead-in arc would be needed"
        blade = direction(O[-2], O[-1])
        last_down = None
        for k, p in enumerate(O):
            x, y = round_half_away(p[0]), round_half_away(p[1])
            if k == 0:
                written.append(("U", x, y))
                last_down = None
                continue
            if last_down is not None and abs(x - last_down[0]) <= 1 and abs(y - last_down[1]) <= 1:
                continue
            written.append(("D", x, y))
            last_down = (x, y)
    return written


DIALECTS = {
    # name: (r, start, tool, up, down, after cut, page end)
    "document_zorvel_dmpl.plt": (1000, ";:H A L0 ECN U ", "SP1;", " U%d,%d;", "D%d,%d;", " U0,0;", " U F @ "),
    "document_zorvel_hpgl.plt": (1000, "IN;PA;SP1;", "SP1;", "PU%d,%d;", "PD%d,%d;", "PU0,0;", "!PG;@;@"),
    "document_zorvel_tablebed.plt": (1016, "IN;PA;SP1;", "SP1;", "PU%d,%d;", "PD%d,%d;", "PU0,0;", "!PG;"),
    "document_pelvor4.plt": (1016, "IN;", "", "PU%d,%d;", "PD%d,%d;", "PU0,0;", "PG;"),
}


def stream(name):
    r, start, tool, up, down, after, end = DIALECTS[name]
    text = start + tool
    for kind, x, y in cut_moves(r):
        text += (up if kind == "U" else down) % (x, y)
    return text + after + end


if __name__ == "__main__":
    for name in DIALECTS:
        if len(sys.argv) > 1:
            with open(sys.argv[1] + "/" + name, "w", newline="") as f:
                f.write(stream(name))
        else:
            print(name)
            print(stream(name))
