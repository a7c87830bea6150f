// Message maps and the command route of one target.
#include "ThreadState.h"

#include <afx/CCmdTarget.h>
#include <afx/CCmdUI.h>
#include <afx/CWnd.h>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace platform::afx {

namespace {

// A plain bool without a destructor, so it can still be read after the holder below has been
// destroyed.
thread_local bool t_stateGone = false;

struct StateHolder
{
    ThreadState state;
    // The thread's temporary window objects end with it, as DeleteTempMap would end them.
    ~StateHolder()
    {
        // Moved out first, so that a destructor reaching the map cannot disturb the loop.
        auto temporary = std::move(state.temporary);
        state.temporary.clear();
        for (auto& entry : temporary) {
            // A temporary object does not own its window; with the handle cleared, deleting the
            // object leaves the window alone.
            entry.second->m_hWnd = nullptr;
            delete entry.second;
        }
        t_stateGone = true;
    }
};

} // namespace

ThreadState& CurrentThreadState()
{
    // Made on the first call in each thread and destroyed when that thread ends.
    thread_local StateHolder holder;
    return holder.state;
}

// For code that can run after the thread's state is gone, such as the destructor of a static
// CWinApp; it gets null instead of a dead object.
ThreadState* CurrentThreadStateIfAlive()
{
    return t_stateGone ? nullptr : &CurrentThreadState();
}

} // namespace platform::afx

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root map: just the end mark and no base map, so the searches below stop here.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, AfxCallEnd, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage)
{
    // Walks from the given map towards the root, so a derived class's entry hides its base's.
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nKind != AfxCallEnd; ++e) {
            if (e->nKind != AfxCallMessage)
                continue;
            // A registered message gets its number at run time and is compared through the
            // pointer. Zero means it has none yet and must not match message 0.
            if (e->pnRegistered ? *e->pnRegistered == nMessage && nMessage != 0 : e->nMessage == nMessage)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::DispatchCmdEntry(CCmdTarget* pTarget, const AFX_MSGMAP_ENTRY* pEntry, UINT nID, int nCode,
                                  void* pExtra)
{
    AFX_MSGCALL call{pEntry->nMessage, 0, 0, nID, nCode, pExtra};
    switch (pEntry->nKind) {
    case AfxCallUpdate: {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        // Cleared before the call so that the handler can set it again to pass the update on; the
        // result is then FALSE and routing continues.
        pCmdUI->m_bContinueRouting = FALSE;
        pEntry->pfn(pTarget, call);
        return !pCmdUI->m_bContinueRouting;
    }
    case AfxCallCommandEx:
        return pEntry->pfn(pTarget, call) != 0;
    default:
        pEntry->pfn(pTarget, call);
        return TRUE;
    }
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT nMsg = 0;
    UINT code = static_cast<UINT>(nCode);
    // Other codes may pack a message in the high word: 0x004E0005 is message 0x4E with code 5. The
    // update code is kept whole, as splitting it would make a false message.
    if (nCode != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(static_cast<UINT>(nCode));
        code = LOWORD(static_cast<UINT>(nCode));
    }
    if (nMsg == 0)
        nMsg = WM_COMMAND;
    // A reflected message names no control id: the entries of the reflecting object have none.
    bool reflected = nMsg >= WM_REFLECT_BASE;
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nKind != AfxCallEnd; ++e) {
            if (e->nKind == AfxCallMessage || e->nMessage != nMsg || e->nCode != code)
                continue;
            if (!reflected && (nID < e->nID || nID > e->nLastID))
                continue;
            // With pHandlerInfo this is only a question of who would handle the command; nothing
            // is called. CCmdUI::DoUpdate uses it to decide on enabling.
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = e;
                return TRUE;
            }
            // The first match settles it: even if an extended handler returns zero, the base maps
            // are not searched.
            return DispatchCmdEntry(this, e, nID, nCode, pExtra);
        }
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor()
{
    auto& st = platform::afx::CurrentThreadState();
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    // Only the outermost call saves the cursor; a nested one would save the wait cursor itself.
    if (st.nWaitCursorCount++ == 0)
        st.hcurWaitRestore = previous;
}

void CCmdTarget::EndWaitCursor()
{
    auto& st = platform::afx::CurrentThreadState();
    // An end without a begin is ignored, so the count cannot go below zero.
    if (st.nWaitCursorCount == 0)
        return;
    if (--st.nWaitCursorCount == 0) {
        ::SetCursor(st.hcurWaitRestore ? st.hcurWaitRestore : ::LoadCursor(nullptr, IDC_ARROW));
        st.hcurWaitRestore = nullptr;
    }
}

void CCmdTarget::RestoreWaitCursor()
{
    if (platform::afx::CurrentThreadState().nWaitCursorCount > 0)
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}
