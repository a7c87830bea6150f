// One drag at a time comes from the window system: the window under the pointer that is registered as a
// drop target (or else accepts files) takes it, the deepest one first. A target hears DragEnter when the
// pointer comes over it, DragOver as it moves and, so that it can scroll, while it rests, and Drop or
// DragLeave at the end. Its answer goes back to Qt as the drop action.
#include "DragRouter.h"

#include "DataObjects.h"

#include "../clipboard/DropFiles.h"
#include "../window/Timers.h"

#include <platform/messages.h>
#include <platform/oledragdrop.h>
#include <platform/window.h>
#include <platform/winuser.h>

#include <QDropEvent>
#include <QMimeData>

#include <map>

namespace platform::ole {

namespace {

std::map<HWND, IDropTarget*>& Targets()
{
    static std::map<HWND, IDropTarget*> targets;
    return targets;
}

struct Drag
{
    HWND surface = nullptr;
    const QMimeData* mime = nullptr;
    MimeDataObject* data = nullptr;
    DWORD allowed = DROPEFFECT_NONE; // what the source lets happen
    DWORD keys = 0;
    POINTL point{};
    HWND target = nullptr;             // the window that has the drag now
    IDropTarget* dropTarget = nullptr; // its target, held while the drag is over it
    bool files = false;                // it takes files as WM_DROPFILES instead
    DWORD effect = DROPEFFECT_NONE;    // its last answer
};

Drag& Current()
{
    static Drag drag;
    return drag;
}

// The key of the timer that repeats DragOver while the pointer rests.
const int kRestKey = 0;

DWORD EffectsOf(Qt::DropActions actions)
{
    DWORD e = DROPEFFECT_NONE;
    if (actions & Qt::CopyAction)
        e |= DROPEFFECT_COPY;
    if (actions & Qt::MoveAction)
        e |= DROPEFFECT_MOVE;
    if (actions & Qt::LinkAction)
        e |= DROPEFFECT_LINK;
    return e;
}

Qt::DropAction ActionOf(DWORD effect)
{
    if (effect & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (effect & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (effect & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

DWORD KeysOf(const QDropEvent* e)
{
    DWORD k = 0;
    Qt::MouseButtons b = e->buttons();
    Qt::KeyboardModifiers m = e->modifiers();
    if (b & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (b & Qt::RightButton)
        k |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (m & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (m & Qt::ControlModifier)
        k |= MK_CONTROL;
    if (m & Qt::AltModifier)
        k |= MK_ALT;
    return k;
}

POINTL ScreenPointOf(HWND top, QPointF position)
{
    RECT wr{};
    GetWindowRect(top, &wr);
    return POINTL{wr.left + static_cast<LONG>(position.x()), wr.top + static_cast<LONG>(position.y())};
}

struct Hit
{
    HWND window = nullptr;
    IDropTarget* target = nullptr;
    bool files = false;
};

// The window of `top` at the point that takes the drag: registered, or accepting the files it carries.
Hit HitAt(HWND top, POINTL point, bool hasFiles)
{
    HWND w = WindowFromPoint(POINT{point.x, point.y});
    if (!w || GetAncestor(w, GA_ROOT) != top)
        return {};
    for (; w; w = GetAncestor(w, GA_PARENT)) {
        auto it = Targets().find(w);
        if (it != Targets().end())
            return {w, it->second, false};
        if (hasFiles && (GetWindowLongPtr(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES))
            return {w, nullptr, true};
        if (!(GetWindowLongPtr(w, GWL_STYLE) & WS_CHILD))
            break;
    }
    return {};
}

void Over()
{
    Drag& d = Current();
    if (!d.dropTarget)
        return;
    DWORD effect = d.allowed;
    if (FAILED(d.dropTarget->DragOver(d.keys, d.point, &effect)))
        effect = DROPEFFECT_NONE;
    // The target may have gone while it answered.
    if (d.dropTarget)
        d.effect = effect;
}

void RestartRestTimer()
{
    platform::window::SetSystemTimer(&kRestKey, DD_DEFSCROLLINTERVAL, [] { Over(); });
}

void LeaveTarget()
{
    Drag& d = Current();
    platform::window::KillSystemTimer(&kRestKey);
    IDropTarget* t = d.dropTarget;
    d.dropTarget = nullptr;
    d.target = nullptr;
    d.files = false;
    d.effect = DROPEFFECT_NONE;
    if (t) {
        t->DragLeave();
        t->Release();
    }
}

void EnterTarget(const Hit& hit)
{
    Drag& d = Current();
    d.target = hit.window;
    d.files = hit.files;
    d.effect = DROPEFFECT_NONE;
    if (hit.files) {
        d.effect = d.allowed & DROPEFFECT_COPY;
        return;
    }
    d.dropTarget = hit.target;
    d.dropTarget->AddRef();
    DWORD effect = d.allowed;
    if (FAILED(d.dropTarget->DragEnter(d.data, d.keys, d.point, &effect)))
        effect = DROPEFFECT_NONE;
    if (d.dropTarget) {
        d.effect = effect;
        RestartRestTimer();
    }
}

// Follows the pointer to the window under it; with `over` a target it stays on hears DragOver.
void Follow(QDropEvent* e, bool over)
{
    Drag& d = Current();
    d.keys = KeysOf(e);
    d.point = ScreenPointOf(d.surface, e->position());
    Hit hit = HitAt(d.surface, d.point, !platform::dragdrop::FilesOf(d.mime).empty());
    if (hit.window != d.target) {
        LeaveTarget();
        if (hit.window)
            EnterTarget(hit);
    } else if (over && d.dropTarget) {
        Over();
        RestartRestTimer();
    }
}

void Answer(QDropEvent* e, DWORD effect)
{
    Qt::DropAction action = ActionOf(effect & Current().allowed);
    e->setDropAction(action);
    if (action == Qt::IgnoreAction)
        e->ignore();
    else
        e->accept();
}

void EndDrag()
{
    LeaveTarget();
    Drag& d = Current();
    if (d.data) {
        d.data->Forget();
        d.data->Release();
    }
    d = Drag{};
}

void Begin(HWND top, QDropEvent* e)
{
    EndDrag();
    Drag& d = Current();
    d.surface = top;
    d.mime = e->mimeData();
    d.data = new MimeDataObject(d.mime);
    d.allowed = EffectsOf(e->possibleActions());
}

void Drop(QDropEvent* e)
{
    Drag& d = Current();
    Follow(e, false);
    if (d.files) {
        platform::dragdrop::PostDrop(d.target, POINT{d.point.x, d.point.y},
                                     platform::dragdrop::FilesOf(d.mime));
        Answer(e, DROPEFFECT_COPY);
    } else if (d.dropTarget && (d.effect & d.allowed)) {
        platform::window::KillSystemTimer(&kRestKey);
        IDropTarget* t = d.dropTarget;
        d.dropTarget = nullptr;
        d.target = nullptr;
        DWORD effect = d.allowed;
        if (FAILED(t->Drop(d.data, d.keys, d.point, &effect)))
            effect = DROPEFFECT_NONE;
        t->Release();
        Answer(e, effect);
    } else {
        // A drop where the target said no is a drag that left it.
        Answer(e, DROPEFFECT_NONE);
    }
    EndDrag();
}

} // namespace

void SurfaceDragEvent(HWND top, QEvent* event)
{
    Drag& d = Current();
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* e = static_cast<QDropEvent*>(event);
        Begin(top, e);
        Follow(e, true);
        Answer(e, d.effect);
        break;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        if (d.surface != top)
            Begin(top, e);
        Follow(e, true);
        Answer(e, d.effect);
        break;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (d.surface != top)
            Begin(top, e);
        Drop(e);
        break;
    }
    case QEvent::DragLeave:
        if (d.surface == top)
            EndDrag();
        event->accept();
        break;
    default:
        break;
    }
}

void WindowDestroyed(HWND hwnd)
{
    Drag& d = Current();
    if (d.target == hwnd)
        LeaveTarget();
    if (d.surface == hwnd)
        EndDrag();
    auto it = Targets().find(hwnd);
    if (it != Targets().end()) {
        IDropTarget* t = it->second;
        Targets().erase(it);
        t->Release();
    }
}

} // namespace platform::ole

using namespace platform::ole;

HRESULT RegisterDragDrop(HWND hwnd, LPDROPTARGET target)
{
    if (!target)
        return E_INVALIDARG;
    if (!IsWindow(hwnd))
        return DRAGDROP_E_INVALIDHWND;
    if (Targets().count(hwnd))
        return DRAGDROP_E_ALREADYREGISTERED;
    target->AddRef();
    Targets()[hwnd] = target;
    return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd)
{
    auto it = Targets().find(hwnd);
    if (it == Targets().end())
        return DRAGDROP_E_NOTREGISTERED;
    IDropTarget* t = it->second;
    Targets().erase(it);
    if (Current().target == hwnd)
        LeaveTarget();
    t->Release();
    return S_OK;
}
