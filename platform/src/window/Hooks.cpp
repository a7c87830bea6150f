// Window hooks of the calling thread: a chain per hook type, the latest first.
#include "Hooks.h"

#include <platform/hooks.h>
#include <platform/system.h>

#include <algorithm>
#include <memory>
#include <vector>

struct HHOOK__
{
    int id;
    HOOKPROC proc;
};

namespace {

// Newest last; calls walk from the back.
thread_local std::vector<std::unique_ptr<HHOOK__>> t_hooks;

// Only the nearest hook of type `id` below index `end` is called, and its result is returned;
// older ones run only if that hook passes the call on through CallNextHookEx. With types A, B, A
// in the list, `end` 3 calls index 2, and going on from there with `end` 2 skips B and calls index
// 0.
LRESULT CallFrom(size_t end, int id, int code, WPARAM wParam, LPARAM lParam)
{
    for (size_t i = end; i-- > 0;) {
        if (t_hooks[i]->id == id)
            return t_hooks[i]->proc(code, wParam, lParam);
    }
    return 0;
}

} // namespace

namespace platform::window {

bool HasHooks(int id)
{
    return std::any_of(t_hooks.begin(), t_hooks.end(), [id](const auto& h) { return h->id == id; });
}

LRESULT CallHooks(int id, int code, WPARAM wParam, LPARAM lParam)
{
    return CallFrom(t_hooks.size(), id, code, wParam, lParam);
}

} // namespace platform::window

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId)
{
    // A thread id of zero is accepted too, but the hook still serves the calling thread alone.
    if (!proc || (idHook != WH_CBT && idHook != WH_CALLWNDPROC) ||
        (threadId && threadId != GetCurrentThreadId())) {
        SetLastError(87); // ERROR_INVALID_PARAMETER
        return nullptr;
    }
    // The handle is the address of the heap object, so it stays valid when the vector grows or
    // shifts its elements.
    t_hooks.push_back(std::make_unique<HHOOK__>(HHOOK__{idHook, proc}));
    return t_hooks.back().get();
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    auto it = std::find_if(t_hooks.begin(), t_hooks.end(), [hook](const auto& h) { return h.get() == hook; });
    if (it == t_hooks.end())
        return FALSE;
    t_hooks.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    auto it = std::find_if(t_hooks.begin(), t_hooks.end(), [hook](const auto& h) { return h.get() == hook; });
    if (it == t_hooks.end())
        return 0;
    // The hook's own index is the exclusive end, so the search goes on with older hooks.
    return CallFrom(static_cast<size_t>(it - t_hooks.begin()), hook->id, code, wParam, lParam);
}
