// Shows the tab, splitter, text and browser controls of the library in one frame: a split window
// whose left pane is a multi-tab window (a text page and a browser page) and whose right pane is a
// splitter view of two rows and two columns. Pass --quit to close at once (for a quick start check).
#include <ctrlkit/CCLEditWindow.h>
#include <ctrlkit/CCLHtmlCtrl.h>
#include <ctrlkit/CCLMultiTab.h>
#include <ctrlkit/CCLSplitWnd.h>
#include <ctrlkit/CCLSplitterView.h>

#include <afx/CFrameWnd.h>
#include <afx/CWinApp.h>
#include <afx/afxwin.h>

#include <cstring>

namespace {

class DemoFrame : public CFrameWnd
{
public:
    BOOL Build()
    {
        if (!Create(nullptr, L"Controls, part 3", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 900, 620)))
            return FALSE;
        CRect client;
        GetClientRect(&client);
        if (!m_split.Create(WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST))
            return FALSE;
        m_split.SetWidthHeight(460);

        if (!m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_split, 1))
            return FALSE;
        if (!m_edit.Create(WS_CHILD | WS_BORDER, CRect(0, 0, 10, 10), &m_tabs, 2) ||
            !m_html.Create(WS_CHILD, CRect(0, 0, 10, 10), &m_tabs, 3))
            return FALSE;
        m_edit.SetWindowText(L"Type here. Ctrl+Z undoes, and the tabs above switch pages.\r\n");
        m_edit.InitCheck();
        CString page = L"<html><body><h2>Browser page</h2><p>Shown by the web-browser host; "
                       L"Ctrl+A selects all.</p></body></html>";
        m_html.SetDocumentHTML(page);

        CCLAdvancedTab* pTop = m_tabs.AddTab(10, CLTAB_SHOWN | CLTAB_TEXT | CLTAB_TOP | CLTAB_SCROLL_ROUND);
        for (UINT id :
             {CLTAB_SCROLL_BACK10, CLTAB_SCROLL_BACK1, CLTAB_SCROLL_FORWARD1, CLTAB_SCROLL_FORWARD10})
            pTop->AddItemBase(id);
        pTop->AddItem(1, 0, L"Text", &m_edit);
        pTop->AddItem(2, 0, L"Browser", &m_html);
        for (int i = 3; i <= 12; ++i) {
            CString text;
            text.Format(L"Empty %d", i);
            pTop->AddItem(static_cast<UINT>(i), 0, text, nullptr);
        }
        CCLAdvancedTab* pLeft = m_tabs.AddTab(11, CLTAB_SHOWN | CLTAB_TEXT | CLTAB_TEXT_TURN3);
        pLeft->AddItem(1, 0, L"Side one", nullptr);
        pLeft->AddItem(2, 0, L"Side two", nullptr);
        m_tabs.RecalcLayout();
        m_tabs.SelectItem(pTop, 1u);

        m_pView = new CCLSplitterView; // deletes itself with its window
        if (!m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_split, 4,
                             nullptr))
            return FALSE;
        m_pView->Resize(2, 2);
        m_pView->SetPane(0, 1, RUNTIME_CLASS(CCLEditWindow));

        m_split.SetClientWnd(0, &m_tabs);
        m_split.SetClientWnd(1, m_pView);
        m_split.Reposition();
        return TRUE;
    }

private:
    CCLSplitWnd m_split;
    CCLMultiTab m_tabs;
    CCLEditWindow m_edit;
    CCLHtmlCtrl m_html;
    CCLSplitterView* m_pView = nullptr;
};

class DemoApp : public CWinApp
{
public:
    DemoApp() : CWinApp(L"ControlsDemo3") {}
    BOOL InitInstance() override
    {
        auto* pFrame = new DemoFrame; // deletes itself with its window
        if (!pFrame->Build())
            return FALSE;
        m_pMainWnd = pFrame;
        if (s_quit)
            pFrame->PostMessage(WM_CLOSE);
        return TRUE;
    }
    static bool s_quit;
};
bool DemoApp::s_quit = false;

DemoApp theApp;

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quit") == 0)
            DemoApp::s_quit = true;
    return AfxWinMain(argc, argv);
}
