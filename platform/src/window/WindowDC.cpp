/*
 * Hands out device contexts that draw straight into the image of a top-level surface, clipped to
 * what a window shows, and flushes the reachable pixels when the DC is released. GetDC and
 * GetWindowDC go through GetDCEx, which turns its flags into a clip limit; the new DC is then
 * recorded in a map so that its release can find the window and bounds again. A null or desktop
 * handle takes another path: a composed screen image, kept in its own list and copied back on
 * release. ReleaseDC tries that list first and the map second.
 */
#include "WindowDC.h"

#include "Internal.h"
#include "TopLevelSurface.h"

#include "../gdi/GdiRegion.h"
#include "../gdi/GdiSurface.h"

#include <platform/paint.h>
#include <platform/system.h>

#include <QPainter>

#include <unordered_map>

namespace platform::window {

namespace {

// Keeps the handle and not a Window pointer, because the window may be destroyed while its DC is
// still out; Lookup at release time settles that.
struct DcRecord
{
    HWND hwnd;
    QRect bounds; // surface coordinates touched at most
};

std::unordered_map<HDC, DcRecord>& dcs()
{
    static std::unordered_map<HDC, DcRecord> m;
    return m;
}

} // namespace

// Works in surface coordinates from the window's own rectangle, cutting it down on the way up the
// parent chain. The result is empty for a null, desktop or hidden window and for one whose
// top-level window has no surface.
QRegion VisibleRegion(Window* w, bool client, bool clipChildren, bool clipSiblings)
{
    if (!w || w->IsDesktop() || !w->IsReallyVisible() || !w->TopLevel()->surface)
        return {};
    QRegion rgn(client ? QRect(w->ClientOriginOnSurface(), QSize(w->ClientWidth(), w->ClientHeight()))
                       : QRect(w->WindowOriginOnSurface(), QSize(w->Width(), w->Height())));
    for (Window* c = w; !c->IsTopLevel(); c = c->parent) {
        Window* p = c->parent;
        // A child spanning x 80 to 180 in a parent whose client is 100 wide keeps only 80 to 100.
        rgn &= QRect(p->ClientOriginOnSurface(), QSize(p->ClientWidth(), p->ClientHeight()));
        // The caller decides about siblings for the window itself; its ancestors go by their own
        // style.
        bool clip = c == w ? clipSiblings : (c->style & WS_CLIPSIBLINGS) != 0;
        if (clip)
            for (Window* s : p->children) {
                // The list runs from front to back, so only siblings before `c` can cover it.
                if (s == c)
                    break;
                if (s->IsVisible())
                    rgn -= QRect(s->WindowOriginOnSurface(), QSize(s->Width(), s->Height()));
            }
        if (rgn.isEmpty())
            return rgn;
    }
    Window* top = w->TopLevel();
    rgn &= QRect(0, 0, top->Width(), top->Height());
    if (clipChildren)
        for (Window* c : w->children)
            if (c->IsVisible())
                rgn -= QRect(c->WindowOriginOnSurface(), QSize(c->Width(), c->Height()));
    return rgn;
}

HDC CreateWindowDCWithStyles(Window* w, DcArea area, const QRegion& limit, bool clipChildren,
                             bool clipSiblings)
{
    Window* top = w->TopLevel();
    if (!top->surface)
        return nullptr;
    bool client = area == DcArea::Client;
    QRegion clip = VisibleRegion(w, client, clipChildren, clipSiblings);
    if (area == DcArea::NonClient)
        clip -= QRect(w->ClientOriginOnSurface(), QSize(w->ClientWidth(), w->ClientHeight()));
    // An empty limit means no limit at all. A caller that wants nothing painted must pass a
    // non-empty rectangle outside the surface.
    if (!limit.isEmpty())
        clip &= limit;
    QPoint origin = client ? w->ClientOriginOnSurface() : w->WindowOriginOnSurface();
    HDC dc = gdi::CreateSurfaceDC(top->surface->Image(), origin, clip);
    // The bounds of the clip are the furthest the DC can draw, so the release can flush them
    // without tracking single drawing calls.
    if (dc)
        dcs()[dc] = {w->handle, clip.boundingRect()};
    return dc;
}

HDC CreateWindowDC(Window* w, DcArea area, const QRegion& limit, bool clipChildren)
{
    return CreateWindowDCWithStyles(w, area, limit, clipChildren || (w->style & WS_CLIPCHILDREN),
                                    (w->style & WS_CLIPSIBLINGS) != 0);
}

void ReleaseWindowDC(HDC hdc)
{
    auto it = dcs().find(hdc);
    if (it == dcs().end())
        return;
    // Copied out first, since the erase invalidates the iterator. If the window has gone, the DC
    // is still freed and there is just nothing to flush.
    DcRecord rec = it->second;
    dcs().erase(it);
    gdi::ReleaseSurfaceDC(hdc);
    if (Window* w = Lookup(rec.hwnd))
        if (auto* s = w->TopLevel()->surface.get())
            s->Flush(rec.bounds);
}

Window* WindowOfDC(HDC hdc)
{
    auto it = dcs().find(hdc);
    return it == dcs().end() ? nullptr : Lookup(it->second.hwnd);
}

// ---- The screen ----------------------------------------------------------------------------------------
//
// The screen DC paints on an image of the screen made from the visible top-level surfaces; releasing it
// puts back into each surface the part of the screen that window shows. Drawing an inverted rectangle
// twice thus leaves every window as it was.

namespace {

// The DC is made on the address of `image`, so the record lives on the heap and stays put while
// the list of pointers grows.
struct ScreenDC
{
    QImage image;
    HDC dc = nullptr;
};

std::vector<ScreenDC*>& screens()
{
    static std::vector<ScreenDC*> s;
    return s;
}

// Top-level windows from the bottom of the z-order up, with the part of the screen each shows.
std::vector<std::pair<Window*, QRegion>> ScreenParts()
{
    std::vector<std::pair<Window*, QRegion>> parts;
    QRegion covered;
    // Runs from front to back, each window losing what those before it cover: with 0 to 100 in
    // front, one at 50 to 200 on the same rows keeps 100 to 200.
    for (Window* t : Desktop()->children) {
        if (!t->IsVisible() || !t->surface)
            continue;
        QRegion r(ToQRect(t->windowRect));
        r -= covered;
        covered |= QRegion(ToQRect(t->windowRect));
        parts.emplace_back(t, r);
    }
    std::reverse(parts.begin(), parts.end());
    return parts;
}

HDC CreateScreenDC()
{
    Window* d = Desktop();
    auto* s = new ScreenDC;
    s->image = QImage(d->Width(), d->Height(), QImage::Format_RGB32);
    s->image.fill(Qt::black);
    {
        // The inner scope ends this painter before a DC is made on the same image.
        QPainter p(&s->image);
        for (auto& [t, shown] : ScreenParts()) {
            p.setClipRegion(shown);
            p.drawImage(t->windowRect.left, t->windowRect.top, *t->surface->Image());
        }
    }
    s->dc = gdi::CreateSurfaceDC(&s->image, QPoint(0, 0), QRegion(0, 0, d->Width(), d->Height()));
    if (!s->dc) {
        delete s;
        return nullptr;
    }
    screens().push_back(s);
    return s->dc;
}

bool ReleaseScreenDC(HDC hdc)
{
    auto& list = screens();
    auto it = std::find_if(list.begin(), list.end(), [hdc](ScreenDC* s) { return s->dc == hdc; });
    if (it == list.end())
        return false;
    ScreenDC* s = *it;
    list.erase(it);
    gdi::ReleaseSurfaceDC(hdc);
    for (auto& [t, shown] : ScreenParts()) {
        QImage* img = t->surface->Image();
        QPainter p(img);
        // From screen to surface coordinates: for a window whose left edge is 30, screen x 50
        // becomes 20.
        QRegion local = shown.translated(-t->windowRect.left, -t->windowRect.top);
        p.setClipRegion(local);
        p.drawImage(-t->windowRect.left, -t->windowRect.top, s->image);
        // Painting on the surface image has to be finished before the flush shows it.
        p.end();
        t->surface->Flush(local.boundingRect());
    }
    delete s;
    return true;
}

} // namespace

} // namespace platform::window

using namespace platform::window;

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags)
{
    if (!hwnd)
        return CreateScreenDC();
    Window* w = Lookup(hwnd);
    if (!w) {
        SetLastError(1400);
        return nullptr;
    }
    if (w->IsDesktop())
        return CreateScreenDC();
    QRegion limit;
    if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)))
        if (auto* r = platform::gdi::Lookup<platform::gdi::GdiRegion>(clip)) {
            // The region is taken relative to the same origin the DC will have, then moved to
            // surface coordinates.
            QPoint origin = (flags & DCX_WINDOW) ? w->WindowOriginOnSurface() : w->ClientOriginOnSurface();
            QRegion given = r->region.translated(origin);
            if (flags & DCX_INTERSECTRGN) {
                limit = given;
                // An empty limit would lift the clipping, so a pixel outside the surface stands in
                // for "nothing".
                if (limit.isEmpty())
                    return CreateWindowDCWithStyles(w, DcArea::Client, QRegion(QRect(-1, -1, 1, 1)), false,
                                                    false);
            } else {
                QRegion all = VisibleRegion(w, !(flags & DCX_WINDOW), false, false);
                limit = all - given;
            }
        }
    bool children = (flags & DCX_CLIPCHILDREN) || (w->style & WS_CLIPCHILDREN);
    bool siblings = (flags & DCX_CLIPSIBLINGS) || (w->style & WS_CLIPSIBLINGS);
    // DCX_PARENTCLIP wins over both the flag and the window's style, so drawing may run over the
    // children.
    if (flags & DCX_PARENTCLIP)
        children = false;
    return CreateWindowDCWithStyles(w, (flags & DCX_WINDOW) ? DcArea::Window : DcArea::Client, limit,
                                    children, siblings);
}

HDC GetDC(HWND hwnd)
{
    return GetDCEx(hwnd, nullptr, 0);
}

HDC GetWindowDC(HWND hwnd)
{
    return GetDCEx(hwnd, nullptr, DCX_WINDOW);
}

// The window argument is ignored; the DC alone tells what to release.
int ReleaseDC(HWND, HDC hdc)
{
    if (ReleaseScreenDC(hdc))
        return 1;
    if (!WindowOfDC(hdc)) {
        // The window may be gone already; the DC is still ours to free.
        ReleaseWindowDC(hdc);
        return 0;
    }
    ReleaseWindowDC(hdc);
    return 1;
}

// Null for a screen DC as well, since those are not in the map.
HWND WindowFromDC(HDC hdc)
{
    Window* w = WindowOfDC(hdc);
    return w ? w->handle : nullptr;
}
