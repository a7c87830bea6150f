// The combo box control: a selection field (an edit, or drawn text for a drop-down list) and a list,
// which for drop-down styles is a pop-up window holding the capture while it is open.
#include "ControlCommon.h"
#include "ListBoxPrivate.h"

#include <algorithm>

namespace platform::controls {

namespace {

// Builds a combo box from an optional edit and a list box, and acts as the go-between for them and
// the parent. CB_ messages mostly become LB_ messages through ToList, so the list holds the items
// and the selection and ComboState keeps only the field, the drop-down and the focus. DropDown and
// CloseUp open and close the pop-up list, while OnKey and OnCommand turn keys and child
// notifications into selection changes and CBN_ codes. A parent may destroy the combo box while
// handling a notification, so IsWindow is checked before the state is used again.
constexpr int kEditId = 1001;
// The ids are only handed over at creation; OnCommand tells the children apart by window handle.
constexpr int kListId = 1000;

struct ComboState
{
    // Null for a drop-down list, which draws its selection itself; many branches use this to tell
    // the two cases apart.
    HWND edit = nullptr;
    HWND list = nullptr;
    HFONT font = nullptr;
    // The height of the selection field including 6 pixels around the text line; a drop-down combo
    // box is exactly this high.
    int fieldHeight = 22;
    // The height the open list may take at most, apart from the one-item minimum in DropDown. It
    // comes from the part of the requested window height that lies below the field.
    int listHeight = 100;
    // A minimum for the open list's width; 0 leaves the combo box's own width in force.
    int droppedWidth = 0;
    bool dropped = false;
    // The selection that CloseUp compares with on accept and restores on cancel. Changes made by
    // key or by CB_SETCURSEL while the list is open move it along.
    int selAtDrop = -1;
    // True while the focus is in the combo box or its edit, so moving between the two does not
    // notify the parent again.
    bool focus = false;
    bool buttonPressed = false;
    bool extendedUI = false;
    DWORD listBars = 0;       // WS_VSCROLL / WS_HSCROLL given to the combo box, for its list
    bool settingEdit = false; // the edit shows a chosen item: no editing notifications
};

UINT KindOf(HWND hwnd)
{
    // The kind is a number in the low two bits: CBS_DROPDOWNLIST is 3, which contains the bits of
    // both CBS_SIMPLE and CBS_DROPDOWN, so kinds are compared whole and not tested bit by bit.
    return StyleOf(hwnd) & 3;
}

bool IsDropList(HWND hwnd)
{
    return KindOf(hwnd) == CBS_DROPDOWNLIST;
}

bool IsSimple(HWND hwnd)
{
    return KindOf(hwnd) == CBS_SIMPLE;
}

int ButtonWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

RECT ButtonRect(HWND hwnd, const ComboState* s)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // For a client width of 100, a scroll bar width of 17 and a field height of 22, the button
    // spans 81 to 98 across and 2 to 20 down.
    return RECT{client.right - 2 - ButtonWidth(), 2, client.right - 2, s->fieldHeight - 2};
}

RECT TextRect(HWND hwnd, const ComboState* s)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // Leaves one pixel between text and button: with the same sizes the text ends at 100 - 2 - 17
    // - 1 = 80, or at 97 in a simple combo box, which has no button.
    int right = IsSimple(hwnd) ? client.right - 3 : client.right - 2 - ButtonWidth() - 1;
    return RECT{3, 3, right, s->fieldHeight - 3};
}

LRESULT ToList(ComboState* s, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a list, as during destruction, callers get CB_ERR, which is negative like the list's
    // own error results and passes through the same checks.
    return s->list ? SendMessage(s->list, message, wParam, lParam) : CB_ERR;
}

std::wstring ItemText(ComboState* s, int index)
{
    if (index < 0)
        return L"";
    // A negative length is an error from the list and gives empty text. Otherwise the buffer gets
    // one more character for the terminator, which the resize drops.
    LRESULT n = ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0)
        return L"";
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    ToList(s, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

bool HasStrings(HWND hwnd)
{
    DWORD style = StyleOf(hwnd);
    // Owner-drawn items without CBS_HASSTRINGS are plain values, so their text must not be asked
    // for.
    return !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS);
}

// The field shows the list's selection: the edit's text, or the drawn field of a drop-down list.
void ShowSelection(HWND hwnd, ComboState* s)
{
    int sel = static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0));
    if (s->edit) {
        std::wstring text = sel >= 0 && HasStrings(hwnd) ? ItemText(s, sel) : L"";
        // The edit reports the new text at once, while WM_SETTEXT is still running; the flag lets
        // OnCommand hold back CBN_EDITUPDATE and CBN_EDITCHANGE for it.
        s->settingEdit = true;
        SendMessage(s->edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        s->settingEdit = false;
        // Selects all the text, so that typing replaces the chosen item.
        SendMessage(s->edit, EM_SETSEL, 0, -1);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Layout(HWND hwnd, ComboState* s)
{
    RECT client;
    GetClientRect(hwnd, &client);
    if (s->edit) {
        RECT r = TextRect(hwnd, s);
        SetWindowPos(s->edit, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Only a simple combo box keeps its list inside its own window; DropDown places a pop-up list
    // each time it opens.
    if (IsSimple(hwnd) && s->list)
        SetWindowPos(s->list, nullptr, 0, s->fieldHeight, client.right,
                     std::max(0, static_cast<int>(client.bottom) - s->fieldHeight),
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void CloseUp(HWND hwnd, ComboState* s, bool ok)
{
    if (!s->dropped)
        return;
    // Cleared before anything that can call back in, so that a nested CloseUp returns at the test
    // above.
    s->dropped = false;
    // Hidden first, so that the list does not take the release of the capture for a cancel.
    ShowWindow(s->list, SW_HIDE);
    if (GetCapture() == s->list)
        ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    int sel = static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0));
    // With selAtDrop 2 and the list now on 4, accepting reports a change, while cancelling puts
    // the list back to 2. The result is fixed here, before the parent's handlers run and can move
    // the selection.
    bool changed = ok && sel != s->selAtDrop;
    if (!ok && sel != s->selAtDrop)
        ToList(s, LB_SETCURSEL, static_cast<WPARAM>(s->selAtDrop), 0);
    NotifyParent(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    // The handler may have destroyed the combo box and its state with it; the same check follows
    // the next notification.
    if (!IsWindow(hwnd))
        return;
    NotifyParent(hwnd, CBN_CLOSEUP);
    if (!IsWindow(hwnd))
        return;
    if (changed) {
        // The field is updated before CBN_SELCHANGE, so a handler that reads the text finds the
        // new item.
        ShowSelection(hwnd, s);
        NotifyParent(hwnd, CBN_SELCHANGE);
    }
}

void DropDown(HWND hwnd, ComboState* s)
{
    if (s->dropped || IsSimple(hwnd) || !s->list)
        return;
    // Sent before the items are counted and measured, because programs often fill the list in this
    // handler.
    NotifyParent(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd))
        return;
    s->selAtDrop = static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0));
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int width = std::max(static_cast<int>(wr.right - wr.left), s->droppedWidth);
    int count = static_cast<int>(ToList(s, LB_GETCOUNT, 0, 0));
    int itemHeight = static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0, 0));
    int height = s->listHeight;
    // Shrinks the list to its items: with listHeight 100 and items 16 high, 3 items give 3 * 16 +
    // 2 = 50 and 20 items stay at 100. An empty list keeps room for one item.
    if (!(StyleOf(hwnd) & CBS_NOINTEGRALHEIGHT) && itemHeight > 0)
        height = std::min(height, std::max(1, count) * itemHeight + 2);
    // One item stays visible even when the requested list height is smaller, as when the combo box
    // was created no taller than its field.
    height = std::max(height, itemHeight + 2);
    // The list is a pop-up, so it is placed in screen coordinates, right below the combo box;
    // SWP_NOACTIVATE leaves the active window as it is.
    SetWindowPos(s->list, HWND_TOP, wr.left, wr.bottom, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    if (s->selAtDrop >= 0)
        ToList(s, LB_SETTOPINDEX, static_cast<WPARAM>(s->selAtDrop), 0);
    s->dropped = true;
    SetCapture(s->list);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Paint(HWND hwnd, ComboState* s, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // Painting stops at the field height; in a simple combo box the list window lies below it.
    RECT field{0, 0, client.right, s->fieldHeight};
    bool enabled = IsWindowEnabled(hwnd);
    HBRUSH face = ControlBrush(hwnd, dc, WM_CTLCOLORLISTBOX);
    if (!IsSimple(hwnd) || !s->edit)
        FillRect(dc, &field, face);
    RECT edge = field;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    if (!IsSimple(hwnd)) {
        RECT b = ButtonRect(hwnd, s);
        UINT state = DFCS_SCROLLCOMBOBOX;
        if (!enabled)
            state |= DFCS_INACTIVE;
        else if (s->buttonPressed || s->dropped)
            state |= DFCS_PUSHED | DFCS_FLAT;
        DrawFrameControl(dc, &b, DFC_SCROLL, state);
    }
    // The other kinds have an edit window over the text area, so only a drop-down list draws the
    // text.
    if (!IsDropList(hwnd))
        return;
    RECT text = TextRect(hwnd, s);
    int sel = static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0));
    // While the list is open it shows the selection itself, so the field is not highlighted as
    // well.
    bool highlight = s->focus && !s->dropped;
    DWORD style = StyleOf(hwnd);
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        UINT state = ODS_COMBOBOXEDIT;
        if (highlight)
            state |= ODS_SELECTED | ODS_FOCUS;
        if (!enabled)
            state |= ODS_DISABLED;
        ULONG_PTR data =
            sel >= 0 ? static_cast<ULONG_PTR>(ToList(s, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0)) : 0;
        // Without a selection the item number is -1 converted to UINT, and the item data is 0.
        SendDrawItem(hwnd, ODT_COMBOBOX, static_cast<UINT>(sel), ODA_DRAWENTIRE, state, dc, text, data);
        return;
    }
    HGDIOBJ oldFont = SelectObject(dc, EffectiveFont(s->font));
    if (highlight)
        FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF colour = highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetTextColor(dc);
    RECT inner = text;
    inner.left += 1;
    // DT_NOPREFIX keeps an ampersand in an item's text as a character instead of an underline
    // mark.
    DrawControlText(dc, ItemText(s, sel), inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, enabled, colour);
    if (highlight)
        DrawFocusRect(dc, &text);
    SelectObject(dc, oldFont);
}

// A key for the combo box, from itself or from its edit; true when used.
bool OnKey(HWND hwnd, ComboState* s, WPARAM key, bool alt)
{
    if (IsSimple(hwnd)) {
        if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT) {
            // The list moves its own selection; its LBN_SELCHANGE then comes back through
            // OnCommand, which updates the field and tells the parent.
            SendMessage(s->list, WM_KEYDOWN, key, 0);
            return true;
        }
        return false;
    }
    // F4, or Alt with an up or down arrow, toggles the list; closing it this way accepts the
    // current selection.
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        if (s->dropped)
            CloseUp(hwnd, s, true);
        else
            DropDown(hwnd, s);
        return true;
    }
    if (s->dropped) {
        // With the list closed, Enter and Escape are not used here, so a drop-down's edit or the
        // default handling still gets them.
        if (key == VK_RETURN) {
            CloseUp(hwnd, s, true);
            return true;
        }
        if (key == VK_ESCAPE) {
            CloseUp(hwnd, s, false);
            return true;
        }
    }
    // Home and End work the list only when there is no edit, because in an edit they move the
    // caret.
    if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
        (IsDropList(hwnd) && (key == VK_HOME || key == VK_END))) {
        // In the extended interface the down arrow opens a closed list instead of stepping to the
        // next item.
        if (s->extendedUI && !s->dropped && key == VK_DOWN) {
            DropDown(hwnd, s);
            return true;
        }
        SendMessage(s->list, WM_KEYDOWN, key, 0);
        return true;
    }
    return false;
}

// The combo's edit passes the keys that work the list to the combo box.
LRESULT CALLBACK ComboEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND combo = GetParent(hwnd);
    // Without the combo box's state, the messages go straight to the ordinary edit procedure.
    ComboState* s = combo ? StateOf<ComboState>(combo) : nullptr;
    if (s) {
        switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (OnKey(combo, s, wParam, message == WM_SYSKEYDOWN))
                return 0;
            break;
        case WM_CHAR:
            if ((wParam == L'\r' || wParam == 27) && !s->dropped)
                break;
            if ((wParam == L'\r' || wParam == 27))
                return 0;
            break;
        case WM_GETDLGCODE: {
            LRESULT code = EditProc(hwnd, message, wParam, lParam);
            // While the list is open, a dialog must leave Enter and Escape to the control, or they
            // would press its buttons instead of closing the list.
            if (s->dropped)
                code |= DLGC_WANTALLKEYS;
            return code;
        }
        case WM_SETTEXT: {
            // Text the program sets is no edit of the user's: no CBN_EDITUPDATE or CBN_EDITCHANGE.
            bool was = s->settingEdit;
            // The old value is kept and put back because ShowSelection may already have set the
            // flag when its WM_SETTEXT arrives here.
            s->settingEdit = true;
            LRESULT r = EditProc(hwnd, message, wParam, lParam);
            // Looks the state up again, since the edit's notifications may have led to the combo
            // box being destroyed.
            if ((s = StateOf<ComboState>(combo)))
                s->settingEdit = was;
            return r;
        }
        default:
            break;
        }
    }
    return EditProc(hwnd, message, wParam, lParam);
}

void Create(HWND hwnd, ComboState* s, const CREATESTRUCT* cs)
{
    DWORD style = static_cast<DWORD>(cs->style);
    s->fieldHeight = LineHeight(hwnd, s->font) + 6;
    // The list has styles of its own, so each combo box style that concerns the items is
    // translated into its list box counterpart.
    DWORD listStyle = s->listBars | WS_BORDER | LBS_NOTIFY;
    if (style & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style & CBS_OWNERDRAWFIXED)
        listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE)
        listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS)
        listStyle |= LBS_HASSTRINGS;
    if (style & CBS_NOINTEGRALHEIGHT)
        listStyle |= LBS_NOINTEGRALHEIGHT;
    if (style & CBS_DISABLENOSCROLL)
        listStyle |= LBS_DISABLENOSCROLL;
    HINSTANCE instance = cs->hInstance;
    if ((style & 3) == CBS_SIMPLE) {
        s->list = CreateWindowEx(0, WC_LISTBOX, L"", listStyle | WS_CHILD | WS_VISIBLE, 0, s->fieldHeight,
                                 cs->cx, std::max(0, cs->cy - s->fieldHeight), hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance, nullptr);
    } else {
        // The height given at creation covers field and open list together: 120 with a field of 22
        // leaves 98 for the list.
        s->listHeight = std::max(0, cs->cy - s->fieldHeight);
        // A pop-up is not clipped to the combo box or its parent, so the list can extend beyond a
        // small dialog.
        s->list = CreateWindowEx(WS_EX_TOOLWINDOW, WC_COMBOLBOX, L"", listStyle | WS_POPUP | LBS_COMBOBOX, 0,
                                 0, cs->cx, s->listHeight, hwnd, nullptr, instance, hwnd);
    }
    if ((style & 3) != CBS_DROPDOWNLIST) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE;
        if (style & CBS_AUTOHSCROLL)
            editStyle |= ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE)
            editStyle |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE)
            editStyle |= ES_LOWERCASE;
        // The window name may be a resource number in place of a pointer, and then it must not be
        // read as text. The 10 by 10 size is provisional; Layout sets the real one.
        s->edit = CreateWindowEx(
            0, WC_EDIT, cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : L"", editStyle, 0, 0,
            10, 10, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), instance, nullptr);
        // ComboEditProc replaces the edit's procedure, so keys for the list are seen first; it
        // passes the rest to EditProc directly.
        if (s->edit)
            SetWindowLongPtr(s->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc));
    }
    // Cuts the window down to the field, after the list's share of the height has been stored. The
    // new height equals fieldHeight, so WM_WINDOWPOSCHANGING leaves listHeight alone.
    if ((style & 3) != CBS_SIMPLE)
        SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, s->fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout(hwnd, s);
}

// Owner-draw messages of the list reach the combo box; its parent hears them as the combo box's.
LRESULT ForwardOwnerDraw(HWND hwnd, UINT message, LPARAM lParam)
{
    // The structures are changed in place and the same pointer is passed on, so a height the
    // parent writes for WM_MEASUREITEM reaches the list, and the return value carries the result
    // of WM_COMPAREITEM.
    HWND parent = GetParent(hwnd);
    UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
    switch (message) {
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        dis->CtlType = ODT_COMBOBOX;
        dis->CtlID = id;
        dis->hwndItem = hwnd;
        break;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        mis->CtlType = ODT_COMBOBOX;
        mis->CtlID = id;
        break;
    }
    case WM_DELETEITEM: {
        auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        dis->CtlType = ODT_COMBOBOX;
        dis->CtlID = id;
        dis->hwndItem = hwnd;
        break;
    }
    case WM_COMPAREITEM: {
        auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        cis->CtlType = ODT_COMBOBOX;
        cis->CtlID = id;
        cis->hwndItem = hwnd;
        break;
    }
    default:
        break;
    }
    return parent ? SendMessage(parent, message, id, lParam) : 0;
}

void OnCommand(HWND hwnd, ComboState* s, WPARAM wParam, LPARAM lParam)
{
    // WM_COMMAND carries the sender's handle in lParam and the notification code in the high word
    // of wParam.
    HWND from = reinterpret_cast<HWND>(lParam);
    UINT code = HIWORD(wParam);
    if (from && from == s->edit) {
        switch (code) {
        case EN_CHANGE:
            if (!s->settingEdit)
                NotifyParent(hwnd, CBN_EDITCHANGE);
            break;
        case EN_UPDATE:
            if (!s->settingEdit)
                NotifyParent(hwnd, CBN_EDITUPDATE);
            break;
        case EN_SETFOCUS:
            // If the flag is already set, the focus only came back to the edit from another part
            // of the combo box, and the parent is not told.
            if (!s->focus) {
                s->focus = true;
                NotifyParent(hwnd, CBN_SETFOCUS);
            }
            break;
        case EN_KILLFOCUS: {
            HWND now = GetFocus();
            // A move to the combo box, its list or one of its children is not a loss of focus; any
            // other target closes the list as a cancel.
            if (now != hwnd && now != s->list && !IsChild(hwnd, now)) {
                CloseUp(hwnd, s, false);
                s->focus = false;
                if (IsWindow(hwnd))
                    NotifyParent(hwnd, CBN_KILLFOCUS);
            }
            break;
        }
        default:
            break;
        }
        return;
    }
    if (from && from == s->list) {
        switch (code) {
        // If the list is open, selAtDrop follows the change, so CloseUp neither reports it a
        // second time on accept nor undoes it on cancel.
        case LBN_SELCHANGE:
            // Only keys change the selection at once (the mouse over an open list only marks an item).
            if (s->dropped)
                s->selAtDrop = static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0));
            ShowSelection(hwnd, s);
            // A closed drop-down combo box takes a choice made with the keys as final.
            if (!s->dropped && !IsSimple(hwnd)) {
                NotifyParent(hwnd, CBN_SELENDOK);
                if (!IsWindow(hwnd))
                    break;
            }
            NotifyParent(hwnd, CBN_SELCHANGE);
            break;
        case LBN_DBLCLK:
            NotifyParent(hwnd, CBN_DBLCLK);
            break;
        default:
            break;
        }
    }
}

LRESULT GetText(HWND hwnd, ComboState* s, WPARAM size, LPARAM buffer)
{
    if (s->edit)
        return SendMessage(s->edit, WM_GETTEXT, size, buffer);
    // A size of 0 must stop here, because size - 1 below would wrap around to a huge value.
    if (!buffer || size == 0)
        return 0;
    std::wstring text = HasStrings(hwnd) ? ItemText(s, static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0))) : L"";
    // Shortens the text to fit with its terminator: "Hello" with size 4 copies "Hel" and returns
    // 3.
    size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    auto* out = reinterpret_cast<wchar_t*>(buffer);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

} // namespace

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboState* s = StateFor<ComboState>(hwnd, message);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        // Scroll bars asked of a combo box are its list's, not its own.
        DWORD style = StyleOf(hwnd);
        s->listBars = style & (WS_VSCROLL | WS_HSCROLL);
        // Removed before the default handling goes on, so the combo box gets no scroll bars of its
        // own; Create adds them to the list's style.
        if (s->listBars)
            SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~s->listBars));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE:
        Create(hwnd, s, reinterpret_cast<CREATESTRUCT*>(lParam));
        // Without a list the control cannot work, so -1 makes the window creation fail.
        return s->list ? 0 : -1;
    case WM_DESTROY:
        // The pop-up list is not a child window, so it is destroyed here. The handle is cleared
        // first, and ToList then answers CB_ERR to messages that arrive meanwhile.
        if (s->list && !IsSimple(hwnd)) {
            HWND list = s->list;
            s->list = nullptr;
            DestroyWindow(list);
        }
        return 0;
    case WM_NCDESTROY:
        DetachState<ComboState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_WINDOWPOSCHANGING: {
        // Drop-down combo boxes keep the height of their field; a taller size sets the open list's.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // With a field of 22, a request for 150 stores 128 as the list height and changes the
        // window height to 22. A smaller request leaves the list height alone, and SWP_NOSIZE
        // means that cy holds no request.
        if (!IsSimple(hwnd) && pos && !(pos->flags & SWP_NOSIZE) && pos->cy != s->fieldHeight) {
            if (pos->cy > s->fieldHeight)
                s->listHeight = pos->cy - s->fieldHeight;
            pos->cy = s->fieldHeight;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_SIZE:
        Layout(hwnd, s);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        if (s->dropped)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFONT: {
        s->font = reinterpret_cast<HFONT>(wParam);
        if (s->edit)
            SendMessage(s->edit, WM_SETFONT, wParam, lParam);
        if (s->list)
            SendMessage(s->list, WM_SETFONT, wParam, lParam);
        int field = LineHeight(hwnd, s->font) + 6;
        if (field != s->fieldHeight) {
            int oldField = s->fieldHeight;
            // Stored before SetWindowPos, whose WM_WINDOWPOSCHANGING compares the new height with
            // it; the old value would turn the difference into a list height. A simple combo box
            // keeps its outer size, and Layout moves the line between edit and list.
            s->fieldHeight = field;
            RECT wr;
            GetWindowRect(hwnd, &wr);
            if (!IsSimple(hwnd))
                SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, field,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            (void)oldField;
        }
        Layout(hwnd, s);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE:
        if (s->edit)
            EnableWindow(s->edit, static_cast<BOOL>(wParam));
        if (s->list && IsSimple(hwnd))
            EnableWindow(s->list, static_cast<BOOL>(wParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, message, wParam, [&](HDC dc) { Paint(hwnd, s, dc); });
    case WM_SETFOCUS:
        if (s->edit) {
            // The edit's EN_SETFOCUS then sets the flag and sends CBN_SETFOCUS from OnCommand.
            SetFocus(s->edit);
            return 0;
        }
        if (!s->focus) {
            s->focus = true;
            InvalidateRect(hwnd, nullptr, FALSE);
            NotifyParent(hwnd, CBN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS: {
        // With an edit, EN_KILLFOCUS in OnCommand decides whether the focus really left the combo
        // box.
        if (s->edit)
            return 0;
        CloseUp(hwnd, s, false);
        if (!IsWindow(hwnd))
            return 0;
        s->focus = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT b = ButtonRect(hwnd, s);
        HWND focusTarget = s->edit ? s->edit : hwnd;
        if (GetFocus() != focusTarget)
            SetFocus(focusTarget);
        // SetFocus runs other windows' handlers, which may have destroyed the combo box; a simple
        // one has nothing to open.
        if (!IsWindow(hwnd) || IsSimple(hwnd))
            return 0;
        // A drop-down list opens from a click anywhere in its field, while a combo box with an
        // edit opens only from the button.
        if (IsDropList(hwnd) || PtInRect(&b, p)) {
            if (s->dropped)
                CloseUp(hwnd, s, false);
            else
                DropDown(hwnd, s);
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (OnKey(hwnd, s, wParam, message == WM_SYSKEYDOWN))
            return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
        // Lets typed characters find an item in the list; the space and control characters such as
        // Enter and Escape are left out.
        if (IsDropList(hwnd) && s->list && wParam > L' ')
            SendMessage(s->list, WM_CHAR, wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel scrolls an open list and otherwise steps through the items.
        if (s->dropped && s->list)
            SendMessage(s->list, WM_MOUSEWHEEL, wParam, lParam);
        else if (s->list)
            SendMessage(s->list, WM_KEYDOWN, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? VK_UP : VK_DOWN, 0);
        return 0;
    case WM_COMMAND:
        OnCommand(hwnd, s, wParam, lParam);
        return 0;
    case CBX_LISTDONE:
        // A nonzero wParam accepts the list's selection and 0 cancels it.
        CloseUp(hwnd, s, wParam != 0);
        return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
        return ForwardOwnerDraw(hwnd, message, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
        // The parent is asked for the colours of the edit and the list as if they were its own
        // controls.
        HWND parent = GetParent(hwnd);
        return parent ? SendMessage(parent, message, wParam, lParam)
                      : DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_SETTEXT: {
        if (s->edit)
            return SendMessage(s->edit, WM_SETTEXT, wParam, lParam);
        // Without an edit, setting the text means selecting the item that matches it in full; the
        // start index -1 searches from the beginning, and no match leaves the selection as it was.
        LRESULT index = ToList(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
        if (index < 0)
            return CB_ERR;
        ToList(s, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case WM_GETTEXT:
        return GetText(hwnd, s, wParam, lParam);
    case WM_GETTEXTLENGTH: {
        if (s->edit)
            return SendMessage(s->edit, WM_GETTEXTLENGTH, 0, 0);
        int sel = static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0));
        return sel >= 0 && HasStrings(hwnd) ? ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0) : 0;
    }
    case CB_ADDSTRING:
        return ToList(s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return ToList(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        LRESULT r = ToList(s, LB_DELETESTRING, wParam, lParam);
        // The drawn field may show the item just removed, so it is painted again.
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case CB_RESETCONTENT:
        ToList(s, LB_RESETCONTENT, 0, 0);
        if (s->edit) {
            // Emptying the list also clears the edit, without reporting it as the user's editing.
            s->settingEdit = true;
            SendMessage(s->edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
            s->settingEdit = false;
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return ToList(s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return ToList(s, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
        LRESULT r = ToList(s, LB_SETCURSEL, wParam, 0);
        // A selection the program makes while the list is open becomes the new reference, so
        // closing does not report it as a choice or undo it.
        if (s->dropped)
            s->selAtDrop = static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0));
        ShowSelection(hwnd, s);
        return r;
    }
    case CB_GETLBTEXT:
        return ToList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ToList(s, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING:
        return ToList(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return ToList(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        LRESULT index = ToList(s, LB_FINDSTRING, wParam, lParam);
        if (index < 0)
            return CB_ERR;
        ToList(s, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ShowSelection(hwnd, s);
        return index;
    }
    case CB_GETITEMDATA:
        return ToList(s, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
        return ToList(s, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMHEIGHT:
        // Index -1 stands for the selection field. Its height is given without the 6 pixels of
        // surround, matching CB_SETITEMHEIGHT: setting 20 makes the field 26 high, and asking
        // returns 20.
        if (static_cast<INT_PTR>(wParam) == -1)
            return s->fieldHeight - 6;
        return ToList(s, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETITEMHEIGHT:
        if (static_cast<INT_PTR>(wParam) == -1) {
            int h = LOWORD(lParam);
            if (h <= 0 || h > 255)
                return CB_ERR;
            // Must be set before SetWindowPos, for the same reason as in WM_SETFONT.
            s->fieldHeight = h + 6;
            if (!IsSimple(hwnd)) {
                RECT wr;
                GetWindowRect(hwnd, &wr);
                SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, s->fieldHeight,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            Layout(hwnd, s);
            return 0;
        }
        return ToList(s, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETTOPINDEX:
        return ToList(s, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
        return ToList(s, LB_SETTOPINDEX, wParam, 0);
    case CB_INITSTORAGE:
        return ToList(s, LB_INITSTORAGE, wParam, lParam);
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown(hwnd, s);
        else
            CloseUp(hwnd, s, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->dropped;
    case CB_SETDROPPEDWIDTH: {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        // Takes effect the next time the list opens. The result is the width that will be used: 50
        // on a combo box 120 wide returns 120.
        s->droppedWidth = static_cast<int>(wParam);
        return std::max(s->droppedWidth, static_cast<int>(wr.right - wr.left));
    }
    case CB_GETDROPPEDWIDTH: {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        return std::max(s->droppedWidth, static_cast<int>(wr.right - wr.left));
    }
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lParam)
            return FALSE;
        RECT wr;
        GetWindowRect(hwnd, &wr);
        int width = std::max(static_cast<int>(wr.right - wr.left), s->droppedWidth);
        *reinterpret_cast<RECT*>(lParam) = RECT{wr.left, wr.top, wr.left + width, wr.bottom + s->listHeight};
        return TRUE;
    }
    case CB_LIMITTEXT:
        if (!s->edit)
            return CB_ERR;
        SendMessage(s->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_SETEDITSEL:
        if (!s->edit)
            return CB_ERR;
        // Casting through short keeps the sign of each half: 0xFFFF becomes -1, so a start of 0
        // with an end of 0xFFFF selects all the text.
        SendMessage(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                    static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case CB_GETEDITSEL:
        if (!s->edit)
            return CB_ERR;
        return SendMessage(s->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEXTENDEDUI:
        s->extendedUI = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return s->extendedUI;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
