// Test drags: Qt's drag events made by hand and sent to the surface of a top-level window, as the
// window system sends them for a drag that another program started.
#include "../clipboard/ClipboardFormats.h"
#include "../window/SurfaceWindow.h"
#include "../window/TopLevelSurface.h"
#include "../window/Window.h"

#include <platform/clipboard.h>
#include <platform/droptesting.h>
#include <platform/messages.h>
#include <platform/window.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace platform::testing {

// The name is registered first, and registering a known name gives back its existing id, so the
// result is the type the clipboard code uses for that format. It can serve as a key in
// DragData::data.
std::string MimeTypeOfFormat(LPCWSTR name)
{
    return platform::clipboard::MimeOfFormat(RegisterClipboardFormat(name)).toStdString();
}

struct DragSession::Impl
{
    // The events carry a pointer to this object, so it has to live as long as the session.
    QMimeData mime;
    Qt::DropActions allowed;
    // Not owned: the window must still exist when LeaveSurface sends to it.
    QWindow* over = nullptr; // the surface the drag is over

    // A child window resolves to its root, since the surface belongs to the top-level window. Null
    // if the root is unknown or has no surface.
    static QWindow* SurfaceOf(HWND hwnd)
    {
        platform::window::Window* w = platform::window::Lookup(GetAncestor(hwnd, GA_ROOT));
        return w && w->surface ? w->surface->QtWindow() : nullptr;
    }

    // Turns client coordinates of hwnd into an offset from the top-level window's outer corner, by
    // way of the screen. With the client origin at (110, 140) and the root at (100, 100), point
    // (5, 6) becomes (115, 146) and then (15, 46).
    static QPointF At(HWND hwnd, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        RECT wr{};
        GetWindowRect(GetAncestor(hwnd, GA_ROOT), &wr);
        return QPointF(p.x - wr.left, p.y - wr.top);
    }

    static Qt::MouseButtons Buttons(UINT keys)
    {
        Qt::MouseButtons b;
        if (keys & MK_LBUTTON)
            b |= Qt::LeftButton;
        if (keys & MK_RBUTTON)
            b |= Qt::RightButton;
        if (keys & MK_MBUTTON)
            b |= Qt::MiddleButton;
        return b;
    }

    static Qt::KeyboardModifiers Modifiers(UINT keys)
    {
        Qt::KeyboardModifiers m;
        if (keys & MK_SHIFT)
            m |= Qt::ShiftModifier;
        if (keys & MK_CONTROL)
            m |= Qt::ControlModifier;
        if (keys & MK_ALT)
            m |= Qt::AltModifier;
        return m;
    }

    // Acceptance is tested first because an event carries a proposed drop action even when nobody
    // took it.
    static DROPEFFECT EffectOf(const QDropEvent& e)
    {
        if (!e.isAccepted())
            return DROPEFFECT_NONE;
        switch (e.dropAction()) {
        case Qt::CopyAction:
            return DROPEFFECT_COPY;
        case Qt::MoveAction:
            return DROPEFFECT_MOVE;
        case Qt::LinkAction:
            return DROPEFFECT_LINK;
        default:
            return DROPEFFECT_NONE;
        }
    }

    // Clearing `over` makes a second call do nothing, so Leave and the destructor can both come
    // here.
    void LeaveSurface()
    {
        if (!over)
            return;
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(over, &leave);
        over = nullptr;
    }

    // Sends leave to the old surface, then enter and move to the new one. Within one surface, even
    // between its child windows, a move is all that is sent. The answer comes from the move, not
    // the enter.
    DROPEFFECT MoveTo(HWND hwnd, int x, int y, UINT keys)
    {
        QWindow* surface = SurfaceOf(hwnd);
        if (!surface)
            return DROPEFFECT_NONE;
        QPointF at = At(hwnd, x, y);
        if (surface != over) {
            LeaveSurface();
            over = surface;
            QDragEnterEvent enter(at.toPoint(), allowed, &mime, Buttons(keys), Modifiers(keys));
            QCoreApplication::sendEvent(surface, &enter);
        }
        QDragMoveEvent move(at.toPoint(), allowed, &mime, Buttons(keys), Modifiers(keys));
        QCoreApplication::sendEvent(surface, &move);
        return EffectOf(move);
    }
};

DragSession::DragSession(DragData data, DROPEFFECT allowed) : m_impl(std::make_unique<Impl>())
{
    if (!data.text.empty())
        m_impl->mime.setText(QString::fromStdWString(data.text));
    if (!data.files.empty()) {
        QList<QUrl> urls;
        for (const auto& path : data.files)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdWString(path)));
        m_impl->mime.setUrls(urls);
    }
    // Raw entries go in last, so one under text/plain replaces the text set above. QByteArray
    // copies the bytes, so `data` may go afterwards.
    for (const auto& [type, bytes] : data.data)
        m_impl->mime.setData(
            QString::fromStdString(type),
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    if (allowed & DROPEFFECT_COPY)
        m_impl->allowed |= Qt::CopyAction;
    if (allowed & DROPEFFECT_MOVE)
        m_impl->allowed |= Qt::MoveAction;
    if (allowed & DROPEFFECT_LINK)
        m_impl->allowed |= Qt::LinkAction;
}

DragSession::~DragSession()
{
    m_impl->LeaveSurface();
}

// Leaving first clears `over`, so MoveTo sends an enter even for the surface the drag was already
// on.
DROPEFFECT DragSession::Enter(HWND hwnd, int x, int y, UINT keys)
{
    // A drag comes over a window afresh.
    m_impl->LeaveSurface();
    return m_impl->MoveTo(hwnd, x, y, keys);
}

DROPEFFECT DragSession::Move(HWND hwnd, int x, int y, UINT keys)
{
    return m_impl->MoveTo(hwnd, x, y, keys);
}

// A drop counts on the surface that was last entered; elsewhere it returns DROPEFFECT_NONE and the
// drag goes on.
DROPEFFECT DragSession::Drop(HWND hwnd, int x, int y, UINT keys)
{
    QWindow* surface = Impl::SurfaceOf(hwnd);
    if (!surface || surface != m_impl->over)
        return DROPEFFECT_NONE;
    QDropEvent drop(Impl::At(hwnd, x, y), m_impl->allowed, &m_impl->mime, Impl::Buttons(keys),
                    Impl::Modifiers(keys));
    QCoreApplication::sendEvent(surface, &drop);
    // The drop ends the drag on this surface, so no leave may follow from the destructor.
    m_impl->over = nullptr;
    return Impl::EffectOf(drop);
}

void DragSession::Leave()
{
    m_impl->LeaveSurface();
}

} // namespace platform::testing
