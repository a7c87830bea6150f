// Windows as objects: the handle map, creation through the thread's creation hook, the window procedure
// that hands messages to the message maps, commands, notifications and their reflection.
#include "ThreadState.h"

#include <afx/CDC.h>
#include <afx/CFont.h>
#include <afx/CMenu.h>
#include <afx/CWinApp.h>
#include <afx/CWnd.h>

#include <platform/resources.h>
#include <platform/system.h>

#include <mutex>
#include <set>
#include <vector>

using platform::afx::CurrentThreadState;

// Binds CWnd objects to window handles and carries each message from the system to a handler.
// AfxWndProc finds the object in the calling thread's permanent map, AfxCallWndProc records the
// message in lastSentMsg, and WindowProc tries the message map before the previous window
// procedure. Default and the reflection of notifications read lastSentMsg, so they work only while
// a message is being handled. A new window is bound by a CBT hook that CreateEx arms just before
// the system call, and an existing one by SubclassWindow; both attach the object before they
// install AfxWndProc.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

// clang-format off
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()
// clang-format on

CWnd::CWnd() = default;

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_bTemporary(TRUE) {}

CWnd::~CWnd()
{
    auto* st = platform::afx::CurrentThreadStateIfAlive();
    if (m_hWnd && !m_bTemporary && st) {
        auto& map = st->permanent;
        auto it = map.find(m_hWnd);
        if (it != map.end() && it->second == this) {
            // The object goes first: the window is destroyed without it.
            HWND hWnd = m_hWnd;
            // Puts the earlier procedure back so that it receives the messages of destruction. If
            // someone has subclassed the window since, AfxWndProc is no longer on top and their
            // procedure is left in place.
            if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC)) == AfxWndProc && m_pfnSuper)
                ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
            // Must come before DestroyWindow: with the map entry gone, no message can reach an
            // object whose derived parts have already been destroyed.
            Detach();
            ::DestroyWindow(hWnd);
        }
    }
}

// ---- The handle map --------------------------------------------------------------------------------------

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    auto& map = CurrentThreadState().permanent;
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

// Prefers the permanent object and otherwise reuses or makes a temporary one. The temporary map
// owns what is made here, so the caller must neither delete the pointer nor keep it beyond the
// next DeleteTempMap.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd))
        return p;
    auto& temps = CurrentThreadState().temporary;
    auto it = temps.find(hWnd);
    if (it != temps.end())
        return it->second;
    auto* p = new CWnd(hWnd);
    temps.emplace(hWnd, p);
    return p;
}

void CWnd::DeleteTempMap()
{
    auto& temps = CurrentThreadState().temporary;
    // The entries are moved out first, so whatever runs during the deletions sees an empty map
    // rather than half-deleted objects.
    auto doomed = std::move(temps);
    temps.clear();
    for (auto& [h, p] : doomed) {
        p->m_hWnd = nullptr;
        delete p;
    }
}

// Makes this the permanent object of the window on the calling thread. Fails for a null handle,
// for an object that already has a window, and for a window that already has an object in this
// thread's map.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || m_hWnd)
        return FALSE;
    auto& st = CurrentThreadState();
    // One object per window: a second would take the first one's messages from under it.
    if (st.permanent.count(hWndNew))
        return FALSE;
    // A temporary object made for this window before it had an owner stands for nothing now.
    auto it = st.temporary.find(hWndNew);
    if (it != st.temporary.end()) {
        // Clearing the handle first makes the destructor leave the window alone.
        it->second->m_hWnd = nullptr;
        delete it->second;
        st.temporary.erase(it);
    }
    m_hWnd = hWndNew;
    m_bTemporary = FALSE;
    st.permanent[hWndNew] = this;
    return TRUE;
}

// Breaks the tie without destroying the window or touching its procedure. Returns the old handle,
// or null if there was none; the map entry goes only if it names this object.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd) {
        auto& map = CurrentThreadState().permanent;
        auto it = map.find(hWnd);
        if (it != map.end() && it->second == this)
            map.erase(it);
    }
    m_hWnd = nullptr;
    return hWnd;
}

// ---- The window procedure ---------------------------------------------------------------------------------

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    auto& st = CurrentThreadState();
    // Handlers can send further messages that come back through here, so the outer message is
    // saved and restored. If a WM_SIZE handler sends WM_SETFONT to another such window, a later
    // Default in that handler still forwards WM_SIZE.
    MSG saved = st.lastSentMsg;
    st.lastSentMsg.hwnd = hWnd;
    st.lastSentMsg.message = nMsg;
    st.lastSentMsg.wParam = wParam;
    st.lastSentMsg.lParam = lParam;
    if (nMsg == WM_INITMENUPOPUP)
        st.hMenuLastPopup = reinterpret_cast<HMENU>(wParam);
    LRESULT lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    // A window whose handler did not pass WM_NCDESTROY on still leaves the map.
    if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        pWnd->Detach();
    st.lastSentMsg = saved;
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Answered before the lookup, so the reply is 1 even for a window with no object on this
    // thread.
    if (nMsg == WM_QUERYAFXWNDPROC)
        return 1;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // Reached when the window has outlived its object or the object belongs to another thread's
    // map.
    if (!pWnd)
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// Returns TRUE if a handler took the message, with its answer in pResult. On FALSE pResult is not
// written here, and WindowProc goes on to the default procedure.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        // A handled command answers 1, as OnCommand has no result of its own to pass back.
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        if (!pNMHDR || !pNMHDR->hwndFrom || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else {
        UINT lookup = message;
        UINT nKind = 0;
        // The colour messages form one consecutive range and share a single map entry; nKind tells
        // them apart. WM_CTLCOLORSTATIC is 0x0138 and WM_CTLCOLORMSGBOX 0x0132, so a static
        // control gives kind 6.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            lookup = WM_CTLCOLOR;
            nKind = message - WM_CTLCOLORMSGBOX;
        } else if (message >= WM_CTLCOLORMSGBOX + WM_REFLECT_BASE &&
                   message <= WM_CTLCOLORSTATIC + WM_REFLECT_BASE) {
            // The reflected range is shifted by WM_REFLECT_BASE, which is taken off again so that
            // the kind is the same as for the unreflected message.
            lookup = WM_CTLCOLOR + WM_REFLECT_BASE;
            nKind = message - WM_CTLCOLORMSGBOX - WM_REFLECT_BASE;
        }
        const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(GetMessageMap(), lookup);
        if (!pEntry)
            return FALSE;
        AFX_MSGCALL call{message, wParam, lParam, nKind, 0, nullptr};
        // Finding an entry counts as handling the message. A handler that also wants the default
        // action has to call Default itself.
        lResult = pEntry->pfn(this, call);
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

// Gives the address of the slot rather than its value, so that creation and subclassing can fill
// it and UnsubclassWindow can clear it.
WNDPROC* CWnd::GetSuperWndProcAddr()
{
    return &m_pfnSuper;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC pfn = *GetSuperWndProcAddr();
    // A procedure taken from a window may be a special handle rather than a plain function
    // pointer, so it has to be called through CallWindowProc.
    if (pfn)
        return ::CallWindowProc(pfn, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Forwards the message as it arrived: values a handler changed in its own parameters are not
    // seen here.
    const MSG& m = CurrentThreadState().lastSentMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage()
{
    auto& st = CurrentThreadState();
    st.lastSentMsg.time = static_cast<DWORD>(::GetMessageTime());
    DWORD pos = ::GetMessagePos();
    // The casts to short keep the sign, since a monitor left of or above the primary one has
    // negative coordinates: a low word of 0xFFF6 becomes -10, not 65526.
    st.lastSentMsg.pt = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    // Points into the thread state, so the contents change with the next message; copy what must
    // last.
    return &st.lastSentMsg;
}

// ---- Commands and notifications ------------------------------------------------------------------------

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        // A menu item or accelerator: a command its update handler disables is not carried out.
        if (nID == 0)
            return FALSE;
        // The same route that would carry out the command is first asked whether it is enabled, so
        // a menu or accelerator cannot run a command whose update handler turns it off.
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE marks the disabled command as dealt with, so it does not go on to the default
        // procedure.
        if (!state.m_bEnabled)
            return TRUE;
        nCode = CN_COMMAND;
    } else {
        // Data exchange sets the controls' values; their notifications would only echo them back.
        if (CurrentThreadState().hWndLockoutNotify == m_hWnd)
            return TRUE;
        // The control's own object gets the first chance; what it handles never reaches this
        // window's map.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
        // A control's notification from another window than our child is not ours to route.
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    UINT nID = static_cast<UINT>(pNMHDR->idFrom);
    int nCode = static_cast<int>(pNMHDR->code);
    // If the control handles its own notification, its answer is already in pResult and the
    // parent's map is not searched.
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, pNMHDR};
    // WM_NOTIFY in the high word keeps notification codes apart from command codes with the same
    // low word. NM_CLICK is -2, so its low word 0xFFFE is packed as 0x004EFFFE; a map entry must
    // be packed in the same way to match.
    return OnCmdMsg(nID, static_cast<int>(MAKELONG(static_cast<WORD>(nCode), WM_NOTIFY)), &notify, nullptr);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    // Only a permanent object can have a handler, so no temporary one is made for the lookup.
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (!pWnd)
        return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    // Still the parent's message, because reflection calls the child's object directly and not
    // through AfxCallWndProc. It therefore has to happen while the parent is handling that
    // message.
    const MSG& m = CurrentThreadState().lastSentMsg;
    return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // The offset lets the child's map tell a message reflected from its parent from the same
        // message sent to the child itself.
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        int nCode = HIWORD(wParam);
        // The qualified call bypasses overrides of OnCmdMsg, so the notification is not routed on
        // to other objects. The ID is 0 because the control is the target itself and needs no
        // telling apart.
        if (CCmdTarget::OnCmdMsg(
                0, static_cast<int>(MAKELONG(static_cast<WORD>(nCode), WM_REFLECT_BASE + WM_COMMAND)),
                nullptr, nullptr)) {
            if (pResult)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        // Gives handlers somewhere to write when the caller wants no result.
        LRESULT dummy = 0;
        AFX_NOTIFY notify{pResult ? pResult : &dummy, pNMHDR};
        return CCmdTarget::OnCmdMsg(
            0, static_cast<int>(MAKELONG(static_cast<WORD>(pNMHDR->code), WM_REFLECT_BASE + WM_NOTIFY)),
            &notify, nullptr);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            LRESULT lResult = 0;
            // A reflected colour message counts as handled only if a brush came back. A null brush
            // leads to FALSE, so the caller can go on with its own handling.
            if (OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &lResult) && lResult) {
                if (pResult)
                    *pResult = lResult;
                return TRUE;
            }
        }
        return FALSE;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Offers the message to each permanent object from the target upwards until one takes it. The stop
// window still gets its turn, as the test comes after the call; a null stop lets the walk go on
// until GetParent finds nothing more.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm)
{
    for (HWND hChild = ::GetTopWindow(hWnd); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // Without bOnlyPerm each child is sent a real message. With it, children that have no
        // object on this thread are passed over and the rest are called directly, without going
        // through their installed window procedure.
        if (!bOnlyPerm) {
            ::SendMessage(hChild, message, wParam, lParam);
        } else if (CWnd* pWnd = FromHandlePermanent(hChild)) {
            AfxCallWndProc(pWnd, hChild, message, wParam, lParam);
        }
        // The descent does not depend on the child having an object, so objects deeper down are
        // still reached beneath a plain window.
        if (bDeep && ::GetTopWindow(hChild))
            SendMessageToDescendants(hChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// ---- Creation -----------------------------------------------------------------------------------------

namespace {

LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    auto& st = CurrentThreadState();
    HHOOK hook = st.hHookCbt;
    if (code == HCBT_CREATEWND && st.pWndInit) {
        CWnd* pWnd = st.pWndInit;
        // Cleared before anything else runs, so that a window created while this one is being set
        // up is not taken for the same object.
        st.pWndInit = nullptr;
        auto hWnd = reinterpret_cast<HWND>(wParam);
        // HCBT_CREATEWND comes before the window's first messages. Attaching now lets the object
        // handle even WM_NCCREATE, and it must precede the change of procedure because AfxWndProc
        // looks the object up in the map.
        pWnd->Attach(hWnd);
        pWnd->PreSubclassWindow();
        auto old = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
        // Storing AfxWndProc as its own predecessor would make DefWindowProc call back into it
        // without end.
        if (old != AfxWndProc)
            *AfxGetSuperWndProcAddr(pWnd) = old;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

// Also held around RegisterNamedClass, so that looking for a class and registering it is one step
// between threads.
std::mutex g_classMutex;
// Keeps the generated names in place: adding to a set does not move its elements, so pointers
// handed out earlier stay valid.
std::set<std::wstring> g_classNames;

bool RegisterNamedClass(LPCTSTR name, UINT style, HCURSOR cursor, HBRUSH brush, HICON icon)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASS wc{};
    // A class already registered under this name is accepted as it is; its style, cursor, brush
    // and icon are not compared.
    if (::GetClassInfo(instance, name, &wc))
        return true;
    wc.style = style;
    // The class itself knows nothing of objects. Its windows reach AfxWndProc by being subclassed,
    // and this procedure becomes the one their default handling falls back on.
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = instance;
    wc.hCursor = cursor;
    wc.hbrBackground = brush;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    return ::RegisterClass(&wc) != 0;
}

} // namespace

WNDPROC* AfxGetSuperWndProcAddr(CWnd* pWnd)
{
    return pWnd->GetSuperWndProcAddr();
}

// Names the object that the next window created on this thread will belong to. Call it right
// before the creation and follow with AfxUnhookWindowCreate, or an unrelated window could be bound
// instead.
void AfxHookWindowCreate(CWnd* pWnd)
{
    auto& st = CurrentThreadState();
    if (!st.hHookCbt)
        st.hHookCbt = ::SetWindowsHookEx(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
    st.pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    auto& st = CurrentThreadState();
    if (st.hHookCbt) {
        ::UnhookWindowsHookEx(st.hHookCbt);
        st.hHookCbt = nullptr;
    }
    // The hook clears pWndInit when it binds a window, so a pointer still there means the creation
    // never got that far.
    if (st.pWndInit) {
        st.pWndInit = nullptr;
        return FALSE; // no window was made
    }
    return TRUE;
}

// Builds the class name from the attributes, so equal attributes share one class and different
// ones never collide. A style of 8 appears as "8" after the instance. The returned pointer belongs
// to g_classNames and must not be freed.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    wchar_t name[128];
    std::swprintf(name, 128, L"Afx:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()), nClassStyle,
                  static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    std::lock_guard<std::mutex> lock(g_classMutex);
    auto it = g_classNames.insert(name).first;
    if (!RegisterNamedClass(it->c_str(), nClassStyle, hCursor, hbrBackground, hIcon))
        return nullptr;
    return it->c_str();
}

// Fills in the default class only when the caller named none. Returning FALSE stops CreateEx
// before any window is made.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) {
        std::lock_guard<std::mutex> lock(g_classMutex);
        if (!RegisterNamedClass(AFX_WND, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr))
            return FALSE;
        cs.lpszClass = AFX_WND;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd)
        return FALSE;
    // All arguments go through this structure so that PreCreateWindow can change them; the system
    // call reads them back from it.
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        // With no window there will be no WM_NCDESTROY, so the clean-up hook is called by hand. An
        // override may delete the object, hence nothing of it is used afterwards.
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd =
        ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                         cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    if (!hWnd)
        return FALSE;
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // The rectangle becomes a position and a size: left 10 and right 110 give a width of 100. For
    // a child window the menu parameter carries the control ID.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

// The handle is not cleared here: that happens when WM_NCDESTROY arrives and the object is
// detached.
BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// Takes over a window that already exists, in the same order as the creation hook. If Attach
// refuses, the window's procedure is left unchanged.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    if (old != AfxWndProc)
        *GetSuperWndProcAddr() = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(AfxGetSafeHwnd(pParent), static_cast<int>(nID));
    return hWndControl && SubclassWindow(hWndControl);
}

// Gives the window back to its earlier procedure and lets it live on. The returned handle is the
// caller's to look after, as the destructor will no longer destroy that window.
HWND CWnd::UnsubclassWindow()
{
    WNDPROC* ppfn = GetSuperWndProcAddr();
    if (m_hWnd && *ppfn)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*ppfn));
    *ppfn = nullptr;
    return Detach();
}

// ---- Drawing, fonts and menus through the wrappers
// ---------------------------------------------------------

CDC* CWnd::GetDC()
{
    // The device context must be given back with ReleaseDC on this same window.
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr),
                  bRedraw);
}

CFont* CWnd::GetFont() const
{
    auto hFont = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    // A null answer means the window uses the system font, for which there is no handle to wrap.
    return hFont ? CFont::FromHandle(hFont) : nullptr;
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

// A null pMenu removes the menu from the window. The system does not destroy the menu that was
// replaced.
BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    // With bRevert TRUE the system resets the menu to its standard form and returns a null handle,
    // so there is no menu to change.
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}
