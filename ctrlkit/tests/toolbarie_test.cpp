// The library's toolbar: true-colour image strips cut per button, drop-down arrows, texts from the
// command strings, the dock-side menu inside a frame emulator, and the palette bar built from a palette
// toolbar (markers, hidden buttons, numbers past the palette range).

#include "palette_fixture.h"

#include <ctrlkit/CCLFrameEmulator.h>
#include <ctrlkit/CCLToolBarIE.h>

#include <platform/dialogtesting.h>

using namespace platform::testing;

namespace {

// Cut for ten command buttons, this strip gives ten images of 16x16, so a bar with another number
// of commands would not give the sizes expected below.
constexpr UINT kStrip160 = 400;
// LoadButtonText finds a text for these ids in the command strings, except for kNoTip, whose
// string has no line break and so gives an empty text.
constexpr UINT kOpen = 33001, kSave = 33002, kNoTip = 33003, kPrint = 33004;

class ToolBarIETest : public BarFrameTest
{
protected:
    // A bar of the frame, docked at the top, with these buttons (0 for a separator).
    CCLToolBarIE* MakeBar(const std::vector<UINT>& ids)
    {
        // The bar is handed over to the fixture as a unique_ptr and used from here on through a
        // raw pointer, so a test must not delete it.
        auto* bar = Keep(std::make_unique<CCLToolBarIE>());
        EXPECT_TRUE(bar->CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        // These checks are EXPECT and not ASSERT because a fatal assertion needs a function
        // returning void, and this helper returns the bar.
        EXPECT_TRUE(bar->SetButtons(ids.data(), static_cast<int>(ids.size())));
        // Docking has to be enabled on the bar before the frame docks it; MFC expects the bar's
        // dock context to exist by then.
        bar->EnableDocking(CBRS_ALIGN_ANY);
        m_frame->DockControlBar(bar);
        m_frame->RecalcLayout();
        return bar;
    }
    // Twelve entries with separators at positions 2 and 6, which leaves ten commands, the number
    // of images the strip is to be cut into.
    static std::vector<UINT> TenAndTwoSeparators() { return {1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 9, 10}; }
};

TEST_F(ToolBarIETest, AStripIsCutIntoOneImagePerCommand)
{
    CCLToolBarIE* bar = MakeBar(TenAndTwoSeparators());
    // The kind picks the list that is filled: 1 is the normal list, 2 the hot one and 3 the
    // disabled one. The last argument is the mask colour, magenta, which reads the same in RGB and
    // BGR order.
    ASSERT_TRUE(bar->SetImageList_TrueColor(kStrip160, 1, 0xFF00FF));
    ASSERT_NE(bar->GetImageList_n(), nullptr);
    // Separators take no image: twelve entries, two of them separators, give ten.
    EXPECT_EQ(bar->GetImageList_n()->GetImageCount(), 10);
    int cx = 0, cy = 0;
    bar->GetImageList_n()->GetIconSize(&cx, &cy);
    EXPECT_EQ(CSize(cx, cy), CSize(16, 16));
    // The control must be using the very list the bar holds, not a copy, so the handles are
    // compared.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(bar->SendMessage(TB_GETIMAGELIST)),
              bar->GetImageList_n()->GetSafeHandle());
    CRect r;
    bar->GetItemRect(0, &r);
    // The button grows with the image: 16 pixels of image and 7 around it make 23. The palette
    // test with 18-pixel images expects 25 by the same sum.
    EXPECT_EQ(r.Height(), 23);
    ASSERT_TRUE(bar->SetImageList_TrueColor(kStrip160, 2, 0xFF00FF));
    ASSERT_TRUE(bar->SetImageList_TrueColor(kStrip160, 3, 0xFF00FF));
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(bar->SendMessage(TB_GETHOTIMAGELIST)),
              bar->GetImageList_h()->GetSafeHandle());
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(bar->SendMessage(TB_GETDISABLEDIMAGELIST)),
              bar->GetImageList_d()->GetSafeHandle());
}

// A refused call must leave the bar as it was: same button size, no list in the bar and none in
// the control. The cases run in turn on one bar, so a leftover from one would also show in the
// next.
TEST_F(ToolBarIETest, WrongKindsBitmapsAndBarsChangeNothing)
{
    CCLToolBarIE* bar = MakeBar(TenAndTwoSeparators());
    CRect before;
    bar->GetItemRect(0, &before);
    struct Case
    {
        const char* name;
        UINT bitmap;
        int kind;
    };
    // The first two rows have a good bitmap and a kind outside 1 to 3; the last two have a good
    // kind and a bitmap id that cannot be loaded.
    const Case cases[] = {{"kind 4", kStrip160, 4},
                          {"kind 0", kStrip160, 0},
                          {"no bitmap", 0, 1},
                          {"a missing bitmap", 499, 1}};
    for (const Case& c : cases) {
        EXPECT_FALSE(bar->SetImageList_TrueColor(c.bitmap, c.kind, 0xFF00FF)) << c.name;
        CRect after;
        bar->GetItemRect(0, &after);
        EXPECT_EQ(after, before) << c.name;
        EXPECT_EQ(bar->GetImageList_n(), nullptr) << c.name;
        EXPECT_EQ(bar->SendMessage(TB_GETIMAGELIST), 0) << c.name;
    }
    // Without a single command there is no number of images to cut the strip into, so the call has
    // to fail even with a good bitmap and kind.
    CCLToolBarIE* separators = MakeBar({0, 0});
    EXPECT_FALSE(separators->SetImageList_TrueColor(kStrip160, 1, 0xFF00FF)) << "no button with a command";
}

TEST_F(ToolBarIETest, DropDownButtonsGetArrowsAndAreReportedWithinTheCallersArray)
{
    CCLToolBarIE* bar = MakeBar({kOpen, kSave, 0, kPrint});
    CRect plain;
    bar->GetItemRect(1, &plain);
    // 999 is not on the bar. It must be passed over, which is why two drop-downs are reported
    // further down although three ids were given.
    UINT drops[] = {kSave, kPrint, 999};
    bar->SetDropDownButtons(drops, 3);
    EXPECT_TRUE(bar->SendMessage(TB_GETEXTENDEDSTYLE) & TBSTYLE_EX_DRAWDDARROWS);
    CRect arrowed;
    bar->GetItemRect(1, &arrowed);
    EXPECT_GT(arrowed.Width(), plain.Width()) << "room for the arrow";
    // Save is widened by its arrow, while Open, which was not listed, must keep its plain width.
    CRect open;
    bar->GetItemRect(0, &open);
    EXPECT_EQ(open.Width(), plain.Width());

    // The 7s are fill values that show which slots were written. The count goes in as the room in
    // the array and comes out as the number of ids, here 4 in and 2 out, so slots 2 and 3 must
    // still hold 7.
    UINT out[4] = {7, 7, 7, 7};
    UINT count = 4;
    bar->GetDropDownButtons(out, count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(out[0], kSave);
    EXPECT_EQ(out[1], kPrint);
    EXPECT_EQ(out[2], 7u);
    // Room for one: one written, nothing past it.
    UINT small[2] = {7, 7};
    count = 1;
    bar->GetDropDownButtons(small, count);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(small[0], kSave);
    EXPECT_EQ(small[1], 7u);
    // With no room and no array the count comes back as the full number, 2, so a caller can ask
    // first and then allocate.
    count = 0;
    bar->GetDropDownButtons(nullptr, count);
    EXPECT_EQ(count, 2u) << "a count query";
}

TEST_F(ToolBarIETest, ButtonTextsComeFromTheCommandStrings)
{
    // Positions on the bar are 0 Open, 1 separator, 2 Save, 3 the one without a tip and 4 Print.
    // GetButtonText takes these positions, while LoadButtonText takes command ids.
    CCLToolBarIE* bar = MakeBar({kOpen, 0, kSave, kNoTip, kPrint});
    CRect before;
    bar->GetItemRect(0, &before);
    UINT listed[] = {kOpen, kNoTip, kPrint};
    bar->LoadButtonText(listed, 3);
    // Loading texts switches the control to list style, which puts the text to the right of the
    // image rather than below it.
    EXPECT_TRUE(bar->GetStyle() & TBSTYLE_LIST);
    EXPECT_EQ(bar->GetButtonText(0), CString(L"Open"));
    EXPECT_EQ(bar->GetButtonText(2), CString(L"")) << "not listed";
    EXPECT_EQ(bar->GetButtonText(3), CString(L"")) << "no line break in its string";
    EXPECT_EQ(bar->GetButtonText(4), CString(L"Print"));
    CRect after;
    bar->GetItemRect(0, &after);
    EXPECT_GT(after.Width(), before.Width()) << "the text beside the image";
    // A null list with count 0 stands for the whole bar, so Save, left out of the first call, now
    // gets its text too.
    bar->LoadButtonText(nullptr, 0);
    EXPECT_EQ(bar->GetButtonText(2), CString(L"Save")) << "every button";
    bar->UnloadButtonText();
    for (int i = 0; i < bar->GetCount(); ++i)
        EXPECT_EQ(bar->GetButtonText(i), CString(L"")) << i;
    // Unloading clears the texts but leaves the list style on.
    EXPECT_TRUE(bar->GetStyle() & TBSTYLE_LIST);
}

TEST_F(ToolBarIETest, TheBarIsFlatAndClipsItsNeighbours)
{
    CCLToolBarIE* bar = MakeBar({kOpen});
    // MakeBar passes the flat style but neither of the clipping styles, so those two have to be
    // added while the bar is being created.
    const DWORD style = bar->GetStyle();
    EXPECT_TRUE(style & TBSTYLE_FLAT);
    EXPECT_TRUE(style & WS_CLIPSIBLINGS);
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
    // The dock menu is off until it is asked for, so a bar that wants it must call SetDockMenu.
    EXPECT_FALSE(bar->GetDockMenu());
    bar->SetDockMenu(TRUE);
    bar->SetScrollButton(TRUE);
    EXPECT_TRUE(bar->GetDockMenu());
    EXPECT_TRUE(bar->GetScrollButton());
    EXPECT_TRUE(bar->IsTopDocked());
    EXPECT_TRUE(bar->IsHorzDocked());
    EXPECT_FALSE(bar->IsVertDocked());
}

class EmulatorBarTest : public BarFrameTest
{
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // tested here before the pane is used.
        if (HasFatalFailure())
            return;
        CRect rect(0, 0, 400, 300);
        ASSERT_TRUE(m_emu.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, m_pane.get()));
        m_pane->MoveWindow(0, 0, 400, 300);
        m_emu.MoveWindow(0, 0, 400, 300);
        ASSERT_TRUE(m_bar.CreateEx(&m_emu, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        const UINT ids[] = {kOpen, kSave, kPrint};
        m_bar.SetButtons(ids, 3);
        // The bar is a child window of the emulator, but it must also be registered with it before
        // RecalcLayout can give it a place.
        m_emu.AddControlBar(&m_bar);
        m_emu.RecalcLayout();
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The bar is taken out of the emulator while both windows still exist, then the child goes
        // before its parent, and the base fixture with the pane goes last.
        m_emu.RemControlBar(&m_bar);
        m_bar.DestroyWindow();
        m_emu.DestroyWindow();
        BarFrameTest::TearDown();
    }
    CCLFrameEmulator m_emu;
    CCLToolBarIE m_bar;
};

TEST_F(EmulatorBarTest, TheDockMenuMovesTheBarToTheChosenSide)
{
    m_bar.SetDockMenu(TRUE);
    bool asked = false;
    // The answer is set up before the message is sent, since a popup menu runs its own loop and
    // SendMessage does not return until the menu closes. The L key picks the left side.
    AnswerNextMenu([&](HWND) {
        asked = true;
        KeyPress('L', L"l");
    });
    // WM_CONTEXTMENU carries screen coordinates, so the point inside the bar is converted first.
    CPoint at(20, 20);
    m_bar.ClientToScreen(&at);
    m_bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_bar.m_hWnd), MAKELPARAM(at.x, at.y));
    PumpUntilIdle();
    // This shows that the menu really came up; otherwise a bar that stayed on top would fail below
    // without saying why.
    ASSERT_TRUE(asked);
    EXPECT_EQ(m_bar.GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));
    CRect r;
    m_bar.GetWindowRect(&r);
    m_emu.ScreenToClient(&r);
    EXPECT_EQ(r.left, 0);
    EXPECT_GT(r.Height(), r.Width()) << "laid out along the left side";

    // Without the flag the bar shows no menu.
    m_bar.SetDockMenu(FALSE);
    asked = false;
    AnswerNextMenu([&](HWND) {
        asked = true;
        KeyPress(VK_ESCAPE);
    });
    m_bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_bar.m_hWnd), MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(asked);
    // The bar must still be on the left, where the first menu put it.
    EXPECT_EQ(m_bar.GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));
}

// ---- The palette bar -----------------------------------------------------------------------------------

class PaletteBarTest : public BarFrameTest
{
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_bar.CreateEx(m_frame, TBSTYLE_FLAT | TBSTYLE_WRAPABLE, WS_CHILD | WS_VISIBLE));
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        BarFrameTest::TearDown();
    }
    // Reads the button back from the control itself, so the tests check what the window holds and
    // not what the bar recorded.
    TBBUTTON Button(int i)
    {
        TBBUTTON b{};
        m_bar.SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        return b;
    }
    CCLToolBarIEPopup m_bar;
};

TEST_F(PaletteBarTest, MarkersBecomeEmptyPlacesAndSeparators)
{
    // A button's number is 0xE980 plus its position, and markers use up a position: x at 1 gets
    // 0xE981 and y at 3 gets 0xE983. Images are counted without the markers, so x has image 0 and
    // y image 1.
    QKToolBar toolbar = MakeToolBar(1, L"t", L"g", {L"@b@Empty@", L"x", L"@b@Separator@", L"y"});
    toolbar.getButton(3)->setEnabled(0);
    m_bar.SetQKToolBar(&toolbar, nullptr, nullptr, nullptr);
    EXPECT_EQ(m_bar.GetQKToolBar(), &toolbar);
    ASSERT_EQ(m_bar.GetCount(), 4);
    const TBBUTTON empty = Button(0), real = Button(1), sep = Button(2), grey = Button(3);
    EXPECT_EQ(empty.idCommand, 0);
    EXPECT_EQ(empty.fsState, TBSTATE_INDETERMINATE);
    // An empty place is an ordinary button with command 0 in the indeterminate state, which sets
    // it apart from a separator.
    EXPECT_FALSE(empty.fsStyle & TBSTYLE_SEP);
    EXPECT_EQ(real.idCommand, 0xE981);
    EXPECT_EQ(real.iBitmap, 0);
    EXPECT_EQ(real.fsState, TBSTATE_ENABLED);
    EXPECT_TRUE(sep.fsStyle & TBSTYLE_SEP);
    EXPECT_EQ(sep.idCommand, 0);
    EXPECT_EQ(grey.idCommand, 0xE983);
    EXPECT_EQ(grey.iBitmap, 1);
    EXPECT_EQ(grey.fsState, TBSTATE_INDETERMINATE) << "a disabled button shows grey";
    // The numbers are also written back into the palette's buttons, with 0 for a marker, so a
    // command can be matched to its button.
    EXPECT_EQ(toolbar.getButton(0)->getCommand(), 0u);
    EXPECT_EQ(toolbar.getButton(1)->getCommand(), 0xE981u);
    EXPECT_EQ(toolbar.getButton(3)->getCommand(), 0xE983u);
    // Four places but two tips: the markers get none.
    EXPECT_EQ(m_bar.GetTips().GetToolCount(), 2);
    CString tip;
    m_bar.GetTips().GetText(tip, &m_bar, 0xE983);
    EXPECT_EQ(tip, CString(L"Tip of y"));
    m_bar.ClearQKToolBar();
    EXPECT_EQ(m_bar.GetCount(), 0);
    EXPECT_EQ(m_bar.GetTips().GetToolCount(), 0);
    EXPECT_EQ(m_bar.GetQKToolBar(), nullptr);
}

TEST_F(PaletteBarTest, AHiddenButtonKeepsItsNumber)
{
    QKToolBar toolbar = MakeToolBar(1, L"t", L"g", {L"a", L"b", L"c"});
    toolbar.getButton(1)->setVisible(0);
    m_bar.SetQKToolBar(&toolbar, nullptr, nullptr, nullptr);
    // Hiding sets a state and does not remove the button, so b keeps 0xE981 and its image, and c
    // stays at 0xE982 with image 2.
    EXPECT_TRUE(Button(1).fsState & TBSTATE_HIDDEN);
    EXPECT_EQ(Button(1).idCommand, 0xE981);
    EXPECT_EQ(Button(2).idCommand, 0xE982);
    EXPECT_EQ(Button(2).iBitmap, 2);
}

TEST_F(PaletteBarTest, ButtonsPastThePaletteRangeAreRefused)
{
    // The positions run from 0 to 129. Position 127 gets 0xE980 + 127 = 0xE9FF, the last number
    // allowed; 128 and 129 would pass it, so they stay on the bar as hidden places with command 0.
    QKToolBar toolbar = MakeToolBar(1, L"t", L"g", Names(L"b", 130));
    m_bar.SetQKToolBar(&toolbar, nullptr, nullptr, nullptr);
    EXPECT_EQ(Button(127).idCommand, 0xE9FF);
    for (int i : {128, 129}) {
        EXPECT_EQ(Button(i).idCommand, 0) << i;
        EXPECT_TRUE(Button(i).fsState & TBSTATE_HIDDEN) << i;
        EXPECT_EQ(toolbar.getButton(i)->getCommand(), 0u) << i;
    }
}

TEST_F(PaletteBarTest, TheListsOfThePaletteSetTheButtonSize)
{
    CImageList list;
    ASSERT_TRUE(list.Create(20, 18, ILC_COLOR24 | ILC_MASK, 0, 4));
    list.SetImageCount(2);
    QKToolBar toolbar = MakeToolBar(1, L"t", L"g", {L"a", L"b"});
    // The middle list is null, so the control must report no hot list while the normal one is in
    // use.
    m_bar.SetQKToolBar(&toolbar, &list, nullptr, &list);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(m_bar.SendMessage(TB_GETIMAGELIST)), list.GetSafeHandle());
    EXPECT_EQ(m_bar.SendMessage(TB_GETHOTIMAGELIST), 0);
    CRect r;
    m_bar.GetItemRect(0, &r);
    EXPECT_EQ(r.Height(), 25);
    // Clearing must detach the lists from the control, because they belong to the caller, here a
    // local variable that goes away before the bar does.
    m_bar.ClearQKToolBar();
    EXPECT_EQ(m_bar.SendMessage(TB_GETIMAGELIST), 0) << "the lists are not the bar's";
}

} // namespace
