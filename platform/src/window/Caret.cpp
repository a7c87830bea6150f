/*
 * Keeps one caret and draws it by XOR, so painting the same rectangle twice restores the pixels
 * beneath. The state in g_caret is shared by the caret functions, the paint hooks and the blink
 * timer, with its drawn flag telling whether the caret is on screen now. Changes to position or
 * visibility therefore erase first, then update the state, and Restart draws and rearms the timer
 * if the caret may show. CreateCaret leaves it hidden until ShowCaret is called.
 */
#include "Caret.h"

#include "Timers.h"
#include "WindowDC.h"

#include "../gdi/GdiSurface.h"

#include <platform/input.h>
#include <platform/system.h>

namespace platform::window {

namespace {

struct CaretState
{
    HWND hwnd = nullptr;
    int width = 0;
    int height = 0;
    bool grey = false;
    POINT pos{};
    int hidden = 1; // CreateCaret makes it hidden; each ShowCaret takes one off
    bool drawn = false;
    // Counts nested paints separately from hidden, so painting does not disturb the balance of
    // ShowCaret and HideCaret.
    int paintHidden = 0;
};

CaretState g_caret;
UINT g_blink = 530;
// Its address identifies the timer; the value is not used.
const int kTimerKey = 0;

// Toggles both the pixels and the drawn flag. Without a window or DC it returns early and the flag
// keeps its value.
void Invert()
{
    Window* w = Lookup(g_caret.hwnd);
    if (!w)
        return;
    HDC dc = CreateWindowDC(w, DcArea::Client, QRegion(), false);
    if (!dc)
        return;
    if (QPainter* p = gdi::PainterOf(dc)) {
        p->save();
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QColor c = g_caret.grey ? QColor(128, 128, 128) : QColor(255, 255, 255);
        p->fillRect(QRect(g_caret.pos.x, g_caret.pos.y, g_caret.width, g_caret.height), c);
        p->restore();
    }
    ReleaseWindowDC(dc);
    g_caret.drawn = !g_caret.drawn;
}

bool ShouldShow()
{
    return g_caret.hwnd && g_caret.hidden == 0 && g_caret.paintHidden == 0;
}

void Erase()
{
    if (g_caret.drawn)
        Invert();
}

void Blink()
{
    if (!Lookup(g_caret.hwnd)) {
        KillSystemTimer(&kTimerKey);
        return;
    }
    // A drawn caret is removed without asking ShouldShow; only drawing needs permission.
    if (g_caret.drawn)
        Invert();
    else if (ShouldShow())
        Invert();
}

// Begins a new blink period with the caret visible, or leaves the timer stopped if it may not
// show.
void Restart()
{
    KillSystemTimer(&kTimerKey);
    if (ShouldShow()) {
        if (!g_caret.drawn)
            Invert();
        SetSystemTimer(&kTimerKey, g_blink, Blink);
    }
}

} // namespace

void HideCaretForPaint(Window* w)
{
    if (g_caret.hwnd != w->handle)
        return;
    // Erasing must come before the window repaints: XOR over changed pixels would leave a mark
    // instead of removing the caret.
    Erase();
    ++g_caret.paintHidden;
}

void ShowCaretAfterPaint(Window* w)
{
    if (g_caret.hwnd != w->handle || g_caret.paintHidden == 0)
        return;
    --g_caret.paintHidden;
    Restart();
}

void CaretWindowDestroyed(Window* w)
{
    if (g_caret.hwnd == w->handle) {
        KillSystemTimer(&kTimerKey);
        // Resets without erasing, as the window is going away.
        g_caret = CaretState{};
    }
}

} // namespace platform::window

using namespace platform::window;

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height)
{
    if (!Lookup(hwnd)) {
        SetLastError(1400);
        return FALSE;
    }
    // Removes the previous caret from the screen while its window, position and size are still
    // known.
    DestroyCaret();
    g_caret.hwnd = hwnd;
    g_caret.width = width > 0 ? width : 1;
    g_caret.height = height > 0 ? height : 16;
    g_caret.grey = bitmap == reinterpret_cast<HBITMAP>(1);
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!g_caret.hwnd)
        return FALSE;
    Erase();
    KillSystemTimer(&kTimerKey);
    g_caret = CaretState{};
    return TRUE;
}

BOOL ShowCaret(HWND hwnd)
{
    if (!g_caret.hwnd || (hwnd && hwnd != g_caret.hwnd))
        return FALSE;
    // Stops at zero, so extra calls are not saved up against a later HideCaret.
    if (g_caret.hidden > 0)
        --g_caret.hidden;
    Restart();
    return TRUE;
}

BOOL HideCaret(HWND hwnd)
{
    if (!g_caret.hwnd || (hwnd && hwnd != g_caret.hwnd))
        return FALSE;
    Erase();
    // Hides add up: two calls on a visible caret need two ShowCaret calls to bring it back.
    ++g_caret.hidden;
    KillSystemTimer(&kTimerKey);
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    if (!g_caret.hwnd)
        return FALSE;
    // An unchanged position returns early and leaves the blink phase alone.
    if (g_caret.pos.x == x && g_caret.pos.y == y)
        return TRUE;
    // Invert uses the stored position, so the old rectangle must be erased before it changes.
    Erase();
    g_caret.pos = {x, y};
    Restart();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = g_caret.pos;
    return g_caret.hwnd ? TRUE : FALSE;
}

UINT GetCaretBlinkTime()
{
    return g_blink;
}

BOOL SetCaretBlinkTime(UINT milliseconds)
{
    // Zero restores the default of 530. A running timer keeps its interval until the next Restart.
    g_blink = milliseconds ? milliseconds : 530;
    return TRUE;
}
