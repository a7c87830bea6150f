#pragma once
// The data objects of this layer: the data of a drag from another program, and the clipboard.

#include <platform/oledragdrop.h>

#include <atomic>
#include <vector>

class QMimeData;

namespace platform::ole {

// A reference count for one interface; the object goes with its last reference.
template <typename Interface, const IID& kInterfaceId> class RefCounted : public Interface
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kInterfaceId)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG n = --m_refs;
        if (n == 0)
            delete this;
        return n;
    }

protected:
    virtual ~RefCounted() = default;

private:
    std::atomic<ULONG> m_refs{1};
};

// The formats of a data object, taken when it was asked.
class FormatEnumerator final : public RefCounted<IEnumFORMATETC, IID_IEnumFORMATETC>
{
public:
    explicit FormatEnumerator(std::vector<UINT> formats, size_t next = 0);
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** copy) override;

private:
    std::vector<UINT> m_formats;
    size_t m_next;
};

// The data of a drag in progress, read from Qt's data as it is asked for. Once the drag is over the
// data is gone (Forget): a receiver that kept the object gets nothing more from it.
class MimeDataObject final : public RefCounted<IDataObject, IID_IDataObject>
{
public:
    explicit MimeDataObject(const QMimeData* data) : m_data(data) {}
    void Forget() { m_data = nullptr; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;

private:
    const QMimeData* m_data;
};

// Whether a request names a format this layer renders: global memory, the content, all of it.
HRESULT CheckRequest(const FORMATETC* format);

} // namespace platform::ole
