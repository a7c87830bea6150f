// Feeds arbitrary bytes to the HTML control's layout as a page: parsed, laid out at a view's width,
// drawn into a memory bitmap, its text selected and read, an anchor looked up and a click given.
#include "html/HtmlLayout.h"

#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdiobjects.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HDC screen = CreateCompatibleDC(nullptr);
    static HBITMAP bitmap = CreateCompatibleBitmap(screen, 320, 240);
    static HGDIOBJ selected = SelectObject(screen, bitmap);
    (void)selected;

    const std::string page(reinterpret_cast<const char*>(data), size);
    platform::html::HtmlLayout layout;
    layout.Load(page, L"/nonexistent/fuzz/page.htm");
    layout.Render(320, 240);
    const RECT clip{0, 0, 320, 240};
    layout.Draw(screen, 0, 0, clip);
    layout.Draw(screen, 0, layout.Height() / 2, clip);
    layout.SelectAll();
    (void)layout.SelectedText();
    layout.Select(layout.HitTest(10, 10), layout.HitTest(200, layout.Height()));
    (void)layout.SelectedText();
    (void)layout.AnchorTop(L"a");
    layout.MouseMove(20, 20);
    layout.MouseDown(20, 20);
    (void)layout.MouseUp(20, 20);
    return 0;
}
