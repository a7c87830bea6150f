/*
 * Runs the modal loop behind pop-up menus and menu bars. A tracker keeps a stack of open levels:
 * level 0 is the bar or the first pop-up, and each further level is the sub-menu opened from the
 * one below. The loop takes messages from the queue and turns keys, characters and mouse input
 * into selecting, opening, closing or choosing; setting m_done ends it. End then closes what is
 * still open and sends the owner its closing messages, so every path after Begin must reach it.
 * Trackers can nest, and the global pointer names the innermost.
 */
#include "MenuTracker.h"

#include "MenuBarLayout.h"
#include "MenuPainter.h"
#include "MenuScript.h"

#include <platform/wingdi.h>
#include <platform/winuser.h>

#include <cwctype>

namespace platform::menus {

namespace {

// Each tracker saves the previous value and restores it, so trackers must be destroyed in the
// reverse order of their creation.
MenuTracker* g_active = nullptr;

const wchar_t kPopupClass[] = L"#32768";

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (MenuTracker* t = MenuTracker::Active())
            t->PaintWindow(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background is erased, since PaintPopup fills the whole window anyway and
        // erasing first would flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        // A click in a menu must not take the activation from the owner's window.
        return MA_NOACTIVATE;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void RegisterPopupClass()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = PopupProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);
    done = true;
}

// Builds the flag half of WM_MENUSELECT from the item's state and type. MF_HILITE is always added
// because the message reports the item just selected.
UINT SelectFlags(const MenuItem& item)
{
    UINT f = item.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
    f |= item.type & (MF_OWNERDRAW | MF_BITMAP | MF_SEPARATOR);
    if (item.popup)
        f |= MF_POPUP;
    return f | MF_HILITE;
}

RECT WorkArea()
{
    // Starts as the full screen, which remains the answer if the call fails.
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

} // namespace

MenuTracker* MenuTracker::Active()
{
    return g_active;
}

// m_previous is initialised before the body overwrites g_active, so it still holds the outer
// tracker.
MenuTracker::MenuTracker(HWND owner, UINT flags)
    : m_owner(owner), m_flags(flags), m_notify(!(flags & TPM_NONOTIFY)), m_previous(g_active)
{
    g_active = this;
    RegisterPopupClass();
}

MenuTracker::~MenuTracker()
{
    g_active = m_previous;
}

// Tells the owner that a menu loop starts. The flag is TRUE only for a free pop-up, which is why
// TrackBar sets m_bar before calling this.
void MenuTracker::Begin(HMENU first)
{
    if (m_notify) {
        SendMessage(m_owner, WM_ENTERMENULOOP, m_bar || m_system ? FALSE : TRUE, 0);
        SendMessage(m_owner, WM_INITMENU, reinterpret_cast<WPARAM>(first), 0);
    }
}

UINT MenuTracker::TrackPopup(HMENU menu, POINT at, const RECT* exclude)
{
    Begin(menu);
    if (m_notify)
        SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, m_system));
    // Looked up and laid out only after WM_INITMENUPOPUP, because the owner may change or destroy
    // the menu while handling it.
    Menu* m = LookupMenu(menu);
    if (!m) {
        // End runs even though nothing opened, so the owner's enter message gets its matching exit
        // message.
        End();
        return 0;
    }
    SIZE size = LayoutPopup(m, m_owner);
    int x = at.x, y = at.y;
    // The flags say which edge of the menu lies at the point; left and top are the default.
    // Centred at x = 100, a menu 60 wide starts at 70.
    if (m_flags & TPM_RIGHTALIGN)
        x -= size.cx;
    else if (m_flags & TPM_CENTERALIGN)
        x -= size.cx / 2;
    if (m_flags & TPM_BOTTOMALIGN)
        y -= size.cy;
    else if (m_flags & TPM_VCENTERALIGN)
        y -= size.cy / 2;
    RECT work = WorkArea();
    if (x + size.cx > work.right)
        x = work.right - size.cx;
    // Without room below, the menu goes above the excluded rectangle if it fits there, otherwise
    // against the bottom edge. With an exclusion starting at 560 and a height of 100 it opens at
    // 460.
    if (y + size.cy > work.bottom)
        y = (exclude && exclude->top - size.cy >= work.top) ? exclude->top - size.cy : work.bottom - size.cy;
    // Applied last, so a menu larger than the work area keeps its top left corner visible.
    x = std::max<int>(x, work.left);
    y = std::max<int>(y, work.top);
    HWND w = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPopupClass, L"", WS_POPUP, x, y, size.cx,
                            size.cy, m_owner, nullptr, nullptr, nullptr);
    if (!w) {
        End();
        return 0;
    }
    // Must come before the window is shown: PaintWindow finds the menu through this list, and
    // UpdateWindow paints at once.
    m_levels.push_back(Level{menu, w, -1});
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(w);
    // With the capture, clicks outside the menu reach this loop too and can dismiss it.
    SetCapture(w);
    Loop();
    End();
    return m_chosen;
}

UINT MenuTracker::TrackBar(HMENU bar, int position, bool openPopup)
{
    m_bar = true;
    Begin(bar);
    Menu* m = LookupMenu(bar);
    if (!m || m->items.empty()) {
        End();
        return 0;
    }
    // A level without a window stands for the bar, and the rest of the class tells the two apart
    // by that null.
    m_levels.push_back(Level{bar, nullptr, -1});
    SetCapture(m_owner);
    // The position is brought into range: with 5 items, -1 becomes 0 and 9 becomes 4.
    Select(0, std::max(0, std::min<int>(position, static_cast<int>(m->items.size()) - 1)), false);
    if (openPopup)
        Open(0, true);
    Loop();
    End();
    return m_chosen;
}

void MenuTracker::Loop()
{
    // The script runs to its end before the first message is read, so input it posts is waiting
    // when the loop begins.
    if (auto script = TakeMenuScript()) {
        m_scripted = true;
        script(m_levels.empty() ? nullptr : m_levels.back().window);
    }
    while (!m_done) {
        MSG msg;
        // Peeking first shows when the queue is empty; only then does the owner get an idle
        // message, and only after that does the loop wait.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A scripted loop gets nothing more once its input is used up: dismiss rather than wait.
            if (m_scripted)
                break;
            if (m_notify)
                SendMessage(m_owner, WM_ENTERIDLE, MSGF_MENU,
                            reinterpret_cast<LPARAM>(m_levels.empty() ? nullptr : m_levels.back().window));
            // The owner's code ran during the idle message and may have ended the menu, so this is
            // checked before GetMessage blocks.
            if (m_done)
                break;
            if (!GetMessage(&msg, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
        } else if (msg.message == WM_QUIT) {
            // The quit message is posted again so that the program's outer loop sees it as well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        Handle(msg);
        if (!IsWindow(m_owner))
            break;
    }
}

// Closes the pop-ups from the innermost outwards and stops at the bar level, which has no window
// to destroy. Each level is copied and removed before the owner is told, so code that runs during
// the message no longer finds it open.
void MenuTracker::End()
{
    while (!m_levels.empty() && m_levels.back().window) {
        Level l = m_levels.back();
        m_levels.pop_back();
        if (m_notify)
            SendMessage(m_owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(l.menu), 0);
        DestroyWindow(l.window);
    }
    if (m_bar && !m_levels.empty()) {
        if (Menu* bar = MenuOf(m_levels[0])) {
            // Clears the highlight in the bar and repaints it while the level still exists.
            bar->barSelection = -1;
            Redraw(m_levels[0]);
        }
    }
    m_levels.clear();
    // Releases the capture only when the owner, a pop-up style window or a dead handle has it. An
    // ordinary child window that took it in the meantime keeps it.
    if (GetCapture() && (GetCapture() == m_owner || !IsWindow(GetCapture()) ||
                         GetWindowLongPtr(GetCapture(), GWL_STYLE) & WS_POPUP))
        ReleaseCapture();
    if (m_notify && IsWindow(m_owner)) {
        // Flags of 0xFFFF with no menu are the standard sign that the menu has closed, on which
        // owners clear their help text.
        SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(m_owner, WM_EXITMENULOOP, m_bar || m_system ? FALSE : TRUE, 0);
    }
    m_done = true;
}

// Sorts one message. Keyboard and mouse input is used up here and doesn't reach the window it was
// meant for; anything else, such as painting and timers, is dispatched as usual.
void MenuTracker::Handle(MSG& msg)
{
    UINT m = msg.message;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
        UINT vk = static_cast<UINT>(msg.wParam);
        // Keys that control the menu aren't translated, so they produce no character. Other keys
        // are, and the character comes back through the queue to OnChar for the mnemonics. The
        // range from VK_PRIOR to VK_DOWN covers paging, Home, End and the arrows.
        bool navigation = vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_BACK ||
                          (vk >= VK_PRIOR && vk <= VK_DOWN);
        if (!navigation)
            TranslateMessage(&msg);
        OnKey(vk);
        return;
    }
    if (m == WM_CHAR || m == WM_SYSCHAR) {
        OnChar(static_cast<wchar_t>(msg.wParam));
        return;
    }
    if (m == WM_KEYUP || m == WM_SYSKEYUP || m == WM_DEADCHAR || m == WM_SYSDEADCHAR)
        return;
    if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) {
        // Client mouse messages are relative to their own window, so they are converted to screen
        // coordinates, which OnMouse expects.
        POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        ClientToScreen(msg.hwnd, &p);
        OnMouse(m, p);
        return;
    }
    if (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK) {
        POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        // Non-client messages already hold screen coordinates and come in the same order as the
        // client ones. WM_NCLBUTTONDOWN, 0xA1, becomes 0xA1 - 0xA0 + 0x200 = 0x201,
        // WM_LBUTTONDOWN.
        OnMouse(m - WM_NCMOUSEMOVE + WM_MOUSEMOVE, p);
        return;
    }
    DispatchMessage(&msg);
}

void MenuTracker::Redraw(const Level& level)
{
    if (level.window) {
        InvalidateRect(level.window, nullptr, FALSE);
        UpdateWindow(level.window);
    } else {
        // The bar is part of the owner's frame, so the frame has to be redrawn rather than the
        // client area.
        RedrawWindow(m_owner, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    }
}

void MenuTracker::Select(size_t level, int index, bool byMouse)
{
    Level& l = m_levels[level];
    // Mouse moves within one item end here, without another repaint or message.
    if (l.selected == index)
        return;
    l.selected = index;
    Menu* m = MenuOf(l);
    if (!m)
        return;
    // PaintBar reads the selection from the menu, so the bar's copy has to follow.
    if (!l.window)
        m->barSelection = index;
    Redraw(l);
    if (m_notify && index >= 0 && static_cast<size_t>(index) < m->items.size()) {
        const MenuItem& item = m->items[static_cast<size_t>(index)];
        // The message names a sub-menu by its position and a command by its id.
        UINT id = item.popup ? static_cast<UINT>(index) : item.id;
        SendMessage(
            m_owner, WM_MENUSELECT,
            MAKEWPARAM(id, SelectFlags(item) | (byMouse ? MF_MOUSESELECT : 0) | (m_system ? MF_SYSMENU : 0)),
            reinterpret_cast<LPARAM>(l.menu));
    }
}

// Moves the selection to the next item that isn't a separator, wrapping at both ends. Disabled
// items are not skipped. If there are only separators, n tries pass and nothing changes.
void MenuTracker::Move(size_t level, int step)
{
    Menu* m = MenuOf(m_levels[level]);
    if (!m || m->items.empty())
        return;
    int n = static_cast<int>(m->items.size());
    int i = m_levels[level].selected;
    for (int k = 0; k < n; ++k) {
        // With no selection, a step down starts at the first item and a step up at the last.
        // Adding n keeps the remainder positive: with 5 items, (0 - 1 + 5) % 5 = 4.
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (!m->items[static_cast<size_t>(i)].IsSeparator()) {
            Select(level, i, false);
            return;
        }
    }
}

RECT MenuTracker::BarItemOnScreen(int index) const
{
    RECT r{};
    Menu* m = MenuOf(m_levels[0]);
    if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size())
        return r;
    r = m->items[static_cast<size_t>(index)].rect;
    POINT origin = MenuBarOrigin(m_owner);
    OffsetRect(&r, origin.x, origin.y);
    return r;
}

// Opens the sub-menu of the level's selected item as a new top level, after closing whatever was
// open above. Does nothing when there is no selection, no sub-menu or the item is disabled.
void MenuTracker::Open(size_t level, bool selectFirst)
{
    CloseAbove(level);
    Level& parent = m_levels[level];
    Menu* pm = MenuOf(parent);
    if (!pm || parent.selected < 0)
        return;
    const MenuItem& item = pm->items[static_cast<size_t>(parent.selected)];
    if (!item.popup || !item.IsEnabled())
        return;
    // The handle, position and anchor are all taken before WM_INITMENUPOPUP is sent, because its
    // handler may change the items and leave `item` dangling.
    HMENU sub = item.popup;
    int position = parent.selected;
    RECT anchor;
    bool below = !parent.window;
    if (below) {
        anchor = BarItemOnScreen(position);
    } else {
        anchor = item.rect;
        // Pop-up item rectangles leave out the frame, so it is added before going to screen
        // coordinates.
        OffsetRect(&anchor, PopupFrame(), PopupFrame());
        POINT o{0, 0};
        ClientToScreen(parent.window, &o);
        OffsetRect(&anchor, o.x, o.y);
    }
    if (m_notify)
        SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(position, FALSE));
    Menu* sm = LookupMenu(sub);
    if (!sm)
        return;
    SIZE size = LayoutPopup(sm, m_owner);
    RECT work = WorkArea();
    int x, y;
    if (below) {
        x = anchor.left;
        y = anchor.bottom;
        // Under a bar the menu drops down, or opens above the bar item when there is no room
        // below.
        if (y + size.cy > work.bottom)
            y = anchor.top - size.cy;
    } else {
        // Sub-menus open to the right, or to the left where the right has no room.
        RECT pr;
        GetWindowRect(parent.window, &pr);
        // The two windows overlap by the frame: a parent ending at 200 gets its sub-menu at 197.
        x = pr.right - PopupFrame();
        if (x + size.cx > work.right)
            x = pr.left - size.cx + PopupFrame();
        // Raised by the frame so that the first item lines up with the item it was opened from.
        y = anchor.top - PopupFrame();
        if (y + size.cy > work.bottom)
            y = work.bottom - size.cy;
    }
    x = std::max<int>(x, work.left);
    y = std::max<int>(y, work.top);
    HWND w = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPopupClass, L"", WS_POPUP, x, y, size.cx,
                            size.cy, m_owner, nullptr, nullptr, nullptr);
    if (!w)
        return;
    // This may move the vector's storage, so `parent` must not be used from here on.
    m_levels.push_back(Level{sub, w, -1});
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(w);
    // Keyboard opening selects an item at once; opening by mouse leaves that to the pointer.
    if (selectFirst)
        Move(m_levels.size() - 1, 1);
}

// Closes every level above `level`, innermost first, and keeps that level open. With three levels
// open, 0 closes level 2 and then level 1.
void MenuTracker::CloseAbove(size_t level)
{
    while (m_levels.size() > level + 1) {
        Level l = m_levels.back();
        m_levels.pop_back();
        if (m_notify)
            SendMessage(m_owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(l.menu), 0);
        // Destroying the window that has the capture would lose it, so it first goes back to the
        // lowest level, or to the owner for a bar.
        if (GetCapture() == l.window)
            SetCapture(m_levels.front().window ? m_levels.front().window : m_owner);
        DestroyWindow(l.window);
    }
}

void MenuTracker::Choose(const MenuItem& item)
{
    m_chosen = item.id;
    m_done = true;
}

// Acts on the selected item: a sub-menu opens and an enabled command is chosen. For a disabled
// item nothing happens and the menu stays open.
void MenuTracker::Execute(size_t level, bool selectFirst)
{
    Level& l = m_levels[level];
    Menu* m = MenuOf(l);
    if (!m || l.selected < 0)
        return;
    const MenuItem& item = m->items[static_cast<size_t>(l.selected)];
    if (item.popup)
        Open(level, selectFirst);
    else if (item.IsEnabled() && !item.IsSeparator())
        Choose(item);
}

void MenuTracker::OnKey(UINT vk)
{
    // Keys go to the innermost level. At least one level must be open, or this index would wrap.
    size_t top = m_levels.size() - 1;
    Level& t = m_levels[top];
    switch (vk) {
    case VK_UP:
    case VK_DOWN:
        if (!t.window)
            Open(top, true);
        else
            Move(top, vk == VK_DOWN ? 1 : -1);
        break;
    case VK_HOME:
    case VK_END:
        if (t.window) {
            // Set directly instead of through Select, so Move starts from the outside and the
            // owner gets no extra repaint in between.
            t.selected = -1;
            Move(top, vk == VK_HOME ? 1 : -1);
        }
        break;
    case VK_LEFT:
        // In a bar, level 1 is the menu hanging from it, and Left there goes on to the
        // neighbouring bar item. From a deeper level Left closes just that level.
        if (top >= 1 && !(m_bar && top == 1)) {
            CloseAbove(top - 1);
        } else if (m_bar) {
            // Remembered before closing, so that moving along the bar opens the next menu only if
            // one was open.
            bool wasOpen = top >= 1;
            CloseAbove(0);
            Move(0, -1);
            if (wasOpen)
                Open(0, true);
        }
        break;
    case VK_RIGHT: {
        Menu* m = MenuOf(t);
        // Right enters a sub-menu if the selected item has one; otherwise, in a bar, it goes on to
        // the next bar item.
        if (t.window && m && t.selected >= 0 && m->items[static_cast<size_t>(t.selected)].popup) {
            Open(top, true);
        } else if (m_bar) {
            bool wasOpen = top >= 1;
            CloseAbove(0);
            Move(0, 1);
            if (wasOpen)
                Open(0, true);
        }
        break;
    }
    case VK_RETURN:
        Execute(top, true);
        break;
    case VK_ESCAPE:
        // Escape goes back one level, so from a menu under the bar it returns to the bar, and from
        // level 0 it ends the loop.
        if (top == 0)
            m_done = true;
        else
            CloseAbove(top - 1);
        break;
    case VK_MENU:
    case VK_F10:
        m_done = true;
        break;
    default:
        break;
    }
}

void MenuTracker::OnChar(wchar_t ch)
{
    if (ch < 0x20)
        return;
    size_t top = m_levels.size() - 1;
    Level& t = m_levels[top];
    Menu* m = MenuOf(t);
    if (!m)
        return;
    wchar_t key = static_cast<wchar_t>(std::towlower(ch));
    std::vector<int> matches;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (!m->items[i].IsOwnerDrawn() && MnemonicOf(m->items[i].text) == key)
            matches.push_back(static_cast<int>(i));
    // A mnemonic used once acts at once. One shared by several items only moves the selection, so
    // the user can step through them.
    if (matches.size() == 1) {
        Select(top, matches[0], false);
        Execute(top, true);
        return;
    }
    if (matches.size() > 1) {
        // Takes the first match after the current selection, or the first of all when none
        // follows. With matches 1, 4 and 6, the selection goes from 4 to 6 and from 6 to 1.
        int next = matches[0];
        for (int i : matches)
            if (i > t.selected) {
                next = i;
                break;
            }
        Select(top, next, false);
        return;
    }
    // No item matched, so the owner may decide: the high word of its answer is the action and the
    // low word an item index. Zero, also used when notifications are off, leads to the beep.
    LRESULT r = 0;
    if (m_notify)
        r = SendMessage(m_owner, WM_MENUCHAR, MAKEWPARAM(ch, t.window ? MF_POPUP : 0),
                        reinterpret_cast<LPARAM>(t.menu));
    int index = LOWORD(r);
    switch (HIWORD(r)) {
    case MNC_CLOSE:
        m_done = true;
        break;
    case MNC_EXECUTE:
        if (index >= 0 && static_cast<size_t>(index) < m->items.size()) {
            Select(top, index, false);
            Execute(top, true);
        }
        break;
    case MNC_SELECT:
        if (index >= 0 && static_cast<size_t>(index) < m->items.size())
            Select(top, index, false);
        break;
    default:
        MessageBeep(0);
        break;
    }
}

// Finds the level and item under a screen point. The outputs can be written even when the result
// is false, so they count only on true.
bool MenuTracker::Hit(POINT p, size_t* level, int* index) const
{
    // Innermost first, because a sub-menu overlaps the menu it came from.
    for (size_t i = m_levels.size(); i-- > 0;) {
        const Level& l = m_levels[i];
        Menu* m = MenuOf(l);
        if (!m)
            continue;
        POINT local = p;
        if (l.window) {
            RECT wr;
            GetWindowRect(l.window, &wr);
            if (!PtInRect(&wr, p))
                continue;
            local.x -= wr.left + PopupFrame();
            local.y -= wr.top + PopupFrame();
        } else {
            POINT origin = MenuBarOrigin(m_owner);
            local.x -= origin.x;
            local.y -= origin.y;
        }
        *level = i;
        *index = -1;
        for (size_t k = 0; k < m->items.size(); ++k)
            if (PtInRect(&m->items[k].rect, local)) {
                *index = static_cast<int>(k);
                break;
            }
        // A pop-up's frame still counts as inside the menu, with index -1. The bar counts only
        // where an item is, so that a click beside its items dismisses the menu.
        if (l.window || *index >= 0)
            return true;
    }
    return false;
}

void MenuTracker::OnMouse(UINT message, POINT p)
{
    size_t level = 0;
    int index = -1;
    bool hit = Hit(p, &level, &index);
    switch (message) {
    case WM_MOUSEMOVE: {
        if (!hit)
            return;
        Level& l = m_levels[level];
        if (index < 0) {
            // On the frame of the innermost menu the selection is cleared. A lower level keeps it,
            // since its sub-menu is still open.
            if (level + 1 == m_levels.size())
                Select(level, -1, true);
            return;
        }
        Menu* m = MenuOf(l);
        // The pointer is back on the item whose sub-menu is open, so that menu stays as it is.
        bool sameOpen = l.selected == index && m_levels.size() > level + 1;
        if (sameOpen)
            return;
        // While nothing hangs from the bar, moving over it only highlights. Once a menu is open,
        // moving along opens the others.
        if (!l.window && m_levels.size() == 1) {
            Select(level, index, true);
            return;
        }
        CloseAbove(level);
        if (m->items[static_cast<size_t>(index)].IsSeparator()) {
            Select(level, -1, true);
            return;
        }
        Select(level, index, true);
        if (m->items[static_cast<size_t>(index)].popup)
            Open(level, false);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (!hit) {
            m_done = true;
            return;
        }
        if (!m_levels[level].window && index >= 0) {
            // A second click on the bar item whose menu is open closes that menu but stays in the
            // loop.
            if (m_levels.size() > 1 && m_levels[level].selected == index) {
                CloseAbove(0);
            } else {
                Select(level, index, true);
                Open(level, false);
            }
        }
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        if (message == WM_RBUTTONUP && !(m_flags & TPM_RIGHTBUTTON))
            return;
        // Letting go outside doesn't dismiss the menu, so the release of the click that opened it
        // does no harm.
        if (!hit || index < 0)
            return;
        Menu* m = MenuOf(m_levels[level]);
        const MenuItem& item = m->items[static_cast<size_t>(index)];
        // A command right on the bar acts like one in a pop-up: chosen where the button comes up.
        if (!item.popup && !item.IsSeparator() && item.IsEnabled())
            Choose(item);
        return;
    }
    default:
        return;
    }
}

void MenuTracker::PaintWindow(HWND hwnd, HDC dc)
{
    for (const Level& l : m_levels)
        if (l.window == hwnd) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            if (Menu* m = MenuOf(l))
                PaintPopup(m, dc, rc, m_owner, l.selected);
        }
}

bool MenuTracker::ItemRect(HMENU menu, UINT position, RECT* screen) const
{
    for (const Level& l : m_levels) {
        Menu* m = MenuOf(l);
        // Only levels with a window answer here; for a bar, GetMenuItemRect works out the place
        // itself.
        if (l.menu != menu || !m || position >= m->items.size() || !l.window)
            continue;
        *screen = m->items[position].rect;
        RECT wr;
        GetWindowRect(l.window, &wr);
        OffsetRect(screen, wr.left + PopupFrame(), wr.top + PopupFrame());
        return true;
    }
    return false;
}

} // namespace platform::menus

using platform::menus::MenuTracker;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params)
{
    if (!platform::menus::LookupMenu(menu) || !IsWindow(owner))
        return FALSE;
    // A second menu while one is being tracked is refused unless the caller asks for it with
    // TPM_RECURSE.
    if (MenuTracker::Active() && !(flags & TPM_RECURSE))
        return FALSE;
    UINT chosen;
    {
        // The inner scope destroys the tracker before any command is posted, so by then the outer
        // tracker, or none, is active again.
        MenuTracker tracker(owner, flags);
        chosen = tracker.TrackPopup(menu, POINT{x, y}, params ? &params->rcExclude : nullptr);
    }
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // Posted rather than sent, so the command runs after this call has returned. An id of 0 means
    // nothing was chosen and posts nothing.
    if (chosen && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

// The reserved argument and the rectangle are ignored, so no area is excluded.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu()
{
    MenuTracker* t = MenuTracker::Active();
    if (!t)
        return FALSE;
    t->Cancel();
    return TRUE;
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect)
{
    if (!rect)
        return FALSE;
    // An open pop-up is asked first because its items are placed by its window. Otherwise the menu
    // must be the bar of `hwnd`, whose item rectangles are moved from the bar's corner to the
    // screen.
    if (MenuTracker* t = MenuTracker::Active())
        if (t->ItemRect(menu, item, rect))
            return TRUE;
    platform::menus::Menu* m = platform::menus::LookupMenu(menu);
    if (!m || item >= m->items.size() || !hwnd || GetMenu(hwnd) != menu)
        return FALSE;
    *rect = m->items[item].rect;
    POINT origin = platform::menus::MenuBarOrigin(hwnd);
    OffsetRect(rect, origin.x, origin.y);
    return TRUE;
}
