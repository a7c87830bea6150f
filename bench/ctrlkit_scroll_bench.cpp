// Scrolling a scroll window that shows an A4 page at 200 % by one line, painted at once: the target is
// 4 ms a step, the back buffer giving back what was drawn rather than the page being drawn again. For
// comparison, the whole page area redrawn without scrolling.

#include <ctrlkit/CCLScrollWindow.h>
#include <ctrlkit/CCtrlkitApp.h>

#include <afx/CBrush.h>
#include <afx/CDC.h>
#include <afx/CFont.h>
#include <afx/CPen.h>

#include <platform/messages.h>
#include <platform/windowtesting.h>
#include <platform/winuser.h>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// An A4 page at 96 dots per inch, 794 x 1123 at scale 1, carrying what a puzzle page carries: a frame,
// eight rows of six slots with their shapes and an expression in each, and the lines between them.
class PageWindow : public CCLScrollWindow
{
public:
    PageWindow()
    {
        m_font.CreatePointFont(100, L"Sans");
        m_ink.CreatePen(PS_SOLID, 2, RGB(30, 30, 120));
        m_fill.CreateSolidBrush(RGB(250, 240, 200));
    }
    void OnDraw(CDC* pDC, CRect& rcClient) override
    {
        ++draws;
        CRect clip;
        pDC->GetClipBox(&clip);
        clip.IntersectRect(&clip, &rcClient);
        drawnArea += static_cast<double>(clip.Width()) * clip.Height();
        const CPoint pos = GetScrollPosition();
        const double s = GetScale();
        auto X = [&](double x) { return static_cast<int>(x * s) - pos.x; };
        auto Y = [&](double y) { return static_cast<int>(y * s) - pos.y; };
        pDC->FillSolidRect(X(0), Y(0), X(794) - X(0), Y(1123) - Y(0), RGB(255, 255, 255));
        CPen* oldPen = pDC->SelectObject(&m_ink);
        CBrush* oldBrush = pDC->SelectObject(&m_fill);
        CFont* oldFont = pDC->SelectObject(&m_font);
        pDC->SetBkMode(TRANSPARENT);
        pDC->Rectangle(X(40), Y(40), X(754), Y(1083));
        wchar_t text[64];
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 6; ++col) {
                const double x = 60 + col * 115, y = 70 + row * 125;
                pDC->Rectangle(X(x), Y(y), X(x + 100), Y(y + 100));
                pDC->Ellipse(X(x + 10), Y(y + 10), X(x + 90), Y(y + 60));
                std::swprintf(text, 64, L"x%d + %d/(y - %d)", row, col + 1, row * 6 + col);
                pDC->TextOut(X(x + 8), Y(y + 70), text);
                pDC->MoveTo(X(x + 100), Y(y + 50));
                pDC->LineTo(X(x + 115), Y(y + 50));
            }
        }
        pDC->SelectObject(oldFont);
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
    }
    int draws = 0;
    double drawnArea = 0; // pixels the drawing was clipped to, summed

private:
    CFont m_font;
    CPen m_ink;
    CBrush m_fill;
};

struct Preview
{
    CWnd top;
    PageWindow page;

    Preview()
    {
        static const bool started = CtrlkitApp().InitInstance() != FALSE;
        (void)started;
        top.CreateEx(0, AfxRegisterWndClass(0), L"preview", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1024, 768),
                     nullptr, 0);
        page.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                      CRect(0, 0, 1024, 768), &top, 1);
        page.SetScale(2.0);
        page.SetScrollSizes(MM_TEXT, CSize(794, 1123), CSize(0, 0), CSize(0, 0));
        // From the middle of the page, so that a line either way is possible.
        page.ScrollToPosition(CPoint(200, 1000));
        page.UpdateWindow();
        platform::testing::PumpUntilIdle();
    }
    ~Preview()
    {
        top.DestroyWindow();
        platform::testing::PumpUntilIdle();
    }
};

void ScrollByOneLine(benchmark::State& state)
{
    Preview preview;
    PageWindow& page = preview.page;
    CRect client;
    page.GetClientRect(&client);
    page.draws = 0;
    page.drawnArea = 0;
    bool down = true;
    for (auto _ : state) {
        page.OnScroll(MAKEWORD(0xFF, down ? SB_LINEDOWN : SB_LINEUP), 0, TRUE);
        page.UpdateWindow();
        down = !down;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["drawings per step"] = benchmark::Counter(page.draws / steps);
    // How much of the client area the page drawing had to cover: a line's strip, not the page.
    state.counters["client drawn %"] = benchmark::Counter(
        100.0 * page.drawnArea / steps / (static_cast<double>(client.Width()) * client.Height()));
}
BENCHMARK(ScrollByOneLine)->Unit(benchmark::kMillisecond);

void ScrollByOneLineThroughTheLoop(benchmark::State& state)
{
    Preview preview;
    PageWindow& page = preview.page;
    bool down = true;
    for (auto _ : state) {
        page.SendMessage(WM_VSCROLL, MAKEWPARAM(down ? SB_LINEDOWN : SB_LINEUP, 0), 0);
        platform::testing::PumpUntilIdle();
        down = !down;
    }
}
BENCHMARK(ScrollByOneLineThroughTheLoop)->Unit(benchmark::kMillisecond);

void RedrawTheVisiblePage(benchmark::State& state)
{
    Preview preview;
    PageWindow& page = preview.page;
    for (auto _ : state) {
        page.Invalidate(TRUE);
        page.UpdateWindow();
    }
}
BENCHMARK(RedrawTheVisiblePage)->Unit(benchmark::kMillisecond);

} // namespace
