/*
 * Gives every message a window procedure does not handle its default effect. Menus get the first
 * chance at the messages that concern them, then one switch does the rest, often by sending a
 * further message so the window's own procedure can step in. A press on the frame, for instance,
 * becomes WM_SYSCOMMAND, which starts a modal mouse loop, changes the show state or sends
 * WM_CLOSE. Handlers run by such nested sends may destroy the window, so code that continues
 * afterwards checks the handle or looks it up again.
 */
#include "Dispatch.h"
#include "Internal.h"
#include "NonClient.h"
#include "ScrollBars.h"
#include "WindowClass.h"

#include <platform/gdidc.h>
#include <platform/gdihelpers.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/sysmetrics.h>

#include <algorithm>
#include <cstring>

// The menus answer for the menu bar and the system menu (clicks on them, Alt and F10, mnemonics, Alt+Space);
// they may not be linked in.
namespace platform::menus {
// Being weak, the function has a null address when the menus are not linked in, so its address
// must be tested before the call.
bool HandleMenuBarMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
    __attribute__((weak));
} // namespace platform::menus

namespace platform::window {

namespace {

POINT PointOf(LPARAM lParam)
{
    // The macros sign-extend each half, which keeps coordinates left of or above the primary
    // monitor negative: a low word of 0xFFF6 is x = -10.
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

LRESULT SetCursorFor(Window* w, LPARAM lParam)
{
    // The hit code must be read as signed, since HTERROR is negative and would not match as an
    // unsigned word.
    short hit = static_cast<short>(LOWORD(lParam));
    LPCWSTR shape = IDC_ARROW;
    switch (hit) {
    case HTCLIENT:
        // Without a class cursor the result is FALSE and the current cursor stays as it is.
        if (w->windowClass && w->windowClass->cursor) {
            SetCursor(w->windowClass->cursor);
            return TRUE;
        }
        return FALSE;
    case HTLEFT:
    case HTRIGHT:
        shape = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        shape = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        shape = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        shape = IDC_SIZENESW;
        break;
    case HTERROR: {
        // The high word holds the mouse message that caused this; only button presses beep, not
        // plain movement. The arrow is set either way.
        UINT m = HIWORD(lParam);
        if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN)
            MessageBeep(0);
        break;
    }
    default:
        break;
    }
    SetCursor(LoadCursor(nullptr, shape));
    return TRUE;
}

// Follows the mouse over a caption button until it comes up; the button acts when released over it.
void TrackCaptionButton(Window* w, LRESULT hit)
{
    HWND h = w->handle;
    // Capture keeps mouse messages coming to this window while the pointer is off the button.
    SetCapture(h);
    LRESULT over = hit;
    for (;;) {
        MSG msg;
        // Checked before each wait, because a handler dispatched below may have consumed the
        // button release itself; GetMessage could then wait for a message that never comes.
        if (!(GetKeyState(VK_LBUTTON) & 0x8000)) {
            // Released already: where the mouse is now decides.
            POINT pt;
            GetCursorPos(&pt);
            Window* cur = Lookup(h);
            over = cur ? DefaultHitTest(cur, pt) : HTNOWHERE;
            break;
        }
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The quit message has been taken from the queue here, so it is posted again for the
            // outer message loop to see.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_MOUSEMOVE || msg.message == WM_NCLBUTTONUP ||
            msg.message == WM_NCMOUSEMOVE) {
            // Dispatched messages may have destroyed the window, so it is looked up afresh instead
            // of using w.
            Window* cur = Lookup(h);
            over = cur ? DefaultHitTest(cur, msg.pt) : HTNOWHERE;
            if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP)
                break;
            continue;
        }
        if (msg.message == WM_CAPTURECHANGED || !IsWindow(h))
            break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // Something else took the capture during the dispatch; the click is abandoned without a
        // command.
        if (GetCapture() != h)
            return;
    }
    if (GetCapture() == h)
        ReleaseCapture();
    // Releasing away from the pressed button cancels the click.
    if (over != hit || !IsWindow(h))
        return;
    // The maximize button toggles: on a zoomed window it sends SC_RESTORE, otherwise SC_MAXIMIZE.
    WPARAM command = hit == HTCLOSE       ? SC_CLOSE
                     : hit == HTMINBUTTON ? SC_MINIMIZE
                     : IsZoomed(h)        ? SC_RESTORE
                                          : SC_MAXIMIZE;
    SendMessage(h, WM_SYSCOMMAND, command, 0);
}

// Moves the window with the mouse (SC_MOVE), or one of its edges (SC_SIZE with the WMSZ_ edge in the low
// four bits), until the button comes up; Escape puts it back.
void TrackMoveSize(Window* w, WPARAM command, POINT start)
{
    HWND h = w->handle;
    // The low four bits are masked off because they carry extra data: a caption drag arrives as
    // SC_MOVE + HTCAPTION, 0xF012, and still counts as a move.
    bool moving = (command & 0xFFF0) == SC_MOVE;
    int edge = static_cast<int>(command & 0x000F);
    RECT original;
    GetWindowRect(h, &original);
    // The rectangles here are in screen coordinates, but SetWindowPos takes a child's position
    // relative to its parent's client area. For other windows the origin stays (0, 0) and the
    // subtraction changes nothing.
    POINT parentOrigin{0, 0};
    if (w->IsChild() && w->parent)
        ClientToScreen(w->parent->handle, &parentOrigin);
    SendMessage(h, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(h);
    bool cancelled = false;
    for (;;) {
        if (!(GetKeyState(VK_LBUTTON) & 0x8000))
            break;
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsWindow(h) || msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP)
            break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            cancelled = true;
            break;
        }
        // Other messages are still dispatched, so painting and timers go on during the drag, while
        // key and character messages are swallowed.
        if (msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE) {
            if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP && msg.message != WM_CHAR) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            continue;
        }
        // Offsets are measured from the starting point and applied to the original rectangle every
        // time, so adjustments by handlers do not add up. With the press at x = 100 and the mouse
        // at 130, a left edge that began at 50 goes to 80, whatever happened in between.
        int dx = msg.pt.x - start.x, dy = msg.pt.y - start.y;
        RECT r = original;
        if (moving) {
            OffsetRect(&r, dx, dy);
        } else {
            if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
                r.left += dx;
            if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT)
                r.right += dx;
            if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
                r.top += dy;
            if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT)
                r.bottom += dy;
        }
        // The handler receives a pointer to r and may change it; the window is then placed by the
        // changed rectangle, so this must come before SetWindowPos.
        SendMessage(h, moving ? WM_MOVING : WM_SIZING, moving ? 0 : static_cast<WPARAM>(edge),
                    reinterpret_cast<LPARAM>(&r));
        SetWindowPos(h, nullptr, r.left - parentOrigin.x, r.top - parentOrigin.y, r.right - r.left,
                     r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE | (moving ? SWP_NOSIZE : 0));
    }
    if (GetCapture() == h)
        ReleaseCapture();
    // Restores size as well as position, so SWP_NOSIZE is not passed here.
    if (cancelled && IsWindow(h))
        SetWindowPos(h, nullptr, original.left - parentOrigin.x, original.top - parentOrigin.y,
                     original.right - original.left, original.bottom - original.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    // Closes the pair opened by WM_ENTERSIZEMOVE, also after Escape or a quit message, provided
    // the window still exists.
    if (IsWindow(h))
        SendMessage(h, WM_EXITSIZEMOVE, 0, 0);
}

// Sets the text and background colours on the control's DC and returns a system brush for its
// background. Edits and list boxes get window colours; message types without a case of their own
// get the button face.
HBRUSH ControlColour(HDC dc, UINT message)
{
    switch (message) {
    case WM_CTLCOLORSCROLLBAR:
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return GetSysColorBrush(COLOR_SCROLLBAR);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return GetSysColorBrush(COLOR_WINDOW);
    default:
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return GetSysColorBrush(COLOR_BTNFACE);
    }
}

} // namespace

} // namespace platform::window

using namespace platform::window;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop())
        return 0;
    if (platform::menus::HandleMenuBarMessage &&
        (message == WM_NCLBUTTONDOWN || message == WM_KEYDOWN || message == WM_SYSKEYDOWN ||
         message == WM_SYSKEYUP || message == WM_SYSCHAR || message == WM_SYSCOMMAND)) {
        LRESULT result = 0;
        if (platform::menus::HandleMenuBarMessage(hwnd, message, wParam, lParam, &result))
            return result;
        // The menu code may have run handlers that destroyed the window, even though it left the
        // message unhandled.
        if (!(w = Lookup(hwnd)))
            return 0;
    }
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // A name that is an integer resource value is no pointer to text and must not be read as a
        // string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        // With wParam set, lParam points to an NCCALCSIZE_PARAMS whose first rectangle is the
        // proposed window; otherwise it is a bare RECT. Either way the client rectangle replaces
        // it in place.
        if (wParam) {
            auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            p->rgrc[0] = DefaultClientRect(w, p->rgrc[0]);
        } else if (lParam) {
            auto* r = reinterpret_cast<RECT*>(lParam);
            *r = DefaultClientRect(w, *r);
        }
        return 0;
    case WM_NCHITTEST:
        return DefaultHitTest(w, PointOf(lParam));
    case WM_NCPAINT:
        DefaultNcPaint(w);
        return 0;
    case WM_NCACTIVATE:
        // Stored even for windows without a caption, which are not repainted here.
        w->ncActive = wParam != 0;
        if ((w->style & WS_CAPTION) == WS_CAPTION)
            DefaultNcPaint(w);
        return TRUE;
    case WM_ACTIVATE:
        // The high word is nonzero for a minimized window, which takes no focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        // The parent is asked first, and its nonzero answer settles the matter; through nested
        // children the question climbs to the top-level window.
        if (w->IsChild() && w->parent && !w->parent->IsDesktop()) {
            LRESULT r = SendMessage(w->parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        // A parent that returns TRUE has already set the cursor, so the child must not replace it.
        if (w->IsChild() && w->parent && !w->parent->IsDesktop())
            if (SendMessage(w->parent->handle, WM_SETCURSOR, wParam, lParam))
                return TRUE;
        // Only the window under the mouse chooses the cursor by its class; its parents only may.
        if (reinterpret_cast<HWND>(wParam) != hwnd)
            return FALSE;
        return SetCursorFor(w, lParam);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
        // Unhandled wheel and context menu messages climb from child to parent and end with 0 at a
        // window that is not a child.
        if (w->IsChild() && w->parent && !w->parent->IsDesktop())
            return SendMessage(w->parent->handle, message, wParam, lParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_RBUTTONUP carries client coordinates, while WM_CONTEXTMENU expects screen
        // coordinates.
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        if ((w->style & WS_CAPTION) == WS_CAPTION)
            DefaultNcPaint(w);
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // wParam counts the terminator too: with wParam 5 and the text "Window", four characters
        // are copied, the zero goes to index 4 and 4 is returned. The early return for wParam 0
        // keeps the subtraction from wrapping around.
        size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
        std::wmemcpy(buffer, w->text.c_str(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits hold a sizing edge or hit code and are ignored when choosing the
        // command.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // Sent as a message instead of destroying directly, so the window's procedure can
            // refuse or ask first.
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_MOVE:
        case SC_SIZE:
            // A maximized or minimized window is not dragged.
            if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) {
                POINT start{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // Zero means the command came without a position, so the drag starts from where
                // the cursor is now.
                if (!lParam)
                    GetCursorPos(&start);
                TrackMoveSize(w, wParam, start);
            }
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam says that Alt is held. The close command goes to the top-level window
        // even when a child has the focus.
        if (wParam == VK_F4 && (lParam & (1L << 29)))
            SendMessage(w->TopLevel()->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_NCLBUTTONDOWN:
        switch (wParam) {
        case HTCAPTION:
            // Activation has to come first, since the move command below returns only after the
            // drag has ended.
            if (!w->IsChild() && ActiveWindow() != w && w->IsEnabled())
                SetActiveWindow(hwnd);
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
            break;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOM:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            // The HT and WMSZ edge codes run in the same order, so a shift converts them:
            // HTBOTTOMRIGHT 17 - HTLEFT 10 + WMSZ_LEFT 1 gives 8, WMSZ_BOTTOMRIGHT. TrackMoveSize
            // takes it back out of the low four bits.
            SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (wParam - HTLEFT + WMSZ_LEFT), lParam);
            break;
        case HTCLOSE:
        case HTMAXBUTTON:
        case HTMINBUTTON:
            TrackCaptionButton(w, static_cast<LRESULT>(wParam));
            break;
        case HTVSCROLL:
            TrackScrollBar(w, SB_VERT, PointOf(lParam));
            break;
        case HTHSCROLL:
            TrackScrollBar(w, SB_HORZ, PointOf(lParam));
            break;
        default:
            break;
        }
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX) && !w->IsChild())
            SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
        return 0;
    case WM_ERASEBKGND: {
        HBRUSH brush = w->windowClass ? w->windowClass->background : nullptr;
        // Returning 0 tells the sender that the background has not been erased.
        if (!brush || !wParam)
            return 0;
        RECT rc{0, 0, w->ClientWidth(), w->ClientHeight()};
        FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Even with nothing to draw, this pair is needed to validate the update region; otherwise
        // WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Size limits apply to windows with a sizing frame and to overlapped ones, that is,
        // neither popup nor child. Pure moves and minimized windows are left alone.
        if (pos && !(pos->flags & SWP_NOSIZE) && !(w->style & WS_MINIMIZE) &&
            ((w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD)))) {
            MINMAXINFO mmi{};
            // The defaults are filled in first, so a WM_GETMINMAXINFO handler only has to change
            // the fields it cares about.
            DefaultMinMaxInfo(w, &mmi);
            SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
            if (!(w->style & WS_MAXIMIZE)) {
                // std::clamp needs an upper bound no smaller than the lower one, hence the max. If
                // a handler sets minimum 120 and maximum 100, the upper bound becomes 120 and a
                // requested 300 ends as 120.
                pos->cx = std::clamp(pos->cx, static_cast<int>(mmi.ptMinTrackSize.x),
                                     std::max<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
                pos->cy = std::clamp(pos->cy, static_cast<int>(mmi.ptMinTrackSize.y),
                                     std::max<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
            }
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!pos)
            return 0;
        if (!(pos->flags & SWP_NOCLIENTMOVE))
            SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->clientRect.left, w->clientRect.top));
        // The WM_MOVE handler may have destroyed the window. A state change sends WM_SIZE even
        // when the client size stayed the same, so the new SIZE_ type is still reported.
        if ((w = Lookup(hwnd)) && (!(pos->flags & SWP_NOCLIENTSIZE) || (pos->flags & SWP_STATECHANGED))) {
            // Minimized is tested first, so it wins when both style bits are set.
            WPARAM type = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                          : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                     : SIZE_RESTORED;
            SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(w->ClientWidth(), w->ClientHeight()));
        }
        return 0;
    }
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(ControlColour(reinterpret_cast<HDC>(wParam), message));
    case WM_SETREDRAW:
        // Turning drawing off hides the window from painting without telling anybody, as the platform does.
        if (wParam)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    default:
        return 0;
    }
}
