/*
 * Keeps the cursor objects behind HCURSOR handles and shows the current one on a top-level
 * window's surface. Standard shapes and picture cursors go into one map that owns them, and
 * QtCursorOf turns an entry into a QCursor. SetCursor and ShowCursor change the current handle and
 * the show count, then call ApplyCursor, which combines both for the window last given to
 * SetCursorWindow. Until that window has a surface with a Qt window, changes are only remembered.
 */
#include "Cursors.h"

#include "TopLevelSurface.h"
#include "Window.h"

#include <platform/input.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>

#include <map>
#include <memory>

namespace platform::window {

namespace {

struct Cursor
{
    // Qt::BitmapCursor marks a cursor drawn from image and hotSpot; with other shapes those two
    // fields are not read.
    Qt::CursorShape shape = Qt::ArrowCursor;
    QImage image;
    QPoint hotSpot;
    // Set for standard cursors, which DestroyCursor refuses to delete.
    bool shared = false;
};

std::map<HCURSOR, std::unique_ptr<Cursor>>& cursors()
{
    static std::map<HCURSOR, std::unique_ptr<Cursor>> m;
    return m;
}

CursorLoader g_loader = nullptr;
HCURSOR g_current = nullptr;
int g_showCount = 0;
HWND g_cursorWindow = nullptr;

HCURSOR Add(std::unique_ptr<Cursor> c)
{
    // The object's address serves as its handle, so it must be read before the move empties the
    // pointer.
    HCURSOR h = reinterpret_cast<HCURSOR>(c.get());
    cursors()[h] = std::move(c);
    return h;
}

HCURSOR Standard(WORD id)
{
    // Remembers the handle per id, so loading the same standard cursor twice yields the same
    // HCURSOR. Unknown ids return null and leave no entry.
    static std::map<WORD, HCURSOR> made;
    auto it = made.find(id);
    if (it != made.end())
        return it->second;
    Qt::CursorShape shape;
    switch (id) {
    case 32512:
        shape = Qt::ArrowCursor;
        break;
    case 32513:
        shape = Qt::IBeamCursor;
        break;
    case 32514:
        shape = Qt::WaitCursor;
        break;
    case 32515:
        shape = Qt::CrossCursor;
        break;
    case 32516:
        shape = Qt::UpArrowCursor;
        break;
    case 32640:
    case 32646:
        shape = Qt::SizeAllCursor;
        break;
    case 32641:
        shape = Qt::ArrowCursor;
        break;
    case 32642:
        shape = Qt::SizeFDiagCursor;
        break;
    case 32643:
        shape = Qt::SizeBDiagCursor;
        break;
    case 32644:
        shape = Qt::SizeHorCursor;
        break;
    case 32645:
        shape = Qt::SizeVerCursor;
        break;
    case 32648:
        shape = Qt::ForbiddenCursor;
        break;
    case 32649:
        shape = Qt::PointingHandCursor;
        break;
    case 32650:
        shape = Qt::BusyCursor;
        break;
    case 32651:
        shape = Qt::WhatsThisCursor;
        break;
    default:
        return nullptr;
    }
    auto c = std::make_unique<Cursor>();
    c->shape = shape;
    c->shared = true;
    HCURSOR h = Add(std::move(c));
    made[id] = h;
    return h;
}

} // namespace

HCURSOR CreateCursorFromImage(const QImage& image, QPoint hotSpot)
{
    auto c = std::make_unique<Cursor>();
    c->shape = Qt::BitmapCursor;
    c->image = image;
    c->hotSpot = hotSpot;
    return Add(std::move(c));
}

void SetCursorLoader(CursorLoader loader)
{
    g_loader = loader;
}

// Leaves *out untouched when it returns false.
bool QtCursorOf(HCURSOR cursor, QCursor* out)
{
    auto it = cursors().find(cursor);
    if (it == cursors().end())
        return false;
    const Cursor& c = *it->second;
    if (c.shape == Qt::BitmapCursor)
        *out = QCursor(QPixmap::fromImage(c.image), c.hotSpot.x(), c.hotSpot.y());
    else
        *out = QCursor(c.shape);
    return true;
}

void SetCursorWindow(HWND topLevel)
{
    g_cursorWindow = topLevel;
}

void ApplyCursor()
{
    Window* w = Lookup(g_cursorWindow);
    if (!w || !w->surface || !w->surface->QtWindow())
        return;
    // Blank is the starting point, and it stays when the show count is negative.
    QCursor q(Qt::BlankCursor);
    // A handle missing from the map, such as one already destroyed, is shown as an arrow.
    if (g_showCount >= 0 && g_current && !QtCursorOf(g_current, &q))
        q = QCursor(Qt::ArrowCursor);
    if (g_showCount >= 0 && !g_current)
        q = QCursor(Qt::BlankCursor);
    w->surface->SetCursor(q);
}

} // namespace platform::window

using namespace platform::window;

HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name)
{
    // Without an instance, a name that is really a small integer is a standard cursor id;
    // everything else goes to the registered loader.
    if (!instance && IS_INTRESOURCE(name)) {
        HCURSOR h = Standard(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
        if (!h)
            SetLastError(1814); // ERROR_RESOURCE_NAME_NOT_FOUND
        return h;
    }
    if (g_loader)
        return g_loader(instance, name);
    SetLastError(1814);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = g_current;
    if (cursor == old)
        return old;
    g_current = cursor;
    ApplyCursor();
    return old;
}

HCURSOR GetCursor()
{
    return g_current;
}

int ShowCursor(BOOL show)
{
    // Calls nest: from 0, two hides give -2, and two shows are needed before the cursor reappears.
    g_showCount += show ? 1 : -1;
    ApplyCursor();
    return g_showCount;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    auto it = cursors().find(cursor);
    // Standard keeps handing out its remembered handles, so deleting a shared cursor would leave
    // those dangling.
    if (it == cursors().end() || it->second->shared)
        return FALSE;
    // Must not keep naming an object that is about to be freed.
    if (g_current == cursor)
        g_current = nullptr;
    cursors().erase(it);
    return TRUE;
}

HCURSOR CopyCursor(HCURSOR cursor)
{
    auto it = cursors().find(cursor);
    if (it == cursors().end())
        return nullptr;
    auto c = std::make_unique<Cursor>(*it->second);
    // A copy belongs to the caller, so even a copy of a standard cursor can be destroyed.
    c->shared = false;
    return Add(std::move(c));
}

namespace {
bool g_clipped = false;
RECT g_clip{};
} // namespace

BOOL ClipCursor(const RECT* rect)
{
    // Null drops the stored rectangle, after which GetClipCursor reports the whole virtual screen.
    g_clipped = rect != nullptr;
    if (rect)
        g_clip = *rect;
    return TRUE;
}

BOOL GetClipCursor(RECT* rect)
{
    if (!rect)
        return FALSE;
    if (g_clipped) {
        *rect = g_clip;
    } else {
        rect->left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        rect->top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        // The origin can be negative: left -1920 with width 3840 gives right 1920.
        rect->right = rect->left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
        rect->bottom = rect->top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    }
    return TRUE;
}
