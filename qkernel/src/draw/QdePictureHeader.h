#pragma once
// What a picture file's header says of it before any pixel is decoded: its size in pixels, so that a
// file claiming an enormous picture is refused before memory is asked for it, and the resolution it
// states (PNG's pHYs chunk, JPEG's JFIF header, BMP's pixels per metre), which the pixel decoder cannot
// tell from its own default.

#include <cstddef>
#include <cstdint>

namespace qde {

struct QdePictureHeader
{
    std::int64_t width = 0; // 0 when the header does not say
    std::int64_t height = 0;
    double dpiX = 0.0; // pixels per inch; 0 when the file states none
    double dpiY = 0.0;
};

// Reads the header of a PNG, JPEG, GIF or BMP file; other bytes give an empty header.
QdePictureHeader ReadPictureHeader(const std::uint8_t* data, std::size_t size);

} // namespace qde
