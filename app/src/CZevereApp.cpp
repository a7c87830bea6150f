/*
 * Brings the program up and down and answers its application-wide commands. InitInstance sets the
 * registry identity, reads the command line, loads the template collection and options behind a
 * splash window, then creates the document template and main frame, in an order later steps depend
 * on; ExitInstance hands the options back to the library. New documents go through the first
 * registered document template, either after a dialog or directly. The toolbar's drop-down menu
 * records the chosen template's ID and then sends the ordinary New command.
 */
#include "CZevereApp.h"

#include "AppPaths.h"
#include "AppSettings.h"
#include "CAboutDlg.h"
#include "CChildFrame.h"
#include "CFileTypeDlg.h"
#include "CMainFrame.h"
#include "CProjectView.h"
#include "CUpdateCheck.h"
#include "CZevereDoc.h"
#include "StartupLog.h"
#include "resource.h"

#include <afx/CDocTemplate.h>
#include <afx/CMenu.h>
#include <afx/CRecentFileList.h>
#include <ctrlkit/CSplashWnd.h>
#include <ctrlkit/CTipDlg.h>
#include <eqlib/EQUARION__GlobalsStorage.h>
#include <eqlib/EqOperatorDictionary.h>
#include <eqlib/EqlibStartup.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereTemplateObject.h>
#include <platform/commctrl.h>
#include <platform/commdlg.h>
#include <platform/ctltoolbar.h>
#include <platform/htmlhelp.h>
#include <platform/system.h>
#include <qkernel/QdeStartup.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// The registry identity: company and product are the build's; version and component are fixed.
#ifndef QUILTRA_REG_COMPANY
#define QUILTRA_REG_COMPANY L"Quiltra"
#endif
#ifndef QUILTRA_REG_PRODUCT
#define QUILTRA_REG_PRODUCT L"Quiltra"
#endif

namespace {

constexpr wchar_t kRegVersion[] = L"3.9";
constexpr wchar_t kRegComponent[] = L"Quiltra";
constexpr DWORD kMainFrameStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
constexpr UINT kNoDocumentBar = ID_VIEW_MAINBAR;

CDocTemplate* FirstDocTemplate(const CWinApp& app)
{
    POSITION pos = app.GetFirstDocTemplatePosition();
    return pos ? app.GetNextDocTemplate(pos) : nullptr;
}

// The completed splash stays on screen for a moment. A plain sleep would keep the window system from
// ever showing it here, so the pause hands it turns and paints what it asks for; input waits.
void PauseWithSplash(DWORD milliseconds)
{
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    for (;;) {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            ::DispatchMessage(&msg);
        const ULONGLONG now = ::GetTickCount64();
        // Tested before the subtraction below, which is unsigned and would wrap to a huge value
        // once the end has passed. With 25 ms left the sleep is 10 ms, with 4 ms left it is 4.
        if (now >= end)
            break;
        ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(10, end - now)));
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CZevereApp, CCLApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_HELP, OnHelpContents)
ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
ON_COMMAND(ID_TIP_OF_THE_DAY, OnTipOfTheDay)
ON_COMMAND(ID_FILE_NEW_FROM_TEMPLATE, OnFileNewFromTemplate)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
ON_NOTIFY(TBN_DROPDOWN, kNoDocumentBar, OnTemplateDropDown)
END_MESSAGE_MAP()

CZevereApp::CZevereApp() = default;

CZevereApp::~CZevereApp() = default;

BOOL CZevereApp::InitInstance()
{
    StartupLog::Mark("start");
    INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), 0xFF};
    ::InitCommonControlsEx(&controls);
    CCLApp::InitInstance();

    if (!AfxOleInit()) {
        AfxMessageBox(IDS_OLE_INIT_FAILED, 0);
        return FALSE;
    }
    AfxEnableControlContainer();

    // Both identities must be in place before LoadStdProfileSettings reads the recent files
    // further down.
    SetRegInfo(QUILTRA_REG_COMPANY, QUILTRA_REG_PRODUCT, kRegVersion, kRegComponent);
    Eqlib_SetRegInfo(QUILTRA_REG_COMPANY, QUILTRA_REG_PRODUCT, kRegVersion);
    StartUpQDE(2);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // A plain start opens no document by itself.
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileNew)
        cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
    // A start by another program through OLE, embedded or automated, shows no splash; the tip
    // further down hangs on the same flag.
    const BOOL splashAllowed = cmdInfo.m_bShowSplash && !cmdInfo.m_bRunEmbedded && !cmdInfo.m_bRunAutomated;
    // Read after the change above, so a plain start counts as nothing given, while a file on the
    // command line does not.
    const bool nothingGiven = cmdInfo.m_nShellCommand == CCommandLineInfo::FileNothing;

    CSplashWnd::setBMP(AppDataPath(kSplashPicture));
    CSplashWnd::setTopLeft(195, 290);
    CSplashWnd::setWidth(175);
    CSplashWnd::EnableSplashScreen(splashAllowed);
    CSplashWnd::ShowSplashScreen(nullptr);
    if (CSplashWnd::GetSplashWnd())
        StartupLog::Mark("splash-shown");

    Zevere_LoadDocumentCollection(AppDataPath(kTemplateCollection));
    StartupLog::Mark("collection");

    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    CString text = GetSplashMessage(0);
    CSplashWnd::SetProgress(text);
    storage->loadStyles(1);
    storage->loadToolBarSet();
    CSplashWnd::SetProgress(33);

    text = GetSplashMessage(1);
    CSplashWnd::SetProgress(text);
    // The result is dropped, so the call matters only for what it does inside the library; the
    // same holds for the two vectors in the next step.
    getOperatorEntryByName(L"", -1);
    CSplashWnd::SetProgress(66);

    text = GetSplashMessage(2);
    CSplashWnd::SetProgress(text);
    {
        std::vector<CString> runs;
        std::vector<long> styles;
        runs.reserve(8);
        styles.reserve(8);
        getMathMLChar2Style(runs, styles, L"", L"", -1, nullptr);
    }
    CSplashWnd::SetProgress(100);
    StartupLog::Mark("formula-library");

    PauseWithSplash(1000);

    // The library's options go into the shared storage here and return in ExitInstance. The update
    // option must be set before CUpdateCheck::Start, which reads it from the storage.
    storage->setCurrentEquarionContentMathML_TranslateTimes(Eqlib_GetTimes2Times());
    storage->setCurrentEquarionState_TranslatePref(Eqlib_GetTranslator());
    storage->setOptionsValue(Eqlib_GetOptionsValue());
    storage->setOption_Check4Updates(Eqlib_GetCheck4Updates());
    storage->setOption_CalcTextWithoutBearing();

    LoadStdProfileSettings(4);
    StartupLog::Mark("recent-files");

    // Needed before the shell command, which opens files through it, and before the New commands,
    // which ask for the first template.
    AddDocTemplate(new CMultiDocTemplate(IDR_QUILTRTYPE, RUNTIME_CLASS(CZevereDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CProjectView)));
    StartupLog::Mark("document-template");

    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, kMainFrameStyle, nullptr, nullptr)) {
        CSplashWnd::HideSplashScreen();
        return FALSE;
    }
    // Must precede the shell command: an MDI child frame takes its parent from m_pMainWnd.
    m_pMainWnd = frame;
    StartupLog::Mark("main-frame");

    EnableShellOpen();
    frame->DragAcceptFiles(TRUE);

    // FALSE does not only mean failure: a command such as printing from the command line is then
    // complete, and the program ends.
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    StartupLog::Mark("shell-command");

    // Shown only now, so a document named on the command line is already in the frame when it
    // first appears.
    frame->ShowWindow(m_nCmdShow);
    frame->RecalcLayout(TRUE);
    frame->UpdateWindow();
    CSplashWnd::HideSplashScreen();
    StartupLog::Mark("main-frame-shown");

    // Without templates nothing can be made or opened: say so once, then go on.
    if (getDocumentCollection().GetItemsInContainer() == 0) {
        AfxMessageBox(IDS_NO_TEMPLATES, MB_OK | MB_ICONEXCLAMATION);
        StartupLog::Mark("no-templates-reported");
    }

    if (splashAllowed && nothingGiven) {
        StartupLog::Mark("tip");
        ShowTipAtStartup(AppDataPath(kTipsFile), this);
    }

    if (nothingGiven && GetShowNewAtStartup() != 0) {
        StartupLog::Mark("new-dialog");
        // SendMessage returns only when the dialog has closed, so the update check below starts
        // after it.
        frame->SendMessage(WM_COMMAND, ID_FILE_NEW_FROM_TEMPLATE, 0);
    }
    CUpdateCheck::Start(*this);
    StartupLog::Mark("started");
    return TRUE;
}

BOOL CZevereApp::OnIdle(LONG lCount)
{
    // The first idle moment after start-up, for the start-up timings.
    if (!m_bIdleSeen && lCount == 0) {
        m_bIdleSeen = true;
        StartupLog::Mark("idle");
    }
    return CCLApp::OnIdle(lCount);
}

// Stops the update check first, which may take up to kExitWait, so that its receiver window is
// gone before the library shuts down. The options are saved before clearStyles and ShutDownQDE
// take the library's state apart.
int CZevereApp::ExitInstance()
{
    StartupLog::Mark("exit");
    CUpdateCheck::Stop();
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    Eqlib_SetOptionsValue(storage->getOptionsValue());
    Eqlib_SetTimes2Times(storage->getCurrentEquarionContentMathML_TranslateTimes());
    Eqlib_SetTranslator(storage->getCurrentEquarionState_TranslatePref());
    Eqlib_SetCheck4Updates(storage->getOption_Check4Updates());
    storage->clearStyles();
    ShutDownQDE();
    return CCLApp::ExitInstance();
}

// Sets the file type before the base class opens the file, so that code running during the open
// finds it.
CDocument* CZevereApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    CurrentFileType = CZevereDoc::FileTypeOfPath(lpszFileName);
    return CWinApp::OpenDocumentFile(lpszFileName);
}

// Works in two passes over the visible templates: the first adds one submenu for each distinct
// group, the second fills them. Templates in groups A, B, A give submenu A with two items and B
// with one. FALSE can leave the menu with some empty submenus.
BOOL CZevereApp::AppendTemplateMenu(CMenu* menu, const wchar_t* defaultId)
{
    if (!menu || !menu->GetSafeHmenu())
        return FALSE;
    DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
    const long count = static_cast<long>(collection.GetItemsInContainer());
    auto visibleRoot = [&collection](long i) -> DOZ_ZevereTemplateObject* {
        DOZ_ZevereTemplateObject* root = collection.getRootObject(i);
        return root && root->getVisible() ? root : nullptr;
    };

    // Groups in the order the collection first names them.
    std::map<std::wstring, HMENU> groups;
    for (long i = 0; i < count; ++i) {
        DOZ_ZevereTemplateObject* root = visibleRoot(i);
        if (!root)
            continue;
        const std::wstring group = root->getGroup();
        if (groups.count(group))
            continue;
        HMENU popup = ::CreatePopupMenu();
        if (!popup)
            return FALSE;
        groups[group] = popup;
        // Attached at once, so that the menu owns the popup and destroys it with itself, also
        // after an early FALSE.
        menu->AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), group.c_str());
    }

    const std::wstring wanted = defaultId ? defaultId : L"";
    for (long i = 0; i < count; ++i) {
        DOZ_ZevereTemplateObject* root = visibleRoot(i);
        if (!root)
            continue;
        // The entry exists because the first pass applied the same visibility test; otherwise the
        // brackets would add a null handle.
        HMENU popup = groups[root->getGroup()];
        // The count before the insertion is the new item's zero-based position, which
        // SetMenuDefaultItem needs as well.
        const UINT position = static_cast<UINT>(::GetMenuItemCount(popup));
        // The complement, so that index 0 never gives the id 0.
        const UINT id = ~static_cast<UINT>(i);
        ::InsertMenu(popup, position, MF_BYPOSITION | MF_STRING, id, root->getName().c_str());
        if (root->getID() == wanted)
            ::SetMenuDefaultItem(popup, position, TRUE);
    }
    return TRUE;
}

void CZevereApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

void CZevereApp::ShowHelp(UINT command)
{
    ::HtmlHelp(::GetDesktopWindow(), AppDataPath(kHelpFile), command, 0);
}

void CZevereApp::OnHelpContents()
{
    ShowHelp(HH_DISPLAY_TOC);
}

void CZevereApp::OnHelpFinder()
{
    ShowHelp(HH_DISPLAY_SEARCH);
}

void CZevereApp::OnHelpIndex()
{
    ShowHelp(HH_DISPLAY_INDEX);
}

void CZevereApp::OnTipOfTheDay()
{
    ShowTipOfTheDay(AppDataPath(kTipsFile), this);
}

void CZevereApp::OnFileNewFromTemplate()
{
    CDocTemplate* docTemplate = FirstDocTemplate(*this);
    if (!docTemplate) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    CFileTypeDlg dialog(m_pMainWnd);
    StartupLog::Mark("new-dialog-open");
    if (dialog.DoModal() == IDOK)
        docTemplate->OpenDocumentFile(nullptr, TRUE);
}

void CZevereApp::OnFileNew()
{
    if (CDocTemplate* docTemplate = FirstDocTemplate(*this))
        docTemplate->OpenDocumentFile(nullptr, TRUE);
}

// Calls the override above rather than the base, so the file type is taken from the chosen path.
void CZevereApp::OnFileOpen()
{
    CString path;
    if (CZevereDoc::DoFileDialog(CZevereDoc::kOpen, AFX_IDS_OPENFILE, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, path,
                                 nullptr))
        OpenDocumentFile(path);
}

BOOL CZevereApp::OnOpenRecentFile(UINT nID)
{
    if (m_pRecentFileList) {
        // The first recent-file id gives index 0. An index past the list leaves CurrentFileType as
        // it was and goes on to the base class.
        const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
        if (index >= 0 && index < m_pRecentFileList->GetSize())
            CurrentFileType = CZevereDoc::FileTypeOfPath((*m_pRecentFileList)[index]);
    }
    return CWinApp::OnOpenRecentFile(nID);
}

void CZevereApp::OnTemplateDropDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* drop = reinterpret_cast<const NMTOOLBAR*>(pNMHDR);
    if (drop->iItem != ID_FILE_NEW_FROM_TEMPLATE)
        return;
    HWND bar = pNMHDR->hwndFrom;
    // TB_GETITEMRECT wants a button's index, not its command id.
    const LRESULT index = ::SendMessage(bar, TB_COMMANDTOINDEX, ID_FILE_NEW_FROM_TEMPLATE, 0);
    RECT button = {};
    ::SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
    // The menu opens under the button's lower left corner; TrackPopupMenu takes screen
    // coordinates.
    POINT corner = {button.left, button.bottom};
    ::ClientToScreen(bar, &corner);

    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    const CString lastId = GetLastTemplateID();
    AppendTemplateMenu(&menu, lastId);
    HWND owner = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    // TPM_RETURNCMD gives back the chosen id instead of sending a command, so these ids cannot be
    // taken for commands; 0 means the menu was closed without a choice.
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_NONOTIFY | TPM_RETURNCMD, corner.x, corner.y, owner));
    if (chosen == 0)
        return;
    // Undoes the complement from AppendTemplateMenu: index 2 has id 0xFFFFFFFD, whose complement
    // is 2 again.
    const long i = static_cast<long>(~chosen);
    DOZ_ZevereTemplateObject* root = getDocumentCollection().getRootObject(i);
    if (!root)
        return;
    // Stored before the command goes out, since ID_FILE_NEW carries no template with it.
    SetLastTemplateID(CString(root->getID().c_str()));
    if (owner)
        ::SendMessage(owner, WM_COMMAND, ID_FILE_NEW, 0);
}
