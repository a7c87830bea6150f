// Starting and stopping, and the encoders by MIME type.

#include "GdiplusImageData.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

namespace Gdiplus {

namespace {

// Hands out start-up tokens and answers questions about the four encoders of one fixed table.
// GdiplusStartup and GdiplusShutdown share a set of live tokens, touched only under the one lock.
// A caller asks GetImageEncodersSize for the room needed, then passes that count and buffer to
// GetImageEncoders. QtFormatOfEncoder goes the other way, from a class identifier of that list to
// the format name for Qt.
std::mutex& StartLock()
{
    static std::mutex lock;
    return lock;
}

std::set<ULONG_PTR>& Tokens()
{
    static std::set<ULONG_PTR> tokens;
    return tokens;
}

struct Encoder
{
    BYTE last;    // of the class identifier
    DWORD format; // first part of the format identifier
    const WCHAR* name;
    const WCHAR* description;
    const WCHAR* extensions;
    const WCHAR* mime;
};

// {557CF40x-1A04-11D3-9A73-0000F81EF32E}, the encoders' documented class identifiers.
const Encoder kEncoders[] = {
    {0x00, 0xB96B3CAB, L"Built-in BMP Codec", L"BMP", L"*.BMP;*.DIB;*.RLE", L"image/bmp"},
    {0x01, 0xB96B3CAE, L"Built-in JPEG Codec", L"JPEG", L"*.JPG;*.JPEG;*.JPE;*.JFIF", L"image/jpeg"},
    {0x02, 0xB96B3CB0, L"Built-in GIF Codec", L"GIF", L"*.GIF", L"image/gif"},
    {0x06, 0xB96B3CAF, L"Built-in PNG Codec", L"PNG", L"*.PNG", L"image/png"},
};

// Puts `last` into the low byte of the identifier's first part: 0x06 gives 557CF406, the PNG
// encoder.
CLSID EncoderId(BYTE last)
{
    return CLSID{0x557CF400u | last, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
}

} // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1)
        return UnsupportedGdiplusVersion;
    // Numbering starts at 1, so a caller's zero-initialised token matches no start.
    static std::atomic<ULONG_PTR> next{1};
    std::lock_guard guard(StartLock());
    *token = next++;
    Tokens().insert(*token);
    if (output)
        *output = GdiplusStartupOutput{};
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token)
{
    std::lock_guard guard(StartLock());
    // Erasing an unknown or already ended token does nothing.
    Tokens().erase(token);
}

Status GetImageEncodersSize(UINT* numEncoders, UINT* size)
{
    if (!numEncoders || !size)
        return InvalidParameter;
    *numEncoders = static_cast<UINT>(std::size(kEncoders));
    *size = static_cast<UINT>(sizeof(ImageCodecInfo) * std::size(kEncoders));
    return Ok;
}

Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders)
{
    // The count must match exactly, while a larger buffer is accepted.
    if (!encoders || numEncoders != std::size(kEncoders) ||
        size < sizeof(ImageCodecInfo) * std::size(kEncoders))
        return InvalidParameter;
    for (size_t i = 0; i < std::size(kEncoders); ++i) {
        ImageCodecInfo& info = encoders[i];
        std::memset(&info, 0, sizeof info);
        info.Clsid = EncoderId(kEncoders[i].last);
        info.FormatID =
            GUID{kEncoders[i].format, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
        // These point at string literals, so the caller frees its array and nothing else.
        info.CodecName = kEncoders[i].name;
        info.FormatDescription = kEncoders[i].description;
        info.FilenameExtension = kEncoders[i].extensions;
        info.MimeType = kEncoders[i].mime;
        info.Flags = 0x00010007; // encoder, decoder, supports bitmaps, built in
        info.Version = 1;
    }
    return Ok;
}

} // namespace Gdiplus

namespace platform::images {

// The Qt format of an encoder class identifier, or null.
const char* QtFormatOfEncoder(const CLSID& clsid)
{
    for (const Gdiplus::Encoder& e : Gdiplus::kEncoders) {
        // An identifier in the table that is not 0x00, 0x01 or 0x02 ends up as PNG; a new row in
        // kEncoders needs its own case here.
        if (IsEqualCLSID(clsid, Gdiplus::EncoderId(e.last)))
            return e.last == 0x00 ? "BMP" : e.last == 0x01 ? "JPEG" : e.last == 0x02 ? "GIF" : "PNG";
    }
    return nullptr;
}

} // namespace platform::images
