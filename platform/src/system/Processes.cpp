// Process handles: enough to ask whether a process of some number runs.

#include <platform/system.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <signal.h>

namespace {

struct ProcessHandle
{
    DWORD processId;
};

std::mutex& HandlesLock()
{
    static std::mutex lock;
    return lock;
}

std::set<ProcessHandle*>& Handles()
{
    static auto* handles = new std::set<ProcessHandle*>; // handles may be closed during exit
    return *handles;
}

} // namespace

HANDLE OpenProcess(DWORD, BOOL, DWORD processId)
{
    // Signal 0 only asks; a process of another user answers EPERM, and it runs all the same.
    const auto pid = static_cast<pid_t>(processId);
    if (processId == 0 || pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* handle = new ProcessHandle{processId};
    std::lock_guard guard(HandlesLock());
    Handles().insert(handle);
    return handle;
}

BOOL CloseHandle(HANDLE handle)
{
    auto* process = static_cast<ProcessHandle*>(handle);
    {
        std::lock_guard guard(HandlesLock());
        if (!Handles().erase(process)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    delete process;
    return TRUE;
}
