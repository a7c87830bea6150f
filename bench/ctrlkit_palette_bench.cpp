// Opening a palette: from the click on a carrier button to the painted popup of 40 buttons with their
// pictures, through the program's message loop. The target is 50 ms; a teacher picks symbols while
// typing and must not wait for them.

#include "../ctrlkit/tests/support/PaletteSupport.h"

#include <ctrlkit/CCLToolBarCarrier.h>
#include <ctrlkit/CCLToolBarManager.h>
#include <ctrlkit/CCLWndPopup4ToolBar.h>
#include <ctrlkit/CCtrlkitApp.h>

#include <qkernel/QKToolBar.h>
#include <qkernel/QKToolBarSet.h>

#include <afx/CFrameWnd.h>
#include <afx/CWinApp.h>
#include <afx/CWinThread.h>
#include <afx/afxres.h>

#include <platform/messages.h>
#include <platform/system.h>
#include <platform/windowtesting.h>
#include <platform/winuser.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The benchmark builds a frame with a toolbar manager and two toolbars of equal size, then clicks
// their carrier buttons in turn. A click comes back to the frame as a command in the carrier
// range, and the frame hands it to the manager, which opens the popup. Each step checks that the
// popup is visible and full, then closes it with the clock stopped. The toolbar set and the
// picture folder must last until the manager has let go of the set.
constexpr int kButtons = 40;
constexpr int kImage = 16;

// A 24-bit picture of w x h in stripes of `stripe` pixels.
void WriteStrip(const std::filesystem::path& path, int w, int h, int stripe)
{
    WriteBmp(path.wstring(), w, h, [&](int x, int y) {
        // The stripe number shifts red down and blue up by 5. Stripe 39, the last of 40, gives red
        // 60 and blue 235; from stripe 44 on, blue would pass 255 and wrap.
        const int k = x / stripe;
        const int row = h - 1 - y; // the file's rows run bottom up
        return RGB(255 - 5 * k, (x + row) % 2 ? 200 : 90, 40 + 5 * k);
    });
}

class BenchApp : public CWinApp
{
public:
    BenchApp() : CWinApp(L"PaletteBench") {}
};

class Frame : public CFrameWnd
{
public:
    CCLToolBarManager manager;
    int picks = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // The manager sees each message before it is dispatched, and the base class still gets it
        // afterwards.
        manager.OnHidePopup(pMsg);
        return CFrameWnd::PreTranslateMessage(pMsg);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Caught ahead of the message map; TRUE marks the command as handled, so it goes no
        // further.
        if (LOWORD(wParam) == CTRLKIT_ID_PALETTE_PICKED) {
            ++picks;
            return TRUE;
        }
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    void OnSelectToolBar(UINT nID) { manager.OnSelectToolBar(nID); }
    void OnSelectButton(UINT nID) { manager.OnSelectButton(nID); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Frame, CFrameWnd)
    ON_COMMAND_RANGE(CTRLKIT_ID_CARRIER_FIRST, CTRLKIT_ID_CARRIER_LAST, OnSelectToolBar)
    ON_COMMAND_RANGE(CTRLKIT_ID_PALETTE_FIRST, CTRLKIT_ID_PALETTE_LAST, OnSelectButton)
END_MESSAGE_MAP()
// clang-format on

void OpenAPaletteOf40Buttons(benchmark::State& state)
{
    // The library may call this function several times while it settles the number of iterations;
    // the static keeps the start-up to one run.
    static const bool started = CtrlkitApp().InitInstance() != FALSE;
    (void)started;
    BenchApp app;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quiltra-palette-bench-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    // 40 pictures of 16 pixels side by side make a strip of 640 x 16; the icon is a single
    // picture.
    WriteStrip(folder / "strip.bmp", kButtons * kImage, kImage, kImage);
    WriteStrip(folder / "icon.bmp", kImage, kImage, kImage);

    QKToolBarSet set;
    for (int t = 0; t < 2; ++t) {
        QKToolBar bar(L"symbols" + std::to_wstring(t));
        bar.setID(t + 1);
        bar.setGroup(L"Symbols");
        bar.setTitle(L"Symbols");
        for (long look = 0; look < 3; ++look) {
            bar.setStripFile(look, L"strip.bmp");
            bar.setIconFile(look, L"icon.bmp");
        }
        for (int b = 0; b < kButtons; ++b) {
            QKToolBarButton button(L"s" + std::to_wstring(b));
            button.setTip(L"Symbol " + std::to_wstring(b));
            bar.addButton(button);
        }
        set.addToolBar(bar);
    }

    // On the heap because an MFC frame window deletes itself once its window is destroyed;
    // DestroyWindow below is therefore its release.
    auto* frame = new Frame;
    frame->Create(nullptr, L"Palette", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 900, 700));
    app.m_pMainWnd = frame;
    frame->EnableDocking(CBRS_ALIGN_ANY);
    // The picture names set above carry no folder, so it is handed over here, with a closing
    // slash.
    frame->manager.SetQKToolBarSet(frame, frame, TBSTYLE_FLAT, 0x40402824, &set,
                                   (folder.wstring() + L"/").c_str());
    CCLToolBarCarrier* carrier = frame->manager.GetToolBar(0);
    frame->ShowControlBar(carrier, TRUE, FALSE);
    frame->RecalcLayout();
    ::SetActiveWindow(frame->m_hWnd);
    PumpThroughApp();

    // The two toolbars in turn, so that every click fills the palette anew.
    CRect buttons[2];
    // Taken after the layout and the pumping, so that the clicks land on the buttons' final
    // places.
    carrier->GetItemRect(0, &buttons[0]);
    carrier->GetItemRect(1, &buttons[1]);
    CCLWndPopup4ToolBar* popup = frame->manager.GetPopup();
    int which = 0;
    int opened = 0;
    for (auto _ : state) {
        const CPoint at = buttons[which].CenterPoint();
        platform::testing::MouseClick(carrier->m_hWnd, at.x, at.y);
        PumpThroughApp();
        // Counts a step just when the popup is on screen with all 40 buttons, so a click that
        // opened nothing shows up as less than 100 % in the counter.
        if (popup->IsWindowVisible() && popup->GetToolBar().GetCount() == kButtons)
            ++opened;
        state.PauseTiming();
        frame->manager.OnHidePopup(nullptr, nullptr);
        PumpThroughApp();
        which ^= 1;
        state.ResumeTiming();
    }
    state.counters["opened %"] = benchmark::Counter(100.0 * opened / static_cast<double>(state.iterations()));

    // The manager lets go of the set while the frame still lives. The main window pointer is
    // cleared before the frame goes, since MFC posts a quit message when the main window is
    // destroyed.
    frame->manager.ClearQKToolBarSet();
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    platform::testing::PumpUntilIdle();
    // With an error code remove_all does not throw, so a folder that cannot be removed does not
    // stop the run.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(OpenAPaletteOf40Buttons)->Unit(benchmark::kMillisecond);

} // namespace
