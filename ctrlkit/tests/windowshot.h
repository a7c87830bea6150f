#pragma once
// Saves what a window's top-level surface shows as a PNG file under the build folder's screenshots,
// so that a person can look at the controls the tests drove.

#include <ctrlkit/ctrlkitImage.h>

#include <afx/CBitmap.h>

#include <platform/gdibitmap.h>
#include <platform/windowtesting.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The path written, empty when nothing could be saved.
inline std::wstring SaveWindowShot(HWND hwnd, const char* name)
{
    const char* build = std::getenv("QUILTRA_BUILD_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(build ? build : ".") / "screenshots" / "controls3";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const platform::testing::WindowPixels shot = platform::testing::ReadWindowPixels(hwnd);
    if (shot.width <= 0 || shot.height <= 0)
        return {};
    // 32-bit rows, blue, green, red, unused.
    std::vector<DWORD> bits(shot.pixels.size());
    for (size_t i = 0; i < bits.size(); ++i) {
        const COLORREF c = shot.pixels[i];
        bits[i] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    CBitmap bitmap;
    if (!bitmap.Attach(::CreateBitmap(shot.width, shot.height, 1, 32, bits.data())))
        return {};
    const std::wstring path = (folder / (std::string(name) + ".png")).wstring();
    return SaveImage(path.c_str(), &bitmap, nullptr, 96) == 0 ? path : std::wstring();
}
