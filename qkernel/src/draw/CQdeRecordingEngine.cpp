/*
 * Records drawing calls instead of painting them: each becomes an operation name, a flat list of
 * numbers and sometimes a text, appended in call order by Add. Dump prints the list one call per
 * line. Beside the records the engine keeps the state its callers can observe, namely the
 * transform with its saved copies, the options and whether a background is open, so that calls
 * with a result can answer. Calls that fail or carry unusable numbers are recorded too.
 */
#include <qkernel/CQdeRecordingEngine.h>

#include <qkernel/CQdeFont.h>
#include <qkernel/CQdePicture.h>

#include "QdeMatrix.h"
#include "QdeMetafileReader.h"

#include <cstdio>

namespace {

// Appends colour, style and width, or nothing for a null pen, so a missing pen shows only as a
// shorter list.
void AddPen(std::vector<double>& args, const PenQde* pen)
{
    if (pen)
        args.insert(args.end(),
                    {static_cast<double>(pen->color), static_cast<double>(pen->style), pen->width});
}

void AddBrush(std::vector<double>& args, const BrushQde* brush)
{
    if (brush)
        args.insert(args.end(), {static_cast<double>(brush->color), static_cast<double>(brush->style)});
}

// Writes the count first, then x, y and type per point, so that a pen or brush appended afterwards
// can be told from the points. Two points give 7 numbers; null arrays or a count of 0 or less give
// the single number 0.
void AddPoints(std::vector<double>& args, const PointQde* points, const BYTE* types, int count)
{
    const int n = (points && types && count > 0) ? count : 0;
    args.push_back(n);
    for (int i = 0; i < n; ++i)
        args.insert(args.end(), {points[i].x, points[i].y, static_cast<double>(types[i])});
}

} // namespace

CQdeRecordingEngine::CQdeRecordingEngine() = default;
CQdeRecordingEngine::~CQdeRecordingEngine() = default;

void CQdeRecordingEngine::Add(const char* op, std::vector<double> args, std::wstring text)
{
    m_records.push_back(QdeRecord{op, std::move(args), std::move(text)});
}

// Prints a record like a call, for example Line(0, 0, 10.5, 2) for a line without a pen, with any
// text last and in quotes.
std::wstring CQdeRecordingEngine::DumpRecord(const QdeRecord& record)
{
    std::wstring line(record.op.begin(), record.op.end());
    line += L'(';
    for (size_t i = 0; i < record.args.size(); ++i) {
        wchar_t buf[40];
        // Ten significant digits keep whole numbers short (1, not 1.000000) and hide rounding
        // noise in the last places of a double. The result fits the buffer even with sign and
        // exponent.
        std::swprintf(buf, 40, L"%.10g", record.args[i]);
        if (i)
            line += L", ";
        line += buf;
    }
    if (!record.text.empty()) {
        if (!record.args.empty())
            line += L", ";
        line += L'"' + record.text + L'"';
    }
    line += L')';
    return line;
}

std::wstring CQdeRecordingEngine::Dump() const
{
    std::wstring out;
    for (const QdeRecord& r : m_records)
        out += DumpRecord(r) + L'\n';
    return out;
}

void CQdeRecordingEngine::SetPrinting(bool printing)
{
    m_printing = printing;
    Add("SetPrinting", {printing ? 1.0 : 0.0});
}

// Replaces the value of an option already known, so each option has one entry and GetOption can
// stop at its first match.
void CQdeRecordingEngine::SetOption(long option, long value)
{
    for (auto& o : m_options) {
        if (o.first == option) {
            o.second = value;
            Add("SetOption", {double(option), double(value)});
            return;
        }
    }
    m_options.emplace_back(option, value);
    Add("SetOption", {double(option), double(value)});
}

long CQdeRecordingEngine::GetOption(long option) const
{
    for (const auto& o : m_options)
        if (o.first == option)
            return o.second;
    // An option not set reads the same as one set to 0.
    return 0;
}

// Saves the transform alone; options and the background flag are not covered by RestoreState.
void CQdeRecordingEngine::SaveState()
{
    m_saved.push_back(m_transform);
    Add("SaveState", {});
}

// Without a matching SaveState the call is still recorded, the transform stays and the result is
// false.
bool CQdeRecordingEngine::RestoreState()
{
    Add("RestoreState", {});
    if (m_saved.empty())
        return false;
    m_transform = m_saved.back();
    m_saved.pop_back();
    return true;
}

// Recorded as given, but applied only when finite: one NaN or infinity in the transform would
// spoil everything multiplied onto it later. The new step is the first operand of Multiply and the
// current transform the second; the order matters, as matrix products do not commute. Scale,
// Rotate and Transform work the same way.
void CQdeRecordingEngine::Translate(double dx, double dy)
{
    Add("Translate", {dx, dy});
    if (qde::AllFinite({dx, dy}))
        m_transform = qde::Multiply(qde::TranslationMatrix(dx, dy), m_transform);
}

void CQdeRecordingEngine::Scale(double sx, double sy)
{
    Add("Scale", {sx, sy});
    if (qde::AllFinite({sx, sy}))
        m_transform = qde::Multiply(qde::ScalingMatrix(sx, sy), m_transform);
}

void CQdeRecordingEngine::Rotate(double degrees)
{
    Add("Rotate", {degrees});
    if (qde::AllFinite({degrees}))
        m_transform = qde::Multiply(qde::RotationMatrix(degrees), m_transform);
}

void CQdeRecordingEngine::Transform(const MatrixQde& m)
{
    Add("Transform", {m.m11, m.m12, m.m21, m.m22, m.dx, m.dy});
    if (qde::IsFinite(m))
        m_transform = qde::Multiply(m, m_transform);
}

// Clipping is only recorded: neither clip call changes any state here, and later drawing calls are
// recorded whether or not they fall inside.
void CQdeRecordingEngine::ClipRect(const RectQde& r)
{
    Add("ClipRect", {r.left, r.top, r.right, r.bottom});
}

void CQdeRecordingEngine::ClipDeviceRect(const RectQde& r)
{
    Add("ClipDeviceRect", {r.left, r.top, r.right, r.bottom});
}

void CQdeRecordingEngine::FillRect(double x, double y, double width, double height, const BrushQde* brush)
{
    std::vector<double> args{x, y, width, height};
    AddBrush(args, brush);
    Add("FillRect", std::move(args));
}

void CQdeRecordingEngine::FrameRect(double x, double y, double width, double height, const PenQde* pen)
{
    std::vector<double> args{x, y, width, height};
    AddPen(args, pen);
    Add("FrameRect", std::move(args));
}

void CQdeRecordingEngine::Ellipse(double x1, double y1, double x2, double y2, const PenQde* pen)
{
    std::vector<double> args{x1, y1, x2, y2};
    AddPen(args, pen);
    Add("Ellipse", std::move(args));
}

void CQdeRecordingEngine::Line(double x1, double y1, double x2, double y2, const PenQde* pen)
{
    std::vector<double> args{x1, y1, x2, y2};
    AddPen(args, pen);
    Add("Line", std::move(args));
}

void CQdeRecordingEngine::Arc(double x, double y, double width, double height, double startAngle,
                              double sweepAngle, const PenQde* pen)
{
    std::vector<double> args{x, y, width, height, startAngle, sweepAngle};
    AddPen(args, pen);
    Add("Arc", std::move(args));
}

void CQdeRecordingEngine::Path(const PointQde* points, const BYTE* types, int count, const PenQde* pen)
{
    std::vector<double> args;
    AddPoints(args, points, types, count);
    AddPen(args, pen);
    Add("Path", std::move(args));
}

// After the points the tail tells what was passed: 5 numbers for pen and brush, 3 for a pen alone,
// 2 for a brush alone, none for neither.
void CQdeRecordingEngine::FillPath(const PointQde* points, const BYTE* types, int count, const PenQde* pen,
                                   const BrushQde* brush)
{
    std::vector<double> args;
    AddPoints(args, points, types, count);
    AddPen(args, pen);
    AddBrush(args, brush);
    Add("FillPath", std::move(args));
}

// Five leading numbers end with the glyph count, then come id, x and y per glyph, so two glyphs
// give 11 numbers. Clusters and advances are left out; the font family is the text.
void CQdeRecordingEngine::DrawGlyphRun(const CQdeFont& font, const QdeGlyphRun& run, double x, double y,
                                       COLORREF color)
{
    std::vector<double> args{x, y, static_cast<double>(color), font.GetSize(),
                             static_cast<double>(run.glyphs.size())};
    for (const QdeGlyph& g : run.glyphs)
        args.insert(args.end(), {static_cast<double>(g.id), g.x, g.y});
    Add("DrawGlyphRun", std::move(args), font.GetFamily());
}

// Identifies the picture by its own size and path; its pixels are not recorded.
void CQdeRecordingEngine::DrawPicture(const CQdePicture& picture, double x, double y, double width,
                                      double height)
{
    Add("DrawPicture",
        {x, y, width, height, static_cast<double>(picture.GetWidth()),
         static_cast<double>(picture.GetHeight())},
        picture.GetPath());
}

// Adds a record and closes nothing, so calls made afterwards are still recorded.
void CQdeRecordingEngine::EndDraw()
{
    Add("EndDraw", {});
}

bool CQdeRecordingEngine::OpenBackground(const wchar_t* path)
{
    // Only success is remembered, not the metafile. A failed open also clears the flag left by an
    // earlier successful one.
    m_backgroundOpen = qde::SharedMetafile(path) != nullptr;
    Add("OpenBackground", {m_backgroundOpen ? 1.0 : 0.0}, path ? path : L"");
    return m_backgroundOpen;
}

bool CQdeRecordingEngine::DrawBackground(const RectQde& r)
{
    Add("DrawBackground", {r.left, r.top, r.right, r.bottom});
    // Reports whether the last open succeeded and no close followed; the call is recorded either
    // way.
    return m_backgroundOpen;
}

void CQdeRecordingEngine::CloseBackground(const wchar_t* path)
{
    // Clears the flag whatever path is given; the path is only recorded, a null one as empty text.
    m_backgroundOpen = false;
    Add("CloseBackground", {}, path ? path : L"");
}
