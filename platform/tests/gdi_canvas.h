/*
 * Keeps a memory DC and a 32-bit DIB section together, so that GDI calls through `dc` and direct
 * access to the pixel memory work on the same picture. Index maps top-based coordinates to memory
 * for both row orders, At and Set go through it, and Fill, Count and Picture build on those two.
 * Set and Fill write the memory directly, so clipping, mapping and raster modes of the DC don't
 * affect them. Coordinates aren't range-checked.
 */
#pragma once
// A memory DC over a 32-bit DIB section, for the drawing tests: pixels are read back from the memory.

#include <platform/wingdi.h>

#include <map>
#include <string>
#include <vector>

class GdiCanvas
{
public:
    GdiCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255), bool topDown = true)
        : m_width(width), m_height(height), m_topDown(topDown)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height asks for rows stored top first, a positive one for bottom first.
        info.bmiHeader.biHeight = topDown ? -height : height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        void* memory = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        m_bits = static_cast<DWORD*>(memory);
        m_old = SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~GdiCanvas()
    {
        // A bitmap can't be deleted properly while a DC holds it, so the original one goes back in
        // first.
        SelectObject(dc, m_old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    void Fill(COLORREF color)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                Set(x, y, color);
    }
    // The pixel at (x, y), row 0 at the top, read from the DIB memory.
    COLORREF At(int x, int y) const
    {
        const DWORD v = m_bits[Index(x, y)];
        // DIB pixels are 0x00RRGGBB but COLORREF is 0x00BBGGRR, so red and blue change places: red
        // is 0xFF0000 in memory.
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    void Set(int x, int y, COLORREF c)
    {
        m_bits[Index(x, y)] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    int Count(COLORREF color) const
    {
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                n += At(x, y) == color;
        return n;
    }
    // Rows of the area as characters: colours in `legend` by their letter, others as '?'.
    std::vector<std::string> Picture(int x0, int y0, int w, int h,
                                     const std::map<COLORREF, char>& legend) const
    {
        std::vector<std::string> rows;
        for (int y = y0; y < y0 + h; ++y) {
            std::string row;
            for (int x = x0; x < x0 + w; ++x) {
                auto it = legend.find(At(x, y));
                row += it == legend.end() ? '?' : it->second;
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The colours of all pixels (the alpha byte left out).
    std::vector<DWORD> Snapshot() const
    {
        // Copied in memory order: in a bottom-up canvas the bottom row comes first.
        std::vector<DWORD> colors(m_bits, m_bits + m_width * m_height);
        for (DWORD& c : colors)
            c &= 0xFFFFFF;
        return colors;
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;

private:
    size_t Index(int x, int y) const
    {
        // With 32 bits per pixel rows need no padding, so the stride is the width. Bottom-up with
        // height 4, y = 0 gives row 3.
        return static_cast<size_t>(m_topDown ? y : m_height - 1 - y) * m_width + x;
    }

    int m_width, m_height;
    bool m_topDown;
    // Belongs to `bitmap` and is gone once that is deleted.
    DWORD* m_bits = nullptr;
    HGDIOBJ m_old = nullptr;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
