// CGdiObject and its handle map.

#include "HandleMap.h"

#include <afx/CBitmap.h>
#include <afx/CBrush.h>
#include <afx/CFont.h>
#include <afx/CGdiObject.h>
#include <afx/CPalette.h>
#include <afx/CPen.h>
#include <afx/CRgn.h>

using platform::afx::HandleMap;

IMPLEMENT_DYNCREATE(CGdiObject, CObject)

namespace {

// With the handle cleared, the destructor's DeleteObject returns early, so discarding a temporary
// wrapper leaves the GDI object alive.
void ReleaseTemporary(CGdiObject* object)
{
    object->m_hObject = nullptr;
}

// Passing false avoids creating a map just to look something up or clean it; callers then have to
// accept null.
HandleMap<CGdiObject>* Map(bool create)
{
    return platform::afx::ThreadHandleMap<CGdiObject, &ReleaseTemporary>(create);
}

// A temporary wrapper of the class that fits the object behind the handle.
CGdiObject* MakeTemporary(const void* handle)
{
    auto hObject = static_cast<HGDIOBJ>(const_cast<void*>(handle));
    CGdiObject* object = nullptr;
    // The class chosen here decides whether the typed FromHandle methods succeed, since CFont,
    // CPen and CPalette downcast the wrapper they get.
    switch (::GetObjectType(hObject)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        object = new CPen;
        break;
    case OBJ_BRUSH:
        object = new CBrush;
        break;
    case OBJ_FONT:
        object = new CFont;
        break;
    case OBJ_BITMAP:
        object = new CBitmap;
        break;
    case OBJ_REGION:
        object = new CRgn;
        break;
    case OBJ_PAL:
        object = new CPalette;
        break;
    default:
        object = new CGdiObject;
        break;
    }
    // Set directly rather than through Attach, which would register the wrapper as the permanent
    // owner.
    object->m_hObject = hObject;
    return object;
}

} // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    HandleMap<CGdiObject>* map = Map(true);
    return map ? map->FromHandle(hObject, MakeTemporary) : nullptr;
}

void CGdiObject::DeleteTempMap()
{
    if (HandleMap<CGdiObject>* map = Map(false)) {
        map->DeleteTemporary();
    }
}

// Takes ownership: the destructor will delete the object unless Detach is called first. A null
// handle or an occupied wrapper is refused.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject || m_hObject) {
        return FALSE;
    }
    m_hObject = hObject;
    if (HandleMap<CGdiObject>* map = Map(true)) {
        map->SetPermanent(hObject, this);
    }
    return TRUE;
}

// Hands ownership back to the caller and leaves this wrapper empty and reusable; returns null if
// it was empty already.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    if (hObject) {
        if (HandleMap<CGdiObject>* map = Map(false)) {
            map->RemovePermanent(hObject, this);
        }
    }
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) {
        return FALSE;
    }
    // Detach runs first, so the map entry is gone before the system can reuse the handle value for
    // another object.
    return ::DeleteObject(Detach());
}

// Owns the handle from the moment it is passed in: if it cannot be attached, it is deleted here
// instead of leaking. The typed create methods rely on this and pass their results straight in,
// null included.
BOOL CGdiObject::AttachCreated(HGDIOBJ hObject)
{
    if (!hObject) {
        return FALSE;
    }
    if (!Attach(hObject)) {
        ::DeleteObject(hObject);
        return FALSE;
    }
    return TRUE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return m_hObject ? ::GetObject(m_hObject, nCount, lpObject) : 0;
}

UINT CGdiObject::GetObjectType() const
{
    return m_hObject ? static_cast<UINT>(::GetObjectType(m_hObject)) : 0;
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    // An index with no stock object yields null, which Attach turns into FALSE.
    return m_hObject ? FALSE : Attach(::GetStockObject(nIndex));
}

BOOL CGdiObject::UnrealizeObject()
{
    return m_hObject ? ::UnrealizeObject(m_hObject) : FALSE;
}
