#pragma once
// A device context: the drawing state of the platform (selected objects, colours, modes, mapping,
// clipping) over an image that a QPainter and direct pixel access paint on, or over the pages of a
// printer, which a QPainter paints on as vectors and text and which have no pixels to read.

#include "GdiObject.h"
#include "SharedPainter.h"

#include <platform/gdidc.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QSize>
#include <QTransform>

#include <optional>
#include <vector>

namespace platform::gdi {

class GdiPen;
class GdiBrush;
class GdiFont;
class GdiBitmap;
class GdiPalette;

struct DcState
{
    GdiPen* pen = nullptr;
    GdiBrush* brush = nullptr;
    GdiFont* font = nullptr;
    GdiBitmap* bitmap = nullptr;
    GdiPalette* palette = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = 1; // ALTERNATE
    int arcDirection = AD_COUNTERCLOCKWISE;
    UINT textAlign = 0;
    int charExtra = 0;
    int mapMode = MM_TEXT;
    QPoint windowOrg;
    QPoint viewportOrg;
    QSize windowExt{1, 1};
    QSize viewportExt{1, 1};
    int graphicsMode = GM_COMPATIBLE;
    QTransform world;
    std::optional<QRegion> clip; // device coordinates
    QPoint position;             // current position, logical
    QPoint brushOrg;             // device coordinates
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0x000000;
    DWORD layout = 0;
};

// The page of a paged target in device pixels: the whole sheet, and the printable part of it, whose
// top-left corner is device (0,0).
struct PageGeometry
{
    QSize paper;
    QRect printable;
    int dpi = 96;
};

class DeviceContext : public GdiObject
{
public:
    enum class Target
    {
        Memory,  // draws into the bitmap selected into it
        Surface, // draws into an image owned by the window layer
        Paged,   // draws on the pages of a printer or PDF file, as vectors
    };

    explicit DeviceContext(Target target);
    ~DeviceContext() override;

    Target TargetKind() const { return m_target; }
    DcState& State() { return m_state; }
    const DcState& State() const { return m_state; }

    // Starts painting into `image`; device (0,0) is at `origin` and nothing outside `limit` (image
    // coordinates) is touched. `flipped` images hold their rows bottom-up.
    void Attach(QImage* image, QPoint origin, const QRegion& limit, bool flipped = false);
    void Detach();
    QImage* Image() const { return m_image; }

    // Paged targets: the page the device offers, and the painter of the page being printed (begun on
    // the device by its owner; null between pages).
    void SetPage(const PageGeometry& page) { m_page = page; }
    const PageGeometry& Page() const { return m_page; }
    void AttachPagePainter(QPainter* painter);
    bool IsPaged() const { return m_target == Target::Paged; }

    // Selection of objects into the current state; the previous object is returned.
    GdiObject* Select(GdiObject* object);
    int Save();
    bool Restore(int level);

    // The painter: transform maps device coordinates to the image, clip is the effective clip.
    QPainter* Painter();
    // Device size in pixels.
    QSize DeviceSize() const;
    int LogPixels() const { return m_page.dpi; }

    // Mapping.
    QTransform PageTransform() const;
    QTransform LogicalToDevice() const { return m_state.world * PageTransform(); }
    QPoint ToDevice(QPoint logical) const;
    QPointF ToDeviceF(QPointF logical) const;
    QPoint ToLogical(QPoint device) const;
    // Maps a logical rectangle (exclusive right/bottom) to a normalised device rectangle; false when the
    // transform turns it into something other than a rectangle.
    bool ToDeviceRect(const RECT& logical, QRect& device) const;
    // The device pixels a logical rectangle covers: exactly its device rectangle when the transform
    // keeps rectangles, else the pixels whose centres lie in the turned shape.
    QRegion DeviceArea(const RECT& logical) const;
    bool AxisAligned() const;
    void ApplyIsotropic();
    void ResetExtentsForMode();

    // Clipping.
    QRegion VisibleRegion() const; // where the device exists, device coordinates
    QRegion EffectiveClip() const; // visible ∩ clip region
    void ClipChanged()
    {
        m_painterDirty = true;
        m_clipCache.reset();
    }

    // Pixels in device coordinates; only inside the image (callers clip first).
    QRgb PixelAt(int x, int y) const;
    void SetPixelAt(int x, int y, QRgb color);
    // Row pointer for 32-bit images (direction handled), else null.
    QRgb* Row32(int y);
    bool HasPixels() const { return m_image && !m_image->isNull(); }
    // Whether drawing calls reach a device now: an image, or a printer's page in progress.
    bool CanDraw() const { return HasPixels() || (m_pagePainter && m_pagePainter->isActive()); }

    // Around every drawing call: brings a low-depth bitmap's copy up to date and writes it back.
    void BeginDraw();
    void EndDraw();

    int drawDepth = 0;

    // Paths in progress (logical coordinates).
    bool pathOpen = false;
    bool pathDone = false;
    QPainterPath path;

    // Dash state of styled cosmetic lines carries across the segments of one figure.
    int styleCounter = 0;

private:
    void PreparePainter();
    void PreparePagePainter();
    void Retain(const DcState& state);
    void ReleaseState(const DcState& state);

    Target m_target;
    QImage* m_image = nullptr;
    SharedPainter* m_shared = nullptr;
    QPainter* m_pagePainter = nullptr;
    PageGeometry m_page;
    GdiBitmap* m_ownDefaultBitmap = nullptr;
    QPoint m_origin;
    QRegion m_limit;
    bool m_flipped = false;
    bool m_painterDirty = true;
    mutable std::optional<QRegion> m_clipCache;
    DcState m_state;
    std::vector<DcState> m_saved;
};

// The DC behind a handle, or null.
DeviceContext* DcOf(HDC hdc);

// RAII bracket of BeginDraw/EndDraw.
class DrawScope
{
public:
    explicit DrawScope(DeviceContext* dc) : m_dc(dc)
    {
        if (m_dc)
            m_dc->BeginDraw();
    }
    ~DrawScope()
    {
        if (m_dc)
            m_dc->EndDraw();
    }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

private:
    DeviceContext* m_dc;
};

} // namespace platform::gdi
