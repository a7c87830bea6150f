#pragma once
// Menus as objects.

#include <afx/CObject.h>
#include <platform/menus.h>

class CMenu : public CObject
{
public:
    HMENU m_hMenu = nullptr;
    static CMenu* FromHandle(HMENU hMenu);
    static CMenu* FromHandlePermanent(HMENU hMenu);
    HMENU GetSafeHmenu() const { return m_hMenu; }
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
};
