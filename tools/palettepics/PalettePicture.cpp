#include "PalettePicture.h"

#include <eqlib/CRootNode.h>

#include <qkernel/CQdeImage.h>
#include <qkernel/QdeStartup.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// Each picture pixel is drawn as kFine by kFine pixels first.
constexpr int kFine = 6;
// Pixels covered less than this stay transparent: a faint blend would show as a pink fringe.
constexpr double kKeyBelow = 0.15;
// Pixels covered this much or more are black; between the two a grey as dark as the cover.
constexpr double kBlackFrom = 0.5;

struct Ink
{
    int width = 0;
    int height = 0;
    std::vector<float> dark;                                        // 0 white to 1 black
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1; // inked pixels, inclusive

    bool Empty() const { return right < left; }
};

// Draws the formula black on white on a canvas of the given size, at the scale, with its top-left
// corner at (x, y).
bool DrawInk(CRootNode& root, int width, int height, double x, double y, double scale, Ink& ink)
{
    CQdeImage image(width, height);
    if (!image.IsValid())
        return false;
    image.Fill(RGB(255, 255, 255));
    CQfmDrawEngine* qde = CreateQDE(&image);
    if (!qde)
        return false;
    qde->Translate(x, y);
    qde->Scale(scale, scale);
    root.Draw(*qde, PointQde(0, 0), RectQde(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX));
    qde->EndDraw();
    DeleteQDE(qde);

    ink = Ink{};
    ink.width = width;
    ink.height = height;
    ink.dark.resize(static_cast<size_t>(width) * height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const DWORD p = image.GetPixel(px, py);
            const float d = 1.0f - (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 765.0f;
            ink.dark[static_cast<size_t>(py) * width + px] = d;
            if (d > 0.1f) {
                ink.left = std::min(ink.left, px);
                ink.right = std::max(ink.right, px);
                ink.top = std::min(ink.top, py);
                ink.bottom = std::max(ink.bottom, py);
            }
        }
    return true;
}

DWORD Grey(int v)
{
    v = std::clamp(v, 0, 255);
    return static_cast<DWORD>((v << 16) | (v << 8) | v);
}

// A fragment laid out, with the extent of its ink in formula units: boxes include spacing and side
// bearings, the ink is what must fit and be centred.
struct Probe
{
    std::unique_ptr<CRootNode> root;
    double left = 0, top = 0, width = 0, height = 0;
};

bool ProbeFragment(const std::wstring& mathml, Probe& probe, std::wstring& error)
{
    probe.root = std::make_unique<CRootNode>();
    const int rc = probe.root->InsertMathML_Force(L"palette picture", mathml.c_str());
    if (rc != EQ_MATHML_OK) {
        error = rc == EQ_MATHML_PARTIAL ? L"the fragment holds markup eqlib does not understand"
                                        : L"the fragment is no MathML";
        return false;
    }
    const SizeQde size = probe.root->GetSize();
    if (!(size.width > 0 && size.height > 0)) {
        error = L"the fragment draws nothing";
        return false;
    }
    constexpr double scale = 8.0;
    const double pad = 0.5 * std::max(size.width, size.height) * scale + 16;
    Ink ink;
    if (!DrawInk(*probe.root, static_cast<int>(std::ceil(size.width * scale + 2 * pad)),
                 static_cast<int>(std::ceil(size.height * scale + 2 * pad)), pad, pad, scale, ink)) {
        error = L"no canvas to draw on";
        return false;
    }
    if (ink.Empty()) {
        error = L"the fragment draws nothing";
        return false;
    }
    probe.left = (ink.left - pad) / scale;
    probe.top = (ink.top - pad) / scale;
    probe.width = (ink.right + 1 - ink.left) / scale;
    probe.height = (ink.bottom + 1 - ink.top) / scale;
    return true;
}

} // namespace

PalettePicture::PalettePicture(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, kPaletteKeyColour)
{
}

double PalettePicture::Fit(const std::wstring& mathml, std::wstring& error) const
{
    Probe probe;
    if (!ProbeFragment(mathml, probe, error))
        return 0;
    return std::min((m_width - 2) / probe.width, (m_height - 2) / probe.height);
}

bool PalettePicture::Render(const std::wstring& mathml, double maxScale, std::wstring& error)
{
    Probe probe;
    if (!ProbeFragment(mathml, probe, error))
        return false;
    CRootNode* root = probe.root.get();
    const double inkLeft = probe.left, inkTop = probe.top, inkWidth = probe.width, inkHeight = probe.height;
    Ink ink;

    // One pixel of margin all round.
    const double room = std::min((m_width - 2) / inkWidth, (m_height - 2) / inkHeight);
    const double scale = std::min(maxScale, room) * kFine;
    const double x = m_width * kFine / 2.0 - (inkLeft + inkWidth / 2) * scale;
    const double y = m_height * kFine / 2.0 - (inkTop + inkHeight / 2) * scale;
    // Drawn half a pixel in from whole picture pixels on a canvas one pixel larger; the reduction
    // below then picks the shift of up to half a pixel either way that leaves the fewest partly
    // covered pixels, so straight strokes land on whole pixels where they can.
    const double half = kFine / 2;
    const double startX = std::round(x / kFine) * kFine + half, startY = std::round(y / kFine) * kFine + half;
    if (!DrawInk(*root, (m_width + 1) * kFine, (m_height + 1) * kFine, startX, startY, scale, ink)) {
        error = L"no canvas to draw on";
        return false;
    }
    std::vector<double> cover(static_cast<size_t>(m_width) * m_height);
    auto reduce = [&](int sx, int sy) {
        double blur = 0;
        for (int py = 0; py < m_height; ++py)
            for (int px = 0; px < m_width; ++px) {
                double c = 0;
                for (int fy = 0; fy < kFine; ++fy) {
                    const float* row = &ink.dark[static_cast<size_t>(sy + py * kFine + fy) * ink.width];
                    for (int fx = 0; fx < kFine; ++fx)
                        c += row[sx + px * kFine + fx];
                }
                c /= kFine * kFine;
                cover[static_cast<size_t>(py) * m_width + px] = c;
                blur += c * (1 - c);
            }
        return blur;
    };
    int bestX = static_cast<int>(half), bestY = static_cast<int>(half);
    double best = reduce(bestX, bestY);
    for (int sy = 0; sy < kFine; ++sy)
        for (int sx = 0; sx < kFine; ++sx) {
            const double blur = reduce(sx, sy);
            // A clearly crisper shift wins; otherwise the centred one stays.
            if (blur < best * 0.9 - 1e-9) {
                best = blur;
                bestX = sx;
                bestY = sy;
            }
        }
    reduce(bestX, bestY);

    for (int py = 0; py < m_height; ++py)
        for (int px = 0; px < m_width; ++px) {
            const double c = cover[static_cast<size_t>(py) * m_width + px];
            if (c < kKeyBelow)
                SetPixel(px, py, kPaletteKeyColour);
            else
                SetPixel(px, py,
                         Grey(static_cast<int>(std::lround(255 * (1 - std::min(1.0, c / kBlackFrom))))));
        }
    return true;
}

PalettePicture PalettePicture::Disabled() const
{
    PalettePicture out(m_width, m_height);
    for (int py = 0; py < m_height; ++py)
        for (int px = 0; px < m_width; ++px) {
            const DWORD p = Pixel(px, py);
            out.SetPixel(px, py, p == kPaletteKeyColour ? p : Grey(128 + static_cast<int>(p & 0xFF) / 2));
        }
    return out;
}

void PalettePicture::Paste(const PalettePicture& from, int x, int y)
{
    for (int py = 0; py < from.m_height; ++py)
        for (int px = 0; px < from.m_width; ++px)
            if (x + px >= 0 && x + px < m_width && y + py >= 0 && y + py < m_height)
                SetPixel(x + px, y + py, from.Pixel(px, py));
}

bool PalettePicture::SavePNG(const std::wstring& path) const
{
    CQdeImage image(m_width, m_height);
    if (!image.IsValid())
        return false;
    image.Fill(RGB(0xFF, 0x00, 0xFF));
    CQfmDrawEngine* qde = CreateQDE(&image);
    if (!qde)
        return false;
    // Whole-pixel squares at whole coordinates come out exactly, antialiasing or not.
    for (int py = 0; py < m_height; ++py)
        for (int px = 0; px < m_width; ++px) {
            const DWORD p = Pixel(px, py);
            if (p == kPaletteKeyColour)
                continue;
            BrushQde brush;
            brush.color = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            qde->FillRect(px, py, 1, 1, &brush);
        }
    qde->EndDraw();
    DeleteQDE(qde);
    for (int py = 0; py < m_height; ++py)
        for (int px = 0; px < m_width; ++px)
            if ((image.GetPixel(px, py) & 0xFFFFFF) != Pixel(px, py))
                return false;
    return image.SavePNG(path.c_str());
}
