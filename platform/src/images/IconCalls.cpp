// Icons: made from bitmaps or resource bytes, copied, destroyed and drawn.

#include "IconObject.h"
#include "ImageConvert.h"

#include <platform/gdidraw.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/images.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>

#include <cstdlib>

using namespace platform::images;

// Builds one ARGB32 picture out of the two bitmaps and hands a new IconObject to RegisterIcon. The
// bitmaps are only read, so the caller still owns them. With a colour bitmap, the mask matters
// only if that bitmap has no alpha of its own; without one, the mask bitmap must supply both shape
// and picture.
HICON CreateIconIndirect(PICONINFO info)
{
    if (!info || (!info->hbmColor && !info->hbmMask)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    QImage mask = info->hbmMask ? ImageOfBitmap(info->hbmMask) : QImage();
    QImage picture;
    if (info->hbmColor) {
        bool hasAlpha = false;
        picture = ImageOfBitmap(info->hbmColor, &hasAlpha);
        if (picture.isNull()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        // ImageOfBitmap has made a picture without alpha fully opaque, so the mask has to cut out
        // the transparent parts: a white mask pixel (gray 255, at least 128) clears the pixel to
        // 0. Where the bitmap brings its own alpha, the mask is left aside. Pixels beyond a
        // smaller mask stay opaque.
        if (!hasAlpha && !mask.isNull()) {
            for (int y = 0; y < picture.height() && y < mask.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
                auto* bits = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
                for (int x = 0; x < picture.width() && x < mask.width(); ++x) {
                    if (qGray(bits[x]) >= 128)
                        row[x] = 0;
                }
            }
        }
    } else {
        // A monochrome icon: the mask bitmap holds the AND mask above the XOR image.
        if (mask.isNull() || mask.height() < 2) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        // A 32 by 64 mask gives a 32 by 32 icon: for row 5 the AND bit is read from row 5 and the
        // XOR bit from row 37.
        int height = mask.height() / 2;
        picture = QImage(mask.width(), height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                bool transparent = qGray(mask.pixel(x, y)) >= 128;
                bool white = qGray(mask.pixel(x, y + height)) >= 128;
                // The AND bit wins: a pixel white in both halves becomes transparent, not
                // inverted, since an ARGB picture cannot express inverting the screen.
                picture.setPixel(x, y, transparent ? 0u : (white ? 0xFFFFFFFFu : 0xFF000000u));
            }
        }
    }
    auto* icon = new IconObject;
    icon->image = picture;
    icon->cursor = !info->fIcon;
    icon->hotSpot = QPoint(static_cast<int>(info->xHotspot), static_cast<int>(info->yHotspot));
    // Icons take their centre as hot spot whatever the caller passed; a 32 by 32 icon gets (16,
    // 16). Only cursors keep the given one.
    if (info->fIcon)
        icon->hotSpot = QPoint(picture.width() / 2, picture.height() / 2);
    return RegisterIcon(icon);
}

// Each call makes two new bitmaps from the stored picture, so the caller must delete both;
// changing them does not touch the icon. The mask is derived from the alpha and not kept from
// creation.
BOOL GetIconInfo(HICON handle, PICONINFO info)
{
    IconObject* icon = LookupIcon(handle);
    if (!icon || !info) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    info->fIcon = icon->cursor ? FALSE : TRUE;
    info->xHotspot = static_cast<DWORD>(icon->hotSpot.x());
    info->yHotspot = static_cast<DWORD>(icon->hotSpot.y());
    info->hbmColor = BitmapOfImage(icon->image);
    info->hbmMask = MaskOfImage(icon->image);
    return info->hbmColor && info->hbmMask;
}

// The new object shares its pixels with the old one until either is written to, as QImage copies
// on write. The handle is a separate one with its own lifetime.
HICON CopyIcon(HICON handle)
{
    IconObject* icon = LookupIcon(handle);
    if (!icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto* copy = new IconObject(*icon);
    // A copy of a shared icon belongs to the caller, and with the flag still set DestroyIcon would
    // not free it.
    copy->shared = false;
    return RegisterIcon(copy);
}

BOOL DestroyIcon(HICON handle)
{
    IconObject* icon = LookupIcon(handle);
    if (!icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Shared icons stay; destroying one is not an error.
    return icon->shared ? TRUE : (ForgetIcon(handle) ? TRUE : FALSE);
}

// Decodes the bytes, settles the size and registers the result. A zero cx or cy means the system
// size with LR_DEFAULTSIZE and the picture's own size without it.
HICON CreateIconFromResourceEx(BYTE* bits, DWORD size, BOOL isIcon, DWORD version, int cx, int cy, UINT flags)
{
    QImage image;
    QPoint hotSpot;
    if (!bits || !DecodeIconImage(bits, size, !isIcon, image, hotSpot)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (flags & LR_DEFAULTSIZE) {
        if (cx == 0)
            cx = GetSystemMetrics(isIcon ? SM_CXICON : SM_CXCURSOR);
        if (cy == 0)
            cy = GetSystemMetrics(isIcon ? SM_CYICON : SM_CYCURSOR);
    }
    if ((cx > 0 && cx != image.width()) || (cy > 0 && cy != image.height())) {
        // A side that was not asked for keeps its decoded length, so the proportions may change.
        int w = cx > 0 ? cx : image.width(), h = cy > 0 ? cy : image.height();
        // The hot spot moves with the picture and must be computed before image is replaced,
        // because it divides by the old size: x = 8 in a 32 wide cursor scaled to 48 becomes 8 *
        // 48 / 32 = 12.
        hotSpot = QPoint(hotSpot.x() * w / image.width(), hotSpot.y() * h / image.height());
        image = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    auto* icon = new IconObject;
    icon->image = image;
    icon->cursor = !isIcon;
    icon->hotSpot = isIcon ? QPoint(image.width() / 2, image.height() / 2) : hotSpot;
    return RegisterIcon(icon);
}

// Scores each directory entry against the wanted size and returns the id of the best, or 0 for a
// null or empty directory. No length is passed in, so the caller must supply as many bytes as the
// entry count implies.
int LookupIconIdFromDirectoryEx(BYTE* directory, BOOL isIcon, int cx, int cy, UINT flags)
{
    if (!directory)
        return 0;
    auto word = [&](size_t at) { return static_cast<int>(directory[at] | (directory[at + 1] << 8)); };
    int count = word(4);
    if (cx == 0)
        cx = GetSystemMetrics(isIcon ? SM_CXICON : SM_CXCURSOR);
    if (cy == 0)
        cy = GetSystemMetrics(isIcon ? SM_CYICON : SM_CYCURSOR);
    int best = 0;
    long bestScore = -1;
    for (int i = 0; i < count; ++i) {
        // The header takes 6 bytes and each entry 14, so entry 2 starts at byte 34.
        size_t entry = 6 + static_cast<size_t>(i) * 14;
        int width, height, bits, id;
        if (isIcon) {
            // One byte cannot hold 256, so the format stores that size as 0.
            width = directory[entry] ? directory[entry] : 256;
            height = directory[entry + 1] ? directory[entry + 1] : 256;
            bits = word(entry + 6);
        } else {
            width = word(entry);
            // Cursor entries give sizes as words, and their height counts the picture and its mask
            // together: 64 stands for a cursor 32 high.
            height = word(entry + 2) / 2;
            bits = word(entry + 6);
        }
        id = word(entry + 12);
        // Nearest size first (larger ones before smaller at equal distance), then the deepest colours.
        long distance = std::labs(width - cx) + std::labs(height - cy);
        // Colour depth is capped at 32 and size is weighted by 64, so depth only decides between
        // entries of equal size rank. Wanting 32 by 32, entries of 40 and 24 are both 16 away and
        // give 99969 and 99968 before the weighting, so the 40 wins even with fewer colours.
        long score = (100000 - distance * 2 + (width >= cx ? 1 : 0)) * 64 + std::min(bits, 32);
        // On a tie the earlier entry stays.
        if (score > bestScore) {
            bestScore = score;
            best = id;
        }
    }
    return best;
}

// Settles the size, fills the background if a brush is given, then reduces the picture to the
// requested parts and lets DrawImage scale and blend it.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int cx, int cy, UINT step, HBRUSH flickerFreeBrush,
                UINT flags)
{
    IconObject* icon = LookupIcon(handle);
    if (!icon || !hdc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (cx == 0)
        cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(icon->cursor ? SM_CXCURSOR : SM_CXICON)
                                      : icon->image.width();
    if (cy == 0)
        cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(icon->cursor ? SM_CYCURSOR : SM_CYICON)
                                      : icon->image.height();
    // This comes after cx and cy are settled, so that the brush covers the area actually drawn.
    if (flickerFreeBrush) {
        RECT area{x, y, x + cx, y + cy};
        FillRect(hdc, &area, flickerFreeBrush);
    }
    UINT parts = flags & DI_NORMAL;
    // Flags naming neither the mask nor the image would draw nothing, so they count as both.
    if (parts == 0)
        parts = DI_NORMAL;
    // Taking a QImage by value is cheap, and the first scanLine call below detaches it, so the
    // edits do not reach the icon's own picture.
    QImage picture = icon->image;
    if (parts == DI_MASK) {
        // The mask alone: black where the icon covers, nothing elsewhere.
        for (int row = 0; row < picture.height(); ++row) {
            auto* p = reinterpret_cast<QRgb*>(picture.scanLine(row));
            for (int col = 0; col < picture.width(); ++col)
                p[col] = qAlpha(p[col]) >= 128 ? 0xFF000000u : 0u;
        }
    } else if (parts == DI_IMAGE) {
        // The picture alone, without its transparency.
        for (int row = 0; row < picture.height(); ++row) {
            auto* p = reinterpret_cast<QRgb*>(picture.scanLine(row));
            for (int col = 0; col < picture.width(); ++col)
                p[col] |= 0xFF000000u;
        }
    }
    return DrawImage(hdc, x, y, cx, cy, picture) ? TRUE : FALSE;
}

// Zero sizes together with DI_DEFAULTSIZE make DrawIconEx use the system icon or cursor size, not
// the picture's.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
