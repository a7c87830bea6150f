#pragma once
// Whether the write permission that applies to the calling user is missing: the platform's read-only
// attribute.

#include <sys/stat.h>

namespace platform::system {

bool WriteDenied(const struct stat& st);

} // namespace platform::system
