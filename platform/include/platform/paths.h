#pragma once
// File paths between the program's wide text and the operating system's bytes. The program writes
// '\' as a directory separator; the system wants '/' and UTF-8.

#include <string>
#include <string_view>

namespace platform {

// UTF-8 for the system, every '\' turned into '/'.
std::string NativePath(std::wstring_view path);

// Wide text from a system path (UTF-8); separators stay '/'.
std::wstring WidePath(std::string_view path);

} // namespace platform
