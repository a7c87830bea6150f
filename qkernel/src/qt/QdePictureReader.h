#pragma once
// Reading one picture file into pixels, with the limits that keep a hostile file harmless: the file's
// kind and size are checked before it is read, the picture's size before it is decoded.

#include "QdePictureImpl.h"

#include <string>

namespace qde {

// The picture of the file at the system path; anything but Loaded leaves picture as it was.
QdePictureStatus ReadPictureFile(const std::string& path, CQdePicture::Impl& picture);

} // namespace qde
