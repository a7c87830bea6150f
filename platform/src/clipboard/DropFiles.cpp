#include "DropFiles.h"

#include "../window/Internal.h"
#include "../window/SurfaceWindow.h"
#include "../window/TopLevelSurface.h"
#include "../window/Window.h"

#include <platform/clipboard.h>
#include <platform/dialogtesting.h>
#include <platform/dragdrop.h>
#include <platform/winuser.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include <cstring>

namespace platform::dragdrop {

namespace {

// The block behind an HDROP: this header, then the names, each terminated, and an empty name.
struct DropHeader
{
    DWORD filesOffset;
    POINT pt;
    BOOL nonClient;
    BOOL wide;
};

HWND WindowOfSurface(QObject* object)
{
    for (platform::window::Window* w : platform::window::AllWindows())
        if (w->surface && static_cast<QObject*>(w->surface->QtWindow()) == object)
            return w->handle;
    return nullptr;
}

std::vector<std::wstring> FilesOf(const QMimeData* md)
{
    std::vector<std::wstring> files;
    if (!md || !md->hasUrls())
        return files;
    for (const QUrl& url : md->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdWString());
    return files;
}

POINT ScreenPointOf(HWND top, QPointF position)
{
    RECT wr{};
    GetWindowRect(top, &wr);
    return POINT{wr.left + static_cast<LONG>(position.x()), wr.top + static_cast<LONG>(position.y())};
}

class DropFilter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QEvent::Type t = event->type();
        if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop)
            return false;
        HWND top = WindowOfSurface(watched);
        if (!top)
            return false;
        auto* e = static_cast<QDropEvent*>(event);
        std::vector<std::wstring> files = FilesOf(e->mimeData());
        POINT screen = ScreenPointOf(top, e->position());
        HWND target = files.empty() ? nullptr : DropTargetAt(screen);
        if (!target) {
            e->ignore();
            return true;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        if (t == QEvent::Drop)
            PostDrop(target, screen, files);
        return true;
    }
};

} // namespace

void WatchDrops()
{
    static DropFilter* filter = nullptr;
    if (filter)
        return;
    platform::window::EnsureGuiApplication();
    filter = new DropFilter;
    QCoreApplication::instance()->installEventFilter(filter);
}

HWND DropTargetAt(POINT screen)
{
    for (HWND w = WindowFromPoint(screen); w; w = GetAncestor(w, GA_PARENT)) {
        if (GetWindowLongPtr(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
            return w;
        if (!(GetWindowLongPtr(w, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

bool PostDrop(HWND target, POINT screen, const std::vector<std::wstring>& files)
{
    size_t chars = 1;
    for (const auto& f : files)
        chars += f.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DropHeader) + chars * sizeof(wchar_t));
    if (!block)
        return false;
    auto* header = static_cast<DropHeader*>(GlobalLock(block));
    header->filesOffset = sizeof(DropHeader);
    POINT client = screen;
    ScreenToClient(target, &client);
    RECT cr;
    GetClientRect(target, &cr);
    header->pt = client;
    header->nonClient = PtInRect(&cr, client) ? FALSE : TRUE;
    header->wide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(header) + sizeof(DropHeader));
    for (const auto& f : files) {
        std::wmemcpy(names, f.c_str(), f.size());
        names += f.size() + 1;
    }
    GlobalUnlock(block);
    if (!PostMessage(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

} // namespace platform::dragdrop

namespace {

const platform::dragdrop::DropHeader* HeaderOf(HDROP drop)
{
    HGLOBAL block = reinterpret_cast<HGLOBAL>(drop);
    if (GlobalSize(block) < sizeof(platform::dragdrop::DropHeader))
        return nullptr;
    return static_cast<const platform::dragdrop::DropHeader*>(GlobalLock(block));
}

} // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    if (!IsWindow(hwnd))
        return;
    platform::dragdrop::WatchDrops();
    LONG_PTR ex = GetWindowLongPtr(hwnd, GWL_EXSTYLE);
    SetWindowLongPtr(hwnd, GWL_EXSTYLE, accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~WS_EX_ACCEPTFILES));
}

UINT DragQueryFile(HDROP drop, UINT index, LPWSTR buffer, UINT maxCount)
{
    const auto* header = HeaderOf(drop);
    if (!header)
        return 0;
    SIZE_T size = GlobalSize(reinterpret_cast<HGLOBAL>(drop));
    const auto* begin =
        reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(header) + header->filesOffset);
    const auto* end = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(header) + size);
    UINT n = 0;
    UINT result = 0;
    for (const wchar_t* p = begin; p < end && *p;) {
        const wchar_t* q = p;
        while (q < end && *q)
            ++q;
        if (n == index) {
            size_t len = static_cast<size_t>(q - p);
            if (!buffer) {
                result = static_cast<UINT>(len);
            } else if (maxCount > 0) {
                size_t c = std::min<size_t>(len, maxCount - 1);
                std::wmemcpy(buffer, p, c);
                buffer[c] = 0;
                result = static_cast<UINT>(c);
            }
            GlobalUnlock(reinterpret_cast<HGLOBAL>(drop));
            return result;
        }
        ++n;
        p = q + 1;
    }
    GlobalUnlock(reinterpret_cast<HGLOBAL>(drop));
    return index == 0xFFFFFFFFu ? n : 0;
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point)
{
    const auto* header = HeaderOf(drop);
    if (!header || !point)
        return FALSE;
    *point = header->pt;
    BOOL inside = !header->nonClient;
    GlobalUnlock(reinterpret_cast<HGLOBAL>(drop));
    return inside;
}

void DragFinish(HDROP drop)
{
    GlobalFree(reinterpret_cast<HGLOBAL>(drop));
}

namespace platform::testing {

void DropFiles(HWND hwnd, const std::vector<std::wstring>& paths, int x, int y)
{
    platform::dragdrop::WatchDrops();
    HWND top = GetAncestor(hwnd, GA_ROOT);
    platform::window::Window* w = platform::window::Lookup(top);
    if (!w || !w->surface || !w->surface->QtWindow())
        return;
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    RECT wr;
    GetWindowRect(top, &wr);
    QPoint at(p.x - wr.left, p.y - wr.top);
    QMimeData md;
    QList<QUrl> urls;
    for (const auto& path : paths)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdWString(path)));
    md.setUrls(urls);
    QWindow* target = w->surface->QtWindow();
    QDragEnterEvent enter(at, Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace platform::testing
