#pragma once
// CGdiObject: the framework's base wrapper of a drawing object handle, with the handle map that finds
// the wrapper of a handle. Its kinds are CPen, CBrush, CFont, CBitmap, CRgn and CPalette.
//
// A wrapper owns the object it holds: its destructor deletes it (DeleteObject), unless Detach took the
// handle back first. FromHandle returns the permanent wrapper that Attach registered for a handle or,
// when there is none, a temporary wrapper of the class that fits the object's type; temporary wrappers
// belong to the calling thread's map, are freed by DeleteTempMap (or when the thread ends) and never
// delete the object they wrap.

#include <afx/CObject.h>
#include <platform/gdiobjects.h>

#include <type_traits>

namespace afx_detail {
// The typed drawing handles, which convert to HGDIOBJ only by a cast.
template <class H>
concept GdiHandle = std::is_same_v<H, HPEN> || std::is_same_v<H, HBRUSH> || std::is_same_v<H, HFONT> ||
    std::is_same_v<H, HBITMAP> || std::is_same_v<H, HRGN> || std::is_same_v<H, HPALETTE>;
} // namespace afx_detail

class CGdiObject : public CObject
{
    DECLARE_DYNCREATE(CGdiObject)
public:
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    ~CGdiObject() override;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // The permanent wrapper of the handle, else a temporary one (a CPen for a pen and so on; a plain
    // CGdiObject for a handle the drawing layer does not know). Null for a null handle.
    static CGdiObject* FromHandle(HGDIOBJ hObject);
    template <afx_detail::GdiHandle H> static CGdiObject* FromHandle(H hObject)
    {
        return FromHandle(reinterpret_cast<HGDIOBJ>(hObject));
    }
    // Frees the calling thread's temporary wrappers (the objects they wrap stay).
    static void DeleteTempMap();

    // Takes ownership of the handle and registers this wrapper for it. FALSE for a null handle or
    // when this wrapper already holds one.
    BOOL Attach(HGDIOBJ hObject);
    template <afx_detail::GdiHandle H> BOOL Attach(H hObject)
    {
        return Attach(reinterpret_cast<HGDIOBJ>(hObject));
    }
    // Gives the handle back without deleting the object.
    HGDIOBJ Detach();
    // Deletes the object held (the drawing layer defers it while the object is selected into a DC).
    BOOL DeleteObject();

    int GetObject(int nCount, LPVOID lpObject) const;
    // OBJ_PEN, OBJ_BRUSH, ... or 0 when nothing (or a dead handle) is held.
    UINT GetObjectType() const;
    // Holds a stock object; deleting it later leaves it alone, as the drawing layer does.
    BOOL CreateStockObject(int nIndex);
    BOOL UnrealizeObject();

    BOOL operator==(const CGdiObject& obj) const { return m_hObject == obj.m_hObject; }
    BOOL operator!=(const CGdiObject& obj) const { return m_hObject != obj.m_hObject; }

protected:
    // Attaches an object a Create call just made, or deletes it when this wrapper cannot take it.
    BOOL AttachCreated(HGDIOBJ hObject);
    template <afx_detail::GdiHandle H> BOOL AttachCreated(H hObject)
    {
        return AttachCreated(reinterpret_cast<HGDIOBJ>(hObject));
    }
};
