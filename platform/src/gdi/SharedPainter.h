#pragma once
// One painter per image, shared by every DC that draws into it (a window's DCs share their top-level
// window's image, and an image takes only one active painter at a time).

#include <QImage>
#include <QPainter>

namespace platform::gdi {

class SharedPainter
{
public:
    // The painter for `image`, begun on first use; each Acquire needs one Release.
    static SharedPainter* Acquire(QImage* image);
    static void Release(SharedPainter* painter);

    QPainter& Painter() { return m_painter; }
    bool IsActive() const { return m_painter.isActive(); }
    // Which DC set the clip and transform last, so that a DC knows when to set them again.
    const void* preparedBy = nullptr;

private:
    QImage* m_image = nullptr;
    int m_users = 0;
    QPainter m_painter;
};

} // namespace platform::gdi
