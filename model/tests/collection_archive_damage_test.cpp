// Damaged and truncated collection files: every one is a failed load that leaves the collection empty,
// never a crash, a hang or a huge allocation.

#include <model/DOZ_ZevereDocumentCollection.h>

#include "support/ArchiveBytes.h"
#include "support/TemplateBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

std::string StoreCollection(DOZ_ZevereDocumentCollection& c)
{
    return StoreToBytes([&](CArchive& ar) { c.Store(ar, ZEVERE_SCHEMA_2); });
}

// Two templates, so that tests can damage the second and see what becomes of the first.
std::string SampleFile()
{
    DOZ_ZevereDocumentCollection c;
    c.Add(NewSample(L"a", L"g"));
    c.Add(NewSample(L"b", L"g"));
    return StoreCollection(c);
}

// Loads the bytes into a collection that held a template before; the archive's cause or -1.
int LoadInto(DOZ_ZevereDocumentCollection& c, const std::string& bytes)
{
    // The collection starts each load with one template in it. An empty collection afterwards
    // therefore shows that the failed load cleared it, not that it was empty all along.
    c.Flush();
    c.Add(NewSample(L"before", L"g"));
    return LoadFromBytes(bytes, [&](CArchive& ar) { c.Load(ar, ZEVERE_SCHEMA_2); });
}

// Writes the value lowest byte first, so 0x7FFFFFFF becomes FF FF FF 7F. The four bytes must
// already lie within the string, as nothing is appended.
void Put32(std::string& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Owns a fresh directory with one file in it and removes both when the test ends, including when
// an ASSERT leaves the test early.
class TempFile
{
public:
    TempFile()
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/quiltra-damage-XXXXXX";
        m_dir = mkdtemp(name);
        m_file = m_dir / "q.cts";
    }
    ~TempFile() { std::filesystem::remove_all(m_dir); }
    // Writes only the first length bytes, which is how a cut file is made. Earlier content is
    // dropped, and the stream is closed on return, so the file can be read at once.
    void write(const std::string& bytes, std::size_t length) const
    {
        std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(length));
    }
    std::wstring path() const
    {
        std::string p = m_file.string();
        // Widening byte by byte is enough only for a plain ASCII path.
        return std::wstring(p.begin(), p.end());
    }

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_file;
};

// One template holding one shape: where the shape's primitive parts start, counted from the end.
constexpr std::size_t kShapeTail = 58 + 44 + 8 + 20 + 112 + 4 + 24 + 4;

// The shape is the last object of the only template, so its parts can be found by counting back
// from the end of the file.
std::string OneShapeFile(DOZ_ZevereObjectObject* shape)
{
    DOZ_ZevereDocumentCollection c;
    auto* t = new DOZ_ZevereDocumentTemplate();
    AddObject(*t, shape, 1, L"s");
    c.Add(t);
    return StoreCollection(c);
}

} // namespace

TEST(CollectionArchiveDamage, FileCutAtEveryLengthIsAFailedLoad)
{
    const std::string bytes = SampleFile();
    TempFile file;
    DOZ_ZevereDocumentCollection c;
    // Runs from an empty file up to one that lacks just its last byte.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        file.write(bytes, length);
        c.Flush();
        c.Add(NewSample(L"before", L"g"));
        // ReadFile gives 0 for success and -1 for failure, whereas LoadInto gives -1 when no
        // exception was raised.
        ASSERT_EQ(c.ReadFile(file.path().c_str()), -1) << "length " << length;
        ASSERT_EQ(c.ArrayDim(), 0u) << "length " << length;
    }
    // The uncut file must load, which shows that the failures above come from the cut and not from
    // the sample.
    file.write(bytes, bytes.size());
    ASSERT_EQ(c.ReadFile(file.path().c_str()), 0);
    EXPECT_EQ(c.ArrayDim(), 2u);
}

TEST(CollectionArchiveDamage, DamageInTheSecondTemplateDropsTheFirstToo)
{
    std::string bytes = SampleFile();
    // Ten bytes off the end reach only the second template, so the first has been read in full by
    // the time the load fails.
    bytes.resize(bytes.size() - 10);
    DOZ_ZevereDocumentCollection c;
    EXPECT_EQ(LoadInto(c, bytes), CArchiveException::endOfFile);
    EXPECT_EQ(c.ArrayDim(), 0u);
    // The shared document collection must stay empty too, so a failed load may not leave templates
    // there.
    EXPECT_EQ(getDocumentCollection().ArrayDim(), 0u);
}

TEST(CollectionArchiveDamage, CountsLargerThanTheFileAreRefused)
{
    DOZ_ZevereDocumentCollection one;
    one.Add(new DOZ_ZevereDocumentTemplate());
    const std::string base = StoreCollection(one); // 204 bytes, offsets below
    struct Case
    {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    } cases[] = {
        {"template count", 0, 0x7FFFFFFF},
        {"identifier table count", 8, 0x7FFFFFFF},
        {"object count", 12, 0xFFFFFFFF},
        {"text length", 20, 0x7FFFFFFF},
        {"text length over 4 GiB of bytes", 20, 0xFFFFFFFF},
        {"child list count", 20 + 40, 0x40000000},
    };
    for (const Case& k : cases) {
        // Each case damages a fresh copy, so only one count is wrong at a time.
        std::string bytes = base;
        Put32(bytes, k.at, k.value);
        DOZ_ZevereDocumentCollection c;
        // A count that the remaining bytes cannot fill has to end as an end of file, not as an
        // attempt to allocate that many items.
        EXPECT_EQ(LoadInto(c, bytes), CArchiveException::endOfFile) << k.what;
        EXPECT_EQ(c.ArrayDim(), 0u) << k.what;
    }

    const std::string shape = OneShapeFile(NewShape(ZEVERE_TYPE_CIRCLE));
    // The tail adds up to 274 bytes. The segment lines count, for example, lies 242 bytes after
    // this point, which leaves 32 bytes from there to the end of the file.
    const std::size_t prim = shape.size() - kShapeTail;
    struct ShapeCase
    {
        const char* what;
        std::size_t at;
    } shapeCases[] = {
        {"coordinate count", prim + 16},
        {"point type count", prim + 16 + 4 + 32},
        {"segment lines count", prim + 58 + 44 + 8 + 20 + 112},
        {"segment bounds count", shape.size() - 4},
    };
    for (const ShapeCase& k : shapeCases) {
        std::string bytes = shape;
        Put32(bytes, k.at, 0x7FFFFFFF);
        DOZ_ZevereDocumentCollection c;
        EXPECT_EQ(LoadInto(c, bytes), CArchiveException::endOfFile) << k.what;
        EXPECT_EQ(c.ArrayDim(), 0u) << k.what;
        // A negative count means an empty list, as before.
        Put32(bytes, k.at, 0xFFFFFFFF);
        // Only the last count can be made negative and still load, because nothing follows it.
        // After the others come the bytes of their items, which would then be read as the next
        // fields.
        if (k.at == shape.size() - 4) {
            EXPECT_EQ(LoadInto(c, bytes), -1) << k.what;
        }
    }
}

TEST(CollectionArchiveDamage, IndexesOutsideTheTemplateAreRefused)
{
    // Each case spoils one index in memory through the ordinary setters, and storing then writes
    // it out as it stands. The lambdas capture nothing, so they fit a plain function pointer.
    struct Case
    {
        const char* what;
        void (*spoil)(DOZ_ZevereDocumentTemplate&, const SampleIndex&);
    } cases[] = {
        {"parent past the end",
         [](DOZ_ZevereDocumentTemplate& t, const SampleIndex& ix) { t.getObject(ix.slot)->setParent(99); }},
        {"parent below -1",
         [](DOZ_ZevereDocumentTemplate& t, const SampleIndex& ix) { t.getObject(ix.slot)->setParent(-2); }},
        {"child past the end",
         [](DOZ_ZevereDocumentTemplate& t, const SampleIndex& ix) { t.getObject(ix.option)->addChild(99); }},
        {"negative child",
         [](DOZ_ZevereDocumentTemplate& t, const SampleIndex& ix) { t.getObject(ix.option)->addChild(-1); }},
        {"source past the end",
         [](DOZ_ZevereDocumentTemplate& t, const SampleIndex& ix) {
             // The array's size is the first index past its end, so this tests the limit itself
             // and not just a far-off value.
             dynamic_cast<DOZ_ZevereObjectObject*>(t.getObject(ix.slot))->setSrc(long(t.ArrayDim()));
         }},
        {"bound below -1",
         [](DOZ_ZevereDocumentTemplate& t, const SampleIndex& ix) {
             dynamic_cast<DOZ_ZevereObjectObject*>(t.getObject(ix.slot))->setBound(-7);
         }},
        {"identifier table past the end",
         [](DOZ_ZevereDocumentTemplate& t, const SampleIndex&) { t.getVarTable()[L"x"] = 1000; }},
        {"identifier table negative",
         [](DOZ_ZevereDocumentTemplate& t, const SampleIndex&) { t.getVarTable()[L"x"] = -1; }},
        {"parent loop", [](DOZ_ZevereDocumentTemplate& t,
                           const SampleIndex& ix) { t.getObject(ix.outputView)->setParent(ix.slot); }},
        {"own parent", [](DOZ_ZevereDocumentTemplate& t,
                          const SampleIndex& ix) { t.getObject(ix.circle)->setParent(ix.circle); }},
    };
    for (const Case& k : cases) {
        DOZ_ZevereDocumentCollection c;
        auto* good = new DOZ_ZevereDocumentTemplate();
        // An intact template goes in front, so the empty result shows that the whole load is
        // dropped and not only the spoiled template.
        FillSample(*good, L"good", L"g");
        c.Add(good);
        auto* t = new DOZ_ZevereDocumentTemplate();
        SampleIndex ix = FillSample(*t, L"t", L"g");
        k.spoil(*t, ix);
        c.Add(t);
        const std::string bytes = StoreCollection(c);
        DOZ_ZevereDocumentCollection back;
        EXPECT_EQ(LoadInto(back, bytes), CArchiveException::badIndex) << k.what;
        EXPECT_EQ(back.ArrayDim(), 0u) << k.what;
    }

    // -1 and 0 are allowed wherever an index may name none.
    DOZ_ZevereDocumentCollection c;
    auto* t = new DOZ_ZevereDocumentTemplate();
    SampleIndex ix = FillSample(*t, L"t", L"g");
    t->getObject(ix.option)->setParent(-1);
    dynamic_cast<DOZ_ZevereObjectObject*>(t->getObject(ix.slot))->setSrc(0);
    c.Add(t);
    DOZ_ZevereDocumentCollection back;
    // A load without an exception shows that the range checks refuse no more than they should.
    EXPECT_EQ(LoadInto(back, StoreCollection(c)), -1);
    EXPECT_EQ(back.ArrayDim(), 1u);
}

TEST(CollectionArchiveDamage, TypeTagMustMatchTheStoredType)
{
    DOZ_ZevereDocumentCollection c;
    auto* t = new DOZ_ZevereDocumentTemplate();
    // A shape that calls itself a root: read as a shape, later used as a root.
    auto* liar = NewShape(ZEVERE_TYPE_SLOT);
    AddObject(*t, liar, 1, L"s");
    c.Add(t);
    std::string bytes = StoreCollection(c);
    // The stored Type field of the shape: 30 bytes into its record (behind the id "s"), after its tag.
    const std::size_t record = bytes.size() - kShapeTail - 70; // page record with the id "s"
    // Checks the computed offset before it is used. If the record layout changes, the test stops
    // here instead of changing some unrelated byte.
    ASSERT_EQ(bytes[record - 4], char(ZEVERE_TYPE_SLOT));
    // Only the stored type is changed and the tag in front still says slot, so the two now
    // disagree about the class to build.
    bytes[record + 30] = char(ZEVERE_TYPE_TEMPLATE);
    DOZ_ZevereDocumentCollection back;
    EXPECT_EQ(LoadInto(back, bytes), CArchiveException::badClass);
    EXPECT_EQ(back.ArrayDim(), 0u);

    // Another shape type is still a shape.
    bytes[record + 30] = char(ZEVERE_TYPE_LINE);
    // The tag still says slot while the type says line. That loads, so the two must agree on the
    // class but not on the exact type.
    EXPECT_EQ(LoadInto(back, bytes), -1);
}

TEST(CollectionArchiveDamage, EveryFlippedByteLoadsOrFailsCleanly)
{
    const std::string good = SampleFile();
    DOZ_ZevereDocumentCollection c;
    for (std::size_t at = 0; at < good.size(); ++at) {
        // The masks invert the whole byte, its top bit and its lowest bit. A byte of 0x02 becomes
        // 0xFD, 0x82 and 0x03, which gives both wild values and near misses.
        for (unsigned char x : {0xFF, 0x80, 0x01}) {
            std::string bytes = good;
            bytes[at] = char(bytes[at] ^ x);
            int cause = LoadInto(c, bytes);
            if (cause != -1) {
                ASSERT_EQ(c.ArrayDim(), 0u) << "byte " << at;
            } else {
                // Some flips still give a loadable file. The load may then hold at most the two
                // templates that were stored.
                ASSERT_LE(c.ArrayDim(), 2u) << "byte " << at;
            }
        }
    }
}

TEST(CollectionArchiveDamage, GarbageLoadsOrFailsCleanly)
{
    // The fixed seed gives the same bytes in every run, so a failing round can be repeated from
    // its number.
    std::mt19937 random(4);
    DOZ_ZevereDocumentCollection c;
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 599, so empty input is possible as well.
        std::string bytes(std::size_t(random() % 600), '\0');
        for (char& b : bytes)
            b = char(random());
        // Small counts in front, so the records behind them are reached.
        if (bytes.size() >= 16 && round % 2 == 0) {
            // Asks for one to three templates, up to two identifier entries and up to three
            // objects, at the offsets that the count test above uses.
            Put32(bytes, 0, 1 + random() % 3);
            Put32(bytes, 8, random() % 3);
            Put32(bytes, 12, random() % 4);
        }
        int cause = LoadInto(c, bytes);
        // Random bytes have no expected content, so a load that succeeds is not checked further.
        if (cause != -1) {
            ASSERT_EQ(c.ArrayDim(), 0u) << "round " << round;
        }
    }
}

TEST(CollectionArchiveDamage, LoadAfterTheArchiveReadAhead)
{
    // The caller has read a value first, so the archive holds buffered bytes of the collection.
    DOZ_ZevereDocumentCollection source;
    source.Add(NewSample(L"a", L"g"));
    // The length is given because the literal holds null bytes, at which the string would
    // otherwise end. The four bytes 2A 00 00 00, lowest first, are 42.
    const std::string bytes = std::string("\x2A\0\0\0", 4) + StoreCollection(source);
    DOZ_ZevereDocumentCollection c;
    int cause = LoadFromBytes(bytes, [&](CArchive& ar) {
        long lead = 0;
        ar >> lead;
        // A failed ASSERT leaves only the lambda, so Load is skipped and the count check at the
        // end fails as well.
        ASSERT_EQ(lead, 42);
        // Loading has to go on from the archive's own position, buffered bytes included. Starting
        // from the file's position would miss what has already been read ahead.
        c.Load(ar, ZEVERE_SCHEMA_2);
    });
    EXPECT_EQ(cause, -1);
    EXPECT_EQ(c.ArrayDim(), 1u);
}

TEST(CollectionArchiveDamage, ATemplateIdentifierThatXmlCannotCarryIsDamage)
{
    // Documents name their template by this identifier in their XML; one the XML cannot hold would be
    // saved changed and never find its template again.
    struct Case
    {
        const char* what;
        std::wstring id;
        bool accepted;
        std::wstring readAs = {}; // when the reader gives another identifier
    };
    // Both sides of the limit are covered: tab, line feed and carriage return are control
    // characters that XML allows, while 0x01 is not. The entry 0x1D400 needs a wchar_t wider than
    // 16 bits.
    const Case cases[] = {
        // A lone surrogate cannot be told as a character: it reads as U+FFFD, which XML carries, so
        // documents made on the template find it again.
        {"a lone surrogate", std::wstring(L"t") + wchar_t(0xD800) + L"u", true,
         std::wstring(L"t") + wchar_t(0xFFFD) + L"u"},
        {"a control character", std::wstring(L"t") + wchar_t(0x01), false},
        {"a null character", std::wstring(L"t\0u", 3), false},
        {"U+FFFE", std::wstring(L"t") + wchar_t(0xFFFE), false},
        {"U+FFFF", std::wstring(L"t") + wchar_t(0xFFFF), false},
        {"a tab, a line feed and a carriage return", L"t\tu\nv\rw", true},
        {"U+FFFD and a character beyond the basic plane", std::wstring(L"t") + wchar_t(0xFFFD) + wchar_t(0x1D400),
         true},
        {"plain text", L"Two columns", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DOZ_ZevereDocumentCollection c;
        c.Add(NewSample(L"good", L"g"));
        // The identifier under test goes second, so that a refusal must also drop the good
        // template before it.
        c.Add(NewSample(k.id, L"g"));
        const std::string bytes = StoreCollection(c);
        DOZ_ZevereDocumentCollection back;
        if (k.accepted) {
            EXPECT_EQ(LoadInto(back, bytes), -1);
            ASSERT_EQ(back.ArrayDim(), 2u);
            // The lookup uses the identifier as the reader gives it. The lone surrogate is thus
            // looked for with U+FFFD in its place, the others under the text that was stored.
            EXPECT_NE(back.getDocumentTemplate(k.readAs.empty() ? k.id : k.readAs), nullptr);
        } else {
            // Any failure will do, since the test does not fix which cause is reported.
            EXPECT_NE(LoadInto(back, bytes), -1);
            EXPECT_EQ(back.ArrayDim(), 0u);
            TempFile file;
            file.write(bytes, bytes.size());
            // Here -1 does mean failure. The same bytes go through a real file as well, so that
            // both ways of loading are seen to refuse them.
            EXPECT_EQ(back.ReadFile(file.path().c_str()), -1);
            EXPECT_EQ(back.ArrayDim(), 0u);
        }
    }
}
