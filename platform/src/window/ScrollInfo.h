#pragma once
// What SetScrollInfo makes of a SCROLLINFO, shared by the window's own scroll bars and the scroll-bar
// control (SBM_SETSCROLLINFO, SBM_SETRANGE).

#include <platform/window.h>

#include <algorithm>

namespace platform::window {

struct ScrollValues
{
    int& min;
    int& max;
    UINT& page;
    int& pos;
};

// The highest position: the last page ends at the maximum.
inline int ScrollMaxPosition(int min, int max, UINT page)
{
    return std::max(min, max - (page ? static_cast<int>(page) - 1 : 0));
}

// Takes what `info` sets: an inverted (or too large) range becomes 0..0; the page, new or not, is
// never larger than the range; the position, new or not, stays where a page fits.
inline void ApplyScrollInfo(ScrollValues v, const SCROLLINFO& info)
{
    if (info.fMask & SIF_PAGE)
        v.page = info.nPage;
    if (info.fMask & SIF_POS)
        v.pos = info.nPos;
    if (info.fMask & SIF_RANGE) {
        long long span = static_cast<long long>(info.nMax) - info.nMin;
        if (span < 0 || span >= 0x80000000LL) {
            v.min = 0;
            v.max = 0;
        } else {
            v.min = info.nMin;
            v.max = info.nMax;
        }
    }
    v.page = std::min<UINT>(v.page, static_cast<UINT>(v.max - v.min) + 1);
    v.pos = std::clamp(v.pos, v.min, ScrollMaxPosition(v.min, v.max, v.page));
}

} // namespace platform::window
