// Shows the tab, splitter, text and browser controls of the library in one frame: a split window
// whose left pane is a multi-tab window (a text page and a browser page) and whose right pane is a
// splitter view of two rows and two columns. Pass --quit to close at once (for a quick start check),
// --shot <file.png> to save a picture of the window and close.
#include <ctrlkit/CCLEditWindow.h>
#include <ctrlkit/CCLHtmlCtrl.h>
#include <ctrlkit/CCLMultiTab.h>
#include <ctrlkit/CCLSplitWnd.h>
#include <ctrlkit/CCLSplitterView.h>

#include <ctrlkit/ctrlkitImage.h>

#include <afx/CBitmap.h>
#include <afx/CFrameWnd.h>
#include <afx/CWinApp.h>
#include <afx/afxwin.h>

#include <platform/gdibitmap.h>
#include <platform/windowtesting.h>

#include <cstring>
#include <string>
#include <vector>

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
        // A pane may itself be a splitter view.
        m_pView->SetPane(0, 1, RUNTIME_CLASS(CCLSplitterView));

        m_split.SetClientWnd(0, &m_tabs);
        m_split.SetClientWnd(1, m_pView);
        m_split.Reposition();
        // A size change keeps the sizes; an even division once the view has its size.
        m_pView->Adjust();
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
        if (!s_shot.empty())
            SaveShot(pFrame->m_hWnd);
        if (s_quit || !s_shot.empty())
            pFrame->PostMessage(WM_CLOSE);
        return TRUE;
    }
    static bool s_quit;
    static std::wstring s_shot;

private:
    static void SaveShot(HWND hwnd)
    {
        platform::testing::PumpUntilIdle();
        const platform::testing::WindowPixels shot = platform::testing::ReadWindowPixels(hwnd);
        std::vector<DWORD> bits(shot.pixels.size());
        for (size_t i = 0; i < bits.size(); ++i)
            bits[i] = (GetRValue(shot.pixels[i]) << 16) | (GetGValue(shot.pixels[i]) << 8) |
                      GetBValue(shot.pixels[i]);
        CBitmap bitmap;
        if (shot.width > 0 && bitmap.Attach(::CreateBitmap(shot.width, shot.height, 1, 32, bits.data())))
            SaveImage(s_shot.c_str(), &bitmap, nullptr, 96);
    }
};
bool DemoApp::s_quit = false;
std::wstring DemoApp::s_shot;

DemoApp theApp;

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quit") == 0)
            DemoApp::s_quit = true;
        else if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc)
            DemoApp::s_shot = std::wstring(argv[i + 1], argv[i + 1] + std::strlen(argv[i + 1]));
    return AfxWinMain(argc, argv);
}
