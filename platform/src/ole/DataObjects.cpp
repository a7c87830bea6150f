// Data objects over another program's data (a drag) and over the clipboard, and their format lists.
#include "DataObjects.h"

#include "../clipboard/ClipboardFormats.h"

#include <platform/clipboard.h>

#include <cstring>

namespace platform::ole {

// The tests run in a fixed order and the first that fails picks the error code. The clipboard
// format itself is not checked, so callers must still look up cfFormat.
HRESULT CheckRequest(const FORMATETC* format)
{
    if (!format)
        return E_INVALIDARG;
    if (format->dwAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (format->lindex != -1)
        return DV_E_LINDEX;
    // tymed is a set of bits: a caller offering TYMED_HGLOBAL | TYMED_ISTREAM passes and gets
    // global memory, while TYMED_ISTREAM alone is refused.
    if (!(format->tymed & TYMED_HGLOBAL))
        return DV_E_TYMED;
    return S_OK;
}

// ---- Format lists -------------------------------------------------------------------------------------

FormatEnumerator::FormatEnumerator(std::vector<UINT> formats, size_t next)
    : m_formats(std::move(formats)), m_next(next)
{
}

// Reads on from m_next, which Skip, Reset and Clone share. With five formats and m_next at 3, a
// request for four fills two entries, sets fetched to 2 and returns S_FALSE.
HRESULT FormatEnumerator::Next(ULONG count, FORMATETC* formats, ULONG* fetched)
{
    // Without fetched, a caller could not tell how many entries of a longer request were filled;
    // for a single one the return value says it.
    if (!formats || (count > 1 && !fetched))
        return E_INVALIDARG;
    ULONG n = 0;
    for (; n < count && m_next < m_formats.size(); ++n, ++m_next)
        formats[n] = FORMATETC{static_cast<CLIPFORMAT>(m_formats[m_next]), nullptr, DVASPECT_CONTENT, -1,
                               TYMED_HGLOBAL};
    if (fetched)
        *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

HRESULT FormatEnumerator::Skip(ULONG count)
{
    // Next and Skip stop at the end of the list, so m_next does not pass the size and this
    // unsigned difference cannot wrap.
    size_t left = m_formats.size() - m_next;
    m_next += std::min<size_t>(left, count);
    return count <= left ? S_OK : S_FALSE;
}

HRESULT FormatEnumerator::Reset()
{
    m_next = 0;
    return S_OK;
}

// The copy has its own list and starts at the current position, after which the two advance
// separately. Its first reference belongs to the caller.
HRESULT FormatEnumerator::Clone(IEnumFORMATETC** copy)
{
    if (!copy)
        return E_POINTER;
    *copy = new FormatEnumerator(m_formats, m_next);
    return S_OK;
}

// ---- The data of a drag --------------------------------------------------------------------------------

HRESULT MimeDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!medium)
        return E_INVALIDARG;
    if (HRESULT hr = CheckRequest(format); FAILED(hr))
        return hr;
    HGLOBAL h = platform::clipboard::GlobalDataOfMimeData(m_data, format->cfFormat);
    if (!h)
        return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = h;
    // With no release object named, the block is the receiver's, and ReleaseStgMedium frees it.
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT MimeDataObject::QueryGetData(FORMATETC* format)
{
    if (HRESULT hr = CheckRequest(format); FAILED(hr))
        return hr;
    // Looks in the same list that EnumFormatEtc hands out.
    for (UINT f : platform::clipboard::FormatsOfMimeData(m_data))
        if (f == format->cfFormat)
            return S_OK;
    return DV_E_FORMATETC;
}

HRESULT MimeDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    if (!formats)
        return E_POINTER;
    *formats = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    *formats = new FormatEnumerator(platform::clipboard::FormatsOfMimeData(m_data));
    return S_OK;
}

// ---- The clipboard -------------------------------------------------------------------------------------

namespace {

// Holds no data of its own: each call asks the clipboard afresh, so answers can change between
// calls when the clipboard does.
class ClipboardDataObject final : public RefCounted<IDataObject, IID_IDataObject>
{
public:
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!medium)
            return E_INVALIDARG;
        if (HRESULT hr = CheckRequest(format); FAILED(hr))
            return hr;
        // The clipboard must stay open until the copy is made, as the handle from GetClipboardData
        // is the clipboard's. From here on, each path has to reach CloseClipboard.
        if (!OpenClipboard(nullptr))
            return CLIPBRD_E_CANT_OPEN;
        // The clipboard keeps its own block: the receiver gets a copy to free.
        HGLOBAL copy = nullptr;
        if (HANDLE h = GetClipboardData(format->cfFormat)) {
            SIZE_T n = GlobalSize(h);
            copy = GlobalAlloc(GMEM_MOVEABLE, n);
            if (copy && n) {
                std::memcpy(GlobalLock(copy), GlobalLock(h), n);
                GlobalUnlock(copy);
                GlobalUnlock(h);
            }
        }
        CloseClipboard();
        // A missing format and a failed allocation both end here with the same error.
        if (!copy)
            return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = copy;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        if (HRESULT hr = CheckRequest(format); FAILED(hr))
            return hr;
        return IsClipboardFormatAvailable(format->cfFormat) ? S_OK : DV_E_FORMATETC;
    }

    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override
    {
        if (!formats)
            return E_POINTER;
        *formats = nullptr;
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        std::vector<UINT> list;
        for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
            list.push_back(f);
        *formats = new FormatEnumerator(std::move(list));
        return S_OK;
    }
};

} // namespace

} // namespace platform::ole

void ReleaseStgMedium(LPSTGMEDIUM medium)
{
    if (!medium)
        return;
    // A release object owns the storage, so it is told to let go and the block is not freed here.
    if (medium->pUnkForRelease) {
        medium->pUnkForRelease->Release();
    } else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
        GlobalFree(medium->hGlobal);
    } else if (medium->tymed == TYMED_ISTREAM && medium->pstm) {
        medium->pstm->Release();
    }
    // Cleared so that a second call on the same medium finds nothing to release.
    medium->tymed = TYMED_NULL;
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
}

// Succeeds even when the clipboard is empty, since nothing is read until the object is asked. The
// caller owns the one reference it starts with.
HRESULT OleGetClipboard(LPDATAOBJECT* data)
{
    if (!data)
        return E_INVALIDARG;
    *data = new platform::ole::ClipboardDataObject;
    return S_OK;
}
