// Fuzzes the image loaders with file bytes: a bitmap, an icon and a cursor loaded from a file
// (LoadImage with LR_LOADFROMFILE), an icon image from resource bytes (CreateIconFromResourceEx), a
// picture behind the picture interface (OleLoadPicture) and a bitmap of the drawing interface
// (Bitmap::FromStream). Whatever loads is measured, drawn into a small bitmap and freed. Besides
// crashes and sanitizer findings, a huge allocation (the run's memory limit) is a finding.

#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdiobjects.h>
#include <platform/gdiplus.h>
#include <platform/images.h>
#include <platform/input.h>
#include <platform/memory.h>
#include <platform/objidl.h>
#include <platform/olepicture.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Unlike assert, this check stays active when NDEBUG is defined, and its abort is what the fuzzer
// reports as a crash.
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Kept global because the exit handler that removes the file is a lambda without captures.
std::string g_path;
HDC g_dc = nullptr;

// Returns a stream over a copy of the input; the caller releases it. An empty input skips the
// copy, since a movable block of zero bytes has no memory to lock.
IStream* StreamOver(const uint8_t* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    Require(block != nullptr);
    if (size > 0)
        std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, which frees it on its last release, so nothing here
    // calls GlobalFree.
    Require(SUCCEEDED(CreateStreamOnHGlobal(block, TRUE, &stream)));
    return stream;
}

// Takes ownership of the icon. Null is the normal result for malformed input and is not a failure.
void UseIcon(HICON icon)
{
    if (icon == nullptr)
        return;
    DrawIconEx(g_dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    Require(DestroyIcon(icon));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("TMPDIR");
    // The process id keeps fuzzers running side by side from overwriting each other's file.
    g_path = std::string(folder && *folder ? folder : "/tmp") + "/quiltra-image-fuzz-" +
             std::to_string(getpid());
    std::atexit([] { std::remove(g_path.c_str()); });
    static ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Require(Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 32;
    // A negative height makes the rows run top-down.
    info.bmiHeader.biHeight = -32;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    static HBITMAP canvas = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    g_dc = CreateCompatibleDC(nullptr);
    Require(canvas != nullptr && g_dc != nullptr);
    SelectObject(g_dc, canvas);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(g_path.c_str(), "wb");
    Require(file != nullptr);
    Require(size == 0 || std::fwrite(data, 1, size, file) == size);
    // Closing flushes the buffered bytes, so LoadImage, which opens the file by name, sees the
    // whole input.
    std::fclose(file);
    const std::wstring path(g_path.begin(), g_path.end());

    if (HANDLE bitmap = LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)) {
        BITMAP bm{};
        Require(GetObject(bitmap, sizeof bm, &bm) == sizeof bm);
        // An accepted bitmap must report positive sizes, even if its file stores the rows top-down
        // with a negative height.
        Require(bm.bmWidth > 0 && bm.bmHeight > 0);
        HDC source = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(source, bitmap);
        StretchBlt(g_dc, 0, 0, 16, 16, source, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        // A bitmap still selected into a DC cannot be deleted, so the old one goes back before
        // DeleteObject is required to succeed.
        SelectObject(source, old);
        DeleteDC(source);
        Require(DeleteObject(bitmap));
    }
    UseIcon(static_cast<HICON>(LoadImage(nullptr, path.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE)));
    if (HANDLE cursor = LoadImage(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE))
        Require(DestroyCursor(static_cast<HCURSOR>(cursor)));

    // Resource bytes are the image without the file's directory.
    std::basic_string<BYTE> bytes(data, data + size);
    UseIcon(CreateIconFromResourceEx(bytes.data(), DWORD(size), TRUE, 0x00030000, 16, 16, 0));

    IStream* stream = StreamOver(data, size);
    IPicture* picture = nullptr;
    if (SUCCEEDED(OleLoadPicture(stream, LONG(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture)))) {
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        Require(SUCCEEDED(picture->get_Width(&width)) && SUCCEEDED(picture->get_Height(&height)));
        // The picture's vertical axis points up, so the source starts at its full height and runs
        // by a negative height; otherwise it would be drawn upside down.
        picture->Render(g_dc, 0, 0, 16, 16, 0, height, width, -height, nullptr);
        picture->Release();
    }
    stream->Release();

    // A fresh stream starts at position zero, whatever the picture loader read from the first.
    stream = StreamOver(data, size);
    if (Gdiplus::Bitmap* bitmap = Gdiplus::Bitmap::FromStream(stream)) {
        // FromStream can return an object even when decoding failed, so the status decides whether
        // it is usable.
        if (bitmap->GetLastStatus() == Gdiplus::Ok)
            (void)bitmap->GetWidth();
        // The bitmap may still read from its stream, so it is deleted before the stream is
        // released.
        delete bitmap;
    }
    stream->Release();
    return 0;
}
