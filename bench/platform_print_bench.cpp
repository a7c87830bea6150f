// Printing 18 A4 pages of vector drawing to a PDF file: on each page some hundreds of lines, rectangles,
// ellipses and lines of text, in tenths of a millimetre. The whole job should take under 2 s.

#include <platform/printing.h>
#include <platform/wingdi.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Times whole print jobs, from creating the PDF device context to deleting it, with the same page
// routine run for each page. The pen, brush and font are made once before the loop and lent to
// DrawPage, which leaves them selected. They can therefore be deleted only after the last
// DeleteDC. The counts here set the load of a page, and kPages also scales the reported rate.
constexpr int kPages = 18;
constexpr int kLines = 300;
constexpr int kRectangles = 150;
constexpr int kEllipses = 150;
constexpr int kTextLines = 40;

void DrawPage(HDC dc, int page, HPEN pen, HBRUSH brush, HFONT font)
{
    // In this mode y grows upwards from the top of the page, so positions further down are
    // negative.
    SetMapMode(dc, MM_LOMETRIC);
    SelectObject(dc, pen);
    for (int i = 0; i < kLines; ++i) {
        const int x = 100 + (i * 37 + page * 11) % 1900;
        MoveToEx(dc, x, -100, nullptr);
        LineTo(dc, 2000 - x, -2800 + (i % 7) * 10);
    }
    SelectObject(dc, brush);
    for (int i = 0; i < kRectangles; ++i) {
        // At most x is 1799 and y is -2599, so the furthest corner is (1949, -2699), inside an A4
        // page of 2100 by 2970.
        const int x = 100 + (i * 53) % 1700, y = -200 - (i * 71) % 2400;
        Rectangle(dc, x, y, x + 150, y - 100);
    }
    for (int i = 0; i < kEllipses; ++i) {
        const int x = 150 + (i * 61) % 1700, y = -250 - (i * 43) % 2400;
        Ellipse(dc, x, y, x + 120, y - 120);
    }
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    wchar_t text[64];
    for (int i = 0; i < kTextLines; ++i) {
        const int n =
            std::swprintf(text, 64, L"Page %d, line %d: the expressions of the puzzle", page + 1, i + 1);
        TextOut(dc, 150, -150 - i * 65, text, n);
    }
}

void BM_PrintEighteenPagesToPdf(benchmark::State& state)
{
    // The process id keeps two runs at the same time from writing to one file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("quiltra-print-bench-" + std::to_string(::getpid()) + ".pdf");
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 128));
    HBRUSH brush = CreateSolidBrush(RGB(200, 220, 255));
    LOGFONT lf{};
    // Negative means character height, without the internal leading that a positive cell height
    // would include.
    lf.lfHeight = -35; // 3.5 mm
    std::wcscpy(lf.lfFaceName, L"Arial");
    HFONT font = CreateFontIndirect(&lf);
    for (auto _ : state) {
        HDC dc = CreateDC(nullptr, L"PDF", file.wstring().c_str(), nullptr);
        DOCINFO info{sizeof(DOCINFO), L"Benchmark", nullptr, nullptr, 0};
        StartDoc(dc, &info);
        for (int page = 0; page < kPages; ++page) {
            StartPage(dc);
            DrawPage(dc, page, pen, brush, font);
            EndPage(dc);
        }
        EndDoc(dc);
        DeleteDC(dc);
    }
    // Must come before the remove: this form of file_size throws when the file is missing.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
    DeleteObject(font);
    DeleteObject(brush);
    DeleteObject(pen);
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PrintEighteenPagesToPdf)->Unit(benchmark::kMillisecond);

} // namespace
