#!/usr/bin/env python3
"""Writes the library's 32 x 32 monochrome cursors and the tip picture (run by hand; outputs are kept)."""
import struct


def cursor(name, hot, shape):
    # shape(x, y) -> 'b' black, 'w' white, None transparent
    xor_rows, and_rows = [], []
    for y in range(31, -1, -1):  # bottom-up rows
        xr = ar = 0
        for x in range(32):
            p = shape(x, y)
            bit = 1 << (31 - x)
            if p is None:
                ar |= bit
            elif p == 'w':
                xr |= bit
        xor_rows.append(struct.pack('>I', xr))
        and_rows.append(struct.pack('>I', ar))
    header = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack('<II', 0x000000, 0xFFFFFF)
    image = header + palette + b''.join(xor_rows) + b''.join(and_rows)
    with open(name, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 2, 1))
        f.write(struct.pack('<BBBBHHII', 32, 32, 2, 0, hot[0], hot[1], len(image), 22))
        f.write(image)


def outlined(points):
    black = set(points)
    def shape(x, y):
        if (x, y) in black:
            return 'b'
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (x + dx, y + dy) in black:
                    return 'w'
        return None
    return shape


def arrow_head(cx, cy, dx, dy, size=4):
    pts = []
    for i in range(size):
        for j in range(-i, i + 1):
            if dx:
                pts.append((cx + dx * (size - i), cy + j))
            else:
                pts.append((cx + j, cy + dy * (size - i)))
    return pts


def line(x0, y0, x1, y1):
    return [(x, y) for x in range(min(x0, x1), max(x0, x1) + 1) for y in range(min(y0, y1), max(y0, y1) + 1)]


cross = line(15, 4, 15, 26) + line(4, 15, 26, 15)
cursor('cross.cur', (15, 15), outlined(cross))

col = line(13, 6, 13, 24) + line(17, 6, 17, 24) + line(6, 15, 12, 15) + line(18, 15, 24, 15)
col += arrow_head(6, 15, -1, 0) + arrow_head(24, 15, 1, 0)
cursor('splitcol.cur', (15, 15), outlined(col))

four = line(15, 5, 15, 25) + line(5, 15, 25, 15)
four += arrow_head(15, 5, 0, -1) + arrow_head(15, 25, 0, 1) + arrow_head(5, 15, -1, 0) + arrow_head(25, 15, 1, 0)
cursor('splitcross.cur', (15, 15), outlined(four))

move = [(x, y) for y in range(0, 12) for x in range(0, y // 2 + 1)]
move += line(21, 6, 21, 20) + line(14, 13, 28, 13)
move += arrow_head(21, 6, 0, -1, 3) + arrow_head(21, 20, 0, 1, 3) + arrow_head(14, 13, -1, 0, 3)
move += arrow_head(28, 13, 1, 0, 3)
cursor('arrowmove.cur', (14, 12), outlined(move))

vdouble = line(15, 6, 15, 24) + arrow_head(15, 6, 0, -1) + arrow_head(15, 24, 0, 1)
cursor('vdouble.cur', (15, 15), outlined(vdouble))

row = line(6, 12, 24, 12) + line(6, 16, 24, 16) + line(15, 5, 15, 11) + line(15, 17, 15, 23)
row += arrow_head(15, 5, 0, -1) + arrow_head(15, 23, 0, 1)
cursor('splitrow.cur', (15, 14), outlined(row))

# The tip picture: a yellow bulb on the dialog's grey, 32 x 32, 24-bit.
w = h = 32
rows = []
for y in range(h - 1, -1, -1):
    row = b''
    for x in range(w):
        dx, dy = x - 15.5, y - 12
        if dx * dx + dy * dy <= 81:
            row += bytes((0x40, 0xE0, 0xFF))
        elif 11 <= x <= 20 and 21 <= y <= 27:
            row += bytes((0x80, 0x80, 0x80))
        else:
            row += bytes((0xC0, 0xC0, 0xC0))
    rows.append(row)
pixels = b''.join(rows)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open('litebulb.bmp', 'wb') as f:
    f.write(b'BM' + struct.pack('<IHHI', 14 + len(info) + len(pixels), 0, 0, 54) + info + pixels)
