#pragma once
// A thread with a message loop: the loop hands each message to the windows' PreTranslateMessage from the
// target window up to the main window, and does idle work (command states, temporary objects) when the
// queue runs empty.

#include <afx/CCmdTarget.h>
#include <platform/messages.h>

class CWnd;

class CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = FALSE;
    MSG m_msgCur{};

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // lCount counts the calls since the queue ran empty; TRUE asks for more idle time.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // Takes one message and hands it out; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    virtual CWnd* GetMainWnd();
    // Offered every message before the windows; the application's own filter.
    virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);

    // The thread's object for the calling thread (the application's on its thread).
    static CWinThread* Current();
    void MakeCurrent();

private:
    POINT m_ptCursorLast{-1, -1};
    UINT m_nMsgLast = 0;
};

CWinThread* AfxGetThread();
// One message of the calling thread's loop, through its thread object when it has one.
BOOL AfxPumpMessage();
BOOL AfxIsIdleMessage(MSG* pMsg);
// What the idle loop does for the calling thread: command states of the main window and its bars
// (lCount 0) and freeing temporary objects (later counts).
void AfxIdleUpdate(CWinThread* pThread, LONG lCount);
// Frees the calling thread's temporary wrapper objects (windows, and the other kinds registered here).
void AfxDeleteTempMaps();
// A class with a map of temporary wrappers registers how to free them.
void AfxRegisterTempMap(void (*pfnDelete)());
