#pragma once
// The picture of one palette button: its MathML fragment laid out by eqlib, drawn black on white at a
// finer resolution, reduced to the picture size and keyed: pixels the ink barely touches become the
// transparent colour, all others a grey, so no edge pixel is a blend with the key colour.

#include <platform/wintypes.h>

#include <string>
#include <vector>

// The colour toolbar images are transparent in.
constexpr DWORD kPaletteKeyColour = 0xFF00FF;

class PalettePicture
{
public:
    PalettePicture(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 0xRRGGBB of pixel (x, y).
    DWORD Pixel(int x, int y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }
    void SetPixel(int x, int y, DWORD rgb) { m_pixels[static_cast<size_t>(y * m_width + x)] = rgb; }

    // The largest scale (picture pixels per formula unit) at which the fragment's ink fits with a
    // pixel of margin; 0 with a reason when it cannot be drawn.
    double Fit(const std::wstring& mathml, std::wstring& error) const;
    // Draws the fragment centred by its ink, as large as fits but no larger than its natural size
    // times maxScale. False with a reason when eqlib does not import the fragment cleanly or it
    // draws nothing.
    bool Render(const std::wstring& mathml, double maxScale, std::wstring& error);
    // The same picture in the greyed look of a disabled button.
    PalettePicture Disabled() const;
    // Copies another picture in at (x, y).
    void Paste(const PalettePicture& from, int x, int y);

    bool SavePNG(const std::wstring& path) const;

private:
    int m_width;
    int m_height;
    std::vector<DWORD> m_pixels;
};
