#pragma once
// For the framework's printing tests: an application that notes its prompts and maps print setup, a
// document of a given number of pages, and a view that notes the print loop's hooks and draws
// "Page N" with a black rectangle that moves along with the page number, in MM_LOMETRIC.

#include "printing_pdf.h"
#include "support/WindowFixture.h"

#include <afx/CCreateContext.h>
#include <afx/CDC.h>
#include <afx/CDocument.h>
#include <afx/CPrintDialog.h>
#include <afx/CPrintInfo.h>
#include <afx/CView.h>
#include <afx/CWinApp.h>
#include <afx/afxres.h>

#include <platform/dialogtesting.h>
#include <platform/memory.h>

#include <string>
#include <vector>

class PrintTestApp : public CWinApp
{
public:
    PrintTestApp() : CWinApp(L"Print tests") {}
    std::vector<UINT> m_prompts;
    int DoMessageBox(LPCTSTR, UINT, UINT nIDPrompt) override
    {
        m_prompts.push_back(nIDPrompt);
        return IDOK;
    }
    DECLARE_MESSAGE_MAP()
};

// Each test program includes this once.
// clang-format off
BEGIN_MESSAGE_MAP(PrintTestApp, CWinApp)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()
// clang-format on

class PagesDoc : public CDocument
{
public:
    UINT m_nPages = 3; // 0: the document does not say
};

class PagesView : public CView
{
public:
    struct Hook
    {
        std::string what;
        UINT page = 0;
        HDC hDC = nullptr;
        BOOL printing = FALSE;
    };
    std::vector<Hook> m_hooks;
    std::vector<CRect> m_rectDraw; // per printed page

    // Page N's rectangle, in tenths of a millimetre from the printable area's top-left corner.
    static CRect PageRect(UINT page)
    {
        return CRect(200 + 300 * (page - 1), -400, 600 + 300 * (page - 1), -800);
    }

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        Note("prepare printing", 0, nullptr);
        auto* pDoc = static_cast<PagesDoc*>(GetDocument());
        if (pDoc && pDoc->m_nPages)
            pInfo->SetMaxPage(pDoc->m_nPages);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override { Note("begin", 0, pDC); }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        if (pInfo) {
            Note("prepare page", pInfo->m_nCurPage, pDC);
            pDC->SetMapMode(MM_LOMETRIC);
        }
        CView::OnPrepareDC(pDC, pInfo);
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        Note("print", pInfo->m_nCurPage, pDC);
        m_rectDraw.push_back(pInfo->m_rectDraw);
        m_page = pInfo->m_nCurPage;
        CView::OnPrint(pDC, pInfo);
    }
    void OnEndPrinting(CDC* pDC, CPrintInfo*) override { Note("end", 0, pDC); }
    void OnDraw(CDC* pDC) override
    {
        if (!pDC->IsPrinting())
            return;
        const std::wstring text = L"Page " + std::to_wstring(m_page);
        pDC->TextOut(100, -100, text.c_str(), static_cast<int>(text.size()));
        pDC->SelectStockObject(BLACK_BRUSH);
        pDC->Rectangle(PageRect(m_page));
    }

private:
    void Note(const char* what, UINT page, CDC* pDC)
    {
        m_hooks.push_back({what, page, pDC ? pDC->GetSafeHdc() : nullptr, pDC ? pDC->IsPrinting() : FALSE});
    }
    UINT m_page = 0;
};

class PrintTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_doc.m_bAutoDelete = FALSE;
        m_doc.SetTitle(L"Sudoku sheet");
        HWND parent = MakeTopLevel("parent", WS_POPUP | WS_VISIBLE, 0, {50, 50, 350, 250});
        m_view = new PagesView;
        CCreateContext context;
        context.m_pCurrentDoc = &m_doc;
        ASSERT_TRUE(m_view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150),
                                   CWnd::FromHandle(parent), 1, &context));
    }

    void Command(UINT nID) { m_view->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }

    // The next print dialog is answered on the PDF printer into `file` (empty: the printer's own way).
    static void AnswerPrintDialog(platform::testing::PrintDialogAnswer answer, const std::wstring& file,
                                  platform::testing::PrintDialogRequest* seen = nullptr)
    {
        answer.printer = L"PDF";
        if (!file.empty())
            answer.outputFile = file;
        platform::testing::AnswerNextPrintDialog(
            [answer, seen](const platform::testing::PrintDialogRequest& request) {
                if (seen)
                    *seen = request;
                return answer;
            });
    }

    // Print setup on the PDF printer in an orientation.
    void SetUpPdfPrinter(short orientation, platform::testing::PrintDialogRequest* seen = nullptr)
    {
        platform::testing::PrintDialogAnswer answer;
        answer.orientation = orientation;
        AnswerPrintDialog(answer, std::wstring(), seen);
        ASSERT_TRUE(m_app.OnCmdMsg(ID_FILE_PRINT_SETUP, CN_COMMAND, nullptr, nullptr));
    }

    PrintTestApp m_app;
    PagesDoc m_doc;
    PagesView* m_view = nullptr;
    PrintFolder m_folder;
};

// The document's name in a PDF file.
inline std::string PdfTitle(const std::filesystem::path& file)
{
    std::istringstream info(RunTool("pdfinfo " + Quoted(file)));
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Title:", 0) == 0) {
            const size_t start = line.find_first_not_of(' ', 6);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    return std::string();
}
