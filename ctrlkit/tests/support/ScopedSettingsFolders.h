#pragma once
// Points the per-user and per-machine settings stores at two fresh, empty temporary folders for the
// life of the object, then puts the previous folders back and removes the temporary ones.

#include <platform/SettingsLocation.h>

#include <string>

class ScopedSettingsFolders
{
public:
    ScopedSettingsFolders();
    ~ScopedSettingsFolders();
    ScopedSettingsFolders(const ScopedSettingsFolders&) = delete;
    ScopedSettingsFolders& operator=(const ScopedSettingsFolders&) = delete;

    const std::wstring& UserFolder() const { return m_user; }
    const std::wstring& MachineFolder() const { return m_machine; }

private:
    platform::SettingsFolders m_previous;
    std::string m_base;
    std::wstring m_user;
    std::wstring m_machine;
};
