#pragma once
// The framework's handle maps: for one kind of wrapper, the permanent objects that Attach entered and
// the temporary ones FromHandle made for handles that had none. As in the framework, each thread has
// its own maps; its temporary objects live until DeleteTempMap or the end of the thread.

#include <unordered_map>
#include <utility>

namespace platform::afx {

template <class Object> class HandleMap
{
public:
    // `release` drops the handles of a temporary object before it is deleted, so that its destructor
    // leaves the drawing object, menu or image list alone.
    using Release = void (*)(Object*);
    explicit HandleMap(Release release) : m_release(release) {}
    ~HandleMap() { DeleteTemporary(); }
    HandleMap(const HandleMap&) = delete;
    HandleMap& operator=(const HandleMap&) = delete;

    Object* LookupPermanent(const void* handle) const
    {
        auto it = m_permanent.find(handle);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    void SetPermanent(const void* handle, Object* object) { m_permanent[handle] = object; }
    // Forgets the permanent entry of `handle` when it is `object`'s.
    void RemovePermanent(const void* handle, const Object* object)
    {
        auto it = m_permanent.find(handle);
        if (it != m_permanent.end() && it->second == object) {
            m_permanent.erase(it);
        }
    }

    // The permanent object, else the temporary one, else a new temporary one from `make(handle)`.
    template <class Make> Object* FromHandle(const void* handle, Make make)
    {
        if (!handle) {
            return nullptr;
        }
        if (Object* object = LookupPermanent(handle)) {
            return object;
        }
        auto it = m_temporary.find(handle);
        if (it != m_temporary.end()) {
            return it->second;
        }
        Object* object = make(handle);
        m_temporary.emplace(handle, object);
        return object;
    }

    void DeleteTemporary()
    {
        // Taken out first: a destructor that reaches the map again finds it consistent.
        std::unordered_map<const void*, Object*> temporary = std::move(m_temporary);
        m_temporary.clear();
        for (auto& entry : temporary) {
            m_release(entry.second);
            delete entry.second;
        }
    }

private:
    Release m_release;
    std::unordered_map<const void*, Object*> m_permanent;
    std::unordered_map<const void*, Object*> m_temporary;
};

// The calling thread's map for one kind of wrapper, made on first use when `create`; null when it was
// never made, and null again once the thread ends (wrappers destroyed later, such as statics of the
// main thread, find no map and need none).
template <class Object, void (*Release)(Object*)> HandleMap<Object>* ThreadHandleMap(bool create)
{
    // Trivially destructible, so they can still be read after the guard below has run.
    static thread_local HandleMap<Object>* t_map = nullptr;
    static thread_local bool t_ended = false;
    if (t_map || !create || t_ended) {
        return t_map;
    }
    struct Guard
    {
        ~Guard()
        {
            HandleMap<Object>* map = t_map;
            t_map = nullptr;
            t_ended = true;
            delete map;
        }
    };
    static thread_local Guard guard;
    (void)guard;
    t_map = new HandleMap<Object>(Release);
    return t_map;
}

} // namespace platform::afx
