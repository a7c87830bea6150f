// Drawing speed of the antialiased back end: 10,000 short lines onto an A4 page at 300 dpi, in page
// units of 0.01 mm as the page drawing uses them; and one long run of glyphs, whose time must grow
// with its length, not faster.

#include <qkernel/CQdeFont.h>
#include <qkernel/CQdeImage.h>
#include <qkernel/CQdeRecordingEngine.h>
#include <qkernel/QdeStartup.h>

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 10000;
constexpr double kA4Width = 21000.0; // 0.01 mm
constexpr double kA4Height = 29700.0;
constexpr double kDpi = 300.0;

struct Segment
{
    double x1, y1, x2, y2;
};

std::vector<Segment> ShortLines()
{
    std::mt19937 random(42);
    std::uniform_real_distribution<double> x(500, kA4Width - 500), y(500, kA4Height - 500), d(-300, 300);
    std::vector<Segment> lines(kLines);
    for (Segment& s : lines) {
        s.x1 = x(random);
        s.y1 = y(random);
        s.x2 = s.x1 + d(random); // at most 3 mm, some 35 pixels
        s.y2 = s.y1 + d(random);
    }
    return lines;
}

void BM_ShortLinesOnA4At300Dpi(benchmark::State& state)
{
    StartUpQDE(2);
    const std::vector<Segment> lines = ShortLines();
    const int width = static_cast<int>(kA4Width / 2540.0 * kDpi + 0.5);
    const int height = static_cast<int>(kA4Height / 2540.0 * kDpi + 0.5);
    CQdeImage image(width, height, kDpi);
    const PenQde pen{0x202020, 0, static_cast<double>(state.range(0))}; // width in 0.01 mm
    for (auto _ : state) {
        state.PauseTiming();
        image.Fill(0xFFFFFF);
        state.ResumeTiming();
        CQfmDrawEngine* qde = CreateQDE(&image);
        qde->Scale(kDpi / 2540.0, kDpi / 2540.0);
        for (const Segment& s : lines)
            qde->Line(s.x1, s.y1, s.x2, s.y2, &pen);
        qde->EndDraw();
        DeleteQDE(qde);
        benchmark::DoNotOptimize(image.GetPixel(width / 2, height / 2));
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(kLines) * state.iterations(), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " px");
    ShutDownQDE();
}
// Pen widths: 0 (hairline), 10 (0.1 mm), 50 (0.5 mm).
BENCHMARK(BM_ShortLinesOnA4At300Dpi)->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_ShortLinesRecorded(benchmark::State& state)
{
    const std::vector<Segment> lines = ShortLines();
    const PenQde pen{0x202020, 0, 10.0};
    for (auto _ : state) {
        CQdeRecordingEngine qde;
        for (const Segment& s : lines)
            qde.Line(s.x1, s.y1, s.x2, s.y2, &pen);
        benchmark::DoNotOptimize(qde.GetRecords().size());
    }
}
BENCHMARK(BM_ShortLinesRecorded)->Unit(benchmark::kMillisecond);

// A run of ordinary text of n characters at 12 pt on a 300 dpi page, folded into lines of 100
// characters (40 lines at most, then over the first again), so that all of it lands on the page; it
// is still drawn as one run.
void BM_LongGlyphRun(benchmark::State& state)
{
    StartUpQDE(2);
    const int n = static_cast<int>(state.range(0));
    const std::wstring words = L"The quick brown fox jumps over the lazy dog; 0123456789 (a + b) = c. ";
    std::wstring text;
    while (static_cast<int>(text.size()) < n)
        text += words;
    text.resize(static_cast<size_t>(n));
    QdeFontSpec spec;
    spec.family = L"TeX Gyre Termes Math";
    spec.size = 50.0; // 12 pt at 300 dpi
    const CQdeFont font(spec);
    QdeGlyphRun run = font.Shape(text);
    double lineStart = 0;
    int line = 0;
    for (size_t i = 0; i < run.glyphs.size(); ++i) {
        if (i % 100 == 0) {
            lineStart = run.glyphs[i].x;
            line = static_cast<int>(i / 100) % 40;
        }
        run.glyphs[i].x -= lineStart;
        run.glyphs[i].y += line * 60.0;
    }
    CQdeImage image(2480, 2520, 300.0);
    for (auto _ : state) {
        state.PauseTiming();
        image.Fill(0xFFFFFF);
        state.ResumeTiming();
        CQfmDrawEngine* qde = CreateQDE(&image);
        qde->DrawGlyphRun(font, run, 20, 60, 0x000000);
        qde->EndDraw();
        DeleteQDE(qde);
        benchmark::DoNotOptimize(image.GetPixel(100, 50));
    }
    state.counters["glyphs/s"] =
        benchmark::Counter(double(run.glyphs.size()) * state.iterations(), benchmark::Counter::kIsRate);
    ShutDownQDE();
}
BENCHMARK(BM_LongGlyphRun)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
