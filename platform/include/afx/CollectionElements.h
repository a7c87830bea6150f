#pragma once
// The element helpers that the framework's collections apply to their elements: comparison, hashing and
// serialisation. A program may specialise CompareElements, HashKey and SerializeElements for its own
// element types.

#include <afx/CArchive.h>
#include <afx/CException.h>
#include <afx/CObject.h>
#include <afx/Position.h>
#include <platform/CString.h>
#include <platform/wintypes.h>

#include <cstdint>
#include <type_traits>

template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    return *pElement1 == *pElement2;
}

namespace quiltra_coll {

template <class> inline constexpr bool kAlwaysFalse = false;

inline UINT HashText(const wchar_t* text)
{
    UINT hash = 0;
    if (text) {
        for (; *text; ++text)
            hash = (hash << 5) + hash + static_cast<UINT>(*text);
    }
    return hash;
}

inline UINT HashBytes(const char* text)
{
    UINT hash = 0;
    if (text) {
        for (; *text; ++text)
            hash = (hash << 5) + hash + static_cast<unsigned char>(*text);
    }
    return hash;
}

} // namespace quiltra_coll

// The hash of a map key: text hashes its characters (CString and a wide string of the same text hash
// alike), numbers their value, pointers their address.
template <class ARG_KEY> inline UINT HashKey(ARG_KEY key)
{
    using K = std::remove_cvref_t<ARG_KEY>;
    if constexpr (std::is_same_v<K, CString>) {
        return quiltra_coll::HashText(key.GetString());
    } else if constexpr (std::is_same_v<K, const wchar_t*> || std::is_same_v<K, wchar_t*>) {
        return quiltra_coll::HashText(key);
    } else if constexpr (std::is_same_v<K, const char*> || std::is_same_v<K, char*>) {
        return quiltra_coll::HashBytes(key);
    } else if constexpr (std::is_pointer_v<K>) {
        return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(key) >> 4);
    } else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
        const auto value = static_cast<std::uint64_t>(key);
        return static_cast<UINT>(value ^ (value >> 32));
    } else {
        static_assert(quiltra_coll::kAlwaysFalse<K>, "HashKey needs a specialisation for this key type");
        return 0;
    }
}

namespace quiltra_coll {

// Numbers whose size here differs from their size in the files; the archive converts them one by one.
template <class T>
inline constexpr bool kArchiveConverts = std::is_same_v<T, long> || std::is_same_v<T, unsigned long> ||
                                         std::is_same_v<T, wchar_t> || std::is_same_v<T, bool>;

inline void WriteRaw(CArchive& ar, const void* data, std::size_t bytes)
{
    const auto* p = static_cast<const BYTE*>(data);
    while (bytes > 0) {
        const UINT chunk = bytes > 0x40000000u ? 0x40000000u : static_cast<UINT>(bytes);
        ar.Write(p, chunk);
        p += chunk;
        bytes -= chunk;
    }
}

inline void ReadRaw(CArchive& ar, void* data, std::size_t bytes)
{
    auto* p = static_cast<BYTE*>(data);
    while (bytes > 0) {
        const UINT chunk = bytes > 0x40000000u ? 0x40000000u : static_cast<UINT>(bytes);
        if (ar.Read(p, chunk) != chunk)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        p += chunk;
        bytes -= chunk;
    }
}

} // namespace quiltra_coll

// Stores or loads nCount elements. Text goes as the archive's strings, framework objects (pointers to
// classes derived from CObject) as archive objects, numbers and plain records as their bytes in
// little-endian order. Other element types need a specialisation; without one the archive operation
// throws CNotSupportedException (a pointer cannot be stored).
template <class TYPE> void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    if (nCount <= 0)
        return;
    using T = std::remove_cv_t<TYPE>;
    if constexpr (std::is_same_v<T, CString> || quiltra_coll::kArchiveConverts<T>) {
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (ar.IsStoring())
                ar << pElements[i];
            else
                ar >> pElements[i];
        }
    } else if constexpr (std::is_pointer_v<T> &&
                         std::is_base_of_v<CObject, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (ar.IsStoring()) {
                ar << static_cast<const CObject*>(pElements[i]);
            } else {
                // Asked for by class, so that an object of another class is refused before it is made
                // (made and then refused, nothing would own it).
                using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
                CObject* pObject = ar.ReadObject(Pointee::GetThisClass());
                T pTyped = dynamic_cast<T>(pObject);
                if (pObject && !pTyped)
                    AfxThrowArchiveException(CArchiveException::badClass);
                pElements[i] = pTyped;
            }
        }
    } else if constexpr (std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> &&
                         !std::is_member_pointer_v<T>) {
        if (ar.IsStoring())
            quiltra_coll::WriteRaw(ar, pElements, static_cast<std::size_t>(nCount) * sizeof(T));
        else
            quiltra_coll::ReadRaw(ar, pElements, static_cast<std::size_t>(nCount) * sizeof(T));
    } else {
        AfxThrowNotSupportedException();
    }
}
