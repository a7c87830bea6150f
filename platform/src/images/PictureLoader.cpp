// Pictures behind IPicture: decoded by Qt, kept as ARGB32, rendered through the drawing layer.

#include "IconObject.h"
#include "ImageConvert.h"

#include <platform/gdidc.h>
#include <platform/gdiobjects.h>
#include <platform/images.h>
#include <platform/olepicture.h>
#include <platform/textcodec.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include <atomic>
#include <cmath>

namespace platform {

namespace {

// Loads pictures from a path or a stream, serves them through IPicture and converts between pixels
// and HIMETRIC. Both load calls wrap their source in a Qt device and hand it to Make, which
// decodes it and returns the requested interface. The picture keeps the decoded image and creates
// a GDI handle when one is first asked for. Sizes and source rectangles are in HIMETRIC, based on
// a screen resolution that is read once and kept for the life of the process.
int ScreenDpi()
{
    static const int dpi = [] {
        HDC dc = CreateCompatibleDC(nullptr);
        int value = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
        if (dc)
            DeleteDC(dc);
        // 96 is used if no DC could be made or it reports no positive resolution.
        return value > 0 ? value : 96;
    }();
    return dpi;
}

} // namespace

LONG HimetricFromPixels(LONG pixels)
{
    // An inch has 2540 HIMETRIC units: at 96 DPI, 96 pixels give 2540 and one pixel gives 26.46,
    // rounded to 26.
    return static_cast<LONG>(std::lround(pixels * 2540.0 / ScreenDpi()));
}

LONG PixelsFromHimetric(LONG himetric)
{
    // Rounding to nearest brings such values back: 26 units at 96 DPI are 0.98 pixels, so 1.
    return static_cast<LONG>(std::lround(himetric * ScreenDpi() / 2540.0));
}

} // namespace platform

namespace {

class Picture final : public IPicture
{
public:
    Picture(QImage image, bool icon) : m_image(std::move(image)), m_icon(icon) {}

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPicture)) {
            *object = static_cast<IPicture*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT get_Handle(OLE_HANDLE* handle) override
    {
        if (!handle)
            return E_POINTER;
        // The handle is made once and returned again on later calls. It belongs to the picture, so
        // the caller must not destroy it or use it after the last Release.
        if (!m_handle) {
            if (m_icon) {
                auto* icon = new platform::images::IconObject;
                icon->image = m_image;
                icon->hotSpot = QPoint(m_image.width() / 2, m_image.height() / 2);
                m_handle = platform::images::RegisterIcon(icon);
            } else {
                // Going through RGB32 drops the alpha channel, and converting back sets alpha to
                // 255 throughout, so the bitmap is opaque.
                QImage opaque =
                    m_image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
                m_handle = platform::images::BitmapOfImage(opaque);
            }
        }
        *handle = reinterpret_cast<OLE_HANDLE>(m_handle);
        return m_handle ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT get_Type(SHORT* type) override
    {
        if (!type)
            return E_POINTER;
        *type = m_icon ? PICTYPE_ICON : PICTYPE_BITMAP;
        return S_OK;
    }
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override
    {
        if (!width)
            return E_POINTER;
        *width = platform::HimetricFromPixels(m_image.width());
        return S_OK;
    }
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override
    {
        if (!height)
            return E_POINTER;
        *height = platform::HimetricFromPixels(m_image.height());
        return S_OK;
    }
    HRESULT Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSource,
                   OLE_YPOS_HIMETRIC ySource, OLE_XSIZE_HIMETRIC cxSource, OLE_YSIZE_HIMETRIC cySource,
                   LPCRECT) override
    {
        // A zero extent is refused, while negative ones are allowed and mean mirrored or turned
        // over.
        if (!hdc || cx == 0 || cy == 0 || cxSource == 0 || cySource == 0)
            return E_INVALIDARG;
        const double width = m_image.width(), height = m_image.height();
        const double hmWidth = platform::HimetricFromPixels(m_image.width());
        const double hmHeight = platform::HimetricFromPixels(m_image.height());
        // Source columns and rows; HIMETRIC rows count up from the bottom.
        double left = xSource * width / hmWidth, right = (xSource + cxSource) * width / hmWidth;
        // The usual upright call passes the full height as ySource and its negative as cySource.
        // For 96 rows at 96 DPI that is 2540 and -2540, giving top 0 and bottom 96, so no flip.
        // Passing 0 and 2540 gives top 96 and bottom 0, and the picture is turned over.
        double top = (hmHeight - ySource) * height / hmHeight,
               bottom = (hmHeight - ySource - cySource) * height / hmHeight;
        bool mirror = right < left, flip = bottom < top;
        if (mirror)
            std::swap(left, right);
        if (flip)
            std::swap(top, bottom);
        // A negative target width toggles the mirroring, so negative source and target widths
        // cancel out. The rectangle is then made positive: x 100 with cx -50 becomes x 50 with cx
        // 50. Heights work the same way.
        if (cx < 0) {
            mirror = !mirror;
            x += cx;
            cx = -cx;
        }
        if (cy < 0) {
            flip = !flip;
            y += cy;
            cy = -cy;
        }
        QRect area(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                   static_cast<int>(std::lround(right - left)), static_cast<int>(std::lround(bottom - top)));
        area = area.intersected(m_image.rect());
        // A source rectangle wholly outside the image draws nothing and still counts as success.
        if (area.isEmpty())
            return S_OK;
        // Rows as the DC sees them: the source rectangle's top row first unless turned over.
        QImage part = m_image.copy(area).mirrored(mirror, flip);
        return platform::images::DrawImage(hdc, x, y, cx, cy, part) ? S_OK : E_FAIL;
    }

private:
    ~Picture()
    {
        if (!m_handle)
            return;
        // The handle is an icon or a bitmap depending on m_icon, and each kind has its own call to
        // free it. m_icon must therefore not change once the handle exists.
        if (m_icon)
            DestroyIcon(reinterpret_cast<HICON>(m_handle));
        else
            DeleteObject(reinterpret_cast<HBITMAP>(m_handle));
    }

    std::atomic<ULONG> m_references{1};
    QImage m_image;
    bool m_icon;
    // Null until get_Handle is first called, then an HICON or HBITMAP according to m_icon.
    void* m_handle = nullptr;
};

HRESULT Make(QIODevice* device, REFIID riid, LPVOID* out)
{
    QImageReader reader(device);
    // An orientation stored in the file is not applied; the pixels are used as they are saved.
    reader.setAutoTransform(false);
    // The format found by the reader, not the file name, decides whether the picture reports
    // itself as an icon.
    bool icon = reader.format() == "ico" || reader.format() == "cur";
    QImage image = platform::images::ReadPicture(reader);
    if (image.isNull())
        return CTL_E_INVALIDPICTURE;
    auto* picture = new Picture(image, icon);
    HRESULT hr = picture->QueryInterface(riid, out);
    // The new picture starts with one reference and QueryInterface adds the caller's. Dropping the
    // first leaves the caller as sole owner, or deletes the picture if the interface was not
    // supported.
    picture->Release();
    return hr;
}

} // namespace

HRESULT OleLoadPicturePath(LPOLESTR path, LPUNKNOWN, DWORD, OLE_COLOR, REFIID riid, LPVOID* picture)
{
    if (!picture)
        return E_POINTER;
    *picture = nullptr;
    if (!path)
        return E_INVALIDARG;
    std::wstring name(path);
    if (name.rfind(L"file://", 0) == 0)
        name.erase(0, 7);
    for (wchar_t& c : name) {
        if (c == L'\\')
            c = L'/';
    }
    QFile file(QString::fromStdString(platform::Utf8FromWide(name)));
    if (!file.open(QIODevice::ReadOnly))
        return CTL_E_FILENOTFOUND;
    return Make(&file, riid, picture);
}

HRESULT OleLoadPicture(LPSTREAM stream, LONG size, BOOL, REFIID riid, LPVOID* picture)
{
    if (!picture)
        return E_POINTER;
    *picture = nullptr;
    if (!stream)
        return E_INVALIDARG;
    QByteArray bytes;
    char chunk[8192];
    // A size of 0 or less reads until the stream ends, and a positive one is an upper limit: 10000
    // is read as 8192 and then 1808 bytes. Reading starts at the stream's current position.
    while (size <= 0 || bytes.size() < size) {
        ULONG want = sizeof chunk;
        if (size > 0)
            want = static_cast<ULONG>(std::min<qsizetype>(want, size - bytes.size()));
        ULONG read = 0;
        if (FAILED(stream->Read(chunk, want, &read)))
            return E_FAIL;
        bytes.append(chunk, static_cast<qsizetype>(read));
        // A short read marks the end of the stream. S_FALSE is not a failure code, so the bytes
        // that came with it are kept.
        if (read < want)
            break;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return Make(&buffer, riid, picture);
}
