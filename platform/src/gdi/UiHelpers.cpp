// The flat-3D drawing helpers: edges, frame controls, state drawing, focus rectangles and fills.
// Colours come from the system colours, so they follow the classic scheme of SystemColors.cpp.

#include "DeviceContext.h"
#include "GdiBitmap.h"
#include "GdiBrush.h"
#include "Raster.h"

#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/gditext.h>
#include <platform/images.h>
#include <platform/sysmetrics.h>

#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace platform::gdi;

namespace {

QRgb Sys(int index)
{
    return ToQRgb(GetSysColor(index));
}

// Callers may pass a system colour index plus one in place of a brush handle, so COLOR_BTNFACE,
// index 15, arrives as 16. The added one keeps index 0 apart from a null handle, which goes
// through the ordinary lookup below.
GdiBrush* BrushFrom(HBRUSH handle)
{
    const auto value = reinterpret_cast<INT_PTR>(handle);
    if (value > 0 && value <= COLOR_MENUBAR + 1)
        return Lookup<GdiBrush>(GetSysColorBrush(static_cast<int>(value - 1)));
    return Lookup<GdiBrush>(handle);
}

// Fills the logical rectangle [left, right) x [top, bottom).
void Fill(DeviceContext& dc, int left, int top, int right, int bottom, const PatternSource& pattern,
          int rop = 0xF0)
{
    // Empty and reversed rectangles draw nothing. Callers rely on this when rings have used up a
    // small rectangle and nothing is left for the middle.
    if (right <= left || bottom <= top)
        return;
    FillRop3(dc, dc.DeviceArea(RECT{left, top, right, bottom}) & dc.EffectiveClip(), pattern, rop);
}

void Fill(DeviceContext& dc, int left, int top, int right, int bottom, QRgb color)
{
    Fill(dc, left, top, right, bottom, PatternSource(color));
}

// Giving both members the same colour makes a flat ring instead of a raised or sunken one.
struct RingColors
{
    QRgb topLeft;
    QRgb bottomRight;
};

// One ring of one-pixel lines on the chosen sides; the bottom and right lines own the corners.
void Ring(DeviceContext& dc, RECT& r, UINT sides, RingColors colors)
{
    // The left and top lines stop one pixel short where they meet the bottom or right line. For 0,
    // 0, 10, 10 with all sides, the left line covers rows 0 to 8 and the bottom line has row 9 to
    // itself; without BF_BOTTOM the left line runs the full height.
    if (sides & BF_LEFT)
        Fill(dc, r.left, r.top, r.left + 1, r.bottom - ((sides & BF_BOTTOM) ? 1 : 0), colors.topLeft);
    if (sides & BF_TOP)
        Fill(dc, r.left, r.top, r.right - ((sides & BF_RIGHT) ? 1 : 0), r.top + 1, colors.topLeft);
    if (sides & BF_RIGHT)
        Fill(dc, r.right - 1, r.top, r.right, r.bottom, colors.bottomRight);
    if (sides & BF_BOTTOM)
        Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, colors.bottomRight);
    // Shrinks the rectangle on the drawn sides only, after the lines are placed, so that a second
    // ring or a fill lands just inside. The 10 x 10 example becomes 1, 1, 9, 9.
    if (sides & BF_LEFT)
        ++r.left;
    if (sides & BF_TOP)
        ++r.top;
    if (sides & BF_RIGHT)
        --r.right;
    if (sides & BF_BOTTOM)
        --r.bottom;
}

// Draws the outer ring, then the inner one, then the middle. Each ring shrinks `r`, so the order
// sets the nesting, and on return `r` is the interior that callers use for content or hand back to
// the program.
void Edge(DeviceContext& dc, RECT& r, UINT edge, UINT flags)
{
    const UINT sides = flags & BF_RECT;
    const UINT outer = edge & BDR_OUTER;
    const UINT inner = edge & BDR_INNER;
    const bool soft = flags & BF_SOFT;
    // BF_MONO wins over BF_FLAT, and both win over the raised or sunken look. BF_SOFT changes only
    // the top-left colour, trading shades between the outer and inner rings.
    auto outerColors = [&]() -> RingColors {
        if (flags & BF_MONO)
            return {Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME)};
        if (flags & BF_FLAT)
            return {Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW)};
        if (outer == BDR_RAISEDOUTER)
            return {Sys(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW)};
        return {Sys(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT)};
    };
    auto innerColors = [&]() -> RingColors {
        if (flags & BF_MONO)
            return {Sys(COLOR_WINDOW), Sys(COLOR_WINDOW)};
        if (flags & BF_FLAT)
            return {Sys(COLOR_BTNFACE), Sys(COLOR_BTNFACE)};
        if (inner == BDR_RAISEDINNER)
            return {Sys(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW)};
        return {Sys(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT)};
    };
    // Compared for equality, so an edge with neither or both of the outer bits draws no outer ring
    // and leaves the rectangle unshrunk; the inner ring follows the same rule.
    if (outer == BDR_RAISEDOUTER || outer == BDR_SUNKENOUTER)
        Ring(dc, r, sides, outerColors());
    if (inner == BDR_RAISEDINNER || inner == BDR_SUNKENINNER)
        Ring(dc, r, sides, innerColors());
    if (flags & BF_MIDDLE)
        Fill(dc, r.left, r.top, r.right, r.bottom, Sys((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
}

// Glyphs, drawn as rows of pixels in logical units from an origin.
void Pattern(DeviceContext& dc, int x, int y, int scale, const char* const* rows, int count, QRgb color)
{
    // Rows are zero-terminated strings, and '#' marks a filled cell. At scale 2 and x = 10, the
    // cell in column 3 covers 16 to 18.
    for (int j = 0; j < count; ++j)
        for (int i = 0; rows[j][i]; ++i)
            if (rows[j][i] == '#')
                Fill(dc, x + i * scale, y + j * scale, x + (i + 1) * scale, y + (j + 1) * scale, color);
}

// All rows of a glyph must be equally long, since Centered takes the width from the first one, and
// the count passed at the call must match the number of rows here.
const char* const kCheck[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
const char* const kClose[] = {"##....##", ".##..##.", "..####..", "...##...",
                              "..####..", ".##..##.", "##....##"};
// The empty rows are part of the height, so centring the glyph puts the bar near the bottom of the
// button.
const char* const kMinimize[] = {"......", "......", "......", "......", "......", "######", "######"};
const char* const kMaximize[] = {"#########", "#########", "#.......#", "#.......#",
                                 "#.......#", "#.......#", "#.......#", "#########"};
const char* const kRestore[] = {"...######", "...######", "...#....#", "######..#", "######..#",
                                "#....####", "#....#...", "#....#...", "######..."};
const char* const kHelp[] = {"..####..", ".##..##.", ".....##.", "....##..", "...##...",
                             "...##...", "........", "...##...", "...##..."};
const char* const kBullet[] = {"..##..", ".####.", "######", "######", ".####.", "..##.."};

// Glyphs grow in whole steps to keep their pixels square: with base 14, sizes up to 27 give 1 and
// 28 gives 2. Smaller boxes also give 1, so the glyph never vanishes.
int GlyphScale(int size, int base)
{
    return std::max(1, size / base);
}

// `base` is the box size at which one glyph cell is one unit. Callers use 14 for captions, because
// an 18-pixel button loses 2 pixels per side to its edge, and 9 for check boxes, because a
// 13-pixel box loses the same. In a 14 x 14 face, the 8 x 7 close glyph starts 3 in from the left
// and 3 from the top.
void Centered(DeviceContext& dc, const RECT& r, const char* const* rows, int count, QRgb color, int base,
              int offset = 0)
{
    const int w = static_cast<int>(std::strlen(rows[0]));
    const int size = std::min(r.right - r.left, r.bottom - r.top);
    const int scale = GlyphScale(size, base);
    const int x = r.left + (r.right - r.left - w * scale) / 2 + offset;
    const int y = r.top + (r.bottom - r.top - count * scale) / 2 + offset;
    Pattern(dc, x, y, scale, rows, count, color);
}

// A filled triangle pointing in `direction` (0 up, 1 down, 2 left, 3 right), centred in r.
void Arrow(DeviceContext& dc, const RECT& r, int direction, QRgb color, int offset)
{
    const int size = std::min(r.right - r.left, r.bottom - r.top);
    const int half = std::max(1, (size - 4) / 4); // 3 for the usual 16-pixel button: a 7 x 4 arrow
    const int cx = r.left + (r.right - r.left) / 2 + offset;
    const int cy = r.top + (r.bottom - r.top) / 2 + offset;
    // Centres the half + 1 lines of the triangle along its direction. For a 16-pixel box at 0
    // pointing down, cy is 8 and first is 8 - 2 = 6, so the lines take rows 6 to 9.
    const int first = (direction < 2 ? cy : cx) - (half + 1) / 2;
    for (int i = 0; i <= half; ++i) {
        const int spread = (direction == 0 || direction == 2) ? i : half - i;
        if (direction < 2)
            Fill(dc, cx - spread, first + i, cx + spread + 1, first + i + 1, color);
        else
            Fill(dc, first + i, cy - spread, first + i + 1, cy + spread + 1, color);
    }
}

// Leaves `r` as the interior inside the edge. A checked button is drawn sunken like a pushed one,
// so callers whose controls have no checked look mask out DFCS_CHECKED first.
void ButtonFace(DeviceContext& dc, RECT& r, UINT state)
{
    const bool pushed = state & (DFCS_PUSHED | DFCS_CHECKED);
    UINT flags = BF_RECT | BF_MIDDLE | BF_SOFT;
    if (state & DFCS_FLAT)
        flags |= BF_FLAT;
    if (state & DFCS_MONO)
        flags |= BF_MONO;
    Edge(dc, r, pushed ? EDGE_SUNKEN : EDGE_RAISED, flags);
}

void CheckBox(DeviceContext& dc, const RECT& rect, UINT state)
{
    // The box is a square of the smaller dimension, at the left edge and centred vertically: a 100
    // x 13 rectangle gives a 13 x 13 box at its left.
    const int size = std::min(rect.right - rect.left, rect.bottom - rect.top);
    RECT box{rect.left, rect.top + (rect.bottom - rect.top - size) / 2, 0, 0};
    box.right = box.left + size;
    box.bottom = box.top + size;
    // Either branch shrinks `box` to its interior, so the fill below must come after and does not
    // paint over the border.
    if (state & DFCS_FLAT) {
        Ring(dc, box, BF_RECT, {Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW)});
    } else {
        Edge(dc, box, EDGE_SUNKEN, BF_RECT);
    }
    const bool face = state & (DFCS_PUSHED | DFCS_INACTIVE);
    Fill(dc, box.left, box.top, box.right, box.bottom, Sys(face ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED)
        Centered(dc, box, kCheck, 7, Sys((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT), 9);
}

void RadioButton(DeviceContext& dc, const RECT& rect, UINT state)
{
    const int size = std::min(rect.right - rect.left, rect.bottom - rect.top);
    const QPoint device = dc.ToDevice(QPoint(rect.left, rect.top + (rect.bottom - rect.top - size) / 2));
    QPainter* painter = dc.Painter();
    if (!painter)
        return;
    // Half-pixel offsets put one-pixel lines on pixel centres. A size of 13 gives a box 12 wide
    // from 0.5 to 12.5, which touches exactly 13 pixels.
    const QRectF box(device.x() + 0.5, device.y() + 0.5, size - 1, size - 1);
    // Qt measures angles counterclockwise from three o'clock, so a half circle from 45 covers the
    // upper left and one from 225 the lower right. Light thus falls as it does on the square
    // edges. Pen width 0 keeps the line one pixel wide under any transform.
    auto arc = [&](QRectF b, double start, QRgb color) {
        QPainterPath path;
        path.arcMoveTo(b, start);
        path.arcTo(b, start, 180);
        painter->setPen(QPen(QColor::fromRgb(color), 0));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
    };
    painter->setPen(Qt::NoPen);
    painter->setBrush(
        QColor::fromRgb(Sys((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW)));
    painter->drawEllipse(box);
    arc(box, 45, Sys(COLOR_BTNSHADOW));
    arc(box, 225, Sys(COLOR_BTNHIGHLIGHT));
    const QRectF innerBox = box.adjusted(1, 1, -1, -1);
    arc(innerBox, 45, Sys(COLOR_3DDKSHADOW));
    arc(innerBox, 225, Sys(COLOR_3DLIGHT));
    if (state & DFCS_CHECKED) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgb(Sys((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT)));
        // The dot takes a third of the control, 4.3 for a size of 13, but at least 2 so that it
        // stays visible.
        const double d = std::max(2.0, size / 3.0);
        painter->drawEllipse(QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
    }
}

// An inactive glyph looks engraved: a highlight copy one unit down and right, then the shadow copy
// over it. Reversing the two would let the highlight cover parts of the glyph. A pushed button
// moves its glyph by one unit with the face.
void Glyph(DeviceContext& dc, const RECT& face, const char* const* rows, int count, int base, UINT state)
{
    const int offset = (state & DFCS_PUSHED) ? 1 : 0;
    if (state & DFCS_INACTIVE) {
        Centered(dc, face, rows, count, Sys(COLOR_BTNHIGHLIGHT), base, offset + 1);
        Centered(dc, face, rows, count, Sys(COLOR_BTNSHADOW), base, offset);
    } else {
        Centered(dc, face, rows, count, Sys(COLOR_BTNTEXT), base, offset);
    }
}

} // namespace

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !rect || !dc->CanDraw())
        return FALSE;
    DrawScope scope(dc);
    // Edge shrinks the rectangle it is given, so it works on a copy and the caller's is changed
    // only under BF_ADJUST.
    RECT r = *rect;
    Edge(*dc, r, edge, flags);
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !rect || !dc->CanDraw())
        return FALSE;
    DrawScope scope(dc);
    RECT r = *rect;
    switch (type) {
    case DFC_BUTTON:
        // The check box has no bit of its own to test, so it is what remains after push buttons
        // and radio buttons are ruled out. DFCS_ADJUSTRECT is honoured for push buttons only.
        if (state & DFCS_BUTTONPUSH) {
            ButtonFace(*dc, r, state);
            if (state & DFCS_ADJUSTRECT)
                *rect = r;
        } else if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
            RadioButton(*dc, r, state);
        } else {
            CheckBox(*dc, r, state);
        }
        return TRUE;
    case DFC_CAPTION: {
        // The face is painted before the glyph is chosen, so an unknown caption part leaves a
        // blank button and returns FALSE. `r` is now the interior, where the glyph is centred.
        ButtonFace(*dc, r, state & ~DFCS_CHECKED);
        switch (state & 0xF) {
        case DFCS_CAPTIONCLOSE:
            Glyph(*dc, r, kClose, 7, 14, state);
            break;
        case DFCS_CAPTIONMIN:
            Glyph(*dc, r, kMinimize, 7, 14, state);
            break;
        case DFCS_CAPTIONMAX:
            Glyph(*dc, r, kMaximize, 8, 14, state);
            break;
        case DFCS_CAPTIONRESTORE:
            Glyph(*dc, r, kRestore, 9, 14, state);
            break;
        case DFCS_CAPTIONHELP:
            Glyph(*dc, r, kHelp, 9, 14, state);
            break;
        default:
            return FALSE;
        }
        return TRUE;
    }
    case DFC_SCROLL: {
        // Five bits are needed here, not four, because DFCS_SCROLLSIZEGRIPRIGHT lies above the low
        // four.
        const UINT part = state & 0x1F;
        if (part == DFCS_SCROLLSIZEGRIP || part == DFCS_SCROLLSIZEGRIPRIGHT) {
            Fill(*dc, r.left, r.top, r.right, r.bottom, Sys(COLOR_BTNFACE));
            const int size = std::min(r.right - r.left, r.bottom - r.top);
            // Draws diagonals rising to the right across the bottom right corner, four pixels
            // apart. For size 16, k takes 1, 5, 9 and 13, and the lines are 3, 7, 11 and 15 pixels
            // long; the pixel at the right edge is highlighted and the rest are shadow.
            for (int k = 1; k + 2 < size; k += 4)
                for (int i = 0; i < k + 2 && i < size; ++i) {
                    const int x = r.right - 1 - i, y = r.bottom - k - 2 + i;
                    Fill(*dc, x, y, x + 1, y + 1, Sys(i < 1 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
                }
            return TRUE;
        }
        // The edge shrinks this copy, while the arrow is sized and centred from the full rectangle
        // in `r`; using the interior would make it smaller.
        RECT face = r;
        if (state & DFCS_PUSHED) {
            Edge(*dc, face, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_FLAT);
        } else {
            ButtonFace(*dc, face, state & ~DFCS_CHECKED);
        }
        const int offset = (state & DFCS_PUSHED) ? 1 : 0;
        int direction = 1;
        switch (part) {
        case DFCS_SCROLLUP:
            direction = 0;
            break;
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX:
            direction = 1;
            break;
        case DFCS_SCROLLLEFT:
            direction = 2;
            break;
        case DFCS_SCROLLRIGHT:
            direction = 3;
            break;
        default:
            return FALSE;
        }
        if (state & DFCS_INACTIVE) {
            Arrow(*dc, r, direction, Sys(COLOR_BTNHIGHLIGHT), offset + 1);
            Arrow(*dc, r, direction, Sys(COLOR_BTNSHADOW), offset);
        } else {
            Arrow(*dc, r, direction, Sys(COLOR_BTNTEXT), offset);
        }
        return TRUE;
    }
    case DFC_MENU:
    case DFC_POPUPMENU: {
        // Black on white, so that callers can combine the glyph with SRCAND.
        Fill(*dc, r.left, r.top, r.right, r.bottom, qRgb(255, 255, 255));
        const QRgb ink = (state & DFCS_INACTIVE) ? Sys(COLOR_BTNSHADOW) : qRgb(0, 0, 0);
        switch (state & 0xF) {
        case DFCS_MENUCHECK:
            Centered(*dc, r, kCheck, 7, ink, 13);
            break;
        case DFCS_MENUBULLET:
            Centered(*dc, r, kBullet, 6, ink, 13);
            break;
        case DFCS_MENUARROW:
        case DFCS_MENUARROWRIGHT:
            // Direction 3 points right, for the submenu arrow of a left-to-right menu.
            // DFCS_MENUARROWRIGHT points left, for right-to-left menus.
            Arrow(*dc, r, (state & 0xF) == DFCS_MENUARROW ? 3 : 2, ink, 0);
            break;
        default:
            return FALSE;
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL DrawState(HDC hdc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int x, int y, int cx,
               int cy, UINT flags)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !dc->CanDraw())
        return FALSE;
    DrawScope scope(dc);
    const UINT type = flags & 0xF;
    if (type == DST_TEXT || type == DST_PREFIXTEXT) {
        const auto* text = reinterpret_cast<LPCWSTR>(data);
        if (!text)
            return FALSE;
        // A zero wData means the text is zero-terminated, which DrawText expects as -1.
        const int length = wData ? static_cast<int>(wData) : -1;
        UINT format = DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOCLIP;
        if (type == DST_TEXT)
            format |= DT_NOPREFIX;
        if (flags & DSS_HIDEPREFIX)
            format |= DT_HIDEPREFIX;
        if (flags & DSS_PREFIXONLY)
            format |= DT_PREFIXONLY;
        if (flags & DSS_RIGHT)
            format |= DT_RIGHT;
        // Only the dimension given as 0 is replaced by the measured one. DT_CALCRECT measures
        // without drawing.
        if (cx == 0 || cy == 0) {
            RECT measure{0, 0, 0, 0};
            DrawText(hdc, text, length, &measure, format | DT_CALCRECT);
            if (cx == 0)
                cx = measure.right;
            if (cy == 0)
                cy = measure.bottom;
        }
        // The disabled look draws the text twice. An opaque background would make the second pass
        // wipe out the highlight left by the first.
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        COLORREF oldColor = GetTextColor(hdc);
        auto draw = [&](int dx, int dy, COLORREF color) {
            SetTextColor(hdc, color);
            RECT r{x + dx, y + dy, x + dx + cx, y + dy + cy};
            DrawText(hdc, text, length, &r, format);
        };
        if (flags & DSS_DISABLED) {
            draw(1, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            draw(0, 0, GetSysColor(COLOR_BTNSHADOW));
        } else if (flags & (DSS_MONO | DSS_UNION)) {
            GdiBrush* b = BrushFrom(brush);
            // Without a usable brush, the text keeps the DC's current colour.
            draw(0, 0, b ? b->color : oldColor);
        } else {
            draw(0, 0, oldColor);
        }
        SetTextColor(hdc, oldColor);
        SetBkMode(hdc, oldMode);
        return TRUE;
    }
    HBITMAP iconPicture = nullptr; // an icon drawn on white, for its disabled and monochrome looks
    if (type == DST_ICON) {
        auto icon = reinterpret_cast<HICON>(data);
        if (!icon)
            return FALSE;
        if (cx == 0)
            cx = GetSystemMetrics(SM_CXICON);
        if (cy == 0)
            cy = GetSystemMetrics(SM_CYICON);
        // An icon in its normal look needs no detour; the other looks are made from its pixels, so
        // it is first drawn into a bitmap of its own.
        if (!(flags & (DSS_DISABLED | DSS_MONO | DSS_UNION)))
            return DrawIconEx(hdc, x, y, icon, cx, cy, 0, nullptr, DI_NORMAL);
        iconPicture = CreateBitmap(cx, cy, 1, 32, nullptr);
        HDC memory = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(memory, iconPicture);
        PatBlt(memory, 0, 0, cx, cy, WHITENESS);
        DrawIconEx(memory, 0, 0, icon, cx, cy, 0, nullptr, DI_NORMAL);
        // The picture has to leave the memory DC before that DC is deleted, so that it can be read
        // as a plain bitmap and deleted at the end.
        SelectObject(memory, old);
        DeleteDC(memory);
        // From here on the icon is treated as a bitmap by the branch below. This function owns the
        // picture, whereas a DST_BITMAP handle stays the caller's.
        data = reinterpret_cast<LPARAM>(iconPicture);
    }
    if (type == DST_BITMAP || iconPicture) {
        auto* bitmap = Lookup<GdiBitmap>(reinterpret_cast<HBITMAP>(data));
        if (!bitmap)
            return FALSE;
        if (cx == 0)
            cx = bitmap->Width();
        if (cy == 0)
            cy = bitmap->Height();
        if (!(flags & (DSS_DISABLED | DSS_MONO | DSS_UNION))) {
            // A bitmap still selected into a DC is copied from there.
            if (bitmap->selectedInto)
                return BitBlt(hdc, x, y, cx, cy, HandleOf<HDC>(bitmap->selectedInto), 0, 0, SRCCOPY);
            // A bitmap can be selected into one memory DC at a time, so this route is only for one
            // that is not selected anywhere. The old object goes back before the DC is deleted.
            HDC memory = CreateCompatibleDC(hdc);
            HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(data));
            BitBlt(hdc, x, y, cx, cy, memory, 0, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteDC(memory);
            return TRUE;
        }
        // Disabled and monochrome looks: the pixels that differ from white are the ink.
        auto ink = [&](int dx, int dy, QRgb color) {
            // Stops at the smaller of the requested and the real size, so the picture is cropped
            // and not stretched. Each ink pixel becomes a one-unit cell, and white ones leave the
            // target as it was.
            for (int j = 0; j < cy && j < bitmap->Height(); ++j)
                for (int i = 0; i < cx && i < bitmap->Width(); ++i)
                    if ((bitmap->PixelAt(i, j) & 0xFFFFFF) != 0xFFFFFF)
                        Fill(*dc, x + i + dx, y + j + dy, x + i + dx + 1, y + j + dy + 1, color);
        };
        if (flags & DSS_DISABLED) {
            ink(1, 1, Sys(COLOR_BTNHIGHLIGHT));
            ink(0, 0, Sys(COLOR_BTNSHADOW));
        } else {
            GdiBrush* b = BrushFrom(brush);
            ink(0, 0, b ? ToQRgb(b->color) : qRgb(0, 0, 0));
        }
        if (iconPicture)
            DeleteObject(iconPicture);
        return TRUE;
    }
    if (type == DST_COMPLEX) {
        if (!proc)
            return FALSE;
        // The callback draws as if its area began at 0, 0. Restoring the saved state undoes the
        // shift together with any pen, font or clip the callback left behind.
        const int saved = SaveDC(hdc);
        OffsetViewportOrgEx(hdc, x, y, nullptr);
        const BOOL result = proc(hdc, data, wData, cx, cy);
        RestoreDC(hdc, saved);
        return result;
    }
    return FALSE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !rect || !dc->CanDraw())
        return FALSE;
    DrawScope scope(dc);
    QRect r;
    // A focus rectangle is for the screen; paper has no pixels to invert back.
    if (dc->IsPaged() || !dc->ToDeviceRect(*rect, r) || r.isEmpty())
        return TRUE;
    // Every other pixel of the border is inverted; each pixel once, so drawing twice restores it.
    QRegion border = QRegion(r) - QRegion(r.adjusted(1, 1, -1, -1));
    // Clipping comes before the loop. The rectangles of a QRegion do not overlap, so no corner is
    // inverted twice and thereby lost. The parity test uses device coordinates, so a second call
    // picks the same pixels; the OR keeps alpha opaque, which a plain inversion would clear.
    border &= dc->EffectiveClip();
    for (const QRect& part : border)
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (((x + y) & 1) == 0)
                    dc->SetPixelAt(x, y, ~dc->PixelAt(x, y) | 0xFF000000u);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = DcOf(hdc);
    GdiBrush* b = BrushFrom(brush);
    if (!dc || !rect || !b || !dc->CanDraw())
        return 0;
    DrawScope scope(dc);
    // 0xF0 is the raster operation that copies the pattern and ignores what was there before.
    FillRop3(*dc, dc->DeviceArea(*rect) & dc->EffectiveClip(), PatternSource(*dc, b), 0xF0);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = DcOf(hdc);
    GdiBrush* b = BrushFrom(brush);
    if (!dc || !rect || !b || !dc->CanDraw())
        return 0;
    // An empty rectangle counts as success, with nothing drawn.
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    DrawScope scope(dc);
    const PatternSource pattern(*dc, b);
    const RECT& r = *rect;
    // The top and bottom lines own the corners, and the side lines run between them, so no pixel
    // is painted twice. For 0, 0, 10, 10 the sides cover rows 1 to 8.
    Fill(*dc, r.left, r.top, r.right, r.top + 1, pattern);
    Fill(*dc, r.left, r.bottom - 1, r.right, r.bottom, pattern);
    Fill(*dc, r.left, r.top + 1, r.left + 1, r.bottom - 1, pattern);
    Fill(*dc, r.right - 1, r.top + 1, r.right, r.bottom - 1, pattern);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = DcOf(hdc);
    if (!dc || !rect || !dc->CanDraw())
        return FALSE;
    DrawScope scope(dc);
    // 0x55 inverts the destination and uses no pattern, hence the null brush. Inverting the same
    // area again brings the old colours back.
    FillRop3(*dc, dc->DeviceArea(*rect) & dc->EffectiveClip(), PatternSource(*dc, nullptr), 0x55);
    return TRUE;
}
