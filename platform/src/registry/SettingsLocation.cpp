/*
 * Gives the rest of the program access to where the two settings stores live. The calls lock the
 * shared SettingsStore's mutex before they touch it, and results come back by value, so none
 * refers to guarded state after the lock is released.
 */
#include <platform/SettingsLocation.h>

#include "SettingsStore.h"

namespace platform {

using settings::SettingsStore;

SettingsFolders GetSettingsFolders()
{
    SettingsStore& store = SettingsStore::Instance();
    std::lock_guard lock(store.Mutex());
    return store.Folders();
}

void SetSettingsFolders(const std::wstring& userFolder, const std::wstring& machineFolder)
{
    SettingsStore& store = SettingsStore::Instance();
    std::lock_guard lock(store.Mutex());
    store.SetFolders(SettingsFolders{userFolder, machineFolder});
}

std::string UserSettingsFile()
{
    SettingsStore& store = SettingsStore::Instance();
    std::lock_guard lock(store.Mutex());
    return store.UserFile();
}

std::string MachineSettingsFile()
{
    SettingsStore& store = SettingsStore::Instance();
    std::lock_guard lock(store.Mutex());
    return store.MachineFile();
}

} // namespace platform
