// The output window in its document window: shown for an output view's tab with the view's pages in
// its preview, emptied when the view is left, and its commands: the page zoom and its cycle, the
// expression scale and its cycle with the stored setting, and scrolling by keys.

#include "support/PrintingPdf.h"
#include "support/AppTestSupport.h"
#include "support/DocumentWindowTesting.h"
#include "support/ScopedSettingsFolders.h"

#include "COutputWnd.h"
#include "CZevereApp.h"
#include "resource.h"

#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereDocumentDataRecord.h>
#include <platform/dialogtesting.h>
#include <platform/paths.h>
#include <platform/textcodec.h>
#include <platform/windowtesting.h>
#include <qkernel/DRMessageManager.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path SourceDir()
{
    if (const char* dir = std::getenv("QUILTRA_SOURCE_DIR"))
        return dir;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

constexpr int kPiecesTab = PROJECTBAR_FIRST_TAB + 1;

class OutputWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureLibrariesStarted();
        app = std::make_unique<CZevereApp>();
        app->SetRegInfo(L"QuiltraTest", L"Editor", L"3.9", L"Quiltra");
        // The hexagon puzzle: its edit view, then the pieces and the solution, each of one page.
        DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
        collection.Flush();
        DRMessageManager messages;
        ASSERT_EQ(
            collection.AddTemplate(
                platform::WidePath((SourceDir() / "data" / "templates" / "hexagon24.xml").string()).c_str(),
                messages, 0),
            0);
        COutputCtrl::SetExpressionScale(0);
        window = std::make_unique<DocumentWindow>(900, 700);
    }
    void TearDown() override
    {
        window.reset();
        app.reset();
        getDocumentCollection().Flush();
    }

    COutputWnd* Output() const { return dynamic_cast<COutputWnd*>(window->view->GetCurrentObjectWindow()); }
    void ShowPieces() { window->ClickTab(window->view->GetViewBar(), kPiecesTab); }

    ScopedSettingsFolders settings;
    std::unique_ptr<CZevereApp> app;
    std::unique_ptr<DocumentWindow> window;
};

TEST_F(OutputWindowTest, AnOutputViewsTabShowsItsPagesAndLeavingItEmptiesThePreview)
{
    EXPECT_EQ(Output(), nullptr) << "the edit view comes first";
    ShowPieces();
    COutputWnd* output = Output();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetUISchema(), 2u);
    COutputCtrl& preview = output->GetPreview();
    EXPECT_TRUE(preview.IsWindowVisible());
    EXPECT_EQ(preview.GetDocument(), window->doc.get());
    EXPECT_EQ(preview.GetPageCount(), 1);
    CRect client, placed;
    output->GetClientRect(&client);
    preview.GetWindowRect(&placed);
    output->ScreenToClient(&placed);
    EXPECT_EQ(placed, client);
    EXPECT_TRUE(window->doc->IsModified());
    EXPECT_EQ(std::wstring(window->doc->getData()->getActiveView()), L"pieces");

    // Back to the edit view: the preview is hidden, without document or pages.
    window->ClickTab(window->view->GetViewBar(), PROJECTBAR_FIRST_TAB);
    EXPECT_FALSE(preview.IsWindowVisible());
    EXPECT_EQ(preview.GetDocument(), nullptr);
    EXPECT_EQ(preview.GetPageCount(), 0);
    // And the solution's window gets its own page.
    window->ClickTab(window->view->GetViewBar(), kPiecesTab + 1);
    ASSERT_NE(Output(), nullptr);
    EXPECT_NE(Output(), output);
    EXPECT_EQ(Output()->GetPreview().GetPageCount(), 1);
}

TEST_F(OutputWindowTest, ZoomCommandsSetTheDocumentsZoomAndTheCycleWrapsWithinTheTable)
{
    ShowPieces();
    COutputCtrl& preview = Output()->GetPreview();
    const int zooms[] = {50, 75, 100, 125, 150, 200, 300, 500};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(zooms[i]);
        EXPECT_TRUE(window->Command(ID_PAGE_ZOOM_50 + i));
        EXPECT_DOUBLE_EQ(preview.GetScale(), zooms[i] / 100.0);
        EXPECT_DOUBLE_EQ(window->doc->getData()->getScale(), zooms[i] / 100.0);
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(window->Update(ID_PAGE_ZOOM_50 + j), std::make_pair(true, i == j ? 1 : 0));
    }
    // After 500 % comes 50 %.
    window->Command(ID_ZOOM_DROPDOWN);
    EXPECT_DOUBLE_EQ(preview.GetScale(), 0.5);
    window->Command(ID_ZOOM_DROPDOWN);
    EXPECT_DOUBLE_EQ(preview.GetScale(), 0.75);
    // A zoom outside the table (a document's 80 %) stays: no row is checked and the cycle does nothing.
    preview.SetScale(0.8);
    EXPECT_DOUBLE_EQ(window->doc->getData()->getScale(), 0.8);
    window->Command(ID_ZOOM_DROPDOWN);
    EXPECT_DOUBLE_EQ(preview.GetScale(), 0.8);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(window->Update(ID_PAGE_ZOOM_50 + j).second, 0);
    // The document keeps its zoom within its range.
    preview.SetScale(9.0);
    EXPECT_DOUBLE_EQ(window->doc->getData()->getScale(), 5.0);
    EXPECT_DOUBLE_EQ(preview.GetScale(), 5.0);
}

TEST_F(OutputWindowTest, TheExpressionScaleIsSharedStoredAndCyclesThroughAutomatic)
{
    ShowPieces();
    EXPECT_TRUE(window->Command(ID_EXPRESSION_SCALE_125));
    EXPECT_EQ(COutputCtrl::GetExpressionScale(), 125);
    EXPECT_EQ(app->GetCUParameter(L"Settings", L"expression-scale", DWORD(7)), 125u);
    EXPECT_EQ(window->Update(ID_EXPRESSION_SCALE_125), std::make_pair(true, 1));
    EXPECT_EQ(window->Update(ID_EXPRESSION_SCALE_AUTO), std::make_pair(true, 0));
    // The other output view has the same value.
    window->ClickTab(window->view->GetViewBar(), kPiecesTab + 1);
    EXPECT_EQ(window->Update(ID_EXPRESSION_SCALE_125), std::make_pair(true, 1));
    // 500 %, then automatic, then 25 %.
    window->Command(ID_EXPRESSION_SCALE_500);
    window->Command(ID_EXPRESSION_SCALE_DROPDOWN);
    EXPECT_EQ(COutputCtrl::GetExpressionScale(), 0);
    EXPECT_EQ(COutputCtrl::ExpressionFactor(COutputCtrl::GetExpressionScale()), 0.0);
    window->Command(ID_EXPRESSION_SCALE_DROPDOWN);
    EXPECT_EQ(COutputCtrl::GetExpressionScale(), 25);
    EXPECT_EQ(app->GetCUParameter(L"Settings", L"expression-scale", DWORD(7)), 25u);
    // A value outside the table leaves the cycle alone.
    COutputCtrl::SetExpressionScale(80);
    window->Command(ID_EXPRESSION_SCALE_DROPDOWN);
    EXPECT_EQ(COutputCtrl::GetExpressionScale(), 80);
}

TEST_F(OutputWindowTest, ScrollCommandsMoveThePreviewByPagesAndLines)
{
    ShowPieces();
    window->Command(ID_PAGE_ZOOM_300);
    COutputCtrl& preview = Output()->GetPreview();
    CRect client;
    preview.GetClientRect(&client);
    ASSERT_EQ(preview.GetScrollPosition(), CPoint(0, 0));
    EXPECT_TRUE(window->Command(ID_SCROLL_PAGE_DOWN));
    EXPECT_EQ(preview.GetScrollPosition(), CPoint(0, client.Height()));
    window->Command(ID_SCROLL_LINE_UP);
    EXPECT_EQ(preview.GetScrollPosition(), CPoint(0, client.Height() - client.Height() / 10));
    window->Command(ID_SCROLL_LINE_RIGHT);
    EXPECT_EQ(preview.GetScrollPosition().x, client.Width() / 10);
    window->Command(ID_SCROLL_LINE_LEFT);
    window->Command(ID_SCROLL_PAGE_UP);
    EXPECT_EQ(preview.GetScrollPosition(), CPoint(0, 0));
    window->Command(ID_SCROLL_LINE_DOWN);
    EXPECT_EQ(preview.GetScrollPosition(), CPoint(0, client.Height() / 10));
}

// ---- Printing through the document window ------------------------------------------------------------

int PdfPages(const std::wstring& file)
{
    const std::string info = RunTool("pdfinfo '" + platform::Utf8FromWide(file) + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Ctrl+P as the view takes it, the print dialog answered with the PDF printer and the file.
void Print(DocumentWindow& window, const std::wstring& file)
{
    using namespace platform::testing;
    AnswerNextPrintDialog([file](const PrintDialogRequest&) {
        PrintDialogAnswer answer;
        answer.printer = L"PDF";
        answer.outputFile = file;
        return answer;
    });
    window.Command(ID_FILE_PRINT);
    EXPECT_FALSE(ScriptsPending());
}

TEST_F(OutputWindowTest, PrintingAnOutputViewPrintsItsPagesAndTheEditViewOneEmptySheet)
{
    ScopedTempFolder folder;
    DOZ_ZevereDocumentData& data = *window->doc->getData();
    for (unsigned i = 0; i < data.ArrayDim(); ++i)
        data[i].setMMLText(i % 2 ? L"<math><mn>16</mn></math>"
                                 : L"<math><mn>25</mn><mo>+</mo><mn>3</mn></math>");
    // The edit view prints the framework's one page of a document of unknown length, empty.
    const std::wstring edit = folder.Path(L"edit.pdf");
    Print(*window, edit);
    EXPECT_EQ(PdfPages(edit), 1);
    EXPECT_EQ(RunTool("pdftotext '" + platform::Utf8FromWide(edit) + "' -").find_first_not_of(" \n\f"),
              std::string::npos);

    ShowPieces();
    const std::wstring pieces = folder.Path(L"pieces.pdf");
    Print(*window, pieces);
    EXPECT_EQ(PdfPages(pieces), 1);
    const std::string text = RunTool("pdftotext '" + platform::Utf8FromWide(pieces) + "' -");
    EXPECT_NE(text.find("16"), std::string::npos) << text;
    EXPECT_NE(text.find("25"), std::string::npos) << text;
    // The printer's paper was read for the fit: the PDF printer's A4.
    EXPECT_EQ(window->doc->getPrinterPaperSize(), CSize(21000, 29700));
}

} // namespace
