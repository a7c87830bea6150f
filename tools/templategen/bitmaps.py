"""Small pictures of the shipped templates, drawn pixel by pixel and written as 24-bit BMP files.

The view strip has one 16 x 16 image per view, on light grey (the strip's transparent colour); the
template and group pictures are 64 x 64 on magenta (the lists' transparent colour).
"""

import math
import os
import struct

GREY = (0xC0, 0xC0, 0xC0)
MAGENTA = (0xFF, 0x00, 0xFF)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
PAPER = (255, 252, 235)
BLUE = (40, 80, 200)
GREEN = (40, 150, 60)
ORANGE = (230, 140, 30)
RED = (200, 40, 40)
DARK = (70, 70, 70)


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def line(self, p, q, c):
        n = int(max(abs(q[0] - p[0]), abs(q[1] - p[1])) * 2) + 1
        for k in range(n + 1):
            t = k / n
            self.put(int(round(p[0] + (q[0] - p[0]) * t)), int(round(p[1] + (q[1] - p[1]) * t)), c)

    def polygon(self, pts, fill, outline=BLACK):
        if fill is not None:
            for y in range(self.h):
                for x in range(self.w):
                    if inside(pts, (x + 0.5, y + 0.5)):
                        self.px[y][x] = fill
        if outline is not None:
            for k in range(len(pts)):
                self.line(pts[k], pts[(k + 1) % len(pts)], outline)

    def rect(self, x0, y0, x1, y1, fill, outline=BLACK):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill, outline)

    def circle(self, cx, cy, r, c, fill=None):
        if fill is not None:
            for y in range(self.h):
                for x in range(self.w):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                        self.px[y][x] = fill
        n = int(r * 8) + 8
        for k in range(n):
            a = 2 * math.pi * k / n
            self.put(int(round(cx + r * math.cos(a) - 0.5)), int(round(cy + r * math.sin(a) - 0.5)), c)

    def save(self, path):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for (r, g, b) in self.px[y]:
                line += bytes((b, g, r))
            line += b"\0" * (row - len(line))
            data += line
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(header + info + data)


def inside(poly, p):
    c = False
    n = len(poly)
    for k in range(n):
        a, b = poly[k], poly[(k + 1) % n]
        if (a[1] > p[1]) != (b[1] > p[1]):
            x = a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
            if p[0] < x:
                c = not c
    return c


def tri_up(cx, base_y, s):
    h = s * math.sqrt(3) / 2
    return [(cx - s / 2, base_y), (cx + s / 2, base_y), (cx, base_y - h)]


def draw_triangle_grid(c, n, x0, base, size, colours):
    s = size / n
    h = s * math.sqrt(3) / 2
    k = 0
    for j in range(n):
        for i in range(n - j):
            bx = x0 + s * (i + j / 2.0)
            by = base - h * j
            c.polygon([(bx, by), (bx + s, by), (bx + s / 2, by - h)], colours[k % len(colours)])
            k += 1
            if i < n - j - 1:
                c.polygon([(bx + s, by), (bx + s / 2, by - h), (bx + 1.5 * s, by - h)], colours[k % len(colours)])
                k += 1


def draw_hexagon(c, cx, cy, r, colours):
    """Six triangles around the centre, each cut into four: twenty-four pieces."""
    pts = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))) for a in range(0, 360, 60)]
    k = 0
    for n in range(6):
        a, b, z = pts[n], pts[(n + 1) % 6], (cx, cy)
        ab = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        az = ((a[0] + z[0]) / 2, (a[1] + z[1]) / 2)
        bz = ((b[0] + z[0]) / 2, (b[1] + z[1]) / 2)
        for tri in ((a, ab, az), (ab, b, bz), (az, bz, z), (ab, bz, az)):
            c.polygon(list(tri), colours[k % len(colours)])
            k += 1


def draw_rhombus(c, x0, base, s, n, colours):
    h = s * math.sqrt(3) / 2
    k = 0
    for j in range(n):
        for i in range(n):
            bx = x0 + s * (i + j / 2.0)
            by = base - h * j
            c.polygon([(bx, by), (bx + s, by), (bx + s / 2, by - h)], colours[k % len(colours)])
            c.polygon([(bx + s, by), (bx + 1.5 * s, by - h), (bx + s / 2, by - h)], colours[(k + 1) % len(colours)])
            k += 1


def draw_squares(c, x0, y0, s, n, colours):
    for r in range(n):
        for q in range(n):
            c.rect(x0 + q * s, y0 + r * s, x0 + (q + 1) * s, y0 + (r + 1) * s, colours[(r + q) % len(colours)])


def draw_cards(c, x0, y0, w, h, rows, cols, gap):
    for r in range(rows):
        for q in range(cols):
            x, y = x0 + q * (w + gap), y0 + r * (h + gap)
            c.rect(x, y, x + w, y + h, PAPER)
            c.line((x + w / 2, y + 1), (x + w / 2, y + h - 1), DARK)
            c.line((x + 2, y + h / 2), (x + w / 2 - 2, y + h / 2), BLUE)
            c.line((x + w / 2 + 2, y + h / 2), (x + w - 2, y + h / 2), RED)


def draw_sheet(c, x0, y0, w, h, rows):
    c.rect(x0, y0, x0 + w, y0 + h, WHITE)
    step = h / (rows + 1)
    for k in range(rows):
        y = y0 + step * (k + 1)
        c.line((x0 + 3, y), (x0 + w * 0.42, y), BLUE)
        c.line((x0 + w * 0.58, y), (x0 + w - 3, y), RED)
    c.line((x0 + w * 0.45, y0 + step), (x0 + w * 0.55, y0 + step * 3), GREEN)


def draw_ring(c, cx, cy, r, cut, n, colours):
    for y in range(c.h):
        for x in range(c.w):
            dx, dy = x + 0.5 - cx, cy - (y + 0.5)
            d = math.hypot(dx, dy)
            if cut * r <= d <= r:
                a = (math.degrees(math.atan2(dy, dx)) - 90 + 180.0 / n) % 360
                c.px[y][x] = colours[int(a // (360.0 / n)) % len(colours)]
    c.circle(cx, cy, r, BLACK)
    c.circle(cx, cy, r * cut, BLACK)
    for k in range(n):
        a = math.radians(90 - 180.0 / n + k * 360.0 / n)
        c.line((cx + cut * r * math.cos(a), cy - cut * r * math.sin(a)), (cx + r * math.cos(a), cy - r * math.sin(a)), BLACK)


LIGHT = [(255, 236, 170), (190, 220, 255), (200, 240, 200), (255, 205, 205)]


def picture_of(kind, size, bg):
    c = Canvas(size, size, bg)
    m = size / 64.0
    if kind == "triangle9":
        draw_triangle_grid(c, 3, 4 * m, 58 * m, 56 * m, LIGHT)
    elif kind == "triangle16":
        draw_triangle_grid(c, 4, 4 * m, 58 * m, 56 * m, LIGHT)
    elif kind == "hexagon24":
        draw_hexagon(c, 32 * m, 32 * m, 29 * m, LIGHT)
    elif kind == "rhombus18":
        draw_rhombus(c, 2 * m, 50 * m, 13.5 * m, 3, LIGHT)
    elif kind == "square9":
        draw_squares(c, 5 * m, 5 * m, 18 * m, 3, LIGHT)
    elif kind == "domino12":
        draw_cards(c, 4 * m, 6 * m, 26 * m, 10 * m, 4, 2, 4 * m)
    elif kind == "sheet10":
        draw_sheet(c, 8 * m, 4 * m, 48 * m, 56 * m, 6)
    elif kind == "ring8":
        draw_ring(c, 32 * m, 32 * m, 29 * m, 0.45, 8, LIGHT)
    elif kind == "library":
        for k in range(3):
            c.rect((10 + 4 * k) * m, (8 + 4 * k) * m, (46 + 4 * k) * m, (52 + 4 * k) * m, PAPER)
        for k in range(6):
            c.line((22 * m, (24 + 5 * k) * m), (50 * m, (24 + 5 * k) * m), BLUE)
    return c


GROUP_KINDS = {"triangles": "triangle9", "cards": "square9", "sheets": "ring8", "library": "library"}


def view_icon(kind, picture):
    """16 x 16: the edit view a pencil over lines, an output view a small picture of the puzzle."""
    if kind == "edit":
        c = Canvas(16, 16, GREY)
        c.rect(2, 2, 11, 13, WHITE, DARK)
        for y in (5, 8, 11):
            c.line((4, y), (9, y), BLUE)
        c.line((8, 14), (14, 6), ORANGE)
        c.line((9, 14), (15, 6), ORANGE)
        c.put(8, 15, BLACK)
        return c
    small = picture_of(picture, 16, GREY)
    if kind == "solution":
        # A green tick over the finished puzzle.
        for (x, y) in ((9, 11), (10, 12), (11, 13), (12, 12), (13, 11), (14, 10), (15, 9)):
            small.put(x, y, GREEN)
            small.put(x, y - 1, GREEN)
    elif kind == "pieces":
        # Scissors' cut: a dashed line across.
        for x in range(0, 16, 3):
            small.put(x, 14, RED)
            small.put(x + 1, 14, RED)
    return small


def view_kind(vid):
    if vid == "edit":
        return "edit"
    return "solution" if vid == "solution" else "pieces"


def write_pictures(folder, templates, groups):
    os.makedirs(folder, exist_ok=True)
    for t in templates:
        picture_of(t.picture, 64, MAGENTA).save(os.path.join(folder, t.picture + ".bmp"))
        vids = ["edit"] + [v[0] for v in t.views]
        strip = Canvas(16 * len(vids), 16, GREY)
        for n, vid in enumerate(vids):
            icon = view_icon(view_kind(vid), t.picture)
            for y in range(16):
                for x in range(16):
                    strip.px[y][16 * n + x] = icon.px[y][x]
        strip.save(os.path.join(folder, t.picture + "-views.bmp"))
    for name, kind in GROUP_KINDS.items():
        picture_of(kind, 64, MAGENTA).save(os.path.join(folder, "group-%s.bmp" % name))
