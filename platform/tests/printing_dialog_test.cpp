// The print dialog: the default printer's blocks without a dialog, and scripted answers that come back
// in the device mode, the device names, the flags, the page range, the copies and the DC.

#include "printing_pdf.h"

#include <platform/clipboard.h>
#include <platform/dialogtesting.h>
#include <platform/printdlg.h>
#include <platform/wingdi.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using platform::testing::AnswerNextPrintDialog;
using platform::testing::PrintDialogAnswer;
using platform::testing::PrintDialogRequest;

namespace {

// The page limits are 1 to 9, and the range starts at 1 to 1 with a single copy. The tests'
// expected values count on these numbers, such as a range cut off at page 9.
PRINTDLG NewDialog(DWORD flags = 0)
{
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = flags;
    pd.nMinPage = 1;
    pd.nMaxPage = 9;
    pd.nFromPage = 1;
    pd.nToPage = 1;
    pd.nCopies = 1;
    return pd;
}

// A copy of the device mode in a block.
DEVMODE ModeOf(HGLOBAL block)
{
    // A block that cannot be locked gives a zeroed mode, so a missing block shows up as failed
    // comparisons in the calling test.
    DEVMODE mode{};
    if (const auto* locked = static_cast<const DEVMODE*>(GlobalLock(block))) {
        mode = *locked;
        GlobalUnlock(block);
    }
    return mode;
}

struct Names
{
    std::wstring driver, device, output;
    WORD isDefault = 0;
};

Names NamesOf(HGLOBAL block)
{
    Names names;
    if (const auto* locked = static_cast<const DEVNAMES*>(GlobalLock(block))) {
        // The offsets in DEVNAMES count characters from the start of the block, not bytes, so the
        // block is viewed as wide characters before they are added.
        const auto* text = reinterpret_cast<const wchar_t*>(locked);
        names.driver = text + locked->wDriverOffset;
        names.device = text + locked->wDeviceOffset;
        names.output = text + locked->wOutputOffset;
        names.isDefault = locked->wDefault;
        GlobalUnlock(block);
    }
    return names;
}

// The caller owns the DC and both blocks that PrintDlg hands out. The handles are cleared so that
// the structure can be used or freed again without releasing anything twice.
void Free(PRINTDLG& pd)
{
    if (pd.hDC)
        DeleteDC(pd.hDC);
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
    pd.hDC = nullptr;
    pd.hDevMode = pd.hDevNames = nullptr;
}

// Runs the dialog with `answer` and keeps the request it was shown.
BOOL Answer(PRINTDLG& pd, const PrintDialogAnswer& answer, PrintDialogRequest* seen = nullptr)
{
    // The script has to be queued before PrintDlg is called, because it runs inside that call. It
    // holds its own copy of the answer but only a pointer to the request, which must outlive the
    // call.
    AnswerNextPrintDialog([answer, seen](const PrintDialogRequest& request) {
        if (seen)
            *seen = request;
        return answer;
    });
    return PrintDlg(&pd);
}

PrintDialogAnswer Choose(const wchar_t* printer, short orientation = 0, short paper = 0)
{
    PrintDialogAnswer answer;
    answer.printer = printer;
    answer.orientation = orientation;
    answer.paperSize = paper;
    return answer;
}

TEST(PrintDialog, TheDefaultPrinterComesWithoutADialog)
{
    PRINTDLG pd = NewDialog(PD_RETURNDEFAULT);
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_NE(pd.hDevMode, nullptr);
    ASSERT_NE(pd.hDevNames, nullptr);
    EXPECT_FALSE(platform::testing::ScriptsPending());

    const DEVMODE mode = ModeOf(pd.hDevMode);
    const Names names = NamesOf(pd.hDevNames);
    EXPECT_EQ(mode.dmSize, sizeof(DEVMODE));
    EXPECT_EQ(mode.dmSpecVersion, DM_SPECVERSION);
    // Other fields may be valid as well, so the mask is compared with itself after the AND, which
    // demands all five bits and ignores the rest.
    const DWORD needed = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES;
    EXPECT_EQ(mode.dmFields & needed, needed);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(mode.dmCopies, 1);
    EXPECT_EQ(names.driver, L"spooler");
    EXPECT_EQ(names.device, std::wstring(mode.dmDeviceName));
    EXPECT_EQ(names.isDefault, DN_DEFAULTPRN);

    // The paper is one the printer offers, at the size it gives for it.
    const int count =
        DeviceCapabilities(names.device.c_str(), names.output.c_str(), DC_PAPERS, nullptr, nullptr);
    // Without a buffer the call returns only the number of papers. It is negative on failure, and
    // the maximum with 0 keeps that from becoming a huge vector size.
    std::vector<WORD> ids(std::max(count, 0));
    std::vector<POINT> sizes(ids.size());
    // The buffer parameter is typed as a string for every capability. What is written depends on
    // the query: a WORD for each paper here, and a POINT for each in the next call.
    DeviceCapabilities(names.device.c_str(), nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(ids.data()),
                       nullptr);
    DeviceCapabilities(names.device.c_str(), nullptr, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes.data()),
                       nullptr);
    // The two lists run in parallel, so the position of the paper's id is also the position of its
    // size. The assertion below stops the test before an end position is used as an index.
    const auto at = std::find(ids.begin(), ids.end(), static_cast<WORD>(mode.dmPaperSize));
    ASSERT_NE(at, ids.end());
    EXPECT_EQ(sizes[at - ids.begin()].x, mode.dmPaperWidth);
    EXPECT_EQ(sizes[at - ids.begin()].y, mode.dmPaperLength);

    // Where no printer is installed it is the PDF printer, on A4, printing to a file.
    if (names.device == L"PDF") {
        // Paper sizes are in tenths of a millimetre, so the 210 by 297 mm of A4 read 2100 and
        // 2970.
        EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4);
        EXPECT_EQ(mode.dmPaperWidth, 2100);
        EXPECT_EQ(mode.dmPaperLength, 2970);
        EXPECT_EQ(names.output, L"FILE:");
    }
    Free(pd);
}

TEST(PrintDialog, TheDefaultNeedsEmptyHandsAndTheRightSize)
{
    PRINTDLG pd = NewDialog(PD_RETURNDEFAULT);
    // PD_RETURNDEFAULT demands that both handles are null on entry. One block is enough to make
    // the call fail, and that block remains the test's to free.
    pd.hDevMode = GlobalAlloc(GHND, sizeof(DEVMODE));
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_RETDEFFAILURE));
    Free(pd);

    PRINTDLG small = NewDialog(PD_RETURNDEFAULT);
    // A size that does not match the structure is refused with an error of its own, which tells it
    // apart from the failure above.
    small.lStructSize = sizeof small - 8;
    EXPECT_FALSE(PrintDlg(&small));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST(PrintDialog, TheChoiceComesBackInTheBlocksAndTheDc)
{
    PRINTDLG pd = NewDialog(PD_RETURNDC);
    PrintDialogAnswer answer = Choose(L"PDF", DMORIENT_LANDSCAPE, DMPAPER_A5);
    answer.range = PD_PAGENUMS;
    answer.fromPage = 2;
    answer.toPage = 3;
    PrintDialogRequest request;
    ASSERT_TRUE(Answer(pd, answer, &request));
    EXPECT_NE(std::find(request.printers.begin(), request.printers.end(), L"PDF"), request.printers.end());
    EXPECT_TRUE(request.printToFileOffered);

    const DEVMODE mode = ModeOf(pd.hDevMode);
    EXPECT_EQ(std::wstring(mode.dmDeviceName), L"PDF");
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A5);
    // The device mode gives the paper upright, 148 by 210 mm, even though the orientation is
    // landscape. Only the DC below shows the sides exchanged.
    EXPECT_EQ(mode.dmPaperWidth, 1480);
    EXPECT_EQ(mode.dmPaperLength, 2100);
    EXPECT_EQ(NamesOf(pd.hDevNames).device, L"PDF");
    // PD_ALLPAGES is zero, so no flag can be tested for it. Masking the two range flags tells all
    // three choices apart.
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION), static_cast<DWORD>(PD_PAGENUMS));
    EXPECT_EQ(pd.nFromPage, 2);
    EXPECT_EQ(pd.nToPage, 3);

    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
    // The printable area is turned with the page: 210 mm across and 148 mm down. The tolerance
    // leaves room for rounding between pixels and whole millimetres.
    EXPECT_NEAR(GetDeviceCaps(pd.hDC, HORZSIZE), 210, 0.7);
    EXPECT_NEAR(GetDeviceCaps(pd.hDC, VERTSIZE), 148, 0.7);

    // Given back, the blocks are where the dialog starts, and an answer that changes nothing keeps them.
    DeleteDC(pd.hDC);
    pd.hDC = nullptr;
    // Dropping PD_RETURNDC means that this round makes no new DC. PD_PAGENUMS makes the dialog
    // start from the range 2 to 3 still held in the structure.
    pd.Flags = PD_PAGENUMS;
    const HGLOBAL modeBlock = pd.hDevMode;
    ASSERT_TRUE(Answer(pd, PrintDialogAnswer{}, &request));
    EXPECT_EQ(request.printer, L"PDF");
    EXPECT_EQ(request.orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(request.paperSize, DMPAPER_A5);
    EXPECT_EQ(request.fromPage, 2);
    EXPECT_EQ(request.toPage, 3);
    // The handle itself is compared, so the block has to be kept and not replaced by one with
    // equal contents.
    EXPECT_EQ(pd.hDevMode, modeBlock);
    EXPECT_EQ(ModeOf(pd.hDevMode).dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(ModeOf(pd.hDevMode).dmPaperSize, DMPAPER_A5);
    EXPECT_EQ(pd.Flags & PD_PAGENUMS, static_cast<DWORD>(PD_PAGENUMS));
    Free(pd);
}

TEST(PrintDialog, PagesAreTakenAsTheDialogAllows)
{
    struct Case
    {
        const char* name;
        DWORD flags;
        WORD from, to;
        // No value means that the person leaves the range choice alone, which differs from
        // choosing PD_ALLPAGES. The page numbers that go with it are then ignored.
        std::optional<DWORD> range;
        WORD answerFrom, answerTo;
        DWORD expectedRange;
        WORD expectedFrom, expectedTo;
    };
    // With a last page of 9, an answer of 7 to 12 is cut to 7 to 9, and 4 to 2 is put in order as
    // 2 to 4. A choice the flags rule out falls back to all pages and leaves the old numbers in
    // place, and so does choosing all pages.
    const Case cases[] = {
        {"a range", 0, 1, 1, PD_PAGENUMS, 2, 3, PD_PAGENUMS, 2, 3},
        {"a range past the last page", 0, 1, 1, PD_PAGENUMS, 7, 12, PD_PAGENUMS, 7, 9},
        {"a range backwards", 0, 1, 1, PD_PAGENUMS, 4, 2, PD_PAGENUMS, 2, 4},
        {"the range kept", PD_PAGENUMS, 3, 4, std::nullopt, 0, 0, PD_PAGENUMS, 3, 4},
        {"all pages", PD_PAGENUMS, 3, 4, PD_ALLPAGES, 0, 0, PD_ALLPAGES, 3, 4},
        {"no range offered", PD_NOPAGENUMS, 1, 1, PD_PAGENUMS, 2, 3, PD_ALLPAGES, 1, 1},
        {"the selection", 0, 1, 1, PD_SELECTION, 0, 0, PD_SELECTION, 1, 1},
        {"no selection offered", PD_NOSELECTION, 1, 1, PD_SELECTION, 0, 0, PD_ALLPAGES, 1, 1},
        {"print set-up leaves the pages", PD_PRINTSETUP | PD_PAGENUMS, 3, 4, PD_ALLPAGES, 0, 0, PD_PAGENUMS,
         3, 4},
    };
    for (const Case& c : cases) {
        // A fresh structure for each row keeps blocks and flags of one case from becoming the
        // starting point of the next.
        PRINTDLG pd = NewDialog(c.flags);
        pd.nFromPage = c.from;
        pd.nToPage = c.to;
        PrintDialogAnswer answer = Choose(L"PDF");
        answer.range = c.range;
        answer.fromPage = c.answerFrom;
        answer.toPage = c.answerTo;
        ASSERT_TRUE(Answer(pd, answer)) << c.name;
        EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION), c.expectedRange) << c.name;
        EXPECT_EQ(pd.nFromPage, c.expectedFrom) << c.name;
        EXPECT_EQ(pd.nToPage, c.expectedTo) << c.name;
        Free(pd);
    }
}

TEST(PrintDialog, CopiesGoToTheDialogOrTheDeviceMode)
{
    struct Case
    {
        DWORD flags;
        WORD expectedDialog;
        short expectedMode;
    };
    // The three copies go to one place and the other stays at 1. If both said 3, a program that
    // repeats its document nCopies times on that device mode would print nine.
    for (const Case& c : {Case{0, 3, 1}, Case{PD_USEDEVMODECOPIES, 1, 3}}) {
        PRINTDLG pd = NewDialog(c.flags);
        PrintDialogAnswer answer = Choose(L"PDF");
        answer.copies = 3;
        ASSERT_TRUE(Answer(pd, answer));
        EXPECT_EQ(pd.nCopies, c.expectedDialog) << "flags " << c.flags;
        EXPECT_EQ(ModeOf(pd.hDevMode).dmCopies, c.expectedMode) << "flags " << c.flags;
        Free(pd);
    }
}

TEST(PrintDialog, CancellingChangesNothing)
{
    PRINTDLG pd = NewDialog(PD_RETURNDC);
    PrintDialogAnswer answer = Choose(L"PDF", DMORIENT_LANDSCAPE);
    answer.ok = false;
    EXPECT_FALSE(Answer(pd, answer));
    // PrintDlg returns FALSE for a failure as well as for a cancel. An extended error of zero is
    // what marks the cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The answer named a printer and an orientation, and PD_RETURNDC asked for a DC, yet nothing
    // may be allocated for the caller. That is why there is nothing to free here.
    EXPECT_EQ(pd.hDevMode, nullptr);
    EXPECT_EQ(pd.hDevNames, nullptr);
    EXPECT_EQ(pd.hDC, nullptr);
}

TEST(PrintDialog, AnUnknownPrinterIsNotFound)
{
    PRINTDLG pd = NewDialog();
    EXPECT_FALSE(Answer(pd, Choose(L"No Such Printer")));
    // The dialog was confirmed, so unlike a cancel this leaves an error code for the caller to
    // read.
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_PRINTERNOTFOUND));
    Free(pd);
}

TEST(PrintDialog, AFileChosenInTheDialogIsWhereTheDcPrints)
{
    PrintFolder folder;
    const std::wstring path = folder.WidePath("chosen.pdf");
    PRINTDLG pd = NewDialog(PD_RETURNDC);
    PrintDialogAnswer answer = Choose(L"PDF");
    answer.outputFile = path;
    ASSERT_TRUE(Answer(pd, answer));
    EXPECT_TRUE(pd.Flags & PD_PRINTTOFILE);
    // The chosen path takes the place of the port in the device names, and that is how it survives
    // into a later call that is given the same blocks.
    EXPECT_EQ(NamesOf(pd.hDevNames).output, path);

    // Nobody is asked again when the document starts.
    ASSERT_TRUE(StartDocument(pd.hDC, L"Chosen"));
    ASSERT_GT(EndDoc(pd.hDC), 0);
    EXPECT_FALSE(platform::testing::ScriptsPending());
    EXPECT_EQ(PdfPageCount(folder.Path("chosen.pdf")), 1);

    // Choosing the printer itself again forgets the file.
    DeleteDC(pd.hDC);
    pd.hDC = nullptr;
    // Clearing the flags also clears PD_PRINTTOFILE, so the old choice lives on only in the device
    // names. The answer with an empty file name has to overrule it there.
    pd.Flags = 0;
    answer.outputFile = std::wstring();
    ASSERT_TRUE(Answer(pd, answer));
    EXPECT_FALSE(pd.Flags & PD_PRINTTOFILE);
    EXPECT_EQ(NamesOf(pd.hDevNames).output, L"FILE:");
    Free(pd);
}

} // namespace
