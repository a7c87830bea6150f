// Global memory blocks: a size and a lock count in front of the bytes, known by a table of live blocks
// so that stale handles are refused rather than followed. Local memory is the same blocks.
#include <platform/memory.h>
#include <platform/system.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// The bookkeeping for one block. The size is the one asked for, so it is 0 for an empty block
// although a byte was allocated.
struct Block
{
    SIZE_T size;
    UINT flags;
    UINT locks;
};

// Keyed by the block's address, which serves as both handle and locked pointer. The mutex guards
// the table and its counts, not the bytes in the blocks.
struct Blocks
{
    std::mutex lock;
    std::unordered_map<void*, Block> live;
};

Blocks& Table()
{
    static Blocks t;
    return t;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    // A block of zero bytes still gets its own address.
    void* p = std::malloc(bytes ? bytes : 1);
    if (!p) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT)
        std::memset(p, 0, bytes ? bytes : 1);
    std::lock_guard<std::mutex> g(Table().lock);
    Table().live[p] = Block{bytes, flags, 0};
    return static_cast<HGLOBAL>(p);
}

LPVOID GlobalLock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> g(Table().lock);
    auto it = Table().live.find(memory);
    if (it == Table().live.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Only movable blocks count their locks; a fixed block stays at 0.
    if (it->second.flags & GMEM_MOVEABLE)
        ++it->second.locks;
    return memory;
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> g(Table().lock);
    auto it = Table().live.find(memory);
    if (it == Table().live.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (it->second.locks > 0)
        --it->second.locks;
    // FALSE with last error 0 means that no lock is left, FALSE with ERROR_INVALID_HANDLE that the
    // block is unknown. After two locks of a movable block, the first unlock gives TRUE and the
    // second FALSE.
    if (it->second.locks == 0) {
        SetLastError(0);
        return FALSE;
    }
    return TRUE;
}

// A result of 0 is also right for an empty block; only an unknown handle sets the last error.
SIZE_T GlobalSize(HGLOBAL memory)
{
    std::lock_guard<std::mutex> g(Table().lock);
    auto it = Table().live.find(memory);
    if (it == Table().live.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return it->second.size;
}

UINT GlobalFlags(HGLOBAL memory)
{
    std::lock_guard<std::mutex> g(Table().lock);
    auto it = Table().live.find(memory);
    if (it == Table().live.end())
        return 0x8000; // GMEM_INVALID_HANDLE
    return (it->second.locks & 0xFF) | (it->second.flags & GMEM_DISCARDABLE);
}

// Null means success, and a refused handle is returned as it came. The lock count is not
// consulted: a locked block is freed too.
HGLOBAL GlobalFree(HGLOBAL memory)
{
    if (!memory)
        return nullptr;
    {
        std::lock_guard<std::mutex> g(Table().lock);
        auto it = Table().live.find(memory);
        if (it == Table().live.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return memory;
        }
        // The entry goes before the memory does. In the other order another thread could be given
        // the same address, and its new entry would be the one erased.
        Table().live.erase(it);
    }
    std::free(memory);
    return nullptr;
}

// Resizing always moves the block: the result is a new handle with no locks, and the old handle
// and pointers into it become stale. When the allocation fails the old block stays as it was.
HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags)
{
    Block old;
    {
        std::lock_guard<std::mutex> g(Table().lock);
        auto it = Table().live.find(memory);
        if (it == Table().live.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        old = it->second;
        // With GMEM_MODIFY only the movable and discardable flags change; the size passed is
        // ignored and the handle stays valid.
        if (flags & GMEM_MODIFY) {
            it->second.flags = (it->second.flags & ~(GMEM_MOVEABLE | GMEM_DISCARDABLE)) |
                               (flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE));
            return memory;
        }
    }
    // Called with the mutex released, because GlobalAlloc takes it again and std::mutex is not
    // recursive.
    HGLOBAL fresh = GlobalAlloc(old.flags | (flags & GMEM_ZEROINIT), bytes);
    if (!fresh)
        return nullptr;
    // Growing from 10 to 16 bytes copies 10; the last 6 are zero only if GMEM_ZEROINIT was given
    // now or is among the block's flags.
    std::memcpy(fresh, memory, old.size < bytes ? old.size : bytes);
    GlobalFree(memory);
    return fresh;
}

// Knows only the start of a block; a pointer into its middle gives null.
HGLOBAL GlobalHandle(LPCVOID pointer)
{
    std::lock_guard<std::mutex> g(Table().lock);
    void* p = const_cast<void*>(pointer);
    return Table().live.count(p) ? static_cast<HGLOBAL>(p) : nullptr;
}

// ---- Local memory: the global blocks under the local names -----------------------------------------------

namespace {

// The local flags that differ from the global ones: LMEM_DISCARDABLE is 0x0F00, GMEM_DISCARDABLE 0x0100.
UINT GlobalFlagsOf(UINT localFlags)
{
    // These flags pass through with their values unchanged; other bits are dropped.
    UINT flags = localFlags & (LMEM_MOVEABLE | LMEM_NOCOMPACT | LMEM_NODISCARD | LMEM_ZEROINIT | LMEM_MODIFY);
    if (localFlags & LMEM_DISCARDABLE)
        flags |= GMEM_DISCARDABLE;
    return flags;
}

} // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes)
{
    return GlobalAlloc(GlobalFlagsOf(flags), bytes);
}

LPVOID LocalLock(HLOCAL memory)
{
    return GlobalLock(memory);
}

BOOL LocalUnlock(HLOCAL memory)
{
    return GlobalUnlock(memory);
}

SIZE_T LocalSize(HLOCAL memory)
{
    return GlobalSize(memory);
}

HLOCAL LocalFree(HLOCAL memory)
{
    return GlobalFree(memory);
}

HLOCAL LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags)
{
    return GlobalReAlloc(memory, bytes, GlobalFlagsOf(flags));
}

HLOCAL LocalHandle(LPCVOID pointer)
{
    return GlobalHandle(pointer);
}

UINT LocalFlags(HLOCAL memory)
{
    const UINT flags = GlobalFlags(memory);
    // Translated before the masks below, which would turn it into 0, the answer for a live block
    // without locks.
    if (flags == 0x8000)
        return LMEM_INVALID_HANDLE;
    return (flags & LMEM_LOCKCOUNT) | ((flags & GMEM_DISCARDABLE) ? LMEM_DISCARDABLE : 0);
}
