#pragma once
// What the palette tests and the palette benchmark share: picture files for the strips and a message pump
// that goes through the program's PreTranslateMessage. Free of the test framework, for the benchmark.

#include <afx/CWinThread.h>

#include <platform/system.h>
#include <platform/windowtesting.h>
#include <platform/winuser.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// A 24-bit picture file of w x h whose pixel (x, y) is colour(x, y).
template <class Colour> void WriteBmp(const std::wstring& path, int w, int h, Colour colour)
{
    const int stride = (w * 3 + 3) & ~3;
    const unsigned size = 54u + static_cast<unsigned>(stride * h);
    std::vector<unsigned char> bytes(size, 0);
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<unsigned>(w));
    put32(22, static_cast<unsigned>(h));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, static_cast<unsigned>(stride * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = colour(x, y);
            const size_t at = 54 + static_cast<size_t>((h - 1 - y) * stride + x * 3);
            bytes[at] = GetBValue(c);
            bytes[at + 1] = GetGValue(c);
            bytes[at + 2] = GetRValue(c);
        }
    const std::string narrow(std::filesystem::path(path).string());
    if (FILE* f = std::fopen(narrow.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Pumps as the program's loop does: every message passes the windows' PreTranslateMessage first.
inline void PumpThroughApp()
{
    MSG msg;
    for (int guard = 0; guard < 100000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        CWinThread* pThread = AfxGetThread();
        if (pThread && pThread->PreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    platform::testing::PumpUntilIdle();
}
