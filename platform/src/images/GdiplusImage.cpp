// Images and bitmaps of the picture engine, on Qt's codecs.

#include "GdiplusImageData.h"
#include "IconObject.h"
#include "ImageConvert.h"

#include <platform/gdibitmap.h>
#include <platform/gdiobjects.h>
#include <platform/textcodec.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cstring>

namespace Gdiplus {

// Loads pictures from files, streams and bitmap handles, changes them and saves them again.
// Decoding turns the pixels into ARGB32 and remembers in `format` what the source had, so the
// reported format and the stored pixels are separate things. Constructors cannot return a Status:
// they leave it in m_data->last, which GetLastStatus reads and clears, and methods that fail
// record theirs there through SetStatus. Pixel access goes in pairs, LockBits handing out an area
// and UnlockBits storing it back and ending the lock. Saving runs through Encode into memory
// before a file or stream is touched.
PixelFormat FormatOf(const QImage& decoded)
{
    // Colour counts map to the smallest indexed format that holds them: 2 give 1 bit, 16 give 4,
    // 17 give 8. This comes before the alpha test, so an indexed picture with a transparent
    // palette entry still reports as indexed.
    if (decoded.format() == QImage::Format_Indexed8 || decoded.format() == QImage::Format_Mono ||
        decoded.format() == QImage::Format_MonoLSB)
        return decoded.colorCount() <= 2    ? PixelFormat1bppIndexed
               : decoded.colorCount() <= 16 ? PixelFormat4bppIndexed
                                            : PixelFormat8bppIndexed;
    if (decoded.hasAlphaChannel())
        return PixelFormat32bppARGB;
    return decoded.depth() == 32 ? PixelFormat32bppRGB : PixelFormat24bppRGB;
}

namespace {

QString PathOf(const WCHAR* filename)
{
    // `filename` must not be null here; DecodeFile and Save check it first.
    std::wstring path(filename);
    for (wchar_t& c : path) {
        if (c == L'\\')
            c = L'/';
    }
    return QString::fromStdString(platform::Utf8FromWide(path));
}

bool ReadStream(IStream* stream, QByteArray& bytes)
{
    char chunk[8192];
    ULONG read = 0;
    bytes.clear();
    while (true) {
        HRESULT hr = stream->Read(chunk, sizeof chunk, &read);
        if (FAILED(hr))
            return false;
        bytes.append(chunk, static_cast<qsizetype>(read));
        if (read < sizeof chunk)
            return true;
    }
}

void Decode(ImageData* data, QIODevice* device)
{
    QImageReader reader(device);
    reader.setAutoTransform(false);
    // The size from the header is checked before the pixels are allocated. A format that cannot
    // tell its size beforehand gives an invalid one, so the decoded picture is checked again
    // below.
    if (reader.size().isValid() && !platform::images::FitsPictureCap(reader.size())) {
        data->last = OutOfMemory;
        return;
    }
    QImage decoded = reader.read();
    if (!decoded.isNull() && !platform::images::FitsPictureCap(decoded.size())) {
        data->last = OutOfMemory;
        return;
    }
    if (decoded.isNull()) {
        data->last =
            reader.error() == QImageReader::UnsupportedFormatError ? UnknownImageFormat : GenericError;
        return;
    }
    // Must come before the conversion, after which every picture would look like ARGB32.
    data->format = FormatOf(decoded);
    // Dots per metre to dots per inch: 3780 * 0.0254 is about 96.01. A picture without a
    // resolution keeps the default of 96.
    if (decoded.dotsPerMeterX() > 0)
        data->dpiX = static_cast<REAL>(decoded.dotsPerMeterX() * 0.0254);
    if (decoded.dotsPerMeterY() > 0)
        data->dpiY = static_cast<REAL>(decoded.dotsPerMeterY() * 0.0254);
    data->image = decoded.convertToFormat(QImage::Format_ARGB32);
    data->last = Ok;
}

void DecodeFile(ImageData* data, const WCHAR* filename)
{
    if (!filename) {
        data->last = InvalidParameter;
        return;
    }
    QFile file(PathOf(filename));
    if (!file.open(QIODevice::ReadOnly)) {
        data->last = file.exists() ? AccessDenied : FileNotFound;
        return;
    }
    Decode(data, &file);
}

void DecodeStream(ImageData* data, IStream* stream)
{
    QByteArray bytes;
    if (!stream || !ReadStream(stream, bytes)) {
        data->last = InvalidParameter;
        return;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Decode(data, &buffer);
}

// The picture in an encoder's format, with the image's resolution.
bool Encode(const ImageData* data, const CLSID* clsid, QByteArray& bytes, Status& status)
{
    // `status` is written only on failure; the callers start it at Ok.
    const char* format = clsid ? platform::images::QtFormatOfEncoder(*clsid) : nullptr;
    if (!format) {
        status = InvalidParameter; // no encoder, or an unknown one
        return false;
    }
    if (data->image.isNull()) {
        status = WrongState;
        return false;
    }
    if (std::strcmp(format, "GIF") == 0) {
        if (!platform::images::WriteGif(data->image, bytes)) {
            status = GenericError;
            return false;
        }
        return true;
    }
    QImage image = data->image;
    // Dropping alpha blends with nothing: a transparent pixel is saved in whatever colour its
    // channels hold.
    if (std::strcmp(format, "PNG") != 0)
        image = image.convertToFormat(QImage::Format_RGB32); // no alpha outside PNG
    // Rounds to whole dots per metre: 96 / 0.0254 is about 3779.5, stored as 3780. The setters
    // detach `image`, so the source picture keeps its own values.
    image.setDotsPerMeterX(static_cast<int>(data->dpiX / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(data->dpiY / 0.0254 + 0.5));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        status = GenericError;
        return false;
    }
    return true;
}

// Zero marks a format that pixel access does not support; the callers use it as their validity
// test.
int BytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat24bppRGB:
        return 3;
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// ---- Image ------------------------------------------------------------------------------------------

Image::Image() : m_data(new ImageData) {}

// The delegated constructor allocates m_data before decoding writes to it. A failed load still
// gives an object, with a null picture and the reason in its status.
Image::Image(const WCHAR* filename, BOOL) : Image()
{
    DecodeFile(m_data, filename);
}

Image::Image(IStream* stream, BOOL) : Image()
{
    DecodeStream(m_data, stream);
}

Image* Image::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement)
{
    return new Image(filename, useEmbeddedColorManagement);
}

Image* Image::FromStream(IStream* stream, BOOL useEmbeddedColorManagement)
{
    return new Image(stream, useEmbeddedColorManagement);
}

Image::~Image()
{
    delete m_data;
}

Image* Image::Clone()
{
    auto* copy = new Image;
    *copy->m_data = *m_data;
    // A lock belongs to the BitmapData filled by the original; kept here it would make the copy
    // refuse LockBits and RotateFlip.
    copy->m_data->locks.clear();
    return copy;
}

Status Image::SetStatus(Status status) const
{
    m_data->last = status;
    return status;
}

// Reading clears the status: after a failed load the first call returns the error and a second
// returns Ok.
Status Image::GetLastStatus() const
{
    Status last = m_data->last;
    m_data->last = Ok;
    return last;
}

UINT Image::GetWidth()
{
    return static_cast<UINT>(m_data->image.width());
}

UINT Image::GetHeight()
{
    return static_cast<UINT>(m_data->image.height());
}

PixelFormat Image::GetPixelFormat()
{
    return m_data->format;
}

REAL Image::GetHorizontalResolution()
{
    return m_data->dpiX;
}

REAL Image::GetVerticalResolution()
{
    return m_data->dpiY;
}

Status Image::Save(const WCHAR* filename, const CLSID* clsid, const EncoderParameters*)
{
    if (!filename)
        return SetStatus(InvalidParameter);
    QByteArray bytes;
    Status status = Ok;
    // Encoding first means that a failure leaves an existing file untouched, as opening truncates
    // it.
    if (!Encode(m_data, clsid, bytes, status))
        return SetStatus(status);
    QFile file(PathOf(filename));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return SetStatus(file.exists() ? AccessDenied : Win32Error);
    // QFile buffers its writes, so a full disk may show only at the flush.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return SetStatus(Win32Error);
    return SetStatus(Ok);
}

Status Image::Save(IStream* stream, const CLSID* clsid, const EncoderParameters*)
{
    if (!stream)
        return SetStatus(InvalidParameter);
    QByteArray bytes;
    Status status = Ok;
    if (!Encode(m_data, clsid, bytes, status))
        return SetStatus(status);
    ULONG written = 0;
    if (FAILED(stream->Write(bytes.constData(), static_cast<ULONG>(bytes.size()), &written)) ||
        written != static_cast<ULONG>(bytes.size()))
        return SetStatus(Win32Error);
    return SetStatus(Ok);
}

Status Image::RotateFlip(RotateFlipType type)
{
    if (m_data->image.isNull())
        return SetStatus(WrongState);
    // A turn can swap width and height, and UnlockBits would then write the locked rectangle into
    // a picture of another shape.
    if (!m_data->locks.empty())
        return SetStatus(ObjectBusy);
    // The low two bits count clockwise quarter turns and the bit of value 4 asks for a mirror
    // afterwards: 5 is a turn by 90 degrees, then left and right swapped.
    int turns = static_cast<int>(type) & 3;
    bool flipX = (static_cast<int>(type) & 4) != 0;
    QImage image = m_data->image;
    if (turns)
        image = image.transformed(QTransform().rotate(90.0 * turns));
    if (flipX)
        image = image.mirrored(true, false);
    m_data->image = image.convertToFormat(QImage::Format_ARGB32);
    // After an odd number of quarter turns the axes have changed places, and their resolutions go
    // along.
    if (turns % 2)
        std::swap(m_data->dpiX, m_data->dpiY);
    return SetStatus(Ok);
}

// ---- Bitmap -----------------------------------------------------------------------------------------

Bitmap::Bitmap(const WCHAR* filename, BOOL)
{
    DecodeFile(m_data, filename);
}

Bitmap::Bitmap(IStream* stream, BOOL)
{
    DecodeStream(m_data, stream);
}

Bitmap::Bitmap(HBITMAP bitmap, HPALETTE)
{
    BITMAP info{};
    if (!bitmap || !GetObject(bitmap, sizeof info, &info)) {
        m_data->last = InvalidParameter;
        return;
    }
    // A bitmap handle's alpha is not taken: its picture is opaque.
    QImage image = platform::images::ImageOfBitmap(bitmap);
    // Rows are read as 32-bit pixels, so ImageOfBitmap has to return such a format. A null image
    // has no rows and is reported below.
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    m_data->image = image;
    m_data->format = info.bmBitsPixel == 32 ? PixelFormat32bppRGB : PixelFormat24bppRGB;
    m_data->last = image.isNull() ? GenericError : Ok;
}

Bitmap::Bitmap(INT width, INT height, PixelFormat format)
{
    if (width <= 0 || height <= 0 || BytesPerPixel(format) == 0) {
        m_data->last = InvalidParameter;
        return;
    }
    m_data->image = QImage(width, height, QImage::Format_ARGB32);
    if (m_data->image.isNull()) {
        m_data->last = OutOfMemory;
        return;
    }
    // QImage leaves new pixels uninitialised. Formats without alpha start opaque black, the others
    // fully transparent.
    m_data->image.fill(format == PixelFormat24bppRGB || format == PixelFormat32bppRGB ? 0xFF000000u : 0u);
    m_data->format = format;
}

Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement)
{
    return new Bitmap(filename, useEmbeddedColorManagement);
}

Bitmap* Bitmap::FromStream(IStream* stream, BOOL useEmbeddedColorManagement)
{
    return new Bitmap(stream, useEmbeddedColorManagement);
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP bitmap, HPALETTE palette)
{
    return new Bitmap(bitmap, palette);
}

Image* Bitmap::Clone()
{
    auto* copy = new Bitmap;
    *copy->m_data = *m_data;
    copy->m_data->locks.clear();
    return copy;
}

Bitmap* Bitmap::Clone(const Rect& rect, PixelFormat format)
{
    const QImage& image = m_data->image;
    if (image.isNull() || rect.Width <= 0 || rect.Height <= 0 || rect.X < 0 || rect.Y < 0 ||
        rect.X + rect.Width > image.width() || rect.Y + rect.Height > image.height()) {
        SetStatus(InvalidParameter);
        return nullptr;
    }
    auto* copy = new Bitmap;
    copy->m_data->image = image.copy(rect.X, rect.Y, rect.Width, rect.Height);
    // Only the reported format changes; the pixels stay as copied. A format without a byte size
    // here, such as an indexed one, falls back to the source's.
    copy->m_data->format = BytesPerPixel(format) ? format : m_data->format;
    copy->m_data->dpiX = m_data->dpiX;
    copy->m_data->dpiY = m_data->dpiY;
    SetStatus(Ok);
    return copy;
}

Bitmap* Bitmap::Clone(INT x, INT y, INT width, INT height, PixelFormat format)
{
    return Clone(Rect(x, y, width, height), format);
}

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* bitmap)
{
    if (!bitmap)
        return SetStatus(InvalidParameter);
    *bitmap = nullptr;
    if (m_data->image.isNull())
        return SetStatus(WrongState);
    QImage composed(m_data->image.size(), QImage::Format_ARGB32);
    // Transparent and half-transparent pixels take on this background: black at alpha 128 over
    // opaque white comes out near grey 127.
    composed.fill(QColor(background.GetR(), background.GetG(), background.GetB(), background.GetA()));
    QPainter painter(&composed);
    painter.drawImage(0, 0, m_data->image);
    painter.end();
    *bitmap = platform::images::BitmapOfImage(composed);
    return SetStatus(*bitmap ? Ok : OutOfMemory);
}

Status Bitmap::GetHICON(HICON* icon)
{
    if (!icon)
        return SetStatus(InvalidParameter);
    *icon = nullptr;
    if (m_data->image.isNull())
        return SetStatus(WrongState);
    auto* object = new platform::images::IconObject;
    // The icon shares the pixels until one side changes them, so later edits of the bitmap do not
    // reach it.
    object->image = m_data->image;
    object->hotSpot = QPoint(m_data->image.width() / 2, m_data->image.height() / 2);
    *icon = platform::images::RegisterIcon(object);
    return SetStatus(Ok);
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* locked)
{
    if (!locked)
        return SetStatus(InvalidParameter);
    QImage& image = m_data->image;
    // No rectangle means the whole picture. A null picture gives a zero width and is refused
    // below.
    Rect area = rect ? *rect : Rect(0, 0, image.width(), image.height());
    int bytes = BytesPerPixel(format);
    if (bytes == 0)
        return SetStatus(NotImplemented);
    if (area.X < 0 || area.Y < 0 || area.Width <= 0 || area.Height <= 0 ||
        area.X + area.Width > image.width() || area.Y + area.Height > image.height())
        return SetStatus(InvalidParameter);
    // One lock at a time, even for areas that do not overlap.
    if (!m_data->locks.empty())
        return SetStatus(WrongState);
    ImageData::Lock lock;
    lock.rect = area;
    lock.flags = flags;
    lock.format = format;
    INT stride;
    BYTE* scan0;
    if (flags & ImageLockModeUserInputBuf) {
        if (!locked->Scan0 || locked->Stride < area.Width * bytes)
            return SetStatus(InvalidParameter);
        stride = locked->Stride;
        scan0 = static_cast<BYTE*>(locked->Scan0);
    } else {
        // Rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes are 15, padded to 16.
        stride = (area.Width * bytes + 3) & ~3;
        lock.buffer.assign(static_cast<size_t>(stride) * area.Height, 0);
        scan0 = lock.buffer.data();
    }
    // Without the read flag nothing is copied out, yet UnlockBits stores the whole area; a
    // write-only caller has to fill each pixel of it.
    if (flags & ImageLockModeRead) {
        for (int y = 0; y < area.Height; ++y) {
            auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(area.Y + y)) + area.X;
            BYTE* out = scan0 + static_cast<size_t>(y) * stride;
            for (int x = 0; x < area.Width; ++x) {
                QRgb c = in[x];
                BYTE a = static_cast<BYTE>(qAlpha(c));
                BYTE r = static_cast<BYTE>(qRed(c)), g = static_cast<BYTE>(qGreen(c)),
                     b = static_cast<BYTE>(qBlue(c));
                if (format == PixelFormat32bppPARGB) {
                    // Channels are scaled by alpha, rounding down: 200 at alpha 128 becomes 100.
                    r = static_cast<BYTE>(r * a / 255);
                    g = static_cast<BYTE>(g * a / 255);
                    b = static_cast<BYTE>(b * a / 255);
                }
                out[x * bytes] = b;
                out[x * bytes + 1] = g;
                out[x * bytes + 2] = r;
                if (bytes == 4)
                    out[x * bytes + 3] = format == PixelFormat32bppRGB ? 0xFF : a;
            }
        }
    }
    UINT_PTR id = m_data->nextLock++;
    // Moving the vector keeps its storage, so the `scan0` taken from it earlier stays valid; a
    // copy would leave it dangling.
    m_data->locks[id] = std::move(lock);
    locked->Width = static_cast<UINT>(area.Width);
    locked->Height = static_cast<UINT>(area.Height);
    locked->Stride = stride;
    locked->PixelFormat = format;
    locked->Scan0 = scan0;
    // UnlockBits finds the lock by this number, so the caller must hand it back unchanged.
    locked->Reserved = id;
    return SetStatus(Ok);
}

Status Bitmap::UnlockBits(BitmapData* locked)
{
    if (!locked)
        return SetStatus(InvalidParameter);
    auto it = m_data->locks.find(locked->Reserved);
    if (it == m_data->locks.end())
        return SetStatus(WrongState);
    const ImageData::Lock& lock = it->second;
    if (lock.flags & ImageLockModeWrite) {
        int bytes = BytesPerPixel(lock.format);
        // The area and format come from the stored lock, but address and stride from the caller's
        // struct, which must still hold what LockBits put there.
        const BYTE* scan0 = static_cast<const BYTE*>(locked->Scan0);
        for (int y = 0; y < lock.rect.Height; ++y) {
            auto* out = reinterpret_cast<QRgb*>(m_data->image.scanLine(lock.rect.Y + y)) + lock.rect.X;
            const BYTE* in = scan0 + static_cast<size_t>(y) * locked->Stride;
            for (int x = 0; x < lock.rect.Width; ++x) {
                int b = in[x * bytes], g = in[x * bytes + 1], r = in[x * bytes + 2];
                int a = bytes == 4 && lock.format != PixelFormat32bppRGB ? in[x * bytes + 3] : 255;
                // Undoes the premultiplying with a small loss: 200 became 100 and returns as 199.
                // Alpha 0 is left out to avoid dividing by zero, and the cap of 255 catches
                // channels larger than their alpha.
                if (lock.format == PixelFormat32bppPARGB && a > 0 && a < 255) {
                    r = std::min(255, r * 255 / a);
                    g = std::min(255, g * 255 / a);
                    b = std::min(255, b * 255 / a);
                }
                out[x] = qRgba(r, g, b, a);
            }
        }
    }
    // Comes last, because `lock` refers into the map and the pixels may lie in its buffer; a Scan0
    // that LockBits allocated is dead from here on.
    m_data->locks.erase(it);
    return SetStatus(Ok);
}

Status Bitmap::GetPixel(INT x, INT y, Color* color)
{
    if (!color || x < 0 || y < 0 || x >= m_data->image.width() || y >= m_data->image.height())
        return SetStatus(InvalidParameter);
    color->SetValue(m_data->image.pixel(x, y));
    return SetStatus(Ok);
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    if (x < 0 || y < 0 || x >= m_data->image.width() || y >= m_data->image.height())
        return SetStatus(InvalidParameter);
    m_data->image.setPixel(x, y, color.GetValue());
    return SetStatus(Ok);
}

Status Bitmap::SetResolution(REAL xdpi, REAL ydpi)
{
    if (xdpi <= 0 || ydpi <= 0)
        return SetStatus(InvalidParameter);
    // Changes only the stored numbers; the picture is not resampled.
    m_data->dpiX = xdpi;
    m_data->dpiY = ydpi;
    return SetStatus(Ok);
}

} // namespace Gdiplus
