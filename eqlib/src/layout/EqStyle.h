#pragma once
// The inherited look a node is laid out with.

#include <platform/wintypes.h>

#include <string>

struct EqStyle
{
    double size = 16.0; // em in page units
    int scriptLevel = 0;
    bool display = true;
    bool cramped = false; // superscripts sit lower (denominators, subscripts, under radicals)
    COLORREF color = 0;
    std::wstring variant; // inherited mathvariant (mstyle), empty when none
};
