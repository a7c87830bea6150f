#pragma once
// Device-independent bitmaps as metafiles embed them: the info header (core, 40-byte or larger),
// colour table or bit masks, and the pixel rows, decoded into top-down ARGB.

#include "QdeByteReader.h"

#include <cstdint>
#include <vector>

namespace qde {

struct QdeDib
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // top-down, 0xAARRGGBB
    bool bottomUp = false;             // stored bottom row first: source y counts from the bottom
};

// The part of a bitmap a record copies: x and y from its origin (the lower left corner for a bitmap
// stored bottom up). False when nothing of it lies inside the bitmap.
bool CropDib(QdeDib& dib, long long x, long long y, long long width, long long height);

enum class QdeDibResult
{
    Ok,
    Unsupported, // a valid bitmap of a kind we do not decode (compressed rows): skipped
    Damaged      // sizes that do not fit the bytes
};

// The info header with its colour table lies in info, the rows in bits.
QdeDibResult DecodeDib(const QdeByteReader& info, const QdeByteReader& bits, QdeDib& dib);
// A packed bitmap: info header, colour table and rows back to back.
QdeDibResult DecodePackedDib(const QdeByteReader& packed, QdeDib& dib);

} // namespace qde
