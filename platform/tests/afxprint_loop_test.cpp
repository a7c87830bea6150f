// The view's print loop: printing through the print dialog into a PDF file (pages, text, drawing in
// place and the document's title), page ranges and documents of unknown length, printing directly,
// cancelling, a failed start, the printer chosen in print setup, and the preview printed to a file.

#include "afxprint_fixture.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using platform::testing::AnswerNextPrintFile;
using platform::testing::PrintDialogAnswer;
using platform::testing::PrintDialogRequest;
using platform::testing::ScriptsPending;

namespace {

// A test queues the answer to the coming dialog or file question, sends the view a print command
// and then checks three results: the hooks the view noted, the prompts the application noted and
// the PDF file read back from the folder. The answer has to be queued before the command, because
// the dialog runs inside it. View, document and application live through a whole test, so one that
// prints several times clears their notes in between. ExpectPages compares the file with the page
// numbers that should be in it, by text and by the place of the rectangle.
std::vector<std::string> HookNames(const std::vector<PagesView::Hook>& hooks)
{
    std::vector<std::string> names;
    // Page 0 marks a hook that belongs to no page: "print" with page 2 becomes "print 2", while
    // "end" with page 0 stays "end".
    for (const auto& hook : hooks)
        names.push_back(hook.page ? hook.what + " " + std::to_string(hook.page) : hook.what);
    return names;
}

// Each page of the file holds its own text and rectangle and none of the others'.
void ExpectPages(const std::filesystem::path& file, const std::vector<UINT>& pages)
{
    // A failed assertion leaves this helper but not the test that called it. The count comes first
    // because the sheets below are opened by their number.
    ASSERT_EQ(PdfPageCount(file), static_cast<int>(pages.size()));
    // Sheets count from 1 in the file, whatever pages were chosen: for pages 2 to 3, sheet 1 has
    // to hold page 2.
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "sheet " << i + 1 << ", page " << pages[i]);
        const std::string text = PdfText(file, static_cast<int>(i + 1));
        // Looks for pages 1 to 3, so the list passed in may name only these.
        for (UINT other = 1; other <= 3; ++other)
            EXPECT_EQ(text.find("Page " + std::to_string(other)) != std::string::npos, other == pages[i])
                << text;
        RenderedPage sheet(file, static_cast<int>(i + 1), 50);
        ASSERT_GT(sheet.Width(), 0);
        for (UINT other = 1; other <= 3; ++other) {
            const CRect rect = PagesView::PageRect(other);
            // The centre in millimetres: halving the sum and going from tenths to millimetres
            // makes the 20, and y changes sign because MM_LOMETRIC counts upwards. Page 2 spans
            // 500 to 900 and -400 to -800, which gives x 70 and y 60. Neighbouring rectangles
            // overlap by 10 mm, but the centres at 40, 70 and 100 mm each lie in one rectangle
            // only.
            const double x = (rect.left + rect.right) / 20.0, y = -(rect.top + rect.bottom) / 20.0;
            EXPECT_TRUE(Near(sheet.AtMm(x, y), other == pages[i] ? RGB(0, 0, 0) : RGB(255, 255, 255)))
                << "rectangle of page " << other;
        }
        // The rectangle's edges are where the page put them, not a millimetre beside.
        const CRect own = PagesView::PageRect(pages[i]);
        // Page 1 starts 20 mm from the left, so at half its height 21 mm must be black and 19 mm
        // white.
        EXPECT_TRUE(Near(sheet.AtMm(own.left / 10.0 + 1, 60), RGB(0, 0, 0)));
        EXPECT_TRUE(Near(sheet.AtMm(own.left / 10.0 - 1, 60), RGB(255, 255, 255)));
        // The same for the lower right corner: on page 1 it lies at 60 by 80 mm, so 59 by 79 is
        // black and 61 by 81 white.
        EXPECT_TRUE(Near(sheet.AtMm(own.right / 10.0 - 1, 79), RGB(0, 0, 0)));
        EXPECT_TRUE(Near(sheet.AtMm(own.right / 10.0 + 1, 81), RGB(255, 255, 255)));
    }
}

TEST_F(PrintTest, ThePrintDialogPrintsTheChosenPagesThroughTheHooksInOrder)
{
    struct Case
    {
        const char* name;
        UINT documentPages; // 0: not said
        // Without a value the answer names no range.
        std::optional<DWORD> range;
        WORD from, to;
        // False where the document gives no last page, so the dialog has no range to offer.
        bool rangeOffered;
        std::vector<UINT> printed;
        // Can name a page that is not in the printed list: with an unknown length, page 2 is
        // prepared, and that call ends the loop before it is printed.
        std::vector<std::string> hooks;
    };
    const Case cases[] = {
        {"all three pages",
         3,
         std::nullopt,
         0,
         0,
         true,
         {1, 2, 3},
         {"prepare printing", "begin", "prepare page 1", "print 1", "prepare page 2", "print 2",
          "prepare page 3", "print 3", "end"}},
        {"pages 2 to 3",
         3,
         PD_PAGENUMS,
         2,
         3,
         true,
         {2, 3},
         {"prepare printing", "begin", "prepare page 2", "print 2", "prepare page 3", "print 3", "end"}},
        {"a range beyond the end",
         3,
         PD_PAGENUMS,
         3,
         9,
         true,
         {3},
         {"prepare printing", "begin", "prepare page 3", "print 3", "end"}},
        // OnPrepareDC ends a document of unknown length after its first page.
        {"a document of unknown length",
         0,
         std::nullopt,
         0,
         0,
         false,
         {1},
         {"prepare printing", "begin", "prepare page 1", "print 1", "prepare page 2", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_doc.m_nPages = c.documentPages;
        // The view serves all cases, and its notes would otherwise pile up.
        m_view->m_hooks.clear();
        m_view->m_rectDraw.clear();
        // The distance from the start of the array is the case's index and gives each its own
        // file. This needs c to be a reference into the array, not a copy.
        const std::string name = std::string("printed-") + std::to_string(&c - cases) + ".pdf";
        PrintDialogAnswer answer;
        answer.range = c.range;
        answer.fromPage = c.from;
        answer.toPage = c.to;
        PrintDialogRequest seen;
        AnswerPrintDialog(answer, m_folder.WidePath(name), &seen);
        Command(ID_FILE_PRINT);
        // The script is used up, so the dialog did open.
        EXPECT_FALSE(ScriptsPending());

        // The dialog offered the document's pages.
        EXPECT_EQ((seen.flags & PD_NOPAGENUMS) == 0, c.rangeOffered);
        if (c.rangeOffered) {
            EXPECT_EQ(seen.minPage, 1);
            EXPECT_EQ(seen.maxPage, c.documentPages);
        }
        EXPECT_EQ(HookNames(m_view->m_hooks), c.hooks);
        // One printing DC through the whole run, gone when it ends.
        HDC hDC = m_view->m_hooks[1].hDC;
        // The first hook, "prepare printing", comes before there is a DC, which is why the handle
        // is taken from the second and the loop starts at 1.
        ASSERT_NE(hDC, nullptr);
        for (size_t i = 1; i < m_view->m_hooks.size(); ++i) {
            EXPECT_EQ(m_view->m_hooks[i].hDC, hDC) << m_view->m_hooks[i].what;
            EXPECT_TRUE(m_view->m_hooks[i].printing) << m_view->m_hooks[i].what;
        }
        // GetDeviceCaps gives 0 for a handle that is no longer a DC, which shows that the loop
        // deleted it.
        EXPECT_EQ(GetDeviceCaps(hDC, LOGPIXELSX), 0);
        // The drawing area is the printable A4 sheet in tenths of a millimetre, y going down.
        ASSERT_EQ(m_view->m_rectDraw.size(), c.printed.size());
        for (const CRect& rect : m_view->m_rectDraw) {
            EXPECT_EQ(rect.left, 0);
            EXPECT_EQ(rect.top, 0);
            // One unit of slack for rounding between device pixels and tenths of a millimetre.
            EXPECT_NEAR(rect.right, 2100, 1);
            EXPECT_NEAR(rect.bottom, -2970, 1);
        }
        ExpectPages(m_folder.Path(name), c.printed);
        EXPECT_EQ(PdfTitle(m_folder.Path(name)), "Sudoku sheet");
    }
    EXPECT_TRUE(m_app.m_prompts.empty());
}

TEST_F(PrintTest, CancellingTheDialogPrintsNothing)
{
    PrintDialogAnswer answer;
    answer.ok = false;
    AnswerPrintDialog(answer, m_folder.WidePath("never.pdf"));
    Command(ID_FILE_PRINT);
    EXPECT_FALSE(ScriptsPending());
    // The dialog opens inside OnPreparePrinting, so that hook is noted even on a cancel; its FALSE
    // result stops the run before "begin".
    EXPECT_EQ(HookNames(m_view->m_hooks), std::vector<std::string>{"prepare printing"});
    EXPECT_TRUE(m_folder.Entries().empty());
    EXPECT_TRUE(m_app.m_prompts.empty()) << "a cancel is no failure";
}

TEST_F(PrintTest, PrintingDirectlyTakesTheApplicationsPrinterWithoutADialog)
{
    SetUpPdfPrinter(DMORIENT_PORTRAIT);
    // A dialog would take this script; printing directly must leave it.
    bool dialogShown = false;
    // The script writes to a local by reference, so it has to be used up before this test returns.
    platform::testing::AnswerNextPrintDialog([&dialogShown](const PrintDialogRequest&) {
        dialogShown = true;
        PrintDialogAnswer cancel;
        cancel.ok = false;
        return cancel;
    });
    // Print setup named no output file, so the printer asks for one when the job starts.
    AnswerNextPrintFile(m_folder.WidePath("direct.pdf"));
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_FALSE(dialogShown);
    ExpectPages(m_folder.Path("direct.pdf"), {1, 2, 3});
    EXPECT_EQ(m_view->m_hooks.back().what, "end");
    // The dialog's script is still there; the next dialog takes it.
    PRINTDLG leftover{};
    leftover.lStructSize = sizeof leftover;
    // Takes the waiting script, whose cancel makes the call return FALSE. It shows that the script
    // could have answered all along, and leaves none for the next test.
    EXPECT_FALSE(PrintDlg(&leftover));
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(ScriptsPending());
}

TEST_F(PrintTest, AFileChosenInTheDialogIsNotWrittenOverByTheNextPrint)
{
    AnswerPrintDialog(PrintDialogAnswer(), m_folder.WidePath("chosen.pdf"));
    Command(ID_FILE_PRINT);
    ASSERT_EQ(PdfPageCount(m_folder.Path("chosen.pdf")), 3);
    const auto written = std::filesystem::last_write_time(m_folder.Path("chosen.pdf"));

    // The printer stays chosen; its file is asked for again.
    m_doc.m_nPages = 2;
    // Two pages this time instead of three, so the page counts tell which file the job went to.
    AnswerNextPrintFile(m_folder.WidePath("next.pdf"));
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_FALSE(ScriptsPending());
    EXPECT_EQ(PdfPageCount(m_folder.Path("next.pdf")), 2);
    EXPECT_EQ(PdfPageCount(m_folder.Path("chosen.pdf")), 3);
    // The time would also give away a rewrite that left the page count as it was.
    EXPECT_EQ(std::filesystem::last_write_time(m_folder.Path("chosen.pdf")), written);
}

TEST_F(PrintTest, ADocumentThatCannotStartIsReportedAndLeavesNothing)
{
    SetUpPdfPrinter(DMORIENT_PORTRAIT);
    // The folder in this path does not exist, so the output file cannot be created.
    AnswerNextPrintFile(m_folder.WidePath("missing-folder/out.pdf"));
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_FALSE(ScriptsPending());
    EXPECT_EQ(m_app.m_prompts, std::vector<UINT>{AFX_IDP_FAILED_TO_START_PRINT});
    // Nothing began, so nothing ends.
    EXPECT_EQ(HookNames(m_view->m_hooks), std::vector<std::string>{"prepare printing"});
    EXPECT_TRUE(m_folder.Entries().empty());

    // Cancelling the question for the file is no failure.
    m_app.m_prompts.clear();
    // An empty name stands for cancelling the question.
    AnswerNextPrintFile(std::wstring());
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(m_app.m_prompts.empty());
    EXPECT_TRUE(m_folder.Entries().empty());
}

TEST_F(PrintTest, PrintSetupChoosesThePaperOfLaterPrintsAndACancelKeepsIt)
{
    PrintDialogRequest setup;
    SetUpPdfPrinter(DMORIENT_LANDSCAPE, &setup);
    EXPECT_TRUE(setup.flags & PD_PRINTSETUP);
    ASSERT_NE(m_app.m_hDevMode, nullptr);

    // A cancelled setup changes nothing.
    PrintDialogAnswer cancel;
    cancel.ok = false;
    // The opposite of the orientation in force, so it would show in the next print if a cancelled
    // answer were taken over.
    cancel.orientation = DMORIENT_PORTRAIT;
    AnswerPrintDialog(cancel, std::wstring());
    m_app.OnCmdMsg(ID_FILE_PRINT_SETUP, CN_COMMAND, nullptr, nullptr);

    PrintDialogRequest print;
    AnswerPrintDialog(PrintDialogAnswer(), m_folder.WidePath("landscape.pdf"), &print);
    Command(ID_FILE_PRINT);
    EXPECT_FALSE(ScriptsPending());
    // The answer to this dialog sets no orientation, so landscape can come only from the blocks
    // the application kept.
    EXPECT_EQ(print.orientation, DMORIENT_LANDSCAPE) << "the print dialog starts from the setup";
    ASSERT_EQ(PdfPageCount(m_folder.Path("landscape.pdf")), 3);
    for (int page = 1; page <= 3; ++page) {
        const PdfSize size = PdfPageSize(m_folder.Path("landscape.pdf"), page);
        // PDF sizes are in points, 72 to the inch: 297 mm is about 842 and 210 mm about 595.
        EXPECT_NEAR(size.width, 842, 1) << page;
        EXPECT_NEAR(size.height, 595, 1) << page;
    }
    // The drawing area turned with the paper.
    ASSERT_FALSE(m_view->m_rectDraw.empty());
    EXPECT_NEAR(m_view->m_rectDraw[0].right, 2970, 1);
    EXPECT_NEAR(m_view->m_rectDraw[0].bottom, -2100, 1);
}

TEST_F(PrintTest, PreviewPrintsIntoAFileOnTheApplicationsPaper)
{
    SetUpPdfPrinter(DMORIENT_LANDSCAPE);
    AnswerNextPrintFile(m_folder.WidePath("preview.pdf"));
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_FALSE(ScriptsPending());
    // The page check also fits turned paper, since its positions are measured from the top left
    // corner.
    ExpectPages(m_folder.Path("preview.pdf"), {1, 2, 3});
    EXPECT_GT(PdfPageSize(m_folder.Path("preview.pdf"), 1).width,
              PdfPageSize(m_folder.Path("preview.pdf"), 1).height);

    // No name, no file and no complaint.
    m_view->m_hooks.clear();
    AnswerNextPrintFile(std::wstring());
    Command(ID_FILE_PRINT_PREVIEW);
    // Without a file name the run ends after preparation, as with a cancelled dialog.
    EXPECT_EQ(HookNames(m_view->m_hooks), std::vector<std::string>{"prepare printing"});
    EXPECT_EQ(m_folder.Entries(), std::vector<std::string>{"preview.pdf"});
    EXPECT_TRUE(m_app.m_prompts.empty());
}

TEST_F(PrintTest, EveryViewAnswersThePrintCommands)
{
    for (UINT nID : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW}) {
        AFX_CMDHANDLERINFO info{};
        // With an info record passed in, OnCmdMsg looks up the handler and fills in the target
        // instead of calling it.
        EXPECT_TRUE(m_view->OnCmdMsg(nID, CN_COMMAND, nullptr, &info)) << nID;
        EXPECT_EQ(info.pTarget, m_view) << nID;
    }
    EXPECT_TRUE(m_view->m_hooks.empty()) << "asking runs nothing";
}

} // namespace
