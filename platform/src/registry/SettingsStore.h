#pragma once
// The state behind the registry calls: where the two stores live, their files, and the open key
// handles. One mutex guards all of it, so that the user-interface thread and workers may call at once.

#include "SettingsFile.h"

#include <platform/SettingsLocation.h>
#include <platform/registry.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::settings {

enum class SettingsRoot
{
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
};

// What a key handle stands for.
struct OpenKey
{
    SettingsRoot root = SettingsRoot::CurrentUser;
    std::vector<std::wstring> folded; // the key's path below the root, names folded for lookup
    REGSAM access = 0;
};

class SettingsStore
{
public:
    static SettingsStore& Instance();

    std::mutex& Mutex() { return m_mutex; }

    SettingsFolders Folders() const { return m_folders; }
    void SetFolders(SettingsFolders folders);
    std::string UserFile() const;
    std::string MachineFile() const;

    // The file behind a root, following the folder settings; null for the roots that hold nothing.
    SettingsFile* FileOf(SettingsRoot root);

    // The key a handle stands for (a predefined key or an open handle), or nullopt for a bad handle.
    std::optional<OpenKey> Resolve(HKEY key) const;
    HKEY AddHandle(OpenKey key);
    bool CloseHandle(HKEY key);

private:
    SettingsStore() = default;

    std::mutex m_mutex;
    SettingsFolders m_folders;
    std::unique_ptr<SettingsFile> m_userFile;
    std::unique_ptr<SettingsFile> m_machineFile;
    std::map<ULONG_PTR, OpenKey> m_handles;
    ULONG_PTR m_nextHandle = 0x1000;
};

} // namespace platform::settings
