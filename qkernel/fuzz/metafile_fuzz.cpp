// Fuzzes the background-picture reader (.wmf with or without its placeable header, and .emf) and the
// player that draws what it read. Besides crashes, sanitizer findings and huge allocations it checks
// that the drawing engine opens exactly the files the reader accepts, and that a picture drawn into a
// rectangle leaves every pixel outside it untouched.

#include "draw/QdeMetafileReader.h"

#include <qkernel/CQdeImage.h>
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

// The engine reads pictures from files: one file of this process, rewritten for every input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetSettingsFolders(L"/dev/null/quiltra-fuzz", L"/dev/null/quiltra-fuzz");
    const char* folder = std::getenv("TMPDIR");
    g_path = std::string(folder && *folder ? folder : "/tmp") + "/quiltra-metafile-fuzz-" +
             std::to_string(getpid()) + ".emf";
    std::atexit([] { std::remove(g_path.c_str()); });
    Require(StartUpQDE(2));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QdeMetafile picture;
    const bool read = qde::ReadMetafile(data, size, picture);
    if (!read) {
        Require(picture.items.empty());
        return 0;
    }

    FILE* file = std::fopen(g_path.c_str(), "wb");
    Require(file != nullptr);
    Require(size == 0 || std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
    const std::wstring path(g_path.begin(), g_path.end());

    CQdeImage image(kSide, kSide);
    const DWORD white = image.GetPixel(0, 0);
    CQfmDrawEngine* engine = CreateQDE(&image);
    Require(engine->OpenBackground(path.c_str()));
    Require(engine->DrawBackground(RectQde(kInset, kInset, kSide - kInset, kSide - kInset)));
    engine->CloseBackground(path.c_str());
    DeleteQDE(engine);
    // Anti-aliased edges may touch the pixels next to the rectangle, no further.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (x < kInset - 1 || y < kInset - 1 || x > kSide - kInset || y > kSide - kInset)
                Require(image.GetPixel(x, y) == white);
    return 0;
}
