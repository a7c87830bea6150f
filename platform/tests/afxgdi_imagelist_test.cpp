// CImageList: images added from bitmaps, masks and icons, replaced, removed and drawn through a CDC,
// checked by pixels; copies made with ImageList_Duplicate; ownership and the handle map.

#include "free_recorder.h"
#include "gdi_canvas.h"

#include "data/afxgdi/afxgdi_ids.h"

#include <afx/CBitmap.h>
#include <afx/CDC.h>
#include <afx/CImageList.h>
#include <platform/images.h>
#include <platform/sysmetrics.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test fills a list from small bitmaps spelled out as rows of letters, draws one image onto a
// fresh 4 x 4 canvas and compares the letters read back. The letter table serves both directions,
// so a picture that goes in and the picture that comes out are written alike. Pixels the image
// leaves untouched show the canvas background, which is how transparency becomes visible. The
// temporary CDC wrappers are shared state: the drawing helper drops them at the end, so a CDC
// pointer taken earlier from FromHandle must not be used after calling it.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Keyed by colour for reading pixels back; building a bitmap searches it the other way, so each
// letter must stay unique as well.
const std::map<COLORREF, char> kLegend = {{kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'},
                                          {kBlue, 'b'},  {kGreen, 'g'}, {kMagenta, 'm'}};

// A 32-bit bitmap of `width` x `height` from rows of letters in kLegend.
bool MakeBitmap(CBitmap& bitmap, const std::vector<std::string>& rows)
{
    // The first row sets the width for all of them. Rows must be non-empty and equally long,
    // because CreateBitmap reads width x height pixels from the buffer.
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    std::vector<DWORD> pixels;
    for (const std::string& row : rows) {
        for (char letter : row) {
            // A letter that is not in the legend stays white.
            COLORREF colour = kWhite;
            for (const auto& entry : kLegend) {
                if (entry.second == letter) {
                    colour = entry.first;
                }
            }
            // A COLORREF keeps red in its low byte, while a 32-bit bitmap pixel keeps blue there,
            // so the channels are swapped: RGB(255, 0, 0) is 0x0000FF as a COLORREF and is pushed
            // as 0xFF0000.
            pixels.push_back((GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
        }
    }
    return bitmap.CreateBitmap(width, height, 1, 32, pixels.data());
}

// A monochrome mask: 'x' transparent (1), anything else opaque (0). Up to 16 pixels wide.
bool MakeMask(CBitmap& mask, const std::vector<std::string>& rows)
{
    // One WORD per row, since CreateBitmap expects monochrome rows padded to 16 bits.
    std::vector<WORD> words;
    for (const std::string& row : rows) {
        WORD bits = 0;
        for (size_t x = 0; x < row.size(); ++x) {
            if (row[x] == 'x') {
                // The leftmost pixel is the top bit of the first byte in memory, which is the low
                // byte of a little-endian WORD. Pixels 0 to 7 therefore fill the low byte and 8 to
                // 15 the high one: "x......x" gives 0x80 | 0x01 = 0x81, and an 'x' at pixel 8
                // gives 0x8000.
                bits |= static_cast<WORD>(0x80 >> (x % 8)) << (x < 8 ? 0 : 8);
            }
        }
        words.push_back(bits);
    }
    return mask.CreateBitmap(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), 1, 1,
                             words.data());
}

// CreateIconIndirect copies both bitmaps, so the local CBitmaps may go at the end of the function.
// The caller owns the icon and must call DestroyIcon.
HICON MakeIcon(const std::vector<std::string>& colours, const std::vector<std::string>& mask)
{
    CBitmap colour, transparent;
    MakeBitmap(colour, colours);
    MakeMask(transparent, mask);
    ICONINFO info{TRUE, 0, 0, transparent, colour};
    return CreateIconIndirect(&info);
}

// Draws one image at the origin of a new canvas and returns the picture as letters. The size is
// fixed, so it suits only lists of 4 x 4 images.
std::vector<std::string> Drawn(CImageList& list, int index, UINT style, COLORREF background = kWhite)
{
    GdiCanvas canvas(4, 4, background);
    CDC* dc = CDC::FromHandle(canvas.dc);
    EXPECT_TRUE(list.Draw(dc, index, CPoint(0, 0), style));
    // Drops the temporary CDC while the canvas whose handle it wraps still exists.
    CDC::DeleteTempMap();
    return canvas.Picture(0, 0, 4, 4, kLegend);
}

} // namespace

TEST(AfxGdiImageList, ImagesWithAMaskBitmapDrawTransparentlyWhereTheMaskIsSet)
{
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 0, 4));
    int cx = 0, cy = 0;
    ASSERT_TRUE(list.GetIconSize(&cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 4);
    CBitmap strip, mask;
    ASSERT_TRUE(MakeBitmap(strip, {"rrrrbbbb", "rrrrbbbb", "rrrrbbbb", "rrrrbbbb"}));
    // The mask is cut like the strip: the first four columns belong to image 0 and the last four
    // to image 1. The 'x' at column 7 thus ends up as the top right corner of image 1.
    ASSERT_TRUE(MakeMask(mask, {"x......x", "........", "........", "xxxx...."}));
    EXPECT_EQ(list.Add(&strip, &mask), 0) << "the first new index";
    EXPECT_EQ(list.GetImageCount(), 2) << "a strip twice the width adds two images";

    EXPECT_EQ(Drawn(list, 0, ILD_TRANSPARENT, kGreen),
              (std::vector<std::string>{"grrr", "rrrr", "rrrr", "gggg"}));
    EXPECT_EQ(Drawn(list, 1, ILD_NORMAL, kGreen), (std::vector<std::string>{"bbbg", "bbbb", "bbbb", "bbbb"}))
        << "with no background colour ILD_NORMAL is transparent too";
    // SetBkColor returns the previous colour. From here on ILD_NORMAL fills the masked pixels with
    // black instead of leaving the green canvas.
    EXPECT_EQ(list.SetBkColor(kBlack), static_cast<COLORREF>(CLR_NONE));
    EXPECT_EQ(list.GetBkColor(), kBlack);
    EXPECT_EQ(Drawn(list, 0, ILD_NORMAL, kGreen), (std::vector<std::string>{"#rrr", "rrrr", "rrrr", "####"}));
    // ILD_MASK draws the mask itself: white where transparent, black where opaque.
    EXPECT_EQ(Drawn(list, 0, ILD_MASK, kGreen), (std::vector<std::string>{".###", "####", "####", "...."}));

    IMAGEINFO info{};
    ASSERT_TRUE(list.GetImageInfo(1, &info));
    // Images lie side by side in the list's bitmap, so image 1 of width 4 covers x from 4 up to 8.
    EXPECT_EQ(CRect(info.rcImage), CRect(4, 0, 8, 4));
    EXPECT_NE(info.hbmMask, nullptr);
    EXPECT_FALSE(list.GetImageInfo(2, &info));
}

TEST(AfxGdiImageList, AMaskColourAndIconsAddImagesThatReplaceAndRemoveByIndex)
{
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 0, 4));
    CBitmap keyed;
    ASSERT_TRUE(MakeBitmap(keyed, {"mggm", "gggg", "gggg", "mggm"}));
    // This overload builds the mask from a key colour: the magenta corners become transparent.
    EXPECT_EQ(list.Add(&keyed, kMagenta), 0);
    HICON icon = MakeIcon({"bbbb", "bbbb", "bbbb", "bbbb"}, {"xx..", "....", "....", "..xx"});
    ASSERT_NE(icon, nullptr);
    // The list takes the icon's picture but not the icon, which is used again below and destroyed
    // at the end of the test.
    EXPECT_EQ(list.Add(icon), 1);
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(Drawn(list, 0, ILD_TRANSPARENT), (std::vector<std::string>{".gg.", "gggg", "gggg", ".gg."}));
    EXPECT_EQ(Drawn(list, 1, ILD_TRANSPARENT), (std::vector<std::string>{"..bb", "bbbb", "bbbb", "bb.."}));

    // An icon made of an image draws the same: at its own size through DrawState, at the system icon
    // size (8 times as large) through DrawIcon.
    HICON extracted = list.ExtractIcon(1);
    ASSERT_NE(extracted, nullptr);
    GdiCanvas canvas(4, 4);
    CDC* dc = CDC::FromHandle(canvas.dc);
    ASSERT_TRUE(dc->DrawState(CPoint(0, 0), CSize(4, 4), extracted, DSS_NORMAL));
    EXPECT_EQ(canvas.Picture(0, 0, 4, 4, kLegend),
              (std::vector<std::string>{"..bb", "bbbb", "bbbb", "bb.."}));
    ASSERT_EQ(GetSystemMetrics(SM_CXICON), 32);
    GdiCanvas large(32, 32);
    ASSERT_TRUE(CDC::FromHandle(large.dc)->DrawIcon(CPoint(0, 0), extracted));
    // At 8 times the size, pixel (4, 4) comes from source pixel (0, 0), which is masked. (20, 4)
    // comes from (2, 0) and (4, 28) from (0, 3), both blue; (28, 28) comes from (3, 3), masked
    // again.
    EXPECT_EQ(large.At(4, 4), kWhite);
    EXPECT_EQ(large.At(20, 4), kBlue);
    EXPECT_EQ(large.At(4, 28), kBlue);
    EXPECT_EQ(large.At(28, 28), kWhite);
    DestroyIcon(extracted);

    // Replacing by bitmap and by icon; -1 appends an icon.
    CBitmap red;
    ASSERT_TRUE(MakeBitmap(red, {"rrrr", "rrrr", "rrrr", "rrrr"}));
    // Without a mask the new image is opaque everywhere, so the corners that were transparent
    // before are red now.
    ASSERT_TRUE(list.Replace(0, &red, nullptr));
    EXPECT_EQ(Drawn(list, 0, ILD_TRANSPARENT), (std::vector<std::string>{"rrrr", "rrrr", "rrrr", "rrrr"}));
    EXPECT_FALSE(list.Replace(5, &red, nullptr));
    EXPECT_EQ(list.Replace(0, icon), 0);
    EXPECT_EQ(Drawn(list, 0, ILD_TRANSPARENT), (std::vector<std::string>{"..bb", "bbbb", "bbbb", "bb.."}));
    EXPECT_EQ(list.Replace(-1, icon), 2);
    EXPECT_EQ(list.GetImageCount(), 3);

    // Removing moves the later images down.
    ASSERT_TRUE(list.Replace(1, &red, nullptr));
    ASSERT_TRUE(list.Remove(0));
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(Drawn(list, 0, ILD_TRANSPARENT), (std::vector<std::string>{"rrrr", "rrrr", "rrrr", "rrrr"}));
    EXPECT_FALSE(list.Remove(7));
    // Index -1 removes all images.
    ASSERT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.GetImageCount(), 0);
    DestroyIcon(icon);
    CDC::DeleteTempMap();
}

TEST(AfxGdiImageList, CountSizeAndPartialDrawing)
{
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 1));
    CBitmap blue;
    ASSERT_TRUE(MakeBitmap(blue, {"bbbb", "bbbb", "bbbb", "bbbb"}));
    // This becomes image 0; raising the count to 3 then adds images 1 and 2 with nothing in them.
    list.Add(&blue, nullptr);
    ASSERT_TRUE(list.SetImageCount(3));
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(Drawn(list, 2, ILD_NORMAL), (std::vector<std::string>{"....", "....", "....", "...."}))
        << "new images are empty and transparent";

    // DrawEx cuts the image to the size given.
    GdiCanvas canvas(4, 4);
    CDC* dc = CDC::FromHandle(canvas.dc);
    // Two pixels by one at (1, 1) touch only x = 1 and 2 of row 1.
    ASSERT_TRUE(list.DrawEx(dc, 0, CPoint(1, 1), CSize(2, 1), CLR_NONE, CLR_NONE, ILD_NORMAL));
    EXPECT_EQ(canvas.Picture(0, 0, 4, 4, kLegend),
              (std::vector<std::string>{"....", ".bb.", "....", "...."}));
    EXPECT_FALSE(list.Draw(dc, 3, CPoint(0, 0), ILD_NORMAL)) << "no such image";
    EXPECT_FALSE(list.Draw(nullptr, 0, CPoint(0, 0), ILD_NORMAL));

    ASSERT_TRUE(list.SetIconSize(8, 2));
    EXPECT_EQ(list.GetImageCount(), 0) << "a new size removes every image";
    int cx = 0, cy = 0;
    list.GetIconSize(&cx, &cy);
    EXPECT_EQ(cx, 8);
    EXPECT_EQ(cy, 2);
    CDC::DeleteTempMap();
}

TEST(AfxGdiImageList, CreateFromABitmapResourceCutsItAndMasksTheColour)
{
    CImageList list;
    ASSERT_TRUE(list.Create(IDB_AFXGDI_STRIP, 4, 1, kMagenta));
    // Three images of width 4, so the strip is cut without being told how many it holds.
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(Drawn(list, 1, ILD_TRANSPARENT), (std::vector<std::string>{".ggg", "gggg", "gggg", "gggg"}));
    EXPECT_EQ(Drawn(list, 2, ILD_TRANSPARENT), (std::vector<std::string>{".bbb", "bbbb", "bbbb", "bbbb"}));

    CImageList unmasked;
    // Win32 reads "#501" as the integer resource id 501. With CLR_NONE no colour is masked out, so
    // the magenta corner is drawn even with ILD_TRANSPARENT.
    ASSERT_TRUE(unmasked.Create(L"#501", 4, 1, CLR_NONE));
    EXPECT_EQ(Drawn(unmasked, 0, ILD_TRANSPARENT),
              (std::vector<std::string>{"mrrr", "rrrr", "rrrr", "rrrr"}));

    CImageList missing;
    EXPECT_FALSE(missing.Create(9999, 4, 1, kMagenta));
    EXPECT_EQ(missing.m_hImageList, nullptr);
    EXPECT_FALSE(list.Create(4, 4, ILC_COLOR32, 0, 1)) << "one list per CImageList";
}

TEST(AfxGdiImageList, ACopyHasTheSameImagesMasksAndBackgroundAndChangesOnItsOwn)
{
    CImageList original;
    ASSERT_TRUE(original.Create(4, 4, ILC_COLOR32 | ILC_MASK, 0, 2));
    CBitmap strip, mask;
    ASSERT_TRUE(MakeBitmap(strip, {"rrrrgggg", "rrrrgggg", "rrrrgggg", "rrrrgggg"}));
    ASSERT_TRUE(MakeMask(mask, {"x.......", "........", "........", ".......x"}));
    original.Add(&strip, &mask);
    // Set before the copy is made, so that the copy has a background colour to take over.
    original.SetBkColor(kBlue);

    CImageList copy;
    ASSERT_TRUE(copy.Create(&original));
    ASSERT_NE(copy.m_hImageList, original.m_hImageList);
    EXPECT_EQ(copy.GetImageCount(), 2);
    int cx = 0, cy = 0;
    copy.GetIconSize(&cx, &cy);
    EXPECT_EQ(CSize(cx, cy), CSize(4, 4));
    EXPECT_EQ(copy.GetBkColor(), kBlue);
    for (int i = 0; i < 2; ++i) {
        // The three styles cover different state: ILD_NORMAL uses the background colour,
        // ILD_TRANSPARENT ignores it, and ILD_MASK shows the mask alone.
        for (UINT style : {ILD_NORMAL, ILD_TRANSPARENT, ILD_MASK}) {
            EXPECT_EQ(Drawn(copy, i, style), Drawn(original, i, style)) << i << " style " << style;
        }
    }
    EXPECT_EQ(Drawn(copy, 0, ILD_TRANSPARENT), (std::vector<std::string>{".rrr", "rrrr", "rrrr", "rrrr"}))
        << "the mask came along";
    EXPECT_EQ(Drawn(copy, 1, ILD_NORMAL), (std::vector<std::string>{"gggg", "gggg", "gggg", "gggb"}))
        << "and the background colour";

    // Changing one leaves the other as it was.
    CBitmap black;
    ASSERT_TRUE(MakeBitmap(black, {"####", "####", "####", "####"}));
    ASSERT_TRUE(copy.Replace(0, &black, nullptr));
    EXPECT_EQ(Drawn(copy, 0, ILD_NORMAL), (std::vector<std::string>{"####", "####", "####", "####"}));
    EXPECT_EQ(Drawn(original, 0, ILD_TRANSPARENT),
              (std::vector<std::string>{".rrr", "rrrr", "rrrr", "rrrr"}));
    ASSERT_TRUE(original.Remove(1));
    EXPECT_EQ(original.GetImageCount(), 1);
    EXPECT_EQ(copy.GetImageCount(), 2);
    // Also decides the last picture below: the masked corner of image 1 shows the white canvas
    // there instead of blue.
    copy.SetBkColor(CLR_NONE);
    EXPECT_EQ(original.GetBkColor(), kBlue);
    ASSERT_TRUE(original.DeleteImageList());
    EXPECT_EQ(Drawn(copy, 1, ILD_NORMAL), (std::vector<std::string>{"gggg", "gggg", "gggg", "ggg."}))
        << "the copy outlives the original";

    EXPECT_EQ(ImageList_Duplicate(nullptr), nullptr);
    CImageList none;
    EXPECT_FALSE(none.Create(&original)) << "the original is gone";
    EXPECT_FALSE(none.Create(static_cast<CImageList*>(nullptr)));
}

TEST(AfxGdiImageList, TheHandleMapAndOwnership)
{
    // Starts from an empty temporary map, so that no wrapper left by another test can answer for
    // the new handle.
    CImageList::DeleteTempMap();
    HIMAGELIST raw = ImageList_Create(4, 4, ILC_COLOR32, 0, 1);
    ASSERT_NE(raw, nullptr);
    // The permanent lookup creates nothing; only FromHandle makes a temporary wrapper for an
    // unknown handle.
    EXPECT_EQ(CImageList::FromHandlePermanent(raw), nullptr);
    CImageList* temporary = CImageList::FromHandle(raw);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetSafeHandle(), raw);
    EXPECT_EQ(CImageList::FromHandle(raw), temporary);
    EXPECT_EQ(CImageList::FromHandlePermanent(raw), nullptr);
    EXPECT_EQ(CImageList::FromHandle(nullptr), nullptr);
    {
        FreeRecorder frees;
        CImageList::DeleteTempMap();
        // Compares the address only; the wrapper must not be dereferenced any more.
        EXPECT_TRUE(frees.Freed(temporary));
    }
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(raw, &cx, &cy)) << "the list outlives its temporary wrapper";

    {
        CImageList owner;
        // Attach makes the object the permanent wrapper and the owner of the list, so both lookups
        // return it.
        ASSERT_TRUE(owner.Attach(raw));
        EXPECT_FALSE(owner.Attach(raw));
        EXPECT_EQ(CImageList::FromHandle(raw), &owner);
        EXPECT_EQ(CImageList::FromHandlePermanent(raw), &owner);
        EXPECT_EQ(static_cast<HIMAGELIST>(owner), raw);
    }
    EXPECT_FALSE(ImageList_GetIconSize(raw, &cx, &cy)) << "the destructor destroyed the list";

    HIMAGELIST kept = nullptr;
    {
        CImageList owner;
        ASSERT_TRUE(owner.Create(2, 2, ILC_COLOR32, 0, 1));
        // Detach clears the member and the map entry and hands the list to the caller, which is
        // why it is destroyed by hand below.
        kept = owner.Detach();
        EXPECT_EQ(owner.m_hImageList, nullptr);
        EXPECT_EQ(CImageList::FromHandlePermanent(kept), nullptr);
        EXPECT_FALSE(owner.DeleteImageList());
    }
    EXPECT_TRUE(ImageList_GetIconSize(kept, &cx, &cy));
    EXPECT_EQ(cx, 2);
    ImageList_Destroy(kept);
    CImageList::DeleteTempMap();
}
