/*
 * Scrolls a client area by shifting pixels already drawn in the top-level window's surface instead
 * of painting them again. ScrollWindowEx works out in client coordinates which pixels can be
 * copied, moves them and the pending update region, then the children if asked, and treats the
 * rest of the area as exposed. Coordinates are turned into surface ones just for the image work.
 * ScrollWindow is the same run with fixed flags.
 */
#include "Internal.h"
#include "TopLevelSurface.h"
#include "Window.h"

#include "../gdi/GdiRegion.h"

#include <platform/gdiregion.h>
#include <platform/paint.h>

#include <QPainter>

using namespace platform::window;

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN updateRegion,
                   LPRECT updateRect, UINT flags)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop())
        return ERROR;
    QRect client(0, 0, w->ClientWidth(), w->ClientHeight());
    QRect scroll = scrollRect ? (ToQRect(*scrollRect) & client) : client;
    QRect clip = clipRect ? (ToQRect(*clipRect) & client) : client;
    QRegion area = QRegion(scroll) & clip;
    bool children = (flags & SW_SCROLLCHILDREN) != 0;
    QPoint origin = w->ClientOriginOnSurface();
    QRegion visible =
        VisibleRegion(w, true, !children, (w->style & WS_CLIPSIBLINGS) != 0).translated(-origin);

    QRegion source = area & visible;
    // With a fully visible client of 100 by 100 and dy = -10, source is rows 0 to 99, moved is
    // rows 0 to 89, and exposed becomes rows 90 to 99.
    QRegion moved = source.translated(dx, dy) & area & visible;
    if (w->TopLevel()->surface && !moved.isEmpty()) {
        QImage* image = w->TopLevel()->surface->Image();
        QRect box = source.boundingRect().translated(origin);
        // Source and target can overlap in the one image, so the pixels are copied out before they
        // are drawn back.
        QImage copy = image->copy(box);
        QPainter p(image);
        p.setClipRegion(moved.translated(origin));
        p.drawImage(box.topLeft() + QPoint(dx, dy), copy);
        p.end();
        w->TopLevel()->surface->Flush(moved.translated(origin).boundingRect());
    }
    // The update region moves with the pixels.
    QRegion pending = w->update & area;
    if (!pending.isEmpty()) {
        w->update -= pending;
        w->update |= pending.translated(dx, dy) & area;
    }
    QRegion exposed = area - moved;
    if (children) {
        // Handles are kept, not pointers, because SetWindowPos can run window procedures that
        // destroy windows; each child, and then hwnd itself, is looked up again.
        std::vector<HWND> list;
        for (Window* c : w->children)
            if (!scrollRect || QRect(ToQRect(c->windowRect)).intersects(scroll))
                list.push_back(c->handle);
        for (HWND h : list)
            if (Window* c = Lookup(h))
                SetWindowPos(h, nullptr, c->windowRect.left + dx, c->windowRect.top + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (!(w = Lookup(hwnd)))
            return ERROR;
        // Children moved without painting; what they show at their new place comes from the copy,
        // except where they came from outside the visible area.
        for (HWND h : list)
            if (Window* c = Lookup(h)) {
                // Child pixels outside moved did not come with the copy, so they are invalidated,
                // in the child's own client coordinates.
                QRegion part = QRegion(ToQRect(c->windowRect)) - moved;
                if (!part.isEmpty()) {
                    QRegion local = part.translated(-c->clientRect.left, -c->clientRect.top);
                    Redraw(c, &local, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
                }
            }
    }
    if (flags & SW_INVALIDATE)
        Redraw(w, &exposed,
               RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) |
                   (children ? RDW_ALLCHILDREN : RDW_NOCHILDREN));
    if (updateRegion)
        if (auto* r = platform::gdi::Lookup<platform::gdi::GdiRegion>(updateRegion))
            r->region = exposed;
    if (updateRect)
        *updateRect = ToRect(exposed.boundingRect());
    return platform::gdi::RegionKind(exposed);
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect)
{
    // A scroll of the whole client area carries the children along; with a scrollRect they stay.
    return ScrollWindowEx(hwnd, dx, dy, scrollRect, clipRect, nullptr, nullptr,
                          SW_INVALIDATE | SW_ERASE | (scrollRect ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}
