// Background pictures: .wmf and .emf files built here byte by byte, drawn and checked by pixels; damaged
// files (cut anywhere, bad record sizes, absurd counts) fail to open and draw nothing.

#include <qkernel/CQdeImage.h>
#include <qkernel/CQdeRecordingEngine.h>
#include <qkernel/QdeStartup.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds small Windows and enhanced metafiles in memory, writes them to temporary files, opens
// them as background pictures and samples the resulting pixels. Put16 and Put32 lay down
// little-endian numbers, the two builders frame records with a header and an end record, and the
// picture functions return finished byte arrays. The Metafile fixture starts the back end, stores
// the bytes and draws them into an image of 100 by 100 pixels, so in a picture 1000 units wide ten
// units make one pixel. Engines are created after StartUpQDE and deleted before ShutDownQDE.
void Put16(Bytes& b, int v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(Bytes& b, std::uint32_t v)
{
    // The low half goes first, which makes the four bytes little-endian as a whole.
    Put16(b, static_cast<int>(v & 0xFFFF));
    Put16(b, static_cast<int>(v >> 16));
}

// A Windows metafile: records of 16-bit words, framed by the header and the end record.
class WmfBuilder
{
public:
    // Parameters as the record stores them (coordinates y before x, as the format has it).
    WmfBuilder& Record(int function, std::initializer_list<int> words)
    {
        // The size counts 16-bit words and includes itself (two words) and the function number
        // (one). A rectangle with four parameters is 7 words, or 14 bytes.
        Put32(m_records, static_cast<std::uint32_t>(3 + words.size()));
        Put16(m_records, function);
        for (int w : words)
            Put16(m_records, w);
        // Pens, fonts and brushes each take a slot in the object table, whose size Build writes
        // into the header.
        m_objects += (function == 0x02FA || function == 0x02FC || function == 0x02FB) ? 1 : 0;
        return *this;
    }
    // Takes a finished record with its own size and function number. Its length must be even,
    // because Build counts the records in words, and objects created in it are not counted.
    WmfBuilder& Raw(const Bytes& record)
    {
        m_records.insert(m_records.end(), record.begin(), record.end());
        return *this;
    }
    Bytes Build(bool placeable, int l = 0, int t = 0, int r = 1000, int b = 1000) const
    {
        Bytes out;
        if (placeable) {
            // The placeable header takes 22 bytes in front of the normal one and carries the
            // picture's bounds, so such a file needs no window records. Tests that patch bytes
            // rely on this length.
            Put32(out, 0x9AC6CDD7);
            Put16(out, 0);
            Put16(out, l), Put16(out, t), Put16(out, r), Put16(out, b);
            Put16(out, 1440);
            Put32(out, 0);
            Put16(out, 0); // checksum, not checked by readers
        }
        // Total size in words: 9 for the header, the records, and 3 for the end record. A file
        // with a single rectangle record gives 9 + 7 + 3 = 19. The placeable header is not part of
        // it.
        const std::size_t words = 9 + m_records.size() / 2 + 3;
        Put16(out, 1);
        Put16(out, 9);
        Put16(out, 0x0300);
        Put32(out, static_cast<std::uint32_t>(words));
        Put16(out, std::max(m_objects, 1));
        Put32(out, 64);
        Put16(out, 0);
        out.insert(out.end(), m_records.begin(), m_records.end());
        // The end record is just its size of three words and function 0, six bytes in all.
        Put32(out, 3);
        Put16(out, 0);
        return out;
    }

private:
    Bytes m_records;
    int m_objects = 0;
};

// An enhanced metafile on a reference device of 10 pixels per millimetre, its frame 100 by 100 mm
// (1000 by 1000 device units).
class EmfBuilder
{
public:
    EmfBuilder& Record(std::uint32_t type, std::initializer_list<std::uint32_t> values)
    {
        // Here the size counts bytes and covers the type and size fields too, so a rectangle with
        // four values takes 24.
        Put32(m_records, type);
        Put32(m_records, static_cast<std::uint32_t>(8 + 4 * values.size()));
        for (std::uint32_t v : values)
            Put32(m_records, v);
        ++m_count;
        return *this;
    }
    // Appends one finished record that brings its own type and size. Each call adds one to the
    // record count, so several records must not be joined in one call.
    EmfBuilder& Raw(const Bytes& record)
    {
        m_records.insert(m_records.end(), record.begin(), record.end());
        ++m_count;
        return *this;
    }
    Bytes Build() const
    {
        Bytes out;
        // 88 bytes of header, the records, and 20 bytes for the end record.
        const std::uint32_t total = static_cast<std::uint32_t>(88 + m_records.size() + 20);
        Put32(out, 1);
        Put32(out, 88);
        for (std::uint32_t v : {0u, 0u, 999u, 999u}) // bounds, device units
            Put32(out, v);
        for (std::uint32_t v : {0u, 0u, 10000u, 10000u}) // frame, 0.01 mm
            Put32(out, v);
        Put32(out, 0x464D4520);
        Put32(out, 0x10000);
        Put32(out, total);
        // The header and the end record count as records themselves, hence the 2.
        Put32(out, static_cast<std::uint32_t>(m_count + 2));
        Put16(out, 8);
        Put16(out, 0);
        Put32(out, 0), Put32(out, 0), Put32(out, 0);
        Put32(out, 1000), Put32(out, 1000); // device pixels
        Put32(out, 100), Put32(out, 100);   // millimetres
        out.insert(out.end(), m_records.begin(), m_records.end());
        // The end record repeats its own size of 20 as its last field.
        Put32(out, 14), Put32(out, 20), Put32(out, 0), Put32(out, 16), Put32(out, 20);
        return out;
    }

private:
    Bytes m_records;
    int m_count = 0;
};

// A 2 by 2 bitmap, 24 bits, rows bottom up: bottom red, green; top blue, white.
Bytes SmallDib(Bytes* bitsOut = nullptr)
{
    // The header is 40 bytes: size, width, height, planes, depth, and six further fields left at
    // zero.
    Bytes info;
    Put32(info, 40);
    Put32(info, 2), Put32(info, 2);
    Put16(info, 1), Put16(info, 24);
    for (int i = 0; i < 6; ++i)
        Put32(info, 0);
    // A pixel is stored as blue, green, red. Two pixels take 6 bytes, and each row is filled up to
    // a multiple of 4, here 8.
    Bytes bits = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,  // red, green, padding
                  0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0}; // blue, white, padding
    // An enhanced metafile record points to header and pixels separately, so a caller that passes
    // bitsOut gets them apart. Otherwise the pixels follow the header directly, as the wmf record
    // needs them.
    if (bitsOut) {
        *bitsOut = bits;
        return info;
    }
    info.insert(info.end(), bits.begin(), bits.end());
    return info;
}

// Handles with the top bit set name stock objects, which can be selected without being created
// first.
constexpr std::uint32_t kNullPen = 0x80000008;
constexpr std::uint32_t kBlackPen = 0x80000007;

Bytes WmfRedSquare(bool placeable)
{
    WmfBuilder w;
    // Without the placeable header, the window records tell the reader that the picture spans 1000
    // by 1000 units.
    if (!placeable) {
        w.Record(0x020B, {0, 0});       // window origin
        w.Record(0x020C, {1000, 1000}); // window extent
    }
    // A colour is split into two words, green and red first, then blue: 0x00FF and 0 is red. The
    // brush takes slot 0 and the pen slot 1, which the select records refer to. The square from
    // 100 to 500 lands on pixels 10 to 50.
    w.Record(0x02FC, {0, 0x00FF, 0x0000, 0}) // solid brush, red
        .Record(0x012D, {0})
        .Record(0x02FA, {5, 0, 0, 0, 0}) // no outline
        .Record(0x012D, {1})
        .Record(0x041B, {500, 500, 100, 100}); // rectangle: bottom, right, top, left
    return w.Build(placeable);
}

Bytes WmfLine()
{
    return WmfBuilder()
        .Record(0x02FA, {0, 40, 0, 0, 0}) // black pen, 40 units
        .Record(0x012D, {0})
        .Record(0x0214, {500, 0})    // move to (0, 500)
        .Record(0x0213, {500, 1000}) // line to (1000, 500)
        .Build(true);
}

Bytes WmfBlueTriangle()
{
    // Points in a polygon list are stored x before y, unlike the fixed parameters of other
    // records. The corners are (100, 900), (900, 900) and (500, 100), so the tip points up.
    return WmfBuilder()
        .Record(0x02FC, {0, 0x0000, 0x00FF, 0}) // blue brush
        .Record(0x012D, {0})
        .Record(0x0324, {3, 100, 900, 900, 900, 500, 100}) // polygon of three points
        .Build(true);
}

Bytes WmfTextAndBitmap()
{
    WmfBuilder w;
    w.Record(0x02FB, {-200, 0, 0, 0, 700, 0, 0, 0, 'A' | ('r' << 8), 'i' | ('a' << 8), 'l'}) // font
        .Record(0x012D, {0})
        .Record(0x012E, {24})                // base line alignment
        .Record(0x0521, {1, 'X', 300, 100}); // "X" at (100, 300)
    Bytes dib = SmallDib();
    // After the copy operation and colour usage come source height, width, y and x, then
    // destination height, width, y and x.
    std::initializer_list<int> head = {0x0020, 0x00CC, 0, 2, 2, 0, 0, 300, 300, 600, 600};
    Bytes rec;
    // The size in words is 3 + 11 parameters + 28 for the 56 bytes of bitmap, which makes 42.
    Put32(rec, static_cast<std::uint32_t>(3 + head.size() + dib.size() / 2));
    Put16(rec, 0x0F43); // stretch a bitmap into 600..900
    for (int v : head)
        Put16(rec, v);
    rec.insert(rec.end(), dib.begin(), dib.end());
    w.Raw(rec);
    return w.Build(true);
}

Bytes EmfGreenSquareAndPolygon()
{
    // Unlike in a wmf, the creating record names the handle itself, and rectangles run left, top,
    // right, bottom. POLYGON16 packs each point into one value with x in the low half and y in the
    // high half, giving (600, 900), (900, 900) and (750, 600).
    return EmfBuilder()
        .Record(39, {1, 0, 0x00FF00, 0}) // brush 1, solid green
        .Record(37, {1})
        .Record(37, {kNullPen})
        .Record(43, {100, 100, 500, 500}) // rectangle
        .Record(39, {2, 0, 0xFF0000, 0})  // brush 2, blue
        .Record(37, {2})
        .Record(86,
                {0, 0, 0, 0, 3, (900u << 16) | 600u, (900u << 16) | 900u, (600u << 16) | 750u}) // POLYGON16
        .Record(37, {kBlackPen})
        .Record(27, {0, 50})    // move to (0, 50)
        .Record(54, {1000, 50}) // line to (1000, 50)
        .Build();
}

Bytes EmfBitmap(std::uint32_t xSrc = 0, std::uint32_t ySrc = 0, std::uint32_t cxSrc = 2,
                std::uint32_t cySrc = 2)
{
    Bytes bits;
    const Bytes info = SmallDib(&bits);
    Bytes rec;
    // The fixed fields fill 80 bytes. With 40 of bitmap header and 16 of pixels the record takes
    // 136.
    const std::uint32_t size = 80 + static_cast<std::uint32_t>(info.size() + bits.size());
    Put32(rec, 81), Put32(rec, size);
    for (int i = 0; i < 4; ++i)
        Put32(rec, 0);                                                        // bounds
    Put32(rec, 600), Put32(rec, 600);                                         // destination
    Put32(rec, xSrc), Put32(rec, ySrc), Put32(rec, cxSrc), Put32(rec, cySrc); // source
    // Offsets count from the start of the record: the bitmap header lies at 80, its pixels at 120.
    Put32(rec, 80), Put32(rec, static_cast<std::uint32_t>(info.size()));
    Put32(rec, 80 + static_cast<std::uint32_t>(info.size())),
        Put32(rec, static_cast<std::uint32_t>(bits.size()));
    Put32(rec, 0), Put32(rec, 0x00CC0020); // colours, copy
    Put32(rec, 300), Put32(rec, 300);      // destination size
    rec.insert(rec.end(), info.begin(), info.end());
    rec.insert(rec.end(), bits.begin(), bits.end());
    return EmfBuilder().Raw(rec).Build();
}

Bytes EmfPathAndTransform()
{
    // A filled path bracket under a world transform that halves and moves it.
    auto f = [](float v) {
        // The record stores the raw bits of a float, and memcpy takes them over without converting
        // the value.
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return u;
    };
    // The transform maps x to 0.5x + 500 and y to 0.5y, so the square of 1000 units covers pixels
    // 50 to 100 across and 0 to 50 down. The path has to be begun, closed and ended (59, 61, 60)
    // before record 62 can fill it.
    return EmfBuilder()
        .Record(35, {f(0.5f), f(0), f(0), f(0.5f), f(500), f(0)}) // world transform
        .Record(39, {1, 0, 0x0000FF, 0})
        .Record(37, {1})
        .Record(37, {kNullPen})
        .Record(59, {})
        .Record(27, {0, 0})
        .Record(54, {1000, 0})
        .Record(54, {1000, 1000})
        .Record(54, {0, 1000})
        .Record(61, {})
        .Record(60, {})
        .Record(62, {0, 0, 0, 0})
        .Build();
}

// Keeps the back end running for the length of one test and removes the files that Write made. The
// process id in the names keeps test processes running side by side from overwriting each other's
// files.
class Metafile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartUpQDE(2));
        m_dir = "/tmp/qkernel_metafile_test_" + std::to_string(getpid()) + "_";
    }
    void TearDown() override
    {
        // A name written several times is listed several times. The later removals fail, and their
        // result is ignored.
        for (const std::string& f : m_files)
            std::remove(f.c_str());
        ShutDownQDE();
    }

    // Stores the bytes under the test's prefix, replacing an earlier file of that name, and
    // returns the path in the wide form OpenBackground takes. Widening character by character is
    // enough because the names are plain ASCII.
    std::wstring Write(const Bytes& bytes, const char* name)
    {
        const std::string path = m_dir + name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before an engine opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        m_files.push_back(path);
        return std::wstring(path.begin(), path.end());
    }

    // Draws the picture into the whole of a 100 by 100 image.
    std::unique_ptr<CQdeImage> Draw(const Bytes& bytes, const char* name, bool* opened = nullptr)
    {
        auto img = std::make_unique<CQdeImage>(100, 100);
        CQfmDrawEngine* qde = CreateQDE(img.get());
        const std::wstring path = Write(bytes, name);
        const bool ok = qde->OpenBackground(path.c_str());
        if (opened)
            *opened = ok;
        // Drawing must succeed exactly when opening did, so each test that uses Draw checks this
        // as well.
        EXPECT_EQ(qde->DrawBackground(RectQde(0, 0, 100, 100)), ok);
        qde->CloseBackground(path.c_str());
        // The engine is deleted before the caller looks at the pixels. The image itself lives on
        // in the returned pointer.
        DeleteQDE(qde);
        return img;
    }

    // A prefix for file names rather than a folder: it ends in an underscore, and the name is
    // appended directly.
    std::string m_dir;
    std::vector<std::string> m_files;
};

DWORD Argb(COLORREF c)
{
    // COLORREF keeps red in its lowest byte, the image keeps blue there, so the two change places
    // and full opacity is added: 0x0000FF becomes 0xFFFF0000.
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

::testing::AssertionResult Near(const CQdeImage& img, int x, int y, COLORREF expected, int tolerance = 8)
{
    const DWORD got = img.GetPixel(x, y), want = Argb(expected);
    // Compares blue, green and red one by one. The opacity byte is left out, and the message
    // quotes the whole pixel.
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is 0x" << std::hex << got << ", want 0x" << want;
    }
    return ::testing::AssertionSuccess();
}

int CountNotWhite(const CQdeImage& img)
{
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            n += img.GetPixel(x, y) != 0xFFFFFFFFu;
    return n;
}

TEST_F(Metafile, WmfRectangleWithBrush)
{
    for (bool placeable : {true, false}) {
        bool ok = false;
        const auto img = Draw(WmfRedSquare(placeable), placeable ? "square_p.wmf" : "square.wmf", &ok);
        ASSERT_TRUE(ok) << placeable;
        EXPECT_TRUE(Near(*img, 30, 30, 0x0000FF)) << placeable;
        // Just inside the left and bottom edges of the square, which covers pixels 10 to 50.
        EXPECT_TRUE(Near(*img, 11, 49, 0x0000FF)) << placeable;
        EXPECT_TRUE(Near(*img, 70, 70, 0xFFFFFF)) << placeable;
        EXPECT_TRUE(Near(*img, 5, 5, 0xFFFFFF)) << placeable;
    }
}

TEST_F(Metafile, WmfWithoutWindowIsAsLargeAsItsDrawing)
{
    const Bytes wmf = WmfBuilder()
                          .Record(0x02FC, {0, 0x00FF, 0, 0})
                          .Record(0x012D, {0})
                          .Record(0x02FA, {5, 0, 0, 0, 0})
                          .Record(0x012D, {1})
                          .Record(0x041B, {500, 500, 100, 100})
                          .Build(false);
    bool ok = false;
    const auto img = Draw(wmf, "nowindow.wmf", &ok);
    ASSERT_TRUE(ok);
    // With neither a placeable header nor window records, the extent comes from the drawing. The
    // square from 100 to 500 is then the whole picture and reaches all corners of the image.
    EXPECT_TRUE(Near(*img, 2, 2, 0x0000FF));
    EXPECT_TRUE(Near(*img, 97, 97, 0x0000FF));
}

TEST_F(Metafile, WmfLineWithPen)
{
    bool ok = false;
    const auto img = Draw(WmfLine(), "line.wmf", &ok);
    ASSERT_TRUE(ok);
    // The wide tolerance leaves room for smoothed pixels. The line covers about rows 48 to 52, so
    // row 45 must stay white.
    EXPECT_TRUE(Near(*img, 50, 50, 0x000000, 60));
    EXPECT_TRUE(Near(*img, 5, 50, 0x000000, 60));
    EXPECT_TRUE(Near(*img, 50, 45, 0xFFFFFF));
}

TEST_F(Metafile, WmfPolygon)
{
    bool ok = false;
    const auto img = Draw(WmfBlueTriangle(), "triangle.wmf", &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Near(*img, 50, 63, 0xFF0000));
    EXPECT_TRUE(Near(*img, 50, 85, 0xFF0000));
    // At row 30 the triangle reaches only from about column 40 to 60, so both samples lie beside
    // it.
    EXPECT_TRUE(Near(*img, 20, 30, 0xFFFFFF));
    EXPECT_TRUE(Near(*img, 80, 30, 0xFFFFFF));
}

TEST_F(Metafile, WmfTextAndBitmap)
{
    bool ok = false;
    const auto img = Draw(WmfTextAndBitmap(), "textbitmap.wmf", &ok);
    ASSERT_TRUE(ok);
    // The bitmap fills 60..90 the right way up.
    EXPECT_TRUE(Near(*img, 63, 63, 0xFF0000, 30)); // blue, top left
    // Each source pixel is blown up to 15 by 15. The samples lie 3 pixels in from the corners,
    // away from the middle where neighbouring colours could blend.
    EXPECT_TRUE(Near(*img, 87, 63, 0xFFFFFF, 30));
    EXPECT_TRUE(Near(*img, 63, 87, 0x0000FF, 30)); // red, bottom left
    EXPECT_TRUE(Near(*img, 87, 87, 0x00FF00, 30));
    // The letter stands on its base line at y 30, 20 high, from x 10.
    int ink = 0, stray = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if ((img->GetPixel(x, y) & 0xFF) < 128)
                (x >= 9 && x <= 26 && y >= 13 && y <= 31 ? ink : stray)++;
    EXPECT_GT(ink, 20);
    EXPECT_EQ(stray, 0);
}

TEST_F(Metafile, EmfRectanglePolygonAndLine)
{
    bool ok = false;
    const auto img = Draw(EmfGreenSquareAndPolygon(), "shapes.emf", &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Near(*img, 30, 30, 0x00FF00));
    EXPECT_TRUE(Near(*img, 70, 30, 0xFFFFFF));
    EXPECT_TRUE(Near(*img, 75, 85, 0xFF0000));     // inside the triangle
    // Five rows below the tip the triangle is only about 5 pixels wide, around column 75.
    EXPECT_TRUE(Near(*img, 62, 65, 0xFFFFFF));     // beside its apex
    EXPECT_TRUE(Near(*img, 50, 5, 0x000000, 140)); // the one-pixel line at y 5
    EXPECT_TRUE(Near(*img, 50, 8, 0xFFFFFF));
}

TEST_F(Metafile, EmfBitmapRightWayUp)
{
    bool ok = false;
    const auto img = Draw(EmfBitmap(), "bitmap.emf", &ok);
    ASSERT_TRUE(ok);
    // Same colours as in the wmf case: the rows are stored bottom up, so the second stored row,
    // blue and white, must appear on top.
    EXPECT_TRUE(Near(*img, 63, 63, 0xFF0000, 30));
    EXPECT_TRUE(Near(*img, 87, 63, 0xFFFFFF, 30));
    EXPECT_TRUE(Near(*img, 63, 87, 0x0000FF, 30));
    EXPECT_TRUE(Near(*img, 87, 87, 0x00FF00, 30));
    EXPECT_TRUE(Near(*img, 30, 30, 0xFFFFFF));
}

TEST_F(Metafile, EmfBitmapPartIsCut)
{
    // The top left pixel only: a bitmap stored bottom up counts its source y from the bottom.
    bool ok = false;
    // Source y 1 is the second row from the bottom, which here is the top one. Its left pixel is
    // blue and fills the whole destination, hence blue at both samples.
    const auto img = Draw(EmfBitmap(0, 1, 1, 1), "bitmappart.emf", &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Near(*img, 63, 63, 0xFF0000, 30));
    EXPECT_TRUE(Near(*img, 87, 87, 0xFF0000, 30));
    // A part wholly outside the bitmap draws nothing, and the file is still sound.
    const auto none = Draw(EmfBitmap(5, 5, 2, 2), "bitmapout.emf", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountNotWhite(*none), 0);
}

TEST_F(Metafile, EmfPathUnderWorldTransform)
{
    bool ok = false;
    const auto img = Draw(EmfPathAndTransform(), "path.emf", &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Near(*img, 75, 25, 0x0000FF)); // the square halved, moved right
    EXPECT_TRUE(Near(*img, 25, 25, 0xFFFFFF));
    EXPECT_TRUE(Near(*img, 75, 75, 0xFFFFFF));
}

TEST_F(Metafile, PictureIsFittedIntoTheRectangleInTheCurrentTransform)
{
    CQdeImage img(100, 100);
    CQfmDrawEngine* qde = CreateQDE(&img);
    const std::wstring path = Write(WmfRedSquare(true), "fit.wmf");
    ASSERT_TRUE(qde->OpenBackground(path.c_str()));
    // Later calls act first on a point, so x becomes (x + 100) * 0.5 and y becomes y * 0.5.
    qde->Scale(0.5, 0.5);
    qde->Translate(100, 0);
    qde->DrawBackground(RectQde(0, 0, 100, 200)); // device 50..100 by 0..100
    DeleteQDE(qde);
    // The red square takes 10 to 50 per cent of the rectangle each way, which is columns 55 to 75
    // and rows 10 to 50 of the image.
    EXPECT_TRUE(Near(img, 60, 30, 0x0000FF));
    EXPECT_TRUE(Near(img, 30, 30, 0xFFFFFF));
    EXPECT_TRUE(Near(img, 60, 60, 0xFFFFFF));
}

TEST_F(Metafile, MissingOrForeignFileFails)
{
    bool ok = true;
    auto img = Draw(Bytes{}, "empty.wmf", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CountNotWhite(*img), 0);
    // Twenty bytes that begin like a GIF, so the .wmf ending alone must not make the file
    // acceptable.
    img = Draw(Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "gif.wmf", &ok);
    EXPECT_FALSE(ok);
    CQdeRecordingEngine rec;
    EXPECT_FALSE(rec.OpenBackground(L"/nonexistent/none.emf"));
    EXPECT_FALSE(rec.OpenBackground(L""));
}

TEST_F(Metafile, EveryTruncationFailsWithoutACrash)
{
    struct Fixture
    {
        const char* name;
        Bytes bytes;
    };
    const Fixture fixtures[] = {
        {"square.wmf", WmfRedSquare(true)},  {"plain.wmf", WmfRedSquare(false)},
        {"textbmp.wmf", WmfTextAndBitmap()}, {"shapes.emf", EmfGreenSquareAndPolygon()},
        {"bitmap.emf", EmfBitmap()},
    };
    CQdeRecordingEngine rec;
    for (const Fixture& f : fixtures) {
        const std::wstring whole = Write(f.bytes, f.name);
        // The uncut file has to open first, otherwise the failures below would prove nothing about
        // the cutting.
        ASSERT_TRUE(rec.OpenBackground(whole.c_str())) << f.name;
        // Tries each length from the empty file up to one byte short of the whole.
        for (std::size_t len = 0; len < f.bytes.size(); ++len) {
            const std::wstring path = Write(Bytes(f.bytes.begin(), f.bytes.begin() + len), "cut");
            EXPECT_FALSE(rec.OpenBackground(path.c_str())) << f.name << " cut at " << len;
        }
    }
    // The drawing engine draws nothing for a cut file.
    const Bytes square = WmfRedSquare(true);
    bool ok = true;
    // Six bytes are exactly the end record. All drawing records are still complete, and yet none
    // of them may be drawn.
    const auto img = Draw(Bytes(square.begin(), square.end() - 6), "cut.wmf", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CountNotWhite(*img), 0);
}

// Overwrites a 16- or 32-bit little-endian value.
Bytes Patched(Bytes b, std::size_t at, std::uint32_t value, int bytes)
{
    // Writes the low byte first into the function's own copy, so the caller's picture stays intact
    // and can be patched again. The range from at to at + bytes must lie inside the array.
    for (int i = 0; i < bytes; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return b;
}

TEST_F(Metafile, DamagedRecordsFail)
{
    const Bytes wmf = WmfRedSquare(true);
    // 22 bytes of placeable header and 18 of normal header come before the first record.
    const std::size_t firstRecord = 22 + 18;
    const Bytes emf = EmfGreenSquareAndPolygon();
    // Before it stand the header, three records of 24 bytes (two brushes and the rectangle) and
    // three selects of 12, which puts it at byte 196. The assertion below catches a fixture that
    // was changed without this sum.
    const std::size_t polygon = 88 + 3 * 24 + 3 * 12; // the POLYGON16 record
    ASSERT_EQ(emf[polygon], 86);
    Bytes hugeDib = EmfBitmap();
    // The file header, the fixed part of the bitmap record, and the size field of the bitmap
    // header come before the width.
    const std::size_t dibWidth = 88 + 80 + 4;
    // Each case damages a single thing in a picture that is otherwise well formed, so a failure
    // points at one check. The patch offsets follow the layouts the builders write: in the wmf
    // header the header size is at 2 and the file size at 6, in an emf record the size is at 4,
    // and the polygon's count is at 24.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"wmf record of size 0", Patched(wmf, firstRecord, 0, 4)},
        {"wmf record past the end", Patched(wmf, firstRecord, 0x7FFFFFFF, 4)},
        {"wmf header size too large", Patched(wmf, 22 + 6, 0x00FFFFFF, 4)},
        {"wmf bad header", Patched(wmf, 22 + 2, 7, 2)},
        {"wmf polygon count absurd", WmfBuilder().Record(0x0324, {30000, 1, 2}).Build(true)},
        {"wmf polygon count negative", WmfBuilder().Record(0x0324, {-5, 1, 2}).Build(true)},
        {"wmf polypolygon counts absurd", WmfBuilder().Record(0x0538, {2, 60000, 60000, 1, 2}).Build(true)},
        {"wmf text longer than record", WmfBuilder().Record(0x0521, {200, 'A', 0, 0}).Build(true)},
        {"wmf rectangle short", WmfBuilder().Record(0x041B, {1, 2}).Build(true)},
        {"wmf bitmap header damaged",
         WmfBuilder().Record(0x0F43, {0x20, 0xCC, 0, 2, 2, 0, 0, 30, 30, 0, 0, 40, 0}).Build(true)},
        {"emf record of size 0", Patched(emf, 88 + 4, 0, 4)},
        {"emf record past the end", Patched(emf, 88 + 4, 0x10000000, 4)},
        {"emf record size not reaching its fields", Patched(emf, polygon + 4, 8, 4)},
        {"emf polygon count absurd", Patched(emf, polygon + 24, 0x40000000, 4)},
        {"emf total size beyond the file", Patched(emf, 48, 0x7FFFFFFF, 4)},
        {"emf header size beyond the file", Patched(emf, 4, 0x00FFFFFF, 4)},
        {"emf bitmap absurd width", Patched(hugeDib, dibWidth, 0x7FFFFFFF, 4)},
        {"emf bitmap offset outside", Patched(hugeDib, 88 + 48, 0x7FFFFFF0, 4)},
        {"emf second header", EmfBuilder().Record(1, {0, 0}).Build()},
        {"emf no end record", Bytes(emf.begin(), emf.end() - 20)},
    };
    CQdeRecordingEngine rec;
    for (const auto& c : cases) {
        const std::wstring path = Write(c.bytes, "damaged");
        EXPECT_FALSE(rec.OpenBackground(path.c_str())) << c.what;
    }
}

TEST_F(Metafile, ObjectsTakeTheLowestFreeSlot)
{
    // A table of two slots: a third object finds it full; a deleted slot is taken again.
    const Bytes wmf = WmfBuilder()
                          .Record(0x02FC, {0, 0x00FF, 0, 0}) // red brush: slot 0
                          .Record(0x02FA, {5, 0, 0, 0, 0})   // no outline: slot 1
                          .Record(0x02FC, {0, 0, 0x00FF, 0}) // blue brush: no room
                          .Record(0x012D, {0})
                          .Record(0x012D, {1})
                          .Record(0x041B, {500, 500, 100, 100})
                          .Record(0x01F0, {0})               // delete the red brush
                          .Record(0x02FC, {0, 0xFF00, 0, 0}) // green brush: slot 0 again
                          .Record(0x012D, {0})
                          .Record(0x041B, {900, 900, 600, 600})
                          .Build(true);
    bool ok = false;
    // The builder would announce four objects, one for each create record. The header field at
    // offset 10 behind the placeable header is lowered to 2 so that the table really fills up.
    const auto img = Draw(Patched(wmf, 22 + 10, 2, 2), "slots.wmf", &ok);
    ASSERT_TRUE(ok);
    // Slot 0 still holds the red brush here, because the blue one found no room and replaced
    // nothing.
    EXPECT_TRUE(Near(*img, 30, 30, 0x0000FF));
    // Green shows that the slot freed by the delete record was handed out again.
    EXPECT_TRUE(Near(*img, 75, 75, 0x00FF00));
}

TEST_F(Metafile, ClipRectanglesOfTheFile)
{
    // wmf: the left half only, and the clip goes with a restored state.
    const Bytes wmf = WmfBuilder()
                          .Record(0x02FC, {0, 0x00FF, 0, 0})
                          .Record(0x012D, {0})
                          .Record(0x02FA, {5, 0, 0, 0, 0})
                          .Record(0x012D, {1})
                          .Record(0x001E, {})
                          .Record(0x0416, {1000, 500, 0, 0}) // clip: bottom, right, top, left
                          .Record(0x041B, {400, 900, 100, 100})
                          .Record(0x0127, {-1})
                          .Record(0x041B, {900, 900, 600, 100})
                          .Build(true);
    bool ok = false;
    auto img = Draw(wmf, "clip.wmf", &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Near(*img, 30, 25, 0x0000FF));
    // The rectangle reaches column 90, but the clip ends at column 50.
    EXPECT_TRUE(Near(*img, 70, 25, 0xFFFFFF));
    // This rectangle was drawn after the restore, so it is no longer cut at the middle.
    EXPECT_TRUE(Near(*img, 70, 75, 0x0000FF));

    // emf: a clip, then a region selection of nothing that lifts it.
    const Bytes emf = EmfBuilder()
                          .Record(39, {1, 0, 0x00FF00, 0})
                          .Record(37, {1})
                          .Record(37, {kNullPen})
                          .Record(30, {0, 0, 500, 1000})
                          .Record(43, {100, 100, 900, 400})
                          .Record(75, {0, 5})
                          .Record(43, {100, 600, 900, 900})
                          .Build();
    // Here the clip lists left, top, right, bottom, and again keeps only the left half. The first
    // rectangle must stop at column 50, the second one must not.
    img = Draw(emf, "clip.emf", &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Near(*img, 30, 25, 0x00FF00));
    EXPECT_TRUE(Near(*img, 70, 25, 0xFFFFFF));
    EXPECT_TRUE(Near(*img, 70, 75, 0x00FF00));
}

TEST_F(Metafile, HugeClipOfTheFileClipsNothing)
{
    // Set under a world transform that blows it up far beyond what a device can take.
    const std::uint32_t low = static_cast<std::uint32_t>(-2000000000), high = 2000000000;
    auto f = [](float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return u;
    };
    // The clip edges of 2,000,000,000 are multiplied by 10,000, which goes far beyond 32 bits. If
    // they wrapped round or turned into an empty area, the rectangle drawn afterwards under the
    // identity transform would be missing.
    const Bytes emf = EmfBuilder()
                          .Record(39, {1, 0, 0x00FF00, 0})
                          .Record(37, {1})
                          .Record(35, {f(1e4f), f(0), f(0), f(1e4f), f(0), f(0)})
                          .Record(30, {low, low, high, high})
                          .Record(36, {f(1), f(0), f(0), f(1), f(0), f(0), 1}) // back to identity
                          .Record(43, {100, 100, 900, 900})
                          .Build();
    bool ok = false;
    const auto img = Draw(emf, "hugeclip.emf", &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Near(*img, 50, 50, 0x00FF00));
}

TEST_F(Metafile, DashedPensAndHatchedBrushes)
{
    // The line at y 105 falls in the middle of pixel row 10. The pen takes slot 0 and the brush
    // slot 1.
    const Bytes wmf = WmfBuilder()
                          .Record(0x02FA, {1, 0, 0, 0, 0}) // dashed black hairline
                          .Record(0x012D, {0})
                          .Record(0x0214, {105, 0})
                          .Record(0x0213, {105, 1000})
                          .Record(0x02FC, {2, 0x00FF, 0, 4}) // red cross hatch
                          .Record(0x012D, {1})
                          .Record(0x0201, {0x0000, 0x00FF}) // background blue, drawn under the hatch
                          .Record(0x041B, {900, 900, 300, 100})
                          .Build(true);
    bool ok = false;
    const auto img = Draw(wmf, "hatch.wmf", &ok);
    ASSERT_TRUE(ok);
    // Row 10 must hold both dashes and gaps: a solid line would leave light near zero, a missing
    // one dark.
    int dark = 0, light = 0;
    for (int x = 0; x < 100; ++x)
        ((img->GetPixel(x, 10) & 0xFF) < 160 ? dark : light)++;
    EXPECT_GT(dark, 20);
    EXPECT_GT(light, 20);
    int red = 0, blue = 0, other = 0;
    // Samples only the inside of the rectangle, which covers columns 10 to 90 and rows 30 to 90,
    // so its dashed outline is not counted. The colours are matched exactly, so a blended pixel
    // would land in other.
    for (int y = 40; y < 80; ++y) {
        for (int x = 20; x < 80; ++x) {
            const DWORD px = img->GetPixel(x, y);
            if (px == Argb(0x0000FF))
                ++red;
            else if (px == Argb(0xFF0000))
                ++blue;
            else
                ++other;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 1000);
    EXPECT_EQ(other, 0); // no white shows through an opaque background
}

TEST_F(Metafile, UnknownRecordsAreSkipped)
{
    const Bytes wmf = WmfBuilder()
                          .Record(0x0626, {1, 2, 3}) // escape
                          .Record(0x02FC, {0, 0x00FF, 0, 0})
                          .Record(0x012D, {0})
                          .Record(0x7777, {9, 9}) // a record nobody knows
                          .Record(0x041B, {500, 500, 100, 100})
                          .Build(true);
    bool ok = false;
    const auto img = Draw(wmf, "unknown.wmf", &ok);
    ASSERT_TRUE(ok);
    // The square is drawn as usual, so the reader stepped over both records by their size and went
    // on.
    EXPECT_TRUE(Near(*img, 30, 30, 0x0000FF));
}

TEST_F(Metafile, SaveAndRestoreOfTheDeviceContext)
{
    // The red brush is selected inside a saved state; after the restore the rectangle is white-filled.
    const Bytes wmf = WmfBuilder()
                          .Record(0x02FC, {0, 0xFFFF, 0x00FF, 0}) // white brush
                          .Record(0x012D, {0})
                          .Record(0x02FC, {0, 0x00FF, 0, 0}) // red brush
                          .Record(0x001E, {})                // save
                          .Record(0x012D, {1})
                          .Record(0x0127, {-1}) // restore
                          .Record(0x041B, {500, 500, 100, 100})
                          .Record(0x012D, {1})
                          .Record(0x041B, {900, 900, 600, 600})
                          .Build(true);
    bool ok = false;
    const auto img = Draw(wmf, "savedc.wmf", &ok);
    ASSERT_TRUE(ok);
    // The restore brings back the white brush that was selected when the state was saved.
    EXPECT_TRUE(Near(*img, 30, 30, 0xFFFFFF));
    // Slot 1 can still be selected after the restore: the saved state covers the selection, while
    // the red brush stays in the table.
    EXPECT_TRUE(Near(*img, 75, 75, 0x0000FF));
    EXPECT_TRUE(Near(*img, 10, 30, 0x000000, 130)); // the default black hairline frames the white one
}

TEST_F(Metafile, CorruptedBytesNeverDrawOutsideTheRectangle)
{
    // Whatever a damaged file holds, it opens or not, and its picture stays inside its rectangle.
    const Bytes fixtures[] = {WmfRedSquare(true), WmfTextAndBitmap(), EmfGreenSquareAndPolygon(), EmfBitmap(),
                              EmfPathAndTransform()};
    // A fixed seed gives the same damage on each run, so a round number in a failure message can
    // be reproduced.
    std::mt19937 random(7);
    int opened = 0, failed = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes b = fixtures[round % 5];
        // One to four bytes are overwritten. A new byte may happen to equal the old one, so some
        // rounds may leave the file as it was.
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            b[random() % b.size()] = static_cast<std::uint8_t>(random());
        CQdeImage img(100, 100);
        CQfmDrawEngine* qde = CreateQDE(&img);
        const std::wstring path = Write(b, "corrupt");
        const bool ok = qde->OpenBackground(path.c_str());
        // The rectangle leaves a margin of 25 pixels on each side, where stray drawing would show.
        EXPECT_EQ(qde->DrawBackground(RectQde(25, 25, 75, 75)), ok);
        DeleteQDE(qde);
        (ok ? opened : failed)++;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (x < 24 || x > 75 || y < 24 || y > 75) {
                    // One pixel around the rectangle is exempt, since a smoothed edge may spill
                    // into it.
                    ASSERT_EQ(img.GetPixel(x, y), 0xFFFFFFFFu)
                        << "round " << round << " at " << x << ", " << y;
                }
    }
    // Both outcomes must occur. Otherwise the loop would have tested only rejected files or only
    // accepted ones.
    EXPECT_GT(opened, 0);
    EXPECT_GT(failed, 0);
}

TEST_F(Metafile, EllipsePieAndRoundRectangle)
{
    const Bytes wmf = WmfBuilder()
                          .Record(0x02FC, {0, 0x00FF, 0, 0}) // red brush
                          .Record(0x012D, {0})
                          .Record(0x02FA, {5, 0, 0, 0, 0})
                          .Record(0x012D, {1})
                          .Record(0x0418, {400, 400, 0, 0}) // ellipse in 0..400
                          // pie of the box 500..900, from east round to north (counter-clockwise)
                          .Record(0x081A, {500, 700, 700, 900, 900, 900, 500, 500})
                          .Record(0x061C, {100, 100, 900, 400, 600, 0}) // round rectangle 0..400, 600..900
                          .Build(true);
    bool ok = false;
    const auto img = Draw(wmf, "curves.wmf", &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Near(*img, 20, 20, 0x0000FF)); // centre of the ellipse
    // The corner lies about 25 pixels from the centre, while the ellipse reaches only 20.
    EXPECT_TRUE(Near(*img, 2, 2, 0xFFFFFF));   // corner of its box
    // The pie's centre is at pixel (70, 70). Its start and end points lie straight to the right of
    // it and straight above, so only the upper right quarter is filled.
    EXPECT_TRUE(Near(*img, 80, 60, 0x0000FF)); // north-east quarter of the pie
    EXPECT_TRUE(Near(*img, 60, 80, 0xFFFFFF)); // south-west quarter stays empty
    EXPECT_TRUE(Near(*img, 60, 60, 0xFFFFFF)); // north-west too
    EXPECT_TRUE(Near(*img, 20, 75, 0x0000FF)); // inside the round rectangle
    // The rounding is 100 units wide and high in all, a radius of 5 pixels, so the curve has ended
    // well before row 70.
    EXPECT_TRUE(Near(*img, 0, 60, 0xFFFFFF));  // its rounded corner
    EXPECT_TRUE(Near(*img, 0, 70, 0x0000FF));  // its straight edge
}

TEST_F(Metafile, APictureIsReadOnceWhileItsFileKeepsItsSizeAndTime)
{
    const Bytes good = WmfRedSquare(true);
    const std::wstring path = Write(good, "kept.wmf");
    const std::string native(path.begin(), path.end());
    // Each call makes and deletes its own engine, so a picture that is still known on the next
    // call must be kept outside the engine.
    auto opens = [&] {
        CQdeImage img(10, 10);
        CQfmDrawEngine* qde = CreateQDE(&img);
        const bool ok = qde->OpenBackground(path.c_str());
        qde->CloseBackground(path.c_str());
        DeleteQDE(qde);
        return ok;
    };
    ASSERT_TRUE(opens());
    // The same size and time: the picture already read is used, the damaged bytes are not read.
    const auto time = std::filesystem::last_write_time(native);
    // The damaged bytes have the same length as the good ones, because a different size alone
    // would already mark the file as changed.
    Bytes damaged(good.size(), 0xEE);
    std::ofstream(native, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(damaged.data()), damaged.size());
    // Writing moved the file's time on, so the old one is put back to make the two states look
    // alike.
    std::filesystem::last_write_time(native, time);
    EXPECT_TRUE(opens());
    // A new time means a changed file: it is read again, and now it is damaged.
    std::filesystem::last_write_time(native, time + std::chrono::seconds(5));
    // The content has not changed since the last open. Only the new time makes the engine read the
    // damaged bytes.
    EXPECT_FALSE(opens());
}

TEST_F(Metafile, OnlyARegularFileIsOpened)
{
    const std::string folder = m_dir + "folder.wmf";
    std::filesystem::create_directory(folder);
    CQdeImage img(10, 10);
    CQfmDrawEngine* qde = CreateQDE(&img);
    EXPECT_FALSE(qde->OpenBackground(std::wstring(folder.begin(), folder.end()).c_str()));
    // A device that never runs out of bytes: reading it to its end would not finish, so it has to
    // be turned away before that.
    EXPECT_FALSE(qde->OpenBackground(L"/dev/zero"));
    // After the failed opens there is no picture, so drawing fails as well.
    EXPECT_FALSE(qde->DrawBackground(RectQde(0, 0, 10, 10)));
    DeleteQDE(qde);
    // The folder did not come from Write, so TearDown does not know about it and it is removed
    // here.
    std::filesystem::remove(folder);
}

} // namespace
