#pragma once
// Base of every drawing object behind a handle, and the table that tells live handles from stale ones.

#include <platform/wintypes.h>

namespace platform::gdi {

// The platform's object type numbers, as GetObjectType reports them.
enum class ObjectKind : int
{
    Pen = 1,
    Brush = 2,
    Dc = 3,
    Palette = 5,
    Font = 6,
    Bitmap = 7,
    Region = 8,
    MemoryDc = 10,
    ExtPen = 11,
};

class GdiObject
{
public:
    explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind Kind() const { return m_kind; }
    bool IsStock() const { return m_stock; }
    void MarkStock() { m_stock = true; }

    // An object deleted while selected into a DC dies when the last DC lets go of it.
    void AddSelection() { ++m_selections; }
    void RemoveSelection();
    bool IsSelected() const { return m_selections > 0; }
    void MarkDeletePending() { m_deletePending = true; }

protected:
    // For objects whose kind depends on how they were made (pens from ExtCreatePen, memory DCs).
    void SetKind(ObjectKind kind) { m_kind = kind; }

private:
    ObjectKind m_kind;
    bool m_stock = false;
    bool m_deletePending = false;
    int m_selections = 0;
};

// Registers a new object and returns it as a handle of type H.
void RegisterObject(GdiObject* object);
// Forgets and destroys an object (or defers it while selected). False for an unknown handle, and for a
// stock object unless forced.
bool DestroyObject(const void* handle, bool force = false);
// The live object behind a handle, or null.
GdiObject* LookupObject(const void* handle);

template <class T> T* Lookup(const void* handle)
{
    return dynamic_cast<T*>(LookupObject(handle));
}

template <class H> H HandleOf(GdiObject* object)
{
    return reinterpret_cast<H>(object);
}

} // namespace platform::gdi
