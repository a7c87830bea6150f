#pragma once
// What the fuzz targets of the file-reading drawing calls share: a check that stops the run, the file
// of this process each input is written to, and the check that a picture drawn into a rectangle of a
// small image left every pixel outside it untouched.

#include <qkernel/CQdeImage.h>
#include <qkernel/QdeStartup.h>

#include <platform/SettingsLocation.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzzdraw {

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr int kSide = 48;
constexpr int kInset = 12;

inline std::string& ScratchPath()
{
    static std::string path;
    return path;
}

// Starts the drawing layer with no settings and names this process's scratch file (removed at exit).
inline void Start(const char* stem, const char* extension)
{
    platform::SetSettingsFolders(L"/dev/null/quiltra-fuzz", L"/dev/null/quiltra-fuzz");
    const char* folder = std::getenv("TMPDIR");
    ScratchPath() = std::string(folder && *folder ? folder : "/tmp") + "/quiltra-" + stem + "-fuzz-" +
                    std::to_string(getpid()) + extension;
    std::atexit([] { std::remove(ScratchPath().c_str()); });
    Require(StartUpQDE(2));
}

// The input as the scratch file; its path in the engine's form.
inline std::wstring WriteScratch(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    Require(file != nullptr);
    Require(size == 0 || std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
    return std::wstring(ScratchPath().begin(), ScratchPath().end());
}

// Filtered or anti-aliased edges may touch the pixels next to the rectangle, no further.
inline void RequireNothingOutsideTheInset(const CQdeImage& image, DWORD white)
{
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (x < kInset - 1 || y < kInset - 1 || x > kSide - kInset || y > kSide - kInset)
                Require(image.GetPixel(x, y) == white);
}

} // namespace fuzzdraw
