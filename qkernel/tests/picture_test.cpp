// Pictures from files: their size and resolution, the files they refuse, the cache, and drawing them
// through the recording engine, onto images (scaled and turned) and into PDF files.

#include "support/PrintingPdf.h"

#include <qkernel/CQdeImage.h>
#include <qkernel/CQdePicture.h>
#include <qkernel/CQdeRecordingEngine.h>
#include <qkernel/QdeStartup.h>

#include <platform/gdidc.h>
#include <platform/printing.h>
#include <platform/wingdi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Writes small picture files into a temporary folder, loads them through CQdePicture and checks
// the status, size, resolution and pixels that come back. Sound files mostly come from
// WriteQuadrants, whose four differently coloured quarters show whether a drawing was scaled,
// turned or mirrored; broken ones are put together byte by byte. The fixture starts the drawing
// engine before each test and shuts it down afterwards. Wherever a test draws on an image or a
// page, it deletes the engine before it reads the image or ends the page.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A file that cannot be opened gives an empty vector, not an error, so callers check the size.
std::vector<std::uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces an existing file whole; an empty vector leaves a file of zero bytes.
void WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Appends the highest byte first, as PNG stores its numbers: 13 becomes 0, 0, 0, 13.
void Big32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.insert(out.end(),
               {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

// Appends the lowest byte first, as BMP and GIF store their numbers: 100000 (0x186A0) in four
// bytes becomes A0 86 01 00. bytes must not exceed 4, since a 32-bit value cannot be shifted by 32
// or more.
void Little(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// The CRC that PNG puts after each chunk, worked out bit by bit without a table. The header's
// checksum has to be right, so that the picture is refused for its size and not for a bad
// checksum.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// Headers that claim pictures of billions of pixels, in a few dozen bytes.
std::vector<std::uint8_t> HugePng()
{
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr = {'I', 'H', 'D', 'R'};
    // 100000 by 100000 makes ten billion pixels, more than a 32-bit count can hold.
    Big32(ihdr, 100000);
    Big32(ihdr, 100000);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    // The length counts only the 13 data bytes (two sizes of 4 and 5 more), not the four letters
    // of the chunk's name. The checksum covers name and data, which is why ihdr begins with the
    // name.
    Big32(png, 13);
    png.insert(png.end(), ihdr.begin(), ihdr.end());
    Big32(png, Crc32(ihdr.data(), ihdr.size()));
    return png;
}

std::vector<std::uint8_t> HugeBmp()
{
    std::vector<std::uint8_t> bmp = {'B', 'M'};
    Little(bmp, 70, 4);
    Little(bmp, 0, 4);
    Little(bmp, 54, 4);
    Little(bmp, 40, 4);
    Little(bmp, 100000, 4);
    Little(bmp, 100000, 4);
    Little(bmp, 1, 2);
    Little(bmp, 24, 2);
    for (int i = 0; i < 6; ++i)
        Little(bmp, 0, 4);
    // Fills the file up to the 70 bytes its header states: 54 of header and 16 of pixel data, far
    // too few for the size claimed.
    bmp.resize(70, 0x7F);
    return bmp;
}

std::vector<std::uint8_t> HugeGif()
{
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    // The largest size that 16 bits can state: 65535 squared is about 4.29 billion pixels.
    Little(gif, 65535, 2);
    Little(gif, 65535, 2);
    gif.insert(gif.end(), {0, 0, 0, 0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x4C, 0x01, 0, 0x3B});
    return gif;
}

std::vector<std::uint8_t> HugeJpeg()
{
    return {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x03,
            0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
}

class Pictures : public ::testing::Test
{
protected:
    // The process id in the folder's name keeps test programs that run at the same time apart. A
    // failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(StartUpQDE(2));
        dir = fs::temp_directory_path() / ("qkernel-pictures-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // With an error code remove_all does not throw for a file it cannot delete, so the
        // shutdown below is still reached.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        ShutDownQDE();
    }

    // A PNG of four quadrants: red top left, green top right, blue bottom left, black bottom right.
    fs::path WriteQuadrants(const std::string& name, int width, int height, double dpi = 96.0)
    {
        // The resolution given here must reach the saved PNG, because the size test reads it back
        // from the file.
        CQdeImage image(width, height, dpi);
        CQfmDrawEngine* qde = CreateQDE(&image);
        EXPECT_NE(qde, nullptr);
        // EXPECT with an if, since ASSERT needs a function that returns void.
        if (qde) {
            const double w = width / 2.0, h = height / 2.0;
            const COLORREF colors[] = {kRed, kGreen, kBlue, kBlack};
            for (int i = 0; i < 4; ++i) {
                const BrushQde brush{colors[i], 0};
                // i % 2 is the column and i / 2 the row, so the order of colors fixes the layout:
                // i = 1 (green) goes to (w, 0) and i = 2 (blue) to (0, h).
                qde->FillRect((i % 2) * w, (i / 2) * h, w, h, &brush);
            }
            DeleteQDE(qde);
        }
        const fs::path path = dir / name;
        EXPECT_TRUE(image.SavePNG(path.wstring().c_str()));
        return path;
    }

    fs::path dir;
};

TEST_F(Pictures, PicturesGiveTheirSizeAndTheResolutionTheyState)
{
    const struct
    {
        int width, height;
        double dpi;
    } pngs[] = {{40, 30, 96.0}, {7, 301, 300.0}, {1, 1, 72.0}};
    // Each round writes size.png again with another size, so a picture kept in the cache from the
    // round before would fail the checks.
    for (const auto& c : pngs) {
        const fs::path path = WriteQuadrants("size.png", c.width, c.height, c.dpi);
        const CQdePicture picture(path.wstring().c_str());
        EXPECT_EQ(picture.GetStatus(), QdePictureStatus::Loaded) << c.width;
        EXPECT_FALSE(picture.IsEmpty());
        EXPECT_EQ(picture.GetWidth(), c.width);
        EXPECT_EQ(picture.GetHeight(), c.height);
        // PNG states whole pixels per metre, so 96 per inch (3779.5) is kept as 3780 and comes
        // back as 96.012. The tolerance allows for that rounding.
        EXPECT_NEAR(picture.GetDpiX(), c.dpi, 0.05);
        EXPECT_NEAR(picture.GetDpiY(), c.dpi, 0.05);
        EXPECT_EQ(picture.GetPath(), path.wstring());
    }
    // Written by hand: a BMP of 3 by 2 pixels at 11811 pixels per metre (300 per inch), and a GIF of
    // one pixel, which states no resolution.
    std::vector<std::uint8_t> bmp = {'B', 'M'};
    // 54 bytes of header and 24 of pixels: a row of 3 pixels takes 9 bytes, padded to 12 because
    // BMP rows end on a multiple of four, and there are two rows.
    Little(bmp, 54 + 24, 4);
    Little(bmp, 0, 4);
    Little(bmp, 54, 4);
    for (std::uint32_t v : {40u, 3u, 2u})
        Little(bmp, v, 4);
    Little(bmp, 1, 2);
    Little(bmp, 24, 2);
    for (std::uint32_t v : {0u, 24u, 11811u, 11811u, 0u, 0u})
        Little(bmp, v, 4);
    bmp.resize(54 + 24, 0x80);
    WriteAll(dir / "three.bmp", bmp);
    WriteAll(dir / "one.gif", {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0,   0,
                               0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1, 0, 0x3B});
    const struct
    {
        const char* name;
        int width, height;
        // A file without a stated resolution gives 0, not a usual value such as 96, so callers
        // must check before they divide by it.
        double dpi;
    } others[] = {{"three.bmp", 3, 2, 300.0}, {"one.gif", 1, 1, 0.0}};
    for (const auto& c : others) {
        const CQdePicture picture((dir / c.name).wstring().c_str());
        EXPECT_EQ(picture.GetStatus(), QdePictureStatus::Loaded) << c.name;
        EXPECT_EQ(picture.GetWidth(), c.width) << c.name;
        EXPECT_EQ(picture.GetHeight(), c.height) << c.name;
        EXPECT_NEAR(picture.GetDpiX(), c.dpi, 0.05) << c.name;
        EXPECT_NEAR(picture.GetDpiY(), c.dpi, 0.05) << c.name;
    }
}

TEST_F(Pictures, HostileOrBrokenFilesGiveAnEmptyPictureAndSayWhy)
{
    const fs::path good = WriteQuadrants("good.png", 64, 64);
    const std::vector<std::uint8_t> bytes = ReadAll(good);
    // PNG's signature and header chunk take 33 bytes. Half of more than 100 bytes still holds
    // them, so the cut file has a readable size and lacks only later data.
    ASSERT_GT(bytes.size(), 100u);
    const fs::path cut = dir / "cut.png";
    WriteAll(cut, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    WriteAll(dir / "huge.png", HugePng());
    WriteAll(dir / "huge.bmp", HugeBmp());
    WriteAll(dir / "huge.gif", HugeGif());
    WriteAll(dir / "huge.jpg", HugeJpeg());
    WriteAll(dir / "text.png", {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    WriteAll(dir / "empty.png", {});
    // A picture of a format that is not taken: two by one pixels, named as a PNG.
    WriteAll(dir / "other.png",
             {'P', '6', ' ', '2', ' ', '1', ' ', '2', '5', '5', '\n', 255, 0, 0, 0, 0, 255});
    // Opening a pipe for reading normally waits for a writer, and none comes here. A loader that
    // opened it like a plain file would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.png");
    // Larger than the cap, made without writing its bytes.
    {
        // The inner block closes the stream, so its bytes are in the file before the file is
        // resized.
        std::ofstream big(dir / "big.png", std::ios::binary);
        big.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // One byte over the limit, behind the bytes of a sound PNG, so the length is the reason left
    // for refusing it.
    fs::resize_file(dir / "big.png", CQdePicture::kMaxFileBytes + 1);

    // Each file must give its own reason, not just fail. /dev/zero never runs out of bytes, so it
    // has to be refused by its kind and not by reading up to the limit.
    const struct
    {
        fs::path path;
        QdePictureStatus status;
    } cases[] = {
        {dir / "missing.png", QdePictureStatus::NoFile},
        {dir / "folder.png", QdePictureStatus::NotRegularFile},
        {"/dev/zero", QdePictureStatus::NotRegularFile},
        {dir / "fifo.png", QdePictureStatus::NotRegularFile},
        {dir / "big.png", QdePictureStatus::FileTooLarge},
        {dir / "huge.png", QdePictureStatus::TooManyPixels},
        {dir / "huge.bmp", QdePictureStatus::TooManyPixels},
        {dir / "huge.gif", QdePictureStatus::TooManyPixels},
        {dir / "huge.jpg", QdePictureStatus::TooManyPixels},
        {cut, QdePictureStatus::Damaged},
        {dir / "text.png", QdePictureStatus::Damaged},
        {dir / "empty.png", QdePictureStatus::Damaged},
        {dir / "other.png", QdePictureStatus::Damaged},
    };
    for (const auto& c : cases) {
        const CQdePicture picture(c.path.wstring().c_str());
        EXPECT_EQ(picture.GetStatus(), c.status) << c.path;
        EXPECT_TRUE(picture.IsEmpty()) << c.path;
        // A refused picture has no size at all, even where its header claimed 100000 by 100000.
        EXPECT_EQ(picture.GetWidth(), 0) << c.path;
        EXPECT_EQ(picture.GetHeight(), 0) << c.path;
    }
    // An empty path and a null one both count as a missing file, so callers need not test for them
    // first.
    EXPECT_EQ(CQdePicture(L"").GetStatus(), QdePictureStatus::NoFile);
    EXPECT_EQ(CQdePicture(nullptr).GetStatus(), QdePictureStatus::NoFile);
    EXPECT_TRUE(CQdePicture().IsEmpty());
    // The good file beside them still reads.
    EXPECT_EQ(CQdePicture(good.wstring().c_str()).GetWidth(), 64);
}

TEST_F(Pictures, TheCacheSharesAFileUntilItChanges)
{
    const fs::path path = WriteQuadrants("kept.png", 40, 30);
    const CQdePicture first(path.wstring().c_str());
    const CQdePicture second(path.wstring().c_str());
    // Two null pointers would also compare equal, so this check gives the next one its meaning:
    // one address, one shared set of pixels.
    ASSERT_NE(first.GetImpl(), nullptr);
    EXPECT_EQ(first.GetImpl(), second.GetImpl());

    // The file is written anew (its time set apart, as a fast rewrite may keep the old time).
    const fs::file_time_type before = fs::last_write_time(path);
    WriteQuadrants("kept.png", 20, 10);
    fs::last_write_time(path, before + std::chrono::seconds(5));
    const CQdePicture changed(path.wstring().c_str());
    EXPECT_EQ(changed.GetWidth(), 20);
    EXPECT_EQ(changed.GetHeight(), 10);
    // Pictures handed out keep their pixels, also past the cache's clearing.
    CQdePicture::ClearCache();
    // first still shows the 40 pixels of the old file, although both the file and the cache have
    // moved on.
    EXPECT_EQ(first.GetWidth(), 40);
    EXPECT_EQ(CQdePicture(path.wstring().c_str()).GetWidth(), 20);

    // Once the file is gone, so is its picture.
    fs::remove(path);
    // The line before has put the picture back in the cache, so an answer given without looking at
    // the file would still be 20 wide.
    EXPECT_EQ(CQdePicture(path.wstring().c_str()).GetStatus(), QdePictureStatus::NoFile);
}

TEST_F(Pictures, LayoutThreadsShareTheCacheWhileItIsCleared)
{
    std::vector<fs::path> paths;
    for (int i = 1; i <= 4; ++i)
        paths.push_back(WriteQuadrants("t" + std::to_string(i) + ".png", 10 * i, 5 * i));
    // Eight threads may add to it at once, hence atomic; the total is checked on the main thread.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                // Neighbouring threads load different files and each thread moves on every round.
                // Thread 5 in round 2 takes index 7 % 4 = 3, which is t4.png, 40 by 20 pixels;
                // side is then 4.
                const size_t i = static_cast<size_t>(t + round) % paths.size();
                const CQdePicture picture(paths[i].wstring().c_str());
                const int side = static_cast<int>(i) + 1;
                if (picture.GetWidth() != 10 * side || picture.GetHeight() != 5 * side)
                    ++wrong;
                // Thread 0 alone clears the cache, in rounds 0, 5 and so on up to 45, ten times
                // while the others load.
                if (t == 0 && round % 5 == 0)
                    CQdePicture::ClearCache();
            }
        });
    // The threads use paths and wrong by reference, so they must end before the count is read and
    // these locals go.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(Pictures, TheRecordingEngineKeepsTheCallAndItsRectangle)
{
    const fs::path path = WriteQuadrants("rec.png", 40, 30);
    const CQdePicture picture(path.wstring().c_str());
    CQdeRecordingEngine qde;
    qde.DrawPicture(picture, 1.5, 2, 30, 40);
    // An empty picture is recorded too, with size 0 by 0 and no path, so a dump shows that the
    // call was made.
    qde.DrawPicture(CQdePicture(), 0, 0, 5, 5);
    ASSERT_EQ(qde.GetRecords().size(), 2u);
    // The numbers are the target rectangle followed by the picture's own size in pixels, 40 by 30.
    EXPECT_EQ(qde.GetRecords()[0], (QdeRecord{"DrawPicture", {1.5, 2, 30, 40, 40, 30}, path.wstring()}));
    EXPECT_EQ(qde.GetRecords()[1], (QdeRecord{"DrawPicture", {0, 0, 5, 5, 0, 0}, L""}));
    EXPECT_EQ(CQdeRecordingEngine::DumpRecord(qde.GetRecords()[1]), L"DrawPicture(0, 0, 5, 5, 0, 0)");
}

// Near a colour, with room for filtering at the quadrants' edges.
::testing::AssertionResult Near(const CQdeImage& img, int x, int y, COLORREF expected)
{
    // GetPixel gives red in the higher byte while COLORREF keeps it in the lowest, so the two are
    // compared channel by channel. The test colours differ by 255 in at least one channel, so with
    // a tolerance of 40 a pixel can match only one of them.
    const DWORD got = img.GetPixel(x, y);
    const int r = (got >> 16) & 0xFF, g = (got >> 8) & 0xFF, b = got & 0xFF;
    if (std::abs(r - GetRValue(expected)) > 40 || std::abs(g - GetGValue(expected)) > 40 ||
        std::abs(b - GetBValue(expected)) > 40)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << got;
    return ::testing::AssertionSuccess();
}

TEST_F(Pictures, TheImageEngineDrawsThePixelsIntoTheRectangleScaledAndTurned)
{
    // The picture goes to (10, 10, 40, 40) in the engine's coordinates; the quadrant centres are at
    // (20, 20), (40, 20), (20, 40) and (40, 40) there. Turned by 90 degrees about the origin and moved
    // right by 100, a point (x, y) lands on (100 - y, x).
    const struct
    {
        int pixels; // of the picture's side
        double degrees;
        struct
        {
            int x, y;
        } red, green, blue, black;
    } cases[] = {
        {20, 0, {20, 20}, {40, 20}, {20, 40}, {40, 40}},
        {400, 0, {20, 20}, {40, 20}, {20, 40}, {40, 40}}, // made smaller first
        {4, 0, {20, 20}, {40, 20}, {20, 40}, {40, 40}},   // made larger
        {20, 90, {80, 20}, {80, 40}, {60, 20}, {60, 40}},
        {400, 90, {80, 20}, {80, 40}, {60, 20}, {60, 40}},
    };
    for (const auto& c : cases) {
        const fs::path path = WriteQuadrants("q" + std::to_string(c.pixels) + ".png", c.pixels, c.pixels);
        const CQdePicture picture(path.wstring().c_str());
        ASSERT_FALSE(picture.IsEmpty());
        CQdeImage image(100, 100);
        CQfmDrawEngine* qde = CreateQDE(&image);
        ASSERT_NE(qde, nullptr);
        if (c.degrees != 0) {
            // The rotation is set last and so acts on a point first. Red's centre (20, 20) turns
            // to (-20, 20) and then moves to (80, 20).
            qde->Translate(100, 0);
            qde->Rotate(c.degrees);
        }
        qde->DrawPicture(picture, 10, 10, 40, 40);
        DeleteQDE(qde);
        const std::string what = std::to_string(c.pixels) + " at " + std::to_string(c.degrees);
        EXPECT_TRUE(Near(image, c.red.x, c.red.y, kRed)) << what;
        EXPECT_TRUE(Near(image, c.green.x, c.green.y, kGreen)) << what;
        EXPECT_TRUE(Near(image, c.blue.x, c.blue.y, kBlue)) << what;
        EXPECT_TRUE(Near(image, c.black.x, c.black.y, kBlack)) << what;
        // Nothing outside the rectangle.
        const int outsideX = c.degrees != 0 ? 45 : 5;
        EXPECT_TRUE(Near(image, outsideX, 30, kWhite)) << what;
        EXPECT_TRUE(Near(image, 30, 55, kWhite)) << what;
    }
}

TEST_F(Pictures, EmptyPicturesAndBadRectanglesDrawNothing)
{
    const fs::path path = WriteQuadrants("bad.png", 20, 20);
    const CQdePicture picture(path.wstring().c_str());
    // An empty picture, then a zero and a negative width, a value that is no number, an infinite
    // height, and a finite rectangle far beyond the 60 by 60 image.
    const struct
    {
        bool empty;
        double x, y, w, h;
    } cases[] = {
        {true, 10, 10, 40, 40},   {false, 10, 10, 0, 40},        {false, 10, 10, -40, 40},
        {false, NAN, 10, 40, 40}, {false, 10, 10, 40, INFINITY}, {false, 1e9, 0, 1e9, 1e9},
    };
    for (const auto& c : cases) {
        CQdeImage image(60, 60);
        CQfmDrawEngine* qde = CreateQDE(&image);
        ASSERT_NE(qde, nullptr);
        qde->DrawPicture(c.empty ? CQdePicture() : picture, c.x, c.y, c.w, c.h);
        DeleteQDE(qde);
        int marked = 0;
        // Counts the pixels that are no longer opaque white, the state of a fresh image, so even
        // one stray pixel fails.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                marked += image.GetPixel(x, y) != 0xFFFFFFFFu;
        EXPECT_EQ(marked, 0) << c.x << " " << c.w;
    }
}

TEST_F(Pictures, APdfFileKeepsEveryPixelOfAPictureAndShowsItTurned)
{
    const fs::path path = WriteQuadrants("print.png", 120, 80);
    const CQdePicture picture(path.wstring().c_str());
    const fs::path file = dir / "print.pdf";
    HDC printer = CreateDC(nullptr, L"PDF", file.wstring().c_str(), nullptr);
    ASSERT_NE(printer, nullptr);
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = L"picture";
    ASSERT_GT(StartDoc(printer, &info), 0);
    ASSERT_GT(StartPage(printer), 0);
    CQfmDrawEngine* qde = CreateQDE(printer);
    ASSERT_NE(qde, nullptr);
    // Drawn at 600 by 400 and turned, the picture covers x from 600 to 1000 and y from 200 to 800
    // on the page.
    qde->Translate(1000, 200);
    qde->Rotate(90);
    // Small on the page: the file still holds all 120 by 80 pixels.
    qde->DrawPicture(picture, 0, 0, 600, 400);
    // The steps close in the reverse order of opening: engine, page, document, device. The tools
    // below read the file only after that.
    DeleteQDE(qde);
    EndPage(printer);
    EndDoc(printer);
    DeleteDC(printer);
    const std::string list = RunTool("pdfimages -list '" + file.string() + "'");
    // The spaces around the numbers are part of the search, so a width such as 1120 would not
    // match.
    EXPECT_NE(list.find(" 120    80 "), std::string::npos) << list;

    // Rendered, as PNG and as JPEG, the page shows the picture turned: its red quadrant (top left) is
    // now top right, green (top right) under it and blue (bottom left) left of it.
    for (const char* format : {"png", "jpeg"}) {
        SCOPED_TRACE(format);
        const std::string prefix = (dir / "page").string();
        // With -singlefile the tool adds only the extension to the prefix and no page number, so
        // the name to load is known.
        RunTool("pdftoppm -r 72 -" + std::string(format) + " -singlefile '" + file.string() + "' '" +
                   prefix + "'");
        const CQdePicture page(fs::path(prefix + (format[0] == 'p' ? ".png" : ".jpg")).wstring().c_str());
        ASSERT_FALSE(page.IsEmpty());
        // The page is drawn at its own size onto an image, because Near reads pixels from a
        // CQdeImage.
        CQdeImage shown(page.GetWidth(), page.GetHeight());
        CQfmDrawEngine* copy = CreateQDE(&shown);
        ASSERT_NE(copy, nullptr);
        copy->DrawPicture(page, 0, 0, page.GetWidth(), page.GetHeight());
        DeleteQDE(copy);
        // Sums of the positions and a count for one colour; x / n and y / n then give the middle
        // of its quadrant.
        struct Centre
        {
            double x = 0, y = 0;
            long n = 0;
        } red, green, blue;
        for (int y = 0; y < shown.GetHeight(); ++y)
            for (int x = 0; x < shown.GetWidth(); ++x) {
                // Black is left out: three quadrants are enough to tell a turn from a mirror
                // image.
                Centre* c = Near(shown, x, y, kRed)     ? &red
                            : Near(shown, x, y, kGreen) ? &green
                            : Near(shown, x, y, kBlue)  ? &blue
                                                        : nullptr;
                if (c) {
                    c->x += x;
                    c->y += y;
                    ++c->n;
                }
            }
        // These stop the test before a count of zero is used as a divisor below.
        ASSERT_GT(red.n, 0);
        ASSERT_GT(green.n, 0);
        ASSERT_GT(blue.n, 0);
        // The quadrants have equal areas, but pixels blended at their edges match no colour, so
        // the counts may differ by a fifth.
        EXPECT_NEAR(red.n, green.n, red.n / 5.0);
        // On the page the centres are red (900, 350), green (900, 650) and blue (700, 350). Red
        // and green share x, red and blue share y, and y grows downwards.
        EXPECT_NEAR(red.x / red.n, green.x / green.n, 2.0);
        EXPECT_GT(green.y / green.n, red.y / red.n + 2.0);
        EXPECT_NEAR(red.y / red.n, blue.y / blue.n, 2.0);
        EXPECT_LT(blue.x / blue.n, red.x / red.n - 2.0);
    }
}

} // namespace
