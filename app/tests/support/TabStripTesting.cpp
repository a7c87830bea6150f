/*
 * Gives the tab strip tests a started control library, a popup window that stores the ids of the
 * commands it receives, and image lists whose squares differ in shade. The window starts the
 * library itself before it is created, so a test need not do so first.
 */
#include "support/TabStripTesting.h"

#include <afx/CBitmap.h>
#include <afx/CClientDC.h>
#include <ctrlkit/CCtrlkitApp.h>
#include <platform/imagelist.h>
#include <platform/windowtesting.h>

void EnsureCtrlkitStarted()
{
    // The static runs InitInstance on the first call only, and a failed start is not tried again.
    static const bool started = CtrlkitApp().InitInstance() != FALSE;
    (void)started;
}

BOOL RecordingOwner::Make(int width, int height)
{
    EnsureCtrlkitStarted();
    CRect rect(0, 0, width, height);
    if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"owner", WS_POPUP | WS_VISIBLE, rect, nullptr, 0))
        return FALSE;
    platform::testing::PumpUntilIdle();
    return TRUE;
}

BOOL RecordingOwner::OnCommand(WPARAM wParam, LPARAM)
{
    commands.push_back(static_cast<UINT>(LOWORD(wParam)));
    return TRUE;
}

void MakeSquares(CImageList& list, int size, int count)
{
    list.Create(size, size, ILC_COLOR24 | ILC_MASK, count, 1);
    CClientDC screen(nullptr);
    for (int i = 0; i < count; ++i) {
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, size, size);
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, size, size, RGB(0, 0, 40 + 20 * i));
        // The bitmap must leave the device context before the image list reads it.
        dc.SelectObject(old);
        list.Add(&bitmap, RGB(255, 0, 255));
    }
}
