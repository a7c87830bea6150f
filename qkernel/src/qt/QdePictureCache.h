#pragma once
// The process-wide cache of pictures read from files, keyed by path, size and modification time. It
// keeps at most kCachedPictures pictures and kCachedBytes of pixels, dropping the least recently used
// first; layout threads share it under one lock, and the files are read outside it.

#include "QdePictureImpl.h"

#include <cstddef>
#include <memory>
#include <string>

namespace qde {

inline constexpr std::size_t kCachedPictures = 64;
inline constexpr std::size_t kCachedBytes = 256u * 1024 * 1024;

std::shared_ptr<const CQdePicture::Impl> SharedPicture(const wchar_t* path, QdePictureStatus& status);
void ClearPictureCache();

} // namespace qde
