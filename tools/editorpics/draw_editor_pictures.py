#!/usr/bin/env python3
"""Draws the editor's pictures: tool bar strips and image lists, the two icons, the About picture, the
splash picture and the desktop icon. Run by hand from anywhere; the outputs are kept in the repository:

  app/res/res/toolbar.bmp          bar resource 128: 100 x 24, 16 colours (New, Open, Save, About)
  app/res/res/toolbar_input.bmp    bar resource 130: 300 x 24, 16 colours (12 buttons)
  app/res/res/toolbar_output.bmp   bar resource 131: 200 x 24, 16 colours (8 buttons)
  app/res/res/main_normal.bmp, main_hot.bmp, main_disabled.bmp       139, 141, 142: 96 x 24
  app/res/res/input_normal.bmp, input_hot.bmp, input_disabled.bmp    133, 134, 135: 288 x 24
  app/res/res/output_normal.bmp, output_hot.bmp, output_disabled.bmp 136, 137, 138: 192 x 24
      (true colour, magenta 0xFF00FF where the bar shows through)
  app/res/res/Quiltra.ico          icon 128: 48, 32 and 16 pixels, each in 256 colours and true colour
  app/res/res/QuiltraDoc.ico       icon 129, the same sizes
  app/res/res/about.bmp            bitmap 153: 479 x 322, true colour
  data/splash/ziro.jpg             the splash picture, 480 x 330, room for the progress line at 195, 290
  data/desktop/quiltra-48.png ...  the desktop icons at 16, 32, 48, 64 and 128 pixels

With --preview DIR it also writes PNG copies of everything into DIR for looking at.
"""
import colorsys
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import (Canvas, Mask, ellipse_pts, write_bmp24, write_bmp4, write_ico, write_jpeg,  # noqa: E402
                    write_png)
from strokefont import draw_text, text_width  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
RES = os.path.join(ROOT, 'app', 'res', 'res')
DATA = os.path.join(ROOT, 'data')

INK = (52, 60, 74)
PAGE = (255, 255, 255)
PAGE_LINE = (96, 106, 122)
TEXT_LINE = (150, 160, 176)
BLUE = (38, 104, 196)
BLUE_DARK = (22, 62, 128)
YELLOW = (250, 206, 84)
YELLOW_DARK = (176, 128, 26)
RED = (212, 56, 48)
GREEN = (58, 156, 82)
ORANGE = (240, 138, 36)
PURPLE = (128, 84, 176)
CREAM = (255, 242, 204)   # the About box's brush colour


# ---- tool bar glyphs, 24 x 24 -------------------------------------------------------------------

def page(c, x0, y0, x1, y1, fold=0.0, lines=0, line_colour=PAGE_LINE):
    if fold:
        pts = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
        c.polygon(pts, PAGE, line_colour)
        c.polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], (218, 224, 232), line_colour)
    else:
        c.rect(x0, y0, x1, y1, PAGE, line_colour)
    y = y0 + 3.5
    for _ in range(lines):
        if y > y1 - 2:
            break
        c.lines([(x0 + 2.5, y), (x1 - 2.5, y)], TEXT_LINE, 1.0)
        y += 2.5


def star(c, cx, cy, r, fill, line):
    pts = []
    for i in range(8):
        rr = r if i % 2 == 0 else r * 0.38
        pts += ellipse_pts(cx, cy, rr, rr, 8, -90 + i * 45, -90 + i * 45)[:1]
    c.polygon(pts, fill, line, 0.8)


def g_new(c):
    page(c, 5.5, 2.5, 19.5, 21.5, fold=5, lines=0)
    for y in (11.5, 14.5, 17.5):
        c.lines([(8.5, y), (16.5, y)], TEXT_LINE, 1.0)
    star(c, 6.5, 6.5, 5.2, YELLOW, YELLOW_DARK)


def g_open(c):
    c.polygon([(2.5, 5.5), (8.5, 5.5), (10.5, 7.5), (18.5, 7.5), (18.5, 19.5), (2.5, 19.5)],
              (226, 170, 52), YELLOW_DARK)
    c.polygon([(6.5, 10.5), (22.5, 10.5), (18.5, 19.5), (2.5, 19.5)], YELLOW, YELLOW_DARK)


def g_save(c):
    c.rect(3.5, 3.5, 20.5, 20.5, BLUE, BLUE_DARK, r=1.5)
    c.rect(7.5, 3.5, 16.5, 9.5, (214, 220, 230), BLUE_DARK)
    c.rect(13.0, 4.8, 15.0, 8.2, BLUE_DARK)
    c.rect(6.5, 12.5, 17.5, 20.5, PAGE, BLUE_DARK)
    for y in (15.0, 17.5):
        c.lines([(8.5, y), (15.5, y)], TEXT_LINE, 1.0)


def g_about(c):
    c.ellipse(12, 12, 9, 9, BLUE, BLUE_DARK)
    c.ellipse(12, 7.2, 1.6, 1.6, PAGE)
    c.rect(10.6, 10.0, 13.4, 17.6, PAGE, r=0.6)


def g_cut(c):
    blade = (200, 206, 216)
    c.polygon([(9.0, 15.0), (15.6, 2.2), (16.4, 3.2), (11.2, 15.6)], blade, INK, 0.9)
    c.polygon([(15.0, 15.0), (8.4, 2.2), (7.6, 3.2), (12.8, 15.6)], blade, INK, 0.9)
    c.ellipse(12, 9.7, 0.9, 0.9, INK)
    for cx in (7.2, 16.8):
        m = Mask(cx - 5, 12, cx + 5, 23)
        m.polygon(ellipse_pts(cx, 17.6, 3.6, 3.6))
        m.polygon(ellipse_pts(cx, 17.6, 1.8, 1.8), 0)
        c.paint(m, RED)


def g_copy(c):
    page(c, 3.5, 2.5, 14.5, 15.5, lines=4)
    page(c, 9.5, 8.5, 20.5, 21.5, lines=5, line_colour=BLUE_DARK)


def g_paste(c):
    c.rect(3.5, 4.5, 16.5, 21.5, (184, 132, 72), (112, 72, 30), r=1.2)
    c.rect(7.0, 2.5, 13.0, 6.5, (160, 166, 176), INK, r=1.0)
    page(c, 10.5, 9.5, 20.5, 22.0, lines=5, line_colour=BLUE_DARK)


def g_image(c):
    c.rect(2.5, 4.5, 21.5, 19.5, (206, 232, 252), (58, 88, 130))
    c.ellipse(16.5, 9.0, 2.2, 2.2, YELLOW, YELLOW_DARK, 0.7)
    c.polygon([(3.2, 18.9), (9.0, 10.5), (13.0, 15.5), (15.5, 13.0), (20.8, 18.9)], GREEN, (34, 100, 52), 0.8)


def arrow(c, mirror):
    def m(p):
        return (24 - p[0], p[1]) if mirror else p
    pts = [(7.5, 8.0), (13.0, 8.0)] + ellipse_pts(13.0, 13.5, 5.5, 5.5, 32, -90, 90) + [(9.5, 19.0)]
    c.lines([m(p) for p in pts], BLUE, 3.0)
    c.polygon([m(p) for p in [(2.0, 8.0), (9.0, 2.0), (9.0, 14.0)]], BLUE, BLUE_DARK, 0.6)


def g_undo(c):
    arrow(c, False)


def g_redo(c):
    arrow(c, True)


def g_zoom(c):
    c.lines([(14.6, 14.6), (20.6, 20.6)], (96, 70, 44), 4.0)
    c.ellipse(10.0, 10.0, 6.6, 6.6, (224, 240, 252), INK, 2.0)
    c.lines([(7.0, 10.0), (13.0, 10.0)], BLUE, 1.8)
    c.lines([(10.0, 7.0), (10.0, 13.0)], BLUE, 1.8)


def g_filter(c):
    c.polygon([(2.5, 4.5), (21.5, 4.5), (14.0, 12.5), (14.0, 19.5), (10.0, 21.5), (10.0, 12.5)],
              (84, 152, 226), BLUE_DARK)
    c.polygon([(2.5, 4.5), (21.5, 4.5), (20.0, 6.5), (4.0, 6.5)], (170, 204, 240), BLUE_DARK, 0.8)


def g_print(c):
    c.rect(6.5, 2.5, 17.5, 10.5, PAGE, PAGE_LINE)
    c.rect(2.5, 9.5, 21.5, 17.5, (176, 182, 194), INK, r=1.5)
    c.rect(4.5, 14.5, 19.5, 16.5, (110, 118, 132))
    c.ellipse(18.3, 12.0, 1.0, 1.0, GREEN)
    page(c, 6.5, 15.5, 17.5, 22.0, lines=0)
    for y in (18.0, 20.0):
        c.lines([(8.5, y), (15.5, y)], TEXT_LINE, 1.0)


def g_scale(c):
    c.lines([(2.0, 11.5), (4.0, 10.5), (6.5, 17.5), (10.0, 3.5), (20.5, 3.5)], INK, 1.6)
    c.lines([(11.5, 7.0), (17.0, 14.0)], RED, 1.7)
    c.lines([(17.0, 7.0), (11.5, 14.0)], RED, 1.7)
    c.lines([(13.5, 21.0), (21.0, 13.5)], BLUE, 1.6)
    c.polygon([(21.8, 12.7), (21.8, 17.6), (16.9, 12.7)], BLUE)
    c.polygon([(12.7, 21.8), (17.6, 21.8), (12.7, 16.9)], BLUE)


GLYPH = {
    'new': g_new, 'open': g_open, 'save': g_save, 'about': g_about, 'cut': g_cut, 'copy': g_copy,
    'paste': g_paste, 'image': g_image, 'undo': g_undo, 'redo': g_redo, 'zoom': g_zoom,
    'filter': g_filter, 'print': g_print, 'scale': g_scale,
}

# Button order of each bar, separators left out.
BARS = {
    'main': ('toolbar', ['new', 'open', 'save', 'about']),
    'input': ('toolbar_input', ['new', 'open', 'save', 'cut', 'copy', 'paste', 'image', 'undo', 'redo', 'zoom',
                                'filter', 'about']),
    'output': ('toolbar_output', ['new', 'open', 'save', 'print', 'zoom', 'filter', 'scale', 'about']),
}

FACE = (236, 236, 236)
MAGENTA = (255, 0, 255)


def glyph_canvas(name):
    c = Canvas(24, 24)
    GLYPH[name](c)
    return c


def hot(rgb):
    h, s, v = colorsys.rgb_to_hsv(*(x / 255.0 for x in rgb))
    r, g, b = colorsys.hsv_to_rgb(h, min(1.0, s * 1.2), min(1.0, v * 1.08 + 0.02))
    return (int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5))


def disabled(rgb):
    lum = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]
    g = int(100 + 0.5 * lum + 0.5)
    return (g, g, g)


def masked_rows(c, tone):
    """Opaque where the glyph covers a third of a pixel or more, magenta elsewhere."""
    rows = []
    for y in range(c.h):
        row = []
        for x in range(c.w):
            r, g, b, a = c.px[y * c.w + x]
            if a < 0.34:
                row.append(MAGENTA)
                continue
            rgb = tuple(int(round(v * a + f * (1 - a))) for v, f in zip((r, g, b), FACE))
            row.append(tone(rgb))
        rows.append(row)
    return rows


# The 16-colour strips take the palette's pure yellows: the nearest match of a warm yellow is olive.
SIXTEEN = {YELLOW: (255, 255, 0), (226, 170, 52): (128, 128, 0), YELLOW_DARK: (128, 128, 0)}


def strips(preview):
    for bar, (strip_name, buttons) in BARS.items():
        Canvas.remap = SIXTEEN
        glyphs = [glyph_canvas(b) for b in buttons]
        Canvas.remap = {}
        # The bar resource's own strip: 25 x 24 per button on the button face grey.
        rows = [[(192, 192, 192)] * (25 * len(glyphs)) for _ in range(24)]
        for i, g in enumerate(glyphs):
            flat = g.flatten((192, 192, 192))
            for y in range(24):
                rows[y][i * 25:i * 25 + 24] = flat[y]
        path = os.path.join(RES, strip_name + '.bmp')
        write_bmp4(path, rows)
        save_preview(preview, strip_name, rows)
        for kind, tone in (('normal', lambda c: c), ('hot', hot), ('disabled', disabled)):
            rows = [[] for _ in range(24)]
            for g in (glyph_canvas(b) for b in buttons):
                part = masked_rows(g, tone)
                for y in range(24):
                    rows[y] += part[y]
            name = '%s_%s' % (bar, kind)
            write_bmp24(os.path.join(RES, name + '.bmp'), rows)
            save_preview(preview, name, rows)


# ---- the emblem: a quilt of four patches, one pair matched by a stitch line --------------------------

def emblem(c, x, y, size, detail=True):
    """The program's sign in a size x size square at x, y."""
    s = size / 48.0

    def P(px, py):
        return (x + px * s, y + py * s)

    def R(x0, y0, x1, y1, fill, line=None, width=1.0, r=0.0):
        a, b = P(x0, y0), P(x1, y1)
        c.rect(a[0], a[1], b[0], b[1], fill, line, width, r * s)

    R(1.5, 1.5, 46.5, 46.5, (36, 78, 150), (20, 46, 96) if size >= 24 else None, max(1.0, s), r=8)
    gap = 2.5 if size >= 24 else 3.5
    lo, hi = 6.0, 42.0
    mid = 24.0
    patches = [((lo, lo), (mid - gap / 2, mid - gap / 2), PAGE),
               ((mid + gap / 2, lo), (hi, mid - gap / 2), ORANGE),
               ((lo, mid + gap / 2), (mid - gap / 2, hi), (86, 186, 104)),
               ((mid + gap / 2, mid + gap / 2), (hi, hi), PAGE)]
    for (x0, y0), (x1, y1), fill in patches:
        R(x0, y0, x1, y1, fill, r=3)
    if detail:
        # A "+" on the first white patch and an "=" on the second: two sides of one match.
        w = max(1.2, 3.2 * s)
        c.lines([P(9.5, 15.0), P(19.5, 15.0)], RED, w)
        c.lines([P(14.5, 10.0), P(14.5, 20.0)], RED, w)
        c.lines([P(28.5, 30.5), P(38.5, 30.5)], BLUE, w)
        c.lines([P(28.5, 37.0), P(38.5, 37.0)], BLUE, w)
        if size >= 40:
            # Stitching round the quilt.
            pts = []
            for i in range(0, 36, 3):
                pts.append(((3.8 + i, 3.8), (5.3 + i, 3.8)))
                pts.append(((3.8 + i, 44.2), (5.3 + i, 44.2)))
                pts.append(((3.8, 3.8 + i), (3.8, 5.3 + i)))
                pts.append(((44.2, 3.8 + i), (44.2, 5.3 + i)))
            for a, b in pts:
                c.lines([P(*a), P(*b)], (150, 180, 226), 0.9 * s)


def doc_sign(c, size):
    if size < 32:
        return doc_sign_small(c)
    s = size / 48.0

    def P(px, py):
        return (px * s, py * s)

    fold = 11
    pts = [P(7.5, 2.5), P(40.5 - fold, 2.5), P(40.5, 2.5 + fold), P(40.5, 45.5), P(7.5, 45.5)]
    c.polygon(pts, PAGE, PAGE_LINE, max(1.0, 1.2 * s))
    c.polygon([P(40.5 - fold, 2.5), P(40.5 - fold, 2.5 + fold), P(40.5, 2.5 + fold)], (218, 224, 232),
              PAGE_LINE, max(1.0, 1.2 * s))
    if size >= 32:
        for yy in (9.0, 14.0):
            c.lines([P(12.5, yy), P(26.0, yy)], TEXT_LINE, max(1.0, 1.6 * s))
    emblem(c, 13 * s if size >= 32 else 11 * s, 19 * s if size >= 32 else 16 * s,
           24 * s if size >= 32 else 28 * s, detail=size >= 32)


def doc_sign_small(c):
    # At 16 pixels the page keeps its fold and the quilt becomes four pixel-aligned patches.
    c.polygon([(2.5, 0.5), (9.5, 0.5), (13.5, 4.5), (13.5, 15.5), (2.5, 15.5)], PAGE, PAGE_LINE)
    c.polygon([(9.5, 0.5), (9.5, 4.5), (13.5, 4.5)], (218, 224, 232), PAGE_LINE)
    c.rect(4, 6, 12, 14, (36, 78, 150))
    for (x0, y0), fill in (((5, 7), PAGE), ((8, 7), ORANGE), ((5, 10), (86, 186, 104)), ((8, 10), PAGE)):
        c.rect(x0, y0, x0 + 3, y0 + 3, fill)


def icon_rows(draw, size):
    c = Canvas(size, size)
    draw(c, size)
    return c.rgba()


def icons(preview):
    def app(c, size):
        emblem(c, 0, 0, size, detail=size >= 24)

    for name, draw in (('Quiltra', app), ('QuiltraDoc', doc_sign)):
        images = []
        for size in (48, 32, 16):
            rows = icon_rows(draw, size)
            save_preview(preview, '%s-%d' % (name, size), rows, alpha=True)
            images.append((rows, 8))
            images.append((rows, 32))
        write_ico(os.path.join(RES, name + '.ico'), images)
    desktop = os.path.join(DATA, 'desktop')
    os.makedirs(desktop, exist_ok=True)
    for size in (16, 32, 48, 64, 128):
        write_png(os.path.join(desktop, 'quiltra-%d.png' % size), icon_rows(app, size))
        write_png(os.path.join(desktop, 'quiltra-document-%d.png' % size), icon_rows(doc_sign, size))


# ---- About and splash ------------------------------------------------------------------------------

QUILT = [ORANGE, (86, 186, 104), (64, 128, 214), YELLOW, RED, PURPLE]


def quilt_band(c, y0, y1, cell, offset=0):
    x, i = 0, offset
    while x < c.w:
        c.rect(x, y0, x + cell, y1, QUILT[i % len(QUILT)])
        c.lines([(x + 2, y0 + 2.5), (x + cell - 2, y0 + 2.5)], (255, 255, 255), 0.8, opacity=0.55)
        x += cell
        i += 1


def about(preview):
    w, h = 479, 322
    c = Canvas(w, h, CREAM)
    quilt_band(c, 0, 14, 24)
    emblem(c, 34, 50, 120)
    x = 184
    draw_text(c, 'Equarion', x, 82, 18, 2.2, BLUE_DARK)
    draw_text(c, 'Quiltra', x, 132, 40, 4.4, (36, 78, 150))
    draw_text(c, 'Version 3.9.0 (build 10123)', x, 166, 11, 1.5, INK)
    draw_text(c, 'Matching puzzles from', x, 198, 11, 1.4, INK)
    draw_text(c, 'mathematical expressions', x, 216, 11, 1.4, INK)
    c.lines([(34, 246.5), (w - 34, 246.5)], (222, 204, 160), 1.0)
    draw_text(c, '\u00a9 2026 the Quiltra developers', 34, 268, 10, 1.3, (110, 100, 80))
    quilt_band(c, h - 8, h, 24, 3)
    rows = c.flatten(CREAM)
    write_bmp24(os.path.join(RES, 'about.bmp'), rows)
    save_preview(preview, 'about', rows)


def splash(preview):
    w, h = 480, 330
    c = Canvas(w, h)

    def sky(x, y):
        t = y / h
        return (int(255 - 18 * t), int(255 - 10 * t), 255)

    c.gradient_fill(sky)
    quilt_band(c, 0, 18, 30)
    emblem(c, 40, 64, 132)
    x = 200
    draw_text(c, 'Equarion', x, 96, 20, 2.4, BLUE_DARK)
    draw_text(c, 'Quiltra', x, 156, 48, 5.2, (36, 78, 150))
    draw_text(c, 'Version 3.9', x, 192, 12, 1.6, INK)
    draw_text(c, 'Matching puzzles from', x, 226, 11, 1.4, INK)
    draw_text(c, 'mathematical expressions', x, 244, 11, 1.4, INK)
    # The progress text and bar are drawn at 195, 290, 175 wide (to y 309): keep that plain.
    c.lines([(20, 272.5), (w - 20, 272.5)], (196, 210, 232), 1.0)
    c.rect(0.5, 0.5, w - 0.5, h - 0.5, None, (60, 80, 120))
    rows = c.flatten((255, 255, 255))
    folder = os.path.join(DATA, 'splash')
    os.makedirs(folder, exist_ok=True)
    write_jpeg(os.path.join(folder, 'ziro.jpg'), rows)
    save_preview(preview, 'ziro', rows)


_preview_dir = None


def save_preview(preview, name, rows, alpha=False):
    if not preview:
        return
    rgba = rows if alpha else [[p + (255,) for p in row] for row in rows]
    write_png(os.path.join(preview, name + '.png'), rgba)


def main():
    preview = None
    if len(sys.argv) == 3 and sys.argv[1] == '--preview':
        preview = sys.argv[2]
        os.makedirs(preview, exist_ok=True)
    os.makedirs(RES, exist_ok=True)
    strips(preview)
    icons(preview)
    about(preview)
    splash(preview)


if __name__ == '__main__':
    main()
