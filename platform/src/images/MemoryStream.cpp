// A growing memory stream behind CreateStreamOnHGlobal.

#include <platform/objidl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

class MemoryStream final : public IStream
{
public:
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
        ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        if (!buffer && count)
            return E_POINTER;
        size_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
        size_t n = std::min<size_t>(count, available);
        if (n)
            std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        if (read)
            *read = static_cast<ULONG>(n);
        return n < count ? S_FALSE : S_OK;
    }
    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override
    {
        if (!buffer && count)
            return E_POINTER;
        if (m_position + count > m_bytes.size())
            m_bytes.resize(m_position + count);
        if (count)
            std::memcpy(m_bytes.data() + m_position, buffer, count);
        m_position += count;
        if (written)
            *written = count;
        return S_OK;
    }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        long long base = origin == STREAM_SEEK_SET   ? 0
                         : origin == STREAM_SEEK_CUR ? static_cast<long long>(m_position)
                         : origin == STREAM_SEEK_END ? static_cast<long long>(m_bytes.size())
                                                     : -1;
        if (base < 0)
            return STG_E_INVALIDFUNCTION;
        long long target = base + move.QuadPart;
        if (target < 0)
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<size_t>(target);
        if (newPosition)
            newPosition->QuadPart = static_cast<ULONGLONG>(target);
        return S_OK;
    }
    HRESULT SetSize(ULARGE_INTEGER newSize) override
    {
        m_bytes.resize(static_cast<size_t>(newSize.QuadPart));
        return S_OK;
    }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return E_POINTER;
        std::memset(stat, 0, sizeof *stat);
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = m_bytes.size();
        return S_OK;
    }

private:
    ~MemoryStream() = default;
    std::atomic<ULONG> m_references{1};
    std::vector<BYTE> m_bytes;
    size_t m_position = 0;
};

} // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL global, BOOL, LPSTREAM* stream)
{
    if (!stream)
        return E_POINTER;
    *stream = nullptr;
    if (global)
        return E_INVALIDARG;
    *stream = new MemoryStream;
    return S_OK;
}
