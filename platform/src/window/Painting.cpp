/*
 * Tracks what each window still has to repaint and turns it into paint messages. The invalidate
 * and validate calls all reach Redraw, which edits a window's update region and its erase, frame
 * and internal-paint flags, then spreads the change to children and overlapped siblings.
 * FindWindowToPaint picks a window with such work left, while UpdateNow and EraseNow send the
 * messages at once. BeginPaint takes over the pending state and clears it; EndPaint must follow to
 * release the DC and bring the caret back. A sent message can destroy windows, so handles are
 * looked up again before a window is used further.
 */
#include "Painting.h"

#include "Caret.h"
#include "Dispatch.h"
#include "Internal.h"
#include "WindowDC.h"

#include "../gdi/GdiRegion.h"

#include <platform/gdiregion.h>
#include <platform/paint.h>
#include <platform/system.h>

namespace platform::window {

namespace {

// Set while invalidation spreads from a window to others, so it does not spread back.
constexpr UINT kNoSiblings = 0x80000000u;

// A clip that admits nothing, for paints of windows whose update region is empty.
QRegion Nothing()
{
    // One pixel left of and above the origin keeps the region non-empty. A default QRegion would
    // not do, since RedrawBar in ScrollBars.cpp passes one to CreateWindowDC when it wants no
    // limit.
    return QRegion(QRect(-16, -16, 1, 1));
}

// Depth first, the window before its children. A hidden window ends the search for its whole
// subtree, but one of another thread is only passed over, as its children may belong to this
// thread.
Window* SearchPaint(Window* w, DWORD thread)
{
    if (!w->IsVisible())
        return nullptr;
    if (w->threadId == thread && NeedsPaint(w))
        return w;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Window* found = SearchPaint(*it, thread))
            return found;
    return nullptr;
}

QRegion* RegionOf(HRGN hrgn)
{
    auto* r = gdi::Lookup<gdi::GdiRegion>(hrgn);
    return r ? &r->region : nullptr;
}

} // namespace

// A frame or internal paint counts even with an empty update region. BeginPaint clears all three
// conditions; a WM_PAINT handler that never calls it leaves the window due for painting again.
bool NeedsPaint(const Window* w)
{
    return !w->update.isEmpty() || w->internalPaint || w->framePending;
}

Window* FindWindowToPaint(DWORD threadId, HWND filter)
{
    // A filter of -1 is treated like no filter. A real one needs IsReallyVisible, because
    // SearchPaint starts at that window and never looks at its ancestors.
    if (filter && filter != reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) {
        Window* f = Lookup(filter);
        if (!f || !f->IsReallyVisible())
            return nullptr;
        return SearchPaint(f, threadId);
    }
    for (auto it = Desktop()->children.rbegin(); it != Desktop()->children.rend(); ++it)
        if (Window* found = SearchPaint(*it, threadId))
            return found;
    return nullptr;
}

void Redraw(Window* w, const QRegion* region, UINT flags)
{
    if (!w)
        return;
    if (w->IsDesktop()) {
        std::vector<HWND> tops;
        for (Window* t : w->children)
            tops.push_back(t->handle);
        // The desktop holds no update state here: the region is dropped and each top-level window
        // is redrawn whole. Handles are collected first because RDW_UPDATENOW can run handlers
        // that change the child list; Redraw ignores a null window.
        for (HWND h : tops)
            Redraw(Lookup(h), nullptr, flags | RDW_ALLCHILDREN | kNoSiblings);
        return;
    }
    QRect clientRect(0, 0, w->ClientWidth(), w->ClientHeight());
    QRegion rgn = region ? (*region & clientRect) : QRegion(clientRect);
    if (flags & RDW_INVALIDATE) {
        if (!rgn.isEmpty()) {
            w->update |= rgn;
            if (flags & RDW_ERASE)
                w->erasePending = true;
        }
        if (flags & RDW_FRAME)
            w->framePending = true;
    } else if (flags & RDW_VALIDATE) {
        w->update -= rgn;
        // Partial validation keeps the erase pending for what is left, unless RDW_NOERASE drops
        // it.
        if (w->update.isEmpty() || (flags & RDW_NOERASE))
            w->erasePending = false;
        if (flags & RDW_NOFRAME)
            w->framePending = false;
        if (flags & RDW_NOINTERNALPAINT)
            w->internalPaint = false;
    }
    if (flags & RDW_INTERNALPAINT)
        w->internalPaint = true;
    bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
    // The region in the parent's client coordinates, for children and siblings.
    if ((flags & (RDW_INVALIDATE | RDW_VALIDATE)) && children) {
        for (Window* c : w->children) {
            if (!c->IsVisible())
                continue;
            QRegion part = rgn & ToQRect(c->windowRect);
            if (part.isEmpty())
                continue;
            // The frame flags are decided anew for each child below. The immediate flags are
            // removed because UpdateNow or EraseNow at the end walks the children itself, once all
            // of them are marked.
            UINT childFlags =
                (flags & ~(RDW_FRAME | RDW_NOFRAME | RDW_UPDATENOW | RDW_ERASENOW)) | kNoSiblings;
            // With a child window at (10,10)-(60,60) and its client at (12,12)-(58,58), the area
            // (0,0)-(20,20) leaves the part (10,10)-(20,20). That reaches outside the client, so
            // the frame is due too; in the child's coordinates it starts at (-2,-2), and the
            // recursive call clips it to (0,0)-(8,8).
            bool touchesFrame = !(part - QRegion(ToQRect(c->clientRect))).isEmpty();
            if (touchesFrame)
                childFlags |= (flags & RDW_INVALIDATE) ? RDW_FRAME : 0;
            QRegion local = part.translated(-c->clientRect.left, -c->clientRect.top);
            Redraw(c, &local, childFlags);
        }
    }
    if ((flags & RDW_INVALIDATE) && !(flags & kNoSiblings) && !(w->style & WS_CLIPSIBLINGS) && w->parent &&
        !w->IsTopLevel()) {
        // Without sibling clipping this window paints over the siblings above it; they paint again.
        QRegion inParent = rgn.translated(w->clientRect.left, w->clientRect.top);
        if (flags & RDW_FRAME)
            inParent |= ToQRect(w->windowRect);
        // The list runs from the top of the z-order down, so the siblings before this window are
        // the ones above it.
        for (Window* s : w->parent->children) {
            if (s == w)
                break;
            if (!s->IsVisible())
                continue;
            QRegion part = inParent & ToQRect(s->windowRect);
            if (part.isEmpty())
                continue;
            QRegion local = part.translated(-s->clientRect.left, -s->clientRect.top);
            UINT sf = (flags & (RDW_ERASE | RDW_INVALIDATE)) | RDW_ALLCHILDREN | kNoSiblings;
            if (!(part - QRegion(ToQRect(s->clientRect))).isEmpty())
                sf |= RDW_FRAME;
            Redraw(s, &local, sf);
        }
    }
    // Only this window and its descendants are painted at once; siblings marked above wait for
    // their own WM_PAINT.
    if (flags & RDW_UPDATENOW)
        UpdateNow(w, true);
    else if (flags & RDW_ERASENOW)
        EraseNow(w, true);
}

void Expose(Window* parent, const QRegion& area)
{
    Redraw(parent, &area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | kNoSiblings);
}

void UpdateNow(Window* w, bool children)
{
    if (!w || !w->IsReallyVisible())
        return;
    HWND h = w->handle;
    if (NeedsPaint(w)) {
        SendTo(w, WM_PAINT, 0, 0);
        if (!(w = Lookup(h)))
            return;
    }
    if (!children)
        return;
    // Painting one child may destroy another, so the walk goes over copied handles, bottom of the
    // z-order first.
    std::vector<HWND> list;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        list.push_back((*it)->handle);
    for (HWND c : list)
        UpdateNow(Lookup(c), true);
}

void EraseNow(Window* w, bool children)
{
    if (!w || !w->IsReallyVisible())
        return;
    HWND h = w->handle;
    if (w->framePending) {
        // Cleared before sending, so that a frame invalidated by the handler stays pending. The
        // same order holds for erasePending below. The update region is left alone, so WM_PAINT
        // still follows.
        w->framePending = false;
        SendTo(w, WM_NCPAINT, 1, 0);
        if (!(w = Lookup(h)))
            return;
    }
    if (w->erasePending && !w->update.isEmpty()) {
        w->erasePending = false;
        HDC dc = CreateWindowDC(w, DcArea::Client, w->update.translated(w->ClientOriginOnSurface()), false);
        if (dc) {
            SendTo(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseWindowDC(dc);
        }
        if (!(w = Lookup(h)))
            return;
    }
    if (!children)
        return;
    std::vector<HWND> list;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        list.push_back((*it)->handle);
    for (HWND c : list)
        EraseNow(Lookup(c), true);
}

} // namespace platform::window

using namespace platform::window;

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop() || !paint) {
        SetLastError(1400);
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    HideCaretForPaint(w);
    if (w->framePending) {
        w->framePending = false;
        SendTo(w, WM_NCPAINT, 1, 0);
        if (!(w = Lookup(hwnd)))
            return nullptr;
    }
    // The state is taken and reset before WM_ERASEBKGND goes out; whatever the handler invalidates
    // then counts towards the next paint instead of being lost.
    QRegion rgn = w->update;
    bool erase = w->erasePending;
    w->update = QRegion();
    w->erasePending = false;
    w->internalPaint = false;
    w->inPaint = true;
    QRegion limit = rgn.isEmpty() ? Nothing() : rgn.translated(w->ClientOriginOnSurface());
    HDC dc = CreateWindowDC(w, DcArea::Client, limit, false);
    paint->hdc = dc;
    paint->rcPaint = ToRect(rgn.boundingRect() & QRect(0, 0, w->ClientWidth(), w->ClientHeight()));
    paint->fErase = FALSE;
    if (erase && dc) {
        LRESULT erased = SendTo(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        // TRUE tells the caller that the background is still its job: the handler returned zero,
        // or there was no DC to erase with.
        paint->fErase = erased ? FALSE : TRUE;
    } else if (erase) {
        paint->fErase = TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    // Released before the lookup, so the DC is freed even if the window was destroyed while
    // painting.
    if (paint && paint->hdc)
        ReleaseWindowDC(paint->hdc);
    Window* w = Lookup(hwnd);
    if (!w)
        return FALSE;
    w->inPaint = false;
    ShowCaretAfterPaint(w);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    Window* w = LookupOrDesktop(hwnd);
    if (!w) {
        SetLastError(1400);
        return FALSE;
    }
    // A region wins over a rectangle, and with neither the whole client area is meant.
    if (region) {
        QRegion* r = RegionOf(region);
        if (!r)
            return FALSE;
        QRegion copy = *r;
        Redraw(w, &copy, flags);
    } else if (rect) {
        QRegion r(ToQRect(*rect));
        Redraw(w, &r, flags);
    } else {
        Redraw(w, nullptr, flags);
    }
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    // Without a window the rectangle is ignored, and frames are redrawn as well.
    if (!hwnd)
        return RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | (erase ? RDW_ERASE : 0));
    if (!IsWindow(hwnd)) {
        SetLastError(1400);
        return FALSE;
    }
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    if (!IsWindow(hwnd)) {
        SetLastError(1400);
        return FALSE;
    }
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRgn(HWND hwnd, HRGN region)
{
    return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop()) {
        SetLastError(1400);
        return FALSE;
    }
    // Measured before EraseNow, whose handler may change the update region or destroy the window.
    QRect box = w->update.boundingRect() & QRect(0, 0, w->ClientWidth(), w->ClientHeight());
    if (rect)
        *rect = ToRect(box);
    if (erase && w->erasePending && !box.isEmpty())
        EraseNow(w, false);
    return box.isEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    Window* w = Lookup(hwnd);
    QRegion* r = RegionOf(region);
    if (!w || w->IsDesktop() || !r)
        return ERROR;
    *r = w->update;
    if (erase && w->erasePending && !w->update.isEmpty())
        EraseNow(w, false);
    return platform::gdi::RegionKind(*r);
}

BOOL UpdateWindow(HWND hwnd)
{
    Window* w = Lookup(hwnd);
    if (!w || w->IsDesktop()) {
        SetLastError(1400);
        return FALSE;
    }
    UpdateNow(w, true);
    return TRUE;
}
