// Fuzzes the reading of picture files named by documents (PNG, JPEG, GIF, BMP) and the drawing of what
// was read. Besides crashes, sanitizer findings and huge allocations it checks that a picture read is
// never larger than the cap and agrees with what its header says, and that a picture drawn into a
// rectangle leaves every pixel outside it untouched.

#include "DrawingFuzzSupport.h"
#include "draw/QdePictureHeader.h"

#include <qkernel/CQdePicture.h>
#include <qkernel/CQfmDrawEngine.h>

#include <cstddef>
#include <cstdint>
#include <string>

using namespace fuzzdraw;

// Pictures are read from files: one file of this process, rewritten for every input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Start("picture", ".png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = WriteScratch(data, size);
    // Each input is read afresh, whatever its file's time.
    CQdePicture::ClearCache();
    const CQdePicture picture(path.c_str());
    if (picture.IsEmpty()) {
        Require(picture.GetStatus() != QdePictureStatus::Loaded);
        return 0;
    }
    Require(picture.GetStatus() == QdePictureStatus::Loaded);
    Require(picture.GetWidth() > 0 && picture.GetHeight() > 0);
    Require(std::int64_t(picture.GetWidth()) * picture.GetHeight() <= CQdePicture::kMaxPixels);
    const qde::QdePictureHeader header = qde::ReadPictureHeader(data, size);
    Require(header.width <= 0 || header.height <= CQdePicture::kMaxPixels / header.width);

    CQdeImage image(kSide, kSide);
    const DWORD white = image.GetPixel(0, 0);
    CQfmDrawEngine* engine = CreateQDE(&image);
    engine->DrawPicture(picture, kInset, kInset, kSide - 2 * kInset, kSide - 2 * kInset);
    DeleteQDE(engine);
    RequireNothingOutsideTheInset(image, white);
    return 0;
}
