// The "MDICLIENT" window class: the list of document windows, their activation, maximising and removal.
#include "MdiClient.h"

#include "Internal.h"
#include "Mdi.h"
#include "Window.h"

#include <platform/paint.h>
#include <platform/sysmetrics.h>

#include <algorithm>
#include <map>
#include <memory>

namespace platform::window::mdi {

namespace {

// Owns the state of each client from WM_NCCREATE to WM_NCDESTROY. A message sent to a window can
// destroy the client and its state with it, so code that sends messages or shows windows keeps the
// client's handle and asks StateOf again before it goes on.
std::map<HWND, std::unique_ptr<ClientState>>& States()
{
    static std::map<HWND, std::unique_ptr<ClientState>> states;
    return states;
}

// Set while a client makes a child, so that the CreateWindowEx it calls creates the window itself.
bool g_creatingChild = false;

// Keeps the ids consecutive in list order. With a first id of 100, children 100, 101 and 102
// become 100 and 101 when one is removed, so an id does not identify a child for good.
void Renumber(ClientState* s)
{
    for (size_t i = 0; i < s->children.size(); ++i)
        SetWindowLongPtr(s->children[i], GWLP_ID, static_cast<LONG_PTR>(s->firstId + i));
}

// Reads the child's own style bit, so a child still counts as shown while the client or its frame
// is hidden.
bool IsShown(HWND hwnd)
{
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The null check keeps a missing active window from matching a missing root.
bool FrameIsActive(const ClientState* s)
{
    return GetActiveWindow() && GetActiveWindow() == GetAncestor(s->client, GA_ROOT);
}

// Gives the topmost shown child other than `leaving`, or null when there is none.
HWND FirstOtherChild(const ClientState* s, HWND leaving, bool skipMinimized)
{
    for (HWND c : ChildrenInZOrder(s))
        if (c != leaving && !(skipMinimized && IsIconic(c)))
            return c;
    return nullptr;
}

LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct ClientClassRegistrar
{
    ClientClassRegistrar()
    {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = ClientProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        // A system colour stands in for a brush as its index plus one, so that index 0 differs
        // from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
        wc.lpszClassName = L"MDICLIENT";
        RegisterClass(&wc);
    }
};

const ClientClassRegistrar registrar;

LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClientState* s = StateOf(hwnd);
    // Messages can arrive before WM_NCCREATE has made the state; they get the default handling.
    if (!s && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        auto state = std::make_unique<ClientState>();
        state->client = hwnd;
        state->frame = GetParent(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs && cs->lpCreateParams) {
            auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
            state->windowMenu = static_cast<HMENU>(ccs->hWindowMenu);
            state->firstId = ccs->idFirstChild;
        }
        if (state->frame) {
            int n = GetWindowTextLength(state->frame);
            // GetWindowText writes a terminating null, so the buffer has one extra character,
            // which is cut off afterwards.
            std::wstring title(static_cast<size_t>(n) + 1, L'\0');
            GetWindowText(state->frame, title.data(), n + 1);
            title.resize(static_cast<size_t>(n));
            state->frameTitle = title;
        }
        States()[hwnd] = std::move(state);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_MDICREATE: {
        auto* mcs = reinterpret_cast<const MDICREATESTRUCT*>(lParam);
        return mcs ? reinterpret_cast<LRESULT>(CreateChild(s, *mcs, 0)) : 0;
    }
    case WM_MDIDESTROY: {
        HWND child = reinterpret_cast<HWND>(wParam);
        if (!IsListed(s, child))
            return 0;
        // The child leaves the list while it still exists, so the next child can be activated in
        // the normal way. The WM_PARENTNOTIFY for its destruction then finds nothing to remove.
        RemoveChild(s, child);
        DestroyWindow(child);
        return 0;
    }
    case WM_MDIACTIVATE: {
        HWND child = reinterpret_cast<HWND>(wParam);
        if (IsListed(s, child))
            Activate(s, child);
        return 0;
    }
    case WM_MDIGETACTIVE: {
        HWND active = IsWindow(s->active) ? s->active : nullptr;
        // lParam may be null when the caller does not ask whether the child is maximised.
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = active && IsZoomed(active) ? TRUE : FALSE;
        return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDINEXT: {
        // A wParam of zero starts from the active child; a non-zero lParam goes backwards.
        HWND from = wParam ? reinterpret_cast<HWND>(wParam) : s->active;
        if (IsListed(s, from))
            ActivateNext(s, from, lParam != 0);
        return 0;
    }
    case WM_MDIMAXIMIZE: {
        HWND child = reinterpret_cast<HWND>(wParam);
        if (!IsListed(s, child))
            return 0;
        ShowWindow(child, SW_SHOWMAXIMIZED);
        // Showing the child runs its handlers, which may destroy the child or the client, so both
        // are checked again.
        if ((s = StateOf(hwnd)) && IsWindow(child))
            Activate(s, child);
        return 0;
    }
    case WM_MDIRESTORE: {
        HWND child = reinterpret_cast<HWND>(wParam);
        if (IsListed(s, child))
            ShowWindow(child, SW_RESTORE);
        return 0;
    }
    case WM_MDICASCADE:
        return Cascade(s, static_cast<UINT>(wParam));
    case WM_MDITILE:
        return Tile(s, static_cast<UINT>(wParam));
    case WM_MDIICONARRANGE:
        ArrangeIcons(s);
        return 0;
    case WM_MDISETMENU:
        return reinterpret_cast<LRESULT>(
            SetMenus(s, reinterpret_cast<HMENU>(wParam), reinterpret_cast<HMENU>(lParam)));
    case WM_MDIREFRESHMENU: {
        // The frame's menu may have been replaced behind the client's back.
        if (s->maximized && s->mergedBar != GetMenu(s->frame)) {
            // The handle is copied first because `s` may no longer be valid, or name this child as
            // maximised, after Unmerge.
            HWND child = s->maximized;
            Unmerge(s);
            if ((s = StateOf(hwnd)))
                Merge(s, child);
        }
        if ((s = StateOf(hwnd)))
            RefreshWindowMenu(s);
        return reinterpret_cast<LRESULT>(s ? GetMenu(s->frame) : nullptr);
    }
    // The client passes the focus on to its active child and keeps it only when there is none.
    case WM_SETFOCUS:
        if (IsWindow(s->active))
            SetFocus(s->active);
        return 0;
    case WM_SIZE:
        // A maximised child follows the client's size, with its borders again pushed outside.
        if (s->maximized && IsWindow(s->maximized)) {
            RECT r = MaximizedChildRect(s, s->maximized);
            SetWindowPos(s->maximized, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case WM_PARENTNOTIFY:
        switch (LOWORD(wParam)) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            // A press anywhere in a child activates it.
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // A point outside all the children gives the client itself, which must not be taken
            // for a child.
            HWND under = ChildWindowFromPointEx(hwnd, pt, CWP_SKIPINVISIBLE);
            if (under != hwnd && IsListed(s, under) && under != s->active)
                Activate(s, under);
            break;
        }
        case WM_DESTROY:
            // A child destroyed without WM_MDIDESTROY leaves the list all the same.
            RemoveChild(s, reinterpret_cast<HWND>(lParam));
            break;
        default:
            break;
        }
        return 0;
    case WM_DESTROY:
        Unmerge(s);
        if ((s = StateOf(hwnd)))
            UnlistChildren(s);
        return 0;
    case WM_NCDESTROY: {
        // The default handling runs while the state still exists; after the erase, `s` must not be
        // used.
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        States().erase(hwnd);
        return r;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

ClientState* StateOf(HWND client)
{
    // Both tests must hold: the handle has an entry and still names a window. Callers can
    // therefore take a non-null result as a live client.
    auto it = States().find(client);
    return it != States().end() && IsWindow(client) ? it->second.get() : nullptr;
}

// Finds the client only for a direct child in its list; a child still being created is not in it
// yet.
ClientState* ClientOfChild(HWND child)
{
    if (!child || !IsWindow(child))
        return nullptr;
    ClientState* s = StateOf(GetParent(child));
    return s && IsListed(s, child) ? s : nullptr;
}

bool IsListed(const ClientState* s, HWND child)
{
    return child && std::find(s->children.begin(), s->children.end(), child) != s->children.end();
}

// Returns a copy, topmost first, so callers may activate or move windows while they walk it.
// Hidden children are left out, minimised ones are not.
std::vector<HWND> ChildrenInZOrder(const ClientState* s)
{
    std::vector<HWND> list;
    for (HWND c = GetWindow(s->client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsListed(s, c) && IsShown(c))
            list.push_back(c);
    return list;
}

RECT MaximizedChildRect(const ClientState* s, HWND child)
{
    RECT area{};
    GetClientRect(s->client, &area);
    Window* w = Lookup(child);
    if (!w)
        return area;
    // The frame and caption lie outside the client, where nothing shows them.
    RECT inner = DefaultClientRect(w, area);
    // Each edge moves out by the width of the frame there, so the child's client area covers the
    // client exactly. In an 800 by 600 client, a child with 4 pixel borders and a 20 pixel caption
    // has the inner rectangle (4, 24, 796, 596) and gets (-4, -24, 804, 604).
    return RECT{area.left - (inner.left - area.left), area.top - (inner.top - area.top),
                area.right + (area.right - inner.right), area.bottom + (area.bottom - inner.bottom)};
}

HWND CreateChild(ClientState* s, const MDICREATESTRUCT& given, DWORD exStyle)
{
    HWND client = s->client;
    MDICREATESTRUCT mcs = given;
    DWORD style = mcs.style;
    // Without MDIS_ALLCHILDSTYLES the caller's style is replaced by that of a visible overlapped
    // window; just the minimise, maximise and scroll bar bits survive.
    if (!(GetWindowLongPtr(client, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
        style = WS_OVERLAPPEDWINDOW | WS_VISIBLE |
                (style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL));
    style = (style & ~WS_POPUP) | WS_CHILD | WS_CLIPSIBLINGS;
    mcs.style = style;
    RECT area{};
    GetClientRect(client, &area);
    // A default x sets y as well, and a default cx sets cy, whatever the caller gave for them. The
    // default size is three quarters of the client: 600 by 450 in one of 800 by 600.
    if (mcs.x == CW_USEDEFAULT) {
        POINT p = DefaultPosition(s);
        mcs.x = p.x;
        mcs.y = p.y;
    }
    if (mcs.cx == CW_USEDEFAULT) {
        mcs.cx = area.right * 3 / 4;
        mcs.cy = area.bottom * 3 / 4;
    } else if (mcs.cy == CW_USEDEFAULT) {
        mcs.cy = area.bottom * 3 / 4;
    }
    bool visible = (style & WS_VISIBLE) != 0;
    // A new child takes over from a maximised active one maximised.
    bool maximize = (style & WS_MAXIMIZE) || (IsWindow(s->active) && IsZoomed(s->active));
    // Maximising wins when both are asked for, or when the active child is maximised.
    bool minimize = !maximize && (style & WS_MINIMIZE);
    UINT id = s->firstId + static_cast<UINT>(s->children.size());

    // The child is made hidden and in its normal state; it is shown, maximised or minimised once listed.
    g_creatingChild = true;
    // The extended style leads this call back into CreateAsMdiChild, where the flag makes it
    // decline. The child receives the address of the local `mcs` as its creation parameter, which
    // is valid only until this function returns.
    HWND child = CreateWindowEx(exStyle | WS_EX_MDICHILD, mcs.szClass, mcs.szTitle,
                                style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE), mcs.x, mcs.y, mcs.cx,
                                mcs.cy, client, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                static_cast<HINSTANCE>(mcs.hOwner), &mcs);
    // Creation can fail before the flag is used up, and a flag left set would make the next MDI
    // child an ordinary window.
    g_creatingChild = false;
    if (!child || !(s = StateOf(client)))
        return child;
    // Listing comes before showing, because ClientOfChild and ChildrenInZOrder pass over a child
    // that is not in the list.
    s->children.push_back(child);
    Renumber(s);
    PrepareSystemMenu(child);
    if (visible) {
        if (maximize) {
            ShowWindow(child, SW_SHOWMAXIMIZED);
        } else if (minimize) {
            // The icon position has to be set before the window is minimised; the child itself is
            // left out when taken slots are collected.
            if (Window* w = Lookup(child))
                w->minPosition = FreeIconSlot(s, child);
            ShowWindow(child, SW_SHOWMINNOACTIVE);
        } else {
            ShowWindow(child, SW_SHOW);
        }
        if ((s = StateOf(client)) && IsWindow(child))
            Activate(s, child);
    }
    if ((s = StateOf(client)))
        RefreshWindowMenu(s);
    return IsWindow(child) ? child : nullptr;
}

// Moves the activation from the current child to `next`, or to none when it is null. The old child
// is told first, then the state changes, then the new child is raised and told; both get the old
// handle in wParam and the new one in lParam. Each message may destroy a window or start another
// activation, which is why the checks are repeated between steps.
void Activate(ClientState* s, HWND next)
{
    HWND client = s->client;
    HWND old = IsWindow(s->active) ? s->active : nullptr;
    if (next && !IsWindow(next))
        next = nullptr;
    if (old == next)
        return;
    // Read before any message is sent, as the old child's handlers may change its state.
    bool zoomed = old && IsZoomed(old);
    if (old) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (IsWindow(old))
            SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(next));
    }
    if (!(s = StateOf(client)))
        return;
    // Set before the new child is shown or told, so a nested request for the same child finds it
    // active and returns at once.
    s->active = next;
    if (next && IsWindow(next)) {
        SetWindowPos(next, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // The maximised state goes with the activation.
        if (zoomed && IsWindow(next) && !IsZoomed(next))
            ShowWindow(next, SW_SHOWMAXIMIZED);
        // The old child is restored only while it is listed, so one that RemoveChild has just
        // taken out is left as it is.
        if (zoomed && (s = StateOf(client)) && IsListed(s, old) && IsZoomed(old))
            ShowWindow(old, SW_RESTORE);
        if (IsWindow(next))
            SendMessage(next, WM_CHILDACTIVATE, 0, 0);
        // If a handler has made another child active, the nested call has done the rest and this
        // one stops.
        if (!(s = StateOf(client)) || s->active != next || !IsWindow(next))
            return;
        bool frameActive = FrameIsActive(s);
        SendMessage(next, WM_NCACTIVATE, frameActive ? TRUE : FALSE, 0);
        if (IsWindow(next))
            SendMessage(next, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(next));
        // Setting the focus activates the top-level window, so it is done only when the frame is
        // active already.
        if ((s = StateOf(client)) && s->active == next && IsWindow(next) && FrameIsActive(s))
            SetFocus(next);
    } else if (old && IsWindow(old)) {
        // With no child active the focus stays in the client.
        HWND focus = GetFocus();
        // The focus is moved only if it was in the child that lost the activation; elsewhere it
        // stays.
        if (focus && (focus == old || IsChild(old, focus)) && IsWindow(client))
            SetFocus(client);
    }
    if ((s = StateOf(client)))
        RefreshWindowMenu(s);
}

void RemoveChild(ClientState* s, HWND child)
{
    auto it = std::find(s->children.begin(), s->children.end(), child);
    if (it == s->children.end())
        return;
    HWND client = s->client;
    bool wasActive = s->active == child;
    // The child is erased before the activation moves on, so the list no longer offers it.
    // Minimised children may take over here, unlike in MinimizeChild.
    s->children.erase(it);
    Renumber(s);
    if (wasActive)
        Activate(s, FirstOtherChild(s, child, false));
    if (!(s = StateOf(client)))
        return;
    // Activate returns early when the removed window is already gone and no other child is left,
    // so the stale handle is cleared here.
    if (s->active == child)
        s->active = nullptr;
    if (s->maximized == child)
        Unmerge(s);
    if ((s = StateOf(client)))
        RefreshWindowMenu(s);
}

void ActivateNext(ClientState* s, HWND from, bool previous)
{
    HWND client = s->client;
    std::vector<HWND> list;
    // Disabled children are skipped, but `from` stays in the list because the step is counted from
    // it.
    for (HWND c : ChildrenInZOrder(s))
        if (c == from || IsWindowEnabled(c))
            list.push_back(c);
    auto it = std::find(list.begin(), list.end(), from);
    if (list.size() < 2 || it == list.end())
        return;
    size_t i = static_cast<size_t>(it - list.begin());
    size_t n = list.size();
    // Adding n before subtracting keeps the unsigned index from wrapping: from 0 of 3, backwards
    // gives 2. Going forward in the order A, B, C raises B and then puts A last, which leaves B,
    // C, A, so the next step reaches C and not A again.
    HWND target = list[previous ? (i + n - 1) % n : (i + 1) % n];
    bool wasActive = s->active == from;
    Activate(s, target);
    // Going forward sends the one left to the bottom, so that the next step reaches the one after.
    if (!previous && wasActive && (s = StateOf(client)) && IsListed(s, from))
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MinimizeChild(ClientState* s, HWND child)
{
    HWND client = s->client;
    // A position of (-1, -1) means that the child has no icon place yet; any other position is
    // kept, so it returns to the same place.
    if (!IsIconic(child))
        if (Window* w = Lookup(child))
            if (w->minPosition.x == -1 && w->minPosition.y == -1)
                w->minPosition = FreeIconSlot(s, child);
    ShowWindow(child, SW_SHOWMINNOACTIVE);
    // The activation moves on to a child that is not minimised, if there is one.
    if ((s = StateOf(client)) && s->active == child)
        if (HWND next = FirstOtherChild(s, child, true))
            Activate(s, next);
}

// Joins the child's menu with the frame's when it becomes maximised and undoes that on any other
// size. A repeated maximise of the same child changes nothing, and a child that is not the
// recorded maximised one does not disturb the merge.
void ChildSized(ClientState* s, HWND child, WPARAM type)
{
    if (type == SIZE_MAXIMIZED) {
        if (s->maximized != child)
            Merge(s, child);
    } else if (s->maximized == child) {
        Unmerge(s);
    }
}

} // namespace platform::window::mdi

namespace platform::window {

bool CreateAsMdiChild(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int cx,
                      int cy, HWND parent, HINSTANCE instance, LPVOID param, HWND* result)
{
    // The flag is used up by the first call, so windows that the new child creates in its own
    // handlers, further MDI children among them, take the normal path.
    if (mdi::g_creatingChild) {
        mdi::g_creatingChild = false;
        return false;
    }
    // For a parent that is not a client, `*result` is left untouched and the caller creates the
    // window itself.
    mdi::ClientState* s = mdi::StateOf(parent);
    if (!s)
        return false;
    MDICREATESTRUCT mcs{
        className, windowName, instance, x, y, cx, cy, style, reinterpret_cast<LPARAM>(param)};
    *result = mdi::CreateChild(s, mcs, exStyle);
    // True means handled, even when the creation failed and `*result` is null, so the caller must
    // not try again.
    return true;
}

} // namespace platform::window
