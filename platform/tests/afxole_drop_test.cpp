// Drop targets of windows, driven by drags from another program through the window system's drag events:
// the order of the callbacks, their points and keys, the effect the source is told, which window takes
// the drag, and registering and revoking.
#include "support/WindowFixture.h"

#include <afx/COleDropTarget.h>
#include <afx/CWnd.h>

#include <platform/clipboard.h>
#include <platform/dragdrop.h>
#include <platform/droptesting.h>

#include <string>
#include <vector>

using namespace platform::testing;

namespace {

// One callback as it arrived. Fields that a callback has no value for keep their defaults, so a
// "leave" has just a name and a window.
struct Call
{
    std::string what;
    HWND hwnd = nullptr;
    DWORD keys = 0;
    CPoint point;
    DROPEFFECT effect = 0; // OnDrop's effect; OnDropEx's default
    DROPEFFECT list = 0;   // OnDropEx's list
};

// Notes every callback and answers as told.
class RecordingTarget : public COleDropTarget
{
public:
    // Grows in the order of arrival; tests clear it to look at a single step.
    std::vector<Call> calls;
    DROPEFFECT answer = DROPEFFECT_COPY;                   // OnDragEnter and OnDragOver
    // The value -1 means that OnDropEx leaves the drop to OnDrop; any other value is the final
    // effect, and OnDrop is not called.
    DROPEFFECT dropExAnswer = static_cast<DROPEFFECT>(-1); // OnDropEx
    BOOL dropAnswer = TRUE;

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Call& c : calls)
            names.push_back(c.what);
        return names;
    }

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject*, DWORD keys, CPoint point) override
    {
        // The handle is stored and not the CWnd pointer, because an object from CWnd::FromHandle
        // may be temporary.
        calls.push_back({"enter", pWnd->m_hWnd, keys, point});
        return answer;
    }
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject*, DWORD keys, CPoint point) override
    {
        calls.push_back({"over", pWnd->m_hWnd, keys, point});
        return answer;
    }
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD keys, CPoint point) override
    {
        calls.push_back({"scroll", pWnd->m_hWnd, keys, point});
        // The base class still decides about scrolling, so recording the call does not alter the
        // sequence; in the tests here OnDragOver follows it.
        return COleDropTarget::OnDragScroll(pWnd, keys, point);
    }
    void OnDragLeave(CWnd* pWnd) override { calls.push_back({"leave", pWnd->m_hWnd}); }
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject*, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override
    {
        // OnDropEx is given no key state, so 0 is noted, and a test cannot read the keys of a drop
        // from this record.
        calls.push_back({"dropex", pWnd->m_hWnd, 0, point, dropDefault, dropList});
        return dropExAnswer;
    }
    BOOL OnDrop(CWnd* pWnd, COleDataObject*, DROPEFFECT effect, CPoint point) override
    {
        calls.push_back({"drop", pWnd->m_hWnd, 0, point, effect});
        return dropAnswer;
    }
};

// Also what a DragSession allows when no effects are given, as the check of OnDropEx's list shows.
const DROPEFFECT kAll = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

// Three nested windows with no target registered yet; each test registers its own. The rectangles
// are relative to the parent, so the point (10, 10) in grandchild is (30, 30) in child and (130,
// 80) in top.
class DropTargetTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, 0, {80, 80, 480, 380});
        child = MakeChild("child", top, {100, 50, 300, 250});
        grandchild = MakeChild("grandchild", child, {20, 20, 120, 120});
        PumpUntilIdle();
    }
    HWND top = nullptr;
    HWND child = nullptr;
    HWND grandchild = nullptr;
};

// Each case is a script of pointer actions, and after every action exactly the callbacks it caused
// are compared. A callback that is extra, missing or out of order fails at its own step.
TEST_F(DropTargetTest, TheCallbacksOfADragComeInOrder)
{
    enum Step
    {
        Enter,
        Move,
        Drop,
        Leave,
        MoveAway
    };
    struct Case
    {
        const char* name;
        DROPEFFECT answer;
        DROPEFFECT dropExAnswer;
        BOOL dropAnswer;
        // The callbacks listed with a step belong to that step alone, not to the drag so far.
        std::vector<std::pair<Step, std::vector<std::string>>> steps;
        DROPEFFECT dropped; // what the source hears at the drop
    };
    const DROPEFFECT kAskDrop = static_cast<DROPEFFECT>(-1);
    // Enter brings "enter" and at once a first "scroll" and "over". Coming back by Move after
    // leaving gives only "enter", and the next Move brings the other two.
    const Case cases[] = {
        {"dropped",
         DROPEFFECT_COPY,
         kAskDrop,
         TRUE,
         {{Enter, {"enter", "scroll", "over"}},
          {Move, {"scroll", "over"}},
          {Move, {"scroll", "over"}},
          {Drop, {"dropex", "drop"}}},
         DROPEFFECT_COPY},
        {"OnDropEx answers itself",
         DROPEFFECT_MOVE,
         DROPEFFECT_MOVE,
         TRUE,
         {{Enter, {"enter", "scroll", "over"}}, {Drop, {"dropex"}}},
         DROPEFFECT_MOVE},
        {"OnDrop refuses",
         DROPEFFECT_COPY,
         kAskDrop,
         FALSE,
         {{Enter, {"enter", "scroll", "over"}}, {Drop, {"dropex", "drop"}}},
         DROPEFFECT_NONE},
        {"the target says no: the drop is a leave",
         DROPEFFECT_NONE,
         kAskDrop,
         TRUE,
         {{Enter, {"enter", "scroll", "over"}}, {Move, {"scroll", "over"}}, {Drop, {"leave"}}},
         DROPEFFECT_NONE},
        {"cancelled",
         DROPEFFECT_COPY,
         kAskDrop,
         TRUE,
         {{Enter, {"enter", "scroll", "over"}}, {Leave, {"leave"}}},
         DROPEFFECT_NONE},
        {"the pointer leaves the window",
         DROPEFFECT_COPY,
         kAskDrop,
         TRUE,
         {{Enter, {"enter", "scroll", "over"}},
          {MoveAway, {"leave"}},
          {Move, {"enter"}},
          {Move, {"scroll", "over"}},
          {Drop, {"dropex", "drop"}}},
         DROPEFFECT_COPY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target for each case, so answers and records do not carry over.
        RecordingTarget target;
        target.answer = c.answer;
        target.dropExAnswer = c.dropExAnswer;
        target.dropAnswer = c.dropAnswer;
        ASSERT_TRUE(target.Register(CWnd::FromHandle(child)));
        DragSession drag({L"x + 1"});
        DROPEFFECT dropped = DROPEFFECT_NONE;
        // Each Move adds 10, so the pointer really changes place: the first case runs through 40,
        // 50 and 60 and drops at 60. At y = 150 the points lie below grandchild, which ends at
        // 120, and so in child itself.
        int x = 40;
        for (const auto& [step, expected] : c.steps) {
            target.calls.clear();
            switch (step) {
            case Enter:
                drag.Enter(child, x, 150);
                break;
            case Move:
                drag.Move(child, x += 10, 150);
                break;
            case Drop:
                dropped = drag.Drop(child, x, 150);
                break;
            case Leave:
                drag.Leave();
                break;
            case MoveAway:
                // child begins at (100, 50) in top, so (20, 20) is outside it, over a window
                // without a target.
                drag.Move(top, 20, 20);
                break;
            }
            EXPECT_EQ(target.Names(), expected) << "step " << step;
        }
        // A script without a Drop step leaves this at DROPEFFECT_NONE, which is what the cancelled
        // case expects.
        EXPECT_EQ(dropped, c.dropped);
        // A window takes one target at a time, so without this the next case could not register on
        // child.
        target.Revoke();
    }
}

TEST_F(DropTargetTest, CallbacksGetClientPointsKeysAndTheEffects)
{
    RecordingTarget target;
    ASSERT_TRUE(target.Register(CWnd::FromHandle(child)));
    DragSession drag({L"text"});
    EXPECT_EQ(drag.Enter(child, 30, 160, MK_LBUTTON | MK_CONTROL), DROPEFFECT_COPY);
    // Changed between two events to show that the source is told the newest answer and not the one
    // given at enter.
    target.answer = DROPEFFECT_MOVE;
    EXPECT_EQ(drag.Move(child, 35, 170, MK_LBUTTON | MK_SHIFT), DROPEFFECT_MOVE);
    EXPECT_EQ(drag.Drop(child, 35, 170, MK_SHIFT), DROPEFFECT_MOVE);

    // Three calls from Enter, two from Move and two from Drop. Later lines use fixed indexes, so
    // this is an ASSERT: a shorter list would be read past its end.
    ASSERT_EQ(target.calls.size(), 7u);
    const Call& enter = target.calls[0];
    EXPECT_EQ(enter.hwnd, child);
    EXPECT_EQ(enter.keys, DWORD{MK_LBUTTON | MK_CONTROL});
    // The point comes back as it was sent, in the coordinates of the registered window and not of
    // the screen.
    EXPECT_EQ(enter.point.x, 30);
    EXPECT_EQ(enter.point.y, 160);
    // Index 3 is the "scroll" of the move, so its "over" is at 4.
    const Call& over = target.calls[4];
    ASSERT_EQ(over.what, "over");
    EXPECT_EQ(over.keys, DWORD{MK_LBUTTON | MK_SHIFT});
    EXPECT_EQ(over.point.x, 35);
    EXPECT_EQ(over.point.y, 170);
    const Call& dropEx = target.calls[5];
    ASSERT_EQ(dropEx.what, "dropex");
    EXPECT_EQ(dropEx.effect, DWORD{DROPEFFECT_MOVE}) << "the default is the last answer";
    EXPECT_EQ(dropEx.list, kAll) << "the list is what the source allows";
    EXPECT_EQ(target.calls[6].effect, DWORD{DROPEFFECT_MOVE});
    EXPECT_EQ(target.calls[6].point.x, 35);
}

TEST_F(DropTargetTest, TheSourceDecidesWhichKindsAreAllowed)
{
    struct Case
    {
        DROPEFFECT allowed;
        DROPEFFECT answer;
        DROPEFFECT told;
    };
    // An answer the source allows is passed on. One it does not allow is replaced by an allowed
    // kind, not refused: with move and link allowed, the answer copy becomes move. DROPEFFECT_NONE
    // stays a refusal.
    const Case cases[] = {
        {kAll, DROPEFFECT_LINK, DROPEFFECT_LINK},
        {DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_COPY}, // the target takes the data either way
        {DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_COPY, DROPEFFECT_MOVE},
        {DROPEFFECT_COPY, DROPEFFECT_NONE, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "allowed " << c.allowed << " answer " << c.answer);
        RecordingTarget target;
        target.answer = c.answer;
        ASSERT_TRUE(target.Register(CWnd::FromHandle(child)));
        DragSession drag({L"text"}, c.allowed);
        EXPECT_EQ(drag.Enter(child, 60, 160), c.told);
        EXPECT_EQ(drag.Drop(child, 60, 160), c.told);
        // After a refusal the last callback is a "leave", which carries no effect to compare.
        if (c.told != DROPEFFECT_NONE) {
            ASSERT_FALSE(target.calls.empty());
            EXPECT_EQ(target.calls.back().effect, c.told) << "OnDrop hears the effect the source allowed";
        }
        target.Revoke();
    }
}

// The search starts at the window under the pointer and goes up through its parents until one has
// a target; a drag that crosses from one target to another is a leave and an enter.
TEST_F(DropTargetTest, TheDeepestRegisteredWindowTakesTheDrag)
{
    RecordingTarget parentTarget;
    RecordingTarget childTarget;
    ASSERT_TRUE(parentTarget.Register(CWnd::FromHandle(child)));

    DragSession drag({L"text"});
    drag.Enter(grandchild, 10, 10);
    ASSERT_FALSE(parentTarget.calls.empty()) << "a child without a target of its own: its parent takes it";
    // Sent as (10, 10) in grandchild, which lies at (20, 20) in child, so the target sees 30.
    EXPECT_EQ(parentTarget.calls[0].point.x, 30) << "in the registered window's coordinates";
    EXPECT_EQ(parentTarget.calls[0].point.y, 30);
    drag.Leave();

    // Registered between two drags; from the next Enter on, the inner window has priority over its
    // parent.
    ASSERT_TRUE(childTarget.Register(CWnd::FromHandle(grandchild)));
    parentTarget.calls.clear();
    drag.Enter(grandchild, 10, 10);
    EXPECT_TRUE(parentTarget.calls.empty());
    EXPECT_EQ(childTarget.Names(), (std::vector<std::string>{"enter", "scroll", "over"}));

    // Out of the child into the part of its parent beside it.
    childTarget.calls.clear();
    // grandchild ends at 120 in both directions, so (150, 150) belongs to child alone. The move
    // that crosses over gives the parent only its "enter".
    drag.Move(child, 150, 150);
    EXPECT_EQ(childTarget.Names(), (std::vector<std::string>{"leave"}));
    EXPECT_EQ(parentTarget.Names(), (std::vector<std::string>{"enter"}));
    EXPECT_EQ(drag.Drop(child, 150, 150), DROPEFFECT_COPY);
    EXPECT_EQ(parentTarget.calls.back().what, "drop");
    // The inner target has still heard nothing but its "leave", so the drop did not reach it too.
    EXPECT_EQ(childTarget.calls.size(), 1u);
}

// Accepting files counts like a target of its own, but for files only, so the choice between the
// two windows depends on what is dragged.
TEST_F(DropTargetTest, AWindowThatAcceptsFilesInsideATargetTakesTheFiles)
{
    RecordingTarget target;
    ASSERT_TRUE(target.Register(CWnd::FromHandle(child)));
    DragAcceptFiles(grandchild, TRUE);
    std::vector<std::wstring> received;
    seq().SetHandler(grandchild, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        // Returning no value leaves all other messages to their normal handling.
        if (m != WM_DROPFILES)
            return std::nullopt;
        auto drop = reinterpret_cast<HDROP>(wp);
        wchar_t name[260];
        for (UINT i = 0, n = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0); i < n; ++i) {
            DragQueryFile(drop, i, name, 260);
            received.push_back(name);
        }
        // Frees the block behind the handle, so it comes after the last name has been read.
        DragFinish(drop);
        return 0;
    });

    DragSession files({L"", {L"/tmp/puzzle.qzl"}});
    EXPECT_EQ(files.Enter(grandchild, 5, 5), DROPEFFECT_COPY);
    EXPECT_EQ(files.Drop(grandchild, 5, 5), DROPEFFECT_COPY);
    // The files reach the window as a message, so the queue has to run before the received names
    // are compared.
    PumpUntilIdle();
    EXPECT_EQ(received, (std::vector<std::wstring>{L"/tmp/puzzle.qzl"}));
    // The target around the window hears nothing of a drag that the inner window takes, not even
    // an "enter".
    EXPECT_TRUE(target.calls.empty());

    // Text is not for a window that only takes files: the target around it has it.
    DragSession text({L"text"});
    text.Enter(grandchild, 5, 5);
    EXPECT_EQ(text.Drop(grandchild, 5, 5), DROPEFFECT_COPY);
    EXPECT_EQ(target.calls.back().what, "drop");
    // The handler refers to the local list of names, so it is removed before that list goes out of
    // scope.
    seq().SetHandler(grandchild, nullptr);
}

TEST_F(DropTargetTest, RegisteringOnceAndRevokingStopsDrops)
{
    RecordingTarget target;
    RecordingTarget other;
    // A missing window is refused with FALSE, and the target stays free, as the next line shows.
    EXPECT_FALSE(target.Register(nullptr));
    ASSERT_TRUE(target.Register(CWnd::FromHandle(child)));
    // The two refusals must change nothing: target still serves child below, and other can be
    // registered once child is free.
    EXPECT_FALSE(target.Register(CWnd::FromHandle(top))) << "one window per target";
    EXPECT_FALSE(other.Register(CWnd::FromHandle(child))) << "one target per window";

    DragSession drag({L"text"});
    EXPECT_EQ(drag.Enter(child, 50, 150), DROPEFFECT_COPY);
    // Revoked while the drag is over it: the target hears it leave, and the drag finds nobody.
    target.calls.clear();
    target.Revoke();
    EXPECT_EQ(target.Names(), (std::vector<std::string>{"leave"}));
    // The drag itself goes on after the revoke, but the source is told DROPEFFECT_NONE because
    // neither child nor top has a target.
    EXPECT_EQ(drag.Move(child, 60, 150), DROPEFFECT_NONE);
    EXPECT_EQ(drag.Drop(child, 60, 150), DROPEFFECT_NONE);
    // Only the "leave" from the revoke is there; neither the later move nor the drop reached the
    // revoked target.
    EXPECT_EQ(target.calls.size(), 1u);

    // The window is free for another target.
    ASSERT_TRUE(other.Register(CWnd::FromHandle(child)));
    // The same session can enter and drop again, now with the newly registered target.
    EXPECT_EQ(drag.Enter(child, 50, 150), DROPEFFECT_COPY);
    EXPECT_EQ(drag.Drop(child, 50, 150), DROPEFFECT_COPY);
    EXPECT_EQ(other.calls.back().what, "drop");
}

// Destroying a window has to do what Revoke does, including the "leave" for a drag that is over
// it.
TEST_F(DropTargetTest, ATargetGoesWithItsWindow)
{
    // Placed to the right of child, which ends at 300, so nothing but top remains there once the
    // window is gone.
    HWND doomed = MakeChild("doomed", top, {320, 20, 380, 80});
    {
        // The block makes the target outlive its window and yet be gone before the next drag
        // begins.
        RecordingTarget target;
        ASSERT_TRUE(target.Register(CWnd::FromHandle(doomed)));
        DragSession drag({L"text"});
        EXPECT_EQ(drag.Enter(doomed, 10, 10), DROPEFFECT_COPY);
        target.calls.clear();
        DestroyWindow(doomed);
        EXPECT_EQ(target.Names(), (std::vector<std::string>{"leave"}));
        // (330, 30) in top is the same place as (10, 10) in the destroyed window.
        EXPECT_EQ(drag.Drop(top, 330, 30), DROPEFFECT_NONE);
    }
    // The window's place takes nothing now; a new window there can be registered afresh.
    DragSession drag({L"text"});
    EXPECT_EQ(drag.Enter(top, 330, 30), DROPEFFECT_NONE);
    drag.Leave();
    // The handle is used only to ask about its registration; the error shows that no entry was
    // left behind for the destroyed window.
    EXPECT_EQ(RevokeDragDrop(doomed), DRAGDROP_E_NOTREGISTERED);
}

} // namespace
