// The toolbar bar: buttons and images from a TOOLBAR resource, the members over its buttons, its sizes
// docked and floating, and the frame's part: commands from clicks, states at idle, tips and prompts.

#include "afxbars_fixture.h"
#include "data/afxtoolbar/afxtoolbar_ids.h"

#include <afx/CToolBar.h>

#include <platform/ctltooltip.h>
#include <platform/imagelist.h>

using namespace platform::testing;

namespace {

// The control's buttons around the resource's 16 x 15 images, and its separator width.
constexpr int kButtonW = 24;
// The 15-pixel image plus 7, as the width of 24 is the 16-pixel image plus 8. The first test
// checks that the control arrives at these sizes.
constexpr int kButtonH = 22;
// With four buttons and one separator a row is 4 * 24 + 8 = 104 pixels long, and a column 4 * 22 +
// 8 = 96 pixels high.
constexpr int kSepW = 8;

const UINT kIds[] = {ID_TB_CUT, ID_TB_COPY, ID_SEPARATOR, ID_TB_PASTE, ID_TB_BOLD};

// Carries out Cut and Bold, disables Copy, checks Bold as m_nBoldCheck says, notes drop-downs; its
// idle prompt is "Ready".
class ToolFrame : public CFrameWnd
{
public:
    // Ids in the order in which they arrived, so a test can check that a click came through once
    // and that a disabled button sent nothing.
    std::vector<UINT> m_commands;
    std::vector<int> m_dropItems;
    // The value goes to SetCheck as it is: 0 is off, 1 checked and 2 indeterminate.
    int m_nBoldCheck = 1;

    // Ids other than the idle one go to the base class, so their prompts are the program's own
    // strings.
    void GetMessageString(UINT nID, CString& rMessage) const override
    {
        if (nID == AFX_IDS_IDLEMESSAGE)
            rMessage = L"Ready";
        else
            CFrameWnd::GetMessageString(nID, rMessage);
    }

protected:
    afx_msg void OnCut() { m_commands.push_back(ID_TB_CUT); }
    afx_msg void OnBold() { m_commands.push_back(ID_TB_BOLD); }
    afx_msg void OnUpdateCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateBold(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nBoldCheck); }
    afx_msg void OnDropDown(NMHDR* pNMHDR, LRESULT* pResult)
    {
        // NMTOOLBAR begins with the NMHDR that the handler is given, which is what makes the cast
        // valid for this notification. iItem is the button's command id, not its index.
        m_dropItems.push_back(reinterpret_cast<NMTOOLBAR*>(pNMHDR)->iItem);
        *pResult = TBDDRET_DEFAULT;
    }

    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(ToolFrame, CFrameWnd)
    ON_COMMAND(ID_TB_CUT, OnCut)
    ON_COMMAND(ID_TB_BOLD, OnBold)
    ON_UPDATE_COMMAND_UI(ID_TB_COPY, OnUpdateCopy)
    ON_UPDATE_COMMAND_UI(ID_TB_BOLD, OnUpdateBold)
    ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, OnDropDown)
END_MESSAGE_MAP()
// clang-format on

class ToolBarTest : public BarsTest
{
protected:
    CFrameWnd* NewFrame() override { return new ToolFrame; }
    // The cast holds because NewFrame above makes the frame a ToolFrame.
    ToolFrame* Frame() const { return static_cast<ToolFrame*>(m_frame); }

    void TearDown() override
    {
        // The bar's window goes before the base class takes down the rest. Tests that work with
        // bars of their own never give m_bar a window, hence the check.
        if (m_bar.m_hWnd)
            m_bar.DestroyWindow();
        BarsTest::TearDown();
    }

    // The resource's bar without any borders, so that its sizes are those of its buttons.
    void MakeBare(DWORD dwStyle = CBRS_ALIGN_TOP)
    {
        // CBRS_ALIGN_TOP only names the side, while CBRS_TOP would add an etched edge. The borders
        // argument is left at its default of zero, so tests can compare sizes with plain sums of
        // button sizes.
        ASSERT_TRUE(m_bar.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | dwStyle));
        ASSERT_TRUE(m_bar.LoadToolBar(IDR_TB_MAIN));
    }
    // The resource's bar docked at the top of the frame.
    void MakeDocked(DWORD dwStyle = 0)
    {
        ASSERT_TRUE(m_bar.Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | dwStyle));
        ASSERT_TRUE(m_bar.LoadToolBar(IDR_TB_MAIN));
        // Docking has to be enabled on the bar before DockControlBar is called for it. The buttons
        // are loaded earlier still, so that the bar has its real size when it gets its place.
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
        m_frame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
        m_frame->RecalcLayout();
        PumpUntilIdle();
    }
    // The point is in the toolbar's client coordinates, as MouseClick and MouseMove take it. It
    // holds only for the present layout, so ask again after the buttons have moved.
    CPoint CentreOf(UINT nID) const
    {
        CRect rect;
        m_bar.GetItemRect(m_bar.CommandToIndex(nID), &rect);
        return rect.CenterPoint();
    }
    void PumpTranslated()
    {
        MSG msg;
        // As in the fly-by tests, the windows' objects see each message first, which the prompts
        // need. The loop ends as soon as the queue is empty.
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!CWnd::WalkPreTranslateTree(m_hFrame, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }

    CToolBar m_bar;
};

TEST_F(ToolBarTest, LoadToolBarMakesTheResourcesButtonsImagesAndSizes)
{
    struct Case
    {
        UINT resource;
        std::vector<UINT> ids;
        CSize image;
        int images; // cut from the 64-pixel-wide bitmap
    };
    // The number of images follows from the bitmap and not from the buttons: 64 / 16 = 4 for the
    // first bar, but 64 / 8 = 8 for the second, which has only two buttons.
    const Case cases[] = {
        {IDR_TB_MAIN, {ID_TB_CUT, ID_TB_COPY, ID_SEPARATOR, ID_TB_PASTE, ID_TB_BOLD}, {16, 15}, 4},
        {IDR_TB_BIG, {ID_TB_CUT, ID_TB_COPY}, {8, 15}, 8},
    };
    for (const Case& c : cases) {
        CToolBar bar;
        ASSERT_TRUE(bar.Create(m_frame));
        ASSERT_TRUE(bar.LoadToolBar(c.resource));
        ASSERT_EQ(bar.GetCount(), static_cast<int>(c.ids.size()));
        // Moves on at buttons only. In the first bar Paste has index 3 but image 2, because the
        // separator before it uses none.
        int nextImage = 0;
        for (int i = 0; i < bar.GetCount(); ++i) {
            UINT nID = 0, nStyle = 0;
            int iImage = -1;
            bar.GetButtonInfo(i, nID, nStyle, iImage);
            EXPECT_EQ(nID, c.ids[static_cast<size_t>(i)]) << i;
            if (c.ids[static_cast<size_t>(i)] == ID_SEPARATOR) {
                EXPECT_EQ(nStyle, static_cast<UINT>(TBBS_SEPARATOR)) << i;
            } else {
                // Buttons take the images in order; separators take none.
                EXPECT_EQ(nStyle, static_cast<UINT>(TBBS_BUTTON)) << i;
                EXPECT_EQ(iImage, nextImage++) << i;
            }
        }
        CToolBarCtrl& ctrl = bar.GetToolBarCtrl();
        // Asked for the image plus 7 x 6, the control makes room for its face around the image.
        EXPECT_EQ(ctrl.GetButtonSize(), CSize(c.image.cx + 8, c.image.cy + 7));
        HIMAGELIST list = reinterpret_cast<HIMAGELIST>(ctrl.SendMessage(TB_GETIMAGELIST));
        ASSERT_NE(list, nullptr);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(list, &cx, &cy);
        EXPECT_EQ(CSize(cx, cy), c.image);
        EXPECT_EQ(ImageList_GetImageCount(list), c.images);
        bar.DestroyWindow();
    }
    CToolBar missing;
    ASSERT_TRUE(missing.Create(m_frame));
    // A resource that doesn't exist makes the load fail and leaves the bar without buttons.
    EXPECT_FALSE(missing.LoadToolBar(999));
    EXPECT_EQ(missing.GetCount(), 0);
    missing.DestroyWindow();
}

TEST_F(ToolBarTest, AListThatTheProgramSetSurvivesLaterSizes)
{
    CToolBar bar;
    ASSERT_TRUE(bar.Create(m_frame));
    ASSERT_TRUE(bar.LoadToolBar(IDR_TB_MAIN));
    HIMAGELIST own = ImageList_Create(12, 12, ILC_COLOR24 | ILC_MASK, 4, 4);
    ASSERT_NE(own, nullptr);
    // The button size is kept at least 7 x 6 larger than the image, as SetSizes requires: 12 + 7 =
    // 19 and 12 + 6 = 18. The later calls keep to this too.
    bar.SetSizes(CSize(19, 18), CSize(12, 12));
    bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(own));
    // The same sizes again, and other ones: the program's list stays.
    bar.SetSizes(CSize(19, 18), CSize(12, 12));
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETIMAGELIST)), own);
    // A new image size is the harder case, since the bar would cut its own images again here, as
    // the plain bar below does. The program's list must not be replaced by that.
    bar.SetSizes(CSize(21, 20), CSize(14, 13));
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETIMAGELIST)), own);
    bar.DestroyWindow();
    // The list still belongs to the test, which frees it once the bar's window no longer uses it.
    ImageList_Destroy(own);

    // Without one the bar's own images are cut again at a new size.
    CToolBar plain;
    ASSERT_TRUE(plain.Create(m_frame));
    ASSERT_TRUE(plain.LoadToolBar(IDR_TB_MAIN));
    plain.SetSizes(CSize(15, 15), CSize(8, 8));
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(plain.SendMessage(TB_GETIMAGELIST));
    ASSERT_NE(list, nullptr);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(CSize(cx, cy), CSize(8, 8));
    plain.DestroyWindow();
}

TEST_F(ToolBarTest, ItemsAreFoundByIdAndPlacedInARow)
{
    MakeBare();
    // Lays the buttons out in one unstretched row, so that the rectangles read below are settled.
    m_bar.CalcFixedLayout(FALSE, TRUE);
    struct Case
    {
        UINT id;
        int index;
        int left, right;
    };
    // The separator holds index 2 and 8 pixels of width. Paste is therefore at index 3 and runs
    // from 2 * 24 + 8 = 56 to 80, and Bold from 80 to 104.
    const Case cases[] = {
        {ID_TB_CUT, 0, 0, kButtonW},
        {ID_TB_COPY, 1, kButtonW, 2 * kButtonW},
        {ID_TB_PASTE, 3, 2 * kButtonW + kSepW, 3 * kButtonW + kSepW},
        {ID_TB_BOLD, 4, 3 * kButtonW + kSepW, 4 * kButtonW + kSepW},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_bar.CommandToIndex(c.id), c.index) << c.id;
        EXPECT_EQ(m_bar.GetItemID(c.index), c.id);
        CRect rect;
        m_bar.GetItemRect(c.index, &rect);
        EXPECT_EQ(rect, CRect(c.left, 0, c.right, kButtonH)) << c.id;
    }
    EXPECT_EQ(m_bar.GetItemID(2), static_cast<UINT>(ID_SEPARATOR));
    EXPECT_EQ(m_bar.CommandToIndex(0x7777), -1);
    // Starts out non-empty, so the check passes only if GetItemRect really clears the rectangle
    // for an index past the last button.
    CRect none(1, 1, 2, 2);
    m_bar.GetItemRect(9, &none);
    EXPECT_TRUE(none.IsRectEmpty());
}

TEST_F(ToolBarTest, ButtonStylesInfoAndTextRoundTrip)
{
    MakeBare();
    // Each entry joins a kind of button with a state. They are set on the same button one after
    // the other, and the whole value is compared, so a flag left over from the entry before would
    // show.
    const UINT styles[] = {
        TBBS_CHECKBOX | TBBS_CHECKED,
        TBBS_CHECKGROUP | TBBS_INDETERMINATE,
        TBBS_BUTTON | TBBS_DISABLED,
        TBBS_DROPDOWN | TBBS_PRESSED,
        TBBS_AUTOSIZE | TBBS_NOPREFIX | TBBS_HIDDEN,
        TBBS_BUTTON,
    };
    for (UINT style : styles) {
        m_bar.SetButtonStyle(0, style);
        EXPECT_EQ(m_bar.GetButtonStyle(0), style) << std::hex << style;
        // TBBS_DISABLED is the control's enabled state turned over.
        EXPECT_EQ(m_bar.GetToolBarCtrl().IsButtonEnabled(ID_TB_CUT) != FALSE, !(style & TBBS_DISABLED));
        EXPECT_EQ(m_bar.GetToolBarCtrl().IsButtonChecked(ID_TB_CUT) != FALSE, (style & TBBS_CHECKED) != 0);
    }
    // Gives the second button a new id, style and image in one call. From then on it is found
    // under 0x9000.
    m_bar.SetButtonInfo(1, 0x9000, TBBS_CHECKBOX, 3);
    UINT nID = 0, nStyle = 0;
    int iImage = 0;
    m_bar.GetButtonInfo(1, nID, nStyle, iImage);
    EXPECT_EQ(nID, 0x9000u);
    EXPECT_EQ(nStyle, static_cast<UINT>(TBBS_CHECKBOX));
    EXPECT_EQ(iImage, 3);
    EXPECT_EQ(m_bar.CommandToIndex(0x9000), 1);
    // A separator's image is its width.
    m_bar.SetButtonInfo(2, ID_SEPARATOR, TBBS_SEPARATOR, 20);
    // The new width counts only once the row is laid out again; the rectangle is read after that.
    m_bar.CalcFixedLayout(FALSE, TRUE);
    CRect sep;
    m_bar.GetItemRect(2, &sep);
    EXPECT_EQ(sep.Width(), 20);

    EXPECT_TRUE(m_bar.SetButtonText(3, L"Paste"));
    EXPECT_EQ(std::wstring(m_bar.GetButtonText(3)), L"Paste");
    EXPECT_EQ(std::wstring(m_bar.GetButtonText(4)), L"");

    // Without ids the items are empty until they are given theirs.
    ASSERT_TRUE(m_bar.SetButtons(nullptr, 3));
    EXPECT_EQ(m_bar.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_bar.GetItemID(i), 0u);
    m_bar.SetButtonInfo(0, ID_TB_PASTE, TBBS_BUTTON, 2);
    EXPECT_EQ(m_bar.CommandToIndex(ID_TB_PASTE), 0);
}

TEST_F(ToolBarTest, FixedLayoutIsARowOrAColumnWithBordersAndGripper)
{
    struct Case
    {
        const char* name;
        DWORD style;
        CRect borders; // the creation's m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder
        BOOL horz;
        CSize size;
    };
    // 104 pixels for the row and 96 for the column. Each case adds its borders, edge and gripper
    // to one of these.
    const int rowW = 4 * kButtonW + kSepW;
    const int columnH = 4 * kButtonH + kSepW;
    // With borders of 1, 2, 3 and 4 the top bar is 104 + 1 + 3 = 108 long and 22 + 2 + 4 + 2 = 30
    // high, the last 2 being its etched edge. Upright, the same borders turn with the bar: 24 + 6
    // + 2 = 32 wide and 96 + 4 = 100 high. A gripper adds 8 along the bar's length and nothing
    // across it.
    const Case cases[] = {
        {"bare row", CBRS_ALIGN_TOP, {0, 0, 0, 0}, TRUE, {rowW, kButtonH}},
        {"bare column", CBRS_ALIGN_LEFT, {0, 0, 0, 0}, FALSE, {kButtonW, columnH}},
        // Etched edges take 2 pixels each; along a side the top and bottom borders lie across the bar.
        {"top with borders", CBRS_TOP, {1, 2, 3, 4}, TRUE, {rowW + 4, kButtonH + 6 + 2}},
        {"left with borders", CBRS_LEFT, {1, 2, 3, 4}, FALSE, {kButtonW + 6 + 2, columnH + 4}},
        {"row with gripper", CBRS_ALIGN_TOP | CBRS_GRIPPER, {0, 0, 0, 0}, TRUE, {rowW + 8, kButtonH}},
        {"column with gripper", CBRS_ALIGN_LEFT | CBRS_GRIPPER, {0, 0, 0, 0}, FALSE, {kButtonW, columnH + 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CToolBar bar;
        ASSERT_TRUE(bar.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | c.style, c.borders));
        ASSERT_TRUE(bar.LoadToolBar(IDR_TB_MAIN));
        EXPECT_EQ(bar.CalcFixedLayout(FALSE, c.horz), c.size);
        // A stretched bar asks for the whole length.
        CSize stretched = bar.CalcFixedLayout(TRUE, c.horz);
        // Stretching changes only the length; the size across the bar stays that of the
        // unstretched layout.
        EXPECT_EQ(c.horz ? stretched.cy : stretched.cx, c.horz ? c.size.cy : c.size.cx);
        EXPECT_EQ(c.horz ? stretched.cx : stretched.cy, 32767);
        // A column wraps every button (the one before the separator by the separator).
        for (int i = 0; i < bar.GetCount(); ++i) {
            bool wrapped = (bar.GetButtonStyle(i) & TBBS_WRAPPED) != 0;
            // In a column Cut, the separator and Paste carry the wrap flag. Copy, at index 1,
            // doesn't, as the separator after it breaks the line, and Bold, at index 4, has
            // nothing after it. A row has no wraps at all.
            EXPECT_EQ(wrapped, !c.horz && i != 1 && i != 4) << i;
        }
        bar.DestroyWindow();
    }
}

TEST_F(ToolBarTest, FloatingLayoutWrapsToTheLengthAskedFor)
{
    MakeBare();
    const int rowW = 4 * kButtonW + kSepW;
    struct Case
    {
        int length;
        DWORD mode;
        CSize size;
    };
    // The length is a width, or a height with LM_LENGTHY. A width of 48 gives two rows of two
    // buttons, 2 * 22 + 8 = 52 high; 53 gives the same, because the result shrinks to whole
    // buttons. A height of 52 leads back to 48 x 52, and one of 500 allows a single column, 24 x
    // 96.
    const Case cases[] = {
        {1000, LM_HORZ, {rowW, kButtonH}},
        // Two buttons a row: the separator becomes the gap between the rows.
        {2 * kButtonW, LM_HORZ, {2 * kButtonW, 2 * kButtonH + kSepW}},
        {2 * kButtonW + 5, LM_HORZ, {2 * kButtonW, 2 * kButtonH + kSepW}},
        {kButtonW, LM_HORZ, {kButtonW, 4 * kButtonH + kSepW}},
        // A height: the narrowest shape that fits it.
        {kButtonH, LM_HORZ | LM_LENGTHY, {rowW, kButtonH}},
        {2 * kButtonH + kSepW, LM_HORZ | LM_LENGTHY, {2 * kButtonW, 2 * kButtonH + kSepW}},
        {500, LM_HORZ | LM_LENGTHY, {kButtonW, 4 * kButtonH + kSepW}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_bar.CalcDynamicLayout(c.length, c.mode), c.size) << c.length << " " << c.mode;
        // Measuring leaves the bar as it was.
        EXPECT_EQ(m_bar.GetButtonStyle(1) & TBBS_WRAPPED, 0u);
    }
    // Committing keeps the width for the next floating layout, and the buttons wrap to it.
    CSize committed = m_bar.CalcDynamicLayout(2 * kButtonW, LM_HORZ | LM_COMMIT);
    EXPECT_EQ(m_bar.m_nMRUWidth, committed.cx);
    EXPECT_NE(m_bar.GetButtonStyle(2) & TBBS_WRAPPED, 0u);
    // No length is given here; LM_MRUWIDTH makes the bar use the width of 48 that was just
    // committed.
    EXPECT_EQ(m_bar.CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH), committed);
    CRect paste;
    m_bar.GetItemRect(3, &paste);
    // Paste opens the second row, below one row of buttons and the separator's gap: 22 + 8 = 30.
    EXPECT_EQ(paste.TopLeft(), CPoint(0, kButtonH + kSepW));
    // Docked modes are the fixed row and column.
    EXPECT_EQ(m_bar.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK), CSize(rowW, kButtonH));
    EXPECT_EQ(m_bar.CalcDynamicLayout(-1, LM_VERTDOCK), CSize(kButtonW, 4 * kButtonH + kSepW));
}

TEST_F(ToolBarTest, DockedItTakesItsRoomBeforeThePane)
{
    MakeDocked();
    const CSize row = m_bar.CalcFixedLayout(FALSE, TRUE);
    CRect bar = InFrame(&m_bar);
    EXPECT_EQ(bar.Size(), row);
    // The pane begins where the dock bar ends, which is the toolbar's parent and may reach further
    // down than the toolbar itself.
    EXPECT_EQ(PaneRect().top, InFrame(m_bar.GetParent()).bottom);
    EXPECT_GE(PaneRect().top, bar.bottom);
    EXPECT_EQ(PaneRect().bottom, kHeight);
    // The buttons sit inside the borders.
    CRect client;
    m_bar.GetClientRect(&client);
    // The borders lie outside the client area, so what is left is exactly the row of buttons, 104
    // x 22.
    EXPECT_EQ(client.Size(), CSize(4 * kButtonW + kSepW, kButtonH));

    m_frame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_LEFT);
    m_frame->RecalcLayout();
    PumpUntilIdle();
    EXPECT_EQ(InFrame(&m_bar).Width(), m_bar.CalcFixedLayout(FALSE, FALSE).cx);
    EXPECT_EQ(PaneRect().left, InFrame(m_bar.GetParent()).right);
    // With its only bar gone to the left, the top dock bar gives its room back to the pane.
    EXPECT_EQ(PaneRect().top, 0);
    CRect paste;
    m_bar.GetItemRect(m_bar.CommandToIndex(ID_TB_PASTE), &paste);
    // In the column Paste comes after two buttons and the gap: 2 * 22 + 8 = 52.
    EXPECT_EQ(paste.TopLeft(), CPoint(0, 2 * kButtonH + kSepW));
}

TEST_F(ToolBarTest, ClicksReachTheFramesCommandsAndDropDownsItsNotifications)
{
    MakeDocked();
    // Taken once and used for all three clicks on Cut, the one on the floating bar included: Cut
    // stays the first button, so its place in the toolbar's client area doesn't change.
    CPoint cut = CentreOf(ID_TB_CUT);
    MouseClick(m_bar.m_hWnd, cut.x, cut.y);
    PumpUntilIdle();
    EXPECT_EQ(Frame()->m_commands, std::vector<UINT>{ID_TB_CUT});

    // A disabled button sends nothing.
    m_bar.SetButtonStyle(0, TBBS_BUTTON | TBBS_DISABLED);
    MouseClick(m_bar.m_hWnd, cut.x, cut.y);
    PumpUntilIdle();
    // Still only the click from before.
    EXPECT_EQ(Frame()->m_commands.size(), 1u);

    // Floating, the frame still hears them.
    m_bar.SetButtonStyle(0, TBBS_BUTTON);
    m_frame->FloatControlBar(&m_bar, CPoint(300, 300));
    PumpUntilIdle();
    ASSERT_TRUE(m_bar.IsFloating());
    MouseClick(m_bar.m_hWnd, cut.x, cut.y);
    PumpUntilIdle();
    EXPECT_EQ(Frame()->m_commands.size(), 2u);

    // As a drop-down button Bold sends the frame a notification with its id, which OnDropDown
    // notes. Its centre is asked for only after the new layout, since the style may change the
    // button's width.
    m_bar.SetButtonStyle(4, TBBS_DROPDOWN);
    m_frame->RecalcLayout();
    PumpUntilIdle();
    CPoint bold = CentreOf(ID_TB_BOLD);
    MouseClick(m_bar.m_hWnd, bold.x, bold.y);
    PumpUntilIdle();
    EXPECT_EQ(Frame()->m_dropItems, std::vector<int>{ID_TB_BOLD});
}

TEST_F(ToolBarTest, TheIdleUpdateSetsTheButtonStates)
{
    MakeDocked();
    struct Case
    {
        int boldCheck;
        UINT boldState;
    };
    // The states follow one another on the same bar, so each update also has to clear the state
    // before it; the last case ends with neither flag set.
    const Case cases[] = {
        {1, TBBS_CHECKED},
        {2, TBBS_INDETERMINATE},
        {0, 0},
    };
    for (const Case& c : cases) {
        Frame()->m_nBoldCheck = c.boldCheck;
        // Runs the idle work directly, which has the frame update its bars, so the states can be
        // read right after the call.
        m_app->OnIdle(0);
        const UINT states = TBBS_CHECKED | TBBS_INDETERMINATE | TBBS_DISABLED;
        EXPECT_EQ(m_bar.GetButtonStyle(0) & states, 0u); // a handler: enabled
        EXPECT_EQ(m_bar.GetButtonStyle(1) & states,
                  static_cast<UINT>(TBBS_DISABLED)); // disabled by its update
        // The frame has neither a command nor an update handler for Paste, and a button that
        // nobody handles is disabled by the update.
        EXPECT_EQ(m_bar.GetButtonStyle(3) & states, static_cast<UINT>(TBBS_DISABLED)); // no handler
        EXPECT_EQ(m_bar.GetButtonStyle(4) & states, c.boldState) << c.boldCheck;
    }
}

TEST_F(ToolBarTest, TipsComeFromTheFrameAfterTheLineBreak)
{
    MakeDocked(CBRS_TOOLTIPS);
    HWND tips = reinterpret_cast<HWND>(m_bar.SendMessage(TB_GETTOOLTIPS));
    ASSERT_NE(tips, nullptr);
    struct Case
    {
        UINT id;
        const wchar_t* tip;
    };
    // A string holds the prompt, then a line break, then the tip. The frame's string for Bold has
    // no second part, so its tip is empty.
    const Case cases[] = {
        {ID_TB_CUT, L"Cut"}, {ID_TB_PASTE, L"Paste"}, {ID_TB_BOLD, L""}, // a prompt without a tip
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that an empty result for Bold shows that the tip window did write
        // an answer.
        WCHAR text[80] = L"unchanged";
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        ti.hwnd = m_bar.m_hWnd;
        // The tip window knows each button as a tool of the toolbar's window under its command id,
        // not under its index.
        ti.uId = c.id;
        ti.lpszText = text;
        ::SendMessage(tips, TTM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(&ti));
        EXPECT_EQ(std::wstring(text), c.tip) << c.id;
    }
}

TEST_F(ToolBarTest, PointingAtAButtonShowsItsPromptInTheMessageBar)
{
    // The frame looks for its message bar by this id, so the prompts arrive as the plain bar's
    // window text.
    ColourBar* status = AddBar({600, 18}, {18, 600}, AFX_IDW_STATUS_BAR, CBRS_BOTTOM);
    MakeDocked(CBRS_FLYBY);
    m_frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    PumpUntilIdle();
    CRect sep;
    m_bar.GetItemRect(2, &sep);
    struct Step
    {
        CPoint at;
        const wchar_t* prompt;
    };
    // The separator comes between two buttons on purpose: the prompt must fall back to idle there
    // and come up again on the next button. The points are worked out before the first move, after
    // MakeDocked has settled the layout.
    const Step steps[] = {
        {CentreOf(ID_TB_CUT), L"Cut the selection"},
        {CentreOf(ID_TB_BOLD), L"Make the text bold"},
        {sep.CenterPoint(), L"Ready"},
        {CentreOf(ID_TB_COPY), L"Copy the selection"},
    };
    for (const Step& s : steps) {
        MouseMove(m_bar.m_hWnd, s.at.x, s.at.y);
        PumpTranslated();
        CString text;
        status->GetWindowText(text);
        EXPECT_EQ(std::wstring(text), s.prompt) << s.at.x;
    }
}

TEST_F(ToolBarTest, TheWindowTextIsTheFloatingCaption)
{
    MakeDocked();
    // Set while the bar is still docked and shows no caption; the text has to reach the frame that
    // is made when the bar floats.
    m_bar.SetWindowText(L"Editing");
    m_frame->FloatControlBar(&m_bar, CPoint(300, 300));
    m_frame->RecalcLayout();
    PumpUntilIdle();
    ASSERT_TRUE(m_bar.IsFloating());
    CWnd* pMini = m_bar.GetParentFrame();
    ASSERT_NE(pMini, nullptr);
    // The frame around a floating bar must be the small one. If it were the main frame, the
    // caption read below would be the program's own title.
    ASSERT_NE(pMini, m_frame);
    CString caption;
    pMini->GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption), L"Editing");
}

} // namespace
