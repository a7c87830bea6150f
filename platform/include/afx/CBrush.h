#pragma once
// CBrush: the framework's wrapper of a brush handle (see CGdiObject.h for ownership and the handle map).

#include <afx/CGdiObject.h>

class CBitmap;

class CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)
public:
    // The wrapper of a brush handle; null for a null handle or when the handle's wrapper is no CBrush.
    static CBrush* FromHandle(HBRUSH hBrush);

    CBrush() = default;
    // These leave the wrapper empty when the brush cannot be made.
    explicit CBrush(COLORREF crColor);
    CBrush(int nIndex, COLORREF crColor); // hatched
    explicit CBrush(CBitmap* pBitmap);

    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    // The brush copies the bitmap's pixels; the bitmap stays the caller's.
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    // The system colour's shared brush, which follows SetSysColors and is never deleted.
    BOOL CreateSysColorBrush(int nIndex);

    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
    int GetLogBrush(LOGBRUSH* pLogBrush) const;
};
