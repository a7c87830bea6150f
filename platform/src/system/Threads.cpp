/*
 * Starts detached threads and reports the ids of the calling thread and process. _beginthread
 * packs the function and its argument into a ThreadStart on the heap, and RunThread unpacks it on
 * the new thread. RunThread frees that block once the thread runs; _beginthread frees it only if
 * the creation fails.
 */
#include <platform/system.h>

#include <cerrno>
#include <climits>
#include <new>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct ThreadStart
{
    void (*start)(void*);
    void* arg;
};

void* RunThread(void* param)
{
    // Copied and freed before the call, because start may end the thread without returning.
    ThreadStart launch = *static_cast<ThreadStart*>(param);
    delete static_cast<ThreadStart*>(param);
    launch.start(launch.arg);
    return nullptr;
}

constexpr std::uintptr_t kFailed = static_cast<std::uintptr_t>(-1);

} // namespace

std::uintptr_t _beginthread(void (*start)(void*), unsigned stackSize, void* arg)
{
    if (!start) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return kFailed;
    }
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return kFailed;
    }
    // A detached thread releases its resources by itself and cannot be joined.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stackSize != 0) {
        // A stack below the system's minimum would make the creation fail.
        const auto minimum = static_cast<std::size_t>(PTHREAD_STACK_MIN);
        pthread_attr_setstacksize(&attr, stackSize < minimum ? minimum : stackSize);
    }
    auto* launch = new (std::nothrow) ThreadStart{start, arg};
    if (!launch) {
        pthread_attr_destroy(&attr);
        errno = ENOMEM;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return kFailed;
    }
    pthread_t thread;
    const int rc = pthread_create(&thread, &attr, RunThread, launch);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete launch;
        // pthread_create returns its error code and need not set errno.
        errno = rc;
        SetLastError(rc == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : platform::ErrorFromErrno(rc));
        return kFailed;
    }
    const auto handle = static_cast<std::uintptr_t>(thread);
    // A started thread is never reported as 0 or kFailed, so callers can test for failure.
    return handle == 0 || handle == kFailed ? 1 : handle;
}

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(syscall(SYS_gettid));
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}
