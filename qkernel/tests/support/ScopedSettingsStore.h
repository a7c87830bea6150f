/*
 * Gives a test empty user and machine settings folders and puts the previous pair back at the end.
 * The setting is shared by the whole process, so nested objects must end in reverse order.
 */
#pragma once
// Points the settings store at a fresh temporary folder for the life of the object.

#include <platform/SettingsLocation.h>

#include <filesystem>
#include <random>
#include <string>

namespace qkxml_test {

class ScopedSettingsStore
{
public:
    ScopedSettingsStore()
    {
        std::random_device random;
        m_folder = std::filesystem::temp_directory_path() /
                   ("qkernel-params-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_folder / "user");
        std::filesystem::create_directories(m_folder / "machine");
        m_saved = platform::GetSettingsFolders();
        platform::SetSettingsFolders((m_folder / "user").wstring(), (m_folder / "machine").wstring());
    }
    ~ScopedSettingsStore()
    {
        // Restored first, so the store no longer points at the folder when it is deleted.
        platform::SetSettingsFolders(m_saved.user, m_saved.machine);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // A copy would restore the folders and delete the temporary one a second time.
    ScopedSettingsStore(const ScopedSettingsStore&) = delete;
    ScopedSettingsStore& operator=(const ScopedSettingsStore&) = delete;

private:
    std::filesystem::path m_folder;
    platform::SettingsFolders m_saved;
};

} // namespace qkxml_test
