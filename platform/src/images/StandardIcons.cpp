#include "StandardIcons.h"

#include "IconObject.h"

#include <QPainter>
#include <QPainterPath>

#include <map>
#include <mutex>

namespace platform::images {

namespace {

// Shapes only, no text, so that no font is needed.
QImage Draw(WORD id)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    auto disc = [&](QColor colour) {
        p.setPen(QPen(QColor(0, 0, 0, 160), 1));
        p.setBrush(colour);
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    };
    QPen white(Qt::white, 4, Qt::SolidLine, Qt::RoundCap);
    switch (id) {
    case 32513: // hand: a red disc with a cross
        disc(QColor(200, 30, 30));
        p.setPen(white);
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    case 32514: { // question: a blue disc with a question mark
        disc(QColor(30, 90, 200));
        p.setPen(white);
        p.setBrush(Qt::NoBrush);
        QPainterPath hook;
        hook.moveTo(11, 12);
        hook.cubicTo(11, 6, 21, 6, 21, 12);
        hook.cubicTo(21, 16, 16, 16, 16, 20);
        p.drawPath(hook);
        p.drawPoint(QPointF(16, 25));
        break;
    }
    case 32515: { // exclamation: a yellow triangle with a bar and a dot
        QPolygonF triangle;
        triangle << QPointF(16, 2) << QPointF(30.5, 29) << QPointF(1.5, 29);
        p.setPen(QPen(QColor(0, 0, 0, 160), 1));
        p.setBrush(QColor(240, 200, 20));
        p.drawPolygon(triangle);
        p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 11), QPointF(16, 19));
        p.drawPoint(QPointF(16, 25));
        break;
    }
    case 32516: // asterisk (information): a blue disc with an i
        disc(QColor(30, 90, 200));
        p.setPen(white);
        p.drawPoint(QPointF(16, 9));
        p.drawLine(QPointF(16, 15), QPointF(16, 24));
        break;
    default: // application, logo: a window
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 4.5, 27, 23));
        p.fillRect(QRectF(3, 5, 26, 5), QColor(0, 0, 128));
        break;
    }
    p.end();
    return image;
}

} // namespace

HICON StandardIcon(WORD id)
{
    if (id < 32512 || id > 32517)
        return nullptr;
    static std::mutex lock;
    static std::map<WORD, HICON> made;
    std::lock_guard guard(lock);
    auto it = made.find(id);
    if (it != made.end())
        return it->second;
    auto* icon = new IconObject;
    icon->image = Draw(id);
    icon->hotSpot = QPoint(16, 16);
    icon->shared = true;
    HICON handle = RegisterIcon(icon);
    made[id] = handle;
    return handle;
}

} // namespace platform::images
