// Modal framework dialogs from the test templates (tests/data/afxdlg/afxdlg.rc), answered by script: data
// exchange in and out, refused values, the owner around the loop, idle messages, the resource chain.
#include "afxdlg_fixture.h"

#include <afx/CDialog.h>
#include <afx/afxdd.h>

#include <platform/ctledit.h>
#include <platform/resources.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Runs modal framework dialogs under scripted input and checks what DoModal returns, what the
// members hold afterwards and how the owner window is left. A test queues a script with
// AnswerNextDialog before it calls DoModal; the script gets the dialog's window while the dialog
// is open, and the input it queues brings the dialog to its end. Values seen by a script go into
// the test's locals, to be compared once DoModal has returned. CPersonDlg exchanges its members
// with the controls and carries switches that end it early or record its messages. A script left
// over at the end fails the test in the fixture's TearDown.
extern "C" const char* QuiltraDialogFixtureName();

using namespace platform::testing;
using namespace msgseq;

namespace {

// Records what reaches it into the message sequence, under the name it is given.
class CRecordingEdit : public CWnd
{
public:
    // Notes a focus change before the base class handles it, so that it stands in the sequence
    // ahead of whatever the handling causes. The message then goes on unchanged and the edit
    // behaves as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
            MessageSequence::Get().Record(m_hWnd, message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The dialog under test. Its switches are read while it runs, so a test sets them before DoModal;
// the counters and flags it fills stay readable afterwards, because the object outlives its
// window.
class CPersonDlg : public CDialog
{
public:
    explicit CPersonDlg(CWnd* pParent = nullptr) : CDialog(IDD_PERSON, pParent) {}

    CString m_name;
    int m_age = 0;
    int m_member = BST_UNCHECKED;
    // Attached to IDC_NAME by DDX_Control during the first exchange. It must live as long as the
    // window does, and its m_hWnd is null before and after that.
    CRecordingEdit m_nameEdit;

    int initCalls = 0;
    bool controlsAtInit = false;
    // Starts as true, the value the test does not expect, so that a missing OnInitDialog cannot
    // pass for a disabled owner.
    bool ownerEnabledAtInit = true;
    // The count carried by each WM_KICKIDLE, in order of arrival.
    std::vector<LPARAM> kicks;
    int endOnKick = 0; // ends the dialog with this at the first idle kick when not 0
    // Result for ending the dialog from OnInitDialog. Here too 0 means the switch is off, so 0
    // itself cannot be asked for as a result.
    int endOnInit = 0;
    bool record = false;

    BOOL OnInitDialog() override
    {
        ++initCalls;
        // Looked up before the base call, so the answer does not depend on the data exchange that
        // the base call starts.
        controlsAtInit = GetDlgItem(IDC_NAME) && GetDlgItem(IDC_AGE) && GetDlgItem(IDOK);
        // Needs the main window that the fixture's SetUp put into the application; without one
        // there is no object to ask.
        ownerEnabledAtInit = AfxGetMainWnd()->IsWindowEnabled() != FALSE;
        // The base class runs UpdateData(FALSE), which calls DoDataExchange: the edit is
        // subclassed and the members appear in the controls.
        BOOL result = CDialog::OnInitDialog();
        if (endOnInit)
            EndDialog(endOnInit);
        // The base class returns TRUE, which leaves the first focus to the dialog manager; it goes
        // to the first tab stop and selects the text there.
        return result;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Off unless a test asks for it. Recording comes before the base call, so WM_INITDIALOG is
        // listed ahead of what its handling sets off.
        if (record && (message == WM_INITDIALOG || message == WM_ACTIVATE || message == WM_SHOWWINDOW ||
                       message == WM_DESTROY || message == WM_KICKIDLE))
            MessageSequence::Get().Record(m_hWnd, message, wParam, lParam);
        return CDialog::WindowProc(message, wParam, lParam);
    }

protected:
    // Serves both directions: pDX says whether members go to the controls or come back. A refused
    // value leaves through an exception, so the lines after it do not run: with an age of 200 the
    // name has already been copied, while the check box has not been read.
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Subclasses the edit on the first pass; on later passes the member already has its window
        // and nothing is attached again.
        DDX_Control(pDX, IDC_NAME, m_nameEdit);
        DDX_Text(pDX, IDC_NAME, m_name);
        DDX_Text(pDX, IDC_AGE, m_age);
        // Must come straight after the exchange of the same control, since a failed check returns
        // the focus to the control exchanged last. 150 passes and 151 is refused.
        DDV_MinMaxInt(pDX, m_age, 0, 150);
        DDX_Check(pDX, IDC_MEMBER, m_member);
    }
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM lCount)
    {
        kicks.push_back(lCount);
        if (endOnKick)
            EndDialog(endOnKick);
        // 0 tells the modal loop that no more idle work is wanted until another message has come,
        // so a quiet spell brings a single kick.
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CPersonDlg, CDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()
// clang-format on

// Moves the focus as the user's Tab would, so that the keys typed next go there.
void FocusItem(HWND dlg, int id)
{
    // TRUE says that wParam is a window handle and not a direction. Going through the dialog
    // manager instead of SetFocus also selects the edit's text, so the keys typed next replace it.
    SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, id)), TRUE);
}

class ModalDialogTest : public FrameworkDialogTest
{
};

TEST_F(ModalDialogTest, TheScriptSeesTheMembersInTheControlsAndTheControlsComeBackOnOK)
{
    CPersonDlg dlg;
    dlg.m_name = L"Ada";
    dlg.m_age = 36;
    struct
    {
        std::wstring name, age;
        // 99 is no button state, and the other starting values likewise differ from the expected
        // ones, so a script that did not run shows up as a failure.
        UINT member = 99;
        int focusId = 0;
        DWORD selection = 0;
        bool ownerEnabled = true;
        bool visible = false;
    } during;
    AnswerNextDialog([&](HWND h) {
        during.name = TextOf(GetDlgItem(h, IDC_NAME));
        during.age = TextOf(GetDlgItem(h, IDC_AGE));
        during.member = IsDlgButtonChecked(h, IDC_MEMBER);
        during.focusId = GetDlgCtrlID(GetFocus());
        // The start is in the low word and the end in the high word: all of "Ada" selected gives 0
        // and 3.
        during.selection = static_cast<DWORD>(SendDlgItemMessage(h, IDC_NAME, EM_GETSEL, 0, 0));
        during.ownerEnabled = IsWindowEnabled(owner) != 0;
        during.visible = IsWindowVisible(h) != 0;
        // Keys go to the control that has the focus when they are typed: each Tab is handled before
        // the next keys come.
        TypeText(L"Grace"); // the first edit's text is selected, so typing replaces it
        KeyPress(VK_TAB);
        PumpFramework();
        TypeText(L"85"); // Tab selected the age's text too
        KeyPress(VK_TAB);
        PumpFramework();
        // The second Tab has reached the check box, where Space turns it from unchecked to
        // checked. Enter then presses the default button, and OK copies the controls to the
        // members.
        KeyPress(VK_SPACE, L" ");
        KeyPress(VK_RETURN, L"\r");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.initCalls, 1);
    EXPECT_TRUE(dlg.controlsAtInit) << "WM_INITDIALOG comes once the controls exist";
    EXPECT_EQ(during.name, L"Ada");
    EXPECT_EQ(during.age, L"36");
    EXPECT_EQ(during.member, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(during.focusId, IDC_NAME) << "the focus starts on the first tab stop";
    EXPECT_EQ(during.selection, static_cast<DWORD>(MAKELONG(0, 3))) << "with its text selected";
    EXPECT_FALSE(during.ownerEnabled);
    EXPECT_TRUE(during.visible);
    EXPECT_EQ(dlg.m_name, L"Grace");
    EXPECT_EQ(dlg.m_age, 85);
    EXPECT_EQ(dlg.m_member, BST_CHECKED);
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the window goes with the loop";
    EXPECT_EQ(dlg.m_nameEdit.m_hWnd, nullptr) << "and the control subclassed into the member with it";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

// Three ways out lead to the same result. The edit already holds "Grace" when the dialog goes, but
// cancelling runs no exchange back, so m_name keeps "Ada".
TEST_F(ModalDialogTest, CancelLeavesTheMembersAsTheyWere)
{
    struct Case
    {
        const char* how;
        std::function<void(HWND)> keys;
    } cases[] = {
        {"Escape", [](HWND) { KeyPress(VK_ESCAPE); }},
        {"a click on Cancel", [](HWND h) { MouseClick(GetDlgItem(h, IDCANCEL), 5, 5); }},
        {"closing the window", [](HWND h) { PostMessage(h, WM_CLOSE, 0, 0); }},
    };
    for (const Case& c : cases) {
        CPersonDlg dlg;
        dlg.m_name = L"Ada";
        AnswerNextDialog([&](HWND h) {
            TypeText(L"Grace");
            c.keys(h);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.how;
        EXPECT_EQ(dlg.m_name, L"Ada") << c.how;
        EXPECT_TRUE(IsWindowEnabled(owner)) << c.how;
    }
}

TEST_F(ModalDialogTest, ARefusedValuePromptsAndKeepsTheDialogOpenOnThatControl)
{
    // The first three texts fail in DDX_Text: two are not whole numbers, and 99999999999 is above
    // 2147483647, the largest int. 200 and -1 can be read and fail in the range check that
    // follows.
    struct Case
    {
        const wchar_t* typed;
        const wchar_t* prompt; // the program's own wording from its string table
    } cases[] = {
        {L"abc", L"Type a whole number."},          {L"12x", L"Type a whole number."},
        {L"99999999999", L"Type a whole number."},  {L"200", L"Choose a number from 0 to 150."},
        {L"-1", L"Choose a number from 0 to 150."},
    };
    for (const Case& c : cases) {
        app.prompts.clear();
        CPersonDlg dlg;
        dlg.m_name = L"Ada";
        dlg.m_age = 36;
        // Kept by the script because dlg.m_hWnd is null again by the time the box's owner is
        // compared.
        HWND dialog = nullptr;
        AnswerNextDialog([&](HWND h) {
            dialog = h;
            FocusItem(h, IDC_AGE);
            TypeText(c.typed);
            KeyPress(VK_RETURN, L"\r");
            // The prompt left the focus on the age with its text selected: these keys replace it.
            TypeText(L"42");
            KeyPress(VK_RETURN, L"\r");
        });
        // Queued before DoModal because the box opens inside it. With no script pending,
        // RecordingApp::DoMessageBox would report a failure instead of showing the box.
        AnswerNextMessageBox(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.typed;
        EXPECT_EQ(dlg.m_age, 42) << c.typed;
        // One prompt in all shows that the second try, 42, was accepted. ASSERT stops here when
        // the list is empty, before its first entry is read.
        ASSERT_EQ(app.prompts.size(), 1u) << c.typed;
        EXPECT_EQ(app.prompts[0].text, c.prompt);
        EXPECT_EQ(app.prompts[0].owner, dialog) << "the box belongs to the dialog, not the owner it disabled";
        EXPECT_EQ(app.prompts[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
}

TEST_F(ModalDialogTest, AMissingTemplateOrAnUnansweredScriptGivesMinusOne)
{
    // No template has this number, so DoModal fails before there is a window. The owner must be
    // left enabled on this path as well.
    CDialog missing(9999);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(ScriptsPending());

    CPersonDlg silent;
    AnswerNextDialog([](HWND) {});
    EXPECT_EQ(silent.DoModal(), -1) << "a script that runs out of input ends the dialog";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(ModalDialogTest, EndDialogFromOnInitDialogEndsBeforeTheDialogIsShownOrScripted)
{
    CPersonDlg dlg;
    dlg.endOnInit = 42;
    bool scripted = false;
    AnswerNextDialog([&](HWND) { scripted = true; });
    EXPECT_EQ(dlg.DoModal(), 42);
    EXPECT_FALSE(scripted);
    EXPECT_TRUE(ScriptsPending());
    // The script is still there for the next dialog.
    CPersonDlg next;
    // Uses up the waiting script, which TearDown would otherwise report. The script queues no
    // input, so this dialog ends with -1.
    EXPECT_EQ(next.DoModal(), -1);
    EXPECT_TRUE(scripted);
}

TEST_F(ModalDialogTest, TheOwnerIsDisabledAroundTheLoopAndActiveAgainBeforeTheDialogGoes)
{
    // Left out of the comparison so that the sequence below is about focus, enabling, activation,
    // showing and destruction. The list has a name because the same one must be handed to Unignore
    // at the end.
    const std::initializer_list<UINT> noise = {
        WM_CANCELMODE,    WM_NCACTIVATE, WM_ACTIVATEAPP, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
        WM_GETMINMAXINFO, WM_NCPAINT,    WM_PAINT,       WM_ERASEBKGND,        WM_SETCURSOR,
        WM_MOUSEMOVE,     WM_NCHITTEST,  WM_GETTEXT,     WM_GETICON,           WM_ENTERIDLE};
    seq().Ignore(noise);
    CPersonDlg dlg;
    dlg.record = true;
    HWND dialog = nullptr;
    AnswerNextDialog([&](HWND h) {
        dialog = h;
        // The windows exist only from here on, so they are named inside the script. OnInitDialog
        // has run by now, so the edit member already has its handle.
        seq().Name(h, "dialog");
        seq().Name(dlg.m_nameEdit.m_hWnd, "name");
        KeyPress(VK_RETURN, L"\r");
    });
    seq().Start();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const auto other = [](HWND h) { return reinterpret_cast<LPARAM>(h); };
    // The order matters at the end: the owner is enabled before it is activated, and both happen
    // before WM_DESTROY. Were the dialog destroyed while its owner was still disabled, Windows
    // could activate some other window instead.
    EXPECT_TRUE(
        seq().Check("DoModal", {
                                   {WM_KILLFOCUS, sent, 0, 0, "owner"},
                                   {WM_ENABLE, sent | wparam, FALSE, 0, "owner"},
                                   {WM_INITDIALOG, sent, 0, 0, "dialog"},
                                   {WM_SHOWWINDOW, sent | wparam, TRUE, 0, "dialog"},
                                   {WM_ACTIVATE, sent | wparam | lparam, WA_INACTIVE, other(dialog), "owner"},
                                   {WM_ACTIVATE, sent | wparam | lparam, WA_ACTIVE, other(owner), "dialog"},
                                   {WM_SETFOCUS, sent, 0, 0, "name"},
                                   // the loop ends: hidden, then the owner comes back
                                   {WM_ACTIVATE, sent | wparam, WA_INACTIVE, 0, "dialog"},
                                   {WM_KILLFOCUS, sent, 0, 0, "name"},
                                   {WM_ENABLE, sent | wparam, TRUE, 0, "owner"},
                                   {WM_ACTIVATE, sent | wparam, WA_ACTIVE, 0, "owner"},
                                   {WM_SETFOCUS, sent | defwinproc, 0, 0, "owner"},
                                   {WM_DESTROY, sent, 0, 0, "dialog"},
                               }));
    EXPECT_FALSE(dlg.ownerEnabledAtInit) << "the owner is disabled before the dialog is made";
    seq().Unignore(noise);
}

TEST_F(ModalDialogTest, AnIdleLoopKicksTheDialogAndTellsTheOwner)
{
    HWND idleDialog = nullptr;
    int enterIdle = 0;
    // Only watches, and gives no result of its own. WM_ENTERIDLE names the kind of loop in wParam
    // and the idle dialog's window in lParam.
    seq().SetHandler(owner, [&](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_ENTERIDLE && wp == MSGF_DIALOGBOX) {
            idleDialog = reinterpret_cast<HWND>(lp);
            ++enterIdle;
        }
        return std::nullopt;
    });
    CPersonDlg dlg;
    // The script queues no input, so the kick is what ends the dialog; 77 is neither a button's
    // result nor -1 and shows where the end came from.
    dlg.endOnKick = 77;
    HWND shown = nullptr;
    AnswerNextDialog([&](HWND h) { shown = h; });
    EXPECT_EQ(dlg.DoModal(), 77);
    // The handler refers to locals of this test and must be gone before they are.
    seq().SetHandler(owner, nullptr);
    EXPECT_EQ(dlg.kicks, (std::vector<LPARAM>{0})) << "the first kick of an idle spell counts 0";
    EXPECT_EQ(enterIdle, 1);
    EXPECT_EQ(idleDialog, shown);
}

TEST_F(ModalDialogTest, ADialogOverADialogBelongsToTheUpperOne)
{
    CPersonDlg outer, inner;
    HWND outerWnd = nullptr, innerOwner = nullptr;
    bool outerEnabledInside = true, outerEnabledAfter = false;
    AnswerNextDialog([&](HWND h) {
        outerWnd = h;
        // Queued inside the outer script, just before the inner dialog opens. The inner DoModal
        // returns to the outer script once Escape has closed it, so the next line sees the outer
        // window after its own modal loop is done.
        AnswerNextDialog([&](HWND i) {
            innerOwner = GetWindow(i, GW_OWNER);
            outerEnabledInside = IsWindowEnabled(outerWnd) != 0;
            KeyPress(VK_ESCAPE);
        });
        EXPECT_EQ(inner.DoModal(), IDCANCEL);
        outerEnabledAfter = IsWindowEnabled(outerWnd) != 0;
        KeyPress(VK_RETURN, L"\r");
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(innerOwner, outerWnd) << "without a parent a dialog goes over the popup in use";
    EXPECT_FALSE(outerEnabledInside);
    EXPECT_TRUE(outerEnabledAfter);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalDialogTest, TheTemplateComesThroughTheResourceChain)
{
    ASSERT_NE(QuiltraDialogFixtureName(), nullptr);
    // Finds a module that is already loaded and loads nothing itself; it gives null otherwise,
    // which the next line catches.
    HMODULE library = GetModuleHandle(L"platform_afxdlg_fixture");
    ASSERT_NE(library, nullptr);
    struct Case
    {
        // Null leaves the resource handle as it is, so the program's own IDD_SOURCE is found; the
        // library's handle brings up the library's template of the same number.
        HINSTANCE state;
        const wchar_t* caption;
    } cases[] = {{nullptr, L"Program"}, {library, L"Library"}};
    HINSTANCE saved = AfxGetResourceHandle();
    for (const Case& c : cases) {
        if (c.state)
            AfxSetResourceHandle(c.state);
        CDialog dlg(IDD_SOURCE);
        std::wstring caption;
        AnswerNextDialog([&](HWND h) {
            caption = TextOf(h);
            KeyPress(VK_ESCAPE);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(caption, c.caption);
        // Put back in every round, since later lookups use the same handle. The checks above are
        // EXPECT and not ASSERT, so a failure still reaches this line.
        AfxSetResourceHandle(saved);
    }
}

} // namespace

TEST_F(ModalDialogTest, ATemplateLeftAtTheOriginIsCentredOverItsOwner)
{
    // The smallest template in memory: the header, then three zero words for no menu, the standard
    // dialog class and an empty title. DLGTEMPLATE has to start on a DWORD boundary, hence the
    // alignment.
    struct alignas(4) BareTemplate
    {
        DLGTEMPLATE head;
        WORD menu = 0, windowClass = 0, title = 0;
    };
    struct Case
    {
        const char* what;
        DWORD style;
        short x, y;
        bool centred;
    } cases[] = {
        {"at the origin", WS_POPUP | WS_CAPTION, 0, 0, true},
        {"placed by the template", WS_POPUP | WS_CAPTION, 30, 20, false},
        {"absolute at the origin", WS_POPUP | WS_CAPTION | DS_ABSALIGN, 0, 0, false},
    };
    RECT ownerRect;
    GetWindowRect(owner, &ownerRect);
    for (const Case& c : cases) {
        BareTemplate t{};
        t.head.style = c.style;
        t.head.x = c.x;
        t.head.y = c.y;
        t.head.cx = 100;
        t.head.cy = 60;
        CDialog dlg;
        // The dialog reads the template when DoModal runs, so t has to stay alive until then.
        ASSERT_TRUE(dlg.InitModalIndirect(&t.head, &mainWnd));
        RECT shown{};
        AnswerNextDialog([&](HWND h) {
            GetWindowRect(h, &shown);
            // The template has no controls and so no button to press; the command that an OK
            // button would send is sent directly.
            SendMessage(h, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.what;
        // Compares the middles of the two windows. Integer division can lose half a pixel, as with
        // edges at 10 and 111, whose middle 60.5 becomes 60, so a centred dialog may be off by 1.
        const int dx = (shown.left + shown.right) / 2 - (ownerRect.left + ownerRect.right) / 2;
        const int dy = (shown.top + shown.bottom) / 2 - (ownerRect.top + ownerRect.bottom) / 2;
        if (c.centred) {
            EXPECT_LE(std::abs(dx), 1) << c.what;
            EXPECT_LE(std::abs(dy), 1) << c.what;
        } else {
            EXPECT_GT(std::abs(dx) + std::abs(dy), 20) << c.what;
        }
    }
}
