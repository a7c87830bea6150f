// The image-list calls over ImageList objects.

#include "IconObject.h"
#include "ImageConvert.h"
#include "ImageList.h"

#include <platform/gdiobjects.h>
#include <platform/imagelist.h>
#include <platform/images.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>

#include <QPainter>

#include <mutex>
#include <set>

namespace platform::images {

namespace {

// Implements the image-list calls on ImageList objects, using each object's address as its handle.
// A handle is good only while its address is in one global set: creating and duplicating add to
// it, and destroying takes the address out before the object is deleted. Calls that use a list
// resolve the handle through LookupImageList first. Pictures arrive as bitmaps or icons, become
// ARGB images and are stored in the list; drawing works on a copy of one image and passes it to
// the drawing layer. The mutex guards the set alone, so a list must not be destroyed while another
// call is using it.
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::set<ImageList*>& Lists()
{
    static std::set<ImageList*> lists;
    return lists;
}

// COLORREF keeps red in the low byte while QRgb keeps blue there, so the channels are taken apart
// and put together again. qRgb also sets alpha to 255: 0x000000FF (red) becomes 0xFFFF0000.
QRgb RgbOf(COLORREF colour)
{
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace

ImageList* LookupImageList(HIMAGELIST handle)
{
    std::lock_guard guard(Lock());
    auto* list = reinterpret_cast<ImageList*>(handle);
    // The pointer is compared with the set's members and not followed, so null or a foreign value
    // ends here with ERROR_INVALID_HANDLE.
    if (!Lists().count(list)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return list;
}

} // namespace platform::images

using namespace platform::images;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // Width and height must each lie in 1 to 32768.
    if (cx <= 0 || cy <= 0 || cx > 32768 || cy > 32768) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* list = new ImageList(cx, cy, flags, grow);
    std::lock_guard guard(Lock());
    Lists().insert(list);
    return reinterpret_cast<HIMAGELIST>(list);
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST handle)
{
    ImageList* list = LookupImageList(handle);
    if (!list)
        return nullptr;
    // The copy gets a handle of its own and needs its own ImageList_Destroy.
    ImageList* copy = list->Duplicate();
    std::lock_guard guard(Lock());
    Lists().insert(copy);
    return reinterpret_cast<HIMAGELIST>(copy);
}

BOOL ImageList_Destroy(HIMAGELIST handle)
{
    ImageList* list = LookupImageList(handle);
    if (!list)
        return FALSE;
    {
        // The address leaves the set before the delete, so a later lookup cannot return a list
        // that is being torn down. The inner scope lets go of the lock before the destructor runs.
        std::lock_guard guard(Lock());
        Lists().erase(list);
    }
    delete list;
    return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask)
{
    ImageList* list = LookupImageList(handle);
    if (!list)
        return -1;
    bool hasAlpha = false;
    QImage strip = ImageOfBitmap(image, &hasAlpha);
    if (strip.isNull())
        return -1;
    QImage maskImage = mask ? ImageOfBitmap(mask) : QImage();
    // Without a mask bitmap Cut must get nullptr, since a pointer to an empty QImage would count
    // as a mask. The result is whatever Append returns, while -1 stands for a bad handle or an
    // unreadable bitmap.
    return list->Append(list->Cut(strip, mask ? &maskImage : nullptr, hasAlpha));
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF maskColour)
{
    ImageList* list = LookupImageList(handle);
    if (!list)
        return -1;
    bool hasAlpha = false;
    QImage strip = ImageOfBitmap(image, &hasAlpha);
    if (strip.isNull())
        return -1;
    QImage mask(strip.size(), QImage::Format_ARGB32);
    // The mask starts as opaque black, meaning covered. Alpha has to be 255 here because Cut also
    // takes alpha 0 in a mask as transparent.
    mask.fill(0xFF000000u);
    // Alpha is cleared on both sides of the comparison, so only the colour counts: with RGB(255,
    // 0, 255) the key is 0x00FF00FF, and it matches a pixel of 0xFFFF00FF as well as one of
    // 0x00FF00FF.
    QRgb key = RgbOf(maskColour) & 0x00FFFFFFu;
    for (int y = 0; y < strip.height(); ++y) {
        auto* in = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            if ((in[x] & 0x00FFFFFFu) == key)
                out[x] = 0xFFFFFFFFu;
        }
    }
    return list->Append(list->Cut(strip, &mask, hasAlpha));
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon)
{
    ImageList* list = LookupImageList(handle);
    IconObject* object = LookupIcon(icon);
    if (!list || !object)
        return -1;
    QImage image = object->image;
    if (!list->Masked() && !list->KeepsAlpha()) {
        // Without a mask the list is opaque: the icon as drawn on black.
        QImage flat(image.size(), QImage::Format_ARGB32);
        flat.fill(0xFF000000u);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        // The painter must finish before flat is assigned, as QImage makes a deep copy of an image
        // that is still being painted on.
        painter.end();
        image = flat;
    }
    // Index -1 appends and returns Append's result; another index replaces that image and is
    // returned itself on success.
    if (index == -1)
        return list->Append({image});
    return list->Replace(index, image) ? index : -1;
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask)
{
    ImageList* list = LookupImageList(handle);
    if (!list)
        return FALSE;
    bool hasAlpha = false;
    QImage picture = ImageOfBitmap(image, &hasAlpha);
    if (picture.isNull())
        return FALSE;
    QImage maskImage = mask ? ImageOfBitmap(mask) : QImage();
    std::vector<QImage> images = list->Cut(picture, mask ? &maskImage : nullptr, hasAlpha);
    // Just the first piece is used: a bitmap 32 wide given to a list 16 wide is cut in two and the
    // right half is dropped.
    return !images.empty() && list->Replace(index, images.front());
}

BOOL ImageList_Remove(HIMAGELIST handle, int index)
{
    ImageList* list = LookupImageList(handle);
    return list && list->Remove(index);
}

int ImageList_GetImageCount(HIMAGELIST handle)
{
    ImageList* list = LookupImageList(handle);
    return list ? list->Count() : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST handle, UINT count)
{
    ImageList* list = LookupImageList(handle);
    // SetCount takes an int, so a count above 0x7FFFFFFF would turn negative in the cast.
    if (!list || count > 0x7FFFFFFF)
        return FALSE;
    list->SetCount(static_cast<int>(count));
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy)
{
    ImageList* list = LookupImageList(handle);
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->Width();
    *cy = list->Height();
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST handle, int cx, int cy)
{
    ImageList* list = LookupImageList(handle);
    if (!list || cx <= 0 || cy <= 0)
        return FALSE;
    list->SetSize(cx, cy);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF colour)
{
    ImageList* list = LookupImageList(handle);
    return list ? list->SetBackground(colour) : CLR_NONE;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle)
{
    ImageList* list = LookupImageList(handle);
    return list ? list->Background() : CLR_NONE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST handle, int index, IMAGEINFO* info)
{
    ImageList* list = LookupImageList(handle);
    if (!list || !info || index < 0 || index >= list->Count())
        return FALSE;
    // Both bitmaps stay the property of the list, and the caller must not delete them. rcImage
    // tells where the image lies in the strip: index 2 in a 16 by 16 list gives left 32, top 0,
    // right 48, bottom 16.
    info->hbmImage = list->StripBitmap();
    info->hbmMask = list->Masked() ? list->StripMask() : nullptr;
    info->Unused1 = info->Unused2 = 0;
    info->rcImage = {index * list->Width(), 0, (index + 1) * list->Width(), list->Height()};
    return info->hbmImage != nullptr;
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT flags)
{
    ImageList* list = LookupImageList(handle);
    if (!list || index < 0 || index >= list->Count())
        return nullptr;
    auto* icon = new IconObject;
    icon->image = list->Image(index);
    // A list image has no hot spot, so the icon gets its centre: 16, 16 for a 32 by 32 list.
    icon->hotSpot = QPoint(list->Width() / 2, list->Height() / 2);
    return RegisterIcon(icon);
}

BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC hdc, int x, int y, int dx, int dy,
                      COLORREF background, COLORREF foreground, UINT style)
{
    ImageList* list = LookupImageList(handle);
    if (!list || !hdc || index < 0 || index >= list->Count())
        return FALSE;
    QImage image = list->Image(index);
    // dx and dy crop from the top left corner and do not stretch. For an image 16 wide, dx 8 draws
    // the left half, dx 24 draws 16 columns, and 0 or less means the full width.
    int width = dx > 0 ? std::min(dx, image.width()) : image.width();
    int height = dy > 0 ? std::min(dy, image.height()) : image.height();
    if (width != image.width() || height != image.height())
        image = image.copy(0, 0, width, height);

    if (style & ILD_MASK) {
        // The mask itself: black where the image covers, white where it is transparent.
        for (int row = 0; row < image.height(); ++row) {
            // The non-const scanLine detaches this QImage from the one in the list, so the stored
            // pixels stay as they are.
            auto* p = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int col = 0; col < image.width(); ++col)
                p[col] = qAlpha(p[col]) >= 128 || !list->Masked() ? 0xFF000000u : 0xFFFFFFFFu;
        }
        // A mask drawing ends here, so background and blend colours have no effect on it.
        return DrawImage(hdc, x, y, width, height, image) ? TRUE : FALSE;
    }

    // CLR_DEFAULT stands for the list's own background, which may itself be CLR_NONE and then
    // means no fill.
    COLORREF fill = background == CLR_DEFAULT ? list->Background() : background;
    if ((style & ILD_TRANSPARENT) || !list->Masked())
        fill = CLR_NONE;
    if (fill != CLR_NONE) {
        QImage flat(image.size(), QImage::Format_ARGB32);
        // The fill is opaque, so transparent pixels show the background colour and the result
        // covers its whole rectangle.
        flat.fill(RgbOf(fill));
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    if (style & (ILD_BLEND25 | ILD_BLEND50)) {
        // CLR_DEFAULT blends with the system highlight colour, CLR_NONE turns blending off. If
        // both blend styles are set, the 50 percent one wins.
        COLORREF blendWith = foreground == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : foreground;
        if (blendWith != CLR_NONE) {
            int share = (style & ILD_BLEND50) ? 128 : 64; // of 256
            QRgb with = RgbOf(blendWith);
            for (int row = 0; row < image.height(); ++row) {
                auto* p = reinterpret_cast<QRgb*>(image.scanLine(row));
                for (int col = 0; col < image.width(); ++col) {
                    // A weighted mean in 256ths: a channel of 200 blended with 0 at share 64 gives
                    // 200 * 192 / 256 = 150. Alpha is passed on unchanged, so transparent pixels
                    // stay transparent.
                    auto mix = [&](int a, int b) { return (a * (256 - share) + b * share) / 256; };
                    p[col] = qRgba(mix(qRed(p[col]), qRed(with)), mix(qGreen(p[col]), qGreen(with)),
                                   mix(qBlue(p[col]), qBlue(with)), qAlpha(p[col]));
                }
            }
        }
    }
    return DrawImage(hdc, x, y, width, height, image) ? TRUE : FALSE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC hdc, int x, int y, UINT style)
{
    // The zeros ask for the full image, and the two CLR_DEFAULT values for the list's background
    // and the highlight colour.
    return ImageList_DrawEx(handle, index, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HIMAGELIST ImageList_LoadImage(HINSTANCE instance, LPCWSTR name, int cx, int grow, COLORREF maskColour,
                               UINT type, UINT flags)
{
    if (type != IMAGE_BITMAP) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Of the caller's flags just LR_LOADFROMFILE is passed on; the bitmap is loaded at its own
    // size.
    auto bitmap =
        static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, flags & LR_LOADFROMFILE));
    if (!bitmap)
        return nullptr;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    // Without a width the images are taken as square: a 64 by 16 strip gives four images of 16 by
    // 16.
    if (cx <= 0)
        cx = info.bmHeight;
    UINT depth = info.bmBitsPixel >= 32   ? ILC_COLOR32
                 : info.bmBitsPixel >= 24 ? ILC_COLOR24
                 : info.bmBitsPixel >= 16 ? ILC_COLOR16
                 : info.bmBitsPixel >= 8  ? ILC_COLOR8
                                          : ILC_COLOR4;
    bool masked = maskColour != CLR_NONE;
    HIMAGELIST list = ImageList_Create(cx, info.bmHeight, depth | (masked ? ILC_MASK : 0), 0, grow);
    if (list) {
        int added =
            masked ? ImageList_AddMasked(list, bitmap, maskColour) : ImageList_Add(list, bitmap, nullptr);
        // A list that could not take the strip is destroyed, so the caller gets either a filled
        // list or null.
        if (added < 0) {
            ImageList_Destroy(list);
            list = nullptr;
        }
    }
    // The list keeps its own QImages, so the bitmap is deleted on success and on failure alike.
    DeleteObject(bitmap);
    return list;
}
