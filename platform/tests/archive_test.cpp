/*
 * Checks what CArchive writes byte for byte, what it accepts when reading, how it buffers, and how
 * it numbers classes and objects. Storing tests mostly hand a lambda to Stored, which runs it on
 * an archive over a memory file and returns the bytes; loading tests put bytes into a LoadFile,
 * and LoadCause turns a failed read into its cause code. Literal bytes stand beside round trips,
 * because a round trip alone would miss a mistake made alike in both directions. Values stay in
 * the archive's buffer until it fills, is flushed, closed or destroyed, and a file must be rewound
 * before it is loaded.
 */
#include <afx/CArchive.h>
#include <afx/CFile.h>
#include <afx/CMemFile.h>

#include <platform/paths.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Takes ints so that character literals and computed values can stand beside hex numbers without a
// narrowing error. Each is cut to its low 8 bits.
Bytes Hex(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int v : values) {
        bytes.push_back(static_cast<BYTE>(v));
    }
    return bytes;
}

// Returns the whole file wherever its position was and leaves the position at the end, so a caller
// that loads from the same file afterwards has to seek back first.
Bytes Contents(CMemFile& file)
{
    Bytes bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    // An empty vector may have a null data pointer, so an empty file skips the read.
    if (!bytes.empty()) {
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    return bytes;
}

// What a storing archive over a memory file leaves in the file.
Bytes Stored(const std::function<void(CArchive&)>& write, int bufSize = 4096)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, bufSize);
    write(ar);
    // Short output is still in the archive's buffer here. Leaving it to the destructor would be
    // too late, because Contents builds the return value before ar is destroyed.
    ar.Close();
    return Contents(file);
}

// A memory file holding bytes, ready for a loading archive.
class LoadFile
{
public:
    explicit LoadFile(const Bytes& bytes)
    {
        if (!bytes.empty()) {
            m_file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        }
        // Writing leaves the position at the end, where a loading archive would find nothing.
        m_file.SeekToBegin();
    }
    // Overloaded so that an archive is opened on &file for a LoadFile just as for a CMemFile. The
    // pointer leads into this object, which therefore has to be declared before the archive that
    // uses it.
    CMemFile* operator&() { return &m_file; }

private:
    CMemFile m_file;
};

// Runs read on a loading archive and returns the archive exception's cause, or -1 when none came.
int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    LoadFile file(bytes);
    CArchive ar(&file, CArchive::load, 512);
    try {
        read(ar);
    } catch (CArchiveException* e) {
        // The cause is copied first because Delete ends the exception object. MFC exceptions are
        // thrown as pointers, and the handler that keeps one from going further has to delete it.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    // No cause has this value, so a read that succeeds by mistake fails the comparison with an
    // expected cause.
    return -1;
}

// The first argument is taken by value and extended, so the caller's bytes stay as they were and
// can be reused in several rows.
Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Exact bytes ----

struct StoredCase
{
    const char* what;
    std::function<void(CArchive&)> write;
    Bytes expected;
};

TEST(ArchiveBytes, ValuesAreLittleEndianWithTheFileFormatsWidths)
{
    // A long has 8 bytes in memory here but 4 in the file: 0x123456789ABCDEF0 leaves as 9ABCDEF0,
    // low byte first, F0 DE BC 9A. Texts start with FF FE FF and a count of 16-bit units, not
    // characters, so U+1F600 is written as D83D DE00 with count 2. A count of FFFF does not fit
    // the word form, because that word announces a dword.
    const StoredCase cases[] = {
        {"long -2", [](CArchive& ar) { ar << -2L; }, Hex({0xFE, 0xFF, 0xFF, 0xFF})},
        {"long keeps its low 32 bits", [](CArchive& ar) { ar << static_cast<long>(0x123456789ABCDEF0); },
         Hex({0xF0, 0xDE, 0xBC, 0x9A})},
        {"unsigned long", [](CArchive& ar) { ar << 0xFFFFFFFF12345678UL; }, Hex({0x78, 0x56, 0x34, 0x12})},
        {"double 1.5", [](CArchive& ar) { ar << 1.5; }, Hex({0, 0, 0, 0, 0, 0, 0xF8, 0x3F})},
        {"float -2", [](CArchive& ar) { ar << -2.0f; }, Hex({0, 0, 0, 0xC0})},
        {"BYTE", [](CArchive& ar) { ar << static_cast<BYTE>(0xAB); }, Hex({0xAB})},
        {"char", [](CArchive& ar) { ar << 'A'; }, Hex({0x41})},
        {"bool", [](CArchive& ar) { ar << true << false; }, Hex({1, 0})},
        {"short", [](CArchive& ar) { ar << static_cast<short>(-2); }, Hex({0xFE, 0xFF})},
        {"WORD", [](CArchive& ar) { ar << static_cast<WORD>(0x1234); }, Hex({0x34, 0x12})},
        {"wchar_t", [](CArchive& ar) { ar << L'\u20AC'; }, Hex({0xAC, 0x20})},
        {"int", [](CArchive& ar) { ar << -1; }, Hex({0xFF, 0xFF, 0xFF, 0xFF})},
        {"LONG", [](CArchive& ar) { ar << static_cast<LONG>(0x01020304); }, Hex({4, 3, 2, 1})},
        {"DWORD", [](CArchive& ar) { ar << static_cast<DWORD>(0xA0B0C0D0); }, Hex({0xD0, 0xC0, 0xB0, 0xA0})},
        {"long long", [](CArchive& ar) { ar << -2LL; },
         Hex({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"unsigned long long", [](CArchive& ar) { ar << 0x0102030405060708ULL; },
         Hex({8, 7, 6, 5, 4, 3, 2, 1})},
        {"CString ab", [](CArchive& ar) { ar << CString(L"ab"); },
         Hex({0xFF, 0xFE, 0xFF, 2, 0x61, 0, 0x62, 0})},
        {"empty CString", [](CArchive& ar) { ar << CString(); }, Hex({0xFF, 0xFE, 0xFF, 0})},
        {"CString above U+FFFF", [](CArchive& ar) { ar << CString(L"\U0001F600"); },
         Hex({0xFF, 0xFE, 0xFF, 2, 0x3D, 0xD8, 0x00, 0xDE})},
        {"count 5", [](CArchive& ar) { ar.WriteCount(5); }, Hex({5, 0})},
        {"count FFFF", [](CArchive& ar) { ar.WriteCount(0xFFFF); }, Hex({0xFF, 0xFF, 0xFF, 0xFF, 0, 0})},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Stored(c.write), c.expected);
    }
}

TEST(ArchiveBytes, StringLengthPrefixGrowsWithTheText)
{
    // The length is one byte up to 254, then FF and a word up to FFFD, then FF, FFFF and a dword.
    // The pairs 254/255 and FFFD/FFFE stand on either side of the two switches. For example 300 is
    // 012C, written FF 2C 01, and 70000 is 00011170, written 70 11 01 00 after the escapes.
    struct Case
    {
        int length;
        Bytes prefix;
    } cases[] = {
        {254, Hex({0xFF, 0xFE, 0xFF, 0xFE})},
        {255, Hex({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00})},
        {300, Hex({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01})},
        {0xFFFD, Hex({0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF})},
        {0xFFFE, Hex({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, Hex({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const CString text(L'x', c.length);
        const Bytes bytes = Stored([&](CArchive& ar) { ar << text; });
        // Each unit takes two bytes: for 300 that is 6 bytes of prefix plus 600 of text. The check
        // has to stop the test on failure, because the lines below index into bytes.
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * static_cast<std::size_t>(c.length));
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        EXPECT_EQ(bytes[c.prefix.size()], 'x');
        EXPECT_EQ(bytes[c.prefix.size() + 1], 0);

        LoadFile file(bytes);
        // The longer texts do not fit into this buffer at once, so reading has to go on past a
        // single fill.
        CArchive ar(&file, CArchive::load, 512);
        CString back;
        ar >> back;
        EXPECT_EQ(back, text);
    }
}

// ---- Reading ----

TEST(ArchiveLoad, LongIsReadFromFourBytesWithItsSign)
{
    // The first two dwords are the same, FFFFFFFE, yet must widen to -2 as a long and to
    // 4294967294 as an unsigned long. The third is the smallest 32-bit value, whose sign has to
    // spread into the upper half of the long.
    LoadFile file(Hex({0xFE, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80}));
    CArchive ar(&file, CArchive::load);
    long l = 0;
    unsigned long ul = 0;
    long negative = 0;
    ar >> l >> ul >> negative;
    EXPECT_EQ(l, -2L);
    EXPECT_EQ(ul, 0xFFFFFFFEUL);
    EXPECT_EQ(negative, -2147483648L);
}

TEST(ArchiveLoad, EightBitStringsAreWindows1252)
{
    // Length 4 without the wide marker: "a", euro sign, "b", e acute.
    LoadFile file(Hex({4, 'a', 0x80, 'b', 0xE9}));
    CArchive ar(&file, CArchive::load);
    CString s;
    ar >> s;
    // The byte 0x80 settles the code page: it is the euro sign in Windows-1252 but a control
    // character in Latin-1, while 0xE9 is the same in both.
    EXPECT_EQ(s, L"a\u20ACb\u00E9");
}

TEST(ArchiveLoad, EightBitStringsWithAWordLength)
{
    // A first byte of FF says that a word follows, and 2C 01 is 300. As that word is not the wide
    // marker FFFE, the text stays at one byte per character.
    Bytes bytes = Hex({0xFF, 0x2C, 0x01});
    bytes.insert(bytes.end(), 300, 'q');
    LoadFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CString s;
    ar >> s;
    EXPECT_EQ(s, CString(L'q', 300));
}

TEST(ArchiveLoad, EveryTypeComesBack)
{
    const CString text(L"Grüße \U0001D400 – ok");
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 512);
        // The type of each literal picks the operator, so the casts and suffixes matter. 200,
        // 54321, 4000000001 and 18000000000000000000 exceed the signed range of their stored width
        // and would come back negative if read as signed.
        ar << static_cast<BYTE>(200) << 'z' << true << static_cast<short>(-12345) << static_cast<WORD>(54321)
           << -7 << 4000000000u << static_cast<LONG>(-99) << static_cast<DWORD>(0xDEADBEEF) << -123456789L
           << 4000000001UL << -9000000000000000000LL << 18000000000000000000ULL << 3.25f << -1.0e300 << text
           << L'\u00E9';
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 512);
    BYTE by;
    char ch;
    bool b;
    short sh;
    WORD w;
    int i;
    unsigned u;
    LONG lg;
    DWORD dw;
    long l;
    unsigned long ul;
    long long ll;
    unsigned long long ull;
    float f;
    double d;
    CString s;
    wchar_t wc;
    // Plain values carry no type mark in the stream, so this order has to match the writing order
    // above exactly.
    ar >> by >> ch >> b >> sh >> w >> i >> u >> lg >> dw >> l >> ul >> ll >> ull >> f >> d >> s >> wc;
    EXPECT_EQ(by, 200);
    EXPECT_EQ(ch, 'z');
    EXPECT_TRUE(b);
    EXPECT_EQ(sh, -12345);
    EXPECT_EQ(w, 54321);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(lg, -99);
    EXPECT_EQ(dw, 0xDEADBEEFu);
    EXPECT_EQ(l, -123456789L);
    EXPECT_EQ(ul, 4000000001UL);
    EXPECT_EQ(ll, -9000000000000000000LL);
    EXPECT_EQ(ull, 18000000000000000000ULL);
    EXPECT_EQ(f, 3.25f);
    EXPECT_EQ(d, -1.0e300);
    EXPECT_EQ(s, text);
    EXPECT_EQ(wc, L'\u00E9');
    // The whole stream is shorter than the buffer, so an empty buffer shows that reading consumed
    // as many bytes as writing produced.
    EXPECT_TRUE(ar.IsBufferEmpty());
}

TEST(ArchiveLoad, CountsComeBack)
{
    // FFFE is the last count that fits a word and FFFF the first that needs a dword. FFFFFFFE and
    // FFFFFFFF stand at the next switch in the same way, and the last value needs more than 32
    // bits.
    const DWORD_PTR counts[] = {0, 1, 0xFFFE, 0xFFFF, 0x10000, 0xFFFFFFFE, 0xFFFFFFFF, 0x123456789ULL};
    CMemFile file;
    {
        // There is no Close here: the destructor at the end of the block writes out the buffer,
        // which has to happen before the file is rewound.
        CArchive ar(&file, CArchive::store);
        for (DWORD_PTR c : counts) {
            ar.WriteCount(c);
        }
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    for (DWORD_PTR c : counts) {
        EXPECT_EQ(ar.ReadCount(), c);
    }
}

// ---- End of file and short reads ----

TEST(ArchiveEnd, ThreeBytesReadAsALongIsTheEndOfFile)
{
    EXPECT_EQ(LoadCause(Hex({1, 2, 3}),
                        [](CArchive& ar) {
                            long l;
                            ar >> l;
                        }),
              CArchiveException::endOfFile);
}

TEST(ArchiveEnd, EveryMultiByteValueStopsAtTheEnd)
{
    // In the "second int" row the first read succeeds and the second finds two of its four bytes.
    // The huge length is FF, FFFF, then 7FFFFFFF, with one unit behind it. It must be reported as
    // the end of the file too: a memory exception would pass through LoadCause, which catches only
    // CArchiveException.
    struct Case
    {
        const char* what;
        Bytes bytes;
        std::function<void(CArchive&)> read;
    } cases[] = {
        {"BYTE of nothing",
         {},
         [](CArchive& ar) {
             BYTE v;
             ar >> v;
         }},
        {"WORD of one byte", Hex({1}),
         [](CArchive& ar) {
             WORD v;
             ar >> v;
         }},
        {"double of seven", Hex({1, 2, 3, 4, 5, 6, 7}),
         [](CArchive& ar) {
             double v;
             ar >> v;
         }},
        {"long long of four", Hex({1, 2, 3, 4}),
         [](CArchive& ar) {
             long long v;
             ar >> v;
         }},
        {"second int", Hex({1, 0, 0, 0, 2, 0}),
         [](CArchive& ar) {
             int a, b;
             ar >> a >> b;
         }},
        {"string units past the end", Hex({0xFF, 0xFE, 0xFF, 3, 'a', 0, 'b'}),
         [](CArchive& ar) {
             CString s;
             ar >> s;
         }},
        {"string with a huge length",
         Hex({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}),
         [](CArchive& ar) {
             CString s;
             ar >> s;
         }},
        {"count of one byte", Hex({0xFF}), [](CArchive& ar) { ar.ReadCount(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadCause(c.bytes, c.read), CArchiveException::endOfFile);
    }
}

TEST(ArchiveEnd, RawReadReturnsWhatIsThere)
{
    LoadFile file(Hex({1, 2, 3, 4}));
    CArchive ar(&file, CArchive::load);
    BYTE buffer[10] = {};
    // Unlike the >> operators, Read reports a shortage through its count and not by an exception,
    // so the caller has to compare the count with what it asked for.
    EXPECT_EQ(ar.Read(buffer, 10), 4u);
    EXPECT_EQ(Bytes(buffer, buffer + 4), Hex({1, 2, 3, 4}));
    EXPECT_EQ(ar.Read(buffer, 10), 0u);
}

TEST(ArchiveEnd, EndOfARealFileNamesTheFile)
{
    // This has to be a writable array, because mkstemp replaces the X characters in place.
    // Afterwards it holds the real name, used for opening and for unlink.
    char pattern[] = "/tmp/quiltra-archive-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "\x01\x02\x03", 3), 3);
    ::close(fd);
    const CString path(platform::WidePath(pattern).c_str());
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    // Both results live outside the archive's block, so they are judged after the file is closed
    // and removed, and a failed check leaves no temporary file behind.
    int cause = -1;
    CString name;
    {
        CArchive ar(&file, CArchive::load, 512);
        try {
            long l;
            ar >> l;
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            name = e->m_strFileName;
            e->Delete();
        }
        // The archive has to let go of the file while the file is still open.
        ar.Abort();
    }
    file.Close();
    ::unlink(pattern);
    EXPECT_EQ(cause, CArchiveException::endOfFile);
    EXPECT_EQ(name, path);
}

// ---- The buffer ----

// A stream of values of 1, 2, 4 and 8 bytes in turn, so that values straddle every buffer edge.
void WriteMixed(CArchive& ar, int n)
{
    // Four values take 15 bytes, so their offsets shift against the buffer from group to group.
    // With 512-byte buffers, 34 groups fill 510 bytes, a BYTE takes offset 510, and the WORD after
    // it covers 511 and 512, across the first edge.
    for (int i = 0; i < n; ++i) {
        switch (i % 4) {
        case 0:
            ar << static_cast<BYTE>(i);
            break;
        case 1:
            ar << static_cast<WORD>(i * 3);
            break;
        case 2:
            ar << static_cast<long>(-i);
            break;
        default:
            ar << i * 0.5;
            break;
        }
    }
}

// Builds the stream of WriteMixed without using an archive, so that the two can be compared. Both
// loops and the reading loop of the edge test have to change together.
Bytes ExpectedMixed(int n)
{
    Bytes bytes;
    // Appends the low size bytes of v, lowest first. Shifting makes the result independent of the
    // machine's byte order: 0x1234 with size 2 gives 34 12.
    auto put = [&](unsigned long long v, int size) {
        for (int k = 0; k < size; ++k) {
            bytes.push_back(static_cast<BYTE>(v >> (8 * k)));
        }
    };
    for (int i = 0; i < n; ++i) {
        switch (i % 4) {
        case 0:
            put(static_cast<BYTE>(i), 1);
            break;
        case 1:
            put(static_cast<WORD>(i * 3), 2);
            break;
        case 2:
            // The cast gives the 32-bit pattern of the negative number: i = 2 becomes FFFFFFFE,
            // written FE FF FF FF.
            put(static_cast<DWORD>(-i), 4);
            break;
        default: {
            const double d = i * 0.5;
            unsigned long long bits;
            // The bit pattern is needed here. A cast would convert the number, turning 1.5 into 1
            // instead of 3FF8000000000000.
            std::memcpy(&bits, &d, 8);
            put(bits, 8);
            break;
        }
        }
    }
    return bytes;
}

TEST(ArchiveBuffer, ValuesAcrossTheBufferEdgesKeepTheirBytes)
{
    const int n = 1000; // 3750 bytes, about seven 512-byte buffers
    // A buffer of 16 bytes is hardly longer than one group of four values, while 4096 holds the
    // whole stream without an edge.
    for (int bufSize : {512, 16, 4096}) {
        SCOPED_TRACE(bufSize);
        const Bytes bytes = Stored([&](CArchive& ar) { WriteMixed(ar, n); }, bufSize);
        ASSERT_EQ(bytes, ExpectedMixed(n));

        LoadFile file(bytes);
        CArchive ar(&file, CArchive::load, bufSize);
        // The reads follow the type order of WriteMixed. The checks stop at the first mismatch,
        // since one wrong width would displace the values after it.
        for (int i = 0; i < n; ++i) {
            switch (i % 4) {
            case 0: {
                BYTE v;
                ar >> v;
                ASSERT_EQ(v, static_cast<BYTE>(i));
                break;
            }
            case 1: {
                WORD v;
                ar >> v;
                ASSERT_EQ(v, static_cast<WORD>(i * 3));
                break;
            }
            case 2: {
                long v;
                ar >> v;
                ASSERT_EQ(v, -i);
                break;
            }
            default: {
                double v;
                ar >> v;
                ASSERT_EQ(v, i * 0.5);
                break;
            }
            }
        }
        BYTE extra;
        // A count of 0 shows that nothing was written beyond the last value.
        EXPECT_EQ(ar.Read(&extra, 1), 0u);
    }
}

TEST(ArchiveBuffer, DiskFileRoundTripWithTheModelsBuffer)
{
    char pattern[] = "/tmp/quiltra-archive-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const CString path(platform::WidePath(pattern).c_str());
    const int n = 777;
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store, 512);
        WriteMixed(ar, n);
        // The archive has to be closed before the file, because closing writes the rest of the
        // buffer to it.
        ar.Close();
        file.Close();
    }
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    const Bytes expected = ExpectedMixed(n);
    Bytes onDisk(static_cast<std::size_t>(file.GetLength()));
    // Reads through CFile alone, so the bytes on disk are checked without relying on the loading
    // side of the archive.
    ASSERT_EQ(file.Read(onDisk.data(), static_cast<UINT>(onDisk.size())), onDisk.size());
    EXPECT_EQ(onDisk, expected);
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load, 512);
        Bytes back(expected.size());
        // Values read one by one through the buffer, then whatever is left raw.
        BYTE b0;
        WORD w1;
        long l2;
        double d3;
        ar >> b0 >> w1 >> l2 >> d3;
        EXPECT_EQ(w1, 3);
        EXPECT_EQ(l2, -2);
        EXPECT_EQ(d3, 1.5);
        // The four values above took 1 + 2 + 4 + 8 = 15 bytes. The stream has 194 groups of 15 and
        // one BYTE, 2911 bytes, so rest is 2896. The call asks for 2906, which still fits into
        // back, and has to join what is left in the buffer with what is still in the file, then
        // stop at the real end.
        const UINT rest = static_cast<UINT>(expected.size() - 15);
        EXPECT_EQ(ar.Read(back.data(), rest + 10), rest);
        EXPECT_EQ(Bytes(back.begin(), back.begin() + rest), Bytes(expected.begin() + 15, expected.end()));
        ar.Close();
    }
    file.Close();
    ::unlink(pattern);
}

TEST(ArchiveBuffer, StoringWritesWholeBuffersOfTheGivenSize)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 512);
    // One byte short of the buffer, so nothing reaches the file yet.
    const Bytes block(511, 0x5A);
    ar.Write(block.data(), 511);
    EXPECT_EQ(file.GetLength(), 0u);
    ar << 1.0; // straddles the edge
    // The first byte of the double completes the buffer, which is written as 512 bytes, and its
    // other seven wait. Flush then brings the file to 511 + 8 = 519.
    EXPECT_EQ(file.GetLength(), 512u);
    ar.Flush();
    EXPECT_EQ(file.GetLength(), 519u);
    ar << static_cast<BYTE>(7);
    ar.Close();
    EXPECT_EQ(file.GetLength(), 520u);
    // Closing also detaches the archive from its file.
    EXPECT_EQ(ar.GetFile(), nullptr);
}

TEST(ArchiveBuffer, LoadingReadsAheadAndGivesBackOnClose)
{
    Bytes bytes(2000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<BYTE>(i);
    }
    LoadFile file(bytes);
    {
        CArchive ar(&file, CArchive::load, 512);
        DWORD first;
        ar >> first;
        EXPECT_EQ(first, 0x03020100u);
        // Four bytes were asked for, but a whole buffer was fetched from the file.
        EXPECT_EQ((&file)->GetPosition(), 512u);
        // Close moves the file back over the 508 bytes that were fetched but not read, so other
        // code can go on reading the file directly.
        ar.Close();
    }
    // The file stands where the archive stopped reading.
    EXPECT_EQ((&file)->GetPosition(), 4u);
}

TEST(ArchiveBuffer, LargeRawBlocksPassThrough)
{
    Bytes block(5000);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<BYTE>(i * 7);
    }
    const Bytes bytes = Stored(
        [&](CArchive& ar) {
            // The single byte in front puts the block off the start of the buffer, and the one
            // behind it shows that the position is right after the block. Together they make 1 +
            // 5000 + 1 = 5002 bytes.
            ar << static_cast<BYTE>(1);
            ar.Write(block.data(), static_cast<UINT>(block.size()));
            ar << static_cast<BYTE>(2);
        },
        512);
    ASSERT_EQ(bytes.size(), 5002u);
    LoadFile file(bytes);
    CArchive ar(&file, CArchive::load, 512);
    BYTE head, tail;
    Bytes back(5000);
    ar >> head;
    EXPECT_EQ(ar.Read(back.data(), 5000), 5000u);
    ar >> tail;
    EXPECT_EQ(head, 1);
    EXPECT_EQ(back, block);
    EXPECT_EQ(tail, 2);
}

TEST(ArchiveBuffer, CallersBufferIsUsed)
{
    // Declared before the archive, which works in this memory until it is closed.
    BYTE buffer[64];
    std::memset(buffer, 0, sizeof(buffer));
    CMemFile file;
    CArchive ar(&file, CArchive::store, sizeof(buffer), buffer);
    ar << static_cast<DWORD>(0x11223344);
    // The value can be seen in the caller's array before Close, low byte first.
    EXPECT_EQ(buffer[0], 0x44);
    EXPECT_EQ(buffer[3], 0x11);
    ar.Close();
    EXPECT_EQ(Contents(file), Hex({0x44, 0x33, 0x22, 0x11}));
}

// ---- Modes ----

TEST(ArchiveMode, DirectionIsEnforced)
{
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    EXPECT_TRUE(storing.IsStoring());
    EXPECT_FALSE(storing.IsLoading());
    EXPECT_EQ(storing.GetFile(), &file);
    EXPECT_EQ(storing.m_pDocument, nullptr);
    // FAIL is reached only when the operator did not throw. The same pattern serves the other
    // refusals below.
    try {
        int v;
        storing >> v;
        FAIL() << "read from a storing archive";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
    storing.Abort();

    LoadFile input(Hex({1, 2, 3, 4}));
    CArchive loading(&input, CArchive::load);
    EXPECT_TRUE(loading.IsLoading());
    try {
        loading << 5;
        FAIL() << "wrote to a loading archive";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
        e->Delete();
    }
    try {
        // Raw writing is a separate way into the archive, so it has to refuse a loading archive
        // just as << does.
        loading.Write("x", 1);
        FAIL() << "wrote to a loading archive";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
        e->Delete();
    }
}

TEST(ArchiveMode, AbortDropsTheBufferAndDestructionFlushes)
{
    CMemFile aborted;
    {
        CArchive ar(&aborted, CArchive::store);
        // Two ints are 8 bytes, too few to fill the default buffer, so they exist only there when
        // Abort discards it.
        ar << 1 << 2;
        ar.Abort();
    }
    EXPECT_EQ(aborted.GetLength(), 0u);

    CMemFile destroyed;
    {
        CArchive ar(&destroyed, CArchive::store);
        ar << 1 << 2;
    }
    EXPECT_EQ(destroyed.GetLength(), 8u);

    CMemFile kept;
    {
        // The flag is combined with the mode by bitwise or. It turns off the flush in the
        // destructor, so the int is dropped although Abort was not called.
        CArchive ar(&kept, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << 1;
    }
    EXPECT_EQ(kept.GetLength(), 0u);
}

TEST(ArchiveMode, FlushErrorsReachTheCaller)
{
    BYTE fixed[2];
    // A memory file attached to a fixed array, with no growth amount given, cannot grow beyond its
    // two bytes.
    CMemFile file(fixed, sizeof(fixed));
    CArchive ar(&file, CArchive::store, 512);
    // No error yet, since both ints fit into the archive's buffer. It comes up in Close, when 8
    // bytes are to go into a file of 2.
    ar << 1 << 2;
    try {
        ar.Close();
        FAIL() << "a failed write was reported as success";
    } catch (CMemoryException* e) {
        e->Delete();
    }
}

// ---- Classes and objects ----

class CNode : public CObject
{
    DECLARE_SERIAL(CNode)
public:
    long value = 0;
    // Not owned: no destructor follows it, so nodes on the stack can be linked, even in a circle.
    // Each loaded node therefore needs an owner of its own.
    CNode* next = nullptr;
    void Serialize(CArchive& ar) override
    {
        // Both branches have to keep the same field order. Handling next goes back into the
        // archive, which calls Serialize for that node, so a chain nests one level per node. A
        // circle ends because an object has its index before its fields are handled, and meeting
        // it again yields just a reference.
        if (ar.IsStoring()) {
            ar << value << next;
        } else {
            ar >> value >> next;
        }
    }
};
IMPLEMENT_SERIAL(CNode, CObject, 1)

class CSpecialNode : public CNode
{
    // Adds no fields and inherits Serialize, so its records differ from those of CNode just in the
    // class name.
    DECLARE_SERIAL(CSpecialNode)
};
IMPLEMENT_SERIAL(CSpecialNode, CNode, 1)

class COther : public CObject
{
    // Without a Serialize of its own, an object of this class is stored as its tag with no data
    // behind it.
    DECLARE_SERIAL(COther)
};
IMPLEMENT_SERIAL(COther, CObject, 1)

class CVersioned : public CObject
{
    DECLARE_SERIAL(CVersioned)
public:
    UINT seenSchema = 0;
    UINT secondRead = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading()) {
            // The archive hands out the schema of the object being read once. The second call
            // records what is left afterwards, which is -1.
            seenSchema = ar.GetObjectSchema();
            secondRead = ar.GetObjectSchema();
        }
    }
};
// The versionable flag lets tags with a schema other than 4 through. CNode has no such flag and is
// bound to schema 1.
IMPLEMENT_SERIAL(CVersioned, CObject, VERSIONABLE_SCHEMA | 4)

class CNotSerial : public CObject
{
    // This macro allows creation by name but gives no schema for storing, which MFC records as
    // FFFF.
    DECLARE_DYNCREATE(CNotSerial)
};
IMPLEMENT_DYNCREATE(CNotSerial, CObject)

Bytes ClassTag(const char* name, int schema)
{
    const int length = static_cast<int>(std::strlen(name));
    // The tag of a class met for the first time is the word FFFF, the schema, the name's length
    // and the name without a terminator. CNode with schema 1 gives FF FF 01 00 05 00 and five
    // letters, 11 bytes. The high byte of the length is fixed at 0, so names must stay below 256
    // characters.
    Bytes bytes = Hex({0xFF, 0xFF, schema & 0xFF, schema >> 8, length, 0});
    bytes.insert(bytes.end(), name, name + length);
    return bytes;
}

TEST(ArchiveObjects, TagsOfNewClassesKnownClassesAndReferences)
{
    CNode a, b;
    a.value = 5;
    b.value = 6;
    b.next = &a;
    // Classes and objects draw their indices from one counter starting at 1. A reference is the
    // bare index, a known class is its index with 8000 added, and null is 0.
    const Bytes bytes = Stored([&](CArchive& ar) {
        ar << &a; // class 1, object 2
        ar << &b; // class 1 again, object 3, then a again
        ar << static_cast<CObject*>(nullptr);
    });
    Bytes expected = ClassTag("CNode", 1);
    expected = Concat(expected, Hex({5, 0, 0, 0, 0, 0}));       // value, next = null
    expected = Concat(expected, Hex({0x01, 0x80, 6, 0, 0, 0})); // known class 1, value
    expected = Concat(expected, Hex({0x02, 0x00}));             // object 2
    expected = Concat(expected, Hex({0x00, 0x00}));             // null
    EXPECT_EQ(bytes, expected);
}

TEST(ArchiveObjects, RoundTripKeepsSharedReferences)
{
    CNode a, b, c;
    a.value = 1;
    b.value = 2;
    c.value = 3;
    a.next = &b;
    b.next = &c;
    c.next = &a; // a cycle
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Storing a also stores b and c through next, so the second item is just a reference to b.
        ar << &a << &b;
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CNode* a2 = nullptr;
    CNode* b2 = nullptr;
    ar >> a2 >> b2;
    ASSERT_NE(a2, nullptr);
    // Three nodes were created, so there are three owners. b2 gets none, because it is the same
    // object as a2->next.
    std::unique_ptr<CNode> ownA(a2), ownB(a2->next), ownC(a2->next->next);
    EXPECT_EQ(a2->value, 1);
    EXPECT_EQ(a2->next, b2);
    EXPECT_EQ(b2->value, 2);
    EXPECT_EQ(b2->next->value, 3);
    EXPECT_EQ(b2->next->next, a2);
    EXPECT_EQ(a2->GetRuntimeClass(), RUNTIME_CLASS(CNode));
}

TEST(ArchiveObjects, DerivedClassesLoadWhereTheBaseIsExpected)
{
    CSpecialNode special;
    special.value = 9;
    const Bytes bytes = Stored([&](CArchive& ar) { ar << &special; });
    LoadFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> loaded(ar.ReadObject(RUNTIME_CLASS(CNode)));
    ASSERT_NE(loaded, nullptr);
    // The object is built from the class named in the stream; the class passed to ReadObject only
    // limits what is accepted.
    EXPECT_EQ(loaded->GetRuntimeClass(), RUNTIME_CLASS(CSpecialNode));
    EXPECT_EQ(static_cast<CNode*>(loaded.get())->value, 9);
}

TEST(ArchiveObjects, WrongClassesAndDamagedTagsAreRejected)
{
    CNode node;
    COther other;
    // In these streams CNode is index 1 and node is 2; COther and other follow as 3 and 4.
    const Bytes nodeBytes = Stored([&](CArchive& ar) { ar << &node; });
    const Bytes twoRefs = Stored([&](CArchive& ar) { ar << &node << &node; });
    const Bytes nodeThenOther = Stored([&](CArchive& ar) { ar << &node << &other; });
    // Accordingly 8001 names CNode where COther is wanted, 8002 points at an object and not a
    // class, and 9 and 8003 lie beyond what has been read. A class name that ends early counts as
    // a bad class, not as the end of the file.
    struct Case
    {
        const char* what;
        Bytes bytes;
        std::function<void(CArchive&)> read;
        int cause;
    } cases[] = {
        {"another class than expected", nodeBytes, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(COther)); },
         CArchiveException::badClass},
        {"the base where a derived class is expected", nodeBytes,
         [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CSpecialNode)); }, CArchiveException::badClass},
        {"a reference of another class", twoRefs,
         [](CArchive& ar) {
             // The owner frees the first object while the exception from the next call unwinds.
             std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CNode)));
             ar.ReadObject(RUNTIME_CLASS(COther));
         },
         CArchiveException::badClass},
        {"a known class of another kind", Concat(nodeThenOther, Hex({0x01, 0x80, 0, 0, 0, 0, 0, 0})),
         [](CArchive& ar) {
             std::unique_ptr<CObject> first(ar.ReadObject(nullptr));
             std::unique_ptr<CObject> second(ar.ReadObject(nullptr));
             ar.ReadObject(RUNTIME_CLASS(COther));
         },
         CArchiveException::badClass},
        {"an unknown class name", Concat(ClassTag("CNoSuchClass", 1), Hex({0, 0, 0, 0})),
         [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::badClass},
        {"a class that is not serialisable", ClassTag("CNotSerial", 0xFFFF),
         [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::badClass},
        {"another schema", Concat(ClassTag("CNode", 2), Hex({0, 0, 0, 0, 0, 0})),
         [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::badSchema},
        {"an object index never read", Hex({0x09, 0x00}), [](CArchive& ar) { ar.ReadObject(nullptr); },
         CArchiveException::badIndex},
        {"a class index never read", Hex({0x03, 0x80}), [](CArchive& ar) { ar.ReadObject(nullptr); },
         CArchiveException::badIndex},
        {"a class index that holds an object", Concat(nodeBytes, Hex({0x02, 0x80})),
         [](CArchive& ar) {
             std::unique_ptr<CObject> first(ar.ReadObject(nullptr));
             ar.ReadObject(nullptr);
         },
         CArchiveException::badIndex},
        {"a class name cut short", Hex({0xFF, 0xFF, 1, 0, 5, 0, 'C', 'N'}),
         [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::badClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadCause(c.bytes, c.read), c.cause);
    }
}

TEST(ArchiveObjects, VersionableClassesTakeAnySchemaAndReportIt)
{
    // The stream says schema 3 although the class declares 4, and the object has to see the
    // stream's number.
    LoadFile file(ClassTag("CVersioned", 3));
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> loaded(ar.ReadObject(RUNTIME_CLASS(CVersioned)));
    ASSERT_NE(loaded, nullptr);
    const CVersioned* v = static_cast<const CVersioned*>(loaded.get());
    EXPECT_EQ(v->seenSchema, 3u);
    EXPECT_EQ(v->secondRead, static_cast<UINT>(-1));
}

// Counts its live objects, so that a test can tell an object made by reading was freed.
class CCounted : public CObject
{
    DECLARE_SERIAL(CCounted)
public:
    CCounted() { ++s_live; }
    ~CCounted() override { --s_live; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading())
            ar >> value;
        else
            ar << value;
    }
    long value = 0;
    // Shared by the whole process, so the check for 0 holds only if no other CCounted object is
    // alive then.
    static int s_live;
};
int CCounted::s_live = 0;
IMPLEMENT_SERIAL(CCounted, CObject, 1)

TEST(ArchiveObjects, AnObjectWhoseReadingFailsIsFreed)
{
    // The class tag, then two of the four bytes of the object's value: the file ends inside it.
    const Bytes bytes = Concat(ClassTag("CCounted", 1), Hex({7, 0}));
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CObject* read = nullptr;
    try {
        ar >> read;
        // Unlike FAIL, this does not leave the function, so the checks and the Abort below still
        // run.
        ADD_FAILURE() << "a cut object was read";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
    // The exception comes before anything is assigned, so the pointer keeps its initial null.
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(CCounted::s_live, 0) << "nobody was handed the object, so reading must free it";
    ar.Abort();
}

TEST(ArchiveObjects, ObjectSchemaCanBeSetAndIsReadOnce)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    // The value -1 stands for no schema set, and each successful get puts it back.
    EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
    ar.SetObjectSchema(7);
    EXPECT_EQ(ar.GetObjectSchema(), 7u);
    EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
}

TEST(ArchiveObjects, ManyObjectsUseTheBigIndexEscape)
{
    // In the word form 7FFF is the escape, so the last index that fits is 7FFE. The ten extra
    // nodes make sure that some lie beyond it.
    const int count = 0x7FFF + 10;
    std::vector<std::unique_ptr<CNode>> nodes;
    for (int i = 0; i < count; ++i) {
        nodes.push_back(std::make_unique<CNode>());
        nodes.back()->value = i;
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (const auto& node : nodes) {
            ar << node.get();
        }
        // Object i has index i + 2 (the class took index 1).
        ar << nodes[10].get() << nodes[count - 1].get();
        ar.Close();
    }
    const Bytes bytes = Contents(file);
    // The first reference is index 12 in two bytes. The last node has index 32778, or 800A,
    // written as the word 7FFF and a dword, which makes 2 + 2 + 4 = 8 bytes.
    const Bytes tail(bytes.end() - 8, bytes.end());
    const DWORD lastIndex = static_cast<DWORD>(count + 1);
    EXPECT_EQ(tail, Hex({12, 0x00, 0xFF, 0x7F, static_cast<int>(lastIndex & 0xFF),
                         static_cast<int>((lastIndex >> 8) & 0xFF), 0, 0}));
    // Objects past the escape still name their class by its small index.
    const std::size_t firstObjectSize = ClassTag("CNode", 1).size() + 6;
    // Node 7FFD is the first with index 7FFF. Node 0 takes 11 + 6 = 17 bytes, and the 32764 nodes
    // after it take 8 each: class, value and null link. That gives 17 + 262112 = 262129.
    const std::size_t atBigObject = firstObjectSize + (0x7FFD - 1) * 8;
    EXPECT_EQ(Bytes(bytes.begin() + atBigObject, bytes.begin() + atBigObject + 2), Hex({0x01, 0x80}));

    // Contents left the position at the end, so the file has to be rewound before loading.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    std::vector<std::unique_ptr<CObject>> loaded;
    for (int i = 0; i < count; ++i) {
        loaded.emplace_back(ar.ReadObject(RUNTIME_CLASS(CNode)));
        ASSERT_EQ(static_cast<CNode*>(loaded.back().get())->value, i);
    }
    // References must return the objects already loaded, which keep their owners in the vector.
    // Taking ownership here would free them twice.
    EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CNode)), loaded[10].get());
    EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CNode)), loaded[count - 1].get());
}

TEST(ArchiveObjects, BigClassTagsAreRead)
{
    // A known class named through the escape: 7FFF, then 80000001.
    Bytes bytes = Concat(ClassTag("CNode", 1), Hex({1, 0, 0, 0, 0, 0}));
    // In the dword form the top bit marks a class, as 8000 does in the word form. The class is the
    // one from the first tag, but the object has to be new.
    bytes = Concat(bytes, Hex({0xFF, 0x7F, 0x01, 0x00, 0x00, 0x80, 2, 0, 0, 0, 0, 0}));
    LoadFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CNode)));
    std::unique_ptr<CObject> second(ar.ReadObject(RUNTIME_CLASS(CNode)));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(static_cast<CNode*>(second.get())->value, 2);
}

TEST(ArchiveClasses, WriteClassAndReadClass)
{
    const Bytes bytes = Stored([](CArchive& ar) {
        // With no objects in between, CNode takes index 1 and COther 2, so the repeats are 8001
        // and 8002. On a storing archive SerializeClass writes the same tag as WriteClass.
        ar.WriteClass(RUNTIME_CLASS(CNode));
        ar.WriteClass(RUNTIME_CLASS(COther));
        ar.WriteClass(RUNTIME_CLASS(CNode));
        ar.SerializeClass(RUNTIME_CLASS(COther));
    });
    Bytes expected = Concat(ClassTag("CNode", 1), ClassTag("COther", 1));
    expected = Concat(expected, Hex({0x01, 0x80, 0x02, 0x80}));
    EXPECT_EQ(bytes, expected);

    LoadFile file(bytes);
    CArchive ar(&file, CArchive::load);
    UINT schema = 0;
    EXPECT_EQ(ar.ReadClass(nullptr, &schema), RUNTIME_CLASS(CNode));
    EXPECT_EQ(schema, 1u);
    EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(COther)), RUNTIME_CLASS(COther));
    // The third tag names CNode, which is accepted because it derives from the requested CObject.
    // The fourth names COther, which does not derive from CNode and is refused below.
    EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CObject)), RUNTIME_CLASS(CNode));
    try {
        ar.ReadClass(RUNTIME_CLASS(CNode));
        FAIL() << "read COther as CNode";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::badClass);
        e->Delete();
    }
}

TEST(ArchiveClasses, OnlySerialisableClassesAreWritten)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        // The refusal is a CNotSupportedException and not an archive exception, so a handler for
        // CArchiveException alone would not catch it.
        ar.WriteClass(RUNTIME_CLASS(CNotSerial));
        FAIL() << "wrote a class without a schema";
    } catch (CNotSupportedException* e) {
        e->Delete();
    }
}

} // namespace
