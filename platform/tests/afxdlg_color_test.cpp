// The framework's colour dialog over the desktop's own: the colour it starts on, the one chosen, and the
// custom colours the process keeps between dialogs; answered by script, and once through the desktop's
// dialog itself.
#include "afxdlg_fixture.h"

#include <afx/CColorDialog.h>

#include <platform/commdlg.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace platform::testing;

namespace {

// Runs CColorDialog with scripted answers and once against the desktop's dialog, and checks the
// colours that go in and come out. The process keeps a table of 16 custom colours that outlives
// each dialog, so the fixture copies it before a test and writes it back afterwards. Scripted
// tests register an answer before DoModal; it runs while the dialog is up and captures the request
// it was given. The last test cannot do that, so a timer on the owner window answers from inside
// the modal loop.
class ColorDialogTest : public FrameworkDialogTest
{
protected:
    void SetUp() override
    {
        FrameworkDialogTest::SetUp();
        // Points at the live table, which dialogs write to, so the values themselves have to be
        // copied.
        COLORREF* saved = CColorDialog::GetSavedCustomColors();
        savedCustom.assign(saved, saved + 16);
    }
    void TearDown() override
    {
        std::copy(savedCustom.begin(), savedCustom.end(), CColorDialog::GetSavedCustomColors());
        FrameworkDialogTest::TearDown();
    }
    static std::vector<COLORREF> Saved()
    {
        // Returns a copy, so a snapshot taken before a dialog still holds the old colours after
        // it.
        COLORREF* saved = CColorDialog::GetSavedCustomColors();
        return std::vector<COLORREF>(saved, saved + 16);
    }
    std::vector<COLORREF> savedCustom;
};

TEST_F(ColorDialogTest, TheDialogStartsOnTheGivenColourAndGivesTheChosenOne)
{
    struct Case
    {
        const char* what;
        COLORREF init;
        std::optional<COLORREF> setCurrent;
        // The flags the dialog must receive. CC_RGBINIT appears only if there is a colour to start
        // on.
        DWORD flagsSeen;
    } cases[] = {
        {"a colour to start on", RGB(10, 20, 30), std::nullopt, CC_FULLOPEN | CC_RGBINIT},
        {"black is no colour to start on", RGB(0, 0, 0), std::nullopt, CC_FULLOPEN},
        {"one set later", RGB(0, 0, 0), RGB(200, 100, 50), CC_FULLOPEN | CC_RGBINIT},
    };
    for (const Case& c : cases) {
        CColorDialog dlg(c.init, CC_FULLOPEN, &mainWnd);
        // Setting the colour after construction must add CC_RGBINIT, even though the object was
        // made with black and so without that flag.
        if (c.setCurrent)
            dlg.SetCurrentColor(*c.setCurrent);
        ColorDialogRequest seen;
        // Starts as true, so the false expected later proves that the answer ran and found the
        // owner disabled.
        bool ownerEnabled = true;
        AnswerNextColorDialog([&](const ColorDialogRequest& r) {
            seen = r;
            ownerEnabled = IsWindowEnabled(owner) != 0;
            // Accepts with a new colour and hands back no custom colours.
            return ColorDialogAnswer{true, RGB(1, 2, 3), {}};
        });
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.what;
        EXPECT_EQ(seen.initial, c.setCurrent ? *c.setCurrent : c.init) << c.what;
        EXPECT_EQ(seen.flags, c.flagsSeen) << c.what;
        EXPECT_EQ(seen.owner, owner) << c.what;
        EXPECT_FALSE(ownerEnabled) << c.what;
        // The owner is disabled only for as long as the dialog runs.
        EXPECT_TRUE(IsWindowEnabled(owner)) << c.what;
        EXPECT_EQ(dlg.GetColor(), RGB(1, 2, 3)) << c.what;
        EXPECT_EQ(seen.customColors, Saved()) << c.what << ": the dialog shows the process's custom colours";
    }
}

TEST_F(ColorDialogTest, CustomColoursComeBackOnOKOnly)
{
    std::vector<COLORREF> mine(16);
    // Sixteen different colours, so a misplaced entry shows: index 3 is RGB(3, 6, 9).
    for (size_t i = 0; i < mine.size(); ++i)
        mine[i] = RGB(i, 2 * i, 3 * i);
    struct Case
    {
        const char* what;
        bool ok;
        bool ownTable;
    } cases[] = {
        {"OK into the process's table", true, false},
        {"Cancel changes nothing", false, false},
        {"OK into the caller's own table", true, true},
    };
    for (const Case& c : cases) {
        std::vector<COLORREF> before = Saved();
        std::vector<COLORREF> own(16, RGB(9, 9, 9));
        CColorDialog dlg(RGB(5, 5, 5));
        // Points the dialog at the caller's table instead of the process's; both the colours shown
        // and those returned must then use it.
        if (c.ownTable)
            dlg.m_cc.lpCustColors = own.data();
        ColorDialogRequest seen;
        AnswerNextColorDialog([&](const ColorDialogRequest& r) {
            seen = r;
            return ColorDialogAnswer{c.ok, RGB(7, 7, 7), mine};
        });
        EXPECT_EQ(dlg.DoModal(), c.ok ? IDOK : IDCANCEL) << c.what;
        // After Cancel the object keeps the colour it was built with.
        EXPECT_EQ(dlg.GetColor(), c.ok ? RGB(7, 7, 7) : RGB(5, 5, 5)) << c.what;
        EXPECT_EQ(seen.customColors, c.ownTable ? std::vector<COLORREF>(16, RGB(9, 9, 9)) : before) << c.what;
        // The process's table changes in one case out of three: OK without a table of the
        // caller's.
        EXPECT_EQ(Saved(), c.ok && !c.ownTable ? mine : before) << c.what;
        if (c.ownTable) {
            EXPECT_EQ(own, mine) << c.what;
        }
        // The first case leaves the new colours in the process's table. Were they still there, the
        // Cancel case could not tell an unwanted write from no write.
        std::copy(savedCustom.begin(), savedCustom.end(), CColorDialog::GetSavedCustomColors());
    }
}

TEST_F(ColorDialogTest, TheDesktopsOwnDialogShowsTheColoursAndTakesTheChoice)
{
    COLORREF* saved = CColorDialog::GetSavedCustomColors();
    // The first and the last entry are marked, to show that the table is passed on from end to
    // end.
    saved[0] = RGB(255, 0, 0);
    saved[15] = RGB(0, 0, 255);
    ShownDesktopDialog shown;
    int ticks = 0;
    // DoModal blocks, but its message loop still delivers the owner's WM_TIMER. The first tick
    // describes the dialog and accepts it. A second tick means it is still open, so the test
    // records a failure and cancels to avoid hanging.
    seq().SetHandler(owner, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_TIMER)
            return std::nullopt;
        if (++ticks == 1) {
            shown = DescribeShownDesktopDialog();
            EXPECT_TRUE(AnswerShownDesktopDialog(true, std::wstring(), RGB(0, 128, 64)));
        } else {
            ADD_FAILURE() << "the dialog did not take the answer";
            AnswerShownDesktopDialog(false);
        }
        return 0;
    });
    // Must be started before DoModal, which does not return until a tick has answered the dialog.
    SetTimer(owner, 1, 20, nullptr);
    CColorDialog dlg(RGB(10, 20, 30), CC_FULLOPEN);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    KillTimer(owner, 1);
    // The handler refers to locals of this test, so it is removed as soon as the dialog is done.
    seq().SetHandler(owner, nullptr);
    // Without a description the remaining checks would compare default values, so the test ends
    // here.
    ASSERT_TRUE(shown.shown);
    EXPECT_FALSE(shown.file);
    EXPECT_EQ(shown.color, RGB(10, 20, 30));
    ASSERT_EQ(shown.customColors.size(), 16u);
    EXPECT_EQ(shown.customColors[0], RGB(255, 0, 0));
    EXPECT_EQ(shown.customColors[15], RGB(0, 0, 255));
    EXPECT_EQ(dlg.GetColor(), RGB(0, 128, 64));
    EXPECT_EQ(Saved()[0], RGB(255, 0, 0)) << "the custom colours came back as the dialog had them";
}

} // namespace
