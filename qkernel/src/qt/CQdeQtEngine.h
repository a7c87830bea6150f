#pragma once
// The drawing back end: antialiased QPainter drawing onto a Qt paint device or with a painter begun by
// someone else (a device context's). The engine's transform acts before the transform the painter had
// when the engine was made (identity for an image; a device context's mapping), and its clips narrow
// the painter's clip.

#include <qkernel/CQfmDrawEngine.h>

#include "../draw/QdeMetafile.h"

#include <memory>

#include <QPainter>
#include <QRawFont>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class CQdeQtEngine final : public CQfmDrawEngine
{
public:
    // Draws on `device` with a painter of its own.
    explicit CQdeQtEngine(QPaintDevice* device);
    // Draws with an active painter it does not own. When the drawing ends (EndDraw or destruction) the
    // painter gets back the state it had here, and then `release` is called, once.
    CQdeQtEngine(QPainter* painter, std::function<void()> release);
    ~CQdeQtEngine() override;

    bool IsActive() const { return m_active; }

    void SetPrinting(bool printing) override { m_printing = printing; }
    bool IsPrinting() const override { return m_printing; }
    void SetOption(long option, long value) override;
    long GetOption(long option) const override;

    void SaveState() override;
    bool RestoreState() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy) override;
    void Rotate(double degrees) override;
    void Transform(const MatrixQde& matrix) override;
    MatrixQde GetTransform() const override { return m_transform; }
    void ClipRect(const RectQde& rect) override;
    void ClipDeviceRect(const RectQde& rect) override;

    void FillRect(double x, double y, double width, double height, const BrushQde* brush) override;
    void FrameRect(double x, double y, double width, double height, const PenQde* pen) override;
    void Ellipse(double x1, double y1, double x2, double y2, const PenQde* pen) override;
    void Line(double x1, double y1, double x2, double y2, const PenQde* pen) override;
    void Arc(double x, double y, double width, double height, double startAngle, double sweepAngle,
             const PenQde* pen) override;
    void Path(const PointQde* points, const BYTE* types, int count, const PenQde* pen) override;
    void FillPath(const PointQde* points, const BYTE* types, int count, const PenQde* pen,
                  const BrushQde* brush) override;
    void DrawGlyphRun(const CQdeFont& font, const QdeGlyphRun& run, double x, double y,
                      COLORREF color) override;
    void DrawPicture(const CQdePicture& picture, double x, double y, double width, double height) override;
    void EndDraw() override;

    bool OpenBackground(const wchar_t* path) override;
    bool DrawBackground(const RectQde& rect) override;
    void CloseBackground(const wchar_t* path) override;

private:
    void Start();
    void Finish();
    void ApplyTransform(const MatrixQde& first);
    void SetPainterTransform();
    bool Stroke(const QPainterPath& path, const PenQde* pen);
    // Glyphs as text in the font, for a device that keeps text (a PDF file); false when the font
    // cannot be had from the system.
    bool DrawGlyphsAsText(const CQdeFont& font, const QdeGlyphRun& run, double x, double y, COLORREF color);

    QPainter m_ownPainter;
    QPainter* m_painter = nullptr; // null once the drawing has ended
    std::function<void()> m_release;
    bool m_active = false;
    QTransform m_base;
    MatrixQde m_transform;
    std::vector<MatrixQde> m_saved;
    std::vector<std::pair<long, long>> m_options;
    bool m_printing = false;
    bool m_backgroundOpen = false;
    std::shared_ptr<const QdeMetafile> m_background;
    // The system's fonts behind the faces used on a text-keeping device, for this drawing only.
    std::map<const void*, QRawFont> m_rawFonts;
};
