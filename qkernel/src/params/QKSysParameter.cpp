/*
 * Reads and writes registry values in keys below the Software branch of a given root. Each call
 * opens its key, works on one value and closes the key again, so no state is kept between calls.
 * Reading opens an existing key with read access only, while writing creates the key if it is not
 * there. The functions return the Windows error code, except the number reader, which gives the
 * caller's default instead.
 */
#include <qkernel/QKSysParameter.h>

#include <algorithm>
#include <vector>

namespace {

// The key path below the root's Software branch, where the framework keeps its profile too.
CString FullKey(const wchar_t* key)
{
    CString path(L"Software");
    // A null or empty key means the Software key itself; L"A\\B" gives Software\A\B.
    if (key != nullptr && *key != L'\0') {
        path += L"\\";
        path += key;
    }
    return path;
}

// Holds an open key for the length of a scope. key() may be used only when result() is
// ERROR_SUCCESS. Copying is ruled out because two owners would close the same handle twice.
class OpenKey
{
public:
    OpenKey(HKEY root, const wchar_t* key, bool create)
    {
        const CString path = FullKey(key);
        if (create)
            m_result = RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                      nullptr, &m_key, nullptr);
        else
            m_result = RegOpenKeyEx(root, path, 0, KEY_READ, &m_key);
    }
    ~OpenKey()
    {
        if (m_result == ERROR_SUCCESS)
            RegCloseKey(m_key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    LONG result() const { return m_result; }
    HKEY key() const { return m_key; }

private:
    HKEY m_key = nullptr;
    LONG m_result = ERROR_INVALID_HANDLE;
};

} // namespace

LONG GetSysParameter(HKEY root, const wchar_t* key, const wchar_t* name, CString& value)
{
    OpenKey k(root, key, false);
    if (k.result() != ERROR_SUCCESS)
        return k.result();
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The first query has no buffer and gives only the type and the size in bytes.
    LONG result = RegQueryValueEx(k.key(), name, nullptr, &type, nullptr, &size);
    if (result != ERROR_SUCCESS)
        return result;
    // Both string types are accepted, but variables in an expandable string are returned as
    // stored, not replaced.
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return ERROR_INVALID_DATA;
    // The extra element covers a size that is not a whole number of characters, and keeps the
    // buffer from being empty when the size is 0. If the value has grown since the first query,
    // the second one fails and its error is returned.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    result = RegQueryValueEx(k.key(), name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &bytes);
    if (result != ERROR_SUCCESS)
        return result;
    // The stored size counts the terminator; a value stored without one ends at its size.
    std::size_t length = bytes / sizeof(wchar_t);
    if (length > 0 && buffer[length - 1] == L'\0')
        --length;
    // The text ends at the first null character, so a stored "ab", null, "cd" gives "ab".
    const auto end = std::find(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length), L'\0');
    value = CString(buffer.data(), static_cast<int>(end - buffer.begin()));
    return ERROR_SUCCESS;
}

DWORD GetSysParameter(HKEY root, const wchar_t* key, const wchar_t* name, DWORD defaultValue)
{
    OpenKey k(root, key, false);
    if (k.result() != ERROR_SUCCESS)
        return defaultValue;
    DWORD type = REG_NONE;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LONG result =
        RegQueryValueEx(k.key(), name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    // A value of another type or size counts as not set, so the caller cannot tell it from a
    // missing one.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return defaultValue;
    return value;
}

// On entry size is the room in the buffer, on return the number of bytes. A null buffer asks for
// the size alone. With room for 16 bytes and 40 stored, the result is ERROR_MORE_DATA and size is
// 40; after other errors it is 0. The type is not checked, so the bytes come as stored.
LONG GetSysParameter(HKEY root, const wchar_t* key, const wchar_t* name, void* buffer, DWORD& size)
{
    const DWORD room = size;
    size = 0;
    OpenKey k(root, key, false);
    if (k.result() != ERROR_SUCCESS)
        return k.result();
    DWORD type = REG_NONE;
    DWORD needed = 0;
    LONG result = RegQueryValueEx(k.key(), name, nullptr, &type, nullptr, &needed);
    if (result != ERROR_SUCCESS)
        return result;
    if (buffer == nullptr || needed > room) {
        size = needed;
        return buffer == nullptr ? ERROR_SUCCESS : ERROR_MORE_DATA;
    }
    DWORD got = room;
    result = RegQueryValueEx(k.key(), name, nullptr, &type, static_cast<LPBYTE>(buffer), &got);
    if (result == ERROR_SUCCESS)
        size = got;
    return result;
}

LONG SetSysParameter(HKEY root, const wchar_t* key, const wchar_t* name, const CString& value)
{
    OpenKey k(root, key, true);
    if (k.result() != ERROR_SUCCESS)
        return k.result();
    // The size is in bytes and includes the terminator: "abc" is stored as four characters.
    const auto bytes = static_cast<DWORD>((value.GetLength() + 1) * sizeof(wchar_t));
    return RegSetValueEx(k.key(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()), bytes);
}

LONG SetSysParameter(HKEY root, const wchar_t* key, const wchar_t* name, DWORD value)
{
    OpenKey k(root, key, true);
    if (k.result() != ERROR_SUCCESS)
        return k.result();
    return RegSetValueEx(k.key(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG SetSysParameter(HKEY root, const wchar_t* key, const wchar_t* name, const void* data, DWORD size)
{
    OpenKey k(root, key, true);
    if (k.result() != ERROR_SUCCESS)
        return k.result();
    // Null data is accepted only with a size of 0.
    if (data == nullptr && size != 0)
        return ERROR_INVALID_PARAMETER;
    return RegSetValueEx(k.key(), name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
}
