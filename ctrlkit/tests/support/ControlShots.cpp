/*
 * Implements the helpers that control tests use to start the library, run messages and keep
 * pictures of windows. The two pumps differ: one empties the queue through the pre-translate step
 * and returns, the other keeps pumping in short slices until a condition holds or time runs out. A
 * picture is taken by letting painting finish, reading the whole top-level window, cutting out the
 * wanted part and saving it; a failure on that path gives an empty string.
 */
#include "support/ControlShots.h"
#include "support/CtrlkitStarted.h"

#include <afx/CBitmap.h>
#include <afx/CWnd.h>
#include <ctrlkit/ctrlkitImage.h>
#include <platform/paths.h>
#include <platform/system.h>
#include <platform/windowtesting.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

CtrlkitStartedFirst::CtrlkitStartedFirst()
{
    EnsureCtrlkitStarted();
}

// GoogleTest picks this overload up by its name. Characters beyond ASCII print as a question mark,
// which keeps the output readable in any console encoding.
void PrintTo(const CString& text, std::ostream* os)
{
    *os << '"';
    for (const wchar_t* p = text; *p; ++p)
        *os << (*p < 128 ? static_cast<char>(*p) : '?');
    *os << '"';
}

void PumpTranslated()
{
    // The bound ends the loop even when a window keeps posting messages to itself.
    for (int guard = 0; guard < 100000; ++guard) {
        MSG msg;
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            break;
        // The quit message has been taken off the queue, so it is posted again for an outer loop
        // to find.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

bool PumpUntil(const std::function<bool()>& done, unsigned deadlineMs)
{
    const ULONGLONG end = ::GetTickCount64() + deadlineMs;
    while (!done()) {
        // One last look, for a condition that came true since the loop tested it.
        if (::GetTickCount64() >= end)
            return done();
        platform::testing::PumpFor(10);
    }
    return true;
}

std::string SaveWindowShot(HWND hwnd, const std::string& name)
{
    platform::testing::PumpUntilIdle(); // what is waiting to be painted first
    const platform::testing::WindowPixels shot =
        platform::testing::ReadWindowPixels(::GetAncestor(hwnd, GA_ROOT));
    if (shot.width <= 0 || shot.height <= 0)
        return {};
    RECT window = {}, top = {};
    ::GetWindowRect(hwnd, &window);
    ::GetWindowRect(::GetAncestor(hwnd, GA_ROOT), &top);
    // Pixels are counted from the top-level window's outer corner, so the child's position is made
    // relative to it and cut to the picture. A child 100 wide at x 350 in a picture 400 wide
    // yields 50 columns.
    const int x0 = std::max(0, static_cast<int>(window.left - top.left));
    const int y0 = std::max(0, static_cast<int>(window.top - top.top));
    const int w = std::min(shot.width - x0, static_cast<int>(window.right - window.left));
    const int h = std::min(shot.height - y0, static_cast<int>(window.bottom - window.top));
    if (w <= 0 || h <= 0)
        return {};
    std::vector<DWORD> bits(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = shot.At(x0 + x, y0 + y);
            // COLORREF keeps red in the low byte while a 32-bit bitmap wants blue there, so
            // 0x00332211 becomes 0x00112233.
            bits[static_cast<size_t>(y) * w + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(w, h, 1, 32, bits.data()))
        return {};
    const char* build = std::getenv("QUILTRA_BUILD_DIR");
    const std::filesystem::path dir =
        (build ? std::filesystem::path(build) : std::filesystem::temp_directory_path()) / "controls-shots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / (name + ".png");
    if (SaveImage(platform::WidePath(file.string()).c_str(), &bitmap, nullptr, 96) != 0)
        return {};
    return file.string();
}
