// Memory streams on global blocks, behind CreateStreamOnHGlobal.

#include <platform/memory.h>
#include <platform/objidl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// Offers a global memory block as an IStream with one shared position. The stream's size is kept
// apart from the block's capacity, so the block can hold spare room behind the data. One mutex
// covers position, size and block, while the reference count is atomic. Growing may replace the
// block's handle, so a handle fetched with GetHGlobalFromStream should be fetched again after
// writes or SetSize. The last Release destroys the object, and the block with it if the creator
// asked for that.
class MemoryStream final : public IStream
{
public:
    MemoryStream(HGLOBAL block, size_t size, bool deleteOnRelease)
        : m_block(block), m_size(size), m_deleteOnRelease(deleteOnRelease)
    {
    }

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISequentialStream) ||
            IsEqualIID(riid, IID_IStream)) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        // The count is kept in a local because the member is gone after the delete.
        ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        if (!buffer && count)
            return E_POINTER;
        std::lock_guard<std::mutex> g(m_lock);
        // Seek may leave the position beyond the end; the test keeps the unsigned subtraction from
        // wrapping and makes such a read return no bytes. With size 10 and position 8, a request
        // for 4 bytes yields 2 and S_FALSE.
        size_t available = m_position < m_size ? m_size - m_position : 0;
        size_t n = std::min<size_t>(count, available);
        if (n)
            std::memcpy(buffer, Bytes() + m_position, n);
        m_position += n;
        if (read)
            *read = static_cast<ULONG>(n);
        return n < count ? S_FALSE : S_OK;
    }
    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override
    {
        if (written)
            *written = 0;
        if (!buffer && count)
            return E_POINTER;
        std::lock_guard<std::mutex> g(m_lock);
        const size_t end = m_position + count;
        // GlobalSize is the capacity, not the stream's size. A 100 byte block that must hold 101
        // bytes grows to 200.
        if (end > GlobalSize(m_block)) {
            // Room to spare, so that many small writes do not copy the block each time.
            if (!Resize(std::max(end, GlobalSize(m_block) * 2)))
                return STG_E_MEDIUMFULL;
        }
        // Writing after a seek past the end zeroes the gap first: with size 10 and position 20,
        // bytes 10 to 19 are cleared. This must follow the resize, which makes room for them and
        // may move the block.
        if (m_position > m_size)
            std::memset(Bytes() + m_size, 0, m_position - m_size);
        if (count)
            std::memcpy(Bytes() + m_position, buffer, count);
        m_position = end;
        m_size = std::max(m_size, end);
        if (written)
            *written = count;
        return S_OK;
    }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        std::lock_guard<std::mutex> g(m_lock);
        // An unknown origin gives -1 and is refused just below, as is a target before the start.
        long long base = origin == STREAM_SEEK_SET   ? 0
                         : origin == STREAM_SEEK_CUR ? static_cast<long long>(m_position)
                         : origin == STREAM_SEEK_END ? static_cast<long long>(m_size)
                                                     : -1;
        if (base < 0)
            return STG_E_INVALIDFUNCTION;
        long long target = base + move.QuadPart;
        if (target < 0)
            return STG_E_INVALIDFUNCTION;
        // A target past the end is accepted and neither the block nor the size changes; a later
        // Write fills the gap.
        m_position = static_cast<size_t>(target);
        if (newPosition)
            newPosition->QuadPart = static_cast<ULONGLONG>(target);
        return S_OK;
    }
    HRESULT SetSize(ULARGE_INTEGER newSize) override
    {
        std::lock_guard<std::mutex> g(m_lock);
        const size_t size = static_cast<size_t>(newSize.QuadPart);
        // The block is resized just for growth. Shrinking lowers m_size and leaves block and
        // position alone.
        if (size > GlobalSize(m_block) && !Resize(size))
            return STG_E_MEDIUMFULL;
        // Spare room may still hold bytes from before an earlier shrink, so the newly exposed
        // range is cleared.
        if (size > m_size)
            std::memset(Bytes() + m_size, 0, size - m_size);
        m_size = size;
        return S_OK;
    }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return E_POINTER;
        std::lock_guard<std::mutex> g(m_lock);
        std::memset(stat, 0, sizeof *stat);
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = m_size;
        return S_OK;
    }

    HGLOBAL Block()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_block;
    }

private:
    // Private, so that the object can go away through Release alone.
    ~MemoryStream()
    {
        if (m_deleteOnRelease)
            GlobalFree(m_block);
    }
    // A block's handle is its address.
    BYTE* Bytes() const { return static_cast<BYTE*>(m_block); }
    bool Resize(size_t bytes)
    {
        // On failure the old block stays valid and m_block keeps it. On success the address may
        // differ, so pointers from Bytes() must be taken anew.
        HGLOBAL grown = GlobalReAlloc(m_block, bytes, GMEM_MOVEABLE);
        if (!grown)
            return false;
        m_block = grown;
        return true;
    }

    std::atomic<ULONG> m_references{1};
    std::mutex m_lock;
    HGLOBAL m_block;
    size_t m_size;
    size_t m_position = 0;
    bool m_deleteOnRelease;
};

} // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL global, BOOL deleteOnRelease, LPSTREAM* stream)
{
    if (!stream)
        return E_POINTER;
    *stream = nullptr;
    size_t size = 0;
    if (global) {
        // Locking and unlocking at once serves purely to test the handle.
        if (!GlobalLock(global))
            return E_INVALIDARG;
        GlobalUnlock(global);
        // The stream starts with the whole block as its content and the position at 0.
        size = GlobalSize(global);
    } else {
        // Without a block the stream starts empty on one of its own, which Write enlarges when
        // needed.
        global = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (!global)
            return E_OUTOFMEMORY;
    }
    *stream = new MemoryStream(global, size, deleteOnRelease != FALSE);
    return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* global)
{
    if (!global)
        return E_INVALIDARG;
    *global = nullptr;
    // The cast gives null for a null stream or another IStream implementation, and both are
    // refused.
    auto* memory = dynamic_cast<MemoryStream*>(stream);
    if (!memory)
        return E_INVALIDARG;
    *global = memory->Block();
    return S_OK;
}
