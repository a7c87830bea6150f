#pragma once
// A device context: the drawing state of the platform (selected objects, colours, modes, mapping,
// clipping) over a QPainter that paints into an image.

#include "GdiObject.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <optional>
#include <vector>

namespace platform::gdi {

struct DcState
{
    int placeholder = 0;
};

class DeviceContext : public GdiObject
{
public:
    enum class Target
    {
        Memory,  // draws into the bitmap selected into it
        Surface, // draws into an image owned by the window layer
    };

    explicit DeviceContext(Target target);
    ~DeviceContext() override;

    Target TargetKind() const { return m_target; }

    // Starts painting into `image`; device (0,0) is at `origin` and nothing outside `limit` is touched.
    // `flipped` images hold their rows bottom-up (device row 0 is the image's last row).
    void Attach(QImage* image, QPoint origin, const QRegion& limit, bool flipped = false);
    void Detach();
    bool HasImage() const { return m_image != nullptr; }
    QImage* Image() const { return m_image; }

    // The painter with its transform mapping device coordinates to the image and its clip set to the
    // effective clip; null while no image is attached.
    QPainter* Painter();

    // Device size in pixels (the attached image's, seen from the device origin).
    QSize DeviceSize() const;

private:
    void ApplyBase();

    Target m_target;
    QImage* m_image = nullptr;
    QPainter m_painter;
    QPoint m_origin;
    QRegion m_limit;
    bool m_flipped = false;
};

} // namespace platform::gdi
