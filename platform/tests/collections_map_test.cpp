/*
 * Exercises the hash map templates and their ready-made string, word and pointer variants through
 * lookup, overwriting, removal, walking and rehashing. A walk takes a POSITION from
 * GetStartPosition and hands it to GetNextAssoc, which fills in key and value and moves the
 * position on until it becomes null. Walk wraps that loop and turns the entries into a std::map,
 * so tests compare contents without depending on hash order. The parameterised suites feed table
 * sizes, entry counts and removal patterns into the same checks, while Counted shows when stored
 * values are created and destroyed.
 */
#include <afx/CMap.h>
#include <afx/CMapPtrToPtr.h>
#include <afx/CMapStringTo.h>
#include <afx/CMapWordToPtr.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using IntMap = CMap<int, int, int, int>;

// The emplace result is false for a key already seen, so a repeated entry is reported while the
// walk goes on. An empty map starts at null and gives an empty result.
std::map<int, int> Walk(const IntMap& m)
{
    std::map<int, int> seen;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        int key = 0, value = 0;
        m.GetNextAssoc(pos, key, value);
        EXPECT_TRUE(seen.emplace(key, value).second) << "key " << key << " visited twice";
    }
    return seen;
}

// Both constructors add one and the destructor takes one away, so live is the number of existing
// instances, temporaries included. Assignment creates no object and leaves the count alone.
struct Counted
{
    static int live;
    int value;
    // The default argument makes the type default-constructible, which operator[] needs when it
    // adds a new key.
    Counted(int v = 0) : value(v) { ++live; }
    Counted(const Counted& o) : value(o.value) { ++live; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --live; }
};
int Counted::live = 0;

} // namespace

TEST(Map, SetAtOverwritesAndLookupFindsTheLatestValue)
{
    CMap<int, int, CString, const CString&> m;
    CString value;
    EXPECT_FALSE(m.Lookup(1, value));
    m.SetAt(1, L"one");
    m.SetAt(2, L"two");
    // Key 1 is already present, so this replaces its value and the count stays at 2.
    m.SetAt(1, L"uno");
    EXPECT_EQ(m.GetCount(), 2);
    ASSERT_TRUE(m.Lookup(1, value));
    EXPECT_EQ(value, L"uno");
    // operator[] adds a new key with an empty value.
    EXPECT_TRUE(m[3].IsEmpty());
    EXPECT_EQ(m.GetSize(), 3);
    m[3] = L"three";
    ASSERT_TRUE(m.Lookup(3, value));
    EXPECT_EQ(value, L"three");
    EXPECT_TRUE(m.RemoveKey(2));
    EXPECT_FALSE(m.RemoveKey(2));
    EXPECT_FALSE(m.Lookup(2, value));
    EXPECT_EQ(m.GetCount(), 2);
    m.RemoveAll();
    EXPECT_TRUE(m.IsEmpty());
    // A null start position means that a loop over an empty map never enters its body.
    EXPECT_EQ(m.GetStartPosition(), nullptr);
    m[7] = L"again";
    EXPECT_EQ(m.GetCount(), 1);
}

// The pair holds the table size and then the entry count. A size of 0 skips InitHashTable, so the
// map keeps its default table.
class MapWalk : public ::testing::TestWithParam<std::pair<UINT, int>>
{
};

TEST_P(MapWalk, VisitsEveryEntryOnce)
{
    const auto [tableSize, count] = GetParam();
    IntMap m;
    if (tableSize)
        m.InitHashTable(tableSize);
    std::map<int, int> expected;
    for (int i = 0; i < count; ++i) {
        // The keys rise in steps of 37: i = 13 gives -19 and i = 14 gives 18, so the cases of 16
        // or more entries mix both signs.
        const int key = i * 37 - 500; // negative keys too
        m[key] = i;
        expected[key] = i;
    }
    EXPECT_EQ(m.GetCount(), count);
    EXPECT_EQ(Walk(m), expected);
}

// {1, 20} puts all twenty keys into a single bucket, {997, 3} leaves nearly the whole table empty,
// and {101, 2000} averages about twenty entries a bucket.
INSTANTIATE_TEST_SUITE_P(Cases, MapWalk,
                         ::testing::Values(std::pair<UINT, int>{0, 0}, std::pair<UINT, int>{0, 1},
                                           std::pair<UINT, int>{0, 16}, std::pair<UINT, int>{0, 500},
                                           std::pair<UINT, int>{1, 20}, std::pair<UINT, int>{997, 3},
                                           std::pair<UINT, int>{101, 2000}));

class MapRemovalDuringWalk : public ::testing::TestWithParam<int>
{
};

TEST_P(MapRemovalDuringWalk, RemovesTheEntryJustReturned)
{
    const int modulus = GetParam();
    IntMap m;
    for (int i = 0; i < 200; ++i)
        m[i] = i * 2;
    std::vector<int> visited;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        int key, value;
        m.GetNextAssoc(pos, key, value);
        EXPECT_EQ(value, key * 2);
        visited.push_back(key);
        // By now pos has moved past the returned entry, so removing that entry must not disturb
        // the rest of the walk.
        if (key % modulus == 0) {
            EXPECT_TRUE(m.RemoveKey(key));
        }
    }
    // Removal follows the visit, so all 200 keys are seen even with modulus 1, which leaves the
    // map empty.
    EXPECT_EQ(visited.size(), 200u);
    std::map<int, int> expected;
    for (int i = 0; i < 200; ++i) {
        if (i % modulus != 0)
            expected[i] = i * 2;
    }
    EXPECT_EQ(Walk(m), expected);
}

// Modulus 199 is the sparse end of the range: it removes just keys 0 and 199.
INSTANTIATE_TEST_SUITE_P(Cases, MapRemovalDuringWalk, ::testing::Values(1, 2, 3, 199));

TEST(Map, InitHashTableKeepsEntries)
{
    IntMap m;
    EXPECT_EQ(m.GetHashTableSize(), 17u);
    for (int i = 0; i < 50; ++i)
        m[i] = -i;
    m.InitHashTable(211);
    EXPECT_EQ(m.GetHashTableSize(), 211u);
    EXPECT_EQ(m.GetCount(), 50);
    for (int i = 0; i < 50; ++i) {
        // Stored values are zero or negative, so a 1 left over from a failed lookup could not pass
        // for a result.
        int value = 1;
        ASSERT_TRUE(m.Lookup(i, value)) << i;
        EXPECT_EQ(value, -i);
    }
    IntMap later;
    // FALSE puts off allocating the table. The new size is reported at once, and the first
    // insertion below has to work from that state.
    later.InitHashTable(53, FALSE);
    EXPECT_EQ(later.GetHashTableSize(), 53u);
    later[4] = 4;
    EXPECT_EQ(Walk(later), (std::map<int, int>{{4, 4}}));
}

TEST(Map, PLookupGivesTheStoredPair)
{
    CMap<int, int, CString, const CString&> m;
    EXPECT_EQ(m.PLookup(5), nullptr);
    m[5] = L"five";
    auto* pair = m.PLookup(5);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->key, 5);
    // The pair is the map's own entry, not a copy, so a write through it shows up in the next
    // lookup.
    pair->value = L"FIVE";
    EXPECT_EQ(m[5], L"FIVE");
    const auto& constMap = m;
    EXPECT_EQ(constMap.PLookup(6), nullptr);
}

TEST(Map, TextKeysCompareByTheirCharacters)
{
    CMapStringToString m;
    wchar_t buffer[] = L"key";
    m.SetAt(buffer, L"first");
    m[CString(L"Key")] = L"second"; // a different key: case counts
    CString value;
    // This key is assembled at run time in other storage than buffer, so it matches by content and
    // not by address.
    ASSERT_TRUE(m.Lookup(CString(L"ke") + L"y", value));
    EXPECT_EQ(value, L"first");
    ASSERT_TRUE(m.Lookup(L"Key", value));
    EXPECT_EQ(value, L"second");
    EXPECT_EQ(m.GetCount(), 2);
    m[L"key"] = L"third";
    EXPECT_EQ(m.GetCount(), 2);
    EXPECT_TRUE(m.RemoveKey(L"Key"));
    EXPECT_FALSE(m.Lookup(L"Key", value));
    // Keys may arrive as plain pointers or as CString. Both forms must hash alike, or a lookup
    // would search the wrong bucket.
    EXPECT_EQ(HashKey<LPCTSTR>(L"some text"), HashKey<const CString&>(CString(L"some text")));
    EXPECT_NE(HashKey<LPCTSTR>(L"some text"), HashKey<LPCTSTR>(L"some texT"));
    // An empty key is a key like any other.
    m[L""] = L"empty";
    ASSERT_TRUE(m.Lookup(L"", value));
    EXPECT_EQ(value, L"empty");

    POSITION pos = m.GetStartPosition();
    std::map<std::wstring, std::wstring> seen;
    while (pos) {
        CString key, text;
        m.GetNextAssoc(pos, key, text);
        seen[key.GetString()] = text.GetString();
    }
    EXPECT_EQ(seen, (std::map<std::wstring, std::wstring>{{L"", L"empty"}, {L"key", L"third"}}));
}

TEST(Map, ValuesAreDestroyedWithTheirEntries)
{
    Counted::live = 0;
    {
        CMap<int, int, Counted, const Counted&> m;
        for (int i = 0; i < 30; ++i)
            m.SetAt(i, Counted(i));
        // Each temporary passed to SetAt is gone by the end of its statement, which leaves one
        // value per entry.
        EXPECT_EQ(Counted::live, 30);
        m.SetAt(3, Counted(99));
        EXPECT_EQ(Counted::live, 30);
        m.RemoveKey(4);
        EXPECT_EQ(Counted::live, 29);
        // Rehashing must carry the 29 values over without losing one or leaving extra copies
        // alive.
        m.InitHashTable(7);
        EXPECT_EQ(Counted::live, 29);
        m.RemoveAll();
        EXPECT_EQ(Counted::live, 0);
        // This entry is left in place on purpose, so the final check covers the map's destructor
        // as well as RemoveAll.
        m[1].value = 5;
    }
    EXPECT_EQ(Counted::live, 0);
}

namespace {
class CEntry : public CObject
{
};
} // namespace

TEST(Map, PointerKeyedAndValuedMaps)
{
    int a = 0, b = 0;
    CMapPtrToPtr byAddress;
    byAddress[&a] = &b;
    byAddress.SetAt(&b, &a);
    void* found = nullptr;
    ASSERT_TRUE(byAddress.Lookup(&a, found));
    EXPECT_EQ(found, &b);
    // Null is an ordinary key that was not added here, so the lookup just fails.
    EXPECT_FALSE(byAddress.Lookup(nullptr, found));

    CMapWordToPtr byNumber;
    byNumber[0xFFFF] = &a;
    byNumber[0] = &b;
    ASSERT_TRUE(byNumber.Lookup(0xFFFF, found));
    EXPECT_EQ(found, &a);
    EXPECT_EQ(byNumber.GetCount(), 2);

    CMapStringToPtr byName;
    byName[L"a"] = &a;
    ASSERT_TRUE(byName.Lookup(L"a", found));
    EXPECT_EQ(found, &a);

    CEntry entry;
    CMapStringToOb objects;
    objects[L"entry"] = &entry;
    CObject* object = nullptr;
    ASSERT_TRUE(objects.Lookup(L"entry", object));
    EXPECT_EQ(object, &entry);
    objects.RemoveAll(); // not owned
    EXPECT_TRUE(objects.IsKindOf(RUNTIME_CLASS(CMapStringToOb)));
}

TEST(Map, NextAssocPastTheEndThrowsInvalidArgument)
{
    IntMap m;
    POSITION pos = nullptr;
    int key, value;
    bool thrown = false;
    try {
        m.GetNextAssoc(pos, key, value);
    } catch (CInvalidArgException* e) {
        // The exception is caught by pointer, so the handler must release it through Delete.
        e->Delete();
        thrown = true;
    }
    EXPECT_TRUE(thrown);
}

namespace {
struct GridCell
{
    int row;
    int column;
    // Different cells can share a hash, so the map needs equality to tell them apart.
    bool operator==(const GridCell& other) const { return row == other.row && column == other.column; }
};
} // namespace

// The specialisation is for const GridCell&, the map's argument type, and must come before the
// first use that would instantiate the general template. {7, 3} hashes to 7 * 31 + 3 = 220, as
// would {6, 34}.
template <> inline UINT HashKey<const GridCell&>(const GridCell& key)
{
    return static_cast<UINT>(key.row * 31 + key.column);
}

TEST(Map, KeysOfTheProgramsOwnTypeHashThroughASpecialisation)
{
    CMap<GridCell, const GridCell&, int, int> cells;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c)
            cells[GridCell{r, c}] = r * 100 + c;
    }
    EXPECT_EQ(cells.GetCount(), 100);
    int value = 0;
    ASSERT_TRUE(cells.Lookup(GridCell{7, 3}, value));
    EXPECT_EQ(value, 703);
    EXPECT_FALSE(cells.Lookup(GridCell{10, 0}, value));
    EXPECT_TRUE(cells.RemoveKey(GridCell{0, 0}));
    EXPECT_EQ(cells.GetCount(), 99);
}
