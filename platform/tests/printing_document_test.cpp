// Print jobs on the PDF printer: where the file goes, what ending, aborting and deleting the DC leave
// behind, the abort procedure, and drawing within and between pages.

#include "printing_pdf.h"

#include <platform/dialogtesting.h>
#include <platform/system.h>
#include <platform/wingdi.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The corners are in the DC's logical units, which are device pixels unless a map mode was set.
// The stock brush is not owned by anyone here and needs no deleting.
void DrawSomething(HDC dc)
{
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 100, 100, 1000, 1000);
}

TEST(PrintJob, AbortLeavesNoFileNorAnythingElse)
{
    struct Case
    {
        const char* name;
        int endedPages;
        bool pageOpen;
    };
    // The rows cover an open page and no open page, each with and without finished pages before
    // it, so both kinds of leftovers are tried together and apart.
    const Case cases[] = {
        {"before any page", 0, false},
        {"in the first page", 0, true},
        {"after two pages", 2, false},
        {"in the third page", 2, true},
    };
    for (const Case& c : cases) {
        PrintFolder folder;
        HDC dc = PdfPrinter(folder.WidePath("aborted.pdf"));
        ASSERT_NE(dc, nullptr);
        // No output name is given, so the file goes where the DC's port says.
        DOCINFO info{sizeof(DOCINFO), L"Aborted", nullptr, nullptr, 0};
        ASSERT_GT(StartDoc(dc, &info), 0) << c.name;
        for (int i = 0; i < c.endedPages; ++i) {
            ASSERT_GT(StartPage(dc), 0);
            DrawSomething(dc);
            ASSERT_GT(EndPage(dc), 0);
        }
        if (c.pageOpen) {
            ASSERT_GT(StartPage(dc), 0);
            DrawSomething(dc);
        }
        EXPECT_GT(AbortDoc(dc), 0) << c.name;
        // The whole folder is listed and not just aborted.pdf looked for, so a temporary file left
        // behind would be caught too.
        EXPECT_TRUE(folder.Entries().empty()) << c.name;
        // The job is gone: nothing more to end.
        EXPECT_LE(EndDoc(dc), 0) << c.name;
        // Deleting a DC normally finishes its document, so the folder is looked at once more to
        // show that an aborted one is not written after all.
        DeleteDC(dc);
        EXPECT_TRUE(folder.Entries().empty()) << c.name;
    }
}

TEST(PrintJob, EndingWritesTheFileAndADocumentWithoutPagesNone)
{
    PrintFolder folder;
    HDC dc = PdfPrinter(folder.WidePath("empty.pdf"));
    DOCINFO info{sizeof(DOCINFO), L"Empty", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &info), 0);
    // A document without pages ends successfully and still writes nothing, so success alone does
    // not mean that a file exists.
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(folder.Entries().empty());

    // The same DC takes a second job once the first has ended, and the file gets the name that the
    // first job left unused.
    ASSERT_TRUE(StartDocument(dc, L"One page"));
    DrawSomething(dc);
    // EndDoc ends the open page.
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"empty.pdf"});
    EXPECT_EQ(PdfPageCount(folder.Path("empty.pdf")), 1);
    DeleteDC(dc);
}

TEST(PrintJob, DeletingTheDcEndsTheDocument)
{
    PrintFolder folder;
    HDC dc = PdfPrinter(folder.WidePath("deleted.pdf"));
    ASSERT_TRUE(StartDocument(dc));
    DrawSomething(dc);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    DrawSomething(dc);
    // One page has been ended and the second is still open. Deleting the DC has to finish both the
    // page and the document, which gives the two pages counted below.
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_EQ(PdfPageCount(folder.Path("deleted.pdf")), 2);
}

// An abort procedure receives only the DC and a code, with no pointer for the caller's own data,
// so its record and its limit have to be globals.
std::vector<std::pair<HDC, int>> g_abortCalls;
int g_abortAfter = 0;

BOOL CALLBACK CountingAbortProc(HDC dc, int code)
{
    g_abortCalls.emplace_back(dc, code);
    // The call is recorded before it is counted. With a limit of 2 the first call sees 1 < 2 and
    // goes on, and the second sees 2 < 2 fail and cancels.
    return static_cast<int>(g_abortCalls.size()) < g_abortAfter ? TRUE : FALSE;
}

TEST(PrintJob, TheAbortProcedureCancelsBetweenPages)
{
    PrintFolder folder;
    HDC dc = PdfPrinter(folder.WidePath("cancelled.pdf"));
    // Both globals outlive a test, so they are set afresh before the job can make its first call.
    g_abortCalls.clear();
    g_abortAfter = 2;
    ASSERT_GT(SetAbortProc(dc, CountingAbortProc), 0);
    ASSERT_TRUE(StartDocument(dc));
    EXPECT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    // Exactly two calls with code 0, meaning no error, are expected: one for each EndPage and none
    // for starting the document or a page.
    const std::vector<std::pair<HDC, int>> expected{{dc, 0}, {dc, 0}};
    EXPECT_EQ(g_abortCalls, expected);
    // After the cancel the job is over, so no further page can be started, and the page that had
    // ended before leaves no file either.
    EXPECT_LE(StartPage(dc), 0);
    EXPECT_TRUE(folder.Entries().empty());
    DeleteDC(dc);
}

TEST(PrintJob, TheFileComesFromTheDocumentThePortOrThePerson)
{
    struct Case
    {
        const char* name;
        const char* port;                  // a name in the folder, "FILE:" or null
        const char* output;                // DOCINFO's
        std::optional<const char*> answer; // what the person names when asked
        const char* written;               // null: nothing
    };
    // The expected order is DOCINFO's name, then the port, then the person. The third row shows
    // that "FILE:" in DOCINFO also overrules a port that names a real file.
    const Case cases[] = {
        {"the PDF printer asks", nullptr, nullptr, "asked.pdf", "asked.pdf"},
        {"FILE: asks", "FILE:", nullptr, "asked.pdf", "asked.pdf"},
        {"DOCINFO's FILE: asks", "port.pdf", "FILE:", "asked.pdf", "asked.pdf"},
        {"the port names it", "port.pdf", nullptr, std::nullopt, "port.pdf"},
        {"DOCINFO names it", "FILE:", "docinfo.pdf", std::nullopt, "docinfo.pdf"},
        {"DOCINFO before the port", "port.pdf", "docinfo.pdf", std::nullopt, "docinfo.pdf"},
        {"asking cancelled", "FILE:", nullptr, "", nullptr},
    };
    for (const Case& c : cases) {
        PrintFolder folder;
        // Only names with ".pdf" are placed in the folder. "FILE:" has to reach the printer
        // unchanged, so it is merely widened.
        auto inFolder = [&](const char* name) {
            return std::string(name).find(".pdf") != std::string::npos
                       ? folder.WidePath(name)
                       : std::filesystem::path(name).wstring();
        };
        // These strings are kept in variables because CreateDC and DOCINFO are given pointers into
        // them, and the latter are still read in StartDoc.
        const std::wstring port = c.port ? inFolder(c.port) : std::wstring();
        const std::wstring output = c.output ? inFolder(c.output) : std::wstring();
        HDC dc = CreateDC(nullptr, L"PDF", c.port ? port.c_str() : nullptr, nullptr);
        ASSERT_NE(dc, nullptr) << c.name;
        // An answer that is present but empty stands for the person cancelling, and becomes an
        // empty path. One that is absent scripts nothing, for the rows where nobody should be
        // asked.
        if (c.answer)
            platform::testing::AnswerNextPrintFile(**c.answer ? folder.WidePath(*c.answer) : std::wstring());
        DOCINFO info{sizeof(DOCINFO), L"Where", c.output ? output.c_str() : nullptr, nullptr, 0};
        const int job = StartDoc(dc, &info);
        // A scripted answer has to be used up by StartDoc itself, not by CreateDC before it or by
        // a page after it.
        EXPECT_FALSE(platform::testing::ScriptsPending()) << c.name << ": asked when it should not, or not";
        if (c.written) {
            ASSERT_GT(job, 0) << c.name;
            ASSERT_GT(StartPage(dc), 0);
            DrawSomething(dc);
            ASSERT_GT(EndDoc(dc), 0);
            EXPECT_EQ(folder.Entries(), std::vector<std::string>{c.written}) << c.name;
        } else {
            EXPECT_EQ(job, SP_ERROR) << c.name;
            // Cancelling gives the same SP_ERROR as other failures, and the last error is what
            // tells them apart.
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED)) << c.name;
            EXPECT_TRUE(folder.Entries().empty()) << c.name;
        }
        DeleteDC(dc);
    }
}

TEST(PrintJob, AFileInAMissingFolderFailsToStart)
{
    PrintFolder folder;
    HDC dc = PdfPrinter(folder.WidePath("missing/file.pdf"));
    DOCINFO info{sizeof(DOCINFO), L"Nowhere", nullptr, nullptr, 0};
    // The missing folder is reported when the document starts, before a program has drawn any
    // pages in vain.
    EXPECT_EQ(StartDoc(dc, &info), SP_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    DeleteDC(dc);
}

TEST(PrintJob, AnInformationContextMeasuresButPrintsNothing)
{
    PrintFolder folder;
    // The temporary path lives until the end of the full expression, so the pointer is good for
    // the whole call.
    HDC ic = CreateIC(nullptr, L"PDF", folder.WidePath("ic.pdf").c_str(), nullptr);
    ASSERT_NE(ic, nullptr);
    EXPECT_EQ(GetDeviceCaps(ic, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_GT(GetDeviceCaps(ic, HORZRES), 0);
    SIZE extent{};
    EXPECT_TRUE(GetTextExtentPoint32(ic, L"Measure", 7, &extent));
    EXPECT_GT(extent.cx, 0);
    DOCINFO info{sizeof(DOCINFO), L"Never", nullptr, nullptr, 0};
    // The context knows the printer's resolution and fonts but refuses a job, and drawing on it
    // fails instead of being silently dropped.
    EXPECT_EQ(StartDoc(ic, &info), SP_ERROR);
    EXPECT_FALSE(Rectangle(ic, 0, 0, 100, 100));
    EXPECT_TRUE(DeleteDC(ic));
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(PrintJob, DrawingReachesPaperWithinPagesAndTheStateCarriesOver)
{
    PrintFolder folder;
    const auto file = folder.Path("state.pdf");
    HDC dc = PdfPrinter(file.wstring());
    DOCINFO info{sizeof(DOCINFO), L"State", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &info), 0);
    EXPECT_FALSE(Rectangle(dc, 0, 0, 100, 100)) << "before the first page";
    ASSERT_GT(StartPage(dc), 0);
    // In this mode a unit is a tenth of a millimetre and y grows upwards, so positions down the
    // page are negative. The corners 100, -100 and 500, -500 make a square from 10 to 50 mm.
    SetMapMode(dc, MM_LOMETRIC);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    SelectObject(dc, GetStockObject(NULL_PEN));
    EXPECT_TRUE(Rectangle(dc, 100, -100, 500, -500));
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_FALSE(Rectangle(dc, 0, 0, 100, 100)) << "between pages";
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(GetMapMode(dc), MM_LOMETRIC);
    // No brush, pen or map mode is set again, so this square, from 100 to 140 mm, comes out red
    // and in the right place only if all three outlived the page change.
    EXPECT_TRUE(Rectangle(dc, 1000, -1000, 1400, -1400));
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    // The brush is still selected until the DC is deleted, and a selected object must not be
    // deleted, hence this order.
    DeleteObject(red);

    // Each page is read at its own square and at the other page's, which must be white, so marks
    // that end up on the wrong page are noticed.
    const RenderedPage first(file, 1, 100), second(file, 2, 100);
    EXPECT_TRUE(Near(first.AtMm(30, 30), RGB(255, 0, 0)));
    EXPECT_TRUE(Near(first.AtMm(120, 120), RGB(255, 255, 255)));
    EXPECT_TRUE(Near(second.AtMm(120, 120), RGB(255, 0, 0)));
    EXPECT_TRUE(Near(second.AtMm(30, 30), RGB(255, 255, 255)));
}

} // namespace
