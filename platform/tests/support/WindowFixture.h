#pragma once
// A test fixture for window tests: windows of the recording class, destroyed after each test, and the
// message sequence started fresh.

#include "MessageSequence.h"

#include <platform/windowtesting.h>
#include <platform/winuser.h>

#include <gtest/gtest.h>

#include <vector>

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A top-level window of the recording class; `name` labels it in sequence tables.
    HWND MakeTopLevel(const char* name, DWORD style = WS_OVERLAPPEDWINDOW, DWORD exStyle = 0,
                      RECT rect = {100, 100, 400, 300});
    HWND MakeChild(const char* name, HWND parent, RECT rect, DWORD style = WS_CHILD | WS_VISIBLE, int id = 0,
                   DWORD exStyle = 0);
    msgseq::MessageSequence& seq() { return msgseq::MessageSequence::Get(); }

    std::vector<HWND> m_windows;
};
