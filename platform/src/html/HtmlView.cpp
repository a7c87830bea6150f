// The HTML control's window class: loading pages and the history, scrolling, links, selection and copy.
#include "HtmlLayout.h"
#include "HtmlSources.h"

#include <platform/clipboard.h>
#include <platform/gdidc.h>
#include <platform/gdihelpers.h>
#include <platform/htmlview.h>
#include <platform/input.h>
#include <platform/memory.h>
#include <platform/paint.h>
#include <platform/sysmetrics.h>
#include <platform/textcodec.h>
#include <platform/window.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

namespace platform::html {

namespace {

// Pixels scrolled by one arrow key or scroll bar line; a wheel notch moves three of these.
constexpr int kLineStep = 20;
// The mouse may stray this many pixels on either axis and the press still counts as a click; one
// more makes it a drag.
constexpr int kDragSlop = 3;

// Everything one window keeps between messages. WM_NCCREATE allocates it and WM_NCDESTROY deletes
// it; in between, the window's extra bytes hold the pointer.
struct ViewState
{
    HtmlLayout layout;
    std::wstring source;
    std::wstring url;
    std::vector<std::wstring> history;
    // Index into `history` of the page shown through navigation, -1 before the first one.
    // HVM_SETHTML changes neither this nor the list.
    int historyIndex = -1;
    int scrollX = 0;
    int scrollY = 0;
    // True while UpdateScrollBars lays out and sets the bars, so that the WM_SIZE a changing bar
    // causes does not start another layout inside it.
    bool laying = false;
    bool pressed = false;
    bool dragged = false;
    // In page coordinates, like `anchor`, so the drag distance is measured on the page and not in
    // the window.
    POINT downAt{};
    TextPoint anchor;
};

// Null until WM_NCCREATE has stored the state and again after WM_NCDESTROY, since extra window
// bytes start at zero. Messages that may arrive outside that span must check for it.
ViewState* StateOf(HWND hwnd)
{
    return reinterpret_cast<ViewState*>(GetWindowLongPtr(hwnd, 0));
}

std::wstring Escape(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text) {
        switch (c) {
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'&':
            out += L"&amp;";
            break;
        case L'"':
            out += L"&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The URL goes into markup, so it is escaped first; otherwise a '<' or '&' in it would be parsed
// as HTML.
std::wstring ErrorPage(const std::wstring& url)
{
    return L"<html><head><title>Page not found</title></head><body><h2>The page cannot be shown</h2>"
           L"<p>Cannot open the page <b>" +
           Escape(url) + L"</b>.</p></body></html>";
}

// Bytes as text: UTF-16 with its byte-order mark, else UTF-8 (a mark skipped).
std::wstring TextFromBytes(const std::string& bytes)
{
    // The mark is cut off before decoding, so it does not end up as a character at the start of
    // the page.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        return WideFromUtf16LEBytes(std::string_view(bytes).substr(2));
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return WideFromUtf8(std::string_view(bytes).substr(3));
    return WideFromUtf8(bytes);
}

// Shared by the messages that return text. A null buffer asks for the length without the
// terminator; otherwise `size` counts the terminator too, so "hello" with size 4 writes "hel" and
// returns 3. With size 0 nothing is written.
LRESULT CopyOut(const std::wstring& text, WPARAM size, LPARAM buffer)
{
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    if (!out)
        return static_cast<LRESULT>(text.size());
    if (size == 0)
        return 0;
    const size_t count = std::min<size_t>(text.size(), size - 1);
    std::wmemcpy(out, text.data(), count);
    out[count] = L'\0';
    return static_cast<LRESULT>(count);
}

// Returns the parent's answer, or 0 without a parent, which lets a link be followed when nobody is
// there to refuse it. The URL pointer refers to the caller's string, so the parent must copy it to
// keep it after the message.
LRESULT Notify(HWND hwnd, UINT code, const std::wstring& url)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return 0;
    NMHTMLVIEW nm{};
    nm.hdr.hwndFrom = hwnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    nm.hdr.code = code;
    nm.pszUrl = url.c_str();
    return SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void UpdateScrollBars(HWND hwnd, ViewState& s)
{
    // Showing a bar narrows the client area, which lays the page out again (WM_SIZE); twice settles it.
    for (int pass = 0; pass < 2; ++pass) {
        RECT client{};
        GetClientRect(hwnd, &client);
        // Must be set before the bars are touched and cleared after both are done.
        s.laying = true;
        s.layout.Render(client.right, client.bottom);
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // The range's end is inclusive. A page 500 high in a client area of 300 gets nMax 499 and
        // nPage 300, and the furthest scroll position is 200.
        si.nMax = std::max(0, s.layout.Height() - 1);
        si.nPage = static_cast<UINT>(std::max<LONG>(client.bottom, 0));
        // A new layout may be shorter than the last, so the old position is pulled back into the
        // page before it is given to the bar.
        s.scrollY =
            std::clamp(s.scrollY, 0, std::max(0, s.layout.Height() - static_cast<int>(client.bottom)));
        si.nPos = s.scrollY;
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
        si.nMax = std::max(0, s.layout.Width() - 1);
        si.nPage = static_cast<UINT>(std::max<LONG>(client.right, 0));
        s.scrollX = std::clamp(s.scrollX, 0, std::max(0, s.layout.Width() - static_cast<int>(client.right)));
        si.nPos = s.scrollX;
        SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
        s.laying = false;
        RECT after{};
        GetClientRect(hwnd, &after);
        // An unchanged client area means the layout still fits the window, so the second pass is
        // not needed.
        if (after.right == client.right && after.bottom == client.bottom)
            break;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Clamps the target to the page, so callers may pass positions before the start or past the end,
// as the key and scroll bar code does. An unchanged position returns early and saves the repaint.
void ScrollTo(HWND hwnd, ViewState& s, int x, int y)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    x = std::clamp(x, 0, std::max(0, s.layout.Width() - static_cast<int>(client.right)));
    y = std::clamp(y, 0, std::max(0, s.layout.Height() - static_cast<int>(client.bottom)));
    if (x == s.scrollX && y == s.scrollY)
        return;
    s.scrollX = x;
    s.scrollY = y;
    SetScrollPos(hwnd, SB_HORZ, x, TRUE);
    SetScrollPos(hwnd, SB_VERT, y, TRUE);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Replaces the page and starts at its top, without touching the history or notifying the parent.
// The layout must be loaded before UpdateScrollBars, which renders it and takes the ranges from
// its size.
void ShowSource(HWND hwnd, ViewState& s, const std::wstring& source, const std::wstring& url)
{
    s.source = source;
    s.url = url;
    s.scrollX = s.scrollY = 0;
    s.layout.Load(Utf8FromWide(source), WithoutFragment(url));
    UpdateScrollBars(hwnd, s);
}

void ScrollToFragment(HWND hwnd, ViewState& s, const std::wstring& fragment)
{
    // An unknown anchor gives -1 and leaves the page where it is.
    const int top = s.layout.AnchorTop(fragment);
    if (top >= 0)
        ScrollTo(hwnd, s, s.scrollX, top);
}

// Shows the page at `url`; false when it could not be read and the error page stands in.
bool Load(HWND hwnd, ViewState& s, const std::wstring& url)
{
    const std::wstring fragment = FragmentOf(url);
    bool loaded = true;
    // A fragment within the page already shown only scrolls, without reading the source again. The
    // same URL without a fragment does not pass this test, so it reloads the page.
    if (!s.url.empty() && WithoutFragment(url) == WithoutFragment(s.url) && !fragment.empty()) {
        s.url = url;
    } else {
        std::string bytes;
        loaded = ReadUrl(url, bytes);
        ShowSource(hwnd, s, loaded ? TextFromBytes(bytes) : ErrorPage(url), url);
    }
    if (loaded && !fragment.empty())
        ScrollToFragment(hwnd, s, fragment);
    // Sent for the error page as well, so it says that navigation ended and not that the page was
    // read.
    Notify(hwnd, HVN_NAVIGATECOMPLETE, url);
    return loaded;
}

bool Navigate(HWND hwnd, ViewState& s, const std::wstring& url)
{
    const bool loaded = Load(hwnd, s, url);
    // Drops the entries ahead of the current one before adding the new: with a, b, c and index 0,
    // going to d leaves a, d and index 1. A page that failed to load is recorded too.
    s.history.resize(static_cast<size_t>(s.historyIndex + 1));
    s.history.push_back(url);
    s.historyIndex = static_cast<int>(s.history.size()) - 1;
    return loaded;
}

void Copy(HWND hwnd, ViewState& s)
{
    const std::wstring text = s.layout.SelectedText();
    // Checked before the clipboard is emptied, so copying without a selection keeps what is there.
    if (text.empty() || !OpenClipboard(hwnd))
        return;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory) {
        auto* out = static_cast<wchar_t*>(GlobalLock(memory));
        std::wmemcpy(out, text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        // Once SetClipboardData succeeds the system owns the memory, so it is freed here only on
        // failure.
        if (!SetClipboardData(CF_UNICODETEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
}

void Scroll(HWND hwnd, ViewState& s, int bar, WORD code)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const int page = bar == SB_VERT ? client.bottom : client.right;
    int pos = bar == SB_VERT ? s.scrollY : s.scrollX;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(hwnd, bar, &si);
    switch (code) {
    case SB_LINEUP:
        pos -= kLineStep;
        break;
    case SB_LINEDOWN:
        pos += kLineStep;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // Taken from GetScrollInfo because the message itself carries only 16 bits of position,
        // too few for a long page.
        pos = si.nTrackPos;
        break;
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        // The full size lies past the last valid position; ScrollTo clamps it to the end.
        pos = bar == SB_VERT ? s.layout.Height() : s.layout.Width();
        break;
    default:
        return;
    }
    if (bar == SB_VERT)
        ScrollTo(hwnd, s, s.scrollX, pos);
    else
        ScrollTo(hwnd, s, pos, s.scrollY);
}

LRESULT CALLBACK HtmlViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ViewState* s = StateOf(hwnd);
    switch (message) {
    case WM_NCCREATE:
        // Created this early so that later creation messages, such as WM_CREATE and WM_SIZE, find
        // their state. Breaking out lets DefWindowProc finish the creation.
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(new ViewState));
        break;
    case WM_CREATE: {
        // A window name is the first page to show.
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (create && create->lpszName && *create->lpszName)
            Navigate(hwnd, *s, create->lpszName);
        else
            UpdateScrollBars(hwnd, *s);
        return 0;
    }
    case WM_NCDESTROY:
        delete s;
        // Cleared so that StateOf no longer returns the deleted state.
        SetWindowLongPtr(hwnd, 0, 0);
        break;
    case WM_SIZE:
        if (s && !s->laying)
            UpdateScrollBars(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing as done. WM_PAINT fills the background itself, just before drawing,
        // which avoids a flash of empty window.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC hdc = BeginPaint(hwnd, &ps);
        FillRect(hdc, &ps.rcPaint, GetSysColorBrush(COLOR_WINDOW));
        s->layout.Draw(hdc, s->scrollX, s->scrollY, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT:
        break;
    case HVM_SETHTML: {
        // lParam is the source and wParam the base URL for its links and pictures; null counts as
        // empty for both.
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        const auto* base = reinterpret_cast<LPCWSTR>(wParam);
        ShowSource(hwnd, *s, text ? text : L"", base ? base : L"");
        return TRUE;
    }
    case HVM_GETHTML:
        return CopyOut(s->source, wParam, lParam);
    case HVM_NAVIGATE: {
        const auto* url = reinterpret_cast<LPCWSTR>(lParam);
        return Navigate(hwnd, *s, url ? url : L"") ? TRUE : FALSE;
    }
    case HVM_GETURL:
        return CopyOut(s->url, wParam, lParam);
    case HVM_CANGOBACK:
        return s->historyIndex > 0;
    case HVM_CANGOFORWARD:
        return s->historyIndex + 1 < static_cast<int>(s->history.size());
    case HVM_GOBACK:
    case HVM_GOFORWARD: {
        const int next = s->historyIndex + (message == HVM_GOBACK ? -1 : 1);
        if (next < 0 || next >= static_cast<int>(s->history.size()))
            return FALSE;
        // The index moves but the list stays, unlike in Navigate, so the way forward remains after
        // going back. The result is TRUE even if the page cannot be read and the error page
        // appears.
        s->historyIndex = next;
        Load(hwnd, *s, s->history[static_cast<size_t>(next)]);
        return TRUE;
    }
    case HVM_SELECTALL:
        s->layout.SelectAll();
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case HVM_GETSELTEXT:
        return CopyOut(s->layout.SelectedText(), wParam, lParam);
    case HVM_GETDOCHEIGHT:
        return s->layout.Height();
    case WM_COPY:
        Copy(hwnd, *s);
        return 0;
    case WM_GETDLGCODE:
        // Without this a dialog would take the arrow keys to move the focus, and they would not
        // scroll the page.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        if (control && wParam == 'A') {
            SendMessage(hwnd, HVM_SELECTALL, 0, 0);
        } else if (control && (wParam == 'C' || wParam == VK_INSERT)) {
            SendMessage(hwnd, WM_COPY, 0, 0);
        } else {
            RECT client{};
            GetClientRect(hwnd, &client);
            switch (wParam) {
            case VK_UP:
                ScrollTo(hwnd, *s, s->scrollX, s->scrollY - kLineStep);
                break;
            case VK_DOWN:
                ScrollTo(hwnd, *s, s->scrollX, s->scrollY + kLineStep);
                break;
            case VK_LEFT:
                ScrollTo(hwnd, *s, s->scrollX - kLineStep, s->scrollY);
                break;
            case VK_RIGHT:
                ScrollTo(hwnd, *s, s->scrollX + kLineStep, s->scrollY);
                break;
            case VK_PRIOR:
                ScrollTo(hwnd, *s, s->scrollX, s->scrollY - client.bottom);
                break;
            case VK_NEXT:
                ScrollTo(hwnd, *s, s->scrollX, s->scrollY + client.bottom);
                break;
            case VK_HOME:
                ScrollTo(hwnd, *s, s->scrollX, 0);
                break;
            case VK_END:
                ScrollTo(hwnd, *s, s->scrollX, s->layout.Height());
                break;
            default:
                break;
            }
        }
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(hwnd, *s, message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        // The delta is signed: positive turns away from the user and scrolls up. One notch of 120
        // gives 120 * 3 * 20 / 120 = 60 pixels; multiplying first lets finer wheels count, 40
        // giving 20 pixels.
        const int delta = static_cast<short>(HIWORD(wParam));
        ScrollTo(hwnd, *s, s->scrollX, s->scrollY - delta * 3 * kLineStep / WHEEL_DELTA);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The cast to short keeps the sign, as coordinates may be negative while the mouse is
        // captured. Adding the scroll offset turns client into page coordinates.
        const int x = static_cast<short>(LOWORD(lParam)) + s->scrollX;
        const int y = static_cast<short>(HIWORD(lParam)) + s->scrollY;
        SetFocus(hwnd);
        // Keeps the moves and the release coming when the mouse leaves the window during a drag.
        SetCapture(hwnd);
        s->pressed = true;
        s->dragged = false;
        s->downAt = {x, y};
        s->anchor = s->layout.HitTest(x, y);
        s->layout.MouseDown(x, y);
        return 0;
    }
    case WM_MOUSEMOVE: {
        const int x = static_cast<short>(LOWORD(lParam)) + s->scrollX;
        const int y = static_cast<short>(HIWORD(lParam)) + s->scrollY;
        // Once a press has become a drag it stays one, even if the mouse comes back to where it
        // started.
        if (s->pressed &&
            (s->dragged || std::abs(x - s->downAt.x) > kDragSlop || std::abs(y - s->downAt.y) > kDragSlop)) {
            s->dragged = true;
            s->layout.Select(s->anchor, s->layout.HitTest(x, y));
            InvalidateRect(hwnd, nullptr, TRUE);
        } else if (!s->pressed) {
            s->layout.MouseMove(x, y);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        if (!s->pressed)
            return 0;
        const int x = static_cast<short>(LOWORD(lParam)) + s->scrollX;
        const int y = static_cast<short>(HIWORD(lParam)) + s->scrollY;
        s->pressed = false;
        ReleaseCapture();
        // The end of a drag keeps the selection and follows no link.
        if (s->dragged)
            return 0;
        if (s->layout.HasSelection()) {
            s->layout.ClearSelection();
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        const std::wstring href = s->layout.MouseUp(x, y);
        if (!href.empty()) {
            // Links are resolved against the shown page, so "#x" becomes that page's URL with the
            // fragment, which Load then handles by scrolling. Any nonzero answer from the parent
            // stops the navigation.
            const std::wstring target = ResolveUrl(WithoutFragment(s->url), href);
            if (Notify(hwnd, HVN_BEFORENAVIGATE, target) == 0)
                Navigate(hwnd, *s, target);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture abandons the press, so a later button release is not taken for a
        // click. ReleaseCapture in WM_LBUTTONUP leads here too, which is harmless because
        // `pressed` is already false.
        if (s)
            s->pressed = false;
        return 0;
    case WM_SETCURSOR:
        // Other cases fall through to DefWindowProc, which sets the class's I-beam in the client
        // area.
        if (reinterpret_cast<HWND>(wParam) == hwnd && LOWORD(lParam) == HTCLIENT && s->layout.OverLink()) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Registers the window class from the constructor of a static object, so a window can be created
// by class name without a call to set the control up.
struct HtmlViewRegistrar
{
    HtmlViewRegistrar()
    {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = HtmlViewProc;
        // Room for the one pointer that StateOf reads at offset 0.
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
        wc.lpszClassName = WC_HTMLVIEW;
        RegisterClass(&wc);
    }
};

const HtmlViewRegistrar registrar;

} // namespace

} // namespace platform::html
