// Modeless framework dialogs: made from a template over the main window or inside another window, their
// keyboard through the framework's loop, ended and destroyed, and the dialog manager's calls.
#include "afxdlg_fixture.h"

#include <afx/CDialog.h>
#include <afx/afxdd.h>

#include <platform/ctlbutton.h>
#include <platform/ctledit.h>
#include <platform/sysmetrics.h>
#include <platform/wingdi.h>

#include <string>

using namespace platform::testing;

namespace {

// Creates framework dialogs without a modal loop and checks their ownership, keyboard handling,
// data exchange and end. A test calls Create, shows and activates the dialog where it needs the
// focus, types, and then pumps the messages itself, since no DoModal loop runs for it.
// PumpFramework goes through PreTranslateMessage, where the dialog manager gets its keys, while
// PumpUntilIdle goes past it. Hiding and destroying are separate here: OK and Cancel hide the
// window, and the tests call DestroyWindow themselves.
class CPersonDlg : public CDialog
{
public:
    CPersonDlg() : CDialog(IDD_PERSON) {}
    CString m_name;
    int m_age = 0;
    int initCalls = 0;
    bool* destroyed = nullptr; // set when the window's last message has come

    BOOL OnInitDialog() override
    {
        ++initCalls;
        return CDialog::OnInitDialog();
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDX_Text(pDX, IDC_AGE, m_age);
    }
    // Runs after WM_NCDESTROY, when the window is gone but the object is not. The dialogs here are
    // locals of their tests, so it must not delete this.
    void PostNcDestroy() override
    {
        if (destroyed)
            *destroyed = true;
    }
};

class ModelessDialogTest : public FrameworkDialogTest
{
protected:
    // Types into the dialog the way a person does while the framework's loop runs.
    void Press(UINT vk, const wchar_t* text = L"")
    {
        KeyPress(vk, text);
        // Pumped at once, so that the key has taken effect before the next check or key, which
        // depends on where the focus is now.
        PumpFramework();
    }
};

TEST_F(ModelessDialogTest, MadeOverTheMainWindowWhichStaysEnabled)
{
    CPersonDlg dlg;
    dlg.m_name = L"Ada";
    dlg.m_age = 36;
    ASSERT_TRUE(dlg.Create(IDD_PERSON));
    EXPECT_EQ(dlg.m_pParentWnd, &mainWnd) << "no parent given: the main window";
    EXPECT_EQ(GetWindow(dlg.m_hWnd, GW_OWNER), owner);
    // The permanent map leads from the handle back to this very object, not to a temporary
    // wrapper.
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_hWnd), &dlg);
    EXPECT_EQ(dlg.initCalls, 1);
    EXPECT_FALSE(dlg.IsWindowVisible()) << "the template does not ask to be shown";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(TextOf(dlg.GetDlgItem(IDC_NAME)->m_hWnd), L"Ada");
    EXPECT_EQ(TextOf(dlg.GetDlgItem(IDC_AGE)->m_hWnd), L"36");
    EXPECT_EQ(dlg.m_nIDHelp, static_cast<UINT>(IDD_PERSON));
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(ModelessDialogTest, TheFrameworksLoopHandsItsKeysToTheDialogManager)
{
    CPersonDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PERSON, &mainWnd));
    dlg.ShowWindow(SW_SHOW);
    dlg.SetActiveWindow();
    // Keys go to the window with the focus, so the dialog is activated and the focus put on the
    // name before Tab is pressed.
    dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_NAME));
    PumpFramework();
    Press(VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_AGE) << "Tab went through PreTranslateMessage";

    // The same key dispatched past the framework's loop reaches the edit itself.
    KeyPress(VK_TAB);
    // Dispatches without PreTranslateMessage, so the dialog manager does not see this Tab and the
    // focus stays on the age.
    PumpUntilIdle();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_AGE);

    // Messages that are not the keyboard, or not the dialog's, are left to the loop.
    MSG timer{dlg.m_hWnd, WM_TIMER, 1, 0, 0, {0, 0}};
    // FALSE means the message was not used up and the loop must still dispatch it. The second
    // message is a real Tab, but for the owner, which is neither the dialog nor one of its
    // controls.
    EXPECT_FALSE(dlg.PreTranslateMessage(&timer));
    MSG other{owner, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(dlg.PreTranslateMessage(&other));
    dlg.DestroyWindow();
}

TEST_F(ModelessDialogTest, AControlThatWantsAKeyKeepsItFromTheDialogManager)
{
    CPersonDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PERSON, &mainWnd));
    // ES_WANTRETURN makes a multiline edit ask for Enter when the dialog manager queries it;
    // without that style Enter would press the default button. For a child window the menu
    // argument carries the control's id.
    HWND notes =
        CreateWindowEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 10,
                       120, 200, 60, dlg.m_hWnd, reinterpret_cast<HMENU>(1300), nullptr, nullptr);
    dlg.ShowWindow(SW_SHOW);
    dlg.SetActiveWindow();
    // The edit was made without a CWnd, so FromHandle returns a temporary wrapper, fit for this
    // call and not for keeping.
    dlg.GotoDlgCtrl(CWnd::FromHandle(notes));
    PumpFramework();
    TypeText(L"a");
    Press(VK_RETURN, L"\r");
    TypeText(L"b");
    PumpFramework();
    EXPECT_TRUE(dlg.IsWindowVisible()) << "Enter went to the edit, not to the default button";
    EXPECT_EQ(TextOf(notes), L"a\r\nb");
    dlg.DestroyWindow();
}

TEST_F(ModelessDialogTest, OKAndCancelHideTheDialogAndLeaveItToItsOwner)
{
    struct Case
    {
        UINT vk;
        const wchar_t* text;
        const wchar_t* nameAfter;
    } cases[] = {{VK_RETURN, L"\r", L"Grace"}, {VK_ESCAPE, L"", L"Ada"}};
    // Both keys start from "Grace" typed over "Ada". Enter runs the exchange and m_name becomes
    // "Grace"; Escape runs none and it stays "Ada".
    for (const Case& c : cases) {
        CPersonDlg dlg;
        dlg.m_name = L"Ada";
        bool destroyed = false;
        dlg.destroyed = &destroyed;
        ASSERT_TRUE(dlg.Create(IDD_PERSON, &mainWnd));
        dlg.ShowWindow(SW_SHOW);
        dlg.SetActiveWindow();
        dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_NAME));
        PumpFramework();
        TypeText(L"Grace");
        Press(c.vk, c.text);
        EXPECT_EQ(std::wstring(dlg.m_name.View()), c.nameAfter);
        EXPECT_TRUE(IsWindow(dlg.m_hWnd));
        EXPECT_FALSE(dlg.IsWindowVisible());
        EXPECT_FALSE(destroyed);
        EXPECT_TRUE(IsWindowEnabled(owner));
        // Destroyed by hand inside the round, while the flag that PostNcDestroy writes through its
        // pointer still exists.
        dlg.DestroyWindow();
        EXPECT_TRUE(destroyed) << "PostNcDestroy comes after the last message";
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST_F(ModelessDialogTest, APageInsideAnotherWindow)
{
    class CPage : public CDialog
    {
    public:
        CString text = L"on the page";
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_PAGE_EDIT, text); }
    } page;
    ASSERT_TRUE(page.Create(IDD_PAGE, &mainWnd));
    EXPECT_EQ(page.GetParent()->m_hWnd, owner);
    EXPECT_TRUE(page.GetStyle() & WS_CHILD);
    EXPECT_TRUE(page.IsWindowVisible()) << "the page's template asks to be shown";
    EXPECT_EQ(TextOf(page.GetDlgItem(IDC_PAGE_EDIT)->m_hWnd), L"on the page");
    SetFocus(page.GetDlgItem(IDC_PAGE_EDIT)->m_hWnd);
    TypeText(L"!");
    PumpFramework();
    // Nothing presses OK on the page, so the test asks for the exchange from control to member
    // itself.
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(std::wstring(page.text.View()), L"!") << "the edit's text was selected when it got the focus";
    page.DestroyWindow();
}

TEST_F(ModelessDialogTest, TheDialogManagersCalls)
{
    CPersonDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PERSON, &mainWnd));
    dlg.ShowWindow(SW_SHOW);
    dlg.SetActiveWindow();
    // The rows depend on their order, each starting from the focus the last one left: check box,
    // OK, Cancel, back to OK. The last row moves to Cancel first, and from there the next control
    // is the name, the first tab stop.
    struct Case
    {
        const char* what;
        std::function<void()> call;
        int focusId;
    } cases[] = {
        {"GotoDlgCtrl", [&] { dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_MEMBER)); }, IDC_MEMBER},
        {"NextDlgCtrl", [&] { dlg.NextDlgCtrl(); }, IDOK},
        {"NextDlgCtrl again", [&] { dlg.NextDlgCtrl(); }, IDCANCEL},
        {"PrevDlgCtrl", [&] { dlg.PrevDlgCtrl(); }, IDOK},
        {"NextDlgCtrl round the end",
         [&] {
             dlg.GotoDlgCtrl(dlg.GetDlgItem(IDCANCEL));
             dlg.NextDlgCtrl();
         },
         IDC_NAME},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focusId) << c.what;
    }

    // The id is in the low word, and DC_HASDEFID in the high word says that there is a default
    // button.
    EXPECT_EQ(dlg.GetDefID(), static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));
    dlg.SetDefID(IDCANCEL);
    EXPECT_EQ(dlg.GetDefID(), static_cast<DWORD>(MAKELONG(IDCANCEL, DC_HASDEFID)));
    // SetDefID changes the button's style as well as the stored id. The mask drops the other style
    // bits, leaving the button type to compare.
    EXPECT_EQ(GetWindowLongPtr(dlg.GetDlgItem(IDCANCEL)->m_hWnd, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);

    // MapDialogRect turns dialog units into pixels for this dialog's font. A client rectangle
    // starts at 0, 0, so its right and bottom are the button's size in pixels.
    RECT units{0, 0, 50, 14}, button{};
    dlg.MapDialogRect(&units);
    ::GetClientRect(dlg.GetDlgItem(IDOK)->m_hWnd, &button);
    EXPECT_EQ(units.right, button.right) << "the buttons are 50 by 14 dialog units";
    EXPECT_EQ(units.bottom, button.bottom);
    dlg.DestroyWindow();
}

TEST_F(ModelessDialogTest, ControlColoursPassThroughToTheDialogDefaults)
{
    CPersonDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PERSON, &mainWnd));
    HDC dc = GetDC(dlg.m_hWnd);
    HWND label = GetWindow(dlg.m_hWnd, GW_CHILD);
    // The handlers take the device context in wParam and the window being painted in lParam, which
    // is the dialog itself for WM_CTLCOLORDLG. GetSysColorBrush returns shared system brushes, so
    // the handles can be compared, and they must not be deleted.
    for (UINT message : {WM_CTLCOLORDLG, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN}) {
        LRESULT brush =
            dlg.SendMessage(message, reinterpret_cast<WPARAM>(dc),
                            reinterpret_cast<LPARAM>(message == WM_CTLCOLORDLG ? dlg.m_hWnd : label));
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_3DFACE)) << std::hex << message;
    }
    ReleaseDC(dlg.m_hWnd, dc);
    dlg.DestroyWindow();
}

} // namespace
