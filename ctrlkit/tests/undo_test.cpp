// Snapshot undo and redo on a small document: immediate and timed checkpoints, several objects with
// interleaved timers, and snapshots that cannot be written or read.

#include <afx/CArchive.h>
#include <afx/CDocument.h>
#include <afx/CException.h>
#include <afx/CView.h>
#include <ctrlkit/CUndoRedo.h>
#include <platform/messages.h>
#include <platform/windowtesting.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::testing::PumpFor;

// A document of a list of numbers; it can be told to fail while writing or reading.
class NumbersDoc : public CDocument
{
public:
    // The document's whole state; the two flags are not part of a snapshot, so undo and redo leave
    // them alone.
    std::vector<int> values;
    bool failStore = false;
    bool failLoad = false;

    // Stores the count first and then the numbers, and reads them in the same order.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << static_cast<int>(values.size());
            for (int v : values)
                ar << v;
            // Thrown after the numbers are written, so the failed snapshot already holds data that
            // must be thrown away.
            if (failStore)
                AfxThrowArchiveException(CArchiveException::genericException);
        } else {
            // Thrown before anything is read, so the list stays as it was.
            if (failLoad)
                AfxThrowArchiveException(CArchiveException::badSchema);
            int count = 0;
            ar >> count;
            values.assign(static_cast<size_t>(count), 0);
            for (int& v : values)
                ar >> v;
        }
    }
};

// Counts the calls of OnInitialUpdate. OnDraw is empty but needed, as CView leaves it pure
// virtual.
class CountingView : public CView
{
public:
    int updates = 0;
    void OnInitialUpdate() override { ++updates; }
    void OnDraw(CDC*) override {}
};

TEST(UndoRedo, ImmediateStepsUndoAndRedoInOrder)
{
    NumbersDoc doc;
    CUndoRedo undo(&doc, 10, 256);
    ASSERT_TRUE(undo.Init());
    // Init stores the starting state, which counts as one entry in the undo list without being a
    // step that can be undone.
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());

    for (int v : {1, 2, 3}) {
        doc.values.push_back(v);
        EXPECT_TRUE(undo.CheckPoint(TRUE));
    }
    // Three checkpoints on top of the starting state make 4 undo entries. Each undo moves one to
    // the redo side, so the sum stays 4: 3 and 1, then 2 and 2. An undo at the starting state
    // changes nothing and leaves 1 and 3.
    struct Step
    {
        bool undo;
        std::vector<int> expected;
        long undoCount, redoCount;
    } steps[] = {
        {true, {1, 2}, 3, 1}, {true, {1}, 2, 2}, {false, {1, 2}, 3, 1},
        {true, {1}, 2, 2},    {true, {}, 1, 3},  {true, {}, 1, 3}, // nothing left to undo
        {false, {1}, 2, 2},
    };
    for (const Step& s : steps) {
        if (s.undo)
            undo.Undo();
        else
            undo.Redo();
        EXPECT_EQ(doc.values, s.expected);
        EXPECT_EQ(undo.GetUndoCount(), s.undoCount);
        EXPECT_EQ(undo.GetRedoCount(), s.redoCount);
    }
    doc.values.push_back(9);
    undo.CheckPoint(TRUE);
    EXPECT_FALSE(undo.CanRedo()) << "a new change ends every redo path";
}

TEST(UndoRedo, LevelsBoundTheUndoList)
{
    NumbersDoc doc;
    CUndoRedo undo(&doc, 2, 256);
    undo.Init();
    for (int i = 0; i < 5; ++i) {
        doc.values.push_back(i);
        undo.CheckPoint(TRUE);
    }
    // Five checkpoints were taken, but two levels plus the current state leave 3 entries.
    EXPECT_EQ(undo.GetUndoCount(), 3);
    // A level of 0 is raised to 1.
    undo.SetUndoLevels(0);
    EXPECT_EQ(undo.GetUndoLevels(), 1);
}

TEST(UndoRedo, LoadingASnapshotRebuildsEveryViewOnce)
{
    NumbersDoc doc;
    doc.m_bAutoDelete = FALSE; // it lives on the stack, past its last view
    CountingView first, second;
    doc.AddView(&first);
    doc.AddView(&second);
    CUndoRedo undo(&doc, 10, 256);
    undo.Init();
    doc.values = {4};
    undo.CheckPoint(TRUE);
    undo.Undo();
    // The checkpoint must not rebuild the views, so the one update comes from the undo.
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    // The views are locals that are destroyed before the document, so they are taken off its list
    // first.
    doc.RemoveView(&first);
    doc.RemoveView(&second);
}

TEST(UndoRedo, ChangesReportedInABurstBecomeOneStepAfterTheDelay)
{
    NumbersDoc doc;
    CUndoRedo undo(&doc, 10, 256);
    undo.Init();
    for (int v : {1, 2, 3}) {
        doc.values.push_back(v);
        // FALSE asks for a delayed snapshot, and the result is false because none has been taken
        // yet. Each pause is shorter than the delay.
        EXPECT_FALSE(undo.CheckPoint(FALSE));
        PumpFor(300);
    }
    EXPECT_EQ(undo.GetUndoCount(), 1) << "no snapshot while changes keep coming";
    // With the last 300 ms this makes 1200 ms since the last change, enough for the timer to fire
    // and store all three numbers as one step.
    PumpFor(900);
    EXPECT_EQ(undo.GetUndoCount(), 2);
    PumpFor(1200);
    EXPECT_EQ(undo.GetUndoCount(), 2) << "each timer fires once";
    undo.Undo();
    EXPECT_TRUE(doc.values.empty());
}

TEST(UndoRedo, UndoWhileTheTimerIsPendingKeepsTheChangeForRedo)
{
    NumbersDoc doc;
    CUndoRedo undo(&doc, 10, 256);
    doc.values = {1};
    undo.Init();
    doc.values = {1, 2};
    undo.CheckPoint(TRUE);
    doc.values = {1, 2, 3};
    undo.CheckPoint(FALSE);
    // The undo first saves the current {1, 2, 3} over the head entry {1, 2}, then loads {1}. So
    // redo brings back {1, 2, 3}, and {1, 2} is no longer a step of its own.
    undo.Undo();
    EXPECT_EQ(doc.values, (std::vector<int>{1}));
    PumpFor(1200);
    EXPECT_EQ(undo.GetRedoCount(), 1) << "the stopped timer took no snapshot";
    undo.Redo();
    EXPECT_EQ(doc.values, (std::vector<int>{1, 2, 3}));
}

TEST(UndoRedo, ObjectsWithInterleavedTimersKeepTheirOwnSteps)
{
    NumbersDoc docA, docB;
    CUndoRedo undoA(&docA, 10, 256), undoB(&docB, 10, 256);
    undoA.Init();
    undoB.Init();
    docA.values = {1};
    undoA.CheckPoint(FALSE);
    PumpFor(400);
    docB.values = {2};
    undoB.CheckPoint(FALSE);
    // Time is now 1100 ms: A has waited 1100 and fired, B has waited 700 and has not.
    PumpFor(700); // A fires, B still waits
    EXPECT_EQ(undoA.GetUndoCount(), 2);
    EXPECT_EQ(undoB.GetUndoCount(), 1);
    docA.values = {1, 1};
    undoA.CheckPoint(FALSE); // may be given the id A's fired timer had
    // At 1600 ms B has waited 1200 and fires, while A's second timer, started at 1100, has waited
    // 500. The last pause lets that one fire too.
    PumpFor(500);
    EXPECT_EQ(undoB.GetUndoCount(), 2) << "B's timer was neither skipped nor killed";
    EXPECT_EQ(undoA.GetUndoCount(), 2);
    PumpFor(700);
    EXPECT_EQ(undoA.GetUndoCount(), 3);
    undoA.Undo();
    undoB.Undo();
    EXPECT_EQ(docA.values, (std::vector<int>{1}));
    EXPECT_TRUE(docB.values.empty());
}

TEST(UndoRedo, DestroyingWithAPendingTimerLeavesNoTimerBehind)
{
    NumbersDoc doc;
    {
        // The inner block destroys the object while its timer is still running.
        CUndoRedo undo(&doc, 10, 256);
        undo.Init();
        doc.values = {7};
        undo.CheckPoint(FALSE);
    }
    PumpFor(1200); // a timer left behind would call into the destroyed object
    // A second object then shows that timers still work after the first was cancelled.
    NumbersDoc other;
    CUndoRedo undo(&other, 10, 256);
    undo.Init();
    other.values = {8};
    undo.CheckPoint(FALSE);
    PumpFor(1200);
    EXPECT_EQ(undo.GetUndoCount(), 2);
}

TEST(UndoRedo, ARedoSnapshotReusedForAShorterStateHoldsOnlyThatState)
{
    NumbersDoc doc;
    CUndoRedo undo(&doc, 10, 256);
    undo.Init();
    doc.values = {1, 2, 3, 4, 5, 6};
    undo.CheckPoint(TRUE);
    doc.values = {9};
    // The head snapshot (six numbers) is re-used to store the shorter state.
    undo.Undo();
    // If bytes of the six numbers stayed behind in the reused snapshot, this redo could not be
    // relied on to return just {9}.
    undo.Redo();
    EXPECT_EQ(doc.values, (std::vector<int>{9}));
}

TEST(UndoRedo, ASnapshotThatCannotBeWrittenOrReadIsAFailedStep)
{
    NumbersDoc doc;
    CUndoRedo undo(&doc, 10, 256);
    doc.values = {1};
    undo.Init();
    doc.values = {1, 2};
    undo.CheckPoint(TRUE);

    doc.failStore = true;
    doc.values = {1, 2, 3};
    // The failed snapshot must not stay in the list: the starting state and {1, 2} still make 2.
    EXPECT_FALSE(undo.CheckPoint(TRUE));
    EXPECT_EQ(undo.GetUndoCount(), 2);
    // An undo stores the current state before it loads the older one, so a failing store stops it
    // early and the document keeps {1, 2, 3}.
    EXPECT_FALSE(undo.Undo());
    EXPECT_EQ(doc.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(undo.GetUndoCount(), 2);
    // From the timer: the exception stays inside.
    undo.CheckPoint(FALSE);
    PumpFor(1200);
    EXPECT_EQ(undo.GetUndoCount(), 2);
    doc.failStore = false;

    doc.failLoad = true;
    // Now the store works and the load fails. The entry must go back from the redo side to the
    // undo side, giving 2 and 0 again, so that the same undo succeeds once loading works.
    EXPECT_FALSE(undo.Undo());
    EXPECT_EQ(undo.GetUndoCount(), 2);
    EXPECT_EQ(undo.GetRedoCount(), 0);
    doc.failLoad = false;
    EXPECT_TRUE(undo.Undo());
    EXPECT_EQ(doc.values, (std::vector<int>{1}));
}

} // namespace
