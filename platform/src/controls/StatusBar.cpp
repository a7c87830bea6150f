// The status bar: parts along the bottom of the parent, laid out from their right edges, with texts
// split at tabs into left, centred and right pieces, and a size grip when the parent can be sized.
#include "ControlCommon.h"

#include <platform/ctlstatusbar.h>

#include <algorithm>
#include <vector>

namespace platform::controls {

namespace {

// One part of the bar, or the single text of simple mode. A part holds either text or owner-drawn
// data: SetText clears the one when it stores the other.
struct Part
{
    // The right edge in client coordinates. A negative value runs the part to the right end of the
    // bar; the left edge is not stored but worked out by PartRect.
    int right = -1;
    std::wstring text;
    // Drawing flags such as SBT_NOBORDERS, taken from bits 8 to 15 of the wParam of SB_SETTEXTW.
    UINT type = 0;
    LPARAM data = 0; // what an owner-drawn part was given
    std::wstring tip;
};

// Per-window state of the bar. The list of parts is never empty: it starts with one, and
// SB_SETPARTS refuses a count below 1. The simple text is kept apart from it, so the parts keep
// their texts while simple mode is on.
struct StatusState
{
    HFONT font = nullptr;
    std::vector<Part> parts{Part{}};
    Part simple;
    bool isSimple = false;
    // The least height without the vertical borders. It is only stored on SB_SETMINHEIGHT and
    // takes effect when Place next runs, for instance on WM_SIZE.
    int minHeight = 0;
    // Set while Place resizes the window, since SetWindowPos sends WM_SIZE, whose handler calls
    // Place again.
    bool placing = false;
};

// Outer horizontal border, outer vertical border, gap between parts.
constexpr int kBorders[3] = {0, 2, 2};

// Takes the larger of the font's need and the requested minimum, each with both borders. With a
// line height of 16 and no minimum this is 16 + 4 + 2 = 22; a minimum of 30 makes it 34.
int BarHeight(HWND hwnd, StatusState* s)
{
    return std::max(LineHeight(hwnd, s->font) + 2 * kBorders[1] + 2, s->minHeight + 2 * kBorders[1]);
}

// The grip shows only when the bar asks for it and the top-level window can be sized.
bool HasGrip(HWND hwnd)
{
    if (!(StyleOf(hwnd) & SBARS_SIZEGRIP))
        return false;
    HWND top = GetAncestor(hwnd, GA_ROOT);
    // A maximised window cannot be dragged larger, so the grip goes away even though the sizing
    // frame style is still set.
    return top && (StyleOf(top) & WS_THICKFRAME) && !IsZoomed(top);
}

// A square as wide as a vertical scroll bar, in the bottom right corner, cut at the top when the
// bar is lower than that. With a size of 17 and a client of 400 by 22 it is 383,5 to 400,22.
// Painting and hit testing both use it, so what is drawn is what can be dragged.
RECT GripRect(HWND hwnd)
{
    RECT c;
    GetClientRect(hwnd, &c);
    int size = GetSystemMetrics(SM_CXVSCROLL);
    return {c.right - size, std::max<LONG>(c.top, c.bottom - size), c.right, c.bottom};
}

// Walks from the first part, since each left edge depends on the right edge before it plus the
// gap. With edges 100, 200 and -1 in a client 300 wide, the parts span 0 to 100, 102 to 200 and
// 202 to 300. Simple mode ignores the index and yields the whole bar inside its borders.
RECT PartRect(HWND hwnd, StatusState* s, int index)
{
    RECT c;
    GetClientRect(hwnd, &c);
    RECT r{c.left + kBorders[0], c.top + kBorders[1], c.right - kBorders[0], c.bottom - kBorders[1]};
    if (s->isSimple)
        return r;
    int left = r.left;
    for (int i = 0; i <= index && i < static_cast<int>(s->parts.size()); ++i) {
        int right = s->parts[static_cast<size_t>(i)].right;
        if (right < 0 || right > c.right)
            right = c.right - kBorders[0];
        // An edge to the left of where the part starts gives an empty part, not an inverted
        // rectangle: after an edge of 100, an edge of 50 yields 102 to 102.
        if (i == index)
            return {left, r.top, std::max(left, right), r.bottom};
        left = std::max(left, right) + kBorders[2];
    }
    return {};
}

// Finds a part from the low byte of wParam, where SB_SIMPLEID stands for the simple text; an index
// past the end gives null. The pointer leads into the vector, so it must not be kept across
// SB_SETPARTS, which may move the parts.
Part* PartAt(StatusState* s, WPARAM wParam)
{
    int index = static_cast<int>(wParam & 0xFF);
    if (index == SB_SIMPLEID)
        return &s->simple;
    if (index >= static_cast<int>(s->parts.size()))
        return nullptr;
    return &s->parts[static_cast<size_t>(index)];
}

// Follows the parent's client area: the whole width, at the bottom (or top), unless told otherwise.
void Place(HWND hwnd, StatusState* s)
{
    DWORD style = StyleOf(hwnd);
    HWND parent = GetParent(hwnd);
    if ((style & CCS_NORESIZE) || !parent || s->placing)
        return;
    s->placing = true;
    RECT pc, wr;
    GetClientRect(parent, &pc);
    GetWindowRect(hwnd, &wr);
    // The window rectangle is in screen coordinates but SetWindowPos places a child in its
    // parent's, so both corners are converted. The top is then usable as it is for CCS_NOMOVEY.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&wr), 2);
    int height = BarHeight(hwnd, s);
    // Without parent alignment the bar keeps its position and width, and only its height follows
    // the font.
    if (style & CCS_NOPARENTALIGN) {
        SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // CCS_TOP, CCS_NOMOVEY and CCS_BOTTOM are the values 1, 2 and 3 of one two-bit field,
        // hence the mask and the comparison. No value means the bottom: in a parent 300 high, a
        // bar of 22 goes to y = 278.
        int y = (style & 3) == CCS_TOP ? 0 : pc.bottom - height;
        if ((style & 3) == CCS_NOMOVEY)
            y = wr.top;
        SetWindowPos(hwnd, nullptr, 0, y, pc.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    s->placing = false;
}

// Each piece is drawn into the same rectangle, only with another alignment, so long pieces can
// overlap. "A\tB" puts A on the left and B in the centre; a leading tab leaves the left piece
// empty.
void DrawPartText(HDC dc, const std::wstring& text, RECT r)
{
    // Tabs split the text into pieces that are left aligned, centred and right aligned.
    UINT formats[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    size_t start = 0;
    for (int piece = 0; piece < 3 && start <= text.size(); ++piece) {
        // The third piece is not searched for tabs, so it takes all the remaining text, further
        // tabs included.
        size_t tab = piece < 2 ? text.find(L'\t', start) : std::wstring::npos;
        std::wstring part = text.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start);
        DrawText(dc, part.c_str(), static_cast<int>(part.size()), &r,
                 formats[piece] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (tab == std::wstring::npos)
            break;
        start = tab + 1;
    }
}

void PaintPart(HWND hwnd, HDC dc, const Part& part, RECT r, int index)
{
    if (!(part.type & SBT_NOBORDERS)) {
        RECT e = r;
        DrawEdge(dc, &e, (part.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    }
    // The one pixel for the edge is left free even with SBT_NOBORDERS, so text sits at the same
    // place with or without a border.
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    if (part.type & SBT_OWNERDRAW) {
        // The parent draws the inside itself and gets back the value it passed as lParam with the
        // text message.
        SendDrawItem(hwnd, 0, static_cast<UINT>(index), ODA_DRAWENTIRE, 0, dc, inner,
                     static_cast<ULONG_PTR>(part.data));
        return;
    }
    inner.left += 2;
    inner.right -= 2;
    DrawPartText(dc, part.text, inner);
}

void Paint(HWND hwnd, StatusState* s, HDC dc)
{
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, EffectiveFont(s->font));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (s->isSimple) {
        // An owner-drawn simple text is announced with SB_SIMPLEID as its item number, which tells
        // it apart from part 0.
        PaintPart(hwnd, dc, s->simple, PartRect(hwnd, s, 0), SB_SIMPLEID);
    } else {
        for (size_t i = 0; i < s->parts.size(); ++i)
            PaintPart(hwnd, dc, s->parts[i], PartRect(hwnd, s, static_cast<int>(i)), static_cast<int>(i));
    }
    // The grip comes last because the final part may reach under it.
    if (HasGrip(hwnd)) {
        RECT g = GripRect(hwnd);
        DrawFrameControl(dc, &g, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
    // The DC belongs to the caller, so its colour, mode and font are put back.
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

// Replaces both the content and the drawing type of a part. For SBT_OWNERDRAW lParam is the
// application's own value and is never read as a string; otherwise it is text, with null counting
// as empty. The repaint skips erasing, as Paint fills the background itself.
LRESULT SetText(HWND hwnd, StatusState* s, WPARAM wParam, LPARAM lParam)
{
    Part* part = PartAt(s, wParam);
    if (!part)
        return FALSE;
    part->type = static_cast<UINT>(wParam) & 0xFF00;
    if (part->type & SBT_OWNERDRAW) {
        part->data = lParam;
        part->text.clear();
    } else {
        part->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        part->data = 0;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

// Packs the length without terminator into the low word and the drawing type into the high word.
// Five characters with SBT_NOBORDERS, 0x0100, give 0x01000005.
LRESULT TextAnswer(const Part& part)
{
    return MAKELONG(static_cast<WORD>(part.text.size()), static_cast<WORD>(part.type));
}

} // namespace

LRESULT CALLBACK StatusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    StatusState* s = StateFor<StatusState>(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // The window name becomes the text of the first part; a resource number is not a string
        // pointer and is passed over.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            s->parts[0].text = cs->lpszName;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE:
        Place(hwnd, s);
        return 0;
    case WM_NCDESTROY:
        DetachState<StatusState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    // The sizes in the message are not used. Place measures the parent afresh, so a parent can
    // simply pass its own WM_SIZE on to the bar.
    case WM_SIZE:
        Place(hwnd, s);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_NCHITTEST: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd, &pt);
        RECT g = GripRect(hwnd);
        // Answering HTBOTTOMRIGHT makes a press on the grip arrive as WM_NCLBUTTONDOWN with that
        // code, which is handed on to the top-level window below.
        if (HasGrip(hwnd) && PtInRect(&g, pt))
            return HTBOTTOMRIGHT;
        return HTCLIENT;
    }
    case WM_NCLBUTTONDOWN:
        // Dragging the grip sizes the top-level window, not the bar.
        if (wParam == HTBOTTOMRIGHT)
            return SendMessage(GetAncestor(hwnd, GA_ROOT), WM_NCLBUTTONDOWN, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // The height depends on the font, so the bar is placed again before any repaint.
        Place(hwnd, s);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT:
        // The default handling keeps the window text itself up to date. SetText then shows it in
        // part 0 and, as wParam is passed as 0, resets that part's drawing type.
        DefWindowProc(hwnd, message, wParam, lParam);
        return SetText(hwnd, s, 0, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, message, wParam, [&](HDC dc) { Paint(hwnd, s, dc); });
    case SB_SETPARTS: {
        int count = static_cast<int>(wParam);
        const int* edges = reinterpret_cast<const int*>(lParam);
        if (count < 1 || count > 256 || !edges)
            return FALSE;
        // Parts that remain keep their text, type and tip, new ones start blank, and those cut off
        // are lost.
        s->parts.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            s->parts[static_cast<size_t>(i)].right = edges[i];
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    // Returns the number of parts even when fewer edges are copied, so a caller can ask with a
    // null array first and then pass one large enough. Simple mode reports a single part with edge
    // -1.
    case SB_GETPARTS: {
        int* edges = reinterpret_cast<int*>(lParam);
        if (s->isSimple) {
            if (edges && wParam >= 1)
                edges[0] = -1;
            return 1;
        }
        int n = std::min<int>(static_cast<int>(wParam), static_cast<int>(s->parts.size()));
        for (int i = 0; edges && i < n; ++i)
            edges[i] = s->parts[static_cast<size_t>(i)].right;
        return static_cast<LRESULT>(s->parts.size());
    }
    case SB_GETBORDERS: {
        int* borders = reinterpret_cast<int*>(lParam);
        if (!borders)
            return FALSE;
        std::copy(std::begin(kBorders), std::end(kBorders), borders);
        return TRUE;
    }
    case SB_SETMINHEIGHT:
        s->minHeight = static_cast<int>(wParam);
        return 0;
    case SB_SIMPLE:
        s->isSimple = wParam != 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case SB_ISSIMPLE:
        return s->isSimple;
    case SB_GETRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        int index = static_cast<int>(wParam);
        // In simple mode the index is not checked, because PartRect gives the same rectangle for
        // each one.
        if (!r || (!s->isSimple && (index < 0 || index >= static_cast<int>(s->parts.size()))))
            return FALSE;
        *r = PartRect(hwnd, s, index);
        return TRUE;
    }
    case SB_SETTEXTW:
        return SetText(hwnd, s, wParam, lParam);
    case SB_GETTEXTW: {
        Part* part = PartAt(s, wParam);
        if (!part)
            return 0;
        if (part->type & SBT_OWNERDRAW)
            return part->data;
        // The message carries no buffer size, so the caller must provide room for the length given
        // by SB_GETTEXTLENGTHW plus the terminator that is copied here.
        if (auto* out = reinterpret_cast<wchar_t*>(lParam))
            std::copy(part->text.c_str(), part->text.c_str() + part->text.size() + 1, out);
        return TextAnswer(*part);
    }
    case SB_GETTEXTLENGTHW: {
        Part* part = PartAt(s, wParam);
        return part ? TextAnswer(*part) : 0;
    }
    case SB_SETTIPTEXTW:
        if (Part* part = PartAt(s, wParam)) {
            part->tip = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
            return TRUE;
        }
        return FALSE;
    // The low word of wParam is the part and the high word the buffer size in characters. A tip
    // longer than that is cut: with 10 characters and a size of 5, four are copied, the terminator
    // follows and 4 is returned.
    case SB_GETTIPTEXTW: {
        Part* part = PartAt(s, LOWORD(wParam));
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        size_t size = HIWORD(wParam);
        if (!part || !out || size == 0)
            return 0;
        size_t n = std::min(part->tip.size(), size - 1);
        std::copy_n(part->tip.c_str(), n, out);
        out[n] = 0;
        return static_cast<LRESULT>(n);
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

namespace {

// Registers the window class from the constructor of a namespace-scope object, so no explicit
// initialisation call is needed before a bar is created.
struct StatusBarRegistrar
{
    StatusBarRegistrar()
    {
        WNDCLASS wc{};
        // CS_GLOBALCLASS lets windows find the class whatever module instance they are created
        // with; CreateStatusWindow passes none.
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
        wc.lpfnWndProc = StatusBarProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = STATUSCLASSNAME;
        RegisterClass(&wc);
    }
};

const StatusBarRegistrar registrar;

} // namespace

} // namespace platform::controls

// The bar is created with zero size because Place sizes it at WM_CREATE. The style is used exactly
// as given, so the caller must include WS_CHILD for id to be taken as a control id and not as a
// menu handle.
HWND CreateStatusWindow(LONG style, LPCWSTR text, HWND parent, UINT id)
{
    return CreateWindowEx(0, STATUSCLASSNAME, text, static_cast<DWORD>(style), 0, 0, 0, 0, parent,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}
