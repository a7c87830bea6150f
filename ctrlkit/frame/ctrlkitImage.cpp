/*
 * Loads, saves, rotates and draws pictures for bitmaps, image lists and device contexts. Loading
 * goes two ways: through GDI+, which carries alpha into image lists, or through an OLE picture,
 * where a mask colour marks the transparent pixels. Saving ends in WritePicture, which picks the
 * encoder by MIME type. Whatever uses GDI+ holds a counted start, and the count and the token are
 * shared by the whole library. The loading and saving functions with an int result give 0 for
 * success and -1 for failure.
 */
#include <ctrlkit/ctrlkitImage.h>

#include "CtrlkitModule.h"

#include <afx/CComboBox.h>
#include <afx/CListBox.h>
#include <ctrlkit/CCLFileDialog.h>
#include <ctrlkit/CTRLKIT_DATA_VALUES.h>
#include <ctrlkit/ctrlkitres.h>
#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/gdiplus.h>
#include <platform/gditext.h>
#include <platform/images.h>
#include <platform/messages.h>
#include <platform/olepicture.h>
#include <platform/paint.h>
#include <platform/system.h>
#include <platform/window.h>

#include <cmath>
#include <cstring>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// Starts not yet matched by a shutdown; the token below belongs to GDI+ only while this is above
// zero.
int g_gdiplusUsers = 0;
ULONG_PTR g_gdiplusToken = 0;

// One counted start for the life of the object.
class GdiPlusUse
{
public:
    // Declare the object before any GDI+ object in the same scope: locals end in reverse order,
    // and GDI+ objects have to be gone before the last shutdown.
    GdiPlusUse() { ctrlkitStartUpGdiPlus(); }
    ~GdiPlusUse() { ctrlkitShutDownGdiPlus(); }
    // A copy would shut down twice for a single start.
    GdiPlusUse(const GdiPlusUse&) = delete;
    GdiPlusUse& operator=(const GdiPlusUse&) = delete;
};

bool FindEncoder(const wchar_t* mimeType, CLSID& clsid)
{
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return false;
    // The size is in bytes and exceeds count structures, because the strings they point to lie in
    // the same block. The buffer therefore has to outlive the search, while the CLSID is copied
    // out.
    std::vector<BYTE> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (encoders[i].MimeType && std::wcscmp(encoders[i].MimeType, mimeType) == 0) {
            clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// The text after the last '.', or the whole path when there is none.
std::wstring ExtensionOf(const std::wstring& path)
{
    const auto dot = path.rfind(L'.');
    return dot == std::wstring::npos ? path : path.substr(dot + 1);
}

// The encoder's MIME type for an extension; unknown ones are written as BMP.
const wchar_t* MimeForExtension(const std::wstring& ext)
{
    const std::wstring e = Lower(ext);
    if (e == L"gif")
        return L"image/gif";
    if (e == L"jpg" || e == L"jpeg")
        return L"image/jpeg";
    if (e == L"png")
        return L"image/png";
    return L"image/bmp";
}

bool TargetRefused(const wchar_t* path)
{
    // A path with no file yet has invalid attributes and is accepted, since saving will create it.
    const DWORD attributes = ::GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

// A picture of the bitmap with the palette selected into pDC (or the screen's); null on failure.
std::unique_ptr<Gdiplus::Bitmap> PictureOf(CBitmap* pBitmap, CDC* pDC, long dpi)
{
    // Set only when the screen DC is borrowed, which is how the release below knows whether there
    // is anything to give back.
    HDC screen = nullptr;
    HDC hdc = pDC ? pDC->GetSafeHdc() : (screen = ::GetDC(nullptr));
    HPALETTE palette = hdc ? reinterpret_cast<HPALETTE>(::GetCurrentObject(hdc, OBJ_PAL)) : nullptr;
    std::unique_ptr<Gdiplus::Bitmap> picture(
        Gdiplus::Bitmap::FromHBITMAP(static_cast<HBITMAP>(*pBitmap), palette));
    if (screen)
        ::ReleaseDC(nullptr, screen);
    // GDI+ may return an object that holds only an error, so a non-null pointer alone proves
    // nothing.
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    if (dpi > 0)
        picture->SetResolution(static_cast<Gdiplus::REAL>(dpi), static_cast<Gdiplus::REAL>(dpi));
    return picture;
}

template <class Target>
int WritePicture(Target target, const wchar_t* mimeType, CBitmap* pBitmap, CDC* pDC, long dpi)
{
    // Target is a path or an IStream pointer, both of which Save accepts. The bitmap is only read
    // and stays the caller's.
    if (!pBitmap || !pBitmap->GetSafeHandle())
        return -1;
    GdiPlusUse gdiplus;
    CLSID clsid;
    if (!FindEncoder(mimeType, clsid))
        return -1;
    std::unique_ptr<Gdiplus::Bitmap> picture = PictureOf(pBitmap, pDC, dpi);
    if (!picture)
        return -1;
    return picture->Save(target, &clsid) == Gdiplus::Ok ? 0 : -1;
}

std::unique_ptr<Gdiplus::Bitmap> ReadPicture(const wchar_t* path)
{
    // The caller has to hold a GDI+ start for as long as the picture lives. A picture without
    // width counts as a failure, so callers can size lists from it.
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromFile(path));
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok || picture->GetWidth() == 0)
        return nullptr;
    return picture;
}

CString LibraryString(UINT id)
{
    // The module state is in force only inside this function, so a dialog the caller opens
    // afterwards runs under the caller's own state.
    AFX_MANAGE_STATE(CtrlkitModuleState());
    CString text;
    text.LoadString(id);
    return text;
}

// Adds a picture as one icon so that its alpha stays.
bool AddAsIcon(CImageList* pList, Gdiplus::Bitmap& picture)
{
    HICON icon = nullptr;
    if (picture.GetHICON(&icon) != Gdiplus::Ok || !icon)
        return false;
    // The list keeps its own copy of the image, so the icon is destroyed whether or not the add
    // worked.
    const int index = pList->Add(icon);
    ::DestroyIcon(icon);
    return index >= 0;
}

// Paints hwnd and its visible children into dc, placed relative to the top window's corner.
void RenderWindow(HWND hwnd, HDC dc, POINT top)
{
    RECT window = {}, client = {};
    ::GetWindowRect(hwnd, &window);
    ::GetClientRect(hwnd, &client);
    // The client origin in screen coordinates, less the top corner, gives the place in dc: a
    // client area at (130, 90) in a window at (100, 50) is drawn at (30, 40).
    POINT origin = {0, 0};
    ::ClientToScreen(hwnd, &origin);

    POINT previous = {};
    ::OffsetViewportOrgEx(dc, origin.x - top.x, origin.y - top.y, &previous);
    // Saved so that the clipping and whatever the window procedure selects into dc are undone
    // before the frame and the children are drawn.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, 0, 0, client.right - client.left, client.bottom - client.top);
    // Called directly so that the window paints into our DC rather than its own.
    const auto proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWLP_WNDPROC));
    // The DC travels in wParam of both messages; a window shows up here only if its procedure
    // paints into that DC.
    if (proc) {
        ::CallWindowProc(proc, hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ::CallWindowProc(proc, hwnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
    ::RestoreDC(dc, saved);
    ::SetViewportOrgEx(dc, previous.x, previous.y, nullptr);

    ::OffsetViewportOrgEx(dc, window.left - top.x, window.top - top.y, &previous);
    // The frame lies outside the client area, so it is drawn in a second pass with the origin at
    // the window's corner and without the client clipping.
    RECT edges = {0, 0, window.right - window.left, window.bottom - window.top};
    const auto style = static_cast<DWORD>(::GetWindowLongPtr(hwnd, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtr(hwnd, GWL_EXSTYLE));
    if (style & WS_BORDER)
        ::FrameRect(dc, &edges, ctrlkitData.hbrWindowFrame);
    if (exStyle & WS_EX_CLIENTEDGE)
        ::DrawEdge(dc, &edges, EDGE_SUNKEN, BF_RECT);
    if (exStyle & WS_EX_WINDOWEDGE)
        ::DrawEdge(dc, &edges, EDGE_RAISED, BF_RECT);
    ::SetViewportOrgEx(dc, previous.x, previous.y, nullptr);

    // Children come after their parent and so lie over it. The top corner is passed on unchanged,
    // because dc has its first origin back and each window is placed from that same corner.
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::IsWindowVisible(child))
            RenderWindow(child, dc, top);
    }
}

// Carries the box and its add message through the single LPARAM of the font enumeration, so one
// callback serves combo boxes and list boxes.
struct FaceTarget
{
    HWND box;
    UINT addMessage;
};

int CALLBACK AddFaceName(const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM lParam)
{
    const auto* target = reinterpret_cast<const FaceTarget*>(lParam);
    ::SendMessage(target->box, target->addMessage, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
    // Zero would end the enumeration after this face.
    return 1;
}

void FillFaces(HWND box, UINT resetMessage, UINT addMessage, int charset, int pitchAndFamily, int reset)
{
    // Without a reset the faces are added to the entries already there.
    if (reset)
        ::SendMessage(box, resetMessage, 0, 0);
    LOGFONT description = {};
    description.lfCharSet = static_cast<BYTE>(charset);
    description.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // May live on the stack, as the enumeration calls back only before it returns.
    FaceTarget target = {box, addMessage};
    HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesEx(screen, &description, AddFaceName, reinterpret_cast<LPARAM>(&target), 0);
    ::ReleaseDC(nullptr, screen);
}

} // namespace

void ctrlkitStartUpGdiPlus()
{
    // Only the first user starts GDI+; later calls just raise the count, so nested uses are cheap.
    if (g_gdiplusUsers == 0) {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, nullptr);
    }
    ++g_gdiplusUsers;
}

void ctrlkitShutDownGdiPlus()
{
    // A call without a matching start is ignored, which keeps the count from going below zero.
    if (g_gdiplusUsers <= 0)
        return;
    if (--g_gdiplusUsers == 0) {
        Gdiplus::GdiplusShutdown(g_gdiplusToken);
        g_gdiplusToken = 0;
    }
}

int Bitmap2BitmapData(CBitmap* pBitmap, long& width, long& height, long& stride, DWORD& pixelFormat,
                      BYTE** ppData)
{
    // Returns 0 only for unusable arguments, with the outputs untouched. A result of 1 does not
    // prove that there are pixels: when the picture cannot be read, *ppData is null and the sizes
    // are 0. Otherwise the caller owns the array and frees it with delete[].
    if (!pBitmap || !pBitmap->GetSafeHandle() || !ppData)
        return 0;
    width = height = stride = 0;
    pixelFormat = 0;
    *ppData = nullptr;
    GdiPlusUse gdiplus;
    std::unique_ptr<Gdiplus::Bitmap> picture(
        Gdiplus::Bitmap::FromHBITMAP(static_cast<HBITMAP>(*pBitmap), nullptr));
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok)
        return 1;
    Gdiplus::Rect all(0, 0, static_cast<INT>(picture->GetWidth()), static_cast<INT>(picture->GetHeight()));
    Gdiplus::BitmapData data = {};
    // Asking for the picture's own pixel format avoids a conversion.
    if (picture->LockBits(&all, Gdiplus::ImageLockModeRead, picture->GetPixelFormat(), &data) != Gdiplus::Ok)
        return 1;
    width = static_cast<long>(data.Width);
    height = static_cast<long>(data.Height);
    // GDI+ gives a negative stride for rows stored bottom-up. The copy is top row first either
    // way: with stride -400, row steps back 400 bytes each time while the rows land at 0, 400, 800
    // and so on.
    stride = std::labs(static_cast<long>(data.Stride));
    pixelFormat = static_cast<DWORD>(data.PixelFormat);
    *ppData = new BYTE[static_cast<size_t>(height) * static_cast<size_t>(stride)];
    const BYTE* row = static_cast<const BYTE*>(data.Scan0);
    for (long y = 0; y < height; ++y, row += data.Stride)
        std::memcpy(*ppData + static_cast<size_t>(y) * static_cast<size_t>(stride), row,
                    static_cast<size_t>(stride));
    picture->UnlockBits(&data);
    return 1;
}

int LoadImageW(const wchar_t* path, CBitmap* pBitmap)
{
    if (!path || !pBitmap)
        return -1;
    GdiPlusUse gdiplus;
    std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(path);
    if (!picture)
        return -1;
    HBITMAP handle = nullptr;
    // Transparent pixels are blended onto opaque black, as the resulting bitmap is not meant to
    // carry the alpha.
    if (picture->GetHBITMAP(Gdiplus::Color(255, 0, 0, 0), &handle) != Gdiplus::Ok || !handle)
        return -1;
    // The old bitmap goes only once the new one exists, so a failed load leaves the caller's
    // bitmap as it was.
    pBitmap->DeleteObject();
    pBitmap->Attach(handle);
    return 0;
}

int LoadImagePath(CString& path)
{
    const CString filter = LibraryString(IDS_IMAGE_OPEN_FILTER);
    CCLFileDialog dialog(TRUE, L"", nullptr,
                         OFN_ENABLESIZING | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         filter, nullptr);
    // Cancelling also empties the path, so an earlier value cannot be mistaken for a choice.
    if (dialog.DoModal() != IDOK) {
        path.Empty();
        return -1;
    }
    path = dialog.GetPathName();
    return 0;
}

int LoadImageW(CBitmap* pBitmap)
{
    CString path;
    if (LoadImagePath(path) != 0)
        return -1;
    return LoadImageW(path, pBitmap);
}

int ctrlkitLoadImage(const wchar_t* path, CBitmap* pBitmap, CSize& size)
{
    if (!path || !pBitmap)
        return -1;
    IPicture* picture = nullptr;
    // The call takes a non-const string but only reads it, hence the cast.
    if (FAILED(::OleLoadPicturePath(const_cast<LPOLESTR>(path), nullptr, 0, 0, IID_IPicture,
                                    reinterpret_cast<LPVOID*>(&picture))) ||
        !picture)
        return -1;
    OLE_XSIZE_HIMETRIC hmWidth = 0;
    OLE_YSIZE_HIMETRIC hmHeight = 0;
    int result = -1;
    if (SUCCEEDED(picture->get_Width(&hmWidth)) && SUCCEEDED(picture->get_Height(&hmHeight))) {
        HDC screen = ::GetDC(nullptr);
        // HIMETRIC units are hundredths of a millimetre, converted at the screen's resolution:
        // 2540 of them are one inch, or 96 pixels at 96 dpi.
        SIZE pixels = {hmWidth, hmHeight};
        ::HIMETRICtoDP(screen, &pixels);
        size = CSize(pixels);
        // From here on the old bitmap is gone: if the rendering below fails, the caller is left
        // with an empty bitmap, though size is already filled in.
        pBitmap->DeleteObject();
        HBITMAP rendered = ::CreateCompatibleBitmap(screen, pixels.cx, pixels.cy);
        HDC memory = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        if (rendered && memory) {
            HGDIOBJ old = ::SelectObject(memory, rendered);
            // HIMETRIC counts upwards: the whole picture starts at its bottom-left corner.
            const HRESULT hr =
                picture->Render(memory, 0, 0, pixels.cx, pixels.cy, 0, hmHeight, hmWidth, -hmHeight, nullptr);
            ::SelectObject(memory, old);
            if (SUCCEEDED(hr)) {
                pBitmap->Attach(rendered);
                // The caller's bitmap now owns the handle; clearing it keeps the cleanup below
                // from deleting it.
                rendered = nullptr;
                result = 0;
            }
        }
        if (rendered)
            ::DeleteObject(rendered);
        if (memory)
            ::DeleteDC(memory);
    }
    picture->Release();
    return result;
}

int AddImage2ImageList(const wchar_t* path, CImageList* pList)
{
    if (!path || !pList)
        return -1;
    GdiPlusUse gdiplus;
    std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(path);
    if (!picture)
        return -1;
    // A list without a handle takes the size of this first picture; a list that already exists
    // keeps its own image size.
    if (!pList->GetSafeHandle() &&
        !pList->Create(static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight()),
                       ILC_COLOR32 | ILC_MASK, 0, 8))
        return -1;
    return AddAsIcon(pList, *picture) ? 0 : -1;
}

CImageList* LoadImageList(const wchar_t* path, UINT n)
{
    if (!path || n == 0)
        return nullptr;
    GdiPlusUse gdiplus;
    std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(path);
    if (!picture)
        return nullptr;
    // The strip is cut into n equal columns and a remainder is ignored: 100 pixels with n = 3 give
    // images 33 wide. More images than pixels give width 0 and no list.
    const INT width = static_cast<INT>(picture->GetWidth() / n);
    const INT height = static_cast<INT>(picture->GetHeight());
    if (width <= 0)
        return nullptr;
    // Early returns free a half-filled list through this pointer; on success the caller gets the
    // list and has to delete it.
    auto list = std::make_unique<CImageList>();
    if (!list->Create(width, height, ILC_COLOR32 | ILC_MASK, 0, static_cast<int>(n)))
        return nullptr;
    for (UINT k = 0; k < n; ++k) {
        // Column k starts at k * width, so with images 16 wide the third begins at 32. The 32-bit
        // format keeps the alpha for the icon.
        std::unique_ptr<Gdiplus::Bitmap> part(
            picture->Clone(static_cast<INT>(k) * width, 0, width, height, PixelFormat32bppARGB));
        if (!part || !AddAsIcon(list.get(), *part))
            return nullptr;
    }
    return list.release();
}

int AddImage2ImageList(const wchar_t* path, CImageList* pList, DWORD mask)
{
    if (!pList)
        return -1;
    // Needs no GDI+ start, as the picture comes through OLE. A null path is turned away by
    // ctrlkitLoadImage.
    CBitmap picture;
    CSize size(0, 0);
    if (ctrlkitLoadImage(path, &picture, size) != 0)
        return -1;
    if (!pList->GetSafeHandle() && !pList->Create(size.cx, size.cy, ILC_COLOR24 | ILC_MASK, 0, 8))
        return -1;
    // Pixels of the mask colour become transparent. Add gives the index of the first new image, or
    // -1 on failure.
    return pList->Add(&picture, static_cast<COLORREF>(mask)) >= 0 ? 0 : -1;
}

CImageList* LoadImageList(const wchar_t* path, UINT n, DWORD mask)
{
    if (n == 0)
        return nullptr;
    CBitmap picture;
    CSize size(0, 0);
    if (ctrlkitLoadImage(path, &picture, size) != 0)
        return nullptr;
    auto list = std::make_unique<CImageList>();
    // A strip 64 wide with n = 4 makes a list of images 16 wide.
    if (!list->Create(size.cx / static_cast<int>(n), size.cy, ILC_COLOR24 | ILC_MASK, 0, static_cast<int>(n)))
        return nullptr;
    // The list cuts the strip into images of its width.
    list->Add(&picture, static_cast<COLORREF>(mask));
    return list.release();
}

int ImageList2Bitmap(CImageList* pList, CBitmap* pBitmap)
{
    // Here 1 means success and 0 means there was nothing to convert, unlike the loaders.
    if (!pList || !pBitmap || !pList->GetSafeHandle() || pList->GetImageCount() < 1)
        return 0;
    int cx = 0, cy = 0;
    pList->GetIconSize(&cx, &cy);
    const int count = pList->GetImageCount();
    HDC screen = ::GetDC(nullptr);
    CDC memory;
    memory.Attach(::CreateCompatibleDC(screen));
    pBitmap->DeleteObject();
    pBitmap->Attach(::CreateCompatibleBitmap(screen, count * cx, cy));
    ::ReleaseDC(nullptr, screen);
    CBitmap* old = memory.SelectObject(pBitmap);
    // This magenta stays visible wherever an image is transparent.
    memory.FillSolidRect(0, 0, count * cx, cy, RGB(255, 0, 255));
    for (int i = 0; i < count; ++i)
        pList->Draw(&memory, i, CPoint(i * cx, 0), ILD_NORMAL);
    // The bitmap has to leave the memory DC, because a bitmap can be selected into only one DC at
    // a time and the caller will want to use it.
    memory.SelectObject(old);
    return 1;
}

int SaveImage(const wchar_t* path, CBitmap* pBitmap, CDC* pDC, long dpi)
{
    // Checked before any encoding; other existing files are overwritten. The format follows the
    // extension, and an unknown one gives BMP data under the given name.
    if (!path || TargetRefused(path))
        return -1;
    return WritePicture(path, MimeForExtension(ExtensionOf(path)), pBitmap, pDC, dpi);
}

int SaveImage(CBitmap* pBitmap, CDC* pDC, long dpi)
{
    // Looked up by filter index less one, so the order has to follow the entries of the save
    // filter.
    static const wchar_t* const kExtensions[] = {L"bmp", L"gif", L"jpg", L"png"};
    const CString filter = LibraryString(IDS_IMAGE_SAVE_FILTER);
    CCLFileDialog dialog(FALSE, L"", nullptr, OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         filter, nullptr);
    if (dialog.DoModal() != IDOK)
        return -1;
    // The index counts from 1; anything outside 1 to 4 falls back to BMP.
    DWORD type = dialog.m_ofn.nFilterIndex;
    if (type < 1 || type > 4)
        type = 1;
    const std::wstring wanted = kExtensions[type - 1];
    std::wstring path = dialog.GetPathName().GetString();
    const auto slash = path.find_last_of(L"/\\");
    const auto dot = path.rfind(L'.');
    // A dot in a folder name is no extension: in "/a.b/pic" the last slash comes after the dot, so
    // choosing PNG gives "/a.b/pic.png".
    const bool hasExtension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    // "x.PNG" and "x.jpeg" already name the chosen type.
    const bool matches = hasExtension && MimeForExtension(path.substr(dot + 1)) == MimeForExtension(wanted) &&
                         (type != 1 || Lower(path.substr(dot + 1)) == L"bmp");
    // The chosen type wins over a typed extension: "x.jpg" saved as PNG becomes "x.jpg.png".
    // Unknown extensions count as BMP in MimeForExtension, hence the extra test for type 1, which
    // turns "x.txt" into "x.txt.bmp".
    if (!matches)
        path += L"." + wanted;
    // Tested on the final name, as the extension may just have been added.
    if (TargetRefused(path.c_str()))
        return -1;
    return WritePicture(path.c_str(), MimeForExtension(wanted), pBitmap, pDC, dpi);
}

int SaveImage(IStream* pStream, const wchar_t* ext, CBitmap* pBitmap, CDC* pDC, long dpi)
{
    if (!pStream)
        return -1;
    // ext goes into the MIME type as it is, so it has to be a subtype an encoder knows, such as
    // "jpeg" or "png"; null means BMP.
    const std::wstring mime = std::wstring(L"image/") + (ext ? ext : L"bmp");
    return WritePicture(pStream, mime.c_str(), pBitmap, pDC, dpi);
}

void RotateImage(CBitmap* src, CBitmap* dst, CDC* pDC, double degrees, long* pX, long* pY, long* pWidth,
                 long* pHeight)
{
    if (!src || !dst || !src->GetSafeHandle())
        return;
    BITMAP info = {};
    src->GetBitmap(&info);
    const double w = info.bmWidth, h = info.bmHeight;
    const double r = degrees * 3.14159265454 / 180.0;
    const double s = std::sin(r), c = std::cos(r);
    // The corners (0,0), (w,0), (w,h) and (0,h) turned about the top-left one, clockwise for
    // positive angles since y grows downwards. For 100 x 50 at 90 degrees x runs from -50 to 0 and
    // y from 0 to 100, so the result is 50 x 100.
    const double xs[4] = {0.0, w * c, w * c - h * s, -h * s};
    const double ys[4] = {0.0, w * s, w * s + h * c, h * c};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Starts at 1 because corner 0 stays at the origin, which the zero start values already cover.
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    const int newWidth = static_cast<int>(maxX - minX);
    const int newHeight = static_cast<int>(maxY - minY);

    GdiPlusUse gdiplus;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP turned = ::CreateCompatibleBitmap(screen, newWidth, newHeight);
    ::ReleaseDC(nullptr, screen);
    // The new bitmap is filled with white first, so the triangles the turned picture leaves
    // uncovered are white.
    HGDIOBJ old = ::SelectObject(memory, turned);
    ::PatBlt(memory, 0, 0, newWidth, newHeight, WHITENESS);
    {
        HPALETTE palette =
            pDC ? reinterpret_cast<HPALETTE>(::GetCurrentObject(pDC->GetSafeHdc(), OBJ_PAL)) : nullptr;
        // The enclosing block ends the GDI+ objects before the memory DC they draw on is deleted.
        Gdiplus::Graphics graphics(memory);
        std::unique_ptr<Gdiplus::Bitmap> picture(
            Gdiplus::Bitmap::FromHBITMAP(static_cast<HBITMAP>(*src), palette));
        // Each point is rotated first and then shifted, although the shift is set first, because
        // GDI+ prepends by default. At 90 degrees the corner (0, 50) turns to (-50, 0) and the
        // shift of 50 brings it to (0, 0).
        graphics.TranslateTransform(static_cast<Gdiplus::REAL>(-minX), static_cast<Gdiplus::REAL>(-minY));
        graphics.RotateTransform(static_cast<Gdiplus::REAL>(degrees));
        if (picture)
            graphics.DrawImage(picture.get(), 0, 0);
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);

    // Replaced only after the drawing, so src and dst may be the same bitmap.
    dst->DeleteObject();
    dst->Attach(turned);
    // The position is moved by the offset, not overwritten, so that the turning corner stays in
    // place: in the 90 degree case x drops by 50. Width and height are simply set.
    if (pX)
        *pX += static_cast<long>(minX);
    if (pY)
        *pY += static_cast<long>(minY);
    if (pWidth)
        *pWidth = newWidth;
    if (pHeight)
        *pHeight = newHeight;
}

void DrawScrollImage(CDC* pDC, const CRect& rect, long direction)
{
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // m is the middle height and n the middle width; the arrow is centred on one of them.
    const int m = (t + b) >> 1, n = (l + r) >> 1;
    POINT pts[3];
    // Directions 0 to 3 point left, up, right and down; any other value draws nothing. In a 30 x
    // 30 rectangle at the origin, direction 0 has c = 10 and the corners (10, 15), (20, 5) and
    // (20, 25). The pen and brush are those selected in pDC.
    switch (direction) {
    case 0: {
        const int c = (r - l) / 3;
        pts[0] = {l + c, m}, pts[1] = {l + 2 * c, m - c}, pts[2] = {l + 2 * c, m + c};
        break;
    }
    case 1: {
        const int c = (b - t) / 3;
        pts[0] = {n, t + c}, pts[1] = {n - c, t + 2 * c}, pts[2] = {n + c, t + 2 * c};
        break;
    }
    case 2: {
        const int c = (r - l) / 3;
        pts[0] = {r - 2 * c, m + c}, pts[1] = {r - 2 * c, m - c}, pts[2] = {r - c, m};
        break;
    }
    case 3: {
        const int c = (b - t) / 3;
        pts[0] = {n + c, b - 2 * c}, pts[1] = {n - c, b - 2 * c}, pts[2] = {n, b - c};
        break;
    }
    default:
        return;
    }
    pDC->Polygon(pts, 3);
}

void DrawScrollPageImage(CDC* pDC, const CRect& rect, long direction)
{
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int m = (t + b) >> 1, n = (l + r) >> 1;
    const bool across = direction == 0 || direction == 2;
    const int size = across ? r - l : b - t;
    // For a left arrow in a 24 x 24 rectangle at the origin a = 8 and q = 6: the first tip is at
    // (5, 12) and its base runs from (13, 4) to (13, 20).
    const int a = size / 3, q = size >> 2;
    POINT tip;
    int dx = 0, dy = 0; // from the tip towards the base
    switch (direction) {
    case 0:
        tip = {l + q - 1, m}, dx = 1;
        break;
    case 1:
        tip = {n, t + q - 1}, dy = 1;
        break;
    case 2:
        tip = {r - q + 1, m}, dx = -1;
        break;
    case 3:
        tip = {n, b - q + 1}, dy = -1;
        break;
    default:
        return;
    }
    // Moves the second triangle towards the base of the first. A shift of a - 1 puts its tip one
    // pixel inside that base, while direction 1 puts it right on the base line.
    const int shift = direction == 1 ? a : a - 1;
    for (int k = 0; k < 2; ++k) {
        const POINT p = {tip.x + dx * shift * k, tip.y + dy * shift * k};
        // One of dx and dy is 0, so the same sums serve all directions: one term goes from the tip
        // to the base, the other to both sides of it.
        POINT pts[3] = {p,
                        {p.x + dx * a - dy * a, p.y + dy * a - dx * a},
                        {p.x + dx * a + dy * a, p.y + dy * a + dx * a}};
        pDC->Polygon(pts, 3);
    }
}

void DrawState(CDC* pDC, CPoint& pt, CSize& size, const wchar_t* text, long flags, long type)
{
    if (!pDC || size.cx <= 0 || size.cy <= 0)
        return;
    HDC target = pDC->GetSafeHdc();
    HDC memory = ::CreateCompatibleDC(target);
    // Made compatible with the target, not with the new memory DC, which would give a monochrome
    // bitmap.
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, size.cx, size.cy);
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    ::SetBkColor(memory, ::GetBkColor(target));
    ::SetTextColor(memory, ::GetTextColor(target));
    // The memory DC takes over the target's colours, font and brush, so the text looks as if it
    // had been drawn there directly.
    HGDIOBJ oldFont = ::SelectObject(memory, ::GetCurrentObject(target, OBJ_FONT));
    RECT all = {0, 0, size.cx, size.cy};
    ::FillRect(memory, &all, reinterpret_cast<HBRUSH>(::GetCurrentObject(target, OBJ_BRUSH)));
    ::DrawState(memory, nullptr, nullptr, reinterpret_cast<LPARAM>(text), 0, 0, 0, size.cx, size.cy,
                static_cast<UINT>(flags) | DST_TEXT);

    // Type 1 turns the text a quarter clockwise, 2 by half and 3 a quarter counter-clockwise;
    // others are copied straight. With size 40 x 10, type 1 sends pixel (0, 0) to (9, 0) and (39,
    // 0) to (9, 39), so the target area is 10 wide and 40 high. Size describes the text before
    // turning.
    if (type >= 1 && type <= 3) {
        for (int j = 0; j < size.cy; ++j) {
            for (int i = 0; i < size.cx; ++i) {
                const COLORREF colour = ::GetPixel(memory, i, j);
                if (type == 1)
                    ::SetPixelV(target, pt.x + size.cy - 1 - j, pt.y + i, colour);
                else if (type == 2)
                    ::SetPixelV(target, pt.x + size.cx - 1 - i, pt.y + size.cy - 1 - j, colour);
                else
                    ::SetPixelV(target, pt.x + j, pt.y + size.cx - 1 - i, colour);
            }
        }
    } else {
        ::BitBlt(target, pt.x, pt.y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    }
    ::SelectObject(memory, oldFont);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

void DrawWindow2DC(CWnd* pWnd, CDC* pDC, const CPoint& pt)
{
    if (!pWnd || !pWnd->GetSafeHwnd() || !pDC)
        return;
    CRect window;
    pWnd->GetWindowRect(&window);
    HDC target = pDC->GetSafeHdc();
    HDC memory = ::CreateCompatibleDC(target);
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, window.Width(), window.Height());
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    // Measured from the window's own corner, the picture starts at (0, 0) of the bitmap. The
    // target is touched only by the single copy that follows.
    RenderWindow(pWnd->GetSafeHwnd(), memory, window.TopLeft());
    ::BitBlt(target, pt.x, pt.y, window.Width(), window.Height(), memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

void FillFacenameList(CComboBox* pBox, int charset, int pitchAndFamily, int reset)
{
    if (!pBox || !pBox->GetSafeHwnd())
        return;
    FillFaces(pBox->GetSafeHwnd(), CB_RESETCONTENT, CB_ADDSTRING, charset, pitchAndFamily, reset);
    // Selects the first face, whether or not older entries were kept.
    pBox->SetCurSel(0);
}

void FillFacenameList(CListBox* pBox, int charset, int pitchAndFamily, int reset)
{
    if (!pBox || !pBox->GetSafeHwnd())
        return;
    // Unlike the combo box version, this sets no selection.
    FillFaces(pBox->GetSafeHwnd(), LB_RESETCONTENT, LB_ADDSTRING, charset, pitchAndFamily, reset);
}
