// A window's drop target: the platform's drag callbacks turned into the target's virtual calls, with
// the point in the window's client coordinates, and the automatic scrolling near the edges.
#include <afx/COleDropTarget.h>
#include <afx/CScrollBar.h>
#include <afx/CWnd.h>

#include <platform/system.h>

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

int COleDropTarget::nScrollInset = DD_DEFSCROLLINSET;
// Milliseconds to wait in an edge band before the first scroll step. The constructor copies it to
// m_nScrollDelay, and OnDragScroll puts it back whenever the band changes.
UINT COleDropTarget::nScrollDelay = DD_DEFSCROLLDELAY;
// Milliseconds between the steps that follow the first.
UINT COleDropTarget::nScrollInterval = DD_DEFSCROLLINTERVAL;

namespace {

// What the target asked for where the source allows it; otherwise the nearest kind the source allows,
// since the target would take the data either way.
DROPEFFECT AllowedEffect(DROPEFFECT effect, DWORD allowed)
{
    // The scroll bit is kept apart because it is no kind of transfer, and must survive whatever
    // kind is chosen below.
    DROPEFFECT scroll = effect & DROPEFFECT_SCROLL;
    DROPEFFECT kinds = effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    if (kinds == DROPEFFECT_NONE)
        return scroll;
    if (kinds & allowed)
        return (kinds & allowed) | scroll;
    // The order is the preference. A target asking for MOVE (2) where the source allows COPY and
    // LINK (1 | 4 = 5) has 2 & 5 = 0 in common and gets COPY.
    for (DROPEFFECT kind : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
        if (allowed & kind)
            return kind | scroll;
    return scroll;
}

// Ctrl copies, Ctrl+Shift links, anything else moves.
DROPEFFECT EffectOfKeys(DWORD dwKeyState)
{
    // Has to be tested before Ctrl alone, which would also match Ctrl+Shift and answer COPY.
    if ((dwKeyState & (MK_CONTROL | MK_SHIFT)) == (MK_CONTROL | MK_SHIFT))
        return DROPEFFECT_LINK;
    if (dwKeyState & MK_CONTROL)
        return DROPEFFECT_COPY;
    return DROPEFFECT_MOVE;
}

} // namespace

COleDropTarget::COleDropTarget() : m_nScrollDelay(nScrollDelay) {}

COleDropTarget::~COleDropTarget()
{
    // Without a registered window there is nothing to revoke, but EndDrag below still drops any
    // data object left from a drag.
    if (m_hWnd)
        COleDropTarget::Revoke();
    EndDrag();
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    // One target serves one window at a time: a second Register fails until Revoke has cleared
    // m_hWnd.
    if (!pWnd || !pWnd->m_hWnd || m_hWnd)
        return FALSE;
    if (FAILED(::RegisterDragDrop(pWnd->m_hWnd, &m_xDropTarget)))
        return FALSE;
    // Stored only after the registration succeeded, so a failed call can be tried again.
    m_hWnd = pWnd->m_hWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (!m_hWnd)
        return;
    // A drag over the window hears it leave while the window is still known.
    ::RevokeDragDrop(m_hWnd);
    EndDrag();
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd*) {}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    // -1 means "not handled here" and makes Drop fall back on OnDrop; DROPEFFECT_NONE, by
    // contrast, would be a final answer.
    return static_cast<DROPEFFECT>(-1);
}

// Scrolls while the pointer is in the band just inside the client edges. No timer runs: a step can
// happen only when DragOver calls in, and the tick count decides whether it is due. With a 200 by
// 100 client area, an inset of 10 and a horizontal bar, point (195, 50) is past the inner right
// edge of 190, so codeH is SB_LINEDOWN (1), codeV stays 0xFF and nCode becomes 0xFF01.
DROPEFFECT COleDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    DWORD style = pWnd->GetStyle();
    CScrollBar* pBarH = pWnd->GetScrollBarCtrl(SB_HORZ);
    CScrollBar* pBarV = pWnd->GetScrollBarCtrl(SB_VERT);
    // A direction counts as scrollable through the window's own bar or a separate scroll bar
    // control.
    bool horz = (style & WS_HSCROLL) || pBarH;
    bool vert = (style & WS_VSCROLL) || pBarV;

    CRect client;
    pWnd->GetClientRect(&client);
    CRect inner = client;
    ::InflateRect(&inner, -nScrollInset, -nScrollInset);
    // 0xFF stands for no step in that direction, so two idle directions pack into 0xFFFF, the same
    // value m_nTimerID holds when no band is active.
    BYTE codeH = 0xFF;
    BYTE codeV = 0xFF;
    // PtInRect leaves out the right and bottom edges, which is why those sides are compared with
    // >= and the others with <.
    if (::PtInRect(&client, point) && !::PtInRect(&inner, point)) {
        if (horz && point.x < inner.left)
            codeH = SB_LINEUP;
        else if (horz && point.x >= inner.right)
            codeH = SB_LINEDOWN;
        if (vert && point.y < inner.top)
            codeV = SB_LINEUP;
        else if (vert && point.y >= inner.bottom)
            codeV = SB_LINEDOWN;
    }
    UINT nCode = MAKEWORD(codeH, codeV);
    if (nCode == 0xFFFF) {
        // Forgetting the band makes a pointer that comes back to it wait the full delay again.
        m_nTimerID = 0xFFFF;
        return DROPEFFECT_NONE;
    }

    DWORD now = ::GetTickCount();
    // m_nTimerID holds the code of the last band, not a timer's id.
    if (nCode != m_nTimerID) {
        // A new band: the first step waits the delay.
        m_dwLastTick = now;
        m_nScrollDelay = nScrollDelay;
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x20 gives
    // 0x30, or 48 ms.
    if (now - m_dwLastTick >= m_nScrollDelay) {
        if (codeH != 0xFF)
            pWnd->SendMessage(WM_HSCROLL, MAKEWPARAM(codeH, 0),
                              reinterpret_cast<LPARAM>(AfxGetSafeHwnd(pBarH)));
        if (codeV != 0xFF)
            pWnd->SendMessage(WM_VSCROLL, MAKEWPARAM(codeV, 0),
                              reinterpret_cast<LPARAM>(AfxGetSafeHwnd(pBarV)));
        m_dwLastTick = now;
        // From here on the shorter or longer repeat interval applies, until the band changes.
        m_nScrollDelay = nScrollInterval;
    }
    m_nTimerID = nCode;
    // The scroll bit is returned even while the delay is still running, so DragOver does not ask
    // OnDragOver inside a band.
    return DROPEFFECT_SCROLL | EffectOfKeys(dwKeyState);
}

// Returns null, leaving *pPoint as it was, when no window is registered or the window no longer
// exists.
CWnd* COleDropTarget::WindowAndPoint(POINTL pt, CPoint* pPoint) const
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return nullptr;
    POINT p{pt.x, pt.y};
    ::ScreenToClient(m_hWnd, &p);
    *pPoint = CPoint(p);
    return CWnd::FromHandle(m_hWnd);
}

// Ends the state of one drag and drops the reference DragEnter took. Calling it again changes
// nothing. It also clears m_dropEffectLast, so Drop has to read that first.
void COleDropTarget::EndDrag()
{
    if (m_lpDataObject)
        m_lpDataObject->Release();
    m_lpDataObject = nullptr;
    m_nTimerID = 0xFFFF;
    m_dropEffectLast = DROPEFFECT_NONE;
}

// ---- The platform's callbacks ----------------------------------------------------------------------------

HRESULT COleDropTarget::XDropTarget::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The target lives as long as its COleDropTarget; the count only tells who holds it.
ULONG COleDropTarget::XDropTarget::AddRef()
{
    return ++m_nRefs;
}

ULONG COleDropTarget::XDropTarget::Release()
{
    // A release too many stays at zero instead of wrapping round to a huge count.
    return m_nRefs ? --m_nRefs : 0;
}

HRESULT COleDropTarget::XDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect || !data)
        return E_INVALIDARG;
    // The parameter brings in what the source allows and carries out the answer. It is read first
    // and then set to none, so that the early error returns below report a refusal.
    DWORD allowed = *pdwEffect;
    *pdwEffect = DROPEFFECT_NONE;
    CPoint point;
    CWnd* pWnd = m_pThis->WindowAndPoint(pt, &point);
    // Clears what an earlier drag may have left before the new data object is stored; done even
    // when the window turns out to be gone.
    m_pThis->EndDrag();
    if (!pWnd)
        return E_UNEXPECTED;
    // DragOver is not given the data object, so a counted reference is kept until EndDrag.
    data->AddRef();
    m_pThis->m_lpDataObject = data;
    COleDataObject dataObject;
    // FALSE: the wrapper only borrows the object, and its destructor leaves the reference alone.
    dataObject.Attach(data, FALSE);
    DROPEFFECT effect = m_pThis->OnDragEnter(pWnd, &dataObject, keyState, point);
    *pdwEffect = m_pThis->m_dropEffectLast = AllowedEffect(effect, allowed);
    return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragOver(DWORD keyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect)
        return E_INVALIDARG;
    DWORD allowed = *pdwEffect;
    *pdwEffect = DROPEFFECT_NONE;
    CPoint point;
    CWnd* pWnd = m_pThis->WindowAndPoint(pt, &point);
    if (!pWnd || !m_pThis->m_lpDataObject)
        return E_UNEXPECTED;
    // Scrolling is asked first; the target's own OnDragOver is called only when the point is in no
    // active band.
    DROPEFFECT effect = m_pThis->OnDragScroll(pWnd, keyState, point);
    if (!(effect & DROPEFFECT_SCROLL)) {
        COleDataObject dataObject;
        dataObject.Attach(m_pThis->m_lpDataObject, FALSE);
        effect = m_pThis->OnDragOver(pWnd, &dataObject, keyState, point);
    }
    *pdwEffect = m_pThis->m_dropEffectLast = AllowedEffect(effect, allowed);
    return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragLeave()
{
    CPoint point;
    // Only the window is wanted here; the point is a dummy.
    CWnd* pWnd = m_pThis->WindowAndPoint(POINTL{0, 0}, &point);
    m_pThis->m_nTimerID = 0xFFFF;
    if (pWnd)
        m_pThis->OnDragLeave(pWnd);
    m_pThis->EndDrag();
    return S_OK;
}

HRESULT COleDropTarget::XDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect || !data)
        return E_INVALIDARG;
    DWORD allowed = *pdwEffect;
    *pdwEffect = DROPEFFECT_NONE;
    CPoint point;
    CWnd* pWnd = m_pThis->WindowAndPoint(pt, &point);
    if (!pWnd) {
        m_pThis->EndDrag();
        return E_UNEXPECTED;
    }
    m_pThis->m_nTimerID = 0xFFFF;
    // The effect last shown to the user is the default for the drop. A drop made while a band
    // reported copy with scroll gives plain DROPEFFECT_COPY.
    DROPEFFECT dropDefault = m_pThis->m_dropEffectLast & ~DROPEFFECT_SCROLL;
    COleDataObject dataObject;
    dataObject.Attach(data, FALSE);
    DROPEFFECT effect = m_pThis->OnDropEx(pWnd, &dataObject, dropDefault, allowed, point);
    // OnDrop is tried only when OnDropEx declined and the drag had settled on a kind; its FALSE
    // turns the result into none.
    if (effect == static_cast<DROPEFFECT>(-1))
        effect = dropDefault != DROPEFFECT_NONE && m_pThis->OnDrop(pWnd, &dataObject, dropDefault, point)
                     ? dropDefault
                     : DROPEFFECT_NONE;
    *pdwEffect = effect & allowed;
    m_pThis->EndDrag();
    return S_OK;
}
