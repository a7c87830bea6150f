// The bars' arrangement kept in the profile from one run to the next, and the prompts the bars show in
// the frame's message bar while the mouse points at their items.

#include "afxbars_fixture.h"

#include <afx/afxres.h>
#include <platform/sysmetrics.h>

using platform::testing::MouseMove;
using platform::testing::PumpFor;
using platform::testing::PumpUntilIdle;

namespace {

// The ids carry a bar's identity from one run to the next. SectionOf looks for them in the saved
// sections, and each run has to make its bars under the same ids for its saved place to find them
// again.
constexpr UINT kTop1 = 0xE880, kTop2 = 0xE881, kLeft = 0xE882, kFloat = 0xE883, kHidden = 0xE884;

// One test plays two runs of a program: it arranges bars and saves, closes the frame, then makes a
// new frame with new bars and loads. Only the profile links the two halves, so whatever the second
// half finds in place must have come from there or from MakeBars.
class BarStateTest : public BarsTest
{
protected:
    // Every bar of the arrangement, all on top in one row each, as a program makes them at start.
    void MakeBars(bool withTop2 = true)
    {
        // On the second call this lets go of the bar objects of the closed frame, so that the list
        // holds just the bars of the new one.
        m_bars.clear();
        for (UINT nID : {kTop1, kTop2, kLeft, kFloat, kHidden}) {
            if (nID == kTop2 && !withTop2)
                continue;
            // The first size is the bar's when it lies in a row, the second when it stands at a
            // side: 90 x 20 on top, 20 x 90 on the left.
            ColourBar* pBar = AddBar({90, 20}, {20, 90}, nID);
            m_frame->DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
        }
    }
    CControlBar* Bar(UINT nID) { return m_frame->GetControlBar(nID); }
    // Searches the saved sections for the bar's id, so that tests needn't know in which order the
    // bars were written. Without a saved summary the count reads as 0 and the result is -1, as it
    // is for an id that isn't found.
    int SectionOf(UINT nID)
    {
        int n = static_cast<int>(m_app->GetProfileInt(L"Layout-Summary", L"Bars", 0));
        for (int i = 0; i < n; ++i)
            if (m_app->GetProfileInt((L"Layout-Bar" + std::to_wstring(i)).c_str(), L"BarID", 0) == nID)
                return i;
        return -1;
    }
    // The first run: two bars in the top row, one on the left, one floating, one hidden at the bottom.
    void ArrangeAndSave(CPoint floatAt)
    {
        MakeBars();
        CRect first;
        Bar(kTop1)->GetWindowRect(&first);
        // A rectangle in screen coordinates that starts at the right edge of the first bar.
        // Docking with it puts the second bar in the same row; docking without it, as MakeBars
        // does, gives a bar a row of its own.
        CRect beside(first.right, first.top, first.right + 90, first.bottom);
        m_frame->DockControlBar(Bar(kTop2), AFX_IDW_DOCKBAR_TOP, &beside);
        m_frame->DockControlBar(Bar(kLeft), AFX_IDW_DOCKBAR_LEFT);
        m_frame->FloatControlBar(Bar(kFloat), floatAt);
        m_frame->DockControlBar(Bar(kHidden), AFX_IDW_DOCKBAR_BOTTOM);
        // The last argument turns the delay off, so the bar is already hidden when the state is
        // saved below.
        m_frame->ShowControlBar(Bar(kHidden), FALSE, FALSE);
        // A failure here returns from the helper before anything is saved.
        ASSERT_EQ(InFrame(Bar(kTop2)), CRect(90, 0, 180, 20));
        m_frame->SaveBarState(L"Layout");
    }
};

TEST_F(BarStateTest, TheArrangementComesBackInTheNextRun)
{
    ArrangeAndSave(CPoint(420, 330));
    // The screen's size is saved along with the bars; the test with the larger screen further down
    // depends on it.
    EXPECT_EQ(m_app->GetProfileInt(L"Layout-Summary", L"ScreenCX", 0),
              static_cast<UINT>(::GetSystemMetrics(SM_CXSCREEN)));
    int floating = SectionOf(kFloat);
    ASSERT_GE(floating, 0);
    std::wstring section = L"Layout-Bar" + std::to_wstring(floating);
    EXPECT_EQ(m_app->GetProfileInt(section.c_str(), L"Floating", 0), 1u);
    EXPECT_EQ(m_app->GetProfileInt(section.c_str(), L"XPos", 0), 420u);
    CloseFrame();

    MakeFrame();
    // LoadBarState moves bars that exist already and makes none itself, so they have to be there
    // first, in their plain starting places.
    MakeBars();
    m_frame->LoadBarState(L"Layout");
    PumpUntilIdle();
    EXPECT_EQ(DockSide(Bar(kTop1)), static_cast<UINT>(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(InFrame(Bar(kTop1)), CRect(0, 0, 90, 20));
    EXPECT_EQ(InFrame(Bar(kTop2)), CRect(90, 0, 180, 20)) << "the row is kept, in its order";
    EXPECT_EQ(DockSide(Bar(kLeft)), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    // The left bar begins under the top row, at y 20, and its 90 pixels of height end at 110.
    EXPECT_EQ(InFrame(Bar(kLeft)), CRect(0, 20, 20, 110));
    ASSERT_TRUE(Bar(kFloat)->IsFloating());
    CRect window;
    // A floating bar sits in a dock bar of its own, whose parent is the small frame window around
    // it. That window's corner is the point given to FloatControlBar, in screen coordinates.
    Bar(kFloat)->m_pDockBar->GetParent()->GetWindowRect(&window);
    EXPECT_EQ(window.TopLeft(), CPoint(420, 330));
    EXPECT_TRUE(Bar(kFloat)->m_pDockBar->GetParent()->IsWindowVisible());
    EXPECT_EQ(DockSide(Bar(kHidden)), static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_FALSE(Bar(kHidden)->IsWindowVisible());
    // The top row and the left bar take 20 pixels each. The hidden bar at the bottom takes none,
    // so the pane reaches down to 400.
    EXPECT_EQ(PaneRect(), CRect(20, 20, 600, 400));

    // Its last docking place comes back too: toggling docks it on top.
    Bar(kFloat)->m_pDockContext->ToggleDocking();
    // MakeBars had docked this bar on top before it was floated, which makes the top its last
    // docking place.
    EXPECT_EQ(DockSide(Bar(kFloat)), static_cast<UINT>(AFX_IDW_DOCKBAR_TOP));
}

TEST_F(BarStateTest, AHiddenFloatingBarStaysHiddenAndFloating)
{
    MakeBars();
    m_frame->FloatControlBar(Bar(kFloat), CPoint(350, 300));
    // Hidden after it was floated, so the saved state has to hold both facts about the bar.
    m_frame->ShowControlBar(Bar(kFloat), FALSE, FALSE);
    m_frame->SaveBarState(L"Layout");
    CloseFrame();

    MakeFrame();
    MakeBars();
    m_frame->LoadBarState(L"Layout");
    ASSERT_TRUE(Bar(kFloat)->IsFloating());
    EXPECT_FALSE(Bar(kFloat)->IsWindowVisible());
    // A child of a hidden window counts as not visible either, so the check on the bar alone can't
    // tell whether its frame is hidden. This one makes sure that no empty frame is left on the
    // screen.
    EXPECT_FALSE(Bar(kFloat)->m_pDockBar->GetParent()->IsWindowVisible());
    m_frame->ShowControlBar(Bar(kFloat), TRUE, FALSE);
    CRect window;
    Bar(kFloat)->m_pDockBar->GetParent()->GetWindowRect(&window);
    EXPECT_EQ(window.TopLeft(), CPoint(350, 300));
}

TEST_F(BarStateTest, BarsThatNoLongerExistAreSkipped)
{
    ArrangeAndSave(CPoint(420, 330));
    CloseFrame();

    MakeFrame();
    // The saved state still names the second top bar, but this run doesn't make it. Loading has to
    // pass over that entry and still place the others.
    MakeBars(false);
    m_frame->LoadBarState(L"Layout");
    EXPECT_EQ(m_frame->GetControlBar(kTop2), nullptr);
    EXPECT_EQ(InFrame(Bar(kTop1)), CRect(0, 0, 90, 20));
    EXPECT_EQ(DockSide(Bar(kLeft)), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_TRUE(Bar(kFloat)->IsFloating());
}

TEST_F(BarStateTest, FloatingFramesSavedOnALargerScreenAreBroughtOntoThisOne)
{
    ArrangeAndSave(CPoint(420, 330));
    int floating = SectionOf(kFloat);
    ASSERT_GE(floating, 0);
    std::wstring section = L"Layout-Bar" + std::to_wstring(floating);
    // Edits the saved state as if it came from a 5000 x 4000 screen with the bar near its far
    // corner. This has to come after the save, which writes the same entries, and before the load.
    m_app->WriteProfileInt(L"Layout-Summary", L"ScreenCX", 5000);
    m_app->WriteProfileInt(L"Layout-Summary", L"ScreenCY", 4000);
    m_app->WriteProfileInt(section.c_str(), L"XPos", 4500);
    m_app->WriteProfileInt(section.c_str(), L"YPos", 3500);
    CloseFrame();

    MakeFrame();
    MakeBars();
    m_frame->LoadBarState(L"Layout");
    ASSERT_TRUE(Bar(kFloat)->IsFloating());
    CRect window;
    Bar(kFloat)->m_pDockBar->GetParent()->GetWindowRect(&window);
    // The window is moved just far enough to be wholly visible: its right and bottom edges end on
    // the screen's edges.
    EXPECT_EQ(window.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(window.bottom, ::GetSystemMetrics(SM_CYSCREEN));
}

// ---- Fly-by prompts --------------------------------------------------------------------------------------

constexpr UINT kButtonID = 0x1234;
// PromptFrame writes ids in decimal, so 0x1234 shows as "prompt 4660" and 0x2345 as "prompt 9029".
constexpr UINT kItemID = 0x2345;

// A frame whose prompts are "prompt <id>", and "Ready" at idle.
class PromptFrame : public CFrameWnd
{
public:
    void GetMessageString(UINT nID, CString& rMessage) const override
    {
        // The temporary string lives until the end of the whole statement, so its characters are
        // still there when rMessage takes them.
        rMessage = nID == AFX_IDS_IDLEMESSAGE ? L"Ready" : (L"prompt " + std::to_wstring(nID)).c_str();
    }
};

// A bar with an item of its own between x 60 and 90.
class ItemBar : public ColourBar
{
public:
    ItemBar() : ColourBar({200, 24}, {24, 200}) {}
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO*) const override
    {
        // The range is half open: 60 hits and 90 doesn't. The y isn't looked at, and -1 means that
        // there is no item at the point.
        return point.x >= 60 && point.x < 90 ? static_cast<INT_PTR>(kItemID) : -1;
    }
};

class FlyByTest : public BarsTest
{
protected:
    CFrameWnd* NewFrame() override { return new PromptFrame; }

    // Pumps the way the program's loop does, offering each message to the windows' objects first.
    void PumpTranslated()
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message that a window's PreTranslateMessage takes for itself is neither translated
            // nor dispatched. The bars watch the mouse at this stage, so a plain dispatch loop
            // wouldn't bring up the prompts.
            if (!CWnd::WalkPreTranslateTree(m_hFrame, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }
    std::wstring Prompt() const
    {
        CString text;
        m_status->GetWindowText(text);
        return std::wstring(text);
    }
    void Build(DWORD flyBy)
    {
        // The frame finds its message bar by this id, so a plain coloured bar can stand in for a
        // real status bar.
        m_status = AddBar({600, 18}, {18, 600}, AFX_IDW_STATUS_BAR, CBRS_BOTTOM);
        m_bars.push_back(std::make_unique<ItemBar>());
        m_item = m_bars.back().get();
        ASSERT_TRUE(m_item->Create(m_frame, WS_VISIBLE | CBRS_TOP | flyBy, 0xE880));
        m_item->EnableDocking(CBRS_ALIGN_ANY);
        m_frame->DockControlBar(m_item, AFX_IDW_DOCKBAR_TOP);
        m_button = std::make_unique<CWnd>();
        ASSERT_TRUE(m_button->CreateEx(0, L"BUTTON", L"Go", WS_CHILD | WS_VISIBLE, CRect(10, 2, 40, 20),
                                       m_item, kButtonID));
        // Puts the idle prompt in place, so that each test starts from "Ready" and not from an
        // empty text.
        m_frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        PumpUntilIdle();
    }

    ColourBar* m_status = nullptr;
    ColourBar* m_item = nullptr;
    std::unique_ptr<CWnd> m_button;
};

TEST_F(FlyByTest, PointingAtABarsControlOrItemShowsItsPromptUntilTheMouseLeaves)
{
    Build(CBRS_FLYBY);
    ASSERT_EQ(Prompt(), L"Ready");
    HWND hItem = m_item->m_hWnd;
    struct Step
    {
        int x, y;
        const wchar_t* prompt;
    };
    // Neighbouring steps expect different prompts, so a prompt left over from the step before
    // fails the check. The button covers x 10 to 40; x 150 is still on the 200-pixel bar but
    // beyond the item's end at 90.
    const Step steps[] = {
        {20, 10, L"prompt 4660"},                      // the button
        {70, 10, L"prompt 9029"},                      // the bar's own item
        {20, 12, L"prompt 4660"}, {150, 10, L"Ready"}, // the bar, but no item there
        {75, 10, L"prompt 9029"},
    };
    for (const Step& s : steps) {
        MouseMove(hItem, s.x, s.y);
        PumpTranslated();
        EXPECT_EQ(Prompt(), s.prompt) << s.x << "," << s.y;
    }
    // Out onto the pane: the prompt goes back to idle shortly after.
    POINT pane{300, 200};
    ::MapWindowPoints(m_hFrame, hItem, &pane, 1);
    // The point was given in the frame and mapped into the bar's coordinates, because MouseMove is
    // told the place relative to the bar's window. At y 200 it lies far below the 24-pixel bar.
    MouseMove(hItem, pane.x, pane.y);
    PumpTranslated();
    PumpFor(300);
    EXPECT_EQ(Prompt(), L"Ready");
    EXPECT_EQ(m_frame->m_nIDLastMessage, static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
}

TEST_F(FlyByTest, WithoutFlyByThePromptStays)
{
    // The same two points show prompts in the test above; here the bar is made without CBRS_FLYBY,
    // so the idle text has to survive both moves.
    Build(0);
    MouseMove(m_item->m_hWnd, 20, 10);
    PumpTranslated();
    MouseMove(m_item->m_hWnd, 70, 10);
    PumpTranslated();
    EXPECT_EQ(Prompt(), L"Ready");
}

} // namespace
