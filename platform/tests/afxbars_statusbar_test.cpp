// The frame's status bar: panes from indicator ids with widths from their strings, the message pane as
// the window text and the frame's prompts, the key-state panes, pane states from update handlers, and
// its place at the bottom of the frame.

#include "afxbars_fixture.h"

#include <afx/CStatusBar.h>
#include <platform/ctlstatusbar.h>
#include <platform/input.h>

namespace {

class StatusBarTest : public BarsTest
{
protected:
    std::wstring PartText(const CStatusBar& bar, int index)
    {
        wchar_t text[128] = {};
        ::SendMessage(bar.m_hWnd, SB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }
};

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

TEST_F(StatusBarTest, PanesComeFromTheIndicatorsAndTheMessagePaneStretches)
{
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(m_frame));
    EXPECT_TRUE(bar.SetIndicators(kIndicators, 4));
    m_frame->RecalcLayout();
    EXPECT_EQ(bar.GetCount(), 4);
    struct Case
    {
        UINT id;
        int index;
        const wchar_t* text;
    };
    for (const Case& c : std::vector<Case>{{ID_SEPARATOR, 0, L""},
                                           {ID_INDICATOR_CAPS, 1, L"CAP"},
                                           {ID_INDICATOR_NUM, 2, L"NUM"},
                                           {ID_INDICATOR_SCRL, 3, L"SCRL"}}) {
        EXPECT_EQ(bar.CommandToIndex(c.id), c.index);
        EXPECT_EQ(bar.GetItemID(c.index), c.id);
        EXPECT_EQ(std::wstring(bar.GetPaneText(c.index)), c.text);
    }
    EXPECT_EQ(bar.CommandToIndex(12345), -1);
    UINT nID = 0, nStyle = 0;
    int cx = 0;
    bar.GetPaneInfo(0, nID, nStyle, cx);
    EXPECT_TRUE(nStyle & SBPS_STRETCH);
    // The indicators are as wide as their texts; the message pane takes the rest of the bar.
    CRect message, caps, scrl, client;
    bar.GetItemRect(0, &message);
    bar.GetItemRect(1, &caps);
    bar.GetItemRect(3, &scrl);
    bar.GetClientRect(&client);
    EXPECT_GT(message.Width(), client.Width() / 2);
    EXPECT_LT(caps.Width(), scrl.Width() + 2);
    EXPECT_GT(caps.Width(), 10);

    // The bar sits at the bottom of the frame and the pane above it.
    CRect inFrame = InFrame(&bar);
    EXPECT_EQ(inFrame.bottom, 400);
    EXPECT_GT(inFrame.Height(), 10);
    EXPECT_EQ(PaneRect().bottom, inFrame.top);
}

TEST_F(StatusBarTest, TheMessagePaneIsTheWindowTextAndTheFramesPrompts)
{
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(m_frame));
    bar.SetIndicators(kIndicators, 4);
    bar.SetWindowText(L"Hello");
    EXPECT_EQ(PartText(bar, 0), L"Hello");
    CString text;
    bar.GetWindowText(text);
    EXPECT_EQ(std::wstring(text), L"Hello");
    // The frame's prompts go to the message pane.
    m_frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(PartText(bar, 0), L"Ready");
    m_frame->SetMessageText(ID_FILE_NEW);
    EXPECT_EQ(PartText(bar, 0), L"Create a new document");
}

TEST_F(StatusBarTest, KeyPanesShowWhileTheKeyIsOnAndHandlersSetPaneStates)
{
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(m_frame));
    bar.SetIndicators(kIndicators, 4);
    bool capsOn = (::GetKeyState(VK_CAPITAL) & 1) != 0;
    bar.OnUpdateCmdUI(m_frame, FALSE);
    EXPECT_EQ(PartText(bar, 1), capsOn ? L"CAP" : L"");
    EXPECT_EQ(((bar.GetPaneStyle(1) & SBPS_DISABLED) != 0), !capsOn);

    // A pane's own text and its pressed look.
    bar.SetPaneText(2, L"42 %");
    EXPECT_EQ(PartText(bar, 2).substr(0, 4), (::GetKeyState(VK_NUMLOCK) & 1) ? L"42 %" : L"");
    bar.SetPaneStyle(3, SBPS_POPOUT);
    EXPECT_EQ(bar.GetPaneStyle(3), static_cast<UINT>(SBPS_POPOUT));
    // The control draws the pane raised: its drawing type says so.
    EXPECT_TRUE(HIWORD(::SendMessage(bar.m_hWnd, SB_GETTEXTLENGTH, 3, 0)) & SBT_POPOUT);
    bar.SetPaneStyle(3, SBPS_NORMAL);
    EXPECT_FALSE(HIWORD(::SendMessage(bar.m_hWnd, SB_GETTEXTLENGTH, 3, 0)) & SBT_POPOUT);
}

} // namespace
