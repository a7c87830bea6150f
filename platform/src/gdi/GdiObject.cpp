/*
 * Keeps the set of live object addresses, so that a handle, which is just the object's address,
 * can be checked before it is dereferenced. RegisterObject adds an address, LookupObject finds it
 * and DestroyObject removes it before deleting. A selected object is just marked, and the
 * RemoveSelection that brings its count to zero calls DestroyObject again.
 */
#include "GdiObject.h"

#include <mutex>
#include <unordered_set>

namespace platform::gdi {

namespace {

struct HandleTable
{
    std::mutex mutex;
    std::unordered_set<const GdiObject*> live;
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable; // outlives static objects that still hold handles
    return *table;
}

} // namespace

void GdiObject::RemoveSelection()
{
    if (m_selections > 0)
        --m_selections;
    // May delete this object, so nothing may touch a member afterwards.
    if (m_selections == 0 && m_deletePending)
        DestroyObject(this);
}

void RegisterObject(GdiObject* object)
{
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.live.insert(object);
}

GdiObject* LookupObject(const void* handle)
{
    if (!handle)
        return nullptr;
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.live.find(static_cast<const GdiObject*>(handle));
    return it == table.live.end() ? nullptr : const_cast<GdiObject*>(*it);
}

bool DestroyObject(const void* handle, bool force)
{
    GdiObject* object = LookupObject(handle);
    if (!object || (object->IsStock() && !force))
        return false;
    if (object->IsSelected()) {
        object->MarkDeletePending();
        return true;
    }
    {
        // The lock ends before the delete: the mutex is not recursive, and a destructor that used
        // the table would deadlock.
        HandleTable& table = Table();
        std::lock_guard lock(table.mutex);
        table.live.erase(object);
    }
    delete object;
    return true;
}

} // namespace platform::gdi
