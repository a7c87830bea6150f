// The message loop of a thread and its idle work.
#include "ThreadState.h"

#include <afx/CDC.h>
#include <afx/CGdiObject.h>
#include <afx/CImageList.h>
#include <afx/CMenu.h>
#include <afx/CWinThread.h>
#include <afx/CWnd.h>

#include <algorithm>
#include <mutex>
#include <vector>

using platform::afx::CurrentThreadState;

// Runs a thread's message loop and the idle work between messages. Run calls OnIdle while the
// queue is empty, then PumpMessage fetches each message into m_msgCur, offers it for
// pre-translation and dispatches it if nobody took it. IsIdleMessage then decides whether that
// message starts a new round of idle work. The current thread object is kept in the per-thread
// state, so the free functions can look it up and fall back to simpler handling when there is
// none.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

std::mutex g_tempMapMutex;
std::vector<void (*)()>& TempMapCleaners()
{
    // Built on the first call, so a cleaner can register during static initialisation, whatever
    // order the files are initialised in.
    static std::vector<void (*)()> cleaners;
    return cleaners;
}

} // namespace

void AfxRegisterTempMap(void (*pfnDelete)())
{
    std::lock_guard<std::mutex> lock(g_tempMapMutex);
    auto& v = TempMapCleaners();
    if (std::find(v.begin(), v.end(), pfnDelete) == v.end())
        v.push_back(pfnDelete);
}

void AfxDeleteTempMaps()
{
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
    CImageList::DeleteTempMap();
    // The list is copied under the lock and run after it is released, so a cleaner may call
    // AfxRegisterTempMap without deadlocking on the mutex.
    std::vector<void (*)()> cleaners;
    {
        std::lock_guard<std::mutex> lock(g_tempMapMutex);
        cleaners = TempMapCleaners();
    }
    for (auto pfn : cleaners)
        pfn();
}

CWinThread::CWinThread()
{
    // The first thread object of a thread is its own until another is made current.
    auto& st = CurrentThreadState();
    if (!st.pThread)
        st.pThread = this;
}

CWinThread::~CWinThread()
{
    auto* st = platform::afx::CurrentThreadStateIfAlive();
    if (st && st->pThread == this)
        st->pThread = nullptr;
}

CWinThread* CWinThread::Current()
{
    return CurrentThreadState().pThread;
}

void CWinThread::MakeCurrent()
{
    CurrentThreadState().pThread = this;
}

CWinThread* AfxGetThread()
{
    return CWinThread::Current();
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    // When GetMessage returns 0 it has left WM_QUIT in m_msgCur, whose wParam is the exit code
    // given to PostQuitMessage.
    int nResult = static_cast<int>(m_msgCur.wParam);
    return nResult;
}

CWnd* CWinThread::GetMainWnd()
{
    if (m_pActiveWnd)
        return m_pActiveWnd;
    return m_pMainWnd;
}

BOOL CWinThread::ProcessMessageFilter(int, LPMSG)
{
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (ProcessMessageFilter(-1, pMsg))
        return TRUE;
    // From the target window up to the main window; then the main window, if it was not on the way.
    CWnd* pMainWnd = GetMainWnd();
    HWND hWndStop = AfxGetSafeHwnd(pMainWnd);
    if (CWnd::WalkPreTranslateTree(hWndStop, pMsg))
        return TRUE;
    if (pMainWnd && pMainWnd->m_hWnd && pMsg->hwnd != pMainWnd->m_hWnd &&
        !::IsChild(pMainWnd->m_hWnd, pMsg->hwnd) && pMainWnd->PreTranslateMessage(pMsg))
        return TRUE;
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // A mouse move to the same place, painting and the caret's blink are no reason to update again.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // The kind of move must match too: a second WM_MOUSEMOVE at (10, 20) gives FALSE, but a
        // WM_NCMOUSEMOVE at that point gives TRUE.
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

BOOL AfxIsIdleMessage(MSG* pMsg)
{
    if (CWinThread* p = AfxGetThread())
        return p->IsIdleMessage(pMsg);
    // With no thread object there is no last cursor position to compare with, so no mouse move
    // counts.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118 && pMsg->message != WM_MOUSEMOVE &&
           pMsg->message != WM_NCMOUSEMOVE;
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    // WM_KICKIDLE is neither translated nor dispatched: it only wakes the loop, and IsIdleMessage
    // then lets idle work start again.
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL AfxPumpMessage()
{
    if (CWinThread* p = AfxGetThread())
        return p->PumpMessage();
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0))
        return FALSE;
    if (msg.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(nullptr, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return TRUE;
}

void AfxIdleUpdate(CWinThread* pThread, LONG lCount)
{
    if (lCount <= 0) {
        CWnd* pMainWnd = pThread ? pThread->m_pMainWnd : nullptr;
        if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    } else {
        // Pointers from FromHandle may die here, so they must not be kept from one message to a
        // later one.
        AfxDeleteTempMaps();
    }
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    AfxIdleUpdate(this, lCount);
    // Asks for one more pass after count 0, so pass 0 updates the command state, pass 1 drops the
    // temporary objects, and idling ends.
    return lCount < 1;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // Once bIdle is FALSE the peek is skipped and PumpMessage blocks in GetMessage, so an idle
        // thread uses no processor time.
        while (bIdle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}
