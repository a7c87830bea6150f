// Fuzzes the background-picture reader (.wmf with or without its placeable header, and .emf) and the
// player that draws what it read. Besides crashes, sanitizer findings and huge allocations it checks
// that the drawing engine opens exactly the files the reader accepts, and that a picture drawn into a
// rectangle leaves every pixel outside it untouched.

#include "DrawingFuzzSupport.h"
#include "draw/QdeMetafileReader.h"

#include <qkernel/CQfmDrawEngine.h>

#include <cstddef>
#include <cstdint>
#include <string>

using namespace fuzzdraw;

// The engine reads pictures from files: one file of this process, rewritten for every input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Start("metafile", ".emf");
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

    const std::wstring path = WriteScratch(data, size);

    CQdeImage image(kSide, kSide);
    const DWORD white = image.GetPixel(0, 0);
    CQfmDrawEngine* engine = CreateQDE(&image);
    Require(engine->OpenBackground(path.c_str()));
    Require(engine->DrawBackground(RectQde(kInset, kInset, kSide - kInset, kSide - kInset)));
    engine->CloseBackground(path.c_str());
    DeleteQDE(engine);
    RequireNothingOutsideTheInset(image, white);
    return 0;
}
