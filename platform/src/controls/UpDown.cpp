// The up-down control: two arrow buttons stepping a position within a range; the parent may refuse a
// step in UDN_DELTAPOS and hears of a made one by WM_VSCROLL or WM_HSCROLL (UDS_HORZ).
#include "ControlCommon.h"

#include <platform/ctlupdown.h>

#include <algorithm>
#include <string>

namespace platform::controls {

namespace {

// Keeps a position inside a range for each up-down window and moves it by mouse, keyboard or
// message. Clicks and arrow keys both end in Step, which asks the parent, limits or wraps the
// result, updates the buddy's text and then reports the new position. The UDM_ messages change the
// same state directly and skip that exchange with the parent. A static registrar object registers
// the window class before any window needs it.
struct UpDownState
{
    int lower = 100; // the range starts reversed: the up arrow goes down
    int upper = 0;
    int pos = 0;
    HWND buddy = nullptr;
    int pressed = 0; // +1 the increasing button, -1 the decreasing one
};

bool Horizontal(HWND hwnd)
{
    return (StyleOf(hwnd) & UDS_HORZ) != 0;
}

// The half of the control that increases the position (up, or right when horizontal) and the other.
RECT Half(HWND hwnd, int direction)
{
    RECT c;
    GetClientRect(hwnd, &c);
    if (Horizontal(hwnd)) {
        // Integer division gives an odd pixel to the right or lower half: a width of 17 splits
        // into 0 to 8 and 8 to 17, with no gap between the buttons.
        int mid = c.right / 2;
        return direction > 0 ? RECT{mid, 0, c.right, c.bottom} : RECT{0, 0, mid, c.bottom};
    }
    int mid = c.bottom / 2;
    return direction > 0 ? RECT{0, 0, c.right, mid} : RECT{0, mid, c.right, c.bottom};
}

void UpdateBuddy(HWND hwnd, UpDownState* s)
{
    if (s->buddy && (StyleOf(hwnd) & UDS_SETBUDDYINT))
        SetWindowText(s->buddy, std::to_wstring(s->pos).c_str());
}

void Step(HWND hwnd, UpDownState* s, int direction)
{
    // The range may run backwards, so limits are compared as low and high, whichever end is called
    // lower.
    int lo = std::min(s->lower, s->upper), hi = std::max(s->lower, s->upper);
    // The direction names the button, the delta the change in value. With the initial range of 100
    // to 0, the up arrow gives -1: from 50 to 49, and from 0 it stays at 0 or, with UDS_WRAP, goes
    // to 100.
    int delta = s->upper >= s->lower ? direction : -direction;
    HWND parent = GetParent(hwnd);
    NMUPDOWN nm{};
    nm.hdr.hwndFrom = hwnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    nm.hdr.code = static_cast<UINT>(UDN_DELTAPOS);
    nm.iPos = s->pos;
    nm.iDelta = delta;
    if (parent && SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)))
        return;
    // The delta is read back from the structure, so the parent can change the step size as well as
    // refuse it. An overshoot isn't carried over: in 0 to 10, 8 plus 5 becomes 10, or 0 with
    // UDS_WRAP.
    int next = s->pos + nm.iDelta;
    if (next > hi)
        next = (StyleOf(hwnd) & UDS_WRAP) ? lo : hi;
    else if (next < lo)
        next = (StyleOf(hwnd) & UDS_WRAP) ? hi : lo;
    if (next == s->pos)
        return;
    // The position and the buddy are updated before the scroll message goes out, so a parent that
    // queries either from its handler sees the new value.
    s->pos = next;
    UpdateBuddy(hwnd, s);
    // Only 16 bits of the position fit in the message: 70000 arrives as 4464, and a parent with a
    // larger range must ask with UDM_GETPOS32.
    if (parent)
        SendMessage(parent, Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL,
                    MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(s->pos)), reinterpret_cast<LPARAM>(hwnd));
}

void Paint(HWND hwnd, UpDownState* s, HDC dc)
{
    bool horizontal = Horizontal(hwnd);
    UINT inactive = IsWindowEnabled(hwnd) ? 0 : DFCS_INACTIVE;
    for (int direction : {+1, -1}) {
        RECT r = Half(hwnd, direction);
        UINT kind = horizontal ? (direction > 0 ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT)
                               : (direction > 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
        DrawFrameControl(dc, &r, DFC_SCROLL, kind | inactive | (s->pressed == direction ? DFCS_PUSHED : 0));
    }
}

} // namespace

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    UpDownState* s = StateFor<UpDownState>(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        DetachState<UpDownState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, message, wParam, [&](HDC dc) { Paint(hwnd, s, dc); });
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click;
    // without this case it would make no step.
    case WM_LBUTTONDBLCLK: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT up = Half(hwnd, +1);
        s->pressed = PtInRect(&up, pt) ? +1 : -1;
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        Step(hwnd, s, s->pressed);
        return 0;
    }
    case WM_LBUTTONUP:
        if (s->pressed) {
            // Cleared before the capture is released, because ReleaseCapture sends
            // WM_CAPTURECHANGED straight back into this procedure.
            s->pressed = 0;
            if (GetCapture() == hwnd)
                ReleaseCapture();
            InvalidateRect(hwnd, nullptr, FALSE);
            if (HWND parent = GetParent(hwnd))
                SendMessage(parent, Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL,
                            MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(s->pos)),
                            reinterpret_cast<LPARAM>(hwnd));
        }
        return 0;
    case WM_CAPTURECHANGED:
        s->pressed = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
        if (StyleOf(hwnd) & UDS_ARROWKEYS) {
            if (wParam == VK_UP || wParam == VK_RIGHT)
                Step(hwnd, s, +1);
            else if (wParam == VK_DOWN || wParam == VK_LEFT)
                Step(hwnd, s, -1);
        }
        return 0;
    case UDM_SETRANGE:
        // The low word is the upper end and the high word the lower one. The casts to short keep
        // the sign, so 0xFFFF means -1.
        s->upper = static_cast<short>(LOWORD(lParam));
        s->lower = static_cast<short>(HIWORD(lParam));
        // std::clamp requires its low bound not to exceed its high one, hence the min and max for
        // a reversed range.
        s->pos = std::clamp(s->pos, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
        return 0;
    case UDM_SETRANGE32:
        s->lower = static_cast<int>(wParam);
        s->upper = static_cast<int>(lParam);
        s->pos = std::clamp(s->pos, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
        return 0;
    case UDM_GETRANGE:
        // Same word order as UDM_SETRANGE; ends outside 16 bits come back whole only through
        // UDM_GETRANGE32.
        return MAKELONG(static_cast<WORD>(s->upper), static_cast<WORD>(s->lower));
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = s->lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = s->upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = s->pos;
        int wanted = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
        // An out-of-range request is limited, never wrapped, and the parent isn't notified. The
        // caller gets the previous position back.
        s->pos = std::clamp(wanted, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
        UpdateBuddy(hwnd, s);
        return old;
    }
    case UDM_GETPOS:
        return MAKELONG(static_cast<WORD>(s->pos), 0);
    case UDM_GETPOS32:
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = FALSE;
        return s->pos;
    case UDM_SETBUDDY: {
        HWND old = s->buddy;
        s->buddy = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(s->buddy);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

namespace {

struct UpDownRegistrar
{
    UpDownRegistrar()
    {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
        wc.lpfnWndProc = UpDownProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = UPDOWN_CLASS;
        RegisterClass(&wc);
    }
};

// Constructed during static initialization, which is what makes the class available without an
// explicit call.
const UpDownRegistrar registrar;

} // namespace

} // namespace platform::controls
