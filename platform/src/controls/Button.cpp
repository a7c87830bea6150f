// The button control: push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons.
#include "ControlCommon.h"

#include <cwctype>

namespace platform::controls {

namespace {

// Runs a button window from one message procedure, ButtonProc, over a ButtonState kept for each
// window. Mouse, space bar and BM_CLICK input change the pushed flag through SetPushed, and a
// release that finds it still set calls Click, which updates automatic types and then sends
// BN_CLICKED. Paint reads the style bits afresh and chooses a drawing helper from them, so
// BM_SETSTYLE needs no copy in the state. The dialog functions at the end reach buttons by
// messages alone. Notifications and focus changes can run parent code that destroys the window, so
// code after them must not rely on the state unchecked.
struct ButtonState
{
    // Holds BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; BM_SETCHECK is the one place that
    // writes it, and it brings other values into range first.
    UINT check = BST_UNCHECKED;
    // Decides both the sunken look and, when the mouse or space bar is released, whether the press
    // counts as a click.
    bool pushed = false;
    bool focus = false;
    bool tracking = false; // mouse pressed in the button, capture held
    // Set while the release of the space bar is awaited; losing the focus clears it, so a key-up
    // that arrives later does not click.
    bool spaceDown = false;
    // The handle given with WM_SETFONT. It stays the caller's: nothing here deletes it.
    HFONT font = nullptr;
    HANDLE image = nullptr;
};

UINT TypeOf(HWND hwnd)
{
    // The type is a number within the masked bits and not a set of flags, so callers compare it
    // with == and do not test single bits.
    return StyleOf(hwnd) & BS_TYPEMASK;
}

bool IsCheckType(UINT type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsRadioType(UINT type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

std::wstring TextOf(HWND hwnd)
{
    int n = GetWindowTextLength(hwnd);
    // One extra character leaves room for the terminator that GetWindowText writes; the resize
    // below drops it again, so size() is the text length.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    GetWindowText(hwnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return text;
}

bool IsButton(HWND hwnd)
{
    wchar_t name[16];
    if (!GetClassName(hwnd, name, 16))
        return false;
    const wchar_t* b = WC_BUTTON;
    for (int i = 0;; ++i) {
        // Compares without regard to case. Both strings end in a null, so a shorter name differs
        // at its terminator and the loop cannot run past either string.
        if (std::towlower(name[i]) != std::towlower(b[i]))
            return false;
        if (!name[i])
            return true;
    }
}

// Unchecks the other automatic radio buttons of the group: the siblings from the one with WS_GROUP
// before this button up to the next WS_GROUP.
void UncheckGroup(HWND hwnd)
{
    // Walks back to the button that opens the group, or to the first sibling if none has WS_GROUP.
    // With siblings A (WS_GROUP), B, C, D (WS_GROUP) and a click on C, the start is A and the loop
    // below visits A, B and C, then stops at D.
    HWND start = hwnd;
    while (!(StyleOf(start) & WS_GROUP)) {
        HWND prev = GetWindow(start, GW_HWNDPREV);
        if (!prev)
            break;
        start = prev;
    }
    for (HWND h = start; h; h = GetWindow(h, GW_HWNDNEXT)) {
        // The start itself may carry WS_GROUP, so it is exempt; otherwise the loop would end
        // before its first button.
        if (h != start && (StyleOf(h) & WS_GROUP))
            break;
        // The group may hold other controls, and BM_SETCHECK means something only to a button, so
        // the class is tested before the type.
        if (h != hwnd && IsButton(h) && TypeOf(h) == BS_AUTORADIOBUTTON)
            SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, FALSE);
}

void SetPushed(HWND hwnd, ButtonState* s, bool pushed)
{
    // Mouse moves call this again and again with the same value; returning early avoids a repaint
    // for each of them.
    if (s->pushed == pushed)
        return;
    s->pushed = pushed;
    Redraw(hwnd);
}

// The click of a released button: automatic buttons change their check first, then the parent hears.
void Click(HWND hwnd, ButtonState* s)
{
    switch (TypeOf(hwnd)) {
    case BS_AUTOCHECKBOX:
        // Going through BM_SETCHECK rather than writing s->check keeps the range check and the
        // redraw in one place.
        SendMessage(hwnd, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked 0, checked 1, indeterminate 2 and back: (2 + 1) % 3 is 0.
        SendMessage(hwnd, BM_SETCHECK, (s->check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroup(hwnd);
        break;
    default:
        break;
    }
    // Comes last, because the parent may read the new check in its handler and may also destroy
    // the button there, which ends the life of s.
    NotifyParent(hwnd, BN_CLICKED);
}

void DrawCheckOrRadio(HWND hwnd, ButtonState* s, HDC dc, const RECT& client, UINT type, DWORD style,
                      bool enabled)
{
    HBRUSH brush = ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &client, brush);
    const int box = 13;
    // Centres the 13-pixel box: in a client area 25 high, top is (25 - 13) / 2 = 6. With the box
    // on the left of a client area starting at 0, it spans 0 to 13 and the text starts at 17.
    int top = client.top + (client.bottom - client.top - box) / 2;
    bool leftText = (style & BS_LEFTTEXT) != 0;
    RECT boxRect = leftText ? RECT{client.right - box, top, client.right, top + box}
                            : RECT{client.left, top, client.left + box, top + box};
    UINT state = IsRadioType(type) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (s->check == BST_CHECKED)
        state |= DFCS_CHECKED;
    else if (s->check == BST_INDETERMINATE)
        state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (s->pushed)
        state |= DFCS_PUSHED;
    if (!enabled)
        state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &boxRect, DFC_BUTTON, state);

    RECT textRect = client;
    if (leftText)
        textRect.right = boxRect.left - 4;
    else
        textRect.left = boxRect.right + 4;
    std::wstring text = TextOf(hwnd);
    UINT format = DT_SINGLELINE | DT_VCENTER;
    if (style & BS_MULTILINE)
        format = DT_WORDBREAK;
    // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so both must be tested first; the
    // BS_RIGHT test alone would also match centred text.
    if ((style & BS_CENTER) == BS_CENTER)
        format |= DT_CENTER;
    else if (style & BS_RIGHT)
        format |= DT_RIGHT;
    DrawControlText(dc, text, textRect, format, enabled, GetTextColor(dc));
    if (s->focus && !text.empty()) {
        RECT measured = textRect;
        // DT_CALCRECT only measures, so that the focus rectangle fits the text. In a client area
        // 25 high with text 15 high, it runs from (25 - 15) / 2 - 1 = 4 to (25 + 15) / 2 + 1 = 21.
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
        int h = measured.bottom - measured.top;
        RECT focus{textRect.left - 1, (client.top + client.bottom - h) / 2 - 1,
                   textRect.left + (measured.right - measured.left) + 1,
                   (client.top + client.bottom + h) / 2 + 1};
        IntersectRect(&focus, &focus, &client);
        DrawFocusRect(dc, &focus);
    }
}

void DrawPush(HWND hwnd, ButtonState* s, HDC dc, const RECT& client, UINT type, DWORD style, bool enabled)
{
    HBRUSH brush = ControlBrush(hwnd, dc, WM_CTLCOLORBTN);
    (void)brush;
    RECT r = client;
    // A check box or radio button with BS_PUSHLIKE shows its checked state by staying down.
    bool pushed = s->pushed || ((style & BS_PUSHLIKE) && s->check == BST_CHECKED);
    if (type == BS_DEFPUSHBUTTON) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        // The face moves in by one pixel, so that drawing it does not cover the default button's
        // frame.
        InflateRect(&r, -1, -1);
    }
    if (pushed && type == BS_DEFPUSHBUTTON) {
        // The pressed default button shows a flat shadow frame, as the classic look has it.
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        UINT state = DFCS_BUTTONPUSH;
        if (pushed)
            state |= DFCS_PUSHED;
        if (!enabled)
            state |= DFCS_INACTIVE;
        RECT face = r;
        DrawFrameControl(dc, &face, DFC_BUTTON, state);
    }
    RECT textRect = r;
    InflateRect(&textRect, -3, -3);
    // Shifting the content by one pixel to the right and down makes it move with the pressed face.
    if (pushed)
        OffsetRect(&textRect, 1, 1);
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    // Text is centred unless exactly one of the two alignment bits is set: neither bit and both
    // bits leave DT_CENTER in place.
    if ((style & BS_CENTER) == BS_LEFT)
        format &= ~DT_CENTER;
    else if ((style & BS_CENTER) == BS_RIGHT)
        format = (format & ~DT_CENTER) | DT_RIGHT;
    if (style & BS_ICON && s->image) {
        int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
        DrawIconEx(dc, (textRect.left + textRect.right - cx) / 2, (textRect.top + textRect.bottom - cy) / 2,
                   static_cast<HICON>(s->image), cx, cy, 0, nullptr, DI_NORMAL);
    } else if (style & BS_BITMAP && s->image) {
        BITMAP bm{};
        GetObject(s->image, sizeof(bm), &bm);
        DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(s->image), 0,
                  (textRect.left + textRect.right - bm.bmWidth) / 2,
                  (textRect.top + textRect.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight,
                  DST_BITMAP | (enabled ? DSS_NORMAL : DSS_DISABLED));
    } else {
        DrawControlText(dc, TextOf(hwnd), textRect, format, enabled, GetSysColor(COLOR_BTNTEXT));
    }
    if (s->focus) {
        RECT focus = r;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

void DrawGroupBox(HWND hwnd, HDC dc, const RECT& client, bool enabled)
{
    HBRUSH brush = ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC);
    std::wstring text = TextOf(hwnd);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    RECT frame = client;
    // Lowers the frame by half a text line so that its top edge runs through the middle of the
    // caption: with a text height of 16 the edge lies 8 pixels down.
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty())
        return;
    RECT textRect{client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight};
    RECT measured = textRect;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
    // Clears the frame line behind the caption with 2 pixels to spare on each side. It must come
    // after the edge and before the text. The std::min keeps a long caption from widening the gap
    // past the text area.
    RECT gap{textRect.left - 2, textRect.top, std::min(measured.right, textRect.right) + 2, textRect.bottom};
    FillRect(dc, &gap, brush);
    DrawControlText(dc, text, textRect, DT_SINGLELINE, enabled, GetTextColor(dc));
}

void Paint(HWND hwnd, ButtonState* s, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD style = StyleOf(hwnd);
    UINT type = style & BS_TYPEMASK;
    bool enabled = IsWindowEnabled(hwnd);
    // The parent draws the whole of an owner-draw button, so this returns before a font is
    // selected or anything is painted.
    if (type == BS_OWNERDRAW) {
        UINT state = 0;
        if (s->pushed)
            state |= ODS_SELECTED;
        if (s->focus)
            state |= ODS_FOCUS;
        if (!enabled)
            state |= ODS_DISABLED;
        SendDrawItem(hwnd, ODT_BUTTON, 0, ODA_DRAWENTIRE, state, dc, client, 0);
        return;
    }
    HGDIOBJ oldFont = SelectObject(dc, EffectiveFont(s->font));
    if (type == BS_GROUPBOX)
        DrawGroupBox(hwnd, dc, client, enabled);
    else if ((IsCheckType(type) || IsRadioType(type)) && !(style & BS_PUSHLIKE))
        DrawCheckOrRadio(hwnd, s, dc, client, type, style, enabled);
    else
        DrawPush(hwnd, s, dc, client, type, style, enabled);
    // The font belongs to the caller, so it must not stay selected in the DC after painting.
    SelectObject(dc, oldFont);
}

void EndTracking(HWND hwnd, ButtonState* s)
{
    // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED at once and that
    // handler would otherwise take it for a cancelled press.
    s->tracking = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

} // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ButtonState* s = StateFor<ButtonState>(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        DetachState<ButtonState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE: {
        UINT type = TypeOf(hwnd);
        // The dialog manager uses these codes to move the default button frame and to handle the
        // arrow keys among radio buttons.
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON || type == BS_PUSHBOX || type == BS_OWNERDRAW || type == BS_USERBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadioType(type))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_GROUPBOX)
            return DLGC_STATIC;
        return DLGC_BUTTON;
    }
    case WM_NCHITTEST:
        // A group box lets the mouse through to what it frames.
        if (TypeOf(hwnd) == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return r;
    }
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, message, wParam, [&](HDC dc) { Paint(hwnd, s, dc); });
    case WM_LBUTTONDBLCLK: {
        UINT type = TypeOf(hwnd);
        // These buttons report the second press of a double click and do not start tracking, so
        // its release makes no click. Other types fall through and treat it as a normal press, so
        // two fast clicks count as two.
        if (IsRadioType(type) || type == BS_OWNERDRAW || (StyleOf(hwnd) & BS_NOTIFY)) {
            NotifyParent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
        if (TypeOf(hwnd) == BS_GROUPBOX)
            return 0;
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        // Moving the focus sends messages to other windows, whose handlers may destroy this
        // button; s must not be touched then.
        if (!IsWindow(hwnd))
            return 0;
        SetCapture(hwnd);
        s->tracking = true;
        SetPushed(hwnd, s, true);
        return 0;
    case WM_MOUSEMOVE:
        if (s->tracking) {
            RECT client;
            GetClientRect(hwnd, &client);
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Dragging out of the button lifts it and dragging back presses it again, so a release
            // outside makes no click.
            SetPushed(hwnd, s, PtInRect(&client, p) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->tracking) {
            // The flag is read before SetPushed clears it. The button is up again before Click
            // runs, as the parent may destroy the window there.
            bool click = s->pushed;
            EndTracking(hwnd, s);
            SetPushed(hwnd, s, false);
            if (click)
                Click(hwnd, s);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture in the middle of a press: the button comes up without a
        // click. EndTracking clears tracking beforehand, so a normal release does nothing here.
        if (s->tracking) {
            s->tracking = false;
            SetPushed(hwnd, s, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Space is ignored during a mouse press, so the two kinds of press do not mix. Repeated
        // key-downs change nothing, as SetPushed ignores an equal value.
        if (wParam == VK_SPACE && !s->tracking && TypeOf(hwnd) != BS_GROUPBOX) {
            s->spaceDown = true;
            SetPushed(hwnd, s, true);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && s->spaceDown) {
            s->spaceDown = false;
            bool click = s->pushed;
            SetPushed(hwnd, s, false);
            if (click)
                Click(hwnd, s);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
        s->focus = true;
        Redraw(hwnd);
        if (StyleOf(hwnd) & BS_NOTIFY)
            NotifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focus = false;
        s->spaceDown = false;
        if (s->tracking)
            EndTracking(hwnd, s);
        SetPushed(hwnd, s, false);
        Redraw(hwnd);
        if (StyleOf(hwnd) & BS_NOTIFY)
            NotifyParent(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_CANCELMODE:
        if (s->tracking) {
            EndTracking(hwnd, s);
            SetPushed(hwnd, s, false);
        }
        return 0;
    case BM_GETCHECK: {
        UINT type = TypeOf(hwnd);
        // Types without a check report 0, the value of BST_UNCHECKED.
        return IsCheckType(type) || IsRadioType(type) ? s->check : 0;
    }
    case BM_SETCHECK: {
        UINT type = TypeOf(hwnd);
        if (!IsCheckType(type) && !IsRadioType(type))
            return 0;
        UINT check = static_cast<UINT>(wParam);
        // A two-state type cannot show the third state, so 2 becomes BST_CHECKED there; values
        // above 2 become BST_CHECKED for every check or radio type.
        if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
            check = BST_CHECKED;
        if (check > BST_INDETERMINATE)
            check = BST_CHECKED;
        if (check != s->check) {
            s->check = check;
            Redraw(hwnd);
        }
        return 0;
    }
    case BM_GETSTATE:
        // The check takes the low two bits and the flags lie above them: checked, pushed and
        // focused gives 1 | 4 | 8 = 13.
        return static_cast<LRESULT>(s->check | (s->pushed ? BST_PUSHED : 0) | (s->focus ? BST_FOCUS : 0));
    case BM_SETSTATE:
        SetPushed(hwnd, s, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // Replaces the low word, which holds the button styles, and keeps the window styles in the
        // high word: 0x50010000 with wParam 1 becomes 0x50010001.
        DWORD style = (StyleOf(hwnd) & ~0xFFFFu) | static_cast<DWORD>(LOWORD(wParam));
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
        if (lParam)
            Redraw(hwnd);
        return 0;
    }
    case BM_CLICK:
        if (!IsWindowEnabled(hwnd))
            return 0;
        // Plays a full press and release through the mouse handlers, so focus, check and
        // notification follow the same path as a real click. The press may destroy the window,
        // hence the test before the release.
        SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        if (IsWindow(hwnd))
            SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_SETIMAGE: {
        // The previous handle goes back to the caller; the button does not delete images.
        HANDLE old = s->image;
        s->image = reinterpret_cast<HANDLE>(lParam);
        Redraw(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
        return reinterpret_cast<LRESULT>(s->image);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls

using namespace platform::controls;

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    // TRUE means that the control exists, not that its check changed.
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    // Sets each control in the id range and skips ids without a control: with first 10, last 12
    // and check 11, it checks 11 and unchecks 10 and 12. A check outside the range unchecks them
    // all.
    for (int id = first; id <= last; ++id)
        if (HWND item = GetDlgItem(dialog, id))
            SendMessage(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
