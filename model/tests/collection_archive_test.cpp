// The collection file: exact bytes, round trips of every field, schemas and type codes.

#include <model/DOZ_ZevereDocumentCollection.h>

#include "support/ArchiveBytes.h"
#include "support/ObjectCompare.h"
#include "support/TemplateBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Store runs on the object's real class although the parameter is the base type: a root passed
// here yields its own 116-byte record, not the 64 bytes of a basic object.
std::string StoreObject(DOZ_ZevereBasicObject& o, unsigned long schema = ZEVERE_SCHEMA_2)
{
    return StoreToBytes([&](CArchive& ar) { o.Store(ar, schema); });
}

std::string StoreCollection(DOZ_ZevereDocumentCollection& c, unsigned long schema = ZEVERE_SCHEMA_2)
{
    return StoreToBytes([&](CArchive& ar) { c.Store(ar, schema); });
}

std::string StoreTemplate(DOZ_ZevereDocumentTemplate& t, unsigned long schema = ZEVERE_SCHEMA_2)
{
    return StoreToBytes([&](CArchive& ar) { t.Store(ar, schema); });
}

// Sixteen four-byte words, low byte first. An empty string or child list is a zero count alone, so
// with no text set, word k starts at byte 4 * k. Scale is a double and takes the last two words.
const char* const kDefaultBasicRecord =
    "00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 " // group, visible, flag, id
    "00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 " // name, tip, objtype, type
    "01 00 00 00 00 00 00 00 00 00 00 00 08 00 00 00 " // line, parent, children
    "FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00"; // filter, menu, scale

// Each byte is two digits and a space in this text, hence the factor 3. Only the low byte of the
// type is replaced, which is enough for codes up to FF.
std::string WithType(std::string hex, const char* typeByte)
{
    // The Type field is the 29th byte of the record: "00" at hex offset 28 * 3.
    hex.replace(28 * 3, 2, typeByte);
    return hex;
}

// Holds one folder with a unique name for the life of a test. The destructor deletes the folder
// and everything in it, so the tests leave their files behind without cleaning up.
class TempDir
{
public:
    TempDir()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/quiltra-model-XXXXXX";
        m_path = mkdtemp(name);
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    // Gives the wide path that ReadFile and WriteFile take, while path() gives the same place for
    // the standard library. Each byte is widened by itself, which is right for ASCII names only.
    std::wstring file(const char* name) const
    {
        std::string p = (m_path / name).string();
        return std::wstring(p.begin(), p.end());
    }
    std::filesystem::path path(const char* name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a size check on the result fails too.
std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(CollectionArchive, DefaultBasicRecordIs64Bytes)
{
    DOZ_ZevereBasicObject o;
    EXPECT_EQ(Hex(StoreObject(o)), kDefaultBasicRecord);
}

TEST(CollectionArchive, DefaultRootRecordIs116Bytes)
{
    // A root is the basic record with type 1 and 52 bytes more: 3 * 4 for the empty texts, 4 * 8
    // for the margins and 2 * 4 for the page size. The first two groups make the 44 zero bytes,
    // and 297 is 0x129, stored as 29 01.
    DOZ_ZevereTemplateObject root;
    const std::string bytes = StoreObject(root);
    ASSERT_EQ(bytes.size(), 116u);
    EXPECT_EQ(Hex(bytes.substr(0, 64)), WithType(kDefaultBasicRecord, "01"));
    // Three empty texts, four zero margins, then 210 and 297.
    EXPECT_EQ(Hex(bytes.substr(64)), Hex(std::string(44, '\0')) + " D2 00 00 00 29 01 00 00");
}

TEST(CollectionArchive, CollectionOfOneNewTemplateIs204Bytes)
{
    // The sum is 4 for the template count, 12 for the template's three leading words, 4 + 64 for
    // the basic object at index 0 and 4 + 116 for the root at index 1. Each object is preceded by
    // its type code, 0 and then 1.
    DOZ_ZevereDocumentCollection c;
    c.Add(new DOZ_ZevereDocumentTemplate());
    const std::string bytes = StoreCollection(c);
    ASSERT_EQ(bytes.size(), 204u);
    EXPECT_EQ(Hex(bytes.substr(0, 16)), "01 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00");
    EXPECT_EQ(Hex(bytes.substr(16, 4)), "00 00 00 00");
    EXPECT_EQ(Hex(bytes.substr(20, 64)), kDefaultBasicRecord);
    EXPECT_EQ(Hex(bytes.substr(84, 4)), "01 00 00 00");
    DOZ_ZevereTemplateObject root;
    EXPECT_EQ(bytes.substr(88), StoreObject(root));
}

TEST(CollectionArchive, EmptyCollectionIsFourZeroBytes)
{
    DOZ_ZevereDocumentCollection c;
    EXPECT_EQ(Hex(StoreCollection(c)), "00 00 00 00");

    c.Add(NewSample(L"x", L"g"));
    // Load replaces the content and does not append: the sample added above is gone after reading
    // a count of zero.
    EXPECT_EQ(LoadFromBytes(std::string(4, '\0'), [&](CArchive& ar) { c.Load(ar, ZEVERE_SCHEMA_2); }), -1);
    EXPECT_EQ(c.ArrayDim(), 0u);
}

TEST(CollectionArchive, ByteFormsOfStringsChildListsAndTables)
{
    DOZ_ZevereBasicObject o;
    // The two units of the id take four bytes after its count, so everything behind the id moves
    // by four. That is why the child list is looked for at 44 and not at 40 as in the default
    // record.
    o.setID(L"ab");
    o.addChild(3);
    o.addChild(5);
    const std::string bytes = StoreObject(o);
    EXPECT_EQ(Hex(bytes.substr(12, 8)), "02 00 00 00 61 00 62 00");
    EXPECT_EQ(Hex(bytes.substr(44, 16)), "02 00 00 00 03 00 00 00 05 00 00 00 08 00 00 00");

    // Characters above U+FFFF take a surrogate pair and count as two units.
    DOZ_ZevereBasicObject wide;
    // 0x1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00, each written low byte first.
    wide.setID(L"\U0001F600");
    EXPECT_EQ(Hex(StoreObject(wide).substr(12, 8)), "02 00 00 00 3D D8 00 DE");

    DOZ_ZevereDocumentTemplate t;
    // The keys go in as p2 and then p1 but must come out as p1 and then p2: the stored order
    // follows the key and not the order of insertion, so equal tables give equal bytes.
    t.getVarTable()[L"v.p2"] = 7;
    t.getVarTable()[L"v.p1"] = 5;
    // Skips the template's first word. The table is a count and two entries, each with a length,
    // four two-byte units and a four-byte value, 36 bytes in all.
    const std::string table = StoreTemplate(t).substr(4, 4 + 2 * (4 + 8 + 4));
    EXPECT_EQ(Hex(table), "02 00 00 00 "
                          "04 00 00 00 76 00 2E 00 70 00 31 00 05 00 00 00 "
                          "04 00 00 00 76 00 2E 00 70 00 32 00 07 00 00 00");
    // The walk leaves the table's own cursor at the end.
    EXPECT_FALSE(t.getVarTable().tonext());
}

TEST(CollectionArchive, LongFieldsTakeFourBytesAndComeBackSigned)
{
    // A long may have eight bytes in memory, but the record must not grow with it. Reading has to
    // extend the sign: FF FF FF FF must come back as -1 and not as 4294967295.
    DOZ_ZevereBasicObject o;
    o.setParent(-1);
    o.setLine(0x12345678);
    const std::string bytes = StoreObject(o);
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(Hex(bytes.substr(32, 8)), "78 56 34 12 FF FF FF FF");
    DOZ_ZevereBasicObject back;
    ASSERT_EQ(LoadFromBytes(bytes, [&](CArchive& ar) { back.Load(ar, ZEVERE_SCHEMA_2); }), -1);
    EXPECT_EQ(back.getParent(), -1);
    EXPECT_EQ(back.getLine(), 0x12345678);
}

TEST(CollectionArchive, ShapeRecordLayout)
{
    DOZ_ZevereObjectObject s;
    s.setType(ZEVERE_TYPE_RECTANGLE);
    // The rectangle has no text and no children, so the offsets below are fixed. The page record
    // is the 64 basic bytes and four more, and the shape's own fields start at 68.
    const std::string bytes = StoreObject(s);
    // Page record, then base 4+8+4+4+32+4+2, slot 12+32, cut 8, segments 20, points 112, lines 4,
    // wedge 24, bounds 4.
    ASSERT_EQ(bytes.size(), 68u + 58 + 44 + 8 + 20 + 112 + 4 + 24 + 4);
    // These are -1 in four bytes, the double 1.0 and a zero word. The coordinate list follows at
    // 84 with its count of 4.
    EXPECT_EQ(Hex(bytes.substr(68, 16)), "FF FF FF FF 00 00 00 00 00 00 F0 3F 00 00 00 00");
    EXPECT_EQ(Hex(bytes.substr(68 + 16, 4)), "04 00 00 00");
    // The four doubles fill 88 to 119, so the type list starts at 120 with its count of 2 and one
    // byte for each point.
    EXPECT_EQ(Hex(bytes.substr(68 + 52, 6)), "02 00 00 00 00 00");
    EXPECT_EQ(Hex(bytes.substr(126, 12)), "FF FF FF FF FF FF FF FF FF FF FF FF");
}

TEST(CollectionArchive, RoundTripKeepsEveryField)
{
    DOZ_ZevereDocumentCollection c;
    c.Add(NewSample(L"first", L"g1"));
    // The three odd entries are added last, so the checks below can find them at n - 3, n - 2 and
    // n - 1 whatever number of objects the sample holds.
    auto* odd = NewSample(L"second \u00e9", L"g2");
    odd->Add(nullptr);                       // an empty entry
    odd->Add(new DOZ_ZevereBasicObject(13)); // an unknown type code
    odd->Add(new DOZ_ZevereBasicObject(-1));
    odd->getApplyAttrMap()[L"width"] = L"2"; // not stored
    c.Add(odd);
    c.Add(nullptr); // not stored: the count covers the templates
    const std::string bytes = StoreCollection(c);

    DOZ_ZevereDocumentCollection back;
    ASSERT_EQ(LoadFromBytes(bytes, [&](CArchive& ar) { back.Load(ar, ZEVERE_SCHEMA_2); }), -1);
    ASSERT_EQ(back.ArrayDim(), 2u);
    // 0L selects the overload that takes an index, as there is another that takes an identifier.
    ExpectSameTemplate(*c.getDocumentTemplate(0L), *back.getDocumentTemplate(0L));

    DOZ_ZevereDocumentTemplate* t = back.getDocumentTemplate(1);
    ASSERT_EQ(t->ArrayDim(), odd->ArrayDim());
    const long n = long(odd->ArrayDim());
    // The empty entry comes back as a placeholder object of type NONE.
    ASSERT_NE(t->getObject(n - 3), nullptr);
    // typeid of the dereferenced pointer gives the real class, which shows that an unknown type
    // code falls back to the basic class and still keeps its number.
    EXPECT_EQ(typeid(*t->getObject(n - 3)), typeid(DOZ_ZevereBasicObject));
    EXPECT_EQ(t->getObject(n - 3)->getType(), ZEVERE_TYPE_NONE);
    EXPECT_EQ(typeid(*t->getObject(n - 2)), typeid(DOZ_ZevereBasicObject));
    EXPECT_EQ(t->getObject(n - 2)->getType(), 13);
    EXPECT_EQ(t->getObject(n - 1)->getType(), -1);
    EXPECT_TRUE(t->getApplyAttrMap().empty());

    auto* slot = dynamic_cast<DOZ_ZevereObjectObject*>(t->getObjectByID(L"v.p1.s"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->getSrcStr(), L"");
    EXPECT_EQ(slot->getBoundStr(), L"");
    EXPECT_EQ(slot->getType(), ZEVERE_TYPE_SLOT);
    EXPECT_EQ(t->getRootObject()->getImageTitle(), L"Title \u00e4\u20ac\U0001F600");

    // Writing what was read gives the same bytes.
    EXPECT_EQ(StoreCollection(back), bytes);
}

TEST(CollectionArchive, EveryShapeTypeComesBackAsAShape)
{
    // The loop takes in every code between the two ends, so each of them must make Load create the
    // shape class. The shape is at index 2 because a new template already holds two objects.
    for (long type = ZEVERE_TYPE_SLOT; type <= ZEVERE_TYPE_UNKNOWN; ++type) {
        DOZ_ZevereDocumentTemplate t;
        AddObject(t, NewShape(type), 1, L"s");
        const std::string bytes = StoreTemplate(t);
        DOZ_ZevereDocumentTemplate back;
        ASSERT_EQ(LoadFromBytes(bytes, [&](CArchive& ar) { back.Load(ar, ZEVERE_SCHEMA_2); }), -1) << type;
        auto* shape = dynamic_cast<DOZ_ZevereObjectObject*>(back.getObject(2));
        ASSERT_NE(shape, nullptr) << type;
        EXPECT_EQ(shape->getType(), type);
    }
}

TEST(CollectionArchive, SchemaOneLeavesOutGroupAndVisible)
{
    DOZ_ZevereBasicObject o(ZEVERE_TYPE_VIEW);
    o.setGroup(L"g");
    o.setVisible(0);
    o.setID(L"v");
    const std::string bytes = StoreObject(o, ZEVERE_SCHEMA_1);
    // The difference is the visible word, 4 bytes, and the group "g", a 4-byte count and one
    // 2-byte unit.
    EXPECT_EQ(bytes.size(), StoreObject(o, ZEVERE_SCHEMA_2).size() - 4 - 6);
    EXPECT_EQ(Hex(bytes.substr(4, 6)), "01 00 00 00 76 00"); // the flag word comes first

    DOZ_ZevereBasicObject back;
    ASSERT_EQ(LoadFromBytes(bytes, [&](CArchive& ar) { back.Load(ar, ZEVERE_SCHEMA_1); }), -1);
    // Fields that schema 1 does not hold keep the defaults of a new object, so visible is 1 here
    // although 0 was set before storing.
    EXPECT_EQ(back.getGroup(), L"");
    EXPECT_EQ(back.getVisible(), 1);
    EXPECT_EQ(back.getID(), L"v");
    EXPECT_EQ(back.getType(), ZEVERE_TYPE_VIEW);

    // Schema 0xFFFFFFFF is the layout of schema 2.
    EXPECT_EQ(StoreObject(o, ZEVERE_SCHEMA_ANY), StoreObject(o, ZEVERE_SCHEMA_2));

    DOZ_ZevereDocumentCollection c;
    c.Add(NewSample(L"t", L"g"));
    // The collection hands the schema down to its templates and their objects, so it must be read
    // back with the same number. The bytes tested here carry no mark of their schema.
    const std::string one = StoreCollection(c, ZEVERE_SCHEMA_1);
    DOZ_ZevereDocumentCollection backOne;
    ASSERT_EQ(LoadFromBytes(one, [&](CArchive& ar) { backOne.Load(ar, ZEVERE_SCHEMA_1); }), -1);
    ASSERT_EQ(backOne.ArrayDim(), 1u);
    EXPECT_EQ(backOne.getRootObject(0L)->getID(), L"t");
    EXPECT_EQ(backOne.getRootObject(0L)->getGroup(), L"");
}

TEST(CollectionArchive, UnacceptedSchemaWritesAndReadsNothing)
{
    DOZ_ZevereDocumentCollection c;
    c.Add(NewSample(L"t", L"g"));
    EXPECT_EQ(StoreCollection(c, 3), "");
    DOZ_ZevereBasicObject o;
    EXPECT_EQ(StoreObject(o, 0), "");

    const std::string valid = StoreCollection(c);
    // Nothing is read, but the old content is dropped all the same. An unaccepted schema therefore
    // empties the collection, unlike a missing file, which leaves it alone.
    EXPECT_EQ(LoadFromBytes(valid, [&](CArchive& ar) { c.Load(ar, 3); }), -1);
    EXPECT_EQ(c.ArrayDim(), 0u);

    // A new template is not empty, so a count of 0 after the load shows that even its first two
    // objects were removed.
    DOZ_ZevereDocumentTemplate t;
    EXPECT_EQ(LoadFromBytes(valid, [&](CArchive& ar) { t.Load(ar, 7); }), -1);
    EXPECT_EQ(t.ArrayDim(), 0u);
}

TEST(CollectionArchive, LoadedShapeWithoutPointsHasNoLastPoint)
{
    DOZ_ZevereDocumentTemplate t;
    AddObject(t, NewShape(ZEVERE_TYPE_SPLINE), 1, L"s");
    // The shape is the last object of the template, so its own fields can be found by counting
    // back from the end of the bytes.
    std::string bytes = StoreTemplate(t);
    // Replace the shape's coordinate and type lists (4 doubles, 2 bytes) by two empty ones.
    const std::size_t shapeAt = bytes.size() - (58 + 44 + 8 + 20 + 112 + 4 + 24 + 4);
    // The lists come after the first 4 + 8 + 4 bytes of the shape's fields. The 42 bytes of both
    // lists give way to two zero counts, 8 bytes.
    const std::size_t listsAt = shapeAt + 16;
    bytes.replace(listsAt, 4 + 32 + 4 + 2, std::string(8, '\0'));
    DOZ_ZevereDocumentTemplate back;
    ASSERT_EQ(LoadFromBytes(bytes, [&](CArchive& ar) { back.Load(ar, ZEVERE_SCHEMA_2); }), -1);
    auto* shape = dynamic_cast<DOZ_ZevereObjectObject*>(back.getObject(2));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getDataSize(), 0);
    // The starting values differ from zero to show what the call writes: without points it leaves
    // the type alone but sets both coordinates to 0.
    unsigned char type = 9;
    double x = 5, y = 5;
    shape->getLastPoint(type, x, y);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(shape->getLeft(), 0.0);
}

TEST(CollectionFile, WriteAndReadThroughFiles)
{
    TempDir dir;
    DOZ_ZevereDocumentCollection c;
    c.Add(new DOZ_ZevereDocumentTemplate());
    ASSERT_EQ(c.WriteFile(dir.file("one.cts").c_str()), 0);
    // The file holds the bare archive bytes with nothing before or after them, the same 204 bytes
    // as in memory.
    EXPECT_EQ(ReadAll(dir.path("one.cts")).size(), 204u);

    c.Flush();
    c.Add(NewSample(L"a", L"g"));
    c.Add(NewSample(L"b", L"h"));
    ASSERT_EQ(c.WriteFile(dir.file("two.cts").c_str()), 0);
    EXPECT_EQ(ReadAll(dir.path("two.cts")), StoreCollection(c));

    DOZ_ZevereDocumentCollection back;
    back.Add(NewSample(L"old", L"g"));
    ASSERT_EQ(back.ReadFile(dir.file("two.cts").c_str()), 0);
    ASSERT_EQ(back.ArrayDim(), 2u);
    ExpectSameTemplate(*c.getDocumentTemplate(1), *back.getDocumentTemplate(1));
}

TEST(CollectionFile, MissingFileLeavesTheCollectionAsItWas)
{
    TempDir dir;
    DOZ_ZevereDocumentCollection c;
    c.Add(NewSample(L"kept", L"g"));
    EXPECT_EQ(c.ReadFile(dir.file("missing.cts").c_str()), -1);
    EXPECT_EQ(c.ArrayDim(), 1u);
    EXPECT_EQ(c.ReadFile(nullptr), -1);
    // A folder opens on some systems but cannot be read: still a failed load, not a crash.
    EXPECT_EQ(c.ReadFile(dir.file("").c_str()), -1);
    // WriteFile does not create missing folders on the way, it fails.
    EXPECT_EQ(c.WriteFile(dir.file("no/such/folder.cts").c_str()), -1);
}

TEST(CollectionFile, LoadDocumentCollectionFillsTheProcessCollection)
{
    TempDir dir;
    {
        DOZ_ZevereDocumentCollection c;
        c.Add(NewSample(L"a", L"g"));
        ASSERT_EQ(c.WriteFile(dir.file("q.cts").c_str()), 0);
    }
    // Backslashes in the program's relative paths are folder separators.
    std::wstring path = dir.file("q.cts");
    // Only the last separator is changed. A backslash is an ordinary character in a POSIX file
    // name, so without the conversion no such file would be found.
    path[path.rfind(L'/')] = L'\\';
    ASSERT_EQ(Zevere_LoadDocumentCollection(path.c_str()), 0);
    ASSERT_EQ(getDocumentCollection().ArrayDim(), 1u);
    EXPECT_NE(getDocumentCollection().getDocumentTemplate(L"a"), nullptr);
    // The collection is shared by the whole process, so it is emptied here to keep this test's
    // template from later tests.
    getDocumentCollection().Flush();
}
