"""A small anti-aliased rasteriser and the file writers the editor's pictures need (standard library only).

Shapes are drawn into a supersampled coverage mask over their own bounding box, then composited onto an
RGBA canvas of floats. Coordinates are pixels; a pixel's centre is at (x + 0.5, y + 0.5).
"""
import math
import struct
import zlib

SUPER = 4


class Mask:
    """Coverage of one shape, SUPER x SUPER samples per pixel, over a pixel-aligned box."""

    def __init__(self, x0, y0, x1, y1):
        self.px0, self.py0 = int(math.floor(x0)), int(math.floor(y0))
        self.px1, self.py1 = int(math.ceil(x1)), int(math.ceil(y1))
        self.w = max(0, (self.px1 - self.px0) * SUPER)
        self.h = max(0, (self.py1 - self.py0) * SUPER)
        self.bits = bytearray(self.w * self.h)

    def sample_xy(self, sx, sy):
        return self.px0 + (sx + 0.5) / SUPER, self.py0 + (sy + 0.5) / SUPER

    def polygon(self, pts, value=1):
        """Fills a polygon (even-odd rule) with value (1 adds, 0 cuts out)."""
        n = len(pts)
        for sy in range(self.h):
            y = self.py0 + (sy + 0.5) / SUPER
            xs = []
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                if (ay <= y < by) or (by <= y < ay):
                    xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
            xs.sort()
            row = sy * self.w
            for k in range(0, len(xs) - 1, 2):
                s0 = int(math.ceil((xs[k] - self.px0) * SUPER - 0.5))
                s1 = int(math.floor((xs[k + 1] - self.px0) * SUPER - 0.5))
                s0, s1 = max(s0, 0), min(s1, self.w - 1)
                if s1 >= s0:
                    self.bits[row + s0:row + s1 + 1] = bytes([value]) * (s1 - s0 + 1)

    def capsule(self, ax, ay, bx, by, r, value=1):
        """A thick line segment with round ends."""
        x0 = max(int((min(ax, bx) - r - self.px0) * SUPER), 0)
        x1 = min(int((max(ax, bx) + r - self.px0) * SUPER) + 1, self.w)
        y0 = max(int((min(ay, by) - r - self.py0) * SUPER), 0)
        y1 = min(int((max(ay, by) + r - self.py0) * SUPER) + 1, self.h)
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy
        r2 = r * r
        for sy in range(y0, y1):
            y = self.py0 + (sy + 0.5) / SUPER
            row = sy * self.w
            for sx in range(x0, x1):
                x = self.px0 + (sx + 0.5) / SUPER
                if ll > 0:
                    t = ((x - ax) * dx + (y - ay) * dy) / ll
                    t = 0.0 if t < 0 else (1.0 if t > 1 else t)
                else:
                    t = 0.0
                ex, ey = x - (ax + t * dx), y - (ay + t * dy)
                if ex * ex + ey * ey <= r2:
                    self.bits[row + sx] = value

    def polyline(self, pts, width, closed=False, value=1):
        r = width / 2.0
        n = len(pts)
        for i in range(n if closed else n - 1):
            a, b = pts[i], pts[(i + 1) % n]
            self.capsule(a[0], a[1], b[0], b[1], r, value)

    def coverage(self):
        """Yields (x, y, coverage) for every pixel of the box with any coverage."""
        per = SUPER * SUPER
        pw = self.px1 - self.px0
        for py in range(self.py1 - self.py0):
            for px in range(pw):
                n = 0
                for sy in range(py * SUPER, py * SUPER + SUPER):
                    row = sy * self.w + px * SUPER
                    n += sum(self.bits[row:row + SUPER])
                if n:
                    yield self.px0 + px, self.py0 + py, n / per


def bbox(pts, pad=0.0):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad


def ellipse_pts(cx, cy, rx, ry, n=64, a0=0.0, a1=360.0):
    """Points of an ellipse arc; angles in degrees, y grows downwards (90 is the bottom)."""
    pts = []
    steps = max(2, int(abs(a1 - a0) / 360.0 * n) + 1)
    for i in range(steps + 1):
        t = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + rx * math.cos(t), cy + ry * math.sin(t)))
    return pts


def round_rect_pts(x0, y0, x1, y1, r):
    if r <= 0:
        return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    pts = []
    pts += ellipse_pts(x1 - r, y0 + r, r, r, 32, -90, 0)
    pts += ellipse_pts(x1 - r, y1 - r, r, r, 32, 0, 90)
    pts += ellipse_pts(x0 + r, y1 - r, r, r, 32, 90, 180)
    pts += ellipse_pts(x0 + r, y0 + r, r, r, 32, 180, 270)
    return pts


class Canvas:
    """RGBA pixels as floats 0..255 (colour) and 0..1 (alpha), straight (not premultiplied)."""

    def __init__(self, w, h, colour=None):
        self.w, self.h = w, h
        c = colour if colour is not None else (0, 0, 0)
        a = 1.0 if colour is not None else 0.0
        self.px = [[float(c[0]), float(c[1]), float(c[2]), a] for _ in range(w * h)]

    def blend(self, x, y, colour, alpha):
        if not (0 <= x < self.w and 0 <= y < self.h) or alpha <= 0:
            return
        p = self.px[y * self.w + x]
        ca = min(alpha, 1.0)
        oa = ca + p[3] * (1 - ca)
        if oa <= 0:
            return
        for i in range(3):
            p[i] = (colour[i] * ca + p[i] * p[3] * (1 - ca)) / oa
        p[3] = oa

    # Colour substitutions for a drawing pass (the 16-colour strips use the palette's own colours).
    remap = {}

    def paint(self, mask, colour, opacity=1.0):
        """colour is an (r, g, b) tuple or a function (x, y) -> (r, g, b)."""
        fn = colour if callable(colour) else None
        if fn is None:
            colour = Canvas.remap.get(colour, colour)
        for x, y, cov in mask.coverage():
            self.blend(x, y, fn(x + 0.5, y + 0.5) if fn else colour, cov * opacity)

    # Shape helpers: fill and/or outline in one call.
    def polygon(self, pts, fill=None, line=None, width=1.0, opacity=1.0):
        if fill is not None:
            m = Mask(*bbox(pts, 1))
            m.polygon(pts)
            self.paint(m, fill, opacity)
        if line is not None:
            m = Mask(*bbox(pts, width))
            m.polyline(pts, width, closed=True)
            self.paint(m, line, opacity)

    def lines(self, pts, colour, width=1.0, closed=False, opacity=1.0):
        m = Mask(*bbox(pts, width))
        m.polyline(pts, width, closed)
        self.paint(m, colour, opacity)

    def rect(self, x0, y0, x1, y1, fill=None, line=None, width=1.0, r=0.0, opacity=1.0):
        self.polygon(round_rect_pts(x0, y0, x1, y1, r), fill, line, width, opacity)

    def ellipse(self, cx, cy, rx, ry, fill=None, line=None, width=1.0, opacity=1.0):
        self.polygon(ellipse_pts(cx, cy, rx, ry), fill, line, width, opacity)

    def gradient_fill(self, fn):
        for y in range(self.h):
            for x in range(self.w):
                c = fn(x + 0.5, y + 0.5)
                self.px[y * self.w + x] = [float(c[0]), float(c[1]), float(c[2]), 1.0]

    def flatten(self, background):
        """Opaque RGB rows, composited over background."""
        out = []
        for y in range(self.h):
            row = []
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                row.append(tuple(int(round(c * a + bg * (1 - a))) for c, bg in zip((r, g, b), background)))
            out.append(row)
        return out

    def rgba(self):
        out = []
        for y in range(self.h):
            out.append([(int(round(p[0])), int(round(p[1])), int(round(p[2])), int(round(p[3] * 255)))
                        for p in self.px[y * self.w:(y + 1) * self.w]])
        return out


# ---- file writers ------------------------------------------------------------------------------

def write_bmp24(path, rows):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        data += line
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + 40 + len(data), 0, 0, 14 + 40))
        f.write(header + data)


VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
         (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
         (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def nearest(palette, c):
    best, bi = None, 0
    for i, p in enumerate(palette):
        # Weighted distance: green counts most, as the eye sees it.
        d = 3 * (p[0] - c[0]) ** 2 + 4 * (p[1] - c[1]) ** 2 + 2 * (p[2] - c[2]) ** 2
        if best is None or d < best:
            best, bi = d, i
    return bi


def nearest_hue(palette, c):
    """Nearest by lightness and, weighted double, by colour apart from lightness: keeps blues blue."""
    def split(p):
        lum = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]
        return lum, (p[0] - lum, p[1] - lum, p[2] - lum)

    lc, cc = split(c)
    best, bi = None, 0
    for i, p in enumerate(palette):
        lp, cp = split(p)
        d = (lc - lp) ** 2 + 2 * sum((a - b) ** 2 for a, b in zip(cc, cp))
        if best is None or d < best:
            best, bi = d, i
    return bi


def write_bmp4(path, rows):
    """A 16-colour bitmap in the standard palette; each pixel takes the nearest palette colour."""
    h, w = len(rows), len(rows[0])
    stride = ((w + 1) // 2 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        idx = [nearest_hue(VGA16, c) for c in row]
        if len(idx) % 2:
            idx.append(0)
        line = bytearray((idx[i] << 4) | idx[i + 1] for i in range(0, len(idx), 2))
        line += bytes(stride - len(line))
        data += line
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in VGA16)
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 4, 0, len(data), 3780, 3780, 16, 16)
    off = 14 + 40 + len(palette)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off))
        f.write(header + palette + data)


def icon_palette():
    """256 colours for the 8-bit icon images: a 6 x 6 x 6 cube and 40 greys."""
    pal = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    pal += [(int(i * 255 / 39),) * 3 for i in range(40)]
    return pal


def icon_image(rgba, bits):
    """One icon image as a DIB with its AND mask: 32-bit with alpha, or 8-bit with a palette."""
    h, w = len(rgba), len(rgba[0])
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rgba):
        line = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    if bits == 32:
        data = bytearray()
        for row in reversed(rgba):
            for r, g, b, a in row:
                data += bytes((b, g, r, a))
        header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, len(data) + len(mask), 0, 0, 0, 0)
        return header + data + mask
    pal = icon_palette()
    cache = {}
    stride = (w + 3) & ~3
    data = bytearray()
    for row in reversed(rgba):
        line = bytearray()
        for r, g, b, a in row:
            if a < 128:
                line.append(0)
                continue
            key = (r, g, b)
            if key not in cache:
                cache[key] = nearest(pal, key)
            line.append(cache[key])
        line += bytes(stride - len(line))
        data += line
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in pal)
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 8, 0, len(data) + len(mask), 0, 0, 256, 0)
    return header + palette + data + mask


def write_ico(path, images):
    """images: list of (rgba rows, bits) in directory order."""
    blobs = [(len(rows[0]), len(rows), bits, icon_image(rows, bits)) for rows, bits in images]
    out = bytearray(struct.pack('<HHH', 0, 1, len(blobs)))
    offset = 6 + 16 * len(blobs)
    for w, h, bits, blob in blobs:
        out += struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, 1, bits, len(blob), offset)
        offset += len(blob)
    for _, _, _, blob in blobs:
        out += blob
    with open(path, 'wb') as f:
        f.write(out)


def write_png(path, rgba):
    """For looking at pictures and for the desktop icon."""
    h, w = len(rgba), len(rgba[0])
    raw = bytearray()
    for row in rgba:
        raw.append(0)
        for p in row:
            raw += bytes(p)

    def chunk(kind, data):
        c = kind + data
        return struct.pack('>I', len(data)) + c + struct.pack('>I', zlib.crc32(c) & 0xFFFFFFFF)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(bytes(raw), 9)))
        f.write(chunk(b'IEND', b''))


# ---- baseline JPEG -------------------------------------------------------------------------------

_ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20,
           13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52,
           45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63]
_QL = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17,
       22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78,
       87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
_QC = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66,
       99, 99, 99, 99, 99, 99] + [99] * 32
# The standard Huffman tables: (code lengths 1..16, values).
_DC_L = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
_DC_C = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
_AC_L = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d], bytes.fromhex(
    '01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a'
    '3435363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a9293'
    '9495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6'
    'e7e8e9eaf1f2f3f4f5f6f7f8f9fa'))
_AC_C = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    '000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a2627'
    '28292a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a'
    '92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6'
    'e7e8e9eaf2f3f4f5f6f7f8f9fa'))


def _codes(table):
    lengths, values = table
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(lengths[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def _scaled(q, quality):
    s = 5000 / quality if quality < 50 else 200 - quality * 2
    return [min(255, max(1, int((v * s + 50) / 100))) for v in q]


class _Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, code, length):
        self.acc = (self.acc << length) | code
        self.n += length
        while self.n >= 8:
            byte = (self.acc >> (self.n - 8)) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)
            self.n -= 8
        self.acc &= (1 << self.n) - 1

    def flush(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)


_COS = [[math.cos((2 * x + 1) * u * math.pi / 16) * (math.sqrt(0.5) if u == 0 else 1.0) / 2 for x in range(8)]
        for u in range(8)]


def _dct(block):
    tmp = [[sum(_COS[u][x] * block[y * 8 + x] for x in range(8)) for u in range(8)] for y in range(8)]
    return [sum(_COS[v][y] * tmp[y][u] for y in range(8)) for v in range(8) for u in range(8)]


def write_jpeg(path, rows, quality=92):
    """Baseline JPEG, 4:4:4, standard Huffman tables."""
    h, w = len(rows), len(rows[0])
    ql, qc = _scaled(_QL, quality), _scaled(_QC, quality)
    planes = [[], [], []]
    for row in rows:
        for r, g, b in row:
            planes[0].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
            planes[1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
            planes[2].append(0.5 * r - 0.418688 * g - 0.081312 * b)
    tables = [(_codes(_DC_L), _codes(_AC_L), ql), (_codes(_DC_C), _codes(_AC_C), qc), None]
    tables[2] = tables[1]
    bits = _Bits()
    prev = [0, 0, 0]

    def category(v):
        a = abs(v)
        n = 0
        while a:
            n += 1
            a >>= 1
        return n

    def amplitude(v, n):
        return v if v >= 0 else v + (1 << n) - 1

    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            for c in range(3):
                block = []
                for y in range(8):
                    yy = min(by + y, h - 1)
                    for x in range(8):
                        block.append(planes[c][yy * w + min(bx + x, w - 1)])
                coef = _dct(block)
                dc_codes, ac_codes, q = tables[c]
                zz = [int(round(coef[_ZIGZAG[i]] / q[_ZIGZAG[i]])) for i in range(64)]
                diff = zz[0] - prev[c]
                prev[c] = zz[0]
                n = category(diff)
                bits.put(*dc_codes[n])
                if n:
                    bits.put(amplitude(diff, n), n)
                run = 0
                for i in range(1, 64):
                    v = zz[i]
                    if v == 0:
                        run += 1
                        continue
                    while run > 15:
                        bits.put(*ac_codes[0xF0])
                        run -= 16
                    n = category(v)
                    bits.put(*ac_codes[(run << 4) | n])
                    bits.put(amplitude(v, n), n)
                    run = 0
                if run:
                    bits.put(*ac_codes[0x00])
    bits.flush()

    def segment(marker, data):
        return struct.pack('>BBH', 0xFF, marker, len(data) + 2) + data

    out = bytearray(b'\xff\xd8')
    out += segment(0xE0, b'JFIF\x00\x01\x01\x01\x00\x60\x00\x60\x00\x00')
    out += segment(0xDB, bytes([0]) + bytes(ql[_ZIGZAG[i]] for i in range(64)) +
                   bytes([1]) + bytes(qc[_ZIGZAG[i]] for i in range(64)))
    out += segment(0xC0, struct.pack('>BHHB', 8, h, w, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for cls, ident, table in ((0, 0, _DC_L), (1, 0, _AC_L), (0, 1, _DC_C), (1, 1, _AC_C)):
        out += segment(0xC4, bytes([(cls << 4) | ident]) + bytes(table[0]) + bytes(table[1]))
    out += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    out += bits.out
    out += b'\xff\xd9'
    with open(path, 'wb') as f:
        f.write(out)
