/*
 * Gives a test an empty, stopped message recorder and clears away its windows afterwards. Both
 * makers name a new window in the recorder and append its handle to m_windows, the list TearDown
 * works through.
 */
#include "WindowFixture.h"

void WindowTest::SetUp()
{
    seq().Stop();
    seq().Clear();
}

void WindowTest::TearDown()
{
    seq().Stop();
    // Newest first, so a child goes before the parent it was made under. IsWindow skips handles
    // the test itself has already destroyed.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        if (IsWindow(*it))
            DestroyWindow(*it);
    // Destroyed handles are still in the list, so their names go too.
    for (HWND h : m_windows)
        seq().Forget(h);
    m_windows.clear();
    ReleaseCapture();
    platform::testing::PumpUntilIdle();
}

HWND WindowTest::MakeTopLevel(const char* name, DWORD style, DWORD exStyle, RECT rect)
{
    HWND h =
        CreateWindowEx(exStyle, msgseq::MessageSequence::ClassName(), L"Top", style, rect.left, rect.top,
                       rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(h, nullptr) << name;
    seq().Name(h, name);
    m_windows.push_back(h);
    return h;
}

HWND WindowTest::MakeChild(const char* name, HWND parent, RECT rect, DWORD style, int id, DWORD exStyle)
{
    HWND h = CreateWindowEx(exStyle, msgseq::MessageSequence::ClassName(), L"", style, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(h, nullptr) << name;
    seq().Name(h, name);
    m_windows.push_back(h);
    return h;
}
