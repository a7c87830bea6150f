// Accelerator tables. The compiled form holds 8-byte entries { WORD flags, WORD key, WORD command,
// WORD padding }, the last one flagged 0x80.

#include <platform/accelerators.h>
#include <platform/resources.h>
#include <platform/system.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

namespace {

// An HACCEL is the address of one of these objects cast to a handle, and it is valid while that
// address is in Tables().
struct AcceleratorTable
{
    std::vector<ACCEL> entries;
};

std::mutex& TablesLock()
{
    static std::mutex lock;
    return lock;
}

// Never destroyed: tables loaded from resources, which nobody destroys, stay reachable until the end.
std::set<AcceleratorTable*>& Tables()
{
    static auto* tables = new std::set<AcceleratorTable*>;
    return *tables;
}

// Enters a finished table in the live set and turns its address into the handle. It takes
// TablesLock itself, and std::mutex is not recursive, so a caller must not already hold it.
HACCEL Keep(AcceleratorTable* table)
{
    std::lock_guard guard(TablesLock());
    Tables().insert(table);
    return reinterpret_cast<HACCEL>(table);
}

// Looks the address up without dereferencing it, so a null or destroyed handle gives null. The
// caller must hold TablesLock for as long as it uses the result, or another thread could delete
// the table.
AcceleratorTable* Live(HACCEL handle)
{
    auto* table = reinterpret_cast<AcceleratorTable*>(handle);
    return Tables().count(table) ? table : nullptr;
}

} // namespace

HACCEL LoadAccelerators(HINSTANCE instance, LPCWSTR name)
{
    HRSRC resource = FindResource(instance, name, RT_ACCELERATOR);
    if (!resource)
        return nullptr;
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    DWORD size = SizeofResource(instance, resource);
    auto* table = new AcceleratorTable;
    // A trailing partial entry is ignored: 20 bytes give at most two entries.
    for (DWORD at = 0; at + 8 <= size; at += 8) {
        WORD flags = static_cast<WORD>(data[at] | (data[at + 1] << 8));
        ACCEL entry;
        // The end marker is not part of the entry: flags 0x8B are stored as 0x0B.
        entry.fVirt = static_cast<BYTE>(flags & 0x7F);
        entry.key = static_cast<WORD>(data[at + 2] | (data[at + 3] << 8));
        entry.cmd = static_cast<WORD>(data[at + 4] | (data[at + 5] << 8));
        table->entries.push_back(entry);
        // Tested after the push, because the flagged entry is itself a real one.
        if (flags & 0x80)
            break;
    }
    return Keep(table);
}

HACCEL CreateAcceleratorTable(LPACCEL entries, int count)
{
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* table = new AcceleratorTable;
    table->entries.assign(entries, entries + count);
    for (ACCEL& entry : table->entries)
        entry.fVirt &= 0x7F;
    return Keep(table);
}

int CopyAcceleratorTable(HACCEL handle, LPACCEL destination, int count)
{
    std::lock_guard guard(TablesLock());
    AcceleratorTable* table = Live(handle);
    if (!table) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    int total = static_cast<int>(table->entries.size());
    if (!destination)
        return total;
    // A negative count copies nothing, and a count of 3 on a table of 5 copies the first 3.
    int n = std::min(total, std::max(count, 0));
    std::copy_n(table->entries.begin(), n, destination);
    return n;
}

BOOL DestroyAcceleratorTable(HACCEL handle)
{
    std::lock_guard guard(TablesLock());
    AcceleratorTable* table = Live(handle);
    if (!table)
        return FALSE;
    // Erased before the delete, under the same lock, so Live cannot return a freed table.
    Tables().erase(table);
    delete table;
    return TRUE;
}
