/*
 * Measures, hit-tests and paints what surrounds a window's client area: border, caption and
 * buttons, menu bar, edge, scroll bars and size box. LayoutFrame peels these parts off the window
 * rectangle from the outside in, relative to the window's upper-left corner, and leaves absent
 * parts empty. The client rectangle, the hit test and the painting all use its result, so what is
 * drawn and what is clicked agree. AdjustWindowRectEx goes the other way from the styles alone, so
 * a change to the sizes in LayoutFrame has to be matched there.
 */
#include "NonClient.h"

#include "Dispatch.h"
#include "Internal.h"
#include "ScrollBars.h"
#include "WindowDC.h"

#include <platform/gdidc.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/gditext.h>
#include <platform/sysmetrics.h>

namespace platform::window {

namespace {

// Menu bars are measured and drawn through these callbacks; without a height callback LayoutFrame
// reserves no room for one.
MenuBarHooks g_menu;

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a test for non-zero
// would give every bordered window a caption.
bool HasCaption(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

// The first matching style wins, from the thick frame down to the thin border. As WS_CAPTION
// contains WS_DLGFRAME, a captioned window without WS_THICKFRAME gets the dialog frame.
void FrameWidths(DWORD style, DWORD exStyle, int* fx, int* fy)
{
    if (style & WS_THICKFRAME) {
        *fx = GetSystemMetrics(SM_CXFRAME);
        *fy = GetSystemMetrics(SM_CYFRAME);
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        *fx = GetSystemMetrics(SM_CXDLGFRAME);
        *fy = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (style & WS_BORDER) {
        *fx = GetSystemMetrics(SM_CXBORDER);
        *fy = GetSystemMetrics(SM_CYBORDER);
    } else {
        *fx = *fy = 0;
    }
}

int EdgeWidth(DWORD exStyle)
{
    if (exStyle & WS_EX_CLIENTEDGE)
        return GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

} // namespace

void SetMenuBarHooks(const MenuBarHooks& hooks)
{
    g_menu = hooks;
}

// The size is passed in, not read from w, so that DefaultClientRect can ask about a window
// rectangle other than the current one.
FrameLayout LayoutFrame(const Window* w, int width, int height)
{
    FrameLayout f;
    FrameWidths(w->style, w->exStyle, &f.frameX, &f.frameY);
    RECT r{f.frameX, f.frameY, width - f.frameX, height - f.frameY};
    if (HasCaption(w->style)) {
        bool tool = (w->exStyle & WS_EX_TOOLWINDOW) != 0;
        int ch = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
        // The caption band holds a one-pixel line under it.
        f.caption = {r.left, r.top, r.right, r.top + ch - 1};
        r.top += ch;
        if (w->style & WS_SYSMENU) {
            int bw = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
            int bh = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
            // Centres the buttons in the band: with SM_CYCAPTION 19 and SM_CYSIZE 18 the band is
            // 18 high and a button 14, leaving 2 pixels above and below.
            int top = f.caption.top + (f.caption.bottom - f.caption.top - bh) / 2;
            f.closeBox = {f.caption.right - 2 - bw, top, f.caption.right - 2, top + bh};
            // Either style reserves room for both boxes; DefaultNcPaint draws the one whose style
            // is missing as inactive.
            if (!tool && (w->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
                f.maxBox = {f.closeBox.left - 2 - bw, top, f.closeBox.left - 2, top + bh};
                f.minBox = {f.maxBox.left - bw, top, f.maxBox.left, top + bh};
            }
            if (!tool) {
                int icon = f.caption.bottom - f.caption.top;
                f.sysMenu = {f.caption.left, f.caption.top, f.caption.left + icon, f.caption.bottom};
            }
        }
    }
    // In Win32 the same creation parameter is a menu for a top-level window and an identifier for
    // a child, so id counts as a menu only when the window is no child.
    if (!w->IsChild() && w->id && g_menu.height) {
        int mh = g_menu.height(w->handle, r.right - r.left);
        if (mh > 0) {
            f.menuBar = {r.left, r.top, r.right, r.top + mh};
            r.top += mh;
        }
    }
    f.edgeOuter = r;
    f.edge = EdgeWidth(w->exStyle);
    InflateRect(&r, -f.edge, -f.edge);
    if (w->style & WS_VSCROLL) {
        int sw = GetSystemMetrics(SM_CXVSCROLL);
        // A bar that does not fit is left out, and its empty rectangle keeps it from being hit or
        // painted.
        if (r.right - r.left >= sw) {
            f.vscroll = {r.right - sw, r.top, r.right, r.bottom};
            r.right -= sw;
        }
    }
    if (w->style & WS_HSCROLL) {
        int sh = GetSystemMetrics(SM_CYHSCROLL);
        if (r.bottom - r.top >= sh) {
            f.hscroll = {r.left, r.bottom - sh, r.right, r.bottom};
            r.bottom -= sh;
            // The vertical bar was laid out at full height and now gives up its lower end. In an
            // area of 200 by 100 with bars of 16, it covers x 184 to 200 and y 0 to 84, the
            // horizontal one x 0 to 184 and y 84 to 100, and the size box the corner between them.
            if (!IsRectEmpty(&f.vscroll)) {
                f.vscroll.bottom -= sh;
                f.sizeBox = {f.vscroll.left, f.vscroll.bottom, f.vscroll.right, f.vscroll.bottom + sh};
            }
        }
    }
    // A window smaller than its own frame gets an empty client area instead of one with negative
    // size.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    f.client = r;
    return f;
}

void DefaultMinMaxInfo(Window* w, MINMAXINFO* mmi)
{
    int fx = 0, fy = 0;
    if (w->style & WS_THICKFRAME) {
        fx = GetSystemMetrics(SM_CXFRAME);
        fy = GetSystemMetrics(SM_CYFRAME);
    } else if (w->style & WS_DLGFRAME) {
        fx = GetSystemMetrics(SM_CXDLGFRAME);
        fy = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (w->style & WS_BORDER) {
        fx = GetSystemMetrics(SM_CXBORDER);
        fy = GetSystemMetrics(SM_CYBORDER);
    }
    // The full screen stands in if the work area query does not fill the rectangle.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // A maximized window overhangs the work area by its frame, which puts the borders out of view:
    // a work area of 1024 by 740 at 0,0 and a frame of 4 give 1032 by 748 at -4,-4.
    mmi->ptMaxSize = {work.right - work.left + 2 * fx, work.bottom - work.top + 2 * fy};
    mmi->ptMaxPosition = {work.left - fx, work.top - fy};
    mmi->ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi->ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
}

RECT DefaultClientRect(Window* w, const RECT& windowRect)
{
    FrameLayout f = LayoutFrame(w, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top);
    RECT c = f.client;
    OffsetRect(&c, windowRect.left, windowRect.top);
    return c;
}

LRESULT DefaultHitTest(Window* w, POINT screen)
{
    POINT origin = w->WindowOriginOnScreen();
    POINT p{screen.x - origin.x, screen.y - origin.y};
    RECT whole{0, 0, w->Width(), w->Height()};
    if (!PtInRect(&whole, p))
        return HTNOWHERE;
    if (w->style & WS_MINIMIZE)
        return HTCAPTION;
    FrameLayout f = LayoutFrame(w, w->Width(), w->Height());
    if (PtInRect(&f.client, p))
        return HTCLIENT;
    // Between the outer edge and this rectangle lies the sizing frame, or a plain border when the
    // window cannot be resized.
    RECT inside{f.frameX, f.frameY, whole.right - f.frameX, whole.bottom - f.frameY};
    if (!PtInRect(&inside, p)) {
        if (!(w->style & WS_THICKFRAME))
            return HTBORDER;
        // Corners reach along the sides by the caption height plus the frame, which makes them
        // easier to grab: with 19 and 4, a point on the top frame at x 22 is HTTOPLEFT and at x 23
        // HTTOP.
        int corner = GetSystemMetrics(SM_CYCAPTION) + f.frameY;
        bool left = p.x < corner, right = p.x >= whole.right - corner;
        bool top = p.y < corner, bottom = p.y >= whole.bottom - corner;
        if (p.y < f.frameY)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (p.y >= whole.bottom - f.frameY)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (p.x < f.frameX)
            return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    // The extra 1 takes in the line under the caption, which f.caption leaves out.
    if (!IsRectEmpty(&f.caption) && p.y < f.caption.bottom + 1 && p.y >= f.caption.top) {
        if (PtInRect(&f.closeBox, p))
            return HTCLOSE;
        if (PtInRect(&f.maxBox, p))
            return HTMAXBUTTON;
        if (PtInRect(&f.minBox, p))
            return HTMINBUTTON;
        if (PtInRect(&f.sysMenu, p))
            return HTSYSMENU;
        return HTCAPTION;
    }
    if (PtInRect(&f.menuBar, p))
        return HTMENU;
    if (PtInRect(&f.vscroll, p))
        return HTVSCROLL;
    if (PtInRect(&f.hscroll, p))
        return HTHSCROLL;
    if (PtInRect(&f.sizeBox, p))
        return (w->style & WS_THICKFRAME) ? HTGROWBOX : HTNOWHERE;
    // The parts inside have been ruled out by now, so with an edge present the point counts as
    // border.
    if (f.edge)
        return HTBORDER;
    return HTNOWHERE;
}

void DefaultNcPaint(Window* w)
{
    if (!w->IsReallyVisible())
        return;
    HDC dc = CreateWindowDC(w, DcArea::NonClient, QRegion(), false);
    if (!dc)
        return;
    int width = w->Width(), height = w->Height();
    FrameLayout f = LayoutFrame(w, width, height);
    RECT r{0, 0, width, height};
    if (w->style & WS_THICKFRAME || (w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
        // BF_ADJUST shrinks r to the inside of the raised edge, so the four bands below fill only
        // what remains between it and the inner rectangle.
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        HBRUSH face = GetSysColorBrush((w->style & WS_THICKFRAME)
                                           ? (w->ncActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                           : COLOR_BTNFACE);
        RECT inner{f.frameX, f.frameY, width - f.frameX, height - f.frameY};
        for (RECT band :
             {RECT{r.left, r.top, r.right, inner.top}, RECT{r.left, inner.bottom, r.right, r.bottom},
              RECT{r.left, inner.top, inner.left, inner.bottom},
              RECT{inner.right, inner.top, r.right, inner.bottom}})
            if (!IsRectEmpty(&band))
                FillRect(dc, &band, face);
    } else if (w->style & WS_BORDER) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (!IsRectEmpty(&f.caption)) {
        RECT cap = f.caption;
        FillRect(dc, &cap, GetSysColorBrush(w->ncActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        RECT line{cap.left, cap.bottom, cap.right, cap.bottom + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
        RECT text = cap;
        // The title keeps clear of the system menu square on the left and of the leftmost button
        // on the right.
        text.left += IsRectEmpty(&f.sysMenu) ? 2 : (f.sysMenu.right - f.sysMenu.left) + 2;
        if (!IsRectEmpty(&f.minBox))
            text.right = f.minBox.left - 2;
        else if (!IsRectEmpty(&f.closeBox))
            text.right = f.closeBox.left - 2;
        if (!w->text.empty()) {
            HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(w->ncActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
            DrawText(dc, w->text.c_str(), static_cast<int>(w->text.size()), &text,
                     DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
            // The old font goes back in before the DC is released.
            SelectObject(dc, oldFont);
        }
        if (!IsRectEmpty(&f.closeBox)) {
            RECT b = f.closeBox;
            DrawFrameControl(dc, &b, DFC_CAPTION, DFCS_CAPTIONCLOSE);
        }
        if (!IsRectEmpty(&f.maxBox)) {
            RECT b = f.maxBox;
            // The maximize box turns into a restore box while the window is maximized.
            DrawFrameControl(dc, &b, DFC_CAPTION,
                             ((w->style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) |
                                 ((w->style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
        }
        if (!IsRectEmpty(&f.minBox)) {
            RECT b = f.minBox;
            DrawFrameControl(dc, &b, DFC_CAPTION,
                             DFCS_CAPTIONMIN | ((w->style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
        }
    }
    if (!IsRectEmpty(&f.menuBar) && g_menu.paint)
        g_menu.paint(w->handle, dc, f.menuBar);
    if (f.edge) {
        RECT e = f.edgeOuter;
        if (w->exStyle & WS_EX_CLIENTEDGE)
            DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
        else
            DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
    }
    if (!IsRectEmpty(&f.vscroll))
        PaintScrollBar(w, dc, SB_VERT, f.vscroll);
    if (!IsRectEmpty(&f.hscroll))
        PaintScrollBar(w, dc, SB_HORZ, f.hscroll);
    if (!IsRectEmpty(&f.sizeBox)) {
        RECT b = f.sizeBox;
        FillRect(dc, &b, GetSysColorBrush(COLOR_BTNFACE));
    }
    ReleaseWindowDC(dc);
}

} // namespace platform::window

using namespace platform::window;

// Grows a client rectangle into the window rectangle that would hold it. With a frame of 4, an
// edge of 2 and a caption of 19, the rectangle 0,0,100,50 becomes -6,-25,106,56. Scroll bars are
// not added, and a menu counts as a single row.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    int fx, fy;
    FrameWidths(style, exStyle, &fx, &fy);
    int edge = EdgeWidth(exStyle);
    rect->left -= fx + edge;
    rect->right += fx + edge;
    rect->top -= fy + edge;
    rect->bottom += fy + edge;
    if (HasCaption(style))
        rect->top -= GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (menu)
        rect->top -= GetSystemMetrics(SM_CYMENU);
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}
