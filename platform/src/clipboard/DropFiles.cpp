/*
 * Carries dropped file names from Qt's drag data to a window and back out through the HDROP calls.
 * The names travel in one global block: a DROPFILES header, then each name with its terminator,
 * then one more terminator that ends the list. PostDrop builds that block with MakeDropFiles and
 * posts it as the message's WPARAM; the receiver reads it with DragQueryFile and DragQueryPoint
 * and releases it with DragFinish, after which the handle is stale. The testing entry sends Qt
 * drag events to the surface's window instead of posting the message itself.
 */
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

// URLs that are not local, such as web links, are skipped, so the result may be empty even when
// the data has URLs. The order of the rest is kept.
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

HGLOBAL MakeDropFiles(POINT point, BOOL nonClient, const std::vector<std::wstring>& files)
{
    // Starts at 1 for the terminator that ends the list; each name adds its own. "/a" and "/bc"
    // need 1 + 3 + 4 = 8 characters.
    size_t chars = 1;
    for (const auto& f : files)
        chars += f.size() + 1;
    // The zero fill supplies every terminator, since the loop below copies only the characters of
    // the names and steps over the gaps.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    if (!block)
        return nullptr;
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->pt = point;
    header->fNC = nonClient;
    header->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(header) + sizeof(DROPFILES));
    for (const auto& f : files) {
        std::wmemcpy(names, f.c_str(), f.size());
        names += f.size() + 1;
    }
    GlobalUnlock(block);
    return block;
}

// On success the block belongs to the receiver of the message; when posting fails nobody else
// knows of it, so it is freed here.
bool PostDrop(HWND target, POINT screen, const std::vector<std::wstring>& files)
{
    POINT client = screen;
    ScreenToClient(target, &client);
    RECT cr;
    GetClientRect(target, &cr);
    // The point is stored in client coordinates even when it lies outside the client area; fNC
    // then tells the receiver so.
    HGLOBAL block = MakeDropFiles(client, PtInRect(&cr, client) ? FALSE : TRUE, files);
    if (!block)
        return false;
    if (!PostMessage(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

} // namespace platform::dragdrop

namespace {

// Returns the block locked, so a caller that gets a header has to unlock it. A stale handle has
// size 0 and is refused here, as is a block too small for the header.
const DROPFILES* HeaderOf(HDROP drop)
{
    HGLOBAL block = reinterpret_cast<HGLOBAL>(drop);
    if (GlobalSize(block) < sizeof(DROPFILES))
        return nullptr;
    return static_cast<const DROPFILES*>(GlobalLock(block));
}

} // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    if (!IsWindow(hwnd))
        return;
    LONG_PTR ex = GetWindowLongPtr(hwnd, GWL_EXSTYLE);
    SetWindowLongPtr(hwnd, GWL_EXSTYLE, accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~WS_EX_ACCEPTFILES));
}

// An index of 0xFFFFFFFF matches no name, so the walk runs to the end and the count is returned;
// any other index past the last name gives 0.
UINT DragQueryFile(HDROP drop, UINT index, LPWSTR buffer, UINT maxCount)
{
    const auto* header = HeaderOf(drop);
    if (!header)
        return 0;
    SIZE_T size = GlobalSize(reinterpret_cast<HGLOBAL>(drop));
    const auto* begin =
        reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(header) + header->pFiles);
    const auto* end = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(header) + size);
    UINT n = 0;
    UINT result = 0;
    // An empty name ends the list, and the block's size bounds the walk if that terminator is
    // absent.
    for (const wchar_t* p = begin; p < end && *p;) {
        const wchar_t* q = p;
        while (q < end && *q)
            ++q;
        if (n == index) {
            size_t len = static_cast<size_t>(q - p);
            // Without a buffer the result is the length without the terminator, so the caller has
            // to allocate one character more.
            if (!buffer) {
                result = static_cast<UINT>(len);
            } else if (maxCount > 0) {
                // Keeps room for the terminator: with maxCount 4, "/home" is cut to "/ho" and the
                // result is 3.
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
    // The point is written in either case; FALSE here means outside the client area, not failure.
    BOOL inside = !header->fNC;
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
    HWND top = GetAncestor(hwnd, GA_ROOT);
    platform::window::Window* w = platform::window::Lookup(top);
    if (!w || !w->surface || !w->surface->QtWindow())
        return;
    POINT p{x, y};
    // From the client area of hwnd, which may be a child, by way of the screen to the top-level
    // window's corner, because the events go to the root's surface.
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
    // A target that refuses the enter event gets no drop, as in a real drag.
    if (!enter.isAccepted())
        return;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace platform::testing
