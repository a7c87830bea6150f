// The splitter view: pane sizes, row, column and crossing drags (and a drag that loses the mouse), the
// questions before deleting panes, panes that go with their cells, the archive form byte for byte, and
// damaged archives refused.

#include "support/CtrlkitStarted.h"
#include "windowshot.h"

#include <ctrlkit/CCLSplitterView.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>

#include <afx/CArchive.h>
#include <afx/CFrameWnd.h>
#include <afx/CMemFile.h>
#include <afx/afxwin.h>

#include <platform/dialogtesting.h>
#include <platform/sysmetrics.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// A pane with one number of its own in the archive.
class CTestSplitPane : public CWnd
{
    // The macro gives the class the run-time information from which SetPane creates a pane and by
    // which the archive finds the class under its name.
    DECLARE_SERIAL(CTestSplitPane)
public:
    CTestSplitPane() { ++s_alive; }
    ~CTestSplitPane() override { --s_alive; }
    // Writes only the number and nothing of the base class, so a pane adds exactly four bytes
    // after its class record. The byte for byte test counts on that.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    int m_value = 0;
    // Goes up in the constructor and down in the destructor, so a pane that leaks leaves it above
    // 0 at teardown.
    static int s_alive;
};
// The schema number 1 goes into the class record of the archive, so the tests that build archives
// by hand must pass the same number to PutClass.
IMPLEMENT_SERIAL(CTestSplitPane, CWnd, 1)
int CTestSplitPane::s_alive = 0;

// A pane that deletes itself when its window goes, as views do.
class CTestSplitViewPane : public CView
{
    DECLARE_SERIAL(CTestSplitViewPane)
public:
    CTestSplitViewPane() { ++s_alive; }
    ~CTestSplitViewPane() override { --s_alive; }
    void OnDraw(CDC*) override {}
    static int s_alive;
};
IMPLEMENT_SERIAL(CTestSplitViewPane, CView, 1)
int CTestSplitViewPane::s_alive = 0;

// Serialisable, creatable, but not a window.
class CTestNotAWindow : public CObject
{
    DECLARE_SERIAL(CTestNotAWindow)
};
// It has to be serialisable so that loading finds the class by name and the refusal comes from its
// not being a window, unlike the unknown class.
IMPLEMENT_SERIAL(CTestNotAWindow, CObject, 1)

namespace {

using platform::testing::MouseDown;
using platform::testing::MouseMove;
using platform::testing::MouseUp;
using platform::testing::PumpUntilIdle;
using platform::testing::ReadClientPixel;

class TestSplitterView : public CCLSplitterView
{
public:
    using CCLSplitterView::CancelTracking;
};

// Returns the bytes the view writes, for comparing with a hand-made archive or for loading again.
std::vector<BYTE> Store(CCLSplitterView* pView)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        pView->Serialize(ar);
        // Closing flushes the archive's buffer into the file; without it the length read below
        // could be too short.
        ar.Close();
    }
    // The length is read first because Detach closes the file and gives up its buffer. The buffer
    // then belongs to this function and comes from malloc, hence free.
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + length);
    free(data);
    return bytes;
}

// Loads bytes into the view; FALSE when the archive was refused.
bool Load(CCLSplitterView* pView, std::vector<BYTE> bytes)
{
    // The file reads straight from the vector's memory. Taking the vector by value keeps that
    // memory alive and leaves the caller's bytes alone.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        pView->Serialize(ar);
        ar.Close();
        return true;
    } catch (CArchiveException* e) {
        // MFC exceptions are released with Delete. Abort closes the archive without throwing
        // again. Only archive exceptions count as a refusal; another type leaves this function and
        // fails the test.
        e->Delete();
        ar.Abort();
        return false;
    }
}

// Lowest byte first, as the archive stores an int on this platform: 0x01020304 becomes 04 03 02
// 01. The cast to unsigned makes the shift well defined for negative values, so -1 gives four FF
// bytes.
void PutInt(std::vector<BYTE>& out, int v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(static_cast<unsigned>(v) >> (8 * i)));
}

// The record MFC writes when a class first appears in an archive: the tag FFFF, the schema, the
// length of the name, then the name without a closing zero. CTestSplitPane has 14 letters and
// gives FF FF 01 00 0E 00 and 14 more bytes, 20 in all.
void PutClass(std::vector<BYTE>& out, const char* name, WORD schema)
{
    out.insert(out.end(), {0xFF, 0xFF, static_cast<BYTE>(schema), static_cast<BYTE>(schema >> 8)});
    const size_t n = std::strlen(name);
    out.push_back(static_cast<BYTE>(n));
    out.push_back(static_cast<BYTE>(n >> 8));
    out.insert(out.end(), name, name + n);
}

// A frame whose client area is filled by one splitter view of 400 x 300. The frame and the view
// are never deleted here; both go when the frame's window is destroyed.
class SplitterViewTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override
    {
        EnsureCtrlkitStarted();
        m_frame = new CFrameWnd;
        CRect rect(0, 0, kWidth, kHeight);
        // The view takes the frame's client edge away.
        ::AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        // AdjustWindowRectEx leaves the left and top edges negative; the shift puts the frame at
        // 60, 60 on the screen without changing its size.
        rect.OffsetRect(60 - rect.left, 60 - rect.top);
        ASSERT_TRUE(m_frame->Create(nullptr, L"Splitter", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
        m_hFrame = m_frame->m_hWnd;
        ::SetActiveWindow(m_hFrame);
        m_view = new TestSplitterView; // deletes itself with its window
        ASSERT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                                   m_frame, AFX_IDW_PANE_FIRST, nullptr));
        PumpUntilIdle();
        CRect client;
        m_view->GetClientRect(&client);
        // The pixel numbers in the tests hold only for exactly this size, so a different one ends
        // the test here.
        ASSERT_EQ(client.Size(), CSize(kWidth, kHeight));
        EXPECT_FALSE(m_frame->GetExStyle() & WS_EX_CLIENTEDGE);
    }
    void TearDown() override
    {
        // Destroying the frame takes the view and its panes with it, and only after that do the
        // counters say anything about leaks.
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        PumpUntilIdle();
        EXPECT_EQ(CTestSplitPane::s_alive, 0) << "every pane went with the view";
        EXPECT_EQ(CTestSplitViewPane::s_alive, 0);
    }
    // Both points are in the view's client coordinates. The cursor moves onto the splitter before
    // the press, and a halfway move comes before the last one. The assertion leaves only this
    // helper when no drag starts, so the test goes on and fails at its next check.
    void Drag(CPoint from, CPoint to)
    {
        const HWND h = m_view->m_hWnd;
        MouseMove(h, from.x, from.y);
        MouseDown(h, from.x, from.y);
        PumpUntilIdle();
        ASSERT_TRUE(m_view->IsTracking());
        MouseMove(h, (from.x + to.x) / 2, (from.y + to.y) / 2);
        MouseMove(h, to.x, to.y);
        MouseUp(h, to.x, to.y);
        PumpUntilIdle();
        EXPECT_FALSE(m_view->IsTracking());
    }
    // The pane's window rectangle in the view's client coordinates, the same ones GetPaneRect and
    // the mouse helpers use.
    CRect PaneRect(CWnd* pPane)
    {
        CRect r;
        pPane->GetWindowRect(&r);
        m_view->ScreenToClient(&r);
        return r;
    }

    CFrameWnd* m_frame = nullptr;
    HWND m_hFrame = nullptr;
    TestSplitterView* m_view = nullptr;
};

TEST_F(SplitterViewTest, NewViewShowsOneEmptyFramedCell)
{
    EXPECT_EQ(m_view->GetRowCount(), 1);
    EXPECT_EQ(m_view->GetColCount(), 1);
    EXPECT_EQ(m_view->GetActivePane(), nullptr);
    m_view->Invalidate();
    PumpUntilIdle();
    const HWND h = m_view->m_hWnd;
    // An empty cell shows the button face. Two frames of one pixel surround it with light and
    // shadow swapped: the outer one at 0 and at 399, 299, the inner one at 1 and at 398, 298.
    EXPECT_EQ(ReadClientPixel(h, 200, 150), ctrlkitData.clrBtnFace);
    EXPECT_EQ(ReadClientPixel(h, 1, 1), ctrlkitData.clrBtnHilite) << "inner frame, top left";
    EXPECT_EQ(ReadClientPixel(h, 398, 298), ctrlkitData.clrBtnShadow) << "inner frame, bottom right";
    EXPECT_EQ(ReadClientPixel(h, 0, 0), ctrlkitData.clrBtnShadow) << "outer frame, top left";
    EXPECT_EQ(ReadClientPixel(h, 399, 299), ctrlkitData.clrBtnHilite) << "outer frame, bottom right";
}

TEST_F(SplitterViewTest, AdjustDividesEvenlyAndPanesSitInsideTheirCells)
{
    ASSERT_TRUE(m_view->Resize(2, 2));
    // Each column gets an equal share less 3 pixels for a splitter: 400 / 2 - 3 = 197, and for the
    // rows 300 / 2 - 3 = 147. The second column therefore starts at 197 + 3 = 200.
    EXPECT_EQ(m_view->GetColWidth(0), 197);
    EXPECT_EQ(m_view->GetColWidth(1), 197);
    EXPECT_EQ(m_view->GetRowHeight(0), 147);
    CRect cell;
    m_view->GetPaneRect(0, 1, &cell);
    EXPECT_EQ(cell.left, 200);
    ASSERT_TRUE(m_view->SetPane(1, 1, RUNTIME_CLASS(CTestSplitPane)));
    // SetPane makes the new pane the active one.
    EXPECT_EQ(m_view->GetActivePane(), m_view->GetPane(1, 1));
    EXPECT_EQ(m_view->GetActiveRow(), 1);
    // The cell starts at 200, 150 and the pane sits 2 pixels inside it on each side. The last
    // column and row run on to 400 and 300 instead of ending after 197 and 147.
    EXPECT_EQ(PaneRect(m_view->GetPane(1, 1)), CRect(202, 152, 398, 298)) << "the last cell takes the rest";

    // Hiding the only shown column keeps the old widths.
    ASSERT_TRUE(m_view->Resize(1, 1));
    m_view->SetColWidth(0, 123);
    // With no column shown there is nothing to divide the width among, so the division must be
    // left out and 123 must survive.
    m_view->ShowCol(0, FALSE);
    EXPECT_EQ(m_view->GetColWidth(0), 123);
    EXPECT_FALSE(m_view->IsColVisible(0));

    // Before the view has a size, an even division never gives negative sizes.
    CCLSplitterView loose;
    loose.Resize(1, 3);
    // An even share of no width less the splitter would be negative, so the least size takes its
    // place. The same value serves for widths and heights.
    EXPECT_EQ(loose.GetColWidth(0), ctrlkitData.cyEdge);
}

TEST_F(SplitterViewTest, DraggingRowColumnAndCrossingChangesOnlyWhatIsDragged)
{
    ASSERT_TRUE(m_view->Resize(2, 2));
    CRect a, b;
    m_view->GetPaneRect(0, 0, &a);
    m_view->GetPaneRect(1, 1, &b);
    // The middle of the gap between two neighbouring cells: (147 + 150) / 2 = 148 for the rows and
    // (197 + 200) / 2 = 198 for the columns.
    const int rowSplit = (a.bottom + b.top) / 2;
    const int colSplit = (a.right + b.left) / 2;

    // Row splitter 20 down: that row 20 higher, the columns unchanged.
    Drag(CPoint(50, rowSplit), CPoint(50, rowSplit + 20));
    EXPECT_EQ(m_view->GetRowHeight(0), 167);
    EXPECT_EQ(m_view->GetColWidth(0), 197);
    EXPECT_EQ(m_view->GetColWidth(1), 197);

    // Column splitter 30 left: only the width.
    Drag(CPoint(colSplit, 50), CPoint(colSplit - 30, 50));
    EXPECT_EQ(m_view->GetColWidth(0), 167);
    EXPECT_EQ(m_view->GetRowHeight(0), 167);

    // The crossing moves both.
    m_view->GetPaneRect(0, 0, &a);
    // The cells are read again because the two drags moved both splitters; the old middles no
    // longer hit them.
    m_view->GetPaneRect(1, 1, &b);
    const CPoint crossing((a.right + b.left) / 2, (a.bottom + b.top) / 2);
    long row = -2, col = -2;
    // HitTest gets the address of the point, so it is given a copy and the drag starts from the
    // untouched crossing.
    CPoint probe = crossing;
    ASSERT_EQ(m_view->HitTest(&probe, row, col), SVHT_CROSSING);
    // Right by 10 and up by 10: the width goes from 167 to 177 and the height from 167 to 157.
    Drag(crossing, crossing + CSize(10, -10));
    EXPECT_EQ(m_view->GetColWidth(0), 177);
    EXPECT_EQ(m_view->GetRowHeight(0), 157);

    // Above the row's top the drag stops there, and the height becomes the least one.
    m_view->GetPaneRect(0, 0, &a);
    Drag(CPoint(50, a.bottom + 1), CPoint(50, -40));
    EXPECT_EQ(m_view->GetRowHeight(0), ctrlkitData.cyEdge);
}

TEST_F(SplitterViewTest, LostCaptureEndsTheDragWithoutApplyingIt)
{
    ASSERT_TRUE(m_view->Resize(2, 1));
    CRect a;
    m_view->GetPaneRect(0, 0, &a);
    const HWND h = m_view->m_hWnd;
    // The steps of Drag are written out here because the button has to stay down when the capture
    // is lost.
    MouseMove(h, 50, a.bottom + 1);
    MouseDown(h, 50, a.bottom + 1);
    MouseMove(h, 50, a.bottom + 40);
    PumpUntilIdle();
    ASSERT_TRUE(m_view->IsTracking());
    ::ReleaseCapture();
    PumpUntilIdle();
    EXPECT_FALSE(m_view->IsTracking());
    // The release arrives after the drag has ended and must not apply it late. An applied drag
    // would have made the row 147 + 39 = 186 high.
    MouseUp(h, 50, a.bottom + 40);
    PumpUntilIdle();
    EXPECT_EQ(m_view->GetRowHeight(0), 147);
}

TEST_F(SplitterViewTest, DeletingAsksAndCancelKeepsEverything)
{
    ASSERT_TRUE(m_view->Resize(2, 2));
    ASSERT_TRUE(m_view->SetPane(0, 1, RUNTIME_CLASS(CTestSplitPane)));

    // The answer is set before the call, because DeleteRow does not return until its message box
    // is closed. Each answer serves one box, so it is given again before each question.
    platform::testing::AnswerNextMessageBox(IDCANCEL);
    EXPECT_FALSE(m_view->DeleteRow(0, TRUE)) << "a cancelled deletion is reported";
    EXPECT_EQ(m_view->GetRowCount(), 2);
    EXPECT_NE(m_view->GetPane(0, 1), nullptr);

    platform::testing::AnswerNextMessageBox(IDCANCEL);
    EXPECT_FALSE(m_view->DeleteCol(1, TRUE));
    platform::testing::AnswerNextMessageBox(IDCANCEL);
    EXPECT_FALSE(m_view->DeleteAllRowCol(TRUE));
    // The pane has outlived three cancelled deletions: its row, its column and the whole grid.
    EXPECT_EQ(CTestSplitPane::s_alive, 1);

    platform::testing::AnswerNextMessageBox(IDOK);
    // Column 1 holds the only pane, which was also the active one, so accepting destroys it and
    // leaves no active pane.
    EXPECT_TRUE(m_view->DeleteCol(1, TRUE));
    EXPECT_EQ(m_view->GetColCount(), 1);
    EXPECT_EQ(CTestSplitPane::s_alive, 0);
    EXPECT_EQ(m_view->GetActivePane(), nullptr);

    // No answer is set up here, since the grid holds no pane any more and no box may appear.
    EXPECT_TRUE(m_view->DeleteRow(1, TRUE)) << "no panes, no question";
    EXPECT_EQ(m_view->GetRowCount(), 1);
    EXPECT_TRUE(m_view->DeleteRow(0, TRUE)) << "a one-row grid stays";
    EXPECT_EQ(m_view->GetRowCount(), 1);
}

TEST_F(SplitterViewTest, ShrinkingTheGridDestroysThePanesOfTheCellsThatGo)
{
    ASSERT_TRUE(m_view->Resize(2, 2));
    ASSERT_TRUE(m_view->SetPane(0, 0, RUNTIME_CLASS(CTestSplitPane)));
    ASSERT_TRUE(m_view->SetPane(1, 1, RUNTIME_CLASS(CTestSplitPane)));
    // The handle is kept beforehand because the pane object no longer exists after the Resize.
    const HWND gone = m_view->GetPane(1, 1)->m_hWnd;
    // Going from 2 x 2 to 1 x 2 drops the second row: the pane at 1, 1 goes and the one at 0, 0
    // stays.
    ASSERT_TRUE(m_view->Resize(1, 2));
    EXPECT_EQ(CTestSplitPane::s_alive, 1);
    EXPECT_FALSE(::IsWindow(gone));
    EXPECT_EQ(m_view->GetActivePane(), nullptr) << "the active cell went";

    // A pane that deletes itself is destroyed once, not deleted twice.
    ASSERT_TRUE(m_view->SetPane(0, 1, RUNTIME_CLASS(CTestSplitViewPane)));
    EXPECT_EQ(CTestSplitViewPane::s_alive, 1);
    EXPECT_TRUE(m_view->DeletePane(0, 1));
    EXPECT_EQ(CTestSplitViewPane::s_alive, 0);
    EXPECT_EQ(m_view->GetPane(0, 1), nullptr);

    // Neither a class that is no window nor a cell outside the grid makes a pane.
    EXPECT_FALSE(m_view->SetPane(0, 1, RUNTIME_CLASS(CTestNotAWindow)));
    EXPECT_FALSE(m_view->SetPane(5, 0, RUNTIME_CLASS(CTestSplitPane)));
    // Asking for a cell outside the grid gives null instead of reading past the cells.
    EXPECT_EQ(m_view->GetPane(5, 0), nullptr);
}

TEST_F(SplitterViewTest, ArchiveFormByteForByte)
{
    ASSERT_TRUE(m_view->Resize(1, 2));
    ASSERT_TRUE(m_view->SetPane(0, 0, RUNTIME_CLASS(CTestSplitPane)));
    static_cast<CTestSplitPane*>(m_view->GetPane(0, 0))->m_value = 0x01020304;
    // The last column is drawn up to the view's edge whatever its width, but the archive holds the
    // width that was set, 150.
    m_view->SetColWidth(1, 150);

    std::vector<BYTE> expected;
    // Rows, columns, active row and active column come first. Then each row and each column has
    // its size and a 1 for visible: one row of 300 - 3 = 297, columns of 197 and 150.
    for (int v : {1, 2, 0, 0, 297, 1, 197, 1, 150, 1})
        PutInt(expected, v);
    ASSERT_EQ(expected.size(), 4u * 4 + 8 + 16);
    // Each cell starts with a flag. The 1 says that a pane follows, as its class record and its
    // own data; the 0 below is the empty second cell.
    PutInt(expected, 1);
    PutClass(expected, "CTestSplitPane", 1);
    PutInt(expected, 0x01020304);
    PutInt(expected, 0);
    EXPECT_EQ(Store(m_view), expected);
}

TEST_F(SplitterViewTest, ArchiveRoundTripReplacesTheGrid)
{
    ASSERT_TRUE(m_view->Resize(2, 2));
    ASSERT_TRUE(m_view->SetPane(0, 1, RUNTIME_CLASS(CTestSplitPane)));
    ASSERT_TRUE(m_view->SetPane(1, 0, RUNTIME_CLASS(CTestSplitPane)));
    static_cast<CTestSplitPane*>(m_view->GetPane(0, 1))->m_value = 11;
    static_cast<CTestSplitPane*>(m_view->GetPane(1, 0))->m_value = 22;
    m_view->SetRowHeight(0, 100);
    m_view->SetColWidth(0, 250);
    ASSERT_TRUE(m_view->SetActivePane(0, 1));
    const std::vector<BYTE> bytes = Store(m_view);

    // Loading into the same view replaces its panes rather than leaking them.
    ASSERT_TRUE(Load(m_view, bytes));
    // 2 and not 4: the panes from before the load were destroyed when the stored ones took their
    // place.
    EXPECT_EQ(CTestSplitPane::s_alive, 2);
    EXPECT_EQ(m_view->GetRowHeight(0), 100);
    EXPECT_EQ(m_view->GetColWidth(0), 250);
    ASSERT_NE(m_view->GetPane(1, 0), nullptr);
    EXPECT_TRUE(m_view->GetPane(1, 0)->IsKindOf(RUNTIME_CLASS(CTestSplitPane)));
    EXPECT_EQ(static_cast<CTestSplitPane*>(m_view->GetPane(1, 0))->m_value, 22);
    EXPECT_EQ(static_cast<CTestSplitPane*>(m_view->GetPane(0, 1))->m_value, 11);
    EXPECT_EQ(m_view->GetPane(0, 0), nullptr);
    EXPECT_EQ(m_view->GetActivePane(), m_view->GetPane(0, 1));
    // The second row starts at 100 + 3 = 103 and the first column is 250 wide; 2 pixels of inset
    // on each side give 105 and 248.
    EXPECT_EQ(PaneRect(m_view->GetPane(1, 0)), CRect(2, 105, 248, 298));
    // Storing the loaded grid again must give the same bytes, which also covers values that are
    // not checked one by one above.
    EXPECT_EQ(Store(m_view), bytes);

    m_view->Invalidate();
    PumpUntilIdle();
    EXPECT_FALSE(SaveWindowShot(m_view->m_hWnd, "splitterview").empty());
}

TEST_F(SplitterViewTest, DamagedArchivesAreRefused)
{
    // Builds the part of an archive that comes before the cells. At most four rows and four
    // columns are written out, each 100 in size and visible, so a claimed count of 0x7FFFFFFF
    // makes a short archive and not a huge vector.
    auto header = [](int rows, int cols, int ar, int ac) {
        std::vector<BYTE> b;
        for (int v : {rows, cols, ar, ac})
            PutInt(b, v);
        for (int i = 0; i < std::max(rows, 0) && i < 4; ++i)
            PutInt(b, 100), PutInt(b, 1);
        for (int i = 0; i < std::max(cols, 0) && i < 4; ++i)
            PutInt(b, 100), PutInt(b, 1);
        return b;
    };
    // The head is sound and so is the class record, which leaves the kind of the class as the only
    // reason to refuse it.
    std::vector<BYTE> notWindow = header(1, 1, 0, 0);
    PutInt(notWindow, 1);
    PutClass(notWindow, "CTestNotAWindow", 1);
    std::vector<BYTE> unknown = header(1, 1, 0, 0);
    PutInt(unknown, 1);
    PutClass(unknown, "CNoSuchClassAnywhere", 1);
    std::vector<BYTE> truncated = header(1, 2, 0, 0);
    // The flag promises a pane, but the archive ends right after it.
    PutInt(truncated, 1);

    const struct
    {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"no rows", header(0, 1, -1, -1)},
        {"negative columns", header(1, -5, -1, -1)},
        {"more rows than the archive holds", header(0x7FFFFFFF, 1, -1, -1)},
        {"a huge grid", header(100000, 100000, -1, -1)},
        {"active cell outside", header(1, 1, 1, 0)},
        {"active row without column", header(1, 1, 0, -1)},
        {"a class that is no window", notWindow},
        {"an unknown class", unknown},
        {"cut short", truncated},
    };
    for (const auto& c : cases) {
        // All the cases go into the same view, so each refusal must also leave it fit for the next
        // load, with at least one row.
        EXPECT_FALSE(Load(m_view, c.bytes)) << c.what;
        EXPECT_GE(m_view->GetRowCount(), 1) << c.what;
    }
    EXPECT_EQ(CTestSplitPane::s_alive, 0);
    // A sound archive still loads afterwards.
    std::vector<BYTE> sound = header(1, 1, -1, -1);
    // The only cell is empty, so no class record follows. This load also shows that -1, -1 is
    // accepted as no active cell, so the cases above that use it are refused for their row or
    // column counts.
    PutInt(sound, 0);
    EXPECT_TRUE(Load(m_view, sound));
}

} // namespace
