#pragma once
// One settings store on disk. Readers keep the parsed content and read the file again only when it was
// replaced. A change re-reads the file under a lock that every writer takes, applies itself to that fresh
// content and replaces the file in one step (a new file beside it, flushed, then renamed over it), so two
// writers never lose each other's values and a crash never leaves half a file. Not thread-safe by itself.

#include "SettingsTree.h"

#include <platform/wintypes.h>

#include <ctime>
#include <functional>
#include <string>

namespace platform::settings {

class SettingsFile
{
public:
    // privateToUser: the file and its folder are readable by the owner only.
    SettingsFile(std::string path, bool privateToUser);

    const std::string& Path() const { return m_path; }

    // Brings the content up to date. A missing file is an empty store; ERROR_ACCESS_DENIED or
    // ERROR_CANTREAD when the file is there but cannot be read.
    // checkContent: compare the bytes too, not only the file's identity and times, which a quick
    // rewrite by another process could leave looking the same.
    LONG Refresh(bool checkContent = false);
    // The content as of the last successful Refresh or Update.
    const SettingsKey& Root() const { return m_root; }
    // When the file was last replaced (zero when there is none).
    FILETIME LastWriteTime() const;

    // change edits a copy of the latest content and sets changed when there is something to write.
    // Returns change's own error, or the error of reading or writing the file; on failure the file and
    // the content stay as they were.
    using Change = std::function<LONG(SettingsKey& root, bool& changed)>;
    LONG Update(const Change& change);

private:
    struct Identity
    {
        bool exists = false;
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Identity& other) const;
    };

    LONG ReadFile(const Identity& seen);
    LONG WriteFile(const std::string& text);
    void SetEmpty(const Identity& seen);
    static LONG StatFile(const std::string& path, Identity& identity);

    std::string m_path;
    std::string m_folder;
    bool m_private;
    bool m_loaded = false;
    Identity m_identity;
    std::string m_text; // the bytes m_root was read from or written as
    SettingsKey m_root;
};

} // namespace platform::settings
