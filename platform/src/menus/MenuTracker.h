#pragma once
// The modal menu loop: a menu bar or a pop-up tracked with the mouse and the keys until an item is
// chosen or the menu is dismissed. Pop-ups are top-level windows of their own.

#include "Menu.h"

#include <vector>

namespace platform::menus {

class MenuTracker
{
public:
    MenuTracker(HWND owner, UINT flags);
    ~MenuTracker();
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // Returns the chosen command, 0 when none.
    UINT TrackPopup(HMENU menu, POINT at, const RECT* exclude);
    UINT TrackBar(HMENU bar, int position, bool openPopup);
    void Cancel() { m_done = true; }
    // The menu tracked is a window's system menu: WM_INITMENUPOPUP and WM_MENUSELECT say so.
    void SetSystemMenu(bool system) { m_system = system; }

    static MenuTracker* Active();
    // The level whose pop-up window is `hwnd`, for painting.
    void PaintWindow(HWND hwnd, HDC dc);
    bool ItemRect(HMENU menu, UINT position, RECT* screen) const;

private:
    struct Level
    {
        HMENU menu = nullptr;
        HWND window = nullptr; // null for the menu bar
        int selected = -1;
    };

    void Begin(HMENU first);
    void Loop();
    void End();
    void Handle(MSG& msg);
    void OnKey(UINT vk);
    void OnChar(wchar_t ch);
    void OnMouse(UINT message, POINT screen);
    bool Hit(POINT screen, size_t* level, int* index) const;
    void Select(size_t level, int index, bool byMouse);
    void Move(size_t level, int step);
    void Open(size_t level, bool selectFirst);
    void CloseAbove(size_t level);
    void Execute(size_t level, bool selectFirst);
    void Choose(const MenuItem& item);
    void Redraw(const Level& level);
    RECT BarItemOnScreen(int index) const;
    Menu* MenuOf(const Level& level) const { return LookupMenu(level.menu); }

    HWND m_owner;
    UINT m_flags;
    bool m_notify;
    bool m_bar = false;
    bool m_done = false;
    bool m_scripted = false;
    UINT m_chosen = 0;
    bool m_system = false;
    std::vector<Level> m_levels;
    MenuTracker* m_previous;
};

} // namespace platform::menus
