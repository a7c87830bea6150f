// LoadBitmap, LoadIcon and LoadImage: pictures from a module's resources or from files. Module cursors
// are handed to the window layer, which owns cursors.

#include "IconObject.h"
#include "ImageConvert.h"
#include "StandardIcons.h"

#include "../window/Cursors.h"

#include <platform/images.h>
#include <platform/input.h>
#include <platform/resources.h>
#include <platform/sysmetrics.h>
#include <platform/system.h>
#include <platform/textcodec.h>

#include <QFile>

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

using namespace platform::images;

namespace {

// Loads bitmaps, icons and cursors from module resources or from files, with LoadImage as the
// central entry. Bitmaps take their own path; for icons and cursors the best image of a group is
// chosen by size and built as an icon, and a cursor is then converted from that icon. Shared icons
// and cursors from modules are kept in a map under a mutex and returned again for the same key. A
// static initialiser registers a loader with the window layer, whose requests for module cursors
// come back through LoadImage.
bool ReadResource(HINSTANCE instance, LPCWSTR name, LPCWSTR type, const BYTE*& data, DWORD& size)
{
    HRSRC found = FindResource(instance, name, type);
    if (!found)
        return false;
    // The pointer leads into the module's resource data, so callers do not free it.
    data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    size = SizeofResource(instance, found);
    return data != nullptr;
}

bool ReadFileBytes(LPCWSTR path, std::vector<BYTE>& bytes)
{
    std::wstring slashes(path);
    for (wchar_t& c : slashes) {
        if (c == L'\\')
            c = L'/';
    }
    QFile file(QString::fromStdString(platform::Utf8FromWide(slashes)));
    if (!file.open(QIODevice::ReadOnly)) {
        // Any failure to open the file is reported as not found.
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    QByteArray all = file.readAll();
    bytes.assign(all.begin(), all.end());
    return true;
}

WORD Word(const BYTE* p)
{
    // Resource and file data is little-endian and may be unaligned, so it is put together byte by
    // byte: 34 12 reads as 0x1234.
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD DWord(const BYTE* p)
{
    return Word(p) | (static_cast<DWORD>(Word(p + 2)) << 16);
}

int DefaultSize(bool icon, bool horizontal)
{
    return GetSystemMetrics(icon ? (horizontal ? SM_CXICON : SM_CYICON)
                                 : (horizontal ? SM_CXCURSOR : SM_CYCURSOR));
}

// An icon or cursor of a module: the group's best image. The image keeps its own size unless cx, cy ask.
HICON IconFromModule(HINSTANCE instance, LPCWSTR name, bool icon, int cx, int cy, UINT flags)
{
    const BYTE* group = nullptr;
    DWORD groupSize = 0;
    if (!ReadResource(instance, name, icon ? RT_GROUP_ICON : RT_GROUP_CURSOR, group, groupSize) ||
        groupSize < 6)
        return nullptr;
    // The wanted size steers the choice of image and falls back to the system's size. cx and cy
    // themselves go on unchanged to the creating call, where 0 leaves the image at its own size.
    int wantX = cx ? cx : DefaultSize(icon, true), wantY = cy ? cy : DefaultSize(icon, false);
    int id = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group), icon, wantX, wantY, flags);
    const BYTE* bits = nullptr;
    DWORD size = 0;
    if (!id || !ReadResource(instance, MAKEINTRESOURCE(id), icon ? RT_ICON : RT_CURSOR, bits, size))
        return nullptr;
    return CreateIconFromResourceEx(const_cast<BYTE*>(bits), size, icon, 0x00030000, cx, cy,
                                    flags & LR_DEFAULTSIZE);
}

// An .ico or .cur file: the image that best fits, as resource bytes (cursors with their hot spot).
HICON IconFromFile(LPCWSTR path, bool icon, int cx, int cy, UINT flags)
{
    std::vector<BYTE> file;
    if (!ReadFileBytes(path, file))
        return nullptr;
    // The six byte header holds a zero word, the type (1 for icons, 2 for cursors) and the number
    // of entries. A cursor file is thus refused when an icon is wanted, and the other way round.
    if (file.size() < 6 || Word(&file[0]) != 0 || Word(&file[2]) != (icon ? 1 : 2)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    int count = Word(&file[4]);
    // The whole directory must be present before entries are indexed: two entries need 6 + 2 * 16
    // = 38 bytes.
    if (count == 0 || file.size() < 6 + static_cast<size_t>(count) * 16) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The group directory that LookupIconIdFromDirectoryEx reads, with entry numbers as ids.
    std::vector<BYTE> group(6 + static_cast<size_t>(count) * 14, 0);
    group[4] = static_cast<BYTE>(count);
    group[5] = static_cast<BYTE>(count >> 8);
    for (int i = 0; i < count; ++i) {
        const BYTE* e = &file[6 + i * 16];
        BYTE* g = &group[6 + i * 14];
        if (icon) {
            // The first eight bytes of an icon entry have the same layout in a file and in a group
            // resource.
            std::copy(e, e + 8, g);
        } else {
            // A stored 0 means 256. Cursor groups hold 16 bit sizes, with the height doubled to
            // count colour rows and mask rows: 32 by 32 is written as 32 and 64. The file's hot
            // spot, in bytes 4 to 7, is not copied, as a group entry keeps other fields there.
            int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
            g[0] = static_cast<BYTE>(w);
            g[1] = static_cast<BYTE>(w >> 8);
            g[2] = static_cast<BYTE>(h * 2);
            g[3] = static_cast<BYTE>((h * 2) >> 8);
        }
        // Ids start at 1 because 0 is the answer for no match; the entry index is recovered below
        // by subtracting 1.
        g[12] = static_cast<BYTE>(i + 1);
        g[13] = static_cast<BYTE>((i + 1) >> 8);
    }
    int wantX = cx ? cx : DefaultSize(icon, true), wantY = cy ? cy : DefaultSize(icon, false);
    int chosen = LookupIconIdFromDirectoryEx(group.data(), icon, wantX, wantY, flags) - 1;
    if (chosen < 0)
        return nullptr;
    const BYTE* e = &file[6 + chosen * 16];
    DWORD size = DWord(e + 8), offset = DWord(e + 12);
    // The sum is made in 64 bits. In 32 bits an offset of 0xFFFFFFF0 plus a size of 0x20 would
    // wrap to 0x10 and pass the test.
    if (static_cast<unsigned long long>(offset) + size > file.size()) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::vector<BYTE> bits;
    if (!icon) {
        // A cursor resource begins with its hot spot, which a .cur file keeps in the directory
        // entry instead, so those four bytes go in front of the image.
        bits.insert(bits.end(), e + 4, e + 8); // the hot spot
    }
    bits.insert(bits.end(), file.begin() + offset, file.begin() + offset + size);
    return CreateIconFromResourceEx(bits.data(), static_cast<DWORD>(bits.size()), icon, 0x00030000, cx, cy,
                                    flags & LR_DEFAULTSIZE);
}

HCURSOR CursorOf(HICON icon)
{
    IconObject* object = LookupIcon(icon);
    if (!object)
        return nullptr;
    HCURSOR cursor = platform::window::CreateCursorFromImage(object->image, object->hotSpot);
    // The icon is only a step on the way and is destroyed whether or not the cursor could be made,
    // so the caller must not use it afterwards.
    DestroyIcon(icon);
    return cursor;
}

HBITMAP BitmapFromFile(LPCWSTR path)
{
    std::vector<BYTE> file;
    if (!ReadFileBytes(path, file))
        return nullptr;
    // A BMP file has a 14 byte file header in front of the DIB, and BitmapOfDib gets the data
    // behind it. Files without the BM mark are decoded as general image files.
    if (file.size() > 14 && file[0] == 'B' && file[1] == 'M')
        return BitmapOfDib(file.data() + 14, file.size() - 14);
    QImage image = ImageOfFileBytes(file.data(), file.size());
    if (image.isNull()) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return BitmapOfImage(image);
}

// Shared icons and cursors are made once per module, name and size.
using SharedKey = std::tuple<HINSTANCE, std::wstring, UINT, int, int>;

SharedKey KeyOf(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy)
{
    // Integer names become text, so 101 is stored as #101 and both kinds of name fit one key type.
    std::wstring text =
        IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name;
    // A null instance is replaced by the main module, so both ways of naming that module find the
    // same entry.
    return {instance ? instance : GetModuleHandle(nullptr), text, type, cx, cy};
}

std::mutex& SharedLock()
{
    static std::mutex lock;
    return lock;
}

std::map<SharedKey, HANDLE>& Shared()
{
    static std::map<SharedKey, HANDLE> shared;
    return shared;
}

HCURSOR LoadModuleCursor(HINSTANCE instance, LPCWSTR name)
{
    // LR_SHARED makes repeated requests for one cursor return the same handle.
    return static_cast<HCURSOR>(LoadImage(instance, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

// The window layer asks here for cursors that are not its standard ones.
const bool g_cursorLoaderSet = [] {
    platform::window::SetCursorLoader(&LoadModuleCursor);
    return true;
}();

} // namespace

HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name)
{
    const BYTE* dib = nullptr;
    DWORD size = 0;
    if (!ReadResource(instance, name, RT_BITMAP, dib, size))
        return nullptr;
    // A bitmap resource has no file header, so its bytes go to BitmapOfDib as they are.
    HBITMAP bitmap = BitmapOfDib(dib, size);
    if (!bitmap)
        SetLastError(ERROR_INVALID_DATA);
    return bitmap;
}

HICON LoadIcon(HINSTANCE instance, LPCWSTR name)
{
    // Without a module an integer name is first tried as a standard icon; if there is none, it is
    // looked up as a resource.
    if (!instance && IS_INTRESOURCE(name)) {
        HICON standard = StandardIcon(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
        if (standard)
            return standard;
    }
    return static_cast<HICON>(LoadImage(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HANDLE LoadImage(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool fromFile = (flags & LR_LOADFROMFILE) != 0;
    if (type == IMAGE_BITMAP)
        return fromFile ? BitmapFromFile(name) : LoadBitmap(instance, name);
    if (type != IMAGE_ICON && type != IMAGE_CURSOR) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool icon = type == IMAGE_ICON;
    // Default sizes are filled in before the key is built, so a request for 0 and one for the same
    // size in numbers share one entry.
    if (flags & LR_DEFAULTSIZE) {
        if (cx == 0)
            cx = DefaultSize(icon, true);
        if (cy == 0)
            cy = DefaultSize(icon, false);
    }
    // Files are loaded anew on each call, even with LR_SHARED.
    bool shared = (flags & LR_SHARED) && !fromFile;
    SharedKey key = KeyOf(instance, name, type, cx, cy);
    if (shared) {
        std::lock_guard guard(SharedLock());
        auto it = Shared().find(key);
        if (it != Shared().end()) {
            // A shared cursor that someone destroyed all the same is made again.
            if (icon)
                return it->second;
            // Copying is the test for whether the stored cursor still exists. The copy is thrown
            // away at once, and a failed copy removes the entry so that the code below makes a new
            // cursor.
            HCURSOR probe = CopyCursor(static_cast<HCURSOR>(it->second));
            if (probe) {
                DestroyCursor(probe);
                return it->second;
            }
            Shared().erase(it);
        }
    }
    HICON made = fromFile ? IconFromFile(name, icon, cx, cy, flags)
                          : IconFromModule(instance, name, icon, cx, cy, flags);
    if (!made)
        return nullptr;
    HANDLE result = made;
    if (!icon)
        result = CursorOf(made);
    else if (shared)
        LookupIcon(made)->shared = true;
    // A failed conversion is not stored, so the next call tries again.
    if (shared && result) {
        std::lock_guard guard(SharedLock());
        Shared()[key] = result;
    }
    return result;
}
