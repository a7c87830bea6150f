// The static control: text, icons, bitmaps, filled rectangles, frames and etched lines.
#include "ControlCommon.h"

namespace platform::controls {

namespace {

// Per-window state of a static control. StaticProc fetches it for each message, SetImage fills the
// two image slots and Paint reads all three handles. No code here deletes a handle held in these
// fields; replacing an image hands the old one back to the caller.
struct StaticState
{
    HFONT font = nullptr;
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
};

// The type is a number held in the low style bits, not a set of flags, so callers compare the
// masked value with == instead of testing single bits.
UINT TypeOf(HWND hwnd)
{
    return StyleOf(hwnd) & SS_TYPEMASK;
}

// The buffer gets one extra character because GetWindowText writes a terminator, and the resize
// then drops it. For "Save", n is 4, the buffer holds 5 and the returned string has length 4. An
// empty text gives an empty string.
std::wstring TextOf(HWND hwnd)
{
    int n = GetWindowTextLength(hwnd);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GetWindowText(hwnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return text;
}

// An icon or bitmap static takes the size of its image unless told to keep its own.
void FitToImage(HWND hwnd, int cx, int cy)
{
    DWORD style = StyleOf(hwnd);
    // SS_CENTERIMAGE and SS_REALSIZECONTROL both keep the window's own size. A width or height
    // that is zero or negative is ignored too, so the window never collapses.
    if ((style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)) || cx <= 0 || cy <= 0)
        return;
    SetWindowPos(hwnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Stores an image and returns the handle it replaces, which the STM_ messages pass back to their
// sender. Icons and cursors share one slot and bitmaps have another, so setting one kind leaves
// the other in place. A null image empties its slot without resizing the window.
HANDLE SetImage(HWND hwnd, StaticState* s, UINT type, HANDLE image)
{
    HANDLE old;
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        old = s->icon;
        s->icon = static_cast<HICON>(image);
        // Paint draws the icon at these same system metrics whatever its real size, so the window
        // is fitted to them and not to the icon.
        if (s->icon)
            FitToImage(hwnd, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    } else if (type == IMAGE_BITMAP) {
        old = s->bitmap;
        s->bitmap = static_cast<HBITMAP>(image);
        BITMAP bm{};
        // If GetObject fails, the handle stays stored but the window keeps its size, and Paint
        // skips the bitmap by the same test.
        if (s->bitmap && GetObject(s->bitmap, sizeof(bm), &bm))
            FitToImage(hwnd, bm.bmWidth, std::abs(bm.bmHeight));
    } else {
        // Other image types change nothing, so this returns before the repaint.
        return nullptr;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

// Turns the static style into DrawText flags in three steps: the type gives the alignment and
// wrapping, then SS_CENTERIMAGE and the ellipsis styles may take the wrapping away again. The
// order matters, since the later steps clear a DT_WORDBREAK set by the first. SS_CENTER with
// SS_CENTERIMAGE ends as DT_EXPANDTABS, DT_CENTER, DT_SINGLELINE and DT_VCENTER.
UINT TextFormat(DWORD style)
{
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    // A plain assignment, not an OR: it drops DT_EXPANDTABS as well, so tabs are not expanded in a
    // simple static.
    case SS_SIMPLE:
        format = DT_SINGLELINE;
        break;
    // Only tab expansion is left, so lines end at line breaks in the text and long ones are
    // clipped.
    case SS_LEFTNOWORDWRAP:
        break;
    default:
        format |= DT_WORDBREAK;
        break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // DrawText honours DT_VCENTER only together with DT_SINGLELINE, so wrapping has to go.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    // The ellipsis styles are values of a two-bit field: SS_WORDELLIPSIS has the bits of both
    // others set, so testing single bits would confuse them.
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS:
        format = (format & ~DT_WORDBREAK) | DT_END_ELLIPSIS;
        break;
    case SS_PATHELLIPSIS:
        format = (format & ~DT_WORDBREAK) | DT_PATH_ELLIPSIS;
        break;
    case SS_WORDELLIPSIS:
        format = (format & ~DT_WORDBREAK) | DT_WORD_ELLIPSIS;
        break;
    default:
        break;
    }
    return format;
}

// Draws the whole client area for the current style. The type picks one branch, and the sunken
// edge goes on top of whatever that branch drew.
void Paint(HWND hwnd, StaticState* s, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD style = StyleOf(hwnd);
    UINT type = style & SS_TYPEMASK;
    bool enabled = IsWindowEnabled(hwnd);
    switch (type) {
    // The black, gray and white types follow the system colours for window frame, shadow and
    // highlight, so they need not be literally those colours.
    case SS_BLACKRECT:
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
        break;
    case SS_GRAYRECT:
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
        break;
    case SS_WHITERECT:
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        break;
    case SS_BLACKFRAME:
        FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
        break;
    case SS_GRAYFRAME:
        FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
        break;
    case SS_WHITEFRAME:
        FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        break;
    case SS_ETCHEDHORZ: {
        RECT r = client;
        DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
        break;
    }
    case SS_ETCHEDVERT: {
        RECT r = client;
        DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
        break;
    }
    case SS_ETCHEDFRAME: {
        RECT r = client;
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        break;
    }
    case SS_OWNERDRAW:
        SendDrawItem(hwnd, ODT_STATIC, 0, ODA_DRAWENTIRE, enabled ? 0 : ODS_DISABLED, dc, client, 0);
        break;
    case SS_ICON: {
        HBRUSH brush = ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &client, brush);
        if (s->icon) {
            int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
            int x = 0, y = 0;
            // The client rectangle starts at 0,0, so right and bottom are its width and height. In
            // a client 100 wide a 32 pixel icon starts at x = 34.
            if (style & SS_CENTERIMAGE) {
                x = (client.right - cx) / 2;
                y = (client.bottom - cy) / 2;
            }
            DrawIconEx(dc, x, y, s->icon, cx, cy, 0, nullptr, DI_NORMAL);
        }
        break;
    }
    case SS_BITMAP: {
        HBRUSH brush = ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &client, brush);
        BITMAP bm{};
        if (s->bitmap && GetObject(s->bitmap, sizeof(bm), &bm)) {
            int h = std::abs(bm.bmHeight);
            int x = 0, y = 0;
            // A bitmap larger than the client gets a negative offset and is cropped evenly: 80
            // pixels in a client of 50 start at -15.
            if (style & SS_CENTERIMAGE) {
                x = (client.right - bm.bmWidth) / 2;
                y = (client.bottom - h) / 2;
            }
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, s->bitmap);
            BitBlt(dc, x, y, bm.bmWidth, h, mem, 0, 0, SRCCOPY);
            // The bitmap must leave the memory DC before that is deleted, as a bitmap can be
            // selected into only one DC at a time and the next paint selects it again.
            SelectObject(mem, old);
            DeleteDC(mem);
        }
        break;
    }
    // Takes the text types and also any type value without a branch of its own.
    default: {
        // The brush is asked for before the text is drawn because a WM_CTLCOLORSTATIC handler may
        // set the text colour in dc, which GetTextColor reads back below.
        HBRUSH brush = ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC);
        if (brush)
            FillRect(dc, &client, brush);
        HGDIOBJ oldFont = SelectObject(dc, EffectiveFont(s->font));
        DrawControlText(dc, TextOf(hwnd), client, TextFormat(style), enabled, GetTextColor(dc));
        SelectObject(dc, oldFont);
        break;
    }
    }
    if (style & SS_SUNKEN) {
        RECT r = client;
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    }
}

// Dialog templates name the image of an icon or bitmap static in its text.
void LoadNamedImage(HWND hwnd, StaticState* s, const CREATESTRUCT* cs)
{
    if (!cs || !cs->lpszName)
        return;
    // A resource number passed as a pointer must not be dereferenced, so IS_INTRESOURCE is tested
    // before the first character is read.
    if (!IS_INTRESOURCE(cs->lpszName) && !*cs->lpszName)
        return;
    UINT type = static_cast<UINT>(cs->style) & SS_TYPEMASK;
    if (type == SS_ICON) {
        HICON icon = LoadIcon(cs->hInstance, cs->lpszName);
        // The name may be that of a system icon, which is found with a null instance. With a null
        // hInstance the first call has already looked there.
        if (!icon && cs->hInstance)
            icon = LoadIcon(nullptr, cs->lpszName);
        if (icon)
            SetImage(hwnd, s, IMAGE_ICON, icon);
    } else if (type == SS_BITMAP) {
        // A bitmap that cannot be loaded leaves the slot empty and the window at its created size.
        if (HBITMAP bitmap = LoadBitmap(cs->hInstance, cs->lpszName))
            SetImage(hwnd, s, IMAGE_BITMAP, bitmap);
    }
}

} // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    StaticState* s = StateFor<StaticState>(hwnd, message);
    // Without state there is nothing to draw or store, so the message gets default handling.
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // A null CREATESTRUCT counts as type 0, which is SS_LEFT, and so takes the plain text
        // path.
        UINT type = cs ? static_cast<UINT>(cs->style) & SS_TYPEMASK : 0;
        if (type == SS_ICON || type == SS_BITMAP) {
            // The text is the image's name, not something to show.
            CREATESTRUCT copy = *cs;
            // Only the local copy loses its name. The caller's structure stays intact, so
            // LoadNamedImage can still read the name at WM_CREATE.
            copy.lpszName = nullptr;
            return DefWindowProc(hwnd, message, wParam, reinterpret_cast<LPARAM>(&copy));
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE:
        LoadNamedImage(hwnd, s, reinterpret_cast<CREATESTRUCT*>(lParam));
        return 0;
    // After DetachState s must not be used again, so the default handling gets only the message's
    // own arguments.
    case WM_NCDESTROY:
        DetachState<StaticState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCHITTEST:
        // Without SS_NOTIFY the control lets the mouse through, and clicks go to the window
        // beneath it.
        return (StyleOf(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
        UINT type = TypeOf(hwnd);
        // For an icon static the new text names an icon in the window's own module. It bypasses
        // DefWindowProc, so it is not kept as window text.
        if (type == SS_ICON) {
            if (lParam)
                SetImage(hwnd, s, IMAGE_ICON,
                         LoadIcon(reinterpret_cast<HINSTANCE>(GetWindowLongPtr(hwnd, GWLP_HINSTANCE)),
                                  reinterpret_cast<LPCWSTR>(lParam)));
            return TRUE;
        }
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, message, wParam, [&](HDC dc) { Paint(hwnd, s, dc); });
    // The hit test keeps the mouse away from a control without SS_NOTIFY, but the message can also
    // be sent directly, so the style is checked again.
    case WM_LBUTTONDOWN:
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, STN_DBLCLK);
        return 0;
    // The handle comes in wParam here, while STM_SETIMAGE has the image type in wParam and the
    // handle in lParam.
    case STM_SETICON:
        return reinterpret_cast<LRESULT>(SetImage(hwnd, s, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(s->icon);
    case STM_SETIMAGE:
        return reinterpret_cast<LRESULT>(
            SetImage(hwnd, s, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE:
        if (wParam == IMAGE_BITMAP)
            return reinterpret_cast<LRESULT>(s->bitmap);
        if (wParam == IMAGE_ICON || wParam == IMAGE_CURSOR)
            return reinterpret_cast<LRESULT>(s->icon);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
