// Container rules that differ from the standard library, and the faults the containers guard against.

#include <common/CDSRArray.h>
#include <common/CDSRMap.h>
#include <common/CDSRMatrix.h>
#include <common/JPoint.h>
#include <common/MArray.h>
#include <common/MIArray.h>
#include <common/QKFlag.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An object that counts how often it was deleted, to see who owns what.
struct Tracked
{
    explicit Tracked(int v, std::vector<int>* log = nullptr) : value(v), deleted(log) {}
    virtual ~Tracked()
    {
        if (deleted)
            deleted->push_back(value);
    }
    // Compares the value alone, so two separate objects with the same number are equal; the Find
    // case below relies on that.
    bool operator==(const Tracked& o) const { return value == o.value; }
    int value;
    std::vector<int>* deleted;
};

// Reads through begin() and not operator[], so a dump neither grows an array nor depends on its
// bounds check.
template <class C> std::string Dump(const C& c)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < c.size(); ++i)
        out << (i ? "," : "") << c.begin()[i];
    return out.str();
}

// Puts a slash between rows and nothing between cells, so the matrix from Abcd reads "ab/cd".
std::string DumpMatrix(const CDSRMatrix<char>& m)
{
    std::string s;
    for (unsigned r = 0; r < m.GetRows(); ++r) {
        if (r)
            s += '/';
        for (unsigned c = 0; c < m.GetCols(); ++c)
            s += m.GetAt(r, c);
    }
    return s;
}

CDSRMatrix<char> Abcd()
{
    CDSRMatrix<char> m;
    // All four cells are overwritten below, so a '?' in a later dump would mean a cell was reset
    // or misplaced.
    m.Resize(2, 2, '?');
    m.GetAt(0, 0) = 'a';
    m.GetAt(0, 1) = 'b';
    m.GetAt(1, 0) = 'c';
    m.GetAt(1, 1) = 'd';
    return m;
}

// Each case reduces its outcome to a string, which lets one table hold checks on unrelated
// container types.
struct Case
{
    const char* what;
    std::function<std::string()> run;
    std::string expected;
};

} // namespace

TEST(Containers, BehaviourThatDiffersFromTheStandardLibrary)
{
    // Every lambda builds its own containers, so the cases share no state and may be reordered.
    const std::vector<Case> cases = {
        {"MArray operator[] grows with zeros",
         [] {
             MArray<long> a;
             // Index 5 resizes the array to 6 elements, five of them zero, before the 7 is stored.
             a[5] = 7;
             return Dump(a);
         },
         "0,0,0,0,0,7"},
        {"MArray const operator[] does not grow",
         [] {
             // The const overload goes through at(), which throws on an empty array, where the
             // non-const one would have grown it.
             const MArray<long> a;
             try {
                 (void)a[0];
             } catch (const std::out_of_range&) {
                 return std::string("refused");
             }
             return std::string("read");
         },
         "refused"},
        {"MArray AddAt on an empty array repeats the item",
         [] {
             MArray<long> a;
             unsigned r = a.AddAt(9, 2);
             return std::to_string(r) + ":" + Dump(a);
         },
         "2:9,9,9"},
        {"MArray AddAt at the count appends",
         [] {
             MArray<long> a;
             a.Add(1);
             a.Add(2);
             // Position 2 equals the count and is still accepted; the next call then inserts at
             // the front and shifts the three elements up.
             a.AddAt(3, 2);
             a.AddAt(0, 0);
             return Dump(a);
         },
         "0,1,2,3"},
        {"MArray Find not found is 0x7fffffff, HasMember 0",
         [] {
             MArray<long> a;
             a.Add(4);
             // HasMember is the index plus one, so the 4 found at index 0 gives 1 and 0 is free to
             // mean absent.
             return std::to_string(a.Find(5)) + " " + std::to_string(a.HasMember(5)) + " " +
                    std::to_string(a.HasMember(4));
         },
         "2147483647 0 1"},
        {"MArray Flush(n) above the count removes nothing",
         [] {
             MArray<long> a;
             a.Add(1);
             a.Add(2);
             // The count of 3 is refused as a whole and not cut down to 2, so both elements
             // survive until the Flush(2) below.
             a.Flush(3);
             std::string s = Dump(a);
             a.Flush(2);
             return s + "|" + Dump(a);
         },
         "1,2|"},
        {"MArray Detach past the end does nothing",
         [] {
             MArray<long> a;
             a.Add(1);
             a.Add(2);
             a.Detach(2);
             a.Detach(0);
             return Dump(a);
         },
         "2"},
        {"MArray copy and Copy: grow step kept by copy, not by Copy",
         [] {
             MArray<long> a(8, 0, 8);
             a.Add(3);
             // The copy constructor takes the step of 8 along with the elements, while Copy
             // assigns elements and leaves c its own step of 5.
             MArray<long> b(a);
             MArray<long> c(0, 0, 5);
             c.Copy(a);
             return std::to_string(b.getGrowStep()) + ":" + Dump(b) + " " + std::to_string(c.getGrowStep()) +
                    ":" + Dump(c);
         },
         "8:3 5:3"},
        {"MIArray operator[] grows with nulls",
         [] {
             MIArray<Tracked> a(MIArrayDoNotDelete, 0, 0, 0);
             // The object lives on the stack, so the array must be a non-owning one.
             Tracked t(1);
             a.Add(&t);
             (void)a[3];
             return std::to_string(a.ArrayDim()) + (a[1] || a[2] || a[3] ? " set" : " null");
         },
         "4 null"},
        {"MIArray Find skips nulls and compares objects",
         [] {
             MIArray<Tracked> a(MIArrayDoNotDelete, 0, 0, 0);
             Tracked t(1), u(2), same(2);
             // The null takes index 0 and must be stepped over without being dereferenced; same
             // equals u by value, which gives index 2.
             a.Add(nullptr);
             a.Add(&t);
             a.Add(&u);
             return std::to_string(a.Find(&same)) + " " + std::to_string(a.Find(nullptr));
         },
         "2 2147483647"},
        {"MIArray Detach deletes, Delete does not",
         [] {
             std::vector<int> log;
             auto* kept = new Tracked(2, &log);
             {
                 MIArray<Tracked> a(MIArrayDelete, 0, 0, 0);
                 a.Add(new Tracked(1, &log));
                 a.Add(kept);
                 a.Add(new Tracked(3, &log));
                 // Deletes object 1 and moves kept down to index 0, where the following Delete(0)
                 // releases it undeleted. Both calls with index 5 are ignored, and the end of the
                 // scope deletes object 3.
                 a.Detach(0);
                 a.Delete(0);
                 a.Detach(5);
                 a.Delete(5);
             }
             // The log is dumped before kept is deleted by hand; the other way round, a 2 would
             // appear in the result.
             std::string s = Dump(log);
             delete kept;
             return s;
         },
         "1,3"},
        {"MIArray Flush(n) deletes the last n when owning",
         [] {
             // Declared before the array because locals are destroyed in reverse order, and the
             // array's destructor still writes to the log.
             std::vector<int> log;
             MIArray<Tracked> a(MIArrayDelete, 0, 0, 0);
             for (int i = 0; i < 4; ++i)
                 a.Add(new Tracked(i, &log));
             // Counts 0 and 5 are both refused with four entries; the count of 2 then deletes
             // indexes 2 and 3 in ascending order.
             a.Flush(0);
             a.Flush(5);
             a.Flush(2);
             return std::to_string(a.ArrayDim()) + ":" + Dump(log);
         },
         "2:2,3"},
        {"CDSRBaseVector Find not found is -1 and honours start",
         [] {
             // The result counts from the front of the array and not from the start position, so a
             // search from 1 must give 1.
             CDSRArray<int> v(3, 7);
             return std::to_string(v.Find(8)) + " " + std::to_string(v.Find(7, 1)) + " " +
                    std::to_string(v.Find(7, 3));
         },
         "-1 1 -1"},
        {"CDSRBaseVector RemoveRange is half open",
         [] {
             CDSRArray<int> v;
             for (int i = 0; i < 5; ++i)
                 v.Add(i);
             // Indexes 1 and 2 go and index 3 stays, leaving 0,3,4; removing the front then leaves
             // 3,4.
             v.RemoveRange(1, 3);
             v.RemoveAt(0);
             return Dump(v);
         },
         "3,4"},
        {"CDSRMatrix grows columns keeping cells",
         [] {
             auto m = Abcd();
             m.Resize(2, 3, 'f');
             return DumpMatrix(m);
         },
         "abf/cdf"},
        {"CDSRMatrix shrinks back",
         [] {
             auto m = Abcd();
             m.Resize(2, 3, 'f');
             // No cell is new when shrinking, so the fill 'x' must not show up.
             m.Resize(2, 2, 'x');
             return DumpMatrix(m);
         },
         "ab/cd"},
        {"CDSRMatrix DeleteRows(0, 1)",
         [] {
             auto m = Abcd();
             m.DeleteRows(0, 1);
             return DumpMatrix(m);
         },
         "cd"},
        {"CDSRMatrix grows both ways",
         [] {
             auto m = Abcd();
             m.Resize(3, 4, '.');
             return DumpMatrix(m);
         },
         "ab../cd../...."},
        {"CDSRMatrix DeleteCols in the middle and past the end",
         [] {
             CDSRMatrix<char> m;
             m.Resize(2, 4, '.');
             const char* s = "abcdefgh";
             // Fills row by row: i = 6 is row 1, column 2, and receives 'g'.
             for (unsigned i = 0; i < 8; ++i)
                 m.GetAt(i / 4, i % 4) = s[i];
             // Takes out columns 1 and 2. The later call names an end of 9 in a matrix of two
             // columns and is expected to stop at the last one.
             m.DeleteCols(1, 3);
             std::string r = DumpMatrix(m);
             m.DeleteCols(1, 9);
             return r + " " + DumpMatrix(m);
         },
         "ad/eh a/e"},
        {"CDSRMap empty walk",
         [] {
             CDSRMap<std::wstring, long> m;
             return std::string(m.tofirst() ? "entry" : "none");
         },
         "none"},
        {"QKFlag test, set and clear",
         [] {
             QKFlag<long> f(0x1001);
             // 0x1001 has the bit 0x1000 but not 0x2, giving "10". Clearing 0x1 and setting 0x4
             // then leaves 0x1004, which is 4100.
             std::string s = std::to_string(f.test(0x1000) != 0) + std::to_string(f.test(0x2));
             f.clear(0x1);
             f.set(0x4);
             return s + " " + std::to_string(f.get());
         },
         "10 4100"},
    };
    // A failed EXPECT does not stop the loop, so one run reports all failing cases by their text.
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.what;
}

TEST(Containers, IndexingWithTheNotFoundValueRefusesToGrow)
{
    MArray<long> a;
    a.Add(1);
    // 0x7fffffff is above the limit of 1 << 24, so the throw comes before any resize and the array
    // keeps its single element.
    EXPECT_THROW(a[a.Find(42)], std::out_of_range);
    // The array is not empty here, so it is the insert position check that throws and not the
    // growth limit.
    EXPECT_THROW(a.AddAt(0, MArrayNotFound), std::out_of_range);
    EXPECT_EQ(a.ArrayDim(), 1u);

    MIArray<Tracked> p;
    EXPECT_THROW(p[p.Find(nullptr)], std::out_of_range);
    EXPECT_EQ(p.ArrayDim(), 0u);

    // Ordinary indexes still grow.
    a[1000] = 3;
    EXPECT_EQ(a.ArrayDim(), 1001u);
}

TEST(Containers, AddAtOnAnEmptyOwningArrayKeepsOneOwner)
{
    std::vector<int> log;
    {
        MIArray<Tracked> a(MIArrayDelete, 0, 0, 0);
        auto* t = new Tracked(7, &log);
        EXPECT_EQ(a.AddAt(t, 3), 3u);
        // An ASSERT, because the reads below use the growing operator[] and would hide a wrong
        // size by extending the array.
        ASSERT_EQ(a.ArrayDim(), 4u);
        EXPECT_EQ(a[3], t);
        EXPECT_EQ(a[0], nullptr);
        EXPECT_EQ(a[2], nullptr);
    }
    // Deleted once, not four times.
    EXPECT_EQ(log, std::vector<int>{7});

    MIArray<Tracked> borrowed(MIArrayDoNotDelete, 0, 0, 0);
    Tracked t(1);
    // The same pointer fills all three places, which is harmless as this array deletes nothing.
    borrowed.AddAt(&t, 2);
    EXPECT_EQ(borrowed.ArrayDim(), 3u);
    EXPECT_EQ(borrowed[0], &t);
    EXPECT_EQ(borrowed[2], &t);
}

TEST(Containers, OwningArrayDeletesInIndexOrderOnDestructionAndFlush)
{
    std::vector<int> log;
    {
        MIArray<Tracked> a;
        a.Add(new Tracked(1, &log));
        // A null entry must pass through Flush unlogged, since deleting a null pointer does
        // nothing.
        a.Add(nullptr);
        a.Add(new Tracked(2, &log));
        a.Flush();
        EXPECT_EQ(a.ArrayDim(), 0u);
        a.Add(new Tracked(3, &log));
        a.Add(new Tracked(4, &log));
    }
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Containers, MapWalkVisitsEveryEntryInKeyOrder)
{
    CDSRMap<std::wstring, long> m;
    // Keys are inserted out of order, so the sorted walk below can't come from insertion order.
    m[L"v.p2"] = 7;
    m[L"v.p1"] = 5;
    m[L""] = 1;
    std::wstring keys;
    ASSERT_TRUE(m.tofirst());
    // tofirst already stands on an entry, so the loop reads before it advances; a plain while on
    // tonext would skip the first.
    do {
        std::wstring k;
        long v = 0;
        ASSERT_TRUE(m.get(k, v));
        keys += L"[" + k + L"=" + std::to_wstring(v) + L"]";
    } while (m.tonext());
    EXPECT_EQ(keys, L"[=1][v.p1=5][v.p2=7]");
    // Asking again after the end must stay false and not wrap round to the first entry.
    EXPECT_FALSE(m.tonext());
    ASSERT_NE(m.is_find(L"v.p1"), nullptr);
    EXPECT_EQ(*m.is_find(L"v.p1"), 5);
    EXPECT_EQ(m.is_find(L"v.p3"), nullptr);
}

TEST(Containers, MapKeysOrderLikeTheirUtf16Form)
{
    // U+E000 is one unit, U+10000 two surrogates starting 0xD800: the latter sorts first in UTF-16.
    CDSRMap<std::wstring, long> m;
    m[std::wstring(1, wchar_t(0xE000))] = 1;
    m[std::wstring(1, wchar_t(0x10000))] = 2;
    m[L"z"] = 3;
    std::vector<long> order;
    for (auto& [k, v] : m)
        order.push_back(v);
    // Plain code point order would give 3,1,2, with U+E000 ahead of U+10000.
    EXPECT_EQ(order, (std::vector<long>{3, 2, 1}));
}

TEST(Containers, MapCursorUnplacedFailsSafely)
{
    CDSRMap<std::wstring, long> m;
    m[L"a"] = 1;
    std::wstring k = L"untouched";
    long v = 99;
    // The map has an entry but tofirst was not called, so get must fail and leave both outputs as
    // they were.
    EXPECT_FALSE(m.get(k, v));
    EXPECT_FALSE(m.tonext());
    EXPECT_EQ(k, L"untouched");
    EXPECT_EQ(v, 99);

    // A copy or an assigned map has its own cursor, not placed.
    ASSERT_TRUE(m.tofirst());
    CDSRMap<std::wstring, long> copy(m);
    // The source's cursor stands on "a" at this moment, so a copied cursor would make this
    // succeed.
    EXPECT_FALSE(copy.get(k, v));
    CDSRMap<std::wstring, long> assigned;
    assigned = m;
    EXPECT_FALSE(assigned.tonext());

    // Removing the entry under the cursor takes the cursor off.
    m.erase(L"a");
    EXPECT_FALSE(m.get(k, v));
    EXPECT_FALSE(m.tonext());
    m[L"b"] = 2;
    m.tofirst();
    m.clear();
    EXPECT_FALSE(m.tonext());
}

TEST(Containers, PointsDefaultToZeroAndSet)
{
    JPoint p;
    JPoint2 q;
    EXPECT_EQ(p, JPoint(0.0, 0.0));
    EXPECT_EQ(q, JPoint2(0.0, 0.0, 0.0, 0.0));
    p.set(1.5, -2.0);
    q.set(1, 2, 3, 4);
    JPoint p2;
    p2.set(p);
    EXPECT_EQ(p2.x, 1.5);
    EXPECT_EQ(p2.y, -2.0);
    EXPECT_EQ(q.x2, 3.0);
}
