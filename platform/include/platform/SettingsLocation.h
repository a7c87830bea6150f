#pragma once
// Where the settings files behind the registry calls live. By default the per-user store is in
// $XDG_CONFIG_HOME/quiltra (~/.config/quiltra when unset) and the per-machine store in the folder that
// QUILTRA_MACHINE_CONFIG_DIR names (/etc/xdg/quiltra when unset). Tests point both elsewhere.

#include <string>

namespace platform {

// Folders set by SetSettingsFolders; an empty one means "from the environment".
struct SettingsFolders
{
    std::wstring user;
    std::wstring machine;
};

SettingsFolders GetSettingsFolders();
// Takes effect for the next registry call; open key handles stay valid and then refer to the new files.
void SetSettingsFolders(const std::wstring& userFolder, const std::wstring& machineFolder);

// The files in use now (UTF-8 paths for the system).
std::string UserSettingsFile();
std::string MachineSettingsFile();

} // namespace platform
