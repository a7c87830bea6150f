// Fuzzes the reading of picture files named by documents (PNG, JPEG, GIF, BMP) and the drawing of what
// was read. Besides crashes, sanitizer findings and huge allocations it checks that a picture read is
// never larger than the cap and agrees with what its header says, and that a picture drawn into a
// rectangle leaves every pixel outside it untouched.

#include "draw/QdePictureHeader.h"

#include <qkernel/CQdeImage.h>
#include <qkernel/CQdePicture.h>
#include <qkernel/CQfmDrawEngine.h>
#include <qkernel/QdeStartup.h>

#include <platform/SettingsLocation.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string g_path;

constexpr int kSide = 48;
constexpr int kInset = 12;

} // namespace

// Pictures are read from files: one file of this process, rewritten for every input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetSettingsFolders(L"/dev/null/quiltra-fuzz", L"/dev/null/quiltra-fuzz");
    const char* folder = std::getenv("TMPDIR");
    g_path = std::string(folder && *folder ? folder : "/tmp") + "/quiltra-picture-fuzz-" +
             std::to_string(getpid()) + ".png";
    std::atexit([] { std::remove(g_path.c_str()); });
    Require(StartUpQDE(2));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(g_path.c_str(), "wb");
    Require(file != nullptr);
    Require(size == 0 || std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
    const std::wstring path(g_path.begin(), g_path.end());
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
    // Filtered edges may touch the pixels next to the rectangle, no further.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (x < kInset - 1 || y < kInset - 1 || x > kSide - kInset || y > kSide - kInset)
                Require(image.GetPixel(x, y) == white);
    return 0;
}
