/*
 * Creates a private folder with one subfolder per settings store, redirects the platform's
 * settings there, and undoes both on destruction. The redirection is global to the process, so
 * nested objects must end in reverse order.
 */
#include "support/ScopedSettingsFolders.h"

#include <platform/paths.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string MakeTemporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ctrlkit-settings-XXXXXX";
    // mkdtemp replaces the X characters in place, so afterwards the pattern is the real path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary settings folder in " + pattern);
    return pattern;
}

// A test may have left a folder read-only; removing its files needs write permission on it.
void MakeWritable(const std::filesystem::path& folder)
{
    // Errors are ignored because this only prepares the removal. Links are not followed, so
    // folders outside the temporary one keep their permissions.
    std::error_code ignored;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            MakeWritable(entry.path());
}

} // namespace

ScopedSettingsFolders::ScopedSettingsFolders()
    : m_previous(platform::GetSettingsFolders()), m_base(MakeTemporaryFolder())
{
    const std::string user = m_base + "/user";
    const std::string machine = m_base + "/machine";
    ::mkdir(user.c_str(), 0700);
    ::mkdir(machine.c_str(), 0700);
    m_user = platform::WidePath(user);
    m_machine = platform::WidePath(machine);
    platform::SetSettingsFolders(m_user, m_machine);
}

ScopedSettingsFolders::~ScopedSettingsFolders()
{
    // The old folders come back before the files go, so later settings access doesn't reach a
    // removed folder.
    platform::SetSettingsFolders(m_previous.user, m_previous.machine);
    MakeWritable(m_base);
    std::error_code ignored;
    std::filesystem::remove_all(m_base, ignored);
}
