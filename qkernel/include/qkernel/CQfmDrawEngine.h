#pragma once
// The draw engine: one interface over the drawing back end (antialiased, onto an image now and onto the
// platform's device contexts later) and the recording back end used by tests of drawing code.
//
// All coordinates are in the caller's units and pass through the current transform. Page coordinates
// grow to the right and downwards, so a positive rotation turns clockwise on the page and arc angles
// count clockwise from the positive x axis. Bad numbers (NaN, infinity), empty or negative sizes and
// paths that do not start with a move draw nothing for the bad part.

#include <qkernel/QdeTypes.h>

class CQdeFont;
class CQdePicture;
struct QdeGlyphRun;

class CQfmDrawEngine
{
public:
    virtual ~CQfmDrawEngine();

    CQfmDrawEngine(const CQfmDrawEngine&) = delete;
    CQfmDrawEngine& operator=(const CQfmDrawEngine&) = delete;

    // Drawing for paper or a finished picture rather than for an editing view.
    virtual void SetPrinting(bool printing) = 0;
    virtual bool IsPrinting() const = 0;
    // Numbered engine options; unknown numbers are kept and have no effect on the picture.
    virtual void SetOption(long option, long value) = 0;
    virtual long GetOption(long option) const = 0;

    // State: transform and clip. RestoreState without a matching SaveState returns false.
    virtual void SaveState() = 0;
    virtual bool RestoreState() = 0;

    // Each of these acts first, before the current transform.
    virtual void Translate(double dx, double dy) = 0;
    virtual void Scale(double sx, double sy) = 0;
    virtual void Rotate(double degrees) = 0;
    virtual void Transform(const MatrixQde& matrix) = 0;
    virtual MatrixQde GetTransform() const = 0;

    // Clips to a rectangle in the current coordinates, intersected with the clip already set.
    virtual void ClipRect(const RectQde& rect) = 0;
    // The same with a rectangle in the target's own coordinates (those in force when the engine was
    // made, before any transform of the engine).
    virtual void ClipDeviceRect(const RectQde& rect) = 0;

    virtual void FillRect(double x, double y, double width, double height, const BrushQde* brush) = 0;
    virtual void FrameRect(double x, double y, double width, double height, const PenQde* pen) = 0;
    // The ellipse inside the box with corners (x1, y1) and (x2, y2).
    virtual void Ellipse(double x1, double y1, double x2, double y2, const PenQde* pen) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, const PenQde* pen) = 0;
    // Arc of the ellipse inside the box, from startAngle over sweepAngle (degrees, clockwise).
    virtual void Arc(double x, double y, double width, double height, double startAngle, double sweepAngle,
                     const PenQde* pen) = 0;
    // Paths of points with the path point types (PT_MOVETO, PT_LINETO, PT_BEZIERTO, each possibly with
    // PT_CLOSEFIGURE); a Bezier takes three points. Filled with the odd-even rule.
    virtual void Path(const PointQde* points, const BYTE* types, int count, const PenQde* pen) = 0;
    virtual void FillPath(const PointQde* points, const BYTE* types, int count, const PenQde* pen,
                          const BrushQde* brush) = 0;

    // Draws shaped glyphs with the run's origin on the base line at (x, y).
    virtual void DrawGlyphRun(const CQdeFont& font, const QdeGlyphRun& run, double x, double y,
                              COLORREF color) = 0;

    // Draws the picture stretched over the rectangle, smoothly scaled and turned with the transform. An
    // empty picture draws nothing.
    virtual void DrawPicture(const CQdePicture& picture, double x, double y, double width, double height) = 0;

    // Finishes the drawing: the target holds the whole picture, later drawing calls draw nothing.
    virtual void EndDraw() = 0;

    // The background picture (.wmf or .emf). OpenBackground returns false for a file that is missing or
    // damaged; DrawBackground then draws nothing and returns false.
    virtual bool OpenBackground(const wchar_t* path) = 0;
    virtual bool DrawBackground(const RectQde& rect) = 0;
    virtual void CloseBackground(const wchar_t* path) = 0;

protected:
    CQfmDrawEngine() = default;
};
