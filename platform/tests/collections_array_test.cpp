/*
 * Checks the array classes by comparing their contents, sizes and returned indexes with worked-out
 * results after each kind of edit. Two tables of cases drive the resizing and editing tests: each
 * case starts from a freshly filled array, makes its change and compares the whole result. An
 * element type that counts its live objects shows leaks and double destruction, and a helper turns
 * the exceptions for bad arguments into true or false. The later tests cover arrays of texts,
 * pointers and numbers, and the run-time class information.
 */
#include <afx/CArray.h>
#include <afx/CByteArray.h>
#include <afx/CDWordArray.h>
#include <afx/CObArray.h>
#include <afx/CPtrArray.h>
#include <afx/CStringArray.h>
#include <afx/CUIntArray.h>
#include <afx/CWordArray.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Copies straight from the data pointer, which relies on the elements lying side by side. For an
// empty array both ends are the same and the result is empty.
std::vector<int> Contents(const CArray<int, int>& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetSize());
}

// Clears the array first, so it can be used again on one that already holds values.
void Fill(CArray<int, int>& a, std::initializer_list<int> values)
{
    a.RemoveAll();
    for (int v : values)
        a.Add(v);
}

// Counts live objects, so that a container that leaks or destroys twice shows.
struct Counted
{
    static int live;
    static int constructed;
    int value = 0;
    Counted() : value(0) { ++live, ++constructed; }
    Counted(int v) : value(v) { ++live, ++constructed; }
    Counted(const Counted& o) : value(o.value) { ++live, ++constructed; }
    // A moved-from object still runs its destructor, so a move counts as a new object just as a
    // copy does. Without that the count would drift below zero.
    Counted(Counted&& o) noexcept : value(o.value) { ++live, ++constructed; }
    // Assignment creates and destroys nothing, so it leaves the counters alone.
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&&) = default;
    ~Counted() { --live; }
    bool operator==(const Counted& o) const { return value == o.value; }
};
int Counted::live = 0;
int Counted::constructed = 0;

// Tells an invalid-argument exception from another one and from none at all; only the first gives
// true. The specific class is caught before its base, which would otherwise take both. The
// exceptions are thrown as pointers, so each branch has to call Delete.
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

} // namespace

// One resize: how many elements there are before, how many after, and the growth step given to
// SetSize. The expected contents do not depend on the step, which only affects how memory is
// reserved.
struct SetSizeCase
{
    int initial;
    int newSize;
    int growBy;
};

class ArraySetSize : public ::testing::TestWithParam<SetSizeCase>
{
};

TEST_P(ArraySetSize, KeepsThePrefixAndZeroesNewElements)
{
    const SetSizeCase c = GetParam();
    CArray<int, int> a;
    // The values start at 1, so a kept element can be told from a zeroed one.
    for (int i = 0; i < c.initial; ++i)
        a.Add(i + 1);
    a.SetSize(c.newSize, c.growBy);
    ASSERT_EQ(a.GetSize(), c.newSize);
    EXPECT_EQ(a.GetCount(), c.newSize);
    // An empty array has the upper bound -1.
    EXPECT_EQ(a.GetUpperBound(), c.newSize - 1);
    EXPECT_EQ(a.IsEmpty() != FALSE, c.newSize == 0);
    // For the case {3, 40, 1}, indexes 0 to 2 must hold 1, 2, 3 and indexes 3 to 39 must be 0.
    for (int i = 0; i < c.newSize; ++i)
        EXPECT_EQ(a[i], i < c.initial ? i + 1 : 0) << "index " << i;
    // Growing again after the change still gives zeros.
    a.SetSize(c.newSize + 3);
    // Matters most after shrinking: in the case {5, 2, -1}, slots 2 to 4 held 3, 4, 5 before, and
    // these old values must not come back.
    for (int i = c.newSize; i < c.newSize + 3; ++i)
        EXPECT_EQ(a[i], 0);
}

// Covers staying empty, growing from empty, shrinking, emptying, growing with steps of 0, 1 and
// 100, losing one element and keeping the size.
INSTANTIATE_TEST_SUITE_P(Cases, ArraySetSize,
                         ::testing::Values(SetSizeCase{0, 0, -1}, SetSizeCase{0, 5, -1},
                                           SetSizeCase{5, 2, -1}, SetSizeCase{5, 0, -1},
                                           SetSizeCase{3, 40, 0}, SetSizeCase{3, 40, 1},
                                           SetSizeCase{3, 40, 100}, SetSizeCase{50, 49, 7},
                                           SetSizeCase{10, 10, 4}));

// One edit of the array {0, 1, 2, 3, 4} and the contents it must leave. The name becomes part of
// the test's name, so it has to be unique and made of letters and digits.
struct EditCase
{
    const char* name;
    std::function<void(CArray<int, int>&)> edit;
    std::vector<int> expected;
};

class ArrayEdit : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(ArrayEdit, GivesTheExpectedContents)
{
    CArray<int, int> a;
    Fill(a, {0, 1, 2, 3, 4});
    GetParam().edit(a);
    EXPECT_EQ(Contents(a), GetParam().expected);
}

// Each starting value equals its index, which makes the results easy to trace. Inserting two 8s at
// index 7 of five elements first fills indexes 5 and 6 with zeros and ends with size 9. In the
// cases where the array is its own source, exactly the five original elements must be added,
// although the array changes while it is being read.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrayEdit,
    ::testing::Values(
        EditCase{"InsertAtHead", [](auto& a) { a.InsertAt(0, 9); }, {9, 0, 1, 2, 3, 4}},
        EditCase{"InsertSeveralAtHead", [](auto& a) { a.InsertAt(0, 9, 3); }, {9, 9, 9, 0, 1, 2, 3, 4}},
        EditCase{"InsertInMiddle", [](auto& a) { a.InsertAt(2, 7, 2); }, {0, 1, 7, 7, 2, 3, 4}},
        EditCase{"InsertBeforeLast", [](auto& a) { a.InsertAt(4, 8); }, {0, 1, 2, 3, 8, 4}},
        EditCase{"InsertAtEnd", [](auto& a) { a.InsertAt(5, 8); }, {0, 1, 2, 3, 4, 8}},
        EditCase{"InsertBeyondEndGrows", [](auto& a) { a.InsertAt(7, 8, 2); }, {0, 1, 2, 3, 4, 0, 0, 8, 8}},
        EditCase{"InsertNothing", [](auto& a) { a.InsertAt(2, 8, 0); }, {0, 1, 2, 3, 4}},
        EditCase{"RemoveHead", [](auto& a) { a.RemoveAt(0); }, {1, 2, 3, 4}},
        EditCase{"RemoveTail", [](auto& a) { a.RemoveAt(4); }, {0, 1, 2, 3}},
        EditCase{"RemoveRange", [](auto& a) { a.RemoveAt(1, 3); }, {0, 4}},
        EditCase{"RemoveLastTwo", [](auto& a) { a.RemoveAt(3, 2); }, {0, 1, 2}},
        EditCase{"RemoveAll", [](auto& a) { a.RemoveAt(0, 5); }, {}},
        EditCase{"RemoveNothingAtEnd", [](auto& a) { a.RemoveAt(5, 0); }, {0, 1, 2, 3, 4}},
        EditCase{"SetAtGrowInside", [](auto& a) { a.SetAtGrow(2, 9); }, {0, 1, 9, 3, 4}},
        EditCase{"SetAtGrowAtEnd", [](auto& a) { a.SetAtGrow(5, 9); }, {0, 1, 2, 3, 4, 9}},
        EditCase{"SetAtGrowBeyond", [](auto& a) { a.SetAtGrow(8, 9); }, {0, 1, 2, 3, 4, 0, 0, 0, 9}},
        EditCase{"AppendSelf", [](auto& a) { EXPECT_EQ(a.Append(a), 5); }, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}},
        EditCase{"InsertSelfInMiddle", [](auto& a) { a.InsertAt(1, &a); }, {0, 0, 1, 2, 3, 4, 1, 2, 3, 4}},
        EditCase{"InsertSelfPastEnd", [](auto& a) { a.InsertAt(6, &a); }, {0, 1, 2, 3, 4, 0, 0, 1, 2, 3, 4}},
        EditCase{"AddOwnElementWhileGrowing",
                 [](auto& a) {
                     // Trimming leaves no spare room, so Add has to grow the array it was given an
                     // element of. It appends a[4], which is 4, as a[5], and that value then goes
                     // to the front.
                     a.FreeExtra();
                     a.Add(a[4]);
                     a.InsertAt(0, a[5]);
                 },
                 {4, 0, 1, 2, 3, 4, 4}},
        EditCase{"FreeExtraKeepsElements",
                 [](auto& a) {
                     // Shrinking from 100 to 3 leaves much unused room, and giving it back must
                     // not touch the three elements in use.
                     a.SetSize(100);
                     a.SetSize(3);
                     a.FreeExtra();
                 },
                 {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Array, OutOfRangeThrowsInvalidArgument)
{
    CArray<int, int> a;
    Fill(a, {1, 2, 3});
    // The const reference selects the const overload of GetAt, which has to check its index as
    // well.
    const CArray<int, int>& c = a;
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(3); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { c.GetAt(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a[3] = 1; }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.ElementAt(100); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(3, 1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetSize(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAtGrow(-1, 1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(-1, 1); }));
    // A null pointer here means the overload that inserts another array.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.InsertAt(0, nullptr); }));
    // Index 3 equals the size and is refused when removing one element, while the table above
    // allows removing none at the end.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(3); }));
    // The start is valid, but 1 + 3 goes past the size of 3.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(1, 3); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(-1); }));
    EXPECT_EQ(Contents(a), (std::vector<int>{1, 2, 3})) << "a failed call changes nothing";
}

TEST(Array, SetAtGrowFarBeyondTheEnd)
{
    CArray<int, int> a;
    a.SetAtGrow(100000, 7);
    ASSERT_EQ(a.GetSize(), 100001);
    EXPECT_EQ(a[100000], 7);
    // Reports the first wrong element and stops, instead of giving up to 100000 separate failures.
    for (INT_PTR i = 0; i < 100000; ++i) {
        if (a[i] != 0)
            FAIL() << "element " << i << " is " << a[i];
    }
}

TEST(Array, AddReturnsTheIndexAndAppendTheFirstNewIndex)
{
    CArray<int, int> a, b;
    EXPECT_EQ(a.Add(5), 0);
    EXPECT_EQ(a.Add(6), 1);
    Fill(b, {7, 8});
    // The result is the old size, 2, which is where the first appended element now sits.
    EXPECT_EQ(a.Append(b), 2);
    EXPECT_EQ(Contents(a), (std::vector<int>{5, 6, 7, 8}));
    b.Copy(a);
    EXPECT_EQ(Contents(b), Contents(a));
    // Copying an array onto itself must not clear it before reading it.
    a.Copy(a);
    EXPECT_EQ(Contents(a), (std::vector<int>{5, 6, 7, 8}));
    CArray<int, int> empty;
    a.Copy(empty);
    EXPECT_TRUE(a.IsEmpty());
}

TEST(Array, ElementsAreConstructedAndDestroyedOnce)
{
    // The counter is static, so it starts from zero here whatever ran before.
    Counted::live = 0;
    {
        CArray<Counted, const Counted&> a;
        a.SetSize(10);
        EXPECT_EQ(Counted::live, 10);
        for (int i = 0; i < 100; ++i)
            a.Add(Counted(i));
        // The temporaries passed to Add are gone after each statement, so only the stored elements
        // count: 10 + 100.
        EXPECT_EQ(Counted::live, 110);
        a.InsertAt(5, Counted(-1), 4);
        EXPECT_EQ(Counted::live, 114);
        a.RemoveAt(0, 20);
        EXPECT_EQ(Counted::live, 94);
        // In front of the added values stood ten default elements and the four inserted ones.
        // Removing 20 takes these 14 and the values 0 to 5, which leaves 6 first.
        EXPECT_EQ(a[0].value, 6);
        a.SetSize(50);
        EXPECT_EQ(Counted::live, 50);
        a.FreeExtra();
        EXPECT_EQ(Counted::live, 50);
        CArray<Counted, const Counted&> b;
        b.Append(a);
        b.InsertAt(3, &a);
        // The 50 elements of a, plus 50 appended to b and 50 more inserted into it.
        EXPECT_EQ(Counted::live, 150);
        b.RemoveAll();
        EXPECT_EQ(Counted::live, 50);
        a.SetAtGrow(70, Counted(3));
        // Setting index 70 makes the size 71. The elements that fill the gap are real objects and
        // are counted too.
        EXPECT_EQ(Counted::live, 71);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(Array, HoldsTexts)
{
    CStringArray a;
    a.Add(L"alpha");
    a.Add(CString(L"beta"));
    a.InsertAt(0, L"first", 2);
    // The array has four elements at this point, so indexes 4 and 5 are filled with empty texts.
    a.SetAtGrow(6, L"last");
    ASSERT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a[0], L"first");
    EXPECT_EQ(a[1], L"first");
    EXPECT_EQ(a[2], L"alpha");
    EXPECT_EQ(a[3], L"beta");
    EXPECT_TRUE(a[4].IsEmpty());
    EXPECT_TRUE(a[5].IsEmpty());
    EXPECT_EQ(a[6], L"last");
    // A long text added from the array itself while the array must grow.
    a[2] = CString(L'x', 1000);
    a.FreeExtra();
    // The argument refers to an element of the array being grown, so its text must survive the
    // move to new memory.
    a.Add(a[2]);
    EXPECT_EQ(a[7], CString(L'x', 1000));
    a.RemoveAt(0, 2);
    EXPECT_EQ(a[0].GetLength(), 1000);
    // ElementAt gives a reference, so the stored text itself is changed.
    a.ElementAt(1) += L"!";
    EXPECT_EQ(a.GetAt(1), L"beta!");
}

namespace {
// An object with a number, so that a test can tell which one a stored pointer leads to.
class CItem : public CObject
{
public:
    explicit CItem(int n) : m_n(n) {}
    int m_n;
};
} // namespace

TEST(Array, ObjectAndPointerArraysKeepThePointers)
{
    CItem first(1), second(2);
    CObArray objects;
    objects.Add(&first);
    objects.InsertAt(0, &second);
    ASSERT_EQ(objects.GetSize(), 2);
    EXPECT_EQ(static_cast<CItem*>(objects[0])->m_n, 2);
    EXPECT_EQ(objects.GetAt(1), &first);
    objects.RemoveAll(); // not owned: the items live on
    EXPECT_EQ(first.m_n, 1);

    CPtrArray pointers;
    int x = 0;
    // New elements of a pointer array are null.
    pointers.SetSize(3);
    EXPECT_EQ(pointers[2], nullptr);
    pointers[1] = &x;
    CPtrArray more;
    more.Add(&x);
    // The argument is itself an array, so its one element is inserted, not its address. The
    // pointer set at index 1 moves to index 2.
    pointers.InsertAt(0, &more);
    EXPECT_EQ(pointers.GetSize(), 4);
    EXPECT_EQ(pointers[0], &x);
    EXPECT_EQ(pointers[2], &x);
}

template <class A> class NumberArray : public ::testing::Test
{
};
using NumberArrayTypes = ::testing::Types<CByteArray, CWordArray, CDWordArray, CUIntArray>;
TYPED_TEST_SUITE(NumberArray, NumberArrayTypes);

TYPED_TEST(NumberArray, BehavesLikeTheTemplate)
{
    TypeParam a;
    a.SetSize(4, 16);
    // The values stay below 256, so the same numbers fit each of the element types, bytes
    // included.
    a[0] = 200;
    a.SetAt(3, 100);
    a.Add(50);
    a.InsertAt(1, 7, 2);
    a.RemoveAt(4);
    // Before the removal the contents are 200, 7, 7, 0, 0, 100, 50. Taking out index 4 removes the
    // second zero.
    const std::vector<unsigned> expected{200, 7, 7, 0, 100, 50};
    ASSERT_EQ(a.GetSize(), static_cast<INT_PTR>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(static_cast<unsigned>(a[static_cast<INT_PTR>(i)]), expected[i]);
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(6); }));
}

TEST(Array, TypedArraysKnowTheirClass)
{
    CStringArray texts;
    CObArray objects;
    EXPECT_TRUE(texts.IsKindOf(RUNTIME_CLASS(CStringArray)));
    EXPECT_FALSE(objects.IsKindOf(RUNTIME_CLASS(CStringArray)));
    EXPECT_TRUE(objects.IsKindOf(RUNTIME_CLASS(CObject)));
    // Creates an object from its class information alone. The caller owns it and deletes it
    // through the base pointer.
    CObject* created = RUNTIME_CLASS(CByteArray)->CreateObject();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CByteArray)));
    delete created;
}
