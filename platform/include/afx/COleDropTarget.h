#pragma once
// A window's drop target: once registered, drags from other programs over the window (and over its
// children that have no target of their own) come to the virtual callbacks below with the data, the key
// state (MK_ bits) and the point in the window's client coordinates. A drag hears OnDragEnter, then
// OnDragOver as it moves and rests (OnDragScroll is asked first each time; a scroll effect stands for
// OnDragOver's answer), then OnDropEx and, when that returns -1, OnDrop with the last effect; or
// OnDragLeave when it leaves the window or is cancelled.

#include <afx/CCmdTarget.h>
#include <afx/COleDataObject.h>
#include <afx/CRect.h>

class CWnd;

class COleDropTarget : public CCmdTarget
{
    DECLARE_DYNAMIC(COleDropTarget)
public:
    COleDropTarget();
    // Revokes the target if it is still registered.
    ~COleDropTarget() override;

    // The window becomes a drop target; FALSE when it has no window or already has a target.
    BOOL Register(CWnd* pWnd);
    virtual void Revoke();

    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // dropDefault: the effect of the last OnDragOver; dropList: what the source allows. -1 asks for
    // OnDrop.
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                DROPEFFECT dropList, CPoint point);
    // Scrolls a window that has scroll bars while the point rests within nScrollInset pixels of an
    // edge of its client area: after nScrollDelay ms one line, then one every nScrollInterval ms.
    // Returns DROPEFFECT_SCROLL with the effect the keys ask for there, DROPEFFECT_NONE elsewhere.
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

    // The system's drag-scroll settings, for every target.
    static int nScrollInset;
    static UINT nScrollDelay;
    static UINT nScrollInterval;

protected:
    HWND m_hWnd = nullptr;                 // the registered window
    LPDATAOBJECT m_lpDataObject = nullptr; // the data of the drag over the window, held while it lasts
    // Drag scrolling: the scroll code of the band the point is in (horizontal code in the low byte,
    // vertical in the high byte, 0xFF for none; 0xFFFF outside), when it last scrolled or came in, and
    // the wait before the next step.
    UINT m_nTimerID = 0xFFFF;
    DWORD m_dwLastTick = 0;
    UINT m_nScrollDelay = 0;
    DROPEFFECT m_dropEffectLast = DROPEFFECT_NONE; // the answer of the last enter or move

private:
    // The platform's view of the target.
    class XDropTarget : public IDropTarget
    {
    public:
        explicit XDropTarget(COleDropTarget* pThis) : m_pThis(pThis) {}
        virtual ~XDropTarget() = default;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
        ULONG STDMETHODCALLTYPE AddRef() override;
        ULONG STDMETHODCALLTYPE Release() override;
        HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL pt,
                                            DWORD* pdwEffect) override;
        HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL pt, DWORD* pdwEffect) override;
        HRESULT STDMETHODCALLTYPE DragLeave() override;
        HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL pt,
                                       DWORD* pdwEffect) override;

    private:
        COleDropTarget* m_pThis;
        ULONG m_nRefs = 0;
    };
    XDropTarget m_xDropTarget{this};

    CWnd* WindowAndPoint(POINTL pt, CPoint* pPoint) const;
    void EndDrag();
};
