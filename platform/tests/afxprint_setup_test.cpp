// The print dialog object, the application's printer blocks and DCs, and the printing members of CDC:
// print jobs and HIMETRIC sizes on a printer DC.

#include "afxprint_fixture.h"

#include <string>
#include <vector>

using platform::testing::AnswerNextPrintDialog;
using platform::testing::PrintDialogAnswer;
using platform::testing::PrintDialogRequest;
using platform::testing::ScriptsPending;

namespace {

// The tests follow the printer's DC and its two global blocks, DEVMODE and DEVNAMES, from their
// creation to whoever has to free them. What a CPrintDialog brings back is the caller's to free,
// which this helper does; what the application hands out is lent and stays its own until it is
// replaced or given up. Answers are queued before DoModal, which takes one for each dialog shown.
// The last tests leave dialogs aside and run print jobs and size conversions on a CDC made for the
// PDF printer.
void FreeBlocks(PRINTDLG& pd)
{
    if (pd.hDC)
        DeleteDC(pd.hDC);
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
    // Cleared so that a second call finds nothing to free.
    pd.hDC = nullptr;
    pd.hDevMode = pd.hDevNames = nullptr;
}

bool Alive(HGLOBAL block)
{
    // GlobalSize gives 0 for a handle that has been freed. A later allocation may get the same
    // handle value, and it then counts as alive again.
    return GlobalSize(block) != 0;
}

TEST(PrintDialogObject, DefaultsComeWithoutADialogAndNameTheirPrinter)
{
    struct Case
    {
        BOOL setupOnly;
        bool makesDC;
    };
    // The setup form brings back no DC, only the two blocks.
    for (const Case c : {Case{FALSE, true}, Case{TRUE, false}}) {
        SCOPED_TRACE(c.setupOnly ? "setup" : "print");
        CPrintDialog dialog(c.setupOnly);
        EXPECT_EQ((dialog.m_pd.Flags & PD_PRINTSETUP) != 0, c.setupOnly != FALSE);
        ASSERT_TRUE(dialog.GetDefaults());
        EXPECT_FALSE(ScriptsPending());
        EXPECT_EQ(dialog.GetPrinterDC() != nullptr, c.makesDC);
        EXPECT_EQ(std::wstring(dialog.GetDriverName()), L"spooler");
        // Comes back locked, hence the GlobalUnlock once the fields have been read.
        LPDEVMODE mode = dialog.GetDevMode();
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(std::wstring(dialog.GetDeviceName()), std::wstring(mode->dmDeviceName));
        EXPECT_EQ(mode->dmSize, sizeof(DEVMODE));
        GlobalUnlock(dialog.m_pd.hDevMode);
        EXPECT_FALSE(dialog.GetPortName().IsEmpty());
        // The default range is everything, one copy.
        EXPECT_TRUE(dialog.PrintAll());
        // -1 says that no page range was chosen.
        EXPECT_EQ(dialog.GetFromPage(), -1);
        EXPECT_EQ(dialog.GetCopies(), 1);
        // A DC made again from the blocks prints on the same printer.
        if (HDC made = dialog.CreatePrinterDC()) {
            EXPECT_GT(GetDeviceCaps(made, HORZRES), 0);
            DeleteDC(made);
            // The record must not keep the handle deleted just above, or FreeBlocks would delete
            // it a second time.
            dialog.m_pd.hDC = nullptr;
        } else {
            ADD_FAILURE() << "no DC from the default blocks";
        }
        FreeBlocks(dialog.m_pd);
    }
}

TEST(PrintDialogObject, TheChoiceComesBackAsRangeCopiesAndPaper)
{
    struct Case
    {
        const char* name;
        DWORD range;
        WORD from, to;
        bool all, pages, selection;
        // -1 unless the choice is a page range.
        int fromPage, toPage;
    };
    const Case cases[] = {
        {"all", PD_ALLPAGES, 0, 0, true, false, false, -1, -1},
        {"pages", PD_PAGENUMS, 2, 4, false, true, false, 2, 4},
        {"selection", PD_SELECTION, 0, 0, false, false, true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES);
        // The document's limits, which the dialog is shown; the chosen range 2 to 4 lies inside
        // them.
        dialog.m_pd.nMinPage = 1;
        dialog.m_pd.nMaxPage = 9;
        PrintDialogRequest seen;
        // Runs inside DoModal, so the locals it refers to are still there.
        AnswerNextPrintDialog([&](const PrintDialogRequest& request) {
            seen = request;
            PrintDialogAnswer answer;
            answer.printer = L"PDF";
            answer.orientation = DMORIENT_LANDSCAPE;
            answer.paperSize = DMPAPER_A5;
            answer.range = c.range;
            answer.fromPage = c.from;
            answer.toPage = c.to;
            answer.copies = 3;
            return answer;
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_FALSE(seen.flags & PD_PRINTSETUP);
        EXPECT_EQ(seen.maxPage, 9);
        EXPECT_EQ(dialog.PrintAll() != FALSE, c.all);
        EXPECT_EQ(dialog.PrintRange() != FALSE, c.pages);
        EXPECT_EQ(dialog.PrintSelection() != FALSE, c.selection);
        EXPECT_EQ(dialog.GetFromPage(), c.fromPage);
        EXPECT_EQ(dialog.GetToPage(), c.toPage);
        // Copies go to the device mode, with the paper.
        EXPECT_EQ(dialog.GetCopies(), 3);
        // With PD_USEDEVMODECOPIES the record stays at one copy while the device mode holds the 3.
        // Code that reads nCopies directly would miss them; GetCopies looks in the right place.
        EXPECT_EQ(dialog.m_pd.nCopies, 1);
        LPDEVMODE mode = dialog.GetDevMode();
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
        EXPECT_EQ(mode->dmPaperSize, DMPAPER_A5);
        GlobalUnlock(dialog.m_pd.hDevMode);
        EXPECT_EQ(std::wstring(dialog.GetDeviceName()), L"PDF");
        // The DC of the choice: A5 turned, 210 x 148 mm.
        HDC hDC = dialog.GetPrinterDC();
        ASSERT_NE(hDC, nullptr);
        // A5 is 148 mm wide and 210 mm high, so landscape swaps the two. The DC has to be made
        // from the chosen device mode, not from the printer's default paper.
        EXPECT_NEAR(GetDeviceCaps(hDC, HORZSIZE), 210, 1);
        EXPECT_NEAR(GetDeviceCaps(hDC, VERTSIZE), 148, 1);
        FreeBlocks(dialog.m_pd);
    }

    // Without PD_USEDEVMODECOPIES the copies stay in the record.
    CPrintDialog dialog(FALSE, PD_ALLPAGES);
    AnswerNextPrintDialog([](const PrintDialogRequest&) {
        PrintDialogAnswer answer;
        answer.printer = L"PDF";
        answer.copies = 2;
        return answer;
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_pd.nCopies, 2);
    EXPECT_EQ(dialog.GetCopies(), 2);
    FreeBlocks(dialog.m_pd);

    AnswerNextPrintDialog([](const PrintDialogRequest&) {
        PrintDialogAnswer answer;
        answer.ok = false;
        return answer;
    });
    CPrintDialog cancelled(FALSE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // A cancel leaves neither a DC nor a device mode, so there is nothing to free.
    EXPECT_EQ(cancelled.GetPrinterDC(), nullptr);
    EXPECT_EQ(cancelled.m_pd.hDevMode, nullptr);
    EXPECT_FALSE(ScriptsPending());
}

TEST(ApplicationPrinter, DefaultsAreTakenOnceAndLentToEveryDialog)
{
    PrintTestApp app;
    // Nothing is looked up until somebody asks for the defaults.
    EXPECT_EQ(app.m_hDevNames, nullptr);
    PRINTDLG first{};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&first));
    ASSERT_NE(app.m_hDevNames, nullptr);
    ASSERT_NE(app.m_hDevMode, nullptr);
    // The same handles, not copies: the record borrows them, and its user must not free them.
    EXPECT_EQ(first.hDevNames, app.m_hDevNames);
    EXPECT_EQ(first.hDevMode, app.m_hDevMode);
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(app.m_hDevNames));
    ASSERT_NE(names, nullptr);
    // Marks the names as those of the system's default printer.
    EXPECT_EQ(names->wDefault, DN_DEFAULTPRN);
    GlobalUnlock(app.m_hDevNames);

    // The same blocks the next time.
    PRINTDLG second{};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&second));
    EXPECT_EQ(second.hDevNames, first.hDevNames);
    EXPECT_EQ(second.hDevMode, first.hDevMode);

    // Forcing the defaults replaces (and frees) them.
    HGLOBAL oldNames = app.m_hDevNames;
    // From here on both records hold the old handles and must not be used again.
    app.UpdatePrinterSelection(TRUE);
    EXPECT_NE(app.m_hDevNames, nullptr);
    // The new block may get the handle value of the freed one. In that case being alive is right,
    // so an old handle counts as leaked only if it differs from the new one.
    EXPECT_FALSE(Alive(oldNames) && oldNames != app.m_hDevNames);

    CDC dc;
    ASSERT_TRUE(app.CreatePrinterDC(dc));
    EXPECT_GT(dc.GetDeviceCaps(LOGPIXELSX), 0);
    EXPECT_FALSE(app.CreatePrinterDC(dc)) << "the CDC holds a DC already";
}

TEST(ApplicationPrinter, APrinterThatIsGoneGivesWayToTheDefault)
{
    PrintTestApp app;
    PRINTDLG defaults{};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&defaults));
    // The offset counts characters from the start of the block, so the pointer is cast to
    // characters before it is added. The text is copied because the block is replaced below. Two
    // locks are taken here, hence two unlocks.
    const std::wstring defaultPrinter =
        reinterpret_cast<const wchar_t*>(GlobalLock(app.m_hDevNames)) +
        static_cast<const DEVNAMES*>(GlobalLock(app.m_hDevNames))->wDeviceOffset;
    GlobalUnlock(app.m_hDevNames);
    GlobalUnlock(app.m_hDevNames);

    struct Case
    {
        const wchar_t* printer;
        std::wstring expected;
    };
    for (const Case& c : {Case{L"PDF", L"PDF"}, Case{L"Removed printer", defaultPrinter}}) {
        // Narrows character by character for the trace, which works because the names are plain
        // ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.printer, c.printer + std::wcslen(c.printer)));
        // Driver, device and port, each with its own terminator. The zeros are added as single
        // characters because a string literal would be cut off at its first one.
        const std::wstring text = std::wstring(L"spooler") + L'\0' + c.printer + L'\0' + L"FILE:" + L'\0';
        // The strings start right behind the header. DEVNAMES is four WORDs, which makes 4
        // characters where wchar_t has two bytes.
        const size_t head = sizeof(DEVNAMES) / sizeof(wchar_t);
        // GHND clears the memory, so wDefault stays 0 and the block does not claim to name the
        // default printer.
        HGLOBAL block = GlobalAlloc(GHND, (head + text.size()) * sizeof(wchar_t));
        auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
        std::wmemcpy(reinterpret_cast<wchar_t*>(names) + head, text.data(), text.size());
        names->wDriverOffset = static_cast<WORD>(head);
        // "spooler" and its terminator take 8 characters.
        names->wDeviceOffset = static_cast<WORD>(head + 8);
        // Past the driver's 8 characters, the device name and its terminator. For "PDF" with a
        // header of 4 characters the three offsets are 4, 12 and 16.
        names->wOutputOffset = static_cast<WORD>(head + 9 + std::wcslen(c.printer));
        GlobalUnlock(block);
        // Hands the block over: the application now owns it and frees it when another replaces it
        // or when it goes.
        app.SelectPrinter(block, nullptr);
        EXPECT_EQ(app.m_hDevNames, block);

        // FALSE keeps a selected printer that still exists and falls back to the default when it
        // does not.
        app.UpdatePrinterSelection(FALSE);
        CPrintDialog dialog(TRUE);
        // Borrowed to read the name from, so the block is not freed through the dialog.
        dialog.m_pd.hDevNames = app.m_hDevNames;
        EXPECT_EQ(std::wstring(dialog.GetDeviceName()), c.expected);
    }
}

TEST(ApplicationPrinter, TheApplicationFreesItsBlocksWhenItGoes)
{
    // Declared outside the inner scope, so the handle values can still be checked after the
    // application is gone.
    HGLOBAL names = nullptr, mode = nullptr;
    {
        PrintTestApp app;
        PRINTDLG pd{};
        ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
        names = app.m_hDevNames;
        mode = app.m_hDevMode;
        EXPECT_TRUE(Alive(names));
        EXPECT_TRUE(Alive(mode));
    }
    EXPECT_FALSE(Alive(names));
    EXPECT_FALSE(Alive(mode));

    // Blocks handed over with bFreeOld FALSE stay with whoever holds them.
    PrintTestApp app;
    PRINTDLG pd{};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
    HGLOBAL kept = app.m_hDevNames;
    // Takes the blocks away from the application without freeing them, so the test has to free
    // both. The device mode's handle is still in pd, which was lent the same one.
    app.SelectPrinter(nullptr, nullptr, FALSE);
    EXPECT_TRUE(Alive(kept));
    GlobalFree(kept);
    GlobalFree(pd.hDevMode);
}

TEST(PrinterCDC, PrintJobsThroughTheCDC)
{
    struct Case
    {
        const char* name;
        bool abort;
        bool abortProcStops;
        int pages;
    };
    const Case cases[] = {
        {"ended", false, false, 2},
        {"aborted", true, false, 0},
        {"stopped by the abort procedure", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintFolder folder;
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(nullptr, L"PDF", folder.WidePath("job.pdf").c_str(), nullptr));
        // A CDC that already holds a DC refuses a second one. In the cases without pages, the
        // check for an empty folder also covers this other file.
        EXPECT_FALSE(dc.CreateDC(nullptr, L"PDF", folder.WidePath("other.pdf").c_str(), nullptr));
        // A procedure that returns FALSE asks for the job to stop, which shows below as an EndPage
        // result of zero or less.
        if (c.abortProcStops)
            dc.SetAbortProc([](HDC, int) -> BOOL { return FALSE; });
        ASSERT_GT(dc.StartDoc(L"Through the CDC"), 0);
        for (int page = 0; page < 2; ++page) {
            ASSERT_GT(dc.StartPage(), 0);
            dc.TextOut(100, 100, L"Text", 4);
            if (dc.EndPage() <= 0)
                break;
        }
        // The stopped job goes through EndDoc as well and must still leave no file, just like the
        // aborted one, which has had both its pages drawn by then.
        if (c.abort)
            dc.AbortDoc();
        else
            dc.EndDoc();
        // The DC is gone before the file is looked at.
        dc.DeleteDC();
        if (c.pages) {
            EXPECT_EQ(PdfPageCount(folder.Path("job.pdf")), c.pages);
            EXPECT_EQ(PdfTitle(folder.Path("job.pdf")), "Through the CDC");
        } else {
            EXPECT_TRUE(folder.Entries().empty());
        }
    }

    // An unknown printer gives no DC.
    CDC none;
    EXPECT_FALSE(none.CreateDC(nullptr, L"No such printer", nullptr, nullptr));
    EXPECT_EQ(none.GetSafeHdc(), nullptr);
}

TEST(PrinterCDC, HimetricSizesOnAPrinterInTenthsOfAMillimetre)
{
    PrintFolder folder;
    DEVMODE mode{};
    mode.dmSize = sizeof mode;
    // A device mode's fields count only when their bit is set here; without this one the 600 would
    // not be taken up.
    mode.dmFields = DM_PRINTQUALITY;
    mode.dmPrintQuality = 600;
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, L"PDF", folder.WidePath("sizes.pdf").c_str(), &mode));
    // Logical sizes depend on the mapping mode: one unit is now 0.1 mm, while device sizes stay in
    // printer dots.
    dc.SetMapMode(MM_LOMETRIC);
    struct Case
    {
        SIZE himetric;
        SIZE logical; // 0.1 mm
        SIZE device;  // 600 dpi
    };
    // HIMETRIC counts hundredths of a millimetre. 1000 is 10 mm: 100 logical units, and 10 / 25.4
    // * 600 = 236.2 dots, rounded to 236. 2540 is one inch and so 600 dots. 254 is 25.4 logical
    // units, rounded to 25.
    const Case cases[] = {
        {{1000, 2000}, {100, 200}, {236, 472}},
        {{2540, 254}, {254, 25}, {600, 60}},
        {{-500, 0}, {-50, 0}, {-118, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.himetric.cx << " x " << c.himetric.cy);
        SIZE size = c.himetric;
        dc.HIMETRICtoLP(&size);
        EXPECT_EQ(size.cx, c.logical.cx);
        EXPECT_EQ(size.cy, c.logical.cy);
        dc.LPtoHIMETRIC(&size);
        // The way back starts from the rounded value, so it need not be exact: 254 became 25 and
        // returns as about 250. Five hundredths of a millimetre, half a logical unit, cover that.
        EXPECT_NEAR(size.cx, c.himetric.cx, 5);
        EXPECT_NEAR(size.cy, c.himetric.cy, 5);
        // Starts again from the original size, so that the rounding of the first round trip does
        // not carry into the second.
        size = c.himetric;
        dc.HIMETRICtoDP(&size);
        EXPECT_EQ(size.cx, c.device.cx);
        EXPECT_EQ(size.cy, c.device.cy);
        dc.DPtoHIMETRIC(&size);
        EXPECT_NEAR(size.cx, c.himetric.cx, 5);
        EXPECT_NEAR(size.cy, c.himetric.cy, 5);
    }
}

} // namespace
