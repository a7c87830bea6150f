// Arranging the children of an MDI client: cascading, tiling, and lining minimised ones up at the bottom.
#include "MdiClient.h"

#include "Window.h"

#include <platform/sysmetrics.h>

#include <algorithm>
#include <cmath>

namespace platform::window::mdi {

namespace {

// How far each cascaded window lies from the one before: enough to show the caption above it.
int CascadeStep()
{
    return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME);
}

RECT ClientArea(const ClientState* s)
{
    RECT r{};
    GetClientRect(s->client, &r);
    return r;
}

bool Arranged(HWND child, UINT flags)
{
    return !IsIconic(child) && (!(flags & MDITILE_SKIPDISABLED) || IsWindowEnabled(child));
}

// A maximised child is restored before the others are arranged around it.
ClientState* RestoreMaximized(ClientState* s)
{
    HWND client = s->client;
    if (s->maximized && IsWindow(s->maximized))
        ShowWindow(s->maximized, SW_RESTORE);
    return StateOf(client);
}

void Place(HWND child, int x, int y, int cx, int cy)
{
    SetWindowPos(child, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT IconSlot(const ClientState* s, size_t index)
{
    RECT area = ClientArea(s);
    int cx = GetSystemMetrics(SM_CXMINSPACING), cy = GetSystemMetrics(SM_CYMINSPACING);
    size_t perRow = static_cast<size_t>(std::max(1, static_cast<int>(area.right) / std::max(1, cx)));
    return POINT{static_cast<LONG>((index % perRow) * static_cast<size_t>(cx)),
                 area.bottom - static_cast<LONG>((index / perRow + 1) * static_cast<size_t>(cy))};
}

// The height the rows of icons take at the bottom of the client.
int IconRowsHeight(const ClientState* s)
{
    size_t icons = 0;
    for (HWND c : ChildrenInZOrder(s))
        if (IsIconic(c))
            ++icons;
    if (!icons)
        return 0;
    RECT area = ClientArea(s);
    int cx = std::max(1, GetSystemMetrics(SM_CXMINSPACING));
    size_t perRow = static_cast<size_t>(std::max(1, static_cast<int>(area.right) / cx));
    return static_cast<int>((icons + perRow - 1) / perRow) * GetSystemMetrics(SM_CYMINSPACING);
}

} // namespace

POINT DefaultPosition(const ClientState* s)
{
    RECT area = ClientArea(s);
    int step = CascadeStep();
    int places = std::max(1, static_cast<int>(std::min(area.right, area.bottom)) / (2 * step));
    int n = static_cast<int>(s->children.size()) % places;
    return POINT{n * step, n * step};
}

BOOL Cascade(ClientState* s, UINT flags)
{
    if (!(s = RestoreMaximized(s)))
        return FALSE;
    std::vector<HWND> order;
    if (flags & MDITILE_ZORDER) {
        // The window at the bottom goes first, so that the top one lies in front at the end.
        std::vector<HWND> z = ChildrenInZOrder(s);
        order.assign(z.rbegin(), z.rend());
    } else {
        for (HWND c : s->children)
            if (GetWindowLongPtr(c, GWL_STYLE) & WS_VISIBLE)
                order.push_back(c);
    }
    order.erase(std::remove_if(order.begin(), order.end(), [flags](HWND c) { return !Arranged(c, flags); }),
                order.end());
    if (order.empty())
        return FALSE;
    RECT area = ClientArea(s);
    int step = CascadeStep();
    // As many in one run as leave each window at least half the client; more start a run again.
    int run = std::min(static_cast<int>(order.size()),
                       1 + static_cast<int>(std::min(area.right, area.bottom)) / 2 / step);
    int cx = area.right - (run - 1) * step;
    int cy = area.bottom - (run - 1) * step;
    for (size_t i = 0; i < order.size(); ++i) {
        int offset = static_cast<int>(i % static_cast<size_t>(run)) * step;
        Place(order[i], offset, offset, cx, cy);
    }
    return TRUE;
}

BOOL Tile(ClientState* s, UINT flags)
{
    if (!(s = RestoreMaximized(s)))
        return FALSE;
    std::vector<HWND> order = ChildrenInZOrder(s);
    order.erase(std::remove_if(order.begin(), order.end(), [flags](HWND c) { return !Arranged(c, flags); }),
                order.end());
    if (order.empty())
        return FALSE;
    RECT area = ClientArea(s);
    int width = area.right;
    int height = std::max(0, static_cast<int>(area.bottom) - IconRowsHeight(s));
    bool horizontal = (flags & MDITILE_HORIZONTAL) != 0;
    // Up to three windows share the client in strips; more go into a grid of about as many groups
    // (columns, or rows when tiling horizontally) as windows in each, the last groups taking one more.
    int n = static_cast<int>(order.size());
    int groups = n <= 3 ? n : static_cast<int>(std::sqrt(static_cast<double>(n)));
    int per = n / groups;
    int extra = n % groups;
    int across = horizontal ? height : width; // the extent the groups divide
    int along = horizontal ? width : height;  // the extent the windows of a group divide
    size_t next = 0;
    for (int g = 0; g < groups; ++g) {
        int k = per + (g >= groups - extra ? 1 : 0);
        int a0 = g * across / groups, a1 = (g + 1) * across / groups;
        for (int j = 0; j < k; ++j) {
            int b0 = j * along / k, b1 = (j + 1) * along / k;
            HWND c = order[next++];
            if (horizontal)
                Place(c, b0, a0, b1 - b0, a1 - a0);
            else
                Place(c, a0, b0, a1 - a0, b1 - b0);
        }
    }
    return TRUE;
}

void ArrangeIcons(ClientState* s)
{
    HWND client = s->client;
    std::vector<HWND> icons;
    for (HWND c : s->children)
        if (IsWindow(c) && (GetWindowLongPtr(c, GWL_STYLE) & WS_VISIBLE) && IsIconic(c))
            icons.push_back(c);
    for (size_t i = 0; i < icons.size(); ++i) {
        if (!(s = StateOf(client)) || !IsWindow(icons[i]))
            return;
        POINT p = IconSlot(s, i);
        if (Window* w = Lookup(icons[i]))
            w->minPosition = p;
        SetWindowPos(icons[i], nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

POINT FreeIconSlot(const ClientState* s, HWND child)
{
    std::vector<POINT> taken;
    for (HWND c : s->children)
        if (c != child && IsWindow(c) && IsIconic(c))
            if (Window* w = Lookup(c))
                taken.push_back(POINT{w->windowRect.left, w->windowRect.top});
    for (size_t i = 0;; ++i) {
        POINT p = IconSlot(s, i);
        bool used =
            std::any_of(taken.begin(), taken.end(), [&](const POINT& t) { return t.x == p.x && t.y == p.y; });
        if (!used || i > taken.size())
            return p;
    }
}

} // namespace platform::window::mdi
