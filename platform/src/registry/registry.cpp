/*
 * Implements the registry calls over settings stores that are kept in files. A handle resolves to
 * a root, a folded path and access rights, not to a pointer into the tree, so the path is looked
 * up anew on use and a key deleted meanwhile gives ERROR_KEY_DELETED. Reading calls go through
 * ViewKey, which refreshes the file first; opening and creating go through OpenOrCreate, and other
 * changes through ChangeKey. Changes run inside SettingsFile::Update and report through a flag
 * whether anything differs. The store's mutex is held from resolving the handle to the end of the
 * work, which keeps pointers into the tree valid meanwhile.
 */
#include <platform/registry.h>

#include "SettingsStore.h"

#include <algorithm>
#include <cstring>

using platform::settings::FoldName;
using platform::settings::OpenKey;
using platform::settings::SettingsFile;
using platform::settings::SettingsKey;
using platform::settings::SettingsStore;
using platform::settings::SettingsValue;

namespace {

// Turns a request into the specific rights that later checks compare bit by bit. The generic flags
// lie above the low 16 bits and so must be expanded here, or GENERIC_READ alone would grant
// nothing. MAXIMUM_ALLOWED becomes KEY_ALL_ACCESS, as no per-key permissions are consulted.
REGSAM EffectiveAccess(REGSAM access)
{
    REGSAM rights = access & 0xFFFF;
    if (access & (MAXIMUM_ALLOWED | GENERIC_ALL))
        rights |= KEY_ALL_ACCESS;
    if (access & GENERIC_READ)
        rights |= KEY_READ;
    if (access & GENERIC_WRITE)
        rights |= KEY_WRITE;
    if (access & GENERIC_EXECUTE)
        rights |= KEY_EXECUTE;
    return rights;
}

// Splits a subkey path into its names and their folded forms. A trailing '\' is allowed; an empty name elsewhere is not.
LONG SplitPath(LPCWSTR subKey, std::vector<std::wstring>& names, std::vector<std::wstring>& folded)
{
    names.clear();
    folded.clear();
    // No names means the handle's own key to the callers.
    if (!subKey || !*subKey)
        return ERROR_SUCCESS;
    std::wstring_view rest(subKey);
    // Only one separator is taken off: "A\B\" gives A and B, but a lone "\" leaves an empty name
    // and fails with ERROR_BAD_PATHNAME, as does a path that starts with "\".
    if (rest.back() == L'\\')
        rest.remove_suffix(1);
    for (;;) {
        const std::size_t sep = rest.find(L'\\');
        const std::wstring_view name = rest.substr(0, sep);
        if (name.empty())
            return ERROR_BAD_PATHNAME;
        names.emplace_back(name);
        folded.push_back(FoldName(name));
        // Without a further separator, substr has already taken the whole rest as the last name.
        if (sep == std::wstring_view::npos)
            return ERROR_SUCCESS;
        rest.remove_prefix(sep + 1);
    }
}

std::vector<std::wstring> Joined(const std::vector<std::wstring>& a, const std::vector<std::wstring>& b)
{
    std::vector<std::wstring> out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// A handle's key as it stands in its store, for the calls that only read.
struct ReadView
{
    // The key is set exactly when rc is ERROR_SUCCESS. The file can be null even then, for a root
    // that has none, so callers test it before asking for a time.
    LONG rc = ERROR_SUCCESS;
    const SettingsKey* key = nullptr;
    SettingsFile* file = nullptr;
};

// The caller must hold the store's mutex and keep it while using the result, since the key points
// into the file's live tree. Checks run in a fixed order: handle, rights, file, refresh, key.
ReadView ViewKey(SettingsStore& store, HKEY handle, REGSAM needed)
{
    // Static, so that the pointer handed out for a root without a file outlives this call.
    static const SettingsKey kEmpty;
    ReadView view;
    const auto open = store.Resolve(handle);
    if (!open) {
        view.rc = ERROR_INVALID_HANDLE;
        return view;
    }
    // Every needed right must be present, not just one of them.
    if ((open->access & needed) != needed) {
        view.rc = ERROR_ACCESS_DENIED;
        return view;
    }
    view.file = store.FileOf(open->root);
    if (!view.file) {
        view.key = &kEmpty;
        return view;
    }
    // The refresh comes before the lookup, so the path is searched in the current tree.
    if ((view.rc = view.file->Refresh()))
        return view;
    view.key = view.file->Root().Find(open->folded);
    if (!view.key)
        view.rc = ERROR_KEY_DELETED;
    return view;
}

// Copies a value's bytes as the query calls do: sizes only, ERROR_MORE_DATA, or the bytes.
LONG CopyData(const SettingsValue& value, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    const DWORD needed = static_cast<DWORD>(value.data.size());
    if (type)
        *type = value.type;
    // Without a buffer this is a size query and succeeds. With a buffer, dataSize must not be
    // null; the callers check that beforehand.
    if (!data) {
        if (dataSize)
            *dataSize = needed;
        return ERROR_SUCCESS;
    }
    if (*dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    if (needed)
        std::memcpy(data, value.data.data(), needed);
    // Text stored without its terminator still reads as terminated text when there is room.
    const bool isText = value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ;
    // The subtraction cannot wrap, since a buffer smaller than needed has already returned. With a
    // four-byte wchar_t, "AB" stored as 8 bytes gets a terminator in a 12-byte buffer but not in a
    // 10-byte one; the reported size stays 8 either way.
    if (isText && needed % sizeof(wchar_t) == 0 && *dataSize - needed >= sizeof(wchar_t)) {
        wchar_t last = L'\0';
        if (needed)
            std::memcpy(&last, value.data.data() + needed - sizeof(wchar_t), sizeof(wchar_t));
        // Empty text needs its own test, because last still holds its initial zero and would pass
        // for a stored terminator.
        if (needed == 0 || last != L'\0')
            std::memset(data + needed, 0, sizeof(wchar_t));
    }
    *dataSize = needed;
    return ERROR_SUCCESS;
}

// Copies a name into a buffer of *chars characters (room for the terminator included).
LONG CopyName(const std::wstring& name, LPWSTR buffer, LPDWORD chars)
{
    // A name of 4 characters needs a count of at least 5. On failure the count is left as it was;
    // on success it becomes 4, without the terminator.
    if (*chars <= name.size())
        return ERROR_MORE_DATA;
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = L'\0';
    *chars = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Serves both opening and creating. The result is cleared early, so a call that fails after that
// leaves a null handle, and a handle is added only once the key is known to exist.
LONG OpenOrCreate(HKEY key, LPCWSTR subKey, REGSAM access, bool create, PHKEY result, LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::vector<std::wstring> names;
    std::vector<std::wstring> folded;
    if (const LONG rc = SplitPath(subKey, names, folded))
        return rc;

    SettingsStore& store = SettingsStore::Instance();
    std::lock_guard lock(store.Mutex());
    const auto parent = store.Resolve(key);
    if (!parent)
        return ERROR_INVALID_HANDLE;

    // The new handle stores the full path from the root: a parent at SOFTWARE opened with
    // "Quiltra" gives SOFTWARE, QUILTRA.
    OpenKey opened;
    opened.root = parent->root;
    opened.folded = Joined(parent->folded, folded);
    // The store would not read such a key back.
    if (opened.folded.size() > platform::settings::kMaxKeyDepth)
        return create ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND;
    // The rights come from this request alone; the parent's rights matter only when a key has to
    // be made.
    opened.access = EffectiveAccess(access);
    bool createdNew = false;

    SettingsFile* file = store.FileOf(parent->root);
    if (!file) {
        // A root without a file has no subkeys, so only the root itself can be opened.
        if (!names.empty())
            return create ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    } else {
        if (const LONG rc = file->Refresh())
            return rc;
        const SettingsKey* root = &file->Root();
        // Checked before the target, so that a deleted parent is told apart from a subkey that was
        // never there.
        if (!root->Find(parent->folded))
            return ERROR_KEY_DELETED;
        if (!root->Find(opened.folded)) {
            if (!create)
                return ERROR_FILE_NOT_FOUND;
            // Reached only when the key is missing, so a create call on an existing key needs no
            // right to create.
            if (!(parent->access & KEY_CREATE_SUB_KEY))
                return ERROR_ACCESS_DENIED;
            const LONG rc = file->Update([&](SettingsKey& edited, bool& changed) -> LONG {
                // The parent is looked up again because the edit must go to the tree that Update
                // passes in.
                SettingsKey* at = edited.Find(parent->folded);
                if (!at)
                    return ERROR_KEY_DELETED;
                // Missing levels are made on the way down: with A present, "A\B\C" finds A and
                // adds B and C. One added level is enough to report the key as new.
                for (const std::wstring& name : names) {
                    bool created = false;
                    at = &at->AddSubKey(name, &created);
                    changed = changed || created;
                }
                createdNew = changed;
                return ERROR_SUCCESS;
            });
            // Leaving here keeps a failed update from handing out a handle.
            if (rc)
                return rc;
        }
    }
    *result = store.AddHandle(std::move(opened));
    if (disposition)
        *disposition = createdNew ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

// Runs a change on the key of a handle and writes the store.
template <typename Edit> LONG ChangeKey(HKEY handle, REGSAM needed, Edit edit)
{
    SettingsStore& store = SettingsStore::Instance();
    std::lock_guard lock(store.Mutex());
    const auto open = store.Resolve(handle);
    if (!open)
        return ERROR_INVALID_HANDLE;
    // A needed value of 0 lets any valid handle through; RegDeleteKey relies on that.
    if ((open->access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    SettingsFile* file = store.FileOf(open->root);
    if (!file)
        return ERROR_ACCESS_DENIED;
    // The edit gets the root as well as the handle's key, since deleting a key has to work from
    // its parent. It must set changed itself, and its return code is passed back through Update.
    return file->Update([&](SettingsKey& root, bool& changed) -> LONG {
        SettingsKey* key = root.Find(open->folded);
        if (!key)
            return ERROR_KEY_DELETED;
        return edit(root, *key, *open, changed);
    });
}

} // namespace

// The class, options and security arguments are accepted but neither checked nor stored.
LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD /*reserved*/, LPCWSTR /*keyClass*/, DWORD /*options*/,
                    REGSAM access, LPSECURITY_ATTRIBUTES /*security*/, PHKEY result, LPDWORD disposition)
{
    return OpenOrCreate(key, subKey, access, true, result, disposition);
}

// Never makes a key. A null or empty subKey gives a further handle to the same key, with the
// rights asked for here.
LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD /*options*/, REGSAM access, PHKEY result)
{
    return OpenOrCreate(key, subKey, access, false, result, nullptr);
}

LONG RegCloseKey(HKEY key)
{
    SettingsStore& store = SettingsStore::Instance();
    std::lock_guard lock(store.Mutex());
    // The predefined roots are not closed, so they stay usable however often a caller closes them.
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE ||
        key == HKEY_USERS)
        return ERROR_SUCCESS;
    return store.CloseHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, LPCWSTR valueName, LPDWORD /*reserved*/, LPDWORD type, LPBYTE data,
                     LPDWORD dataSize)
{
    // CopyData reads the size as soon as there is a buffer, so this pair is refused up front.
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    SettingsStore& store = SettingsStore::Instance();
    std::lock_guard lock(store.Mutex());
    const ReadView view = ViewKey(store, key, KEY_QUERY_VALUE);
    if (view.rc)
        return view.rc;
    // A null name and an empty one both mean the unnamed value.
    const SettingsValue* value = view.key->FindValue(FoldName(valueName ? valueName : L""));
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    return CopyData(*value, type, data, dataSize);
}

LONG RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                   DWORD dataSize)
{
    // Null data with size 0 is allowed and stores a value without bytes.
    if (!data && dataSize)
        return ERROR_NOACCESS;
    const std::wstring name = valueName ? valueName : L"";
    std::vector<BYTE> bytes(data, data + (data ? dataSize : 0));
    return ChangeKey(key, KEY_SET_VALUE,
                     [&](SettingsKey&, SettingsKey& at, const OpenKey&, bool& changed) -> LONG {
                         // The name's spelling is not compared: setting "Foo" over "FOO" with the
                         // same type and bytes counts as no change.
                         const SettingsValue* old = at.FindValue(FoldName(name));
                         // Saving what is already there need not touch the disk.
                         changed = !old || old->type != type || old->data != bytes;
                         if (changed)
                             at.SetValue(name, type, bytes);
                         return ERROR_SUCCESS;
                     });
}

LONG RegDeleteValue(HKEY key, LPCWSTR valueName)
{
    // Folded here because RemoveValue compares with folded names only.
    const std::wstring folded = FoldName(valueName ? valueName : L"");
    return ChangeKey(key, KEY_SET_VALUE,
                     [&](SettingsKey&, SettingsKey& at, const OpenKey&, bool& changed) -> LONG {
                         changed = at.RemoveValue(folded);
                         return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
                     });
}

LONG RegDeleteKey(HKEY key, LPCWSTR subKey)
{
    // Null is refused although SplitPath would take it as an empty path, which here means deleting
    // the handle's own key.
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    std::vector<std::wstring> names;
    std::vector<std::wstring> folded;
    if (const LONG rc = SplitPath(subKey, names, folded))
        return rc;
    // Zero asks for no right, so deleting does not depend on the access the handle was opened
    // with.
    return ChangeKey(key, 0,
                     [&](SettingsKey& root, SettingsKey&, const OpenKey& open, bool& changed) -> LONG {
                         // An empty subkey deletes the handle's own key; a root cannot be deleted.
                         std::vector<std::wstring> target = Joined(open.folded, folded);
                         if (target.empty())
                             return ERROR_ACCESS_DENIED;
                         // Splits the full path into parent and last name, as a key can only be
                         // removed from its parent's list. A handle at A with "B\C" searches for
                         // A, B and removes C there.
                         const std::wstring last = target.back();
                         target.pop_back();
                         SettingsKey* parent = root.Find(target);
                         const SettingsKey* victim = parent ? parent->FindSubKey(last) : nullptr;
                         if (!victim)
                             return ERROR_FILE_NOT_FOUND;
                         // A key goes only when it has no subkeys; its values do not hold it back
                         // and are deleted with it.
                         if (!victim->SubKeys().empty())
                             return ERROR_ACCESS_DENIED;
                         changed = parent->RemoveSubKey(last);
                         return ERROR_SUCCESS;
                     });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD /*reserved*/,
                  LPWSTR keyClass, LPDWORD classChars, PFILETIME lastWriteTime)
{
    if (!name || !nameChars)
        return ERROR_INVALID_PARAMETER;
    SettingsStore& store = SettingsStore::Instance();
    std::lock_guard lock(store.Mutex());
    const ReadView view = ViewKey(store, key, KEY_ENUMERATE_SUB_KEYS);
    if (view.rc)
        return view.rc;
    const auto& subKeys = view.key->SubKeys();
    // The index is a position in folded-name order. Deleting the key at 0 moves the next one to 0,
    // so a caller that deletes while counting up would skip keys.
    if (index >= subKeys.size())
        return ERROR_NO_MORE_ITEMS;
    if (const LONG rc = CopyName(subKeys[index].Name(), name, nameChars))
        return rc;
    // Keys carry no class here, so the class reads as empty text of length 0.
    if (classChars) {
        if (keyClass && *classChars > 0)
            keyClass[0] = L'\0';
        *classChars = 0;
    }
    // The time belongs to the whole file, so all keys of one store report the same; a root without
    // a file gives zero.
    if (lastWriteTime)
        *lastWriteTime = view.file ? view.file->LastWriteTime() : FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameChars, LPDWORD /*reserved*/,
                  LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    if (!valueName || !valueNameChars || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    SettingsStore& store = SettingsStore::Instance();
    std::lock_guard lock(store.Mutex());
    const ReadView view = ViewKey(store, key, KEY_QUERY_VALUE);
    if (view.rc)
        return view.rc;
    const auto& values = view.key->Values();
    // Values are counted in the order they were first set, unlike subkeys, which are sorted.
    if (index >= values.size())
        return ERROR_NO_MORE_ITEMS;
    // The name is copied before the data, so ERROR_MORE_DATA from CopyData comes after the name
    // count was overwritten. A caller must reset it before trying again: a 5-character name leaves
    // 5, but copying it needs 6.
    if (const LONG rc = CopyName(values[index].name, valueName, valueNameChars))
        return rc;
    return CopyData(values[index], type, data, dataSize);
}

LONG RegQueryInfoKey(HKEY key, LPWSTR keyClass, LPDWORD classChars, LPDWORD /*reserved*/, LPDWORD subKeys,
                     LPDWORD maxSubKeyChars, LPDWORD maxClassChars, LPDWORD values, LPDWORD maxValueNameChars,
                     LPDWORD maxValueBytes, LPDWORD securityDescriptorBytes, PFILETIME lastWriteTime)
{
    SettingsStore& store = SettingsStore::Instance();
    std::lock_guard lock(store.Mutex());
    const ReadView view = ViewKey(store, key, KEY_QUERY_VALUE);
    if (view.rc)
        return view.rc;
    // Name lengths are counted without the terminator, so a longest name of 12 needs a buffer of
    // 13 characters. Value sizes are the stored bytes, without a terminator that CopyData may add.
    // Both stay 0 for an empty key.
    DWORD longestKey = 0;
    for (const SettingsKey& sub : view.key->SubKeys())
        longestKey = std::max(longestKey, static_cast<DWORD>(sub.Name().size()));
    DWORD longestName = 0;
    DWORD longestValue = 0;
    for (const SettingsValue& value : view.key->Values()) {
        longestName = std::max(longestName, static_cast<DWORD>(value.name.size()));
        longestValue = std::max(longestValue, static_cast<DWORD>(value.data.size()));
    }
    if (classChars) {
        if (keyClass && *classChars > 0)
            keyClass[0] = L'\0';
        *classChars = 0;
    }
    // Each output is optional, and a null pointer skips it.
    if (subKeys)
        *subKeys = static_cast<DWORD>(view.key->SubKeys().size());
    if (maxSubKeyChars)
        *maxSubKeyChars = longestKey;
    if (maxClassChars)
        *maxClassChars = 0;
    if (values)
        *values = static_cast<DWORD>(view.key->Values().size());
    if (maxValueNameChars)
        *maxValueNameChars = longestName;
    if (maxValueBytes)
        *maxValueBytes = longestValue;
    if (securityDescriptorBytes)
        *securityDescriptorBytes = 0;
    if (lastWriteTime)
        *lastWriteTime = view.file ? view.file->LastWriteTime() : FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key)
{
    SettingsStore& store = SettingsStore::Instance();
    std::lock_guard lock(store.Mutex());
    // Writes nothing itself and only tells whether the handle is valid.
    return store.Resolve(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
