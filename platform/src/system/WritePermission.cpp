#include "WritePermission.h"

#include <unistd.h>
#include <vector>

namespace platform::system {

namespace {

bool InGroup(gid_t gid)
{
    if (getegid() == gid)
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<std::size_t>(i)] == gid)
            return true;
    }
    return false;
}

} // namespace

bool WriteDenied(const struct stat& st)
{
    // The class that applies decides, as for any other permission check, so that the answer does not
    // depend on whether the program runs with extra privileges.
    if (st.st_uid == geteuid())
        return (st.st_mode & S_IWUSR) == 0;
    if (InGroup(st.st_gid))
        return (st.st_mode & S_IWGRP) == 0;
    return (st.st_mode & S_IWOTH) == 0;
}

} // namespace platform::system
