/*
 * Checks the linked list classes by editing short lists and walking them in both directions, so
 * that a link broken in one direction only still shows. Tables of cases drive the editing tests
 * and the removals made in the middle of a walk. The remaining tests cover searching, refused
 * calls and the lifetime of elements, and end with lists of objects, pointers and texts. Positions
 * are the thread through all of it: null ends a walk and reports a failed search.
 */
#include <afx/collections.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using IntList = CList<int, int>;

// GetNext returns the element at pos and moves pos on, so the loop ends when it turns null behind
// the tail.
std::vector<int> Forwards(const IntList& list)
{
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

// Follows the backward links from the tail. Comparing this with the forward walk finds a node that
// was linked in on one side only.
std::vector<int> Backwards(const IntList& list)
{
    std::vector<int> out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.push_back(list.GetPrev(pos));
    return out;
}

// Empties the list before filling it, so one list can serve several rounds of a test.
void Fill(IntList& list, std::initializer_list<int> values)
{
    list.RemoveAll();
    for (int v : values)
        list.AddTail(v);
}

// True only for an invalid-argument exception; another exception or none gives false. The caught
// object arrives as a pointer and is released with Delete.
template <class F> bool ThrowsInvalidArg(F f)
{
    try {
        f();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return false;
}

// Counts its live objects. It declares copying but no move, so moves also go through the copy
// constructor and are counted.
struct Counted
{
    static int live;
    int value;
    Counted(int v = 0) : value(v) { ++live; }
    Counted(const Counted& o) : value(o.value) { ++live; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --live; }
    bool operator==(const Counted& o) const { return value == o.value; }
};
int Counted::live = 0;

} // namespace

// One edit of the list {1, 2, 3, 4} and the order it must leave, read from head to tail.
struct ListEditCase
{
    const char* name;
    std::function<void(IntList&)> edit;
    std::vector<int> expected;
};

class ListEdit : public ::testing::TestWithParam<ListEditCase>
{
};

TEST_P(ListEdit, WalksTheSameBothWays)
{
    IntList list;
    Fill(list, {1, 2, 3, 4});
    GetParam().edit(list);
    const std::vector<int>& expected = GetParam().expected;
    EXPECT_EQ(Forwards(list), expected);
    // The backward walk must give the expected values in reverse.
    EXPECT_EQ(Backwards(list), std::vector<int>(expected.rbegin(), expected.rend()));
    EXPECT_EQ(list.GetCount(), static_cast<INT_PTR>(expected.size()));
    EXPECT_EQ(list.GetSize(), list.GetCount());
    EXPECT_EQ(list.IsEmpty() != FALSE, expected.empty());
    // GetHead and GetTail throw on an empty list, so they are compared only when elements are
    // expected.
    if (!expected.empty()) {
        EXPECT_EQ(list.GetHead(), expected.front());
        EXPECT_EQ(list.GetTail(), expected.back());
    }
}

// A null position is allowed when inserting: before null means at the head, after null means at
// the tail. A list added to itself must take over only the four elements it began with, or the
// walk over the source would never reach its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListEdit,
    ::testing::Values(
        ListEditCase{"Unchanged", [](auto&) {}, {1, 2, 3, 4}},
        ListEditCase{"AddHead", [](auto& l) { l.AddHead(0); }, {0, 1, 2, 3, 4}},
        ListEditCase{"AddTail", [](auto& l) { l.AddTail(5); }, {1, 2, 3, 4, 5}},
        ListEditCase{"RemoveHead", [](auto& l) { EXPECT_EQ(l.RemoveHead(), 1); }, {2, 3, 4}},
        ListEditCase{"RemoveTail", [](auto& l) { EXPECT_EQ(l.RemoveTail(), 4); }, {1, 2, 3}},
        ListEditCase{
            "InsertBeforeHead", [](auto& l) { l.InsertBefore(l.GetHeadPosition(), 0); }, {0, 1, 2, 3, 4}},
        ListEditCase{
            "InsertAfterTail", [](auto& l) { l.InsertAfter(l.GetTailPosition(), 5); }, {1, 2, 3, 4, 5}},
        ListEditCase{"InsertBeforeNull", [](auto& l) { l.InsertBefore(nullptr, 0); }, {0, 1, 2, 3, 4}},
        ListEditCase{"InsertAfterNull", [](auto& l) { l.InsertAfter(nullptr, 5); }, {1, 2, 3, 4, 5}},
        ListEditCase{"InsertInMiddle",
                     [](auto& l) {
                         // Index 2 is the element 3. The position stays with that element when 7
                         // is put before it, so 8 lands behind the 3 and not behind the 7.
                         POSITION p = l.FindIndex(2);
                         l.InsertBefore(p, 7);
                         l.InsertAfter(p, 8);
                     },
                     {1, 2, 7, 3, 8, 4}},
        ListEditCase{"RemoveAtEachEnd",
                     [](auto& l) {
                         // Both ends are looked up afresh, since removing the head changes which
                         // node is first.
                         l.RemoveAt(l.GetHeadPosition());
                         l.RemoveAt(l.GetTailPosition());
                     },
                     {2, 3}},
        ListEditCase{"SetAt", [](auto& l) { l.SetAt(l.FindIndex(1), 9); }, {1, 9, 3, 4}},
        ListEditCase{"AddHeadList",
                     [](auto& l) {
                         IntList other;
                         Fill(other, {8, 9});
                         // The added list keeps its own order at the front: 8, 9 and then 1, not
                         // 9, 8.
                         l.AddHead(&other);
                     },
                     {8, 9, 1, 2, 3, 4}},
        ListEditCase{"AddTailList",
                     [](auto& l) {
                         IntList other;
                         Fill(other, {8, 9});
                         l.AddTail(&other);
                     },
                     {1, 2, 3, 4, 8, 9}},
        ListEditCase{"AddHeadItself", [](auto& l) { l.AddHead(&l); }, {1, 2, 3, 4, 1, 2, 3, 4}},
        ListEditCase{"AddTailItself", [](auto& l) { l.AddTail(&l); }, {1, 2, 3, 4, 1, 2, 3, 4}},
        ListEditCase{"RemoveEverything",
                     [](auto& l) {
                         // Taking out the last element has to clear both ends of the list, or
                         // adding a new one afterwards would link to a removed node.
                         while (!l.IsEmpty())
                             l.RemoveTail();
                         l.AddHead(6); // the emptied list still works
                         l.RemoveHead();
                     },
                     {}},
        ListEditCase{"RemoveAll", [](auto& l) { l.RemoveAll(); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Decides by value which elements are removed during the walk, and lists what must be left.
struct RemovalCase
{
    const char* name;
    std::function<bool(int)> remove;
    std::vector<int> expected;
};

class ListRemovalDuringWalk : public ::testing::TestWithParam<RemovalCase>
{
};

// Removing the current element while walking works because GetNext has already moved on to the
// following node. The visited values prove that no element is skipped or seen twice, whatever is
// removed.
TEST_P(ListRemovalDuringWalk, RemovesTheElementJustReturned)
{
    IntList list;
    Fill(list, {1, 2, 3, 4, 5, 6});
    std::vector<int> visited;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // Keeps the position of the element about to be returned, as GetNext changes pos.
        const POSITION current = pos;
        const int value = list.GetNext(pos);
        visited.push_back(value);
        if (GetParam().remove(value))
            list.RemoveAt(current);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Forwards(list), GetParam().expected);
    EXPECT_EQ(Backwards(list), std::vector<int>(GetParam().expected.rbegin(), GetParam().expected.rend()));

    // The same walking backwards.
    Fill(list, {1, 2, 3, 4, 5, 6});
    // The first walk removed elements, so the list is refilled and the record of visits is
    // cleared.
    visited.clear();
    for (POSITION pos = list.GetTailPosition(); pos;) {
        const POSITION current = pos;
        const int value = list.GetPrev(pos);
        visited.push_back(value);
        if (GetParam().remove(value))
            list.RemoveAt(current);
    }
    EXPECT_EQ(visited, (std::vector<int>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(Forwards(list), GetParam().expected);
}

// "Ends" removes the head and the tail, where the list's own end pointers must change. "All"
// removes each node right after it was visited, down to an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListRemovalDuringWalk,
    ::testing::Values(RemovalCase{"Evens", [](int v) { return v % 2 == 0; }, {1, 3, 5}},
                      RemovalCase{"Ends", [](int v) { return v == 1 || v == 6; }, {2, 3, 4, 5}},
                      RemovalCase{"All", [](int) { return true; }, {}},
                      RemovalCase{"None", [](int) { return false; }, {1, 2, 3, 4, 5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(List, FindStartsAfterTheGivenPosition)
{
    IntList list;
    Fill(list, {5, 7, 5, 9, 5});
    POSITION first = list.Find(5);
    ASSERT_EQ(first, list.GetHeadPosition());
    // The search begins behind the given position. Starting at the position itself would return
    // the same element again, and a loop over all matches would never end.
    POSITION second = list.Find(5, first);
    ASSERT_EQ(second, list.FindIndex(2));
    POSITION third = list.Find(5, second);
    ASSERT_EQ(third, list.GetTailPosition());
    // The last 5 is the tail, so nothing follows it and the result is null.
    EXPECT_EQ(list.Find(5, third), nullptr);
    EXPECT_EQ(list.Find(8), nullptr);
    EXPECT_EQ(list.GetAt(list.Find(9)), 9);
}

TEST(List, FindIndexOutsideTheListIsNull)
{
    IntList list;
    EXPECT_EQ(list.FindIndex(0), nullptr);
    Fill(list, {1, 2, 3});
    // An index below zero or equal to the count gives null instead of an exception, unlike the
    // calls in the next test.
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.FindIndex(3), nullptr);
    EXPECT_EQ(list.GetAt(list.FindIndex(2)), 3);
}

TEST(List, EmptyListAndNullPositionThrowInvalidArgument)
{
    IntList list;
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetHead(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetTail(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveHead(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveTail(); }));
    // GetNext changes its argument, so it needs a variable and cannot be given nullptr directly.
    POSITION none = nullptr;
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetNext(none); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetAt(nullptr); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveAt(nullptr); }));
    // The cast makes the argument a list pointer, so the overload that appends another list is the
    // one tested.
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.AddTail(static_cast<IntList*>(nullptr)); }));
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(List, ElementsAreDestroyedWithTheirNodes)
{
    Counted::live = 0;
    {
        // Elements are passed by reference, so the only lasting copy is the one inside the node.
        CList<Counted, const Counted&> list;
        for (int i = 0; i < 10; ++i)
            list.AddTail(Counted(i));
        EXPECT_EQ(Counted::live, 10);
        // The element is returned by value after its node is gone. That copy ends with the
        // statement, so the count falls from 10 to 9.
        EXPECT_EQ(list.RemoveHead().value, 0);
        EXPECT_EQ(Counted::live, 9);
        // The search compares values with operator==, so a temporary with the same number finds
        // the stored element.
        list.RemoveAt(list.Find(Counted(5)));
        EXPECT_EQ(Counted::live, 8);
        CList<Counted, const Counted&> copy;
        copy.AddTail(&list);
        // Adding a list copies its elements: 8 in each list makes 16.
        EXPECT_EQ(Counted::live, 16);
        copy.RemoveAll();
        EXPECT_EQ(Counted::live, 8);
    }
    EXPECT_EQ(Counted::live, 0);
}

namespace {
// An object with a number that shows which one a list entry leads to.
class CSnapshot : public CObject
{
public:
    explicit CSnapshot(int n) : m_n(n) {}
    int m_n;
};
} // namespace

TEST(List, ObjectListHoldsObjectsWithoutOwningThem)
{
    // Newest at the head, as an undo history keeps them.
    CObList history(10);
    CSnapshot a(1), b(2), c(3);
    history.AddHead(&a);
    history.AddHead(&b);
    history.AddHead(&c);
    EXPECT_EQ(static_cast<CSnapshot*>(history.GetHead())->m_n, 3);
    // The first object added at the head has been pushed to the tail by the two after it.
    EXPECT_EQ(history.Find(&a), history.GetTailPosition());
    CObList older;
    // Copies the pointers, so both lists refer to the same three objects.
    older.AddTail(&history);
    EXPECT_EQ(older.GetCount(), 3);
    // Removing gives back the pointer and leaves the object alone. That also matters here because
    // the objects are locals, which the list must not delete.
    EXPECT_EQ(history.RemoveTail(), &a);
    EXPECT_EQ(a.m_n, 1);
    EXPECT_TRUE(history.IsKindOf(RUNTIME_CLASS(CObList)));
}

TEST(List, PointerAndTextLists)
{
    int x = 0, y = 0;
    CPtrList pointers;
    pointers.AddTail(&x);
    pointers.AddTail(&y);
    // Pointers are compared by address. Both variables hold 0, so comparing what they point to
    // would have found the head instead.
    EXPECT_EQ(pointers.Find(&y), pointers.GetTailPosition());
    EXPECT_EQ(pointers.GetHead(), &x);

    CStringList texts;
    texts.AddTail(L"one");
    texts.AddTail(CString(L"two"));
    texts.AddHead(L"zero");
    // Texts are compared by content, so a literal finds the stored string.
    POSITION pos = texts.Find(L"two");
    ASSERT_NE(pos, nullptr);
    texts.InsertBefore(pos, L"one and a half");
    // The list was zero, one, two, so the text inserted before "two" takes index 2.
    EXPECT_EQ(texts.GetAt(texts.FindIndex(2)), L"one and a half");
    EXPECT_EQ(texts.Find(L"TWO"), nullptr);
    // GetHead returns a reference on a list that can be changed, so this edits the stored text.
    texts.GetHead() += L"!";
    EXPECT_EQ(texts.GetHead(), L"zero!");
    EXPECT_EQ(texts.GetCount(), 4);
}
