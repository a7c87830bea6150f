#!/usr/bin/env python3
"""Writes the shipped template XML files of data/templates/ and their pictures.

The geometry is worked out here in millimetres of the printable area and written as per cent of it, so
that shared edges of neighbouring pieces meet exactly. Run it from anywhere:
    python3 tools/templategen/templategen.py
The files it writes are committed; run it again after a change here.
"""

import math
import os
import random

from bitmaps import write_pictures

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "data", "templates")

A4 = (210.0, 297.0)
SQRT3 = math.sqrt(3.0)

# Slot margins in page units (pixels of the screen page at zoom 1).
EDGE_MARGINS = dict(left=4, top=2, right=4, bottom=4)
# On a triangle's side the expression's box stands in the wedge between the side and the lines from its
# ends to the centre, so the three expressions of a piece never meet. A side margin costs a box of
# aspect w/h a height of margin * h/w, which starved tall fractions; a top margin costs every box the
# same. These keep every box at least as far from those lines (about 3.7) and from the side (4) as the
# edge margins did at their closest.
TRIANGLE_MARGINS = dict(left=2, top=3.2, right=2, bottom=4)
BOX_MARGINS = dict(left=6, top=6, right=6, bottom=6)


def num(v):
    text = "%.6f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


class Page:
    """One page of an output view; shapes and slots in millimetres."""

    def __init__(self, pid, name, size):
        self.pid = pid
        self.name = name
        self.size = size
        self.items = []
        self.count = 0

    def pct(self, p):
        return (100.0 * p[0] / self.size[0], 100.0 * p[1] / self.size[1])

    def new_id(self, prefix):
        self.count += 1
        return "%s%d" % (prefix, self.count)

    def shape(self, kind, p, q, **attrs):
        oid = self.new_id({"equilateral triangle": "t", "rectangle": "r", "line": "l", "circle": "c"}[kind])
        a, b = self.pct(p), self.pct(q)
        fields = dict(id=oid, type=kind, left=num(a[0]), top=num(a[1]), right=num(b[0]), bottom=num(b[1]))
        fields.update(attrs)
        self.items.append(("object", fields, None))
        return oid

    def bound_slot(self, src, bound, margins=EDGE_MARGINS):
        fields = dict(id=self.new_id("s"), type="slot", src=src, bound=bound, left="inscribed",
                      top="inscribed", right="inscribed", bottom="inscribed")
        fields.update(("%s-margin" % k, num(v)) for k, v in margins.items())
        self.items.append(("object", fields, None))

    def edge_slot(self, src, p, q, bound_as, margins=EDGE_MARGINS):
        a, b = self.pct(p), self.pct(q)
        fields = {"id": self.new_id("s"), "type": "slot", "src": src, "bound-as": bound_as,
                  "left": num(a[0]), "top": num(a[1]), "right": num(b[0]), "bottom": num(b[1])}
        fields.update(("%s-margin" % k, num(v)) for k, v in margins.items())
        self.items.append(("object", fields, None))

    def box_slot(self, src, p, q, margins=BOX_MARGINS):
        a, b = self.pct(p), self.pct(q)
        fields = dict(id=self.new_id("s"), type="slot", src=src, left=num(a[0]), top=num(a[1]),
                      right=num(b[0]), bottom=num(b[1]))
        fields.update(("%s-margin" % k, num(v)) for k, v in margins.items())
        self.items.append(("object", fields, None))

    def ring(self, centre, radius, cut, start, count, **attrs):
        oid = self.new_id("c")
        w, h = self.size
        fields = dict(id=oid, type="circle", left=num(100 * (centre[0] - radius) / w),
                      top=num(100 * (centre[1] - radius) / h), right=num(100 * (centre[0] + radius) / w),
                      bottom=num(100 * (centre[1] + radius) / h), cut=num(cut))
        fields.update(attrs)
        segment = {"start-angle": num(start), "segment-angle": num(360.0 / count), "number": str(count)}
        self.items.append(("object", fields, segment))
        return oid

    def xml(self, indent):
        pad = " " * indent
        lines = ['%s<page id="%s" name="%s">' % (pad, self.pid, esc(self.name))]
        for _, fields, segment in self.items:
            attrs = " ".join('%s="%s"' % (k, esc(str(v))) for k, v in fields.items())
            if segment:
                seg = " ".join('%s="%s"' % (k, v) for k, v in segment.items())
                lines.append('%s  <object %s>' % (pad, attrs))
                lines.append('%s    <segment %s/>' % (pad, seg))
                lines.append('%s  </object>' % pad)
            else:
                lines.append('%s  <object %s/>' % (pad, attrs))
        lines.append("%s</page>" % pad)
        return lines


class Template:
    def __init__(self, tid, name, group, tip, picture, landscape, pairs, cell_names=("Question", "Answer")):
        self.tid = tid
        self.name = name
        self.group = group
        self.tip = tip
        self.picture = picture
        self.landscape = landscape
        self.pairs = pairs
        self.cell_names = cell_names
        self.views = []
        self.visible = True
        self.size = (A4[1], A4[0]) if landscape else A4

    def cell(self, pair, position):
        return "edit.o%d.%s" % (pair + 1, "ab"[position])

    def view(self, vid, name, max_scale, pages):
        self.views.append((vid, name, max_scale, pages))

    def xml(self):
        root = {
            "id": self.tid, "group": self.group, "name": self.name, "tip": self.tip,
            "size": "A4", "orientation": "landscape" if self.landscape else "portrait",
            "left-margin": "10", "top-margin": "10", "right-margin": "10", "bottom-margin": "10",
            "image": "images\\%s-views.bmp" % self.picture, "image-title": "images\\%s.bmp" % self.picture,
            "image-group": "images\\group-%s.bmp" % group_picture(self.group),
        }
        if not self.visible:
            root["visible"] = "no"
        lines = ['<?xml version="1.0"?>',
                 "<template %s>" % " ".join('%s="%s"' % (k, esc(v)) for k, v in root.items())]
        lines.append('  <view id="edit" type="edit" name="Expressions">')
        for k in range(self.pairs):
            lines.append('    <option id="o%d" name="Pair %d">' % (k + 1, k + 1))
            for pos in range(2):
                lines.append('      <page id="%s" name="%s %d"/>' % ("ab"[pos], self.cell_names[pos], k + 1))
            lines.append("    </option>")
        lines.append("  </view>")
        for vid, name, max_scale, pages in self.views:
            lines.append('  <view id="%s" name="%s" max-scale="%s">' % (vid, esc(name), num(max_scale)))
            for page in pages:
                lines += page.xml(4)
            lines.append("  </view>")
        lines.append("</template>")
        return "\r\n".join(lines) + "\r\n"


GROUPS = {"Triangle puzzles": "triangles", "Squares and cards": "cards", "Sheets and rings": "sheets"}


def group_picture(group):
    return GROUPS.get(group, "library")


# ---- Triangle dissections -----------------------------------------------------------------------

def lattice_point(origin, side, i, j):
    """Lattice point i along the base, j rows up, in millimetres (page y grows downwards)."""
    return (origin[0] + side * (i + j / 2.0), origin[1] - side * SQRT3 / 2.0 * j)


def inside(poly, p, eps=1e-6):
    n = len(poly)
    sign = 0
    for k in range(n):
        a, b = poly[k], poly[(k + 1) % n]
        cross = (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])
        if abs(cross) < eps:
            continue
        s = 1 if cross > 0 else -1
        if sign == 0:
            sign = s
        elif s != sign:
            return False
    return True


def key(p):
    return (round(p[0], 4), round(p[1], 4))


def triangle_pieces(origin, side, region, span=12):
    """Every lattice triangle whose centre lies in the region, as (A, B, apex) walked with the inside on
    the left as seen on the page."""
    pieces = []
    for j in range(-span, span):
        for i in range(-span, span):
            p00 = lattice_point(origin, side, i, j)
            p10 = lattice_point(origin, side, i + 1, j)
            p01 = lattice_point(origin, side, i, j + 1)
            p11 = lattice_point(origin, side, i + 1, j + 1)
            up = (p00, p10, p01)       # base left to right, apex above
            down = (p11, p01, p10)     # base right to left along the top, apex below
            for tri in (up, down):
                c = ((tri[0][0] + tri[1][0] + tri[2][0]) / 3, (tri[0][1] + tri[1][1] + tri[2][1]) / 3)
                if inside(region, c):
                    pieces.append(tri)
    pieces.sort(key=lambda t: (round(sum(p[1] for p in t), 3), round(sum(p[0] for p in t), 3)))
    return pieces


def triangle_sides(tri):
    a, b, t = tri
    # Side numbers of the bound triangle: 3 is A to B, 2 is B to the apex, 1 the apex to A.
    return {3: (a, b), 2: (b, t), 1: (t, a)}


def assign_pairs(pieces, sides_of, rng):
    """Pairs on the inner edges: returns per piece a dict side -> (pair, position) and the pair count."""
    edges = {}
    for n, piece in enumerate(pieces):
        for s, (p, q) in sides_of(piece).items():
            edges.setdefault(frozenset((key(p), key(q))), []).append((n, s))
    labels = [dict() for _ in pieces]
    inner = [v for v in edges.values() if len(v) == 2]
    inner.sort(key=lambda v: (v[0][0], v[0][1]))
    order = list(range(len(inner)))
    rng.shuffle(order)
    for pair, e in zip(order, inner):
        first = rng.randrange(2)
        (n1, s1), (n2, s2) = e
        labels[n1][s1] = (pair, first)
        labels[n2][s2] = (pair, 1 - first)
    return labels, len(inner)


def scramble(labels, turn_count, rng, keep_first=False):
    """Pieces in other places and turned: per place the label dict of the piece it receives."""
    places = list(range(len(labels)))
    moved = places[:]
    while any(a == b for a, b in zip(places, moved)):
        rng.shuffle(moved)
    result = []
    for place in places:
        source = labels[moved[place]]
        turn = rng.randrange(turn_count)
        result.append({((s - 1 + turn) % turn_count) + 1: v for s, v in source.items()})
    return result


def triangle_template(tid, name, tip, picture, region_of, side, origin, seed, max_scale):
    rng = random.Random(seed)
    t = Template(tid, name, "Triangle puzzles", tip, picture, True, 0)
    region = region_of(origin, side)
    pieces = triangle_pieces(origin, side, region)
    labels, t.pairs = assign_pairs(pieces, triangle_sides, rng)
    pieces_page = Page("p", "Pieces", t.size)
    solution_page = Page("p", "Solution", t.size)
    for page, layout in ((pieces_page, scramble(labels, 3, rng)), (solution_page, labels)):
        for tri, lab in zip(pieces, layout):
            tid_ = page.shape("equilateral triangle", tri[0], tri[1], width="1")
            for s in (3, 2, 1):
                if s in lab:
                    pair, pos = lab[s]
                    page.bound_slot(t.cell(pair, pos), "%s.%d" % (tid_, s), margins=TRIANGLE_MARGINS)
    t.view("pieces", "Pieces", max_scale, [pieces_page])
    t.view("solution", "Solution", max_scale, [solution_page])
    return t


def big_triangle(n):
    def region(origin, side):
        return [lattice_point(origin, side, 0, 0), lattice_point(origin, side, n, 0),
                lattice_point(origin, side, 0, n)]
    return region


def hexagon(origin, side):
    c = lattice_point(origin, side, 0, 0)
    return [(c[0] + 2 * side * math.cos(math.radians(a)), c[1] - 2 * side * math.sin(math.radians(a)))
            for a in range(0, 360, 60)]


def rhombus(n):
    def region(origin, side):
        return [lattice_point(origin, side, 0, 0), lattice_point(origin, side, n, 0),
                lattice_point(origin, side, n, n), lattice_point(origin, side, 0, n)]
    return region


# ---- Squares, cards, sheet, ring ------------------------------------------------------------------

def square_sides(sq):
    x0, y0, s = sq
    tl, tr, br, bl = (x0, y0), (x0 + s, y0), (x0 + s, y0 + s), (x0, y0 + s)
    # Walked with the inside on the left as seen on the page.
    return {1: (tl, bl), 2: (bl, br), 3: (br, tr), 4: (tr, tl)}


def square_template():
    rng = random.Random(309)
    t = Template("square 9", "Square of nine", "Squares and cards",
                 "Nine square pieces; matching expressions meet on every inner edge.", "square9", False, 0)
    side = 62.0
    x0 = (t.size[0] - 3 * side) / 2
    y0 = 40.0
    pieces = [(x0 + c * side, y0 + r * side, side) for r in range(3) for c in range(3)]
    labels, t.pairs = assign_pairs(pieces, square_sides, rng)
    views = []
    for vid, name, layout in (("pieces", "Pieces", scramble(labels, 4, rng)), ("solution", "Solution", labels)):
        page = Page("p", name, t.size)
        for sq, lab in zip(pieces, layout):
            page.shape("rectangle", (sq[0], sq[1]), (sq[0] + sq[2], sq[1] + sq[2]), width="1")
            for s, (p, q) in square_sides(sq).items():
                if s in lab:
                    pair, pos = lab[s]
                    page.edge_slot(t.cell(pair, pos), p, q, "square")
        views.append((vid, name, page))
    for vid, name, page in views:
        t.view(vid, name, 1.5, [page])
    return t


def domino_template():
    rng = random.Random(1212)
    n = 12
    t = Template("domino loop 12", "Domino loop", "Squares and cards",
                 "Twelve cards laid in a loop: each answer stands beside the next question.", "domino12", False, n)
    w, h = 90.0, 38.0
    gap_x, gap_y = 6.0, 6.0
    x0 = (t.size[0] - 2 * w - gap_x) / 2
    y0 = (t.size[1] - 6 * h - 5 * gap_y) / 2
    places = [(x0 + c * (w + gap_x), y0 + r * (h + gap_y)) for r in range(6) for c in range(2)]
    # Card k: the answer of question k - 1 on the left, question k on the right.
    cards = [(t.cell((k - 1) % n, 1), t.cell(k, 0)) for k in range(n)]
    shuffled = cards[:]
    while any(a == b for a, b in zip(cards, shuffled)):
        rng.shuffle(shuffled)
    for vid, name, order in (("cards", "Cards", shuffled), ("solution", "Solution", cards)):
        page = Page("p", name, t.size)
        for (x, y), (left, right) in zip(places, order):
            page.shape("rectangle", (x, y), (x + w, y + h), width="2")
            page.shape("line", (x + w / 2, y + 3), (x + w / 2, y + h - 3), width="1", color="grey")
            page.box_slot(left, (x, y), (x + w / 2, y + h))
            page.box_slot(right, (x + w / 2, y), (x + w, y + h))
        t.view(vid, name, 1.5, [page])
    return t


def sheet_template():
    rng = random.Random(1010)
    n = 10
    t = Template("matching sheet 10", "Matching sheet", "Sheets and rings",
                 "Two columns of ten: draw a line from each question to its answer.", "sheet10", False, n)
    top, step = 30.0, 25.0
    left_col = (16.0, 96.0)
    right_col = (116.0, 196.0)
    order = list(range(n))
    while any(a == b for a, b in enumerate(order)):
        rng.shuffle(order)
    for vid, name, answers in (("sheet", "Worksheet", order), ("solution", "Solution", list(range(n)))):
        page = Page("p", name, t.size)
        page.shape("rectangle", (8.0, top - 14.0), (t.size[0] - 8.0, top + (n - 1) * step + 8.0), width="1",
                   color="grey")
        for k in range(n):
            y = top + k * step
            for (x1, x2), src in ((left_col, t.cell(k, 0)), (right_col, t.cell(answers[k], 1))):
                lid = page.shape("line", (x1, y), (x2, y), width="1")
                page.bound_slot(src, lid, margins=dict(left=2, top=0, right=2, bottom=3))
            # Dots to join.
            page.shape("circle", (left_col[1] + 3.0, y - 1.0), (left_col[1] + 5.0, y + 1.0))
            page.shape("circle", (right_col[0] - 5.0, y - 1.0), (right_col[0] - 3.0, y + 1.0))
        t.view(vid, name, 1.5, [page])
    return t


def ring_template():
    rng = random.Random(888)
    n = 8
    t = Template("ring 8", "Ring of eight", "Sheets and rings",
                 "A ring cut into eight pieces; matching expressions meet on every cut.", "ring8", False, n)
    centre = (t.size[0] / 2, t.size[1] / 2)
    radius = 95.0
    start = 90.0 - 360.0 / n / 2  # a cut on each side of the top piece
    # Piece k lies between boundaries k and k + 1: side 2k + 1 runs out along boundary k, side 2k + 2 in
    # along boundary k + 1. Boundary k (0 taken as n) is shared by pieces k - 1 and k.
    pairs = list(range(n))
    rng.shuffle(pairs)
    labels = [dict() for _ in range(n)]
    for b in range(n):
        pair = pairs[b]
        first = rng.randrange(2)
        labels[b][1] = (pair, first)             # piece b, out along boundary b
        labels[(b - 1) % n][2] = (pair, 1 - first)  # piece b - 1, in along boundary b
    moved = list(range(n))
    while any(a == b for a, b in enumerate(moved)):
        rng.shuffle(moved)
    for vid, name, layout in (("pieces", "Pieces", [labels[m] for m in moved]), ("solution", "Solution", labels)):
        page = Page("p", name, t.size)
        cid = page.ring(centre, radius, 0.45, start, n, width="2")
        for k, lab in enumerate(layout):
            for which, ext in ((1, 2 * k + 1), (2, 2 * k + 2)):
                pair, pos = lab[which]
                page.bound_slot(t.cell(pair, pos), "%s.%d" % (cid, ext))
        t.view(vid, name, 1.5, [page])
    return t


def library_template():
    n = 32
    t = Template("expressions library", "Expressions library", "Libraries",
                 "The cells of an expression library: thirty-two pairs.", "library", False, n,
                 cell_names=("Expression", "Partner"))
    t.visible = False
    pages = []
    per_page = 16
    w, h = 92.0, 15.0
    x0 = (t.size[0] - 2 * w) / 2
    y0 = 20.0
    for p in range(n // per_page):
        page = Page("p%d" % (p + 1), "List %d" % (p + 1), t.size)
        for r in range(per_page):
            k = p * per_page + r
            y = y0 + r * (h + 1.0)
            for c in range(2):
                x = x0 + c * w
                page.shape("rectangle", (x, y), (x + w, y + h), width="1", color="grey")
                page.box_slot(t.cell(k, c), (x, y), (x + w, y + h), margins=dict(left=4, top=3, right=4, bottom=3))
        pages.append(page)
    t.view("list", "List", 1.0, pages)
    return t


def all_templates():
    return [
        triangle_template("triangle 9", "Small triangle", "A triangle of nine pieces with nine pairs.",
                          "triangle9", big_triangle(3), 62.0, (55.5, 188.0), 9, 1.5),
        triangle_template("triangle 16", "Large triangle", "A triangle of sixteen pieces with eighteen pairs.",
                          "triangle16", big_triangle(4), 52.0, (44.5, 195.0), 16, 1.5),
        triangle_template("hexagon 24", "Hexagon", "A hexagon of twenty-four triangles with thirty pairs.",
                          "hexagon24", hexagon, 52.0, (148.5, 105.0), 24, 1.5),
        triangle_template("rhombus 18", "Rhombus", "A rhombus of eighteen triangles with twenty-one pairs.",
                          "rhombus18", rhombus(3), 56.0, (22.5, 178.0), 18, 1.5),
        square_template(),
        domino_template(),
        sheet_template(),
        ring_template(),
        library_template(),
    ]


def main():
    os.makedirs(OUT, exist_ok=True)
    templates = all_templates()
    for t in templates:
        name = t.picture + ".xml"
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(t.xml().encode("cp1252"))
    write_pictures(os.path.join(OUT, "images"), templates, GROUPS)


if __name__ == "__main__":
    main()
