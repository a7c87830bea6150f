// The tab controls: the library's font, the page area of the plain control and of the flat one (with
// the tabs at the top, at the bottom and without tabs), the flat tabs' font scaled to the height of a
// horizontal scroll bar, and the flat painting of a subclass that maps WM_PAINT.

#include "support/ControlShots.h"
#include "support/CtrlkitStarted.h"

#include <afx/CFont.h>
#include <ctrlkit/CCLFixTabCtrl.h>
#include <ctrlkit/CCLTabCtrl.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::testing::PumpUntilIdle;
using platform::testing::ReadClientPixel;

// The class adds only the WM_PAINT map entry; the handler it names is the OnPaint inherited from
// the base.
class PaintedTabs : public CCLFixTabCtrl
{
public:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PaintedTabs, CCLFixTabCtrl)
ON_WM_PAINT()
END_MESSAGE_MAP()

class TabCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCtrlkitStarted();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, ctrlkitData.hbrBtnFace), L"tabs",
                                    WS_POPUP | WS_VISIBLE, CRect(20, 20, 420, 320), nullptr, 0));
    }
    void TearDown() override
    {
        // The tab controls are locals of the test bodies, so they are gone before their parent
        // window is destroyed here.
        parent.DestroyWindow();
        PumpUntilIdle();
    }
    CWnd parent;
};

TEST_F(TabCtrlTest, ThePlainControlHasTheLibraryFontAndReportsItsDisplayArea)
{
    CCLTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(10, 10, 310, 210), &parent, 3));
    EXPECT_EQ(reinterpret_cast<HFONT>(tabs.GetFont()->m_hObject), ctrlkitData.hfontGui);
    tabs.InsertItem(0, L"One");
    tabs.InsertItem(1, L"Two");
    CRect display;
    // The expected page comes from the control itself: AdjustRect with FALSE turns a window
    // rectangle into the display area below the tabs.
    tabs.GetClientRect(&display);
    tabs.AdjustRect(FALSE, &display);
    CRect page;
    tabs.GetTabCtrlClientRect(&page);
    EXPECT_EQ(page, display) << "a child without a frame";
    EXPECT_TRUE(tabs.IsTop());
    // The style is changed after creation, so IsTop has to look at the current style, not at what
    // Create was given.
    tabs.ModifyStyle(0, TCS_BOTTOM);
    EXPECT_FALSE(tabs.IsTop());
}

TEST_F(TabCtrlTest, TheFlatControlsPageAreaEndsAtItsTabs)
{
    // Runs the same checks with the tabs at the top and at the bottom. A fresh control is made
    // each time, since the tab side is passed to Create.
    for (DWORD bottom : {0UL, static_cast<unsigned long>(TCS_BOTTOM)}) {
        CCLFixTabCtrl tabs;
        ASSERT_TRUE(tabs.Create(WS_VISIBLE | bottom, CRect(10, 10, 310, 210), &parent, 3));
        // The button style wasn't asked for in Create; the control adds it.
        EXPECT_TRUE(tabs.GetStyle() & TCS_BUTTONS);
        CRect client;
        tabs.GetClientRect(&client);
        CRect empty;
        // Without an item there is no tab rectangle to measure from, hence the separate
        // expectation for the empty control.
        tabs.GetTabCtrlClientRect(&empty);
        CRect display = client;
        tabs.AdjustRect(FALSE, &display);
        EXPECT_EQ(empty, display) << "without tabs: the display area";
        tabs.InsertItem(0, L"One");
        tabs.InsertItem(1, L"Two");
        CRect first, page;
        tabs.GetItemRect(0, &first);
        tabs.GetTabCtrlClientRect(&page);
        // The page reaches from the far edge of the client area to one border width short of the
        // tab row. With tabs on top ending at 18 and a border of 1, the page starts at 19.
        if (bottom) {
            EXPECT_EQ(page, CRect(client.left, client.top, client.right, first.top - ctrlkitData.cyBorder));
        } else {
            EXPECT_EQ(page,
                      CRect(client.left, first.bottom + ctrlkitData.cyBorder, client.right, client.bottom));
        }
        // The window is destroyed while the C++ object lives on, so that the release of the font
        // can be observed.
        tabs.DestroyWindow();
        EXPECT_EQ(tabs.GetScaledFont(), nullptr) << "the font goes with the window";
    }
}

TEST_F(TabCtrlTest, TheFontIsScaledToTheHeightOfAScrollBar)
{
    // What a tab of the library font is high as flat buttons, before any scaling.
    CCLTabCtrl plain;
    // This control supplies the unscaled reference height: flat buttons in the library font, with
    // a set padding and a sample text. The expected scale depends on this height, so changing
    // style, padding or font here changes the expected font size.
    ASSERT_TRUE(plain.Create(WS_VISIBLE | TCS_BUTTONS, CRect(10, 10, 310, 210), &parent, 4));
    plain.SetPadding(CSize(11, 0));
    plain.InsertItem(0, L"item rect");
    CRect item;
    plain.GetItemRect(0, &item);
    const int h = std::abs(item.Height());
    // The height is the divisor of the scale below, so zero must stop the test here.
    ASSERT_GT(h, 0);
    LOGFONT before{};
    CFont::FromHandle(ctrlkitData.hfontGui)->GetLogFont(&before);

    CCLFixTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(10, 10, 310, 210), &parent, 3));
    ASSERT_NE(tabs.GetScaledFont(), nullptr);
    EXPECT_EQ(tabs.GetFont()->m_hObject, tabs.GetScaledFont()->m_hObject);
    LOGFONT after{};
    tabs.GetScaledFont()->GetLogFont(&after);
    const double scale = static_cast<double>(ctrlkitData.cyHScroll) / h;
    // The casts cut towards zero, also for the negative heights that LOGFONT uses for character
    // height. With a scroll bar of 16, a tab of 20 and a font height of -12, the scale is 0.8 and
    // -9.6 becomes -9.
    EXPECT_EQ(after.lfHeight, static_cast<LONG>(scale * before.lfHeight));
    // A width of 0, which leaves the choice to the font mapper, stays 0 under any scale.
    EXPECT_EQ(after.lfWidth, static_cast<LONG>(scale * before.lfWidth));
    EXPECT_EQ(tabs.GetItemCount(), 0) << "the measuring tab is gone";
}

TEST_F(TabCtrlTest, ASubclassPaintsTheTabsFlat)
{
    const CTRLKIT_DATA_VALUES& d = ctrlkitData;
    PaintedTabs tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(10, 10, 310, 110), &parent, 3));
    tabs.InsertItem(0, L"Shapes");
    tabs.InsertItem(1, L"Slots");
    // The second tab is selected, so one painting shows both looks: the first tab as unselected,
    // the second as current.
    tabs.SetCurSel(1);
    tabs.Invalidate();
    PumpUntilIdle();
    CRect first, second;
    tabs.GetItemRect(0, &first);
    tabs.GetItemRect(1, &second);
    // The corner pixel belongs to the tab's outline and the pixel two further in to its fill. An
    // unselected tab has a shadow outline on the button face; the current one has a window frame
    // outline on the highlight colour.
    EXPECT_EQ(ReadClientPixel(tabs.m_hWnd, first.left, first.top), d.clrBtnShadow);
    EXPECT_EQ(ReadClientPixel(tabs.m_hWnd, first.left + 2, first.top + 2), d.clrBtnFace);
    EXPECT_EQ(ReadClientPixel(tabs.m_hWnd, second.left, second.top), d.clrWindowFrame);
    EXPECT_EQ(ReadClientPixel(tabs.m_hWnd, second.left + 2, second.top + 2), d.clrBtnHilite);
    // The picture is for viewing only; whether it could be saved doesn't affect the result.
    SaveWindowShot(parent.m_hWnd, "tabctrl-flat");
}

} // namespace
