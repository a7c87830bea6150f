// Reading a data object: formats, their availability and their data in global memory.
#include <afx/COleDataObject.h>

#include <cstring>

namespace {

// A caller's FORMATETC is taken whole and cfFormat is then ignored. Otherwise the request is for
// the full content, all of it (index -1), in global memory.
FORMATETC ContentFormat(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (lpFormatEtc)
        return *lpFormatEtc;
    return FORMATETC{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

} // namespace

COleDataObject::~COleDataObject()
{
    Release();
}

void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease)
{
    // Must come before the fields change: the old object is let go under the old m_bAutoRelease.
    Release();
    m_lpDataObject = lpDataObject;
    m_bAutoRelease = bAutoRelease;
}

LPDATAOBJECT COleDataObject::Detach()
{
    // The data object itself is not released here; a reference this object held passes to the
    // caller with the pointer.
    EndEnumFormats();
    LPDATAOBJECT p = m_lpDataObject;
    m_lpDataObject = nullptr;
    return p;
}

void COleDataObject::Release()
{
    EndEnumFormats();
    if (m_lpDataObject && m_bAutoRelease)
        m_lpDataObject->Release();
    m_lpDataObject = nullptr;
}

BOOL COleDataObject::AttachClipboard()
{
    LPDATAOBJECT p = nullptr;
    if (FAILED(OleGetClipboard(&p)) || !p)
        return FALSE;
    // OleGetClipboard returns a counted reference, so TRUE makes this object drop it later.
    Attach(p, TRUE);
    return TRUE;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL bAddRef)
{
    // Without bAddRef the pointer is only borrowed, and the caller must not release it.
    if (m_lpDataObject && bAddRef)
        m_lpDataObject->AddRef();
    return m_lpDataObject;
}

void COleDataObject::EndEnumFormats()
{
    if (m_lpEnumerator)
        m_lpEnumerator->Release();
    m_lpEnumerator = nullptr;
}

void COleDataObject::BeginEnumFormats()
{
    // Each call starts again at the first format.
    EndEnumFormats();
    if (m_lpDataObject)
        m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator);
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC lpFormatEtc)
{
    if (!m_lpEnumerator || !lpFormatEtc)
        return FALSE;
    ULONG fetched = 0;
    if (m_lpEnumerator->Next(1, lpFormatEtc, &fetched) != S_OK || fetched != 1) {
        // The end of the list ends the enumeration.
        EndEnumFormats();
        return FALSE;
    }
    return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (!m_lpDataObject)
        return FALSE;
    FORMATETC format = ContentFormat(cfFormat, lpFormatEtc);
    // Compared with S_OK exactly, since SUCCEEDED would also accept S_FALSE.
    return m_lpDataObject->QueryGetData(&format) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc)
{
    if (!m_lpDataObject || !lpStgMedium)
        return FALSE;
    FORMATETC format = ContentFormat(cfFormat, lpFormatEtc);
    return SUCCEEDED(m_lpDataObject->GetData(&format, lpStgMedium));
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    FORMATETC format = ContentFormat(cfFormat, lpFormatEtc);
    // Changes the local copy only; the caller's FORMATETC keeps its tymed.
    format.tymed = TYMED_HGLOBAL;
    STGMEDIUM medium{};
    if (!GetData(cfFormat, &medium, &format))
        return nullptr;
    if (medium.tymed != TYMED_HGLOBAL) {
        ReleaseStgMedium(&medium);
        return nullptr;
    }
    // A null pUnkForRelease means the receiver owns the block, so ownership goes on to the caller,
    // who frees it.
    if (!medium.pUnkForRelease)
        return medium.hGlobal;
    // A block the data still owns: the caller gets a copy of its own.
    SIZE_T n = GlobalSize(medium.hGlobal);
    // If the allocation fails, the medium is still released below and the caller gets null.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, n);
    if (copy && n) {
        std::memcpy(GlobalLock(copy), GlobalLock(medium.hGlobal), n);
        GlobalUnlock(copy);
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return copy;
}
