// Drawing on a 1920 x 1080 memory bitmap: fills, pattern inversions, copies and text.

#include <platform/wingdi.h>

#include <benchmark/benchmark.h>

#include <cwchar>

namespace {

// Times GDI drawing calls against a memory device context rather than a window. A benchmark builds
// its Screen, brushes and font selection before the loop, so setup stays out of the timing. The
// destructor undoes the constructor in reverse: the bitmap has to leave the context before it can
// be deleted, which is why the object it displaced is kept. Benchmarks follow the same rule for
// what they select, and the Screen goes last, at scope exit.
struct Screen
{
    Screen()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 1920;
        // A negative height makes the bitmap top-down, so row 0 of memory is the top row of the
        // picture.
        info.bmiHeader.biHeight = -1080;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~Screen()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

void BM_FillRectFullScreen(benchmark::State& state)
{
    Screen screen;
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    RECT all{0, 0, 1920, 1080};
    for (auto _ : state)
        FillRect(screen.dc, &all, brush);
    DeleteObject(brush);
    // Items are pixels, 2,073,600 a pass, so the reported rate is the fill rate.
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_FillRectFullScreen)->Unit(benchmark::kMillisecond);

void BM_HatchFillFullScreen(benchmark::State& state)
{
    Screen screen;
    HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128));
    RECT all{0, 0, 1920, 1080};
    for (auto _ : state)
        FillRect(screen.dc, &all, brush);
    DeleteObject(brush);
}
BENCHMARK(BM_HatchFillFullScreen)->Unit(benchmark::kMillisecond);

void BM_PatInvertFullScreen(benchmark::State& state)
{
    Screen screen;
    // CreateBitmap wants each scan line padded to a WORD, so an 8-pixel row still takes a whole
    // element.
    const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH halftone = CreatePatternBrush(pattern);
    HGDIOBJ old = SelectObject(screen.dc, halftone);
    // PATINVERT XORs the brush into the destination, so a second pass brings back the pixels the
    // first one changed.
    for (auto _ : state)
        PatBlt(screen.dc, 0, 0, 1920, 1080, PATINVERT);
    // The brush must be out of the context before it is deleted. Deleting a pattern brush leaves
    // its bitmap alone, hence the separate delete.
    SelectObject(screen.dc, old);
    DeleteObject(halftone);
    DeleteObject(pattern);
}
BENCHMARK(BM_PatInvertFullScreen)->Unit(benchmark::kMillisecond);

void BM_BitBltFullScreen(benchmark::State& state)
{
    Screen source, target;
    for (auto _ : state)
        BitBlt(target.dc, 0, 0, 1920, 1080, source.dc, 0, 0, SRCCOPY);
}
BENCHMARK(BM_BitBltFullScreen)->Unit(benchmark::kMillisecond);

// A screen full of text: 60 lines of 150 characters, as a text view would draw them.
void BM_TextOutFullScreen(benchmark::State& state)
{
    Screen screen;
    HGDIOBJ old = SelectObject(screen.dc, GetStockObject(DEFAULT_GUI_FONT));
    wchar_t line[151];
    // Steps of 7 through 26 letters give a, h, o, v, c and so on, using all 26 before repeating.
    for (int i = 0; i < 150; ++i)
        line[i] = static_cast<wchar_t>(L'a' + (i * 7) % 26);
    line[150] = 0;
    for (auto _ : state)
        for (int row = 0; row < 60; ++row)
            TextOut(screen.dc, 4, row * 18, line, 150);
    SelectObject(screen.dc, old);
    state.SetItemsProcessed(state.iterations() * 60 * 150);
}
BENCHMARK(BM_TextOutFullScreen)->Unit(benchmark::kMillisecond);

void BM_DrawTextWordBreak(benchmark::State& state)
{
    Screen screen;
    HGDIOBJ old = SelectObject(screen.dc, GetStockObject(DEFAULT_GUI_FONT));
    const wchar_t* text = L"Teachers build matching puzzles from mathematical expressions; each page holds "
                          L"shapes and the slots the expressions are fitted into. ";
    for (auto _ : state) {
        RECT r{0, 0, 1920, 1080};
        // Boxes are 390 wide and 50 high; the last, at i = 19, spans 950 to 1000 and stays on the
        // bitmap.
        for (int i = 0; i < 20; ++i) {
            RECT box{10, i * 50, 400, i * 50 + 50};
            DrawText(screen.dc, text, -1, &box, DT_WORDBREAK | DT_END_ELLIPSIS);
        }
        benchmark::DoNotOptimize(r);
    }
    SelectObject(screen.dc, old);
}
BENCHMARK(BM_DrawTextWordBreak)->Unit(benchmark::kMillisecond);

} // namespace
