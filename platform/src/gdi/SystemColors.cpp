// System colours and their shared brushes: the classic Windows standard scheme.

#include "GdiBrush.h"

#include "../window/ThreadBroadcast.h"

#include <platform/messages.h>
#include <platform/sysmetrics.h>

#include <array>
#include <mutex>

using namespace platform::gdi;

namespace {

constexpr int kColorCount = COLOR_MENUBAR + 1;

struct SystemColors
{
    std::array<COLORREF, kColorCount> colors{};
    std::array<GdiBrush*, kColorCount> brushes{};
};

SystemColors& Colors()
{
    static SystemColors* table = [] {
        auto* t = new SystemColors;
        const COLORREF scheme[kColorCount] = {
            RGB(192, 192, 192), // COLOR_SCROLLBAR
            RGB(0, 128, 128),   // COLOR_BACKGROUND
            RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
            RGB(128, 128, 128), // COLOR_INACTIVECAPTION
            RGB(192, 192, 192), // COLOR_MENU
            RGB(255, 255, 255), // COLOR_WINDOW
            RGB(0, 0, 0),       // COLOR_WINDOWFRAME
            RGB(0, 0, 0),       // COLOR_MENUTEXT
            RGB(0, 0, 0),       // COLOR_WINDOWTEXT
            RGB(255, 255, 255), // COLOR_CAPTIONTEXT
            RGB(192, 192, 192), // COLOR_ACTIVEBORDER
            RGB(192, 192, 192), // COLOR_INACTIVEBORDER
            RGB(128, 128, 128), // COLOR_APPWORKSPACE
            RGB(0, 0, 128),     // COLOR_HIGHLIGHT
            RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
            RGB(192, 192, 192), // COLOR_BTNFACE
            RGB(128, 128, 128), // COLOR_BTNSHADOW
            RGB(128, 128, 128), // COLOR_GRAYTEXT
            RGB(0, 0, 0),       // COLOR_BTNTEXT
            RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
            RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
            RGB(0, 0, 0),       // COLOR_3DDKSHADOW
            RGB(223, 223, 223), // COLOR_3DLIGHT
            RGB(0, 0, 0),       // COLOR_INFOTEXT
            RGB(255, 255, 225), // COLOR_INFOBK
            RGB(181, 181, 181), // 25, unused
            RGB(0, 0, 255),     // COLOR_HOTLIGHT
            RGB(16, 132, 208),  // COLOR_GRADIENTACTIVECAPTION
            RGB(181, 181, 181), // COLOR_GRADIENTINACTIVECAPTION
            RGB(0, 0, 128),     // COLOR_MENUHILIGHT
            RGB(192, 192, 192), // COLOR_MENUBAR
        };
        for (int i = 0; i < kColorCount; ++i) {
            t->colors[i] = scheme[i];
            auto* brush = new GdiBrush;
            brush->color = scheme[i];
            brush->sysColorIndex = i;
            brush->MarkStock();
            RegisterObject(brush);
            t->brushes[i] = brush;
        }
        return t;
    }();
    return *table;
}

std::mutex& ColorsMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

DWORD GetSysColor(int index)
{
    if (index < 0 || index >= kColorCount)
        return 0;
    std::lock_guard lock(ColorsMutex());
    return Colors().colors[index];
}

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kColorCount)
        return nullptr;
    std::lock_guard lock(ColorsMutex());
    return HandleOf<HBRUSH>(Colors().brushes[index]);
}

BOOL SetSysColors(int count, const INT* indices, const COLORREF* colors)
{
    if (count < 0 || (count > 0 && (!indices || !colors)))
        return FALSE;
    bool changed = false;
    {
        std::lock_guard lock(ColorsMutex());
        SystemColors& table = Colors();
        for (int i = 0; i < count; ++i) {
            if (indices[i] < 0 || indices[i] >= kColorCount)
                continue;
            table.colors[indices[i]] = colors[i] & 0xFFFFFF;
            table.brushes[indices[i]]->color = colors[i] & 0xFFFFFF;
            changed = true;
        }
    }
    // As the system does: the windows learn of the new colours once the table and the brushes hold
    // them (outside the lock: their answers read the colours), then repaint.
    if (changed) {
        platform::window::SendToThreadTopLevels(WM_SYSCOLORCHANGE, 0, 0);
        platform::window::RepaintThreadTopLevels();
    }
    return TRUE;
}
