#pragma once
// Reads .wmf (with or without the placeable header) and .emf files into a QdeMetafile. Every size and
// count is checked against the bytes that are there: a missing, truncated or damaged file gives false
// and an empty picture.

#include "QdeMetafile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qde {

bool ReadMetafile(const std::uint8_t* data, std::size_t size, QdeMetafile& picture);
bool LoadMetafile(const wchar_t* path, QdeMetafile& picture);
// The picture of a regular file, read once while the file keeps its size and time: a page drawn again
// and again finds it ready. Null for a file that is missing, no regular file or damaged.
std::shared_ptr<const QdeMetafile> SharedMetafile(const wchar_t* path);

// Per-format readers behind ReadMetafile.
bool ReadWmf(const std::uint8_t* data, std::size_t size, QdeMetafile& picture);
bool ReadEmf(const std::uint8_t* data, std::size_t size, QdeMetafile& picture);

} // namespace qde
