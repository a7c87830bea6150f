#include "SettingsStore.h"

#include <platform/paths.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform::settings {

namespace {

const char kUserFileName[] = "user-settings.txt";
const char kMachineFileName[] = "machine-settings.txt";

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

std::string DefaultUserFolder()
{
    // The configuration home must be an absolute path; anything else is to be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::string(config) + "/quiltra";
    return HomeFolder() + "/.config/quiltra";
}

std::string DefaultMachineFolder()
{
    if (const char* folder = std::getenv("QUILTRA_MACHINE_CONFIG_DIR"); folder && *folder)
        return folder;
    return "/etc/xdg/quiltra";
}

std::string FolderOrDefault(const std::wstring& folder, std::string (*fallback)())
{
    std::string path = folder.empty() ? fallback() : NativePath(folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Keeps the file object while its path stays the same, so its cached content survives.
SettingsFile* FileFor(std::unique_ptr<SettingsFile>& file, const std::string& path, bool privateToUser)
{
    if (!file || file->Path() != path)
        file = std::make_unique<SettingsFile>(path, privateToUser);
    return file.get();
}

} // namespace

SettingsStore& SettingsStore::Instance()
{
    // Never destroyed: objects torn down at exit may still close keys or save settings.
    static SettingsStore* store = new SettingsStore;
    return *store;
}

void SettingsStore::SetFolders(SettingsFolders folders)
{
    m_folders = std::move(folders);
    // Forget what was read, even when a folder is named again: a test may have replaced its files.
    m_userFile.reset();
    m_machineFile.reset();
}

std::string SettingsStore::UserFile() const
{
    return FolderOrDefault(m_folders.user, DefaultUserFolder) + "/" + kUserFileName;
}

std::string SettingsStore::MachineFile() const
{
    return FolderOrDefault(m_folders.machine, DefaultMachineFolder) + "/" + kMachineFileName;
}

SettingsFile* SettingsStore::FileOf(SettingsRoot root)
{
    switch (root) {
    case SettingsRoot::CurrentUser:
        return FileFor(m_userFile, UserFile(), true);
    case SettingsRoot::LocalMachine:
        return FileFor(m_machineFile, MachineFile(), false);
    default:
        return nullptr;
    }
}

std::optional<OpenKey> SettingsStore::Resolve(HKEY key) const
{
    const ULONG_PTR id = reinterpret_cast<ULONG_PTR>(key);
    const auto predefined = [](SettingsRoot root) {
        OpenKey open;
        open.root = root;
        open.access = KEY_ALL_ACCESS;
        return open;
    };
    if (key == HKEY_CLASSES_ROOT)
        return predefined(SettingsRoot::ClassesRoot);
    if (key == HKEY_CURRENT_USER)
        return predefined(SettingsRoot::CurrentUser);
    if (key == HKEY_LOCAL_MACHINE)
        return predefined(SettingsRoot::LocalMachine);
    if (key == HKEY_USERS)
        return predefined(SettingsRoot::Users);
    const auto it = m_handles.find(id);
    if (it == m_handles.end())
        return std::nullopt;
    return it->second;
}

HKEY SettingsStore::AddHandle(OpenKey key)
{
    // Handles are numbers, never reused, so a handle closed twice or used after closing is caught.
    const ULONG_PTR id = m_nextHandle;
    m_nextHandle += 4;
    m_handles.emplace(id, std::move(key));
    return reinterpret_cast<HKEY>(id);
}

bool SettingsStore::CloseHandle(HKEY key)
{
    return m_handles.erase(reinterpret_cast<ULONG_PTR>(key)) == 1;
}

} // namespace platform::settings
