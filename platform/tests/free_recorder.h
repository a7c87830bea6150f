#pragma once
// Which memory was freed: this header replaces the test program's global operator new and delete, so
// that a FreeRecorder can tell that a call (such as DeleteTempMap) really freed an object. Include it
// in one source file of a test program only.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace free_recorder {

inline std::atomic<bool> g_recording{false};
inline std::mutex g_lock;
inline std::vector<void*>* g_freed = nullptr;

inline void Record(void* p)
{
    if (p && g_recording.load(std::memory_order_relaxed)) {
        std::lock_guard lock(g_lock);
        if (g_freed && g_freed->size() < g_freed->capacity()) {
            g_freed->push_back(p); // never grows: the capacity was reserved before recording
        }
    }
}

} // namespace free_recorder

// Records the frees done while it lives (the first 4096 of them).
class FreeRecorder
{
public:
    FreeRecorder()
    {
        m_freed.reserve(4096);
        std::lock_guard lock(free_recorder::g_lock);
        free_recorder::g_freed = &m_freed;
        free_recorder::g_recording = true;
    }
    ~FreeRecorder()
    {
        free_recorder::g_recording = false;
        std::lock_guard lock(free_recorder::g_lock);
        free_recorder::g_freed = nullptr;
    }
    FreeRecorder(const FreeRecorder&) = delete;
    FreeRecorder& operator=(const FreeRecorder&) = delete;

    bool Freed(const void* p) const
    {
        std::lock_guard lock(free_recorder::g_lock);
        return std::find(m_freed.begin(), m_freed.end(), p) != m_freed.end();
    }

private:
    std::vector<void*> m_freed;
};

// GCC cannot tell that these replace the global pair, and warns of a mismatch where it inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    free_recorder::Record(p);
    std::free(p);
}
void operator delete(void* p) noexcept
{
    free_recorder::Record(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    free_recorder::Record(p);
    std::free(p);
}
#pragma GCC diagnostic pop
