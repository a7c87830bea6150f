// Expression libraries: the thumbnails of the cells, the library manager's copy and clear commands,
// and import, export and new libraries through the document's commands and real files.

#include "support/AppTestSupport.h"
#include "support/DialogText.h"
#include "support/DocumentWindowTesting.h"
#include "support/GridTemplates.h"
#include "support/ScopedSettingsFolders.h"

#include "CExpImpDlg.h"
#include "CZevereApp.h"
#include "CZevereDoc.h"
#include "ExpressionThumbnails.h"
#include "resource.h"

#include <afx/CImageList.h>
#include <afx/CStringArray.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <platform/commdlg.h>
#include <platform/ctllistview.h>
#include <platform/dialogs.h>
#include <platform/dialogtesting.h>
#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdiobjects.h>
#include <platform/imagelist.h>
#include <platform/textcodec.h>
#include <platform/windowtesting.h>
#include <qkernel/DRMessageManager.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using platform::testing::AnswerNextDialog;
using platform::testing::AnswerNextFileDialog;
using platform::testing::AnswerNextMessageBox;
using platform::testing::FileDialogAnswer;
using platform::testing::FileDialogRequest;

namespace {

// Compared with the result of ImagePixels::At, which clears the top byte. RGB() also yields a zero
// top byte, so both constants can be matched with a plain equality test.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The MathML of a single number, used as a recognisable cell content. Holds searches for the same
// mn element, so the two have to change together.
std::wstring Number(int n)
{
    return L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mn>" + std::to_wstring(n) + L"</mn></math>";
}
// Matches the whole element including its closing tag, so a number is not found inside a longer
// one: Holds(Number(12345), 12) is false. It relies on the program keeping the number in one mn
// without attributes.
bool Holds(const std::wstring& mathml, int n)
{
    return mathml.find(L"<mn>" + std::to_wstring(n) + L"</mn>") != std::wstring::npos;
}

// The pixels of one image of a list, read back through a memory DC.
class ImagePixels
{
public:
    // Paints the bitmap red before the image is drawn over it. Red is neither of the two colours
    // that IsBlankFrame accepts, so a transparent spot or a picture that was not drawn cannot pass
    // for a blank thumbnail.
    ImagePixels(CImageList& images, int index)
    {
        HDC screen = ::GetDC(nullptr);
        m_dc = ::CreateCompatibleDC(screen);
        // Made compatible with the screen and not with m_dc: a fresh memory DC holds a monochrome
        // bitmap, and a bitmap made to match it would lose the colours.
        m_bitmap = ::CreateCompatibleBitmap(screen, kThumbnailSize, kThumbnailSize);
        ::ReleaseDC(nullptr, screen);
        m_old = ::SelectObject(m_dc, m_bitmap);
        RECT all = {0, 0, kThumbnailSize, kThumbnailSize};
        HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
        ::FillRect(m_dc, &all, red);
        ::DeleteObject(red);
        ::ImageList_Draw(images.GetSafeHandle(), index, m_dc, 0, 0, ILD_NORMAL);
    }
    // The old bitmap goes back first, because a bitmap that is still selected into a DC cannot be
    // deleted. The DC itself goes last.
    ~ImagePixels()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    // x and y have to lie between 0 and kThumbnailSize - 1. Outside the bitmap GetPixel returns
    // CLR_INVALID, and the mask would turn that into white.
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y) & 0xFFFFFF; }
    // The blank thumbnail: a one-pixel black frame round white.
    bool IsBlankFrame() const
    {
        // One pass covers the four edges by using i as the column for top and bottom and as the
        // row for left and right. The corners are simply read more than once.
        for (int i = 0; i < kThumbnailSize; ++i) {
            if (At(i, 0) != kBlack || At(0, i) != kBlack || At(i, kThumbnailSize - 1) != kBlack ||
                At(kThumbnailSize - 1, i) != kBlack)
                return false;
        }
        for (int y = 1; y < kThumbnailSize - 1; ++y)
            for (int x = 1; x < kThumbnailSize - 1; ++x)
                if (At(x, y) != kWhite)
                    return false;
        return true;
    }
    // Counts the pixels within the frame that are not white, so a blank thumbnail gives 0. Red
    // ground that shows through counts as ink as well.
    int InkInside() const
    {
        int ink = 0;
        for (int y = 1; y < kThumbnailSize - 1; ++y)
            for (int x = 1; x < kThumbnailSize - 1; ++x)
                ink += At(x, y) != kWhite;
        return ink;
    }

private:
    // The three handles belong to this object and are freed in its destructor. The tests use it as
    // a temporary within one expression; a copy would free the same handles twice.
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

// Copies the strings out, so the result can be compared and printed by gtest and also serves as a
// snapshot that later changes to the array do not reach.
std::vector<std::wstring> Texts(const CStringArray& texts)
{
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        out.emplace_back(texts.GetAt(i).GetString());
    return out;
}

// The message is sent, not posted, so the list has changed the item and notified its dialog by the
// time this returns. A button state read directly afterwards already reflects the selection.
void Select(HWND dialog, int list, int item)
{
    LVITEM state = {};
    // The mask names the bits to change and the state gives their new values. With the mask left
    // at zero the list would change nothing.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessage(::GetDlgItem(dialog, list), LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                  reinterpret_cast<LPARAM>(&state));
}

// Delivers the command that a click would cause, straight to the dialog. A disabled button does
// not stop it, so whether a button could be clicked has to be asked through Enabled.
void Press(HWND dialog, int id)
{
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// A control that does not exist gives a null handle and reads as disabled too, so a true result
// also shows that the id is in the dialog.
bool Enabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

// The library's cells in record order, read from its file.
std::vector<std::wstring> LibraryCells(const std::wstring& path)
{
    DOZ_ZevereDocumentData library;
    DRMessageManager messages;
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function with a
    // result cannot do. After a failed load the function goes on and returns whatever cells the
    // data holds.
    EXPECT_EQ(library.LoadXML(path.c_str(), &getDocumentCollection(), messages, 0), 0);
    EXPECT_EQ(library.getTemplateID(), L"expressions library");
    std::vector<std::wstring> cells;
    for (unsigned i = 0; i < library.size(); ++i)
        cells.push_back(library[i].getMMLText());
    return cells;
}

class LibraryTest : public ::testing::Test
{
protected:
    // Registers the two templates that the tests look up by id. The collection is shared by the
    // whole process, which is why TearDown flushes it again.
    void SetUp() override
    {
        EnsureLibrariesStarted();
        // "t": 4 cells in two pairs; the library: 3 cells in one option.
        UseGridTemplates(
            {{L"t", L"G1", L"T", 2, 2}, {L"expressions library", L"Libraries", L"Library", 1, 3}});
    }
    // gtest calls this before it destroys the fixture, so the collection is emptied while the app
    // and the settings folders still exist.
    void TearDown() override { getDocumentCollection().Flush(); }

    // A library file with the numbers given (0: empty cell).
    std::wstring WriteLibrary(const std::wstring& name, const std::vector<int>& numbers)
    {
        DOZ_ZevereDocumentData library;
        // Create fills the new data with the template's cells and returns -1 when it fails. For
        // the library template of this fixture that makes three empty records.
        EXPECT_NE(
            library.Create(getDocumentCollection().getDocumentTemplate(std::wstring(L"expressions library"))),
            -1);
        // Stops at the shorter of the two lists, so numbers beyond the template's three cells are
        // dropped and cells without a number stay empty.
        for (unsigned i = 0; i < numbers.size() && i < library.size(); ++i)
            if (numbers[i])
                library[i].setMMLText(Number(numbers[i]));
        const std::wstring path = folder.Path(name);
        DRMessageManager messages;
        EXPECT_EQ(library.StoreXML(path.c_str(), &getDocumentCollection(), messages, 0, ZEVERE_XML_ANSI), 0);
        return path;
    }

    // Queues the answer for the next file dialog: accepted, with this path. The path is captured
    // by value because the dialog appears after this function has returned; asked is a plain
    // pointer, so its target has to live until then.
    static void AnswerFile(const std::wstring& path, FileDialogRequest* asked = nullptr)
    {
        AnswerNextFileDialog([path, asked](const FileDialogRequest& request) {
            if (asked)
                *asked = request;
            return FileDialogAnswer{true, path, 0};
        });
    }

    // Members are built from top to bottom and destroyed in reverse. The settings folders are
    // therefore in place before the app is created and go after it.
    ScopedSettingsFolders settings;
    CZevereApp app;
    ScopedTempFolder folder;
};

TEST(LibraryThumbnails, FormulasShrinkToTheInnerSquareAndAreCentredButNeverGrow)
{
    // The expected values fit a square of 90 set in by 3, with scaled sides cut to whole pixels
    // before centring. 90 x 360 scales by 90/360 = 0.25 to a width of 22, so dx is 3 + (90 - 22) /
    // 2 = 37. 1000 x 10 scales by 0.09 to a height of 0, so dy is 3 + 45 = 48. A side of zero or
    // less gives zeros throughout.
    struct Case
    {
        long w, h;
        double scale;
        int dx, dy;
    } cases[] = {
        {0, 10, 0.0, 0, 0},  {10, 0, 0.0, 0, 0},    {-5, 10, 0.0, 0, 0},    {45, 30, 1.0, 25, 33},
        {90, 90, 1.0, 3, 3}, {180, 90, 0.5, 3, 25}, {90, 360, 0.25, 37, 3}, {1000, 10, 0.09, 3, 48},
    };
    for (const Case& c : cases) {
        const ThumbnailFit fit = FitThumbnail(c.w, c.h);
        EXPECT_NEAR(fit.scale, c.scale, 1e-9) << c.w << " x " << c.h;
        EXPECT_EQ(fit.dx, c.dx) << c.w << " x " << c.h;
        EXPECT_EQ(fit.dy, c.dy) << c.w << " x " << c.h;
    }
}

TEST_F(LibraryTest, EveryCellGetsAThumbnailATitleAndItsTextInRecordOrder)
{
    DOZ_ZevereDocumentTemplate* docTemplate = getDocumentCollection().getDocumentTemplate(std::wstring(L"t"));
    DOZ_ZevereDocumentData data;
    ASSERT_NE(data.Create(docTemplate), -1);
    ASSERT_EQ(data.size(), 4u);
    data[0].setMMLText(Number(12345));
    // A record that stands for no page keeps its place.
    data[2].setPageIDX(0);

    CImageList images;
    CStringArray titles, texts;
    ASSERT_TRUE(MakeExpressionThumbnails(docTemplate, data, images, titles, texts));
    ASSERT_EQ(images.GetImageCount(), 4);
    // The record without a page has an empty title but still takes up its place. Pictures, titles
    // and texts can therefore share one index, which is also the index of the record in the data.
    EXPECT_EQ(Texts(titles), (std::vector<std::wstring>{L"Cell 1.1", L"Cell 1.2", L"", L"Cell 2.2"}));
    ASSERT_EQ(texts.GetSize(), 4);
    EXPECT_TRUE(Holds(std::wstring(texts.GetAt(0).GetString()), 12345));
    IMAGEINFO info = {};
    ASSERT_TRUE(images.GetImageInfo(0, &info));
    EXPECT_EQ(info.rcImage.right - info.rcImage.left, kThumbnailSize);
    EXPECT_EQ(info.rcImage.bottom - info.rcImage.top, kThumbnailSize);

    EXPECT_GT(ImagePixels(images, 0).InkInside(), 0) << "the formula is drawn";
    // The ink count alone would also be satisfied by the red ground. The black corner shows that
    // the picture with its frame was really drawn.
    EXPECT_TRUE(ImagePixels(images, 0).At(0, 0) == kBlack);
    // Cells 1 and 3 have pages but no formula, and cell 2 stands for no page. The three of them
    // get the same blank frame.
    for (int empty : {1, 2, 3})
        EXPECT_TRUE(ImagePixels(images, empty).IsBlankFrame()) << "cell " << empty;
}

// The dialog on hand-made sides: numbered texts and blank pictures.
struct Sides
{
    // The dialog works directly on these lists through the addresses it is given. A Sides object
    // has to be declared before its dialog and outlive it, and the tests read the outcome from
    // here after DoModal.
    CImageList docImages, libImages;
    CStringArray docTitles, libTitles, docTexts, libTexts;
    // Document cells count from 10 and library cells from 20, so a text tells where it came from:
    // Sides(4, 3) gives 10 to 13 and 20 to 22. The counts may not exceed the templates' 4 and 3
    // records, because the loops index the data without a check.
    Sides(int docCount, int libCount)
    {
        DOZ_ZevereDocumentTemplate* docTemplate =
            getDocumentCollection().getDocumentTemplate(std::wstring(L"t"));
        DOZ_ZevereDocumentTemplate* libTemplate =
            getDocumentCollection().getDocumentTemplate(std::wstring(L"expressions library"));
        DOZ_ZevereDocumentData doc, lib;
        EXPECT_NE(doc.Create(docTemplate), -1);
        EXPECT_NE(lib.Create(libTemplate), -1);
        for (int i = 0; i < docCount; ++i)
            doc[static_cast<unsigned>(i)].setMMLText(Number(10 + i));
        for (int i = 0; i < libCount; ++i)
            lib[static_cast<unsigned>(i)].setMMLText(Number(20 + i));
        // Create makes as many records as the template has, three here. A smaller library is got
        // by dropping records from the end before the pictures and texts are made.
        while (static_cast<int>(lib.size()) > libCount)
            lib.pop_back();
        EXPECT_TRUE(MakeExpressionThumbnails(docTemplate, doc, docImages, docTitles, docTexts));
        EXPECT_TRUE(MakeExpressionThumbnails(libTemplate, lib, libImages, libTitles, libTexts));
    }
    // The number each text holds, 0 for none.
    static std::vector<int> Numbers(const CStringArray& texts)
    {
        std::vector<int> out;
        for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
            int found = 0;
            // The range has to cover the numbers that the constructor hands out, 10 to 13 and 20
            // to 22. The search ends at the first match, and a cleared or empty text keeps 0.
            for (int n = 10; n < 30 && !found; ++n)
                if (Holds(std::wstring(texts.GetAt(i).GetString()), n))
                    found = n;
            out.push_back(found);
        }
        return out;
    }
};

TEST_F(LibraryTest, TheManagerCopiesOneCellOrARunInItsDirectionAndClearsLibraryCells)
{
    // act works on the open dialog; doc and lib are the numbers expected in the two text lists
    // afterwards, with 0 for an empty cell.
    struct Case
    {
        const char* name;
        int direction;
        int libCount;
        std::function<void(HWND)> act;
        std::vector<int> doc;
        std::vector<int> lib;
    } cases[] = {
        {"export one",
         CExpImpDlg::kExport,
         3,
         [](HWND d) {
             // Cell 2 of the document holds 12 and replaces the 20 in library cell 0. The document
             // side stays as it was.
             Select(d, IDC_LIBRARY_DOCUMENT, 2);
             Select(d, IDC_LIBRARY_LIBRARY, 0);
             Press(d, IDC_LIBRARY_COPY);
         },
         {10, 11, 12, 13},
         {12, 21, 22}},
        {"export a run from the third cell into a library of two",
         CExpImpDlg::kExport,
         2,
         [](HWND d) {
             // The run starts at the two selected cells and goes on pairwise: 12 to library cell
             // 0, 13 to cell 1. Source and target end together there.
             Select(d, IDC_LIBRARY_DOCUMENT, 2);
             Select(d, IDC_LIBRARY_LIBRARY, 0);
             Press(d, IDC_LIBRARY_COPY_RUN);
         },
         {10, 11, 12, 13},
         {12, 13}},
        {"import a run",
         CExpImpDlg::kImport,
         3,
         [](HWND d) {
             // The library's 21 and 22 go to document cells 0 and 1. The run ends with the
             // library, so 12 and 13 stay.
             Select(d, IDC_LIBRARY_LIBRARY, 1);
             Select(d, IDC_LIBRARY_DOCUMENT, 0);
             Press(d, IDC_LIBRARY_COPY_RUN);
         },
         {21, 22, 12, 13},
         {20, 21, 22}},
        {"import one",
         CExpImpDlg::kImport,
         3,
         [](HWND d) {
             Select(d, IDC_LIBRARY_LIBRARY, 2);
             Select(d, IDC_LIBRARY_DOCUMENT, 3);
             Press(d, IDC_LIBRARY_COPY);
         },
         {10, 11, 12, 22},
         {20, 21, 22}},
        {"clear",
         CExpImpDlg::kExport,
         3,
         [](HWND d) {
             // Clearing empties the text of the cell but keeps its record, so the later cells do
             // not move up.
             Select(d, IDC_LIBRARY_LIBRARY, 1);
             Press(d, IDC_LIBRARY_CLEAR);
         },
         {10, 11, 12, 13},
         {20, 0, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sides sides(4, c.libCount);
        // Taken before the dialog runs, to compare with the titles afterwards: copying moves the
        // picture and the text of a cell but not its title.
        const std::vector<std::wstring> docTitles = Texts(sides.docTitles),
                                        libTitles = Texts(sides.libTitles);
        CExpImpDlg dialog(&sides.docImages, &sides.docTitles, &sides.docTexts, &sides.libImages,
                          &sides.libTitles, &sides.libTexts, c.direction);
        std::wstring one, run;
        int docItems = 0, libItems = 0;
        bool blankAfterClear = false;
        // The script runs inside DoModal, once the dialog exists. Capturing by reference works
        // because the locals are still alive while DoModal has not returned.
        AnswerNextDialog([&](HWND d) {
            one = ControlText(d, IDC_LIBRARY_COPY);
            run = ControlText(d, IDC_LIBRARY_COPY_RUN);
            docItems = static_cast<int>(
                ::SendMessage(::GetDlgItem(d, IDC_LIBRARY_DOCUMENT), LVM_GETITEMCOUNT, 0, 0));
            libItems =
                static_cast<int>(::SendMessage(::GetDlgItem(d, IDC_LIBRARY_LIBRARY), LVM_GETITEMCOUNT, 0, 0));
            c.act(d);
            // Read while the dialog is still open, to show that the caller's image list changes at
            // once and not just on OK. Index 1 exists in each case, since the smallest library
            // here has two cells.
            blankAfterClear = ImagePixels(sides.libImages, 1).IsBlankFrame();
            Press(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(one, c.direction == CExpImpDlg::kExport ? L">" : L"<");
        EXPECT_EQ(run, c.direction == CExpImpDlg::kExport ? L">>" : L"<<");
        EXPECT_EQ(docItems, 4);
        EXPECT_EQ(libItems, c.libCount);
        EXPECT_EQ(Sides::Numbers(sides.docTexts), c.doc);
        EXPECT_EQ(Sides::Numbers(sides.libTexts), c.lib);
        EXPECT_EQ(Texts(sides.docTitles), docTitles) << "titles stay with their side";
        EXPECT_EQ(Texts(sides.libTitles), libTitles);
        EXPECT_EQ(blankAfterClear, c.lib[1] == 0);
        // A copied picture carries the formula's ink.
        if (c.lib[0] == 12) {
            EXPECT_GT(ImagePixels(sides.libImages, 0).InkInside(), 0);
        }
    }
}

TEST_F(LibraryTest, TheButtonsNeedTheirSelections)
{
    Sides sides(4, 3);
    CExpImpDlg dialog(&sides.docImages, &sides.docTitles, &sides.docTexts, &sides.libImages, &sides.libTitles,
                      &sides.libTexts, CExpImpDlg::kExport);
    std::vector<std::vector<bool>> states;
    // Records the three buttons in the order copy, copy run, clear. It is called three times, and
    // expected below holds one row for each of those calls.
    auto note = [&states](HWND d) {
        states.push_back(
            {Enabled(d, IDC_LIBRARY_COPY), Enabled(d, IDC_LIBRARY_COPY_RUN), Enabled(d, IDC_LIBRARY_CLEAR)});
    };
    AnswerNextDialog([&](HWND d) {
        note(d);
        // A library selection by itself enables clear, which works on the library alone. The copy
        // buttons also need a cell on the document side.
        Select(d, IDC_LIBRARY_LIBRARY, 0);
        note(d);
        Select(d, IDC_LIBRARY_DOCUMENT, 1);
        note(d);
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const std::vector<std::vector<bool>> expected = {
        {false, false, false}, {false, false, true}, {true, true, true}};
    EXPECT_EQ(states, expected);
}

TEST_F(LibraryTest, ANewLibraryTakesWhatWasTypedAndImportBringsItIntoAnotherPuzzle)
{
    const std::wstring path = folder.Path(L"numbers.xml");
    {
        DocumentWindow window(600, 500, [](CZevereDoc& doc) {
            // Cell names give the pair and the place in it, both counted from one. edit.o1.p2 is
            // the second record and edit.o2.p1 the third; the first is left empty for the typed
            // text.
            doc.getData()->setMMLData(Number(11), L"edit.o1.p2");
            doc.getData()->setMMLData(Number(12), L"edit.o2.p1");
        });
        // Typed, not yet stored.
        TypeInto(L"7");
        FileDialogRequest asked;
        AnswerNextDialog([&](HWND d) {
            // The document holds 7, 11, 12 and an empty cell. The run from cell 0 fills the three
            // library cells with 7, 11 and 12 and ends there.
            Select(d, IDC_LIBRARY_DOCUMENT, 0);
            Select(d, IDC_LIBRARY_LIBRARY, 0);
            Press(d, IDC_LIBRARY_COPY_RUN);
            // Queued before OK is pressed, because the save dialog for a new library comes after
            // the manager has been confirmed.
            AnswerFile(path, &asked);
            Press(d, IDOK);
        });
        window.doc->OnLibraryNew();
        // No script left over means that both dialogs appeared and took their answers.
        EXPECT_FALSE(platform::testing::ScriptsPending());
        EXPECT_TRUE(asked.save);
        EXPECT_EQ(asked.defaultExtension, L"xml");
        EXPECT_TRUE(asked.flags & OFN_OVERWRITEPROMPT);
        ASSERT_EQ(asked.filters.size(), 2u);
        EXPECT_EQ(asked.filters[0].second, L"*.xml");
    }
    const std::vector<std::wstring> cells = LibraryCells(path);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_TRUE(Holds(cells[0], 7));
    EXPECT_TRUE(Holds(cells[1], 11));
    EXPECT_TRUE(Holds(cells[2], 12));

    // Another puzzle, its first area open: the imported expressions land in the data and the areas.
    DocumentWindow other;
    // Starts from an unmodified document, so the flag checked after the import can be put down to
    // the import.
    other.doc->SetModifiedFlag(FALSE);
    FileDialogRequest asked;
    // Import asks for the file first and shows the manager afterwards. Both answers are therefore
    // queued before the command is sent.
    AnswerFile(path, &asked);
    AnswerNextDialog([](HWND d) {
        // The target starts at the second document cell, so 7, 11 and 12 land in records 1 to 3
        // and the first cell stays empty.
        Select(d, IDC_LIBRARY_LIBRARY, 0);
        Select(d, IDC_LIBRARY_DOCUMENT, 1);
        Press(d, IDC_LIBRARY_COPY_RUN);
        Press(d, IDOK);
    });
    EXPECT_TRUE(other.Command(ID_LIBRARY_IMPORT)) << "the document takes the command from the window";
    EXPECT_FALSE(platform::testing::ScriptsPending());
    EXPECT_FALSE(asked.save);
    EXPECT_TRUE(asked.flags & OFN_FILEMUSTEXIST);
    EXPECT_FALSE(CProjectView::IsFilledMathML(other.Cell(L"edit.o1.p1")));
    EXPECT_TRUE(Holds(other.Cell(L"edit.o1.p2"), 7));
    EXPECT_TRUE(Holds(other.Cell(L"edit.o2.p1"), 11));
    EXPECT_TRUE(Holds(other.Cell(L"edit.o2.p2"), 12));
    EXPECT_TRUE(other.doc->IsModified());
    ASSERT_NE(other.Input(), nullptr);
    ASSERT_GE(other.Input()->GetAreaCount(), 2);
    EXPECT_TRUE(Holds(FormulaOf(other.Input()->GetArea(1)), 7)) << "the open area shows the import";
}

TEST_F(LibraryTest, ExportWritesTheLibraryBackWithCopiedAndClearedCells)
{
    const std::wstring path = WriteLibrary(L"lib.xml", {21, 22, 23});
    DocumentWindow window(600, 500,
                          [](CZevereDoc& doc) { doc.getData()->setMMLData(Number(15), L"edit.o1.p2"); });
    AnswerFile(path);
    AnswerNextDialog([](HWND d) {
        // Document cell 1 holds 15 and replaces the 23 at the end of the library, then the 21 at
        // its start is cleared. The file should then hold an empty cell, 22 and 15.
        Select(d, IDC_LIBRARY_DOCUMENT, 1);
        Select(d, IDC_LIBRARY_LIBRARY, 2);
        Press(d, IDC_LIBRARY_COPY);
        Select(d, IDC_LIBRARY_LIBRARY, 0);
        Press(d, IDC_LIBRARY_CLEAR);
        Press(d, IDOK);
    });
    window.doc->OnLibraryExport();
    EXPECT_FALSE(platform::testing::ScriptsPending());
    const std::vector<std::wstring> cells = LibraryCells(path);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_FALSE(CProjectView::IsFilledMathML(cells[0]));
    EXPECT_TRUE(Holds(cells[1], 22));
    EXPECT_TRUE(Holds(cells[2], 15));
    EXPECT_FALSE(window.doc->IsModified()) << "export leaves the puzzle as it was";

    // Cancel writes nothing.
    const std::string before = ReadBytes(path);
    AnswerFile(path);
    AnswerNextDialog([](HWND d) {
        // Document cell 0 is copied over the 22 in the dialog, so the library would differ if it
        // were stored. Cancel has to leave the file the same byte for byte.
        Select(d, IDC_LIBRARY_DOCUMENT, 0);
        Select(d, IDC_LIBRARY_LIBRARY, 1);
        Press(d, IDC_LIBRARY_COPY);
        Press(d, IDCANCEL);
    });
    window.doc->OnLibraryExport();
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(LibraryTest, FilesThatAreNoLibrariesEndTheCommand)
{
    DocumentWindow window(600, 500,
                          [](CZevereDoc& doc) { doc.getData()->setMMLData(Number(15), L"edit.o1.p2"); });
    // Unreadable: the error dialog, nothing else.
    const std::wstring broken = folder.Path(L"broken.xml");
    // The start tag is cut off before its closing bracket, so the text is not well-formed XML and
    // cannot be loaded.
    WriteBytes(broken, "<eqnpairs");
    AnswerFile(broken);
    std::wstring caption;
    AnswerNextDialog([&caption](HWND d) {
        caption = WindowText(d);
        Press(d, IDOK);
    });
    window.doc->OnLibraryImport();
    EXPECT_FALSE(platform::testing::ScriptsPending());
    EXPECT_EQ(caption, L"Error");

    // A puzzle of another template: the command ends without a word.
    const std::wstring puzzle = folder.Path(L"puzzle.xml");
    DRMessageManager messages;
    // The document stores itself under its own template, t. The result is a readable puzzle file
    // that is not a library, which separates this case from the broken file above.
    ASSERT_EQ(window.doc->getData()->StoreXML(puzzle.c_str(), &getDocumentCollection(), messages, 0, 1), 0);
    AnswerFile(puzzle);
    std::wstring shown;
    // This script is meant to stay unused by the import. The message box below then uses it up, so
    // that it does not wait for some later dialog, and the caption it reports proves which window
    // it met.
    AnswerNextDialog([&shown](HWND d) {
        shown = WindowText(d);
        ::PostMessage(d, WM_CLOSE, 0, 0);
    });
    window.doc->OnLibraryImport();
    EXPECT_TRUE(platform::testing::ScriptsPending()) << "no dialog was shown";
    ::MessageBox(nullptr, L"", L"nothing else", MB_OK);
    EXPECT_EQ(shown, L"nothing else");
    EXPECT_TRUE(Holds(window.Cell(L"edit.o1.p2"), 15));
    EXPECT_FALSE(window.doc->IsModified());
}

TEST_F(LibraryTest, WithoutTheLibraryTemplateANewLibraryIsRefusedWithAMessage)
{
    // Replaces the set made by SetUp with one that lacks the library template, while documents of
    // template t can still be opened.
    UseGridTemplates({{L"t", L"G1", L"T", 2, 2}});
    DocumentWindow window;
    std::wstring text;
    AnswerNextDialog([&text](HWND box) {
        text = platform::testing::MessageBoxText(box);
        ::PostMessage(box, WM_CLOSE, 0, 0);
    });
    window.doc->OnLibraryNew();
    EXPECT_FALSE(platform::testing::ScriptsPending());
    EXPECT_NE(text.find(L"expressions library"), std::wstring::npos) << platform::Utf8FromWide(text);
}

TEST_F(LibraryTest, ALibraryThatCannotBeWrittenIsReported)
{
    DocumentWindow window;
    // The folder of the chosen name does not exist.
    const std::wstring path = folder.Path(L"missing/lib.xml");
    int asked = 0;
    AnswerNextDialog([&](HWND d) {
        // Accepts the first request and cancels a second one, so a program that asked again would
        // still come to an end and the count would show it. The reference to asked stays good
        // after the outer script has returned, because the variable belongs to the test body.
        AnswerNextFileDialog([&asked, path](const FileDialogRequest&) {
            ++asked;
            return FileDialogAnswer{asked == 1, path, 0};
        });
        Press(d, IDOK);
    });
    std::wstring caption, heading;
    // Queued behind the manager's script, so it meets the second ordinary dialog: the error shown
    // after the failed write.
    AnswerNextDialog([&](HWND d) {
        caption = WindowText(d);
        heading = ControlText(d, IDC_ERROR_HEADING);
        Press(d, IDOK);
    });
    window.doc->OnLibraryNew();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(platform::testing::ScriptsPending());
    EXPECT_EQ(caption, L"Error");
    EXPECT_NE(heading.find(L"expression library could not be saved"), std::wstring::npos)
        << platform::Utf8FromWide(heading);
    EXPECT_FALSE(FileExists(path));
}

} // namespace
