#pragma once
// CPen: the framework's wrapper of a pen handle (see CGdiObject.h for ownership and the handle map).

#include <afx/CGdiObject.h>

class CPen : public CGdiObject
{
    DECLARE_DYNAMIC(CPen)
public:
    // The wrapper of a pen handle; null for a null handle or when the handle's wrapper is no CPen.
    static CPen* FromHandle(HPEN hPen);

    CPen() = default;
    // These leave the wrapper empty when the pen cannot be made.
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
         const DWORD* lpStyle = nullptr);

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
                   const DWORD* lpStyle = nullptr);
    BOOL CreatePenIndirect(const LOGPEN* lpLogPen);

    operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
    int GetLogPen(LOGPEN* pLogPen) const;
    int GetExtLogPen(EXTLOGPEN* pLogPen) const;
};
