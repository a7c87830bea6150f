/*
 * Checks how collections are written to an archive and read back: exact bytes, round trips, object
 * identity, class mismatches and damaged input. Store runs a callback on a storing archive over a
 * memory file and returns the bytes; Load runs another callback on a loading archive over such
 * bytes. ArchiveCause wraps Load and turns an archive exception into its cause code. Callbacks
 * that handle several collections must read them in the order they were written, since the stream
 * is sequential. Objects created by a successful load belong to the test, which deletes them
 * itself.
 */
#include <afx/CArchive.h>
#include <afx/CArray.h>
#include <afx/CByteArray.h>
#include <afx/CDWordArray.h>
#include <afx/CList.h>
#include <afx/CMap.h>
#include <afx/CMapStringTo.h>
#include <afx/CMemFile.h>
#include <afx/CObArray.h>
#include <afx/CObList.h>
#include <afx/CPtrArray.h>
#include <afx/CStringArray.h>
#include <afx/CStringList.h>
#include <afx/CUIntArray.h>
#include <afx/CWordArray.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Objects for the archive tests; serial classes live at namespace scope.
class CCollTestShape : public CObject
{
    // Works as a pair with IMPLEMENT_SERIAL below, which supplies the runtime class and the
    // extraction operator that loading uses.
    DECLARE_SERIAL(CCollTestShape)
public:
    // The archive creates an object with this constructor first and then lets Serialize fill it
    // in.
    CCollTestShape() = default;
    explicit CCollTestShape(int n) : m_n(n) {}
    void Serialize(CArchive& ar) override
    {
        // One routine serves both directions, so the order and types of the fields must match in
        // the two branches.
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
    int m_n = 0;
};
IMPLEMENT_SERIAL(CCollTestShape, CObject, 1)

class CCollTestOther : public CObject
{
    DECLARE_SERIAL(CCollTestOther)
public:
    // There is no state to write, but the archive still records the object's class, which is what
    // the mismatch test depends on.
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL(CCollTestOther, CObject, 1)

// Counts its live objects, so that a test sees what loading leaves behind.
class CCollTestCounted : public CObject
{
    DECLARE_SERIAL(CCollTestCounted)
public:
    CCollTestCounted() { ++live; }
    ~CCollTestCounted() override { --live; }
    void Serialize(CArchive&) override {}
    // Instances on the stack count too, so tests compare against a baseline that includes their
    // own object.
    static inline int live = 0;
};
IMPLEMENT_SERIAL(CCollTestCounted, CObject, 1)

// An element type with text, stored through its own SerializeElements.
struct LabelledValue
{
    CString label;
    int value = 0;
};

// The specialisation has to be declared before a collection of LabelledValue instantiates its
// Serialize, or the general template would be chosen. Label and then value is the stored order in
// both branches, and a count of zero does nothing.
template <> void SerializeElements<LabelledValue>(CArchive& ar, LabelledValue* pElements, INT_PTR nCount)
{
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i].label << pElements[i].value;
        else
            ar >> pElements[i].label >> pElements[i].value;
    }
}

// Without a specialisation an element type that is not plain data cannot be stored.
struct Unstorable
{
    // A CString member refers to text held elsewhere, so copying the raw bytes of this struct
    // would not save its contents.
    CString text;
};

namespace {

using Bytes = std::vector<BYTE>;

// Returns exactly what the callback wrote. An exception from the callback passes through to the
// caller, after the archive and then the file have been destroyed.
Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Close flushes the archive's buffer into the file. Without it, the length taken below
        // could miss data still held in the buffer.
        ar.Close();
    }
    Bytes bytes(static_cast<std::size_t>(file.GetLength()));
    // Writing left the file position at the end, so it has to go back before the bytes can be
    // read.
    file.SeekToBegin();
    // An empty vector may give a null data pointer, so the read is skipped when nothing was
    // stored.
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Rewinds past the bytes just written; otherwise the archive would start at the end of the
    // file.
    file.SeekToBegin();
    // Declared after the file, the archive is destroyed before it, also when the callback throws.
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// The archive cause of what loading throws, or -1 when it throws none.
int ArchiveCause(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    // Just CArchiveException is turned into a number. Another exception type leaves this function
    // and fails the test.
    try {
        Load(bytes, read);
    } catch (CArchiveException* e) {
        // The cause is copied first because Delete ends the exception's life.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

} // namespace

TEST(CollectionArchive, NumberArraysStoreACountAndLittleEndianValues)
{
    struct Case
    {
        const char* name;
        std::function<void(CArchive&)> store;
        Bytes expected;
    };
    // Each expected sequence starts with the element count as a two-byte little-endian value: two
    // bytes elements give 02 00, then 01 FE.
    const Case cases[] = {
        {"bytes",
         [](CArchive& ar) {
             CByteArray a;
             a.Add(0x01);
             a.Add(0xFE);
             a.Serialize(ar);
         },
         {0x02, 0x00, 0x01, 0xFE}},
        {"words",
         [](CArchive& ar) {
             CWordArray a;
             a.Add(0x0102);
             a.Serialize(ar);
         },
         {0x01, 0x00, 0x02, 0x01}},
        {"uints",
         [](CArchive& ar) {
             CUIntArray a;
             a.Add(0x01020304);
             a.Serialize(ar);
         },
         {0x01, 0x00, 0x04, 0x03, 0x02, 0x01}},
        {"longs take 4 bytes",
         [](CArchive& ar) {
             CArray<long, long> a;
             // The stored size is fixed at four bytes even where long has eight in memory: -1
             // becomes FF FF FF FF and 5 becomes 05 00 00 00.
             a.Add(-1);
             a.Add(5);
             a.Serialize(ar);
         },
         {0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00}},
        {"points as records",
         [](CArchive& ar) {
             CArray<POINT, const POINT&> a;
             // A point is written as its two four-byte members in turn, x = 1 as 01 00 00 00 and y
             // = -2 as FE FF FF FF.
             a.Add(POINT{1, -2});
             a.Serialize(ar);
         },
         {0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"empty",
         [](CArchive& ar) {
             // An empty array still writes its count, so a reader can tell where the next item
             // starts.
             CDWordArray a;
             a.Serialize(ar);
         },
         {0x00, 0x00}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Store(c.store), c.expected) << c.name;
}

TEST(CollectionArchive, NumberArraysRoundTrip)
{
    CArray<long, long> longs;
    CWordArray words;
    for (int i = 0; i < 70000; ++i) { // more than one read step and a count beyond a WORD
        // Odd indexes become negative, so 3 is stored as -3 and 4 as 4, and the sign has to
        // survive the four-byte form.
        longs.Add(i % 2 ? -i : i);
        // The cast wraps at 65536: i = 10000 gives 70000, which is kept as 4464.
        words.Add(static_cast<WORD>(i * 7));
    }
    const Bytes bytes = Store([&](CArchive& ar) {
        longs.Serialize(ar);
        words.Serialize(ar);
    });
    CArray<long, long> longsBack;
    CWordArray wordsBack;
    longsBack.Add(123); // loading replaces what was there
    Load(bytes, [&](CArchive& ar) {
        longsBack.Serialize(ar);
        wordsBack.Serialize(ar);
    });
    // The sizes are asserted before the loop, because the indexes below are valid only if both
    // arrays came back whole.
    ASSERT_EQ(longsBack.GetSize(), longs.GetSize());
    ASSERT_EQ(wordsBack.GetSize(), words.GetSize());
    for (INT_PTR i = 0; i < longs.GetSize(); ++i) {
        ASSERT_EQ(longsBack[i], longs[i]) << i;
        ASSERT_EQ(wordsBack[i], words[i]) << i;
    }
}

TEST(CollectionArchive, TextCollectionsStoreEachTextAsTheArchiveDoes)
{
    CStringArray array;
    array.Add(L"alpha");
    array.Add(L"");
    array.Add(L"\u00e9t\u00e9");
    CStringList list;
    list.AddTail(L"one");
    list.AddTail(L"two");

    // The reference bytes come from the archive's own count and text operators, so the test ties
    // the array to that format without spelling out how a text is encoded.
    const Bytes expectedArray = Store([](CArchive& ar) {
        ar.WriteCount(3);
        ar << CString(L"alpha") << CString(L"") << CString(L"\u00e9t\u00e9");
    });
    EXPECT_EQ(Store([&](CArchive& ar) { array.Serialize(ar); }), expectedArray);

    // The array and the list share one archive, so a reader that took too much or too little for
    // the array would spoil the list.
    const Bytes bytes = Store([&](CArchive& ar) {
        array.Serialize(ar);
        list.Serialize(ar);
    });
    CStringArray arrayBack;
    CStringList listBack;
    Load(bytes, [&](CArchive& ar) {
        arrayBack.Serialize(ar);
        listBack.Serialize(ar);
    });
    ASSERT_EQ(arrayBack.GetSize(), 3);
    EXPECT_EQ(arrayBack[0], L"alpha");
    EXPECT_TRUE(arrayBack[1].IsEmpty());
    EXPECT_EQ(arrayBack[2], L"\u00e9t\u00e9");
    ASSERT_EQ(listBack.GetCount(), 2);
    EXPECT_EQ(listBack.GetHead(), L"one");
    EXPECT_EQ(listBack.GetTail(), L"two");
}

TEST(CollectionArchive, ObjectCollectionsStoreObjectsOnce)
{
    CCollTestShape first(1), second(2);
    CObArray array;
    array.Add(&first);
    array.Add(&second);
    array.Add(&first); // the same object again
    array.Add(nullptr);
    CObList list;
    // This object is already in the array, so the list tests identity across two collections in
    // one archive.
    list.AddTail(&second);

    const Bytes bytes = Store([&](CArchive& ar) {
        array.Serialize(ar);
        list.Serialize(ar);
    });
    CObArray arrayBack;
    CObList listBack;
    Load(bytes, [&](CArchive& ar) {
        arrayBack.Serialize(ar);
        listBack.Serialize(ar);
    });
    ASSERT_EQ(arrayBack.GetSize(), 4);
    // The array holds plain CObject pointers, and the cast confirms that loading rebuilt the
    // stored class.
    auto* a = dynamic_cast<CCollTestShape*>(arrayBack[0]);
    auto* b = dynamic_cast<CCollTestShape*>(arrayBack[1]);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->m_n, 1);
    EXPECT_EQ(b->m_n, 2);
    // Pointer equality is the point here: the repeated element must be the same object, not an
    // equal copy.
    EXPECT_EQ(arrayBack[2], a);
    EXPECT_EQ(arrayBack[3], nullptr);
    ASSERT_EQ(listBack.GetCount(), 1);
    EXPECT_EQ(listBack.GetHead(), b) << "one archive, one object";
    // Two deletes are enough, since the third array slot and the list head are aliases of these
    // objects.
    delete a;
    delete b;
}

TEST(CollectionArchive, TypedPointerArrayRejectsAnObjectOfAnotherClass)
{
    CCollTestOther other;
    // An untyped array accepts any CObject, which is how an object of the wrong class gets into
    // the bytes that the typed array reads.
    CObArray stored;
    stored.Add(&other);
    const Bytes bytes = Store([&](CArchive& ar) { stored.Serialize(ar); });

    CArray<CCollTestShape*, CCollTestShape*> shapes;
    // The class is checked while loading, so the mismatch shows up as badClass and not as a
    // wrongly typed pointer in the array.
    EXPECT_EQ(ArchiveCause(bytes, [&](CArchive& ar) { shapes.Serialize(ar); }), CArchiveException::badClass);

    CArray<CCollTestShape*, CCollTestShape*> good;
    CObArray goodStored;
    CCollTestShape shape(9);
    goodStored.Add(&shape);
    // The same element type loads without trouble when the stored class matches, so the rejection
    // above comes from the class alone.
    Load(Store([&](CArchive& ar) { goodStored.Serialize(ar); }), [&](CArchive& ar) { good.Serialize(ar); });
    ASSERT_EQ(good.GetSize(), 1);
    EXPECT_EQ(good[0]->m_n, 9);
    delete good[0];
}

TEST(CollectionArchive, AnObjectOfAnotherClassIsNotLeftBehindByATypedCollection)
{
    CCollTestCounted counted;
    CObArray stored;
    stored.Add(&counted);
    stored.Add(&counted); // the second time as a reference to the first
    const Bytes bytes = Store([&](CArchive& ar) { stored.Serialize(ar); });
    // The baseline is the one object on the stack. Storing it created no further instances.
    ASSERT_EQ(CCollTestCounted::live, 1);

    struct Case
    {
        const char* what;
        std::function<void(CArchive&)> read;
    };
    CArray<CCollTestShape*, CCollTestShape*> array;
    CList<CCollTestShape*, CCollTestShape*> list;
    const Case cases[] = {
        {"array", [&](CArchive& ar) { array.Serialize(ar); }},
        {"list", [&](CArchive& ar) { list.Serialize(ar); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reader creates a CCollTestCounted before the mismatch is reported, so that object
        // has to be destroyed on the way out.
        EXPECT_EQ(ArchiveCause(bytes, c.read), CArchiveException::badClass);
        EXPECT_EQ(CCollTestCounted::live, 1) << "the object read from the archive is gone again";
    }
    // An object the archive already handed out stays with whoever took it.
    CObArray first;
    // The second copy of the array adds no new object to the stream. Its elements refer back to
    // the object that the first copy introduced.
    const Bytes twice = Store([&](CArchive& ar) {
        stored.Serialize(ar);
        stored.Serialize(ar);
    });
    EXPECT_EQ(ArchiveCause(twice,
                           [&](CArchive& ar) {
                               // This load succeeds and takes the object. The typed array then
                               // meets the same object by reference, fails, and must not delete
                               // what first already holds.
                               first.Serialize(ar);
                               array.Serialize(ar);
                           }),
              CArchiveException::badClass);
    ASSERT_EQ(first.GetSize(), 2);
    // The two are the object on the stack and the one that first took. Both slots of first point
    // at the latter, so a single delete releases it.
    EXPECT_EQ(CCollTestCounted::live, 2);
    delete first[0];
    EXPECT_EQ(CCollTestCounted::live, 1);
}

TEST(CollectionArchive, MapsRoundTrip)
{
    CMapStringToString texts;
    texts[L"colour"] = L"red";
    texts[L"shape"] = L"circle";
    texts[L""] = L"nothing";
    CMap<int, int, double, double> numbers;
    // Quarters are exact in binary floating point, so the values can be compared for equality
    // after loading: i = 3 gives 0.75.
    for (int i = 0; i < 40; ++i)
        numbers[i * 3] = i / 4.0;
    CCollTestShape shape(4);
    CMapStringToOb objects;
    objects[L"shape"] = &shape;

    // Three maps with different key and value types follow each other in one archive, so each has
    // to consume exactly its own entries.
    const Bytes bytes = Store([&](CArchive& ar) {
        texts.Serialize(ar);
        numbers.Serialize(ar);
        objects.Serialize(ar);
    });
    CMapStringToString textsBack;
    CMap<int, int, double, double> numbersBack;
    CMapStringToOb objectsBack;
    Load(bytes, [&](CArchive& ar) {
        textsBack.Serialize(ar);
        numbersBack.Serialize(ar);
        objectsBack.Serialize(ar);
    });
    EXPECT_EQ(textsBack.GetCount(), 3);
    CString value;
    ASSERT_TRUE(textsBack.Lookup(L"shape", value));
    EXPECT_EQ(value, L"circle");
    ASSERT_TRUE(textsBack.Lookup(L"", value));
    EXPECT_EQ(value, L"nothing");
    EXPECT_EQ(numbersBack.GetCount(), 40);
    for (int i = 0; i < 40; ++i) {
        // No stored value is negative, so -1 could not be mistaken for a loaded one.
        double d = -1;
        ASSERT_TRUE(numbersBack.Lookup(i * 3, d));
        EXPECT_EQ(d, i / 4.0);
    }
    CObject* object = nullptr;
    ASSERT_TRUE(objectsBack.Lookup(L"shape", object));
    auto* shapeBack = dynamic_cast<CCollTestShape*>(object);
    ASSERT_NE(shapeBack, nullptr);
    EXPECT_EQ(shapeBack->m_n, 4);
    delete shapeBack;
}

TEST(CollectionArchive, DamagedCountEndsAtTheEndOfTheFile)
{
    // A count of 0x7FFFFFFF elements followed by three bytes.
    const Bytes damaged{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    // The stream announces 2147483647 elements but holds three bytes, so each loader has to fail
    // with endOfFile when the data runs out, not through an attempt to make room for the whole
    // count.
    EXPECT_EQ(ArchiveCause(damaged,
                           [](CArchive& ar) {
                               CByteArray a;
                               a.Serialize(ar);
                           }),
              CArchiveException::endOfFile);
    EXPECT_EQ(ArchiveCause(damaged,
                           [](CArchive& ar) {
                               // Three bytes do not even fill one double, so the very first
                               // element is already cut short.
                               CArray<double, double> a;
                               a.Serialize(ar);
                           }),
              CArchiveException::endOfFile);
    EXPECT_EQ(ArchiveCause(damaged,
                           [](CArchive& ar) {
                               CStringList l;
                               l.Serialize(ar);
                           }),
              CArchiveException::endOfFile);
    EXPECT_EQ(ArchiveCause(damaged,
                           [](CArchive& ar) {
                               // Each map entry needs a key and a value, and the data ends long
                               // before the announced number of pairs.
                               CMapStringToString m;
                               m.Serialize(ar);
                           }),
              CArchiveException::endOfFile);
}

TEST(CollectionArchive, UntypedPointersCannotBeStored)
{
    int x = 0;
    CPtrArray pointers;
    pointers.Add(&x);
    bool notSupported = false;
    try {
        // An address means nothing once written to a file, so storing is refused. The exception
        // travels out through Store, and its result is never used.
        Store([&](CArchive& ar) { pointers.Serialize(ar); });
    } catch (CNotSupportedException* e) {
        e->Delete();
        notSupported = true;
    }
    EXPECT_TRUE(notSupported);
}

TEST(CollectionArchive, ElementTypesOfTheProgramUseTheirOwnSerializeElements)
{
    CArray<LabelledValue, const LabelledValue&> values;
    values.Add(LabelledValue{L"width", 640});
    values.Add(LabelledValue{L"height", 480});
    CArray<LabelledValue, const LabelledValue&> back;
    // The inner Store finishes before Load begins, so the specialisation is run first in its
    // storing and then in its loading branch.
    Load(Store([&](CArchive& ar) { values.Serialize(ar); }), [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 2);
    // The second element is checked because it comes out right only if the first one consumed
    // exactly its own label and value.
    EXPECT_EQ(back[1].label, L"height");
    EXPECT_EQ(back[1].value, 480);

    CList<Unstorable, const Unstorable&> list;
    list.AddTail(Unstorable{L"x"});
    bool notSupported = false;
    try {
        // With no specialisation for Unstorable, the general SerializeElements is used. The code
        // compiles, and the refusal comes at run time as CNotSupportedException.
        Store([&](CArchive& ar) { list.Serialize(ar); });
    } catch (CNotSupportedException* e) {
        e->Delete();
        notSupported = true;
    }
    EXPECT_TRUE(notSupported);
}
