#pragma once
// The device-context state a metafile is played against (mapping, world transform, selected pen,
// brush and font, colours, current position, path bracket), turning each drawing record into items of
// the picture in device space. Shared by the .wmf and .emf readers.

#include "QdeDibDecoder.h"
#include "QdeMetafile.h"

#include <string>
#include <vector>

namespace qde {

struct QdeMfPen
{
    bool null = false;
    COLORREF color = 0;
    double width = 0.0; // logical units; 0 one device pixel
    int dash = 0;       // 0 solid, 1 dash, 2 dot, 3 dash dot, 4 dash dot dot
};

struct QdeMfBrush
{
    bool null = false;
    COLORREF color = 0xFFFFFF;
    int hatch = -1; // -1 solid; 0 horizontal, 1 vertical, 2 down, 3 up, 4 cross, 5 diagonal cross
};

struct QdeMfFont
{
    double height = 0.0;     // logical; negative: em height, positive: cell height
    double escapement = 0.0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    std::wstring face;
};

struct QdeMfState
{
    MatrixQde world;
    int mapMode = 1; // MM_TEXT
    PointQde windowOrg{0, 0};
    PointQde windowExt{1, 1};
    PointQde viewportOrg{0, 0};
    PointQde viewportExt{1, 1};
    QdeMfPen pen;
    QdeMfBrush brush;
    QdeMfFont font;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    bool opaqueBackground = true;
    int textAlign = 0;
    bool winding = false;
    bool clockwiseArcs = false;
    PointQde position;
    bool clipped = false;
    RectQde clip; // device space; regions are kept as their bounding boxes
};

class QdeMetafileBuilder
{
public:
    enum class Mapping
    {
        Wmf, // window mapped onto a fixed square frame once set; identity before
        Emf  // the file's mapping mode, window, viewport and world transform
    };

    QdeMetafileBuilder(QdeMetafile& picture, Mapping mapping);

    QdeMfState& State() { return m_state; }
    // Reference device of an .emf: pixels per millimetre, for the metric mapping modes.
    void SetDevicePixelsPerMm(double x, double y);
    void SetWindowOrg(double x, double y);
    void SetWindowExt(double x, double y);
    bool WindowSet() const { return m_windowSet; }
    static constexpr double kWmfFrame = 10000.0;

    void Save();
    void Restore(int which);

    PointQde ToDevice(const PointQde& logical) const;

    void MoveTo(const PointQde& p);
    void LineTo(const PointQde& p);
    void Polyline(const std::vector<PointQde>& points, bool closed);
    void PolyPolygon(const std::vector<std::vector<PointQde>>& polygons);
    void PolyBezier(const std::vector<PointQde>& points, bool fromCurrent);
    void Rectangle(double l, double t, double r, double b);
    void RoundRect(double l, double t, double r, double b, double w, double h);
    void Ellipse(double l, double t, double r, double b);
    enum class ArcKind
    {
        Arc,
        ArcTo,
        Chord,
        Pie
    };
    void ArcShape(ArcKind kind, double l, double t, double r, double b, const PointQde& start,
                  const PointQde& end);
    void FillRectColor(double l, double t, double r, double b, COLORREF color);
    void Text(const PointQde& reference, const std::wstring& text, bool useCurrentPosition);
    void Bitmap(double x, double y, double w, double h, QdeDib&& dib);

    // Clipping: a logical rectangle intersected with the clip, a device rectangle set or intersected,
    // or no clip at all.
    void IntersectClip(double l, double t, double r, double b);
    void IntersectDeviceClip(const RectQde& device);
    void SetDeviceClip(const RectQde& device);
    void ResetClip();

    void BeginPath();
    void EndPath();
    void AbortPath();
    void CloseFigure();
    void FillPath(bool stroke, bool fill);

    // Too many items or points for a sane picture: the reader stops and fails.
    bool Overflow() const { return m_overflow; }

private:
    void ApplyClip(QdeMfItem& item) const;
    void Emit(std::vector<PointQde>&& pts, std::vector<BYTE>&& types, bool stroke, bool fill);
    void AddFigure(std::vector<PointQde>&& logicalPts, std::vector<BYTE>&& types, bool closed, bool fill);
    double PenScale() const;
    MatrixQde LogicalToDevice() const;

    QdeMetafile& m_picture;
    Mapping m_mapping;
    QdeMfState m_state;
    std::vector<QdeMfState> m_saved;
    bool m_windowSet = false;
    double m_pxPerMmX = 3.78;
    double m_pxPerMmY = 3.78;
    bool m_inPath = false;
    std::vector<PointQde> m_path;
    std::vector<BYTE> m_pathTypes;
    std::size_t m_totalPoints = 0;
    std::size_t m_totalPixels = 0;
    bool m_overflow = false;
};

} // namespace qde
