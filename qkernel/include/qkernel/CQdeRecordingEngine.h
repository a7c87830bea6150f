#pragma once
// A draw engine that draws nothing and keeps every call with its arguments, for tests of drawing code.
// Each record holds the operation's name, its numbers in argument order (a pen adds colour, style and
// width; a brush colour and style; a missing pen or brush adds nothing), and its text where it has one.
// The transform and the save depth are tracked, so GetTransform answers as a drawing engine would.

#include <qkernel/CQfmDrawEngine.h>
#include <string>
#include <vector>

struct QdeRecord
{
    std::string op;
    std::vector<double> args;
    std::wstring text;

    bool operator==(const QdeRecord&) const = default;
};

class CQdeRecordingEngine : public CQfmDrawEngine
{
public:
    CQdeRecordingEngine();
    ~CQdeRecordingEngine() override;

    const std::vector<QdeRecord>& GetRecords() const { return m_records; }
    void Clear() { m_records.clear(); }
    // One line per record: "Line(0, 0, 10, 10, 255, 0, 1)", text in quotes after the numbers.
    std::wstring Dump() const;
    static std::wstring DumpRecord(const QdeRecord& record);

    void SetPrinting(bool printing) override;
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
    // Numbers: x, y, colour, font size, glyph count, then each glyph's id, x and y; text: the family.
    void DrawGlyphRun(const CQdeFont& font, const QdeGlyphRun& run, double x, double y,
                      COLORREF color) override;
    // Numbers: x, y, width, height, the picture's width and height in pixels; text: its path.
    void DrawPicture(const CQdePicture& picture, double x, double y, double width, double height) override;
    void EndDraw() override;

    // The file is read and checked like the drawing engine does, so the result is the same.
    bool OpenBackground(const wchar_t* path) override;
    bool DrawBackground(const RectQde& rect) override;
    void CloseBackground(const wchar_t* path) override;

private:
    void Add(const char* op, std::vector<double> args, std::wstring text = {});

    std::vector<QdeRecord> m_records;
    std::vector<MatrixQde> m_saved;
    std::vector<std::pair<long, long>> m_options;
    MatrixQde m_transform;
    bool m_printing = false;
    bool m_backgroundOpen = false;
};
