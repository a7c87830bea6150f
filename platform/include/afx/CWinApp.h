#pragma once
// The application: the one object that InitInstance, Run and ExitInstance the program, its settings
// profile and its resources. A shared library may have an application object of its own beside the
// program's; AfxGetApp always names the program's (the last one made, since libraries are set up first).

#include <afx/CCmdUI.h>
#include <afx/CCommandLineInfo.h>
#include <afx/CWinThread.h>
#include <afx/Position.h>
#include <platform/CString.h>
#include <platform/dialogs.h>
#include <platform/input.h>
#include <platform/window.h>

class CDC;
class CDocManager;
class CDocTemplate;
class CDocument;
class CPrintDialog;
class CRecentFileList;
struct PRINTDLG;

class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Heap copies (malloc) the program may free and replace, as programs do with the profile name.
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG lCount) override;

    // Settings go to HKEY_CURRENT_USER\Software\<key>\<profile name>\<section>.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // *ppData is allocated with new[]; the caller deletes it.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
    // The key of the application's settings, or of one section (created when missing); the caller closes it.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCTSTR lpszSection);

    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;

    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    // Reads the program's arguments (as AfxWinMain was given them) into rCmdInfo.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out the shell command: a new document, nothing, a file opened, or a file printed and
    // closed. FALSE when the file could not be opened.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // ---- Documents ----
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    int GetOpenDocumentCount() const;
    CDocManager* m_pDocManager = nullptr;
    // The recent-file list of nMaxMRU entries, read from the profile (written back at exit).
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    CRecentFileList* m_pRecentFileList = nullptr;
    // Files of the document types open in the program from the desktop: a desktop entry and the types'
    // file patterns are written to the user's data folder (XDG_DATA_HOME, else ~/.local/share), where the
    // desktop's file manager finds them; files opened there start the program with the file's path.
    // FALSE when the entry cannot be written.
    BOOL EnableShellOpen();
    // The command line being carried out by ProcessShellCommand (the printer of a print-to), or null.
    CCommandLineInfo* m_pCmdInfo = nullptr;

    // Documents enter their files here when their path is set. The list is kept once the frames that
    // show it exist; until then nothing is kept.
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    // Asks for the name of a file to open or save: fileName comes in as the proposal and goes out as the
    // choice; FALSE when the user cancels. Until the file dialog is wired in, nothing is ever chosen.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate = nullptr);

    // The standard commands a program maps to these.
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    // ---- The printer (CWinAppPrinting.cpp) ----
    // The printer the program prints on: blocks the application owns (freed with it), null until
    // the first print or setup takes the default printer's.
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
    // Lends the application's blocks to pPrintDlg; FALSE when no printer can be had.
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
    // Takes the default printer when asked to, when none is chosen, or when the chosen one is gone.
    void UpdatePrinterSelection(BOOL bForceDefaults);
    // The application takes the blocks (freeing its old ones unless told not to).
    void SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld = TRUE);
    // A DC of the application's printer attached to dc.
    BOOL CreatePrinterDC(CDC& dc);
    // Runs pPD over the application's blocks and keeps the choice; IDOK or IDCANCEL.
    virtual int DoPrintDialog(CPrintDialog* pPD);
    afx_msg void OnFilePrintSetup();

    // Every application object of the process in the order they were made (libraries' first).
    static int GetAppCount();
    static CWinApp* GetApp(int index);

protected:
    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
LPCTSTR AfxGetAppName();
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// The program's entry: the libraries' application objects are started first, then the program's
// InitInstance, its Run when that succeeds, and everybody's ExitInstance in reverse order. Returns the
// exit code.
int AfxWinMain(int argc = 0, char** argv = nullptr);

// The platform's OLE start-up and the control container: nothing to set up here, so they succeed.
BOOL AfxOleInit();
void AfxEnableControlContainer();

// Shows the wait cursor for its lifetime.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
